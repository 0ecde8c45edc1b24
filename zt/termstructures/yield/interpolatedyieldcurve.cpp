#include "zt/termstructures/yield/interpolatedyieldcurve.hpp"

#include "zt/errors.hpp"

#include <cmath>
#include <utility>

namespace Zantor {

namespace {

// Nodes are counted from 1 in messages, as users see them in their range.

void checkDiscount(Size node, DiscountFactor discount) {
    ZT_REQUIRE(!std::isnan(discount), "discount " << node + 1 << " is not a number");
    ZT_REQUIRE(node > 0 || discount == 1.0,
               "the first discount must be == 1.0 to flag the corresponding date as reference date");
    ZT_REQUIRE(discount > 0.0, "negative discount (" << discount << ") at node " << node + 1);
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

InterpolatedCurve::ValueCheck checkOf(YieldCurveTraits traits) {
    switch (traits) {
    case YieldCurveTraits::Discount: return checkDiscount;
    case YieldCurveTraits::ZeroYield: return checkZeroRate;
    case YieldCurveTraits::ForwardRate: return checkForwardRate;
    }
    ZT_FAIL("unknown yield curve traits");
}

/// The forward rate at the last node is −P′/P.
DiscountFactor interpolatedDiscount(const InterpolatedCurve& discounts, Time t) {
    const Time end = discounts.times().back();
    if (t <= end)
        return discounts.value(t);
    const DiscountFactor last = discounts.data().back();
    return last * std::exp(discounts.slopeAtEnd() / last * (t - end));
}

/// z(t)·t. The forward rate at the last node is z + T·z′.
Real accumulatedYield(const InterpolatedCurve& yields, Time t) {
    const Time end = yields.times().back();
    if (t <= end)
        return yields.value(t) * t;
    const Rate last = yields.data().back();
    return last * end + (last + end * yields.slopeAtEnd()) * (t - end);
}

} // namespace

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
    if (traits_ == YieldCurveTraits::Discount)
        return interpolatedDiscount(nodes_, t);
    if (t == 0.0)
        return 1.0;
    return std::exp(-(traits_ == YieldCurveTraits::ZeroYield ? accumulatedYield(nodes_, t) : nodes_.integral(t)));
}

} // namespace Zantor
