#include "zt/termstructures/yield/flatforward.hpp"

#include "zt/quotes/simplequote.hpp"

#include <utility>

namespace Zantor {

FlatForward::FlatForward(Date referenceDate, Handle<Quote> forward, const DayCounter& dayCounter,
                         Compounding compounding, Frequency frequency)
    : YieldTermStructure(referenceDate, Calendar(), dayCounter), forward_(std::move(forward)),
      compounding_(compounding), frequency_(frequency) {
    registerWith(forward_);
}

FlatForward::FlatForward(Date referenceDate, Rate forward, const DayCounter& dayCounter, Compounding compounding,
                         Frequency frequency)
    : FlatForward(referenceDate, makeQuoteHandle(forward), dayCounter, compounding, frequency) {}

FlatForward::FlatForward(Natural settlementDays, const Calendar& calendar, Handle<Quote> forward,
                         const DayCounter& dayCounter, Compounding compounding, Frequency frequency)
    : YieldTermStructure(settlementDays, calendar, dayCounter), forward_(std::move(forward)), compounding_(compounding),
      frequency_(frequency) {
    registerWith(forward_);
}

void FlatForward::update() {
    rate_.reset();
    YieldTermStructure::update();
}

DiscountFactor FlatForward::discountImpl(Time t) const {
    if (!rate_)
        rate_ = InterestRate(forward_->value(), dayCounter(), compounding_, frequency_);
    return rate_->discountFactor(t);
}

} // namespace Zantor
