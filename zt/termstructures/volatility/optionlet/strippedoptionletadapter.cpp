/*
 * Answers volatility queries from a table of caplet volatilities with two nested linear blends,
 * across strikes within an optionlet and then across fixing times. Each query reads the table
 * again, so the adapter keeps no volatility of its own. A smile section samples the same function
 * and lays a spline through the results.
 */
#include "zt/termstructures/volatility/optionlet/strippedoptionletadapter.hpp"

#include "zt/math/interpolations/linearblend.hpp"
#include "zt/termstructures/volatility/interpolatedsmilesection.hpp"
#include "zt/termstructures/volatility/optionlet/strippedoptionlet.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

// The base class is initialised before `table_`, so `table` still holds its pointer when the
// settings are read from it.
StrippedOptionletAdapter::StrippedOptionletAdapter(boost::shared_ptr<StrippedOptionletBase> table)
    : OptionletVolatilityStructure(table->settlementDays(), table->calendar(), table->businessDayConvention(),
                                   table->dayCounter()),
      table_(std::move(table)) {
    registerWith(table_);
}

Date StrippedOptionletAdapter::maxDate() const {
    return table_->optionletFixingDates().back();
}

Rate StrippedOptionletAdapter::minStrike() const {
    return table_->optionletStrikes(0).front();
}

Rate StrippedOptionletAdapter::maxStrike() const {
    return table_->optionletStrikes(0).back();
}

Volatility StrippedOptionletAdapter::volatilityImpl(Time optionTime, Rate strike) const {
    // Past the last fixing the volatility stays at the last optionlet's, and beyond an optionlet's strikes at that of
    // its nearest end strike: a prolonged slope soon turns negative.
    const std::vector<Time>& times = table_->optionletFixingTimes();
    // With fixings at 1 and 2 years and volatilities of 0.20 and 0.18 there, a time of 0.5 gives
    // 0.21, as nothing limits it from below, and a time of 5 is cut to 2 and gives 0.18.
    return linearBlend(times, std::min(optionTime, times.back()), [&](Size i) {
        const std::vector<Rate>& strikes = table_->optionletStrikes(i);
        const std::vector<Volatility>& smile = table_->optionletVolatilities(i);
        return linearBlend(strikes, std::clamp(strike, strikes.front(), strikes.back()),
                           [&](Size j) { return smile[j]; });
    });
}

boost::shared_ptr<SmileSection> StrippedOptionletAdapter::smileSectionImpl(Time optionTime) const {
    const std::vector<Rate> strikes = table_->optionletStrikes(0);
    std::vector<Real> stdDevs;
    for (const Rate strike : strikes)
        stdDevs.push_back(volatilityImpl(optionTime, strike) * std::sqrt(optionTime));

    // The Lagrange condition takes its end slope from a cubic through the four nearest points, so
    // fewer strikes need the other condition.
    const auto ends = strikes.size() >= 4 ? CubicInterpolation::Lagrange : CubicInterpolation::SecondDerivative;
    return boost::make_shared<InterpolatedSmileSection>(optionTime, strikes, stdDevs, nullReal,
                                                        Cubic({.leftCondition = ends, .rightCondition = ends}),
                                                        Actual365Fixed());
}

} // namespace Zantor
