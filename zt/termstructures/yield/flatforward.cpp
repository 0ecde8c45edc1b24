/*
 * Discounts every time at one rate. The first query turns the quote's value into an
 * `InterestRate`, which is kept until a notification drops it.
 */
#include "zt/termstructures/yield/flatforward.hpp"

#include "zt/quotes/simplequote.hpp"

#include <utility>

namespace Zantor {

namespace {

constexpr const char* rateName = "rate";

} // namespace

FlatForward::FlatForward(Date referenceDate, Handle<Quote> forward, const DayCounter& dayCounter,
                         Compounding compounding, Frequency frequency)
    : YieldTermStructure(referenceDate, Calendar(), dayCounter), forward_(std::move(forward)),
      compounding_(compounding), frequency_(frequency) {
    checkConventions();
    registerWith(forward_);
}

FlatForward::FlatForward(Date referenceDate, Rate forward, const DayCounter& dayCounter, Compounding compounding,
                         Frequency frequency)
    : FlatForward(referenceDate, makeQuoteHandle(forward), dayCounter, compounding, frequency) {
    // Runs after the delegated constructor, so the conventions already stand when the rate is
    // checked against them.
    InterestRate::checkGrowth(forward, compounding, frequency, rateName);
}

FlatForward::FlatForward(Natural settlementDays, const Calendar& calendar, Handle<Quote> forward,
                         const DayCounter& dayCounter, Compounding compounding, Frequency frequency)
    : YieldTermStructure(settlementDays, calendar, dayCounter), forward_(std::move(forward)), compounding_(compounding),
      frequency_(frequency) {
    checkConventions();
    registerWith(forward_);
}

void FlatForward::checkConventions() const {
    InterestRate::checkConventions(compounding_, frequency_);
}

void FlatForward::update() {
    // Dropped before the base class reacts, so that a query made from then on reads the quote
    // again.
    rate_.reset();
    YieldTermStructure::update();
}

DiscountFactor FlatForward::discountImpl(Time t) const {
    if (!rate_) {
        const Rate forward = forward_->value();
        // Checked before it is stored: a refused rate leaves `rate_` empty, and the next query
        // tries the quote afresh. An accepted 5%, continuously compounded, gives exp(−0.05·2) ≈
        // 0.9048 at t = 2.
        InterestRate::check(forward, compounding_, frequency_, rateName);
        rate_ = InterestRate(forward, dayCounter(), compounding_, frequency_);
    }
    return rate_->discountFactor(t);
}

} // namespace Zantor
