#pragma once

#include "zt/instruments/bond.hpp"

namespace Zantor {

/// Pays only its redemption, on the maturity date as adjusted by the payment convention.
class ZeroCouponBond : public Bond {
public:
    ZeroCouponBond(const BondTerms& terms, const Calendar& calendar, Date maturityDate);
};

} // namespace Zantor
