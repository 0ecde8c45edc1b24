/*
 * Values a forward deposit by comparing two amounts at maturity: what it repays at the index's
 * fixing and what it would repay at the strike. The constructor fixes the dates and strikes the
 * payoff once; each recalculation then reads the fixing again and discounts the difference, with
 * no pricing engine involved.
 */
#include "zt/instruments/forwardrateagreement.hpp"

#include "zt/event.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/settings.hpp"

namespace Zantor {

// Members are initialised in the order of their declaration, and `payoff_` must stay last:
// checkedPayoff() reads the index, both dates and the notional.
ForwardRateAgreement::ForwardRateAgreement(Date valueDate, Date maturityDate, Position::Type position,
                                           Rate strikeForwardRate, Real notionalAmount,
                                           boost::shared_ptr<IborIndex> index, Handle<YieldTermStructure> discountCurve)
    : index_(std::move(index)), discountCurve_(std::move(discountCurve)), valueDate_(valueDate),
      maturityDate_(index_->fixingCalendar().adjust(maturityDate, index_->businessDayConvention())),
      notionalAmount_(notionalAmount), payoff_(checkedPayoff(position, strikeForwardRate)) {
    registerWith(index_);
    registerWith(discountCurve_);
}

ForwardTypePayoff ForwardRateAgreement::checkedPayoff(Position::Type position, Rate strike) const {
    ZT_REQUIRE(maturityDate_ > valueDate_,
               "maturity date (" << maturityDate_ << ") must be later than value date (" << valueDate_ << ")");
    ZT_REQUIRE(notionalAmount_ > 0.0, "notionalAmount must be positive");
    indexFixing(); // An agreement without a fixing is refused at once.
    return {position, repaymentAt(strike)};
}

Date ForwardRateAgreement::settlementDate() const {
    return index_->fixingCalendar().advance(evaluationDate(), index_->fixingDays(), Days);
}

bool ForwardRateAgreement::isExpired() const {
    // The value date is compared with the spot date, not with today, so the agreement expires
    // ahead of its value date by the index's fixing days.
    return detail::simple_event(valueDate_).hasOccurred(settlementDate());
}

InterestRate ForwardRateAgreement::forwardRate() const {
    calculate();
    return simpleRate(indexFixing());
}

Real ForwardRateAgreement::forwardValue() const {
    calculate();
    return repaymentAt(indexFixing());
}

Real ForwardRateAgreement::spotValue() const {
    const Real repayment = forwardValue();
    return repayment * discountCurve_->discount(maturityDate_);
}

void ForwardRateAgreement::performCalculations() const {
    const Real repayment = repaymentAt(indexFixing());
    ZT_REQUIRE(!discountCurve_.empty(), "null term structure set to Forward");
    // The payoff is struck on an amount, not a rate. For a long position on 1,000,000 over 0.25
    // years with strike 3 % and fixing 3.5 %, it is 1,008,750 − 1,007,500 = 1,250, and a discount
    // factor of 0.99 makes that 1,237.50.
    NPV_ = payoff_(repayment) * discountCurve_->discount(maturityDate_);
    // Clears the 0 that setupExpired() may have left, so that errorEstimate() fails instead of
    // reporting an exact value.
    errorEstimate_ = nullReal;
}

InterestRate ForwardRateAgreement::simpleRate(Rate rate) const {
    return {rate, index_->dayCounter(), Simple, Once};
}

Rate ForwardRateAgreement::indexFixing() const {
    return index_->fixing(index_->fixingDate(valueDate_));
}

Real ForwardRateAgreement::repaymentAt(Rate rate) const {
    return notionalAmount_ * simpleRate(rate).compoundFactor(valueDate_, maturityDate_);
}

} // namespace Zantor
