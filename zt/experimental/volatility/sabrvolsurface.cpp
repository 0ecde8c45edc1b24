/*
 * Builds a SABR smile for each query from an at-the-money curve, an index and a grid of quoted
 * volatility spreads. A time is first cut to a whole-day expiry, and the spreads, the at-the-money
 * volatility and the forward are all taken for that one date before the fit. Option times are
 * worked out again on each call, because they depend on the curve's reference date. Later indexing
 * by tenor and strike relies on the shape checks in the constructor.
 */
#include "zt/experimental/volatility/sabrvolsurface.hpp"

#include "zt/indexes/interestrateindex.hpp"
#include "zt/math/interpolations/linearblend.hpp"
#include "zt/patterns/visitor.hpp"
#include "zt/termstructures/volatility/optiongrid.hpp"
#include "zt/termstructures/volatility/sabrinterpolatedsmilesection.hpp"
#include "zt/time/daycounters/actualfixed.hpp"
#include "zt/utilities/ordering.hpp"

namespace Zantor {

namespace {

/// A smile has four parameters, of which three at least are fitted.
constexpr Size sabrParameters = 4;
constexpr Size fewestSpreads = sabrParameters - 1;

// Cuts 365·t to whole days: t = 0.5 gives 182.5, and so the date 182 days after the start.
Date wholeDaysAfter(Date start, Time t) {
    // The allowance keeps n / 365 from being rounded down to n − 1 days.
    const Real days = t * 365.0 + 1.0e-6;
    // With 10 days left before the last date, 10.9 passes and is cut to 10, while 11 fails. The
    // test has to precede the cast, which is undefined for a value too large for the integer.
    ZT_REQUIRE(days < Real(Date::maxDate() - start + 1), "time (" << t << ") is past the last possible date");
    return start + static_cast<Integer>(days);
}

} // namespace

SabrVolSurface::SabrVolSurface(boost::shared_ptr<InterestRateIndex> index, const Handle<BlackAtmVolCurve>& atmCurve,
                               std::vector<Period> optionTenors, std::vector<Spread> atmRateSpreads,
                               QuoteRows volSpreads)
    : InterestRateVolSurface(std::move(index), Following), atmCurve_(atmCurve), optionTenors_(std::move(optionTenors)),
      atmRateSpreads_(std::move(atmRateSpreads)), volSpreads_(std::move(volSpreads)) {
    validateStrikeSpreads(atmRateSpreads_);
    ZT_REQUIRE(atmRateSpreads_.size() >= fewestSpreads, "too few strike spreads (" << atmRateSpreads_.size()
                                                                                   << ") to fit a SABR smile: at least "
                                                                                   << fewestSpreads << " required");
    requireColumns(volSpreads_, atmRateSpreads_.size(), "strikes");
    requireOnePerOptionTenor(optionTenors_.size(), volSpreads_.size(), "volatility rows");
    // Called for its check alone, and the times are dropped: tenors out of order are refused here
    // rather than at the first smile.
    optionTimes();
    registerWith(atmCurve);
    observeQuotes(*this, volSpreads_);
}

std::vector<Time> SabrVolSurface::optionTimes() const {
    std::vector<Time> times;
    for (const Period tenor : optionTenors_)
        times.push_back(timeFromReference(optionDateFromTenor(tenor)));
    requireIncreasing(times, "option times");
    return times;
}

std::vector<Volatility> SabrVolSurface::volatilitySpreads(Date optionDate) const {
    // An option that expired has no smile: the spreads would be extrapolated from the first expiry.
    ZT_REQUIRE(optionDate >= referenceDate(),
               "the option date " << optionDate << " is before the reference date " << referenceDate());
    const Time t = timeFromReference(optionDate);
    const std::vector<Time> times = optionTimes();
    std::vector<Volatility> spreads;
    // Each strike's column is blended on its own: spreads of 0.01 at t = 1 and 0.03 at t = 2 give
    // 0.02 at t = 1.5 and 0.05 at t = 3.
    for (Size j = 0; j < atmRateSpreads_.size(); ++j)
        spreads.push_back(linearBlend(times, t, [&](Size i) { return volSpreads_[i][j]->value(); }));
    return spreads;
}

std::vector<Volatility> SabrVolSurface::volatilitySpreads(Period optionTenor) const {
    return volatilitySpreads(optionDateFromTenor(optionTenor));
}

boost::shared_ptr<SmileSection> SabrVolSurface::smileSectionImpl(Time optionTime) const {
    const Date expiry = wholeDaysAfter(referenceDate(), optionTime);
    const std::vector<Volatility> spreads = volatilitySpreads(expiry);
    // The surface's query has checked the time against its range, which is the curve's, allowing extrapolation or not.
    const Volatility atmVolatility = atmCurve_->atmVol(expiry, true);
    const Rate forward = index()->fixing(expiry, true);
    // With fewer points than parameters, β stays at its guess.
    const bool fixesBeta = atmRateSpreads_.size() < sabrParameters;
    // Three strikes give β = {0.5, true} and leave three free parameters for three points; four or
    // more strikes release β as well.
    const SabrFit fit{.alpha = {0.025}, .beta = {0.5, fixesBeta}, .nu = {0.3}, .rho = {0.0}, .vegaWeighted = true};
    return boost::make_shared<SabrInterpolatedSmileSection>(expiry, forward, atmRateSpreads_, true, atmVolatility,
                                                            spreads, fit, Actual365Fixed());
}

void SabrVolSurface::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        InterestRateVolSurface::accept(visitor);
}

} // namespace Zantor
