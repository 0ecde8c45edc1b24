/*
 * Turns nodes of discount factors, zero yields or forward rates into a discount factor at any
 * time. Given nodes are checked one by one at construction, by a rule chosen from the traits. A
 * query then interpolates the factor itself, or takes exp of minus the yield accumulated up to t,
 * and continues past the last node from the value and slope there. The single and the batch query
 * share the extrapolation formulas and must agree with each other.
 */
#include "zt/termstructures/yield/interpolatedyieldcurve.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace Zantor {

namespace {

// Nodes are counted from 1 in messages, as users see them in their range.

void checkDiscount(Size node, DiscountFactor discount) {
    // Tested first, since a NaN also fails the comparisons below and would be reported as a wrong
    // first discount or a negative one.
    ZT_REQUIRE(!std::isnan(discount), "discount " << node + 1 << " is not a number");
    // The comparison is exact: a first factor of 0.9999999 is refused.
    ZT_REQUIRE(node > 0 || discount == 1.0,
               "the first discount must be == 1.0 to flag the corresponding date as reference date");
    ZT_REQUIRE(discount > 0.0, "negative discount (" << discount << ") at node " << node + 1);
    // Infinity is greater than zero and so passes the check above.
    ZT_REQUIRE(std::isfinite(discount), "discount " << node + 1 << " is not finite");
}

void checkRate(const char* name, Size node, Rate rate) {
    ZT_REQUIRE(!std::isnan(rate), name << ' ' << node + 1 << " is not a number");
    ZT_REQUIRE(std::isfinite(rate), name << ' ' << node + 1 << " is not finite");
}

void checkZeroRate(Size node, Rate rate) {
    checkRate("zero rate", node, rate);
}

void checkForwardRate(Size node, Rate rate) {
    checkRate("forward rate", node, rate);
}

// The switch has no default, and a value outside the enumeration, such as one cast from an
// integer, reaches the failure below it.
InterpolatedCurve::ValueCheck checkOf(YieldCurveTraits traits) {
    switch (traits) {
    case YieldCurveTraits::Discount: return checkDiscount;
    case YieldCurveTraits::ZeroYield: return checkZeroRate;
    case YieldCurveTraits::ForwardRate: return checkForwardRate;
    }
    ZT_FAIL("unknown yield curve traits");
}

/// Past the last node, where the forward rate stays −P′/P.
DiscountFactor extrapolatedDiscount(const InterpolatedCurve& discounts, Time t) {
    const Time end = discounts.times().back();
    const DiscountFactor last = discounts.data().back();
    // With P = 0.9 and P′ = −0.045 at T = 2, the forward rate is 0.05, and t = 3 gives
    // 0.9·exp(−0.05) ≈ 0.856. At t = T the formula gives P itself, so the curve has no step there.
    return last * std::exp(discounts.slopeAtEnd() / last * (t - end));
}

DiscountFactor interpolatedDiscount(const InterpolatedCurve& discounts, Time t) {
    return t <= discounts.times().back() ? discounts.value(t) : extrapolatedDiscount(discounts, t);
}

/// z(t)·t past the last node, where the forward rate stays z + T·z′.
Real extrapolatedYield(const InterpolatedCurve& yields, Time t) {
    const Time end = yields.times().back();
    const Rate last = yields.data().back();
    // The forward rate is the derivative of z(t)·t, which is z + t·z′. With z = 0.03 and z′ =
    // 0.001 at T = 2 it is 0.032, so t = 3 gives 0.06 + 0.032 = 0.092.
    return last * end + (last + end * yields.slopeAtEnd()) * (t - end);
}

/// z(t)·t.
Real accumulatedYield(const InterpolatedCurve& yields, Time t) {
    return t <= yields.times().back() ? yields.value(t) * t : extrapolatedYield(yields, t);
}

} // namespace

// The check is chosen from the parameter `traits`, because `traits_` is declared after `nodes_`
// and is not yet set when the nodes are built.
InterpolatedYieldCurve::InterpolatedYieldCurve(YieldCurveTraits traits, const Interpolator& interpolator,
                                               const std::vector<Date>& dates, std::vector<Real> data,
                                               const DayCounter& dayCounter, const Calendar& calendar,
                                               std::vector<Handle<Quote>> jumps, std::vector<Date> jumpDates)
    : YieldTermStructure(InterpolatedCurve::firstOf(dates), calendar, dayCounter, std::move(jumps),
                         std::move(jumpDates)),
      nodes_(dates, std::move(data), dayCounter, interpolator, checkOf(traits)), traits_(traits) {
    keepDiscountsByDate();
}

InterpolatedYieldCurve::InterpolatedYieldCurve(YieldCurveTraits traits, const Interpolator& interpolator,
                                               Date referenceDate, const DayCounter& dayCounter)
    : YieldTermStructure(referenceDate, Calendar(), dayCounter), nodes_(interpolator), traits_(traits) {
    keepDiscountsByDate();
}

InterpolatedYieldCurve::InterpolatedYieldCurve(YieldCurveTraits traits, const Interpolator& interpolator,
                                               Natural settlementDays, const Calendar& calendar,
                                               const DayCounter& dayCounter, std::vector<Handle<Quote>> jumps,
                                               std::vector<Date> jumpDates)
    : YieldTermStructure(settlementDays, calendar, dayCounter, std::move(jumps), std::move(jumpDates)),
      nodes_(interpolator), traits_(traits) {
    keepDiscountsByDate();
}

DiscountFactor InterpolatedYieldCurve::discountImpl(Time t) const {
    // Reads `nodes_` directly and not through `nodes()`, so a derived class that fits its nodes on
    // demand must do so before it calls this.
    if (traits_ == YieldCurveTraits::Discount)
        return interpolatedDiscount(nodes_, t);
    // Time zero is answered without touching the nodes, which keeps it working under a scheme that
    // cannot integrate forward rates.
    if (t == 0.0)
        return 1.0;
    return std::exp(-(traits_ == YieldCurveTraits::ZeroYield ? accumulatedYield(nodes_, t) : nodes_.integral(t)));
}

bool InterpolatedYieldCurve::isFlatInTime() const {
    if (traits_ == YieldCurveTraits::Discount || nodes().interpolator().isGlobal() || !jumpDates().empty())
        return false;
    // A local scheme keeps equal nodes' value between them, and beyond the last node the forward rate is held.
    const std::vector<Real>& rates = data();
    // Looks for a neighbouring pair that differs, which is enough to compare all nodes. The test
    // is exact: 0.03, 0.03, 0.03 is flat, and 0.03, 0.03, 0.0301 is not.
    return std::adjacent_find(rates.begin(), rates.end(), std::not_equal_to<>()) == rates.end();
}

void InterpolatedYieldCurve::discountsImpl(std::span<const Time> times, std::span<DiscountFactor> results) const {
    // The interpolated values in one pass through the nodes, and the same formulas as `discountImpl` on them.
    const InterpolatedCurve& curve = nodes();
    if (traits_ == YieldCurveTraits::ForwardRate) {
        for (Size i = 0; i < times.size(); ++i)
            results[i] = times[i] == 0.0 ? 1.0 : std::exp(-curve.integral(times[i]));
        return;
    }
    // `results` first serves as scratch space for the interpolated node values. Whatever it
    // receives for times past the last node is replaced below.
    curve.values(times, results);
    const Time end = curve.times().back();
    // The negated comparison in this branch sends a NaN time to the extrapolation, as
    // `interpolatedDiscount` does.
    if (traits_ == YieldCurveTraits::Discount) {
        // The interpolated factors stand up to the last node.
        for (Size i = 0; i < times.size(); ++i)
            if (!(times[i] <= end))
                results[i] = extrapolatedDiscount(curve, times[i]);
        return;
    }
    for (Size i = 0; i < times.size(); ++i) {
        const Time t = times[i];
        // On the right `results[i]` is still the zero yield at t; the assignment replaces it with
        // the discount factor.
        results[i] = t == 0.0 ? 1.0 : std::exp(-(t <= end ? results[i] * t : extrapolatedYield(curve, t)));
    }
}

} // namespace Zantor
