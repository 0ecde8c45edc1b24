/*
 * Answers cap and floor volatilities from splines that are refitted on demand. An update marks the
 * dates stale; a later query calls calculate, which lays out the option dates and times again and
 * then has the derived class read its quotes and update its interpolation. The interpolations
 * refer to the stored times and volatilities, so a refit writes new numbers into the same storage.
 */
#include "zt/termstructures/volatility/capfloor/capfloortermvolatility.hpp"

namespace Zantor {

CapFloorTermVolatilityStructure::CapFloorTermVolatilityStructure(Natural settlementDays, const Calendar& calendar,
                                                                 BusinessDayConvention convention,
                                                                 const DayCounter& dayCounter, OptionGrid grid)
    : VolatilityTermStructure(settlementDays, calendar, convention, dayCounter), grid_(std::move(grid)) {
    // The derived classes build their interpolations on timeNodes() right after this constructor,
    // so the times must already be there.
    grid_.layOut(*this);
}

Volatility CapFloorTermVolatilityStructure::volatility(Period optionTenor, Rate strike, bool extrapolate) const {
    return volatility(optionDateFromTenor(optionTenor), strike, extrapolate);
}

Volatility CapFloorTermVolatilityStructure::volatility(Date optionDate, Rate strike, bool extrapolate) const {
    checkRange(optionDate, extrapolate);
    return volatility(timeFromReference(optionDate), strike, extrapolate);
}

Volatility CapFloorTermVolatilityStructure::volatility(Time optionTime, Rate strike, bool extrapolate) const {
    checkRange(optionTime, extrapolate);
    checkStrike(strike, extrapolate);
    // Must precede the reading of grid_.times() below, since the last option time may have changed
    // with the evaluation date.
    calculate();
    // Past the last option time the volatility stays at the last one's: a spline prolonged there soon turns negative.
    return requireVolatility(volatilityImpl(std::min(optionTime, grid_.times().back()), strike), optionTime, strike);
}

const std::vector<Date>& CapFloorTermVolatilityStructure::optionDates() const {
    calculate();
    return grid_.dates();
}

const std::vector<Time>& CapFloorTermVolatilityStructure::optionTimes() const {
    calculate();
    return grid_.times();
}

// The dates go stale first, so that an observer notified by the second call cannot read the old
// reference date. If no reference date can be found, the first call fails and the second is not
// reached.
void CapFloorTermVolatilityStructure::update() {
    invalidateDates();
    LazyObject::update();
}

// The times come first because the spline depends on them as well as on the quotes.
void CapFloorTermVolatilityStructure::performCalculations() const {
    grid_.layOut(*this);
    fitQuotes();
}

// The base is built before the members, so volatilities still has its size there; after that
// quotes_ owns the handles, and vols_ is sized from it. vols_ must exist before interpolation_,
// which refers to it.
CapFloorTermVolCurve::CapFloorTermVolCurve(Natural settlementDays, const Calendar& calendar,
                                           BusinessDayConvention convention, std::vector<Period> optionTenors,
                                           std::vector<Handle<Quote>> volatilities, const DayCounter& dayCounter)
    : CapFloorTermVolatilityStructure(settlementDays, calendar, convention, dayCounter,
                                      OptionGrid(std::move(optionTenors), volatilities.size(), "volatilities")),
      quotes_(std::move(volatilities)), vols_(quotes_.size()), interpolation_(timeNodes(), vols_) {
    for (const Handle<Quote>& quote : quotes_)
        registerWith(quote);
}

void CapFloorTermVolCurve::fitQuotes() const {
    for (Size i = 0; i < quotes_.size(); ++i)
        vols_[i] = quotes_[i]->value();
    interpolation_.update();
}

// Times run down the rows and strikes along the columns: 3 tenors and 5 strikes make vols_ 3 by 5.
// interpolation_ takes the strikes kept in quotes_, the parameter having been moved from.
CapFloorTermVolSurface::CapFloorTermVolSurface(Natural settlementDays, const Calendar& calendar,
                                               BusinessDayConvention convention, std::vector<Period> optionTenors,
                                               std::vector<Rate> strikes, QuoteRows volatilities,
                                               const DayCounter& dayCounter)
    : CapFloorTermVolatilityStructure(settlementDays, calendar, convention, dayCounter,
                                      OptionGrid(std::move(optionTenors), volatilities.size(), "volatility rows")),
      quotes_(std::move(strikes), std::move(volatilities)), vols_(timeNodes().size(), quotes_.strikes().size()),
      interpolation_(quotes_.strikes(), timeNodes(), vols_) {
    observeQuotes(*this, quotes_.rows());
}

void CapFloorTermVolSurface::fitQuotes() const {
    // Row i belongs to option tenor i, in the order of timeNodes().
    for (Size i = 0; i < vols_.rows(); ++i)
        quotes_.read(i, vols_.row(i));
    interpolation_.update();
}

} // namespace Zantor
