/*
 * Passes the unadjusted maturity to the base class, then sets a single redemption on the adjusted
 * date.
 */
#include "zt/instruments/bonds/zerocouponbond.hpp"

namespace Zantor {

ZeroCouponBond::ZeroCouponBond(const BondTerms& terms, const Calendar& calendar, Date maturityDate)
    : Bond(terms, calendar, maturityDate) {
    setRedemption(terms.faceAmount, terms.redemption, calendar.adjust(maturityDate, terms.paymentConvention));
}

} // namespace Zantor
