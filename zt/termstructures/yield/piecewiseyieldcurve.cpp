/*
 * Fits the nodes of an interpolated yield curve to a set of helpers, on demand. A query first
 * calls `calculate`, then requires that there are nodes, and only then reads them. A change marks
 * the curve stale through `update`, and the fit waits for the next query.
 */
#include "zt/termstructures/yield/piecewiseyieldcurve.hpp"

#include "zt/termstructures/bootstraptraits.hpp"

#include <utility>

namespace Zantor {

namespace {

// Zero yields and forward rates share one set of rules; only discount factors have their own.
const BootstrapTraits& bootstrapTraits(YieldCurveTraits traits) {
    return traits == YieldCurveTraits::Discount ? BootstrapTraits::ofDiscountFactors()
                                                : BootstrapTraits::ofInterestRates();
}

} // namespace

// `bootstrap_` is handed `nodes_`, which belongs to the base class and so already exists when the
// bootstrap is built.
PiecewiseYieldCurve::PiecewiseYieldCurve(YieldCurveTraits traits, const Interpolator& interpolator,
                                         Natural settlementDays, const Calendar& calendar, Helpers helpers,
                                         const DayCounter& dayCounter, std::vector<Handle<Quote>> jumps,
                                         std::vector<Date> jumpDates, Real accuracy)
    : InterpolatedYieldCurve(traits, interpolator, settlementDays, calendar, dayCounter, std::move(jumps),
                             std::move(jumpDates)),
      bootstrap_(*this, nodes_, bootstrapTraits(traits), std::move(helpers), accuracy) {}

PiecewiseYieldCurve::PiecewiseYieldCurve(YieldCurveTraits traits, const Interpolator& interpolator, Date referenceDate,
                                         Helpers helpers, const DayCounter& dayCounter, Real accuracy)
    : InterpolatedYieldCurve(traits, interpolator, referenceDate, dayCounter),
      bootstrap_(*this, nodes_, bootstrapTraits(traits), std::move(helpers), accuracy) {}

const InterpolatedCurve& PiecewiseYieldCurve::nodes() const {
    calculate();
    nodes_.requireNodes();
    return nodes_;
}

Time PiecewiseYieldCurve::maxTime() const {
    return nodes().times().back();
}

// The base version reads `nodes_` without going through `nodes()`, so the fit has to be brought up
// to date here first.
DiscountFactor PiecewiseYieldCurve::discountImpl(Time t) const {
    calculate();
    nodes_.requireNodes();
    return InterpolatedYieldCurve::discountImpl(t);
}

// While a fit is pending the nodes may be about to change, so 0 is returned in place of their
// version.
std::uint64_t PiecewiseYieldCurve::discountVersion() const {
    // Calculated or frozen, the curve leaves its nodes as they are until something changes.
    return calculated_ || frozen_ ? nodes_.version() : 0;
}

void PiecewiseYieldCurve::update() {
    // Comes before `LazyObject::update`, so that the dates are already marked stale when the curve
    // itself is.
    invalidateDates();
    LazyObject::update();
}

} // namespace Zantor
