#pragma once

// Bonds whose coupons follow an index. They pay and settle on their schedule's calendar, and redeem with the last
// coupon.

#include "zt/instruments/bond.hpp"
#include "zt/time/daycounter.hpp"

namespace Zantor {

class IborIndex;
class Schedule;
class SwapIndex;

/// Each list has an entry for each period; a short list repeats its last entry.
struct FloatingBondCoupons {
    DayCounter dayCounter{};          ///< Empty: the index's.
    Natural fixingDays = nullNatural; ///< Null: the index's.
    std::vector<Real> gearings{};     ///< Empty: 1.
    std::vector<Spread> spreads{};    ///< Empty: 0.
    std::vector<Rate> caps{};
    std::vector<Rate> floors{};
    bool inArrears = false;
};

/// Coupons that are capped, floored or in arrears have no rate until they are given a pricer.
class FloatingRateBond : public Bond {
public:
    FloatingRateBond(const BondTerms& terms, const Schedule& schedule, const boost::shared_ptr<IborIndex>& index,
                     const FloatingBondCoupons& coupons = {});
};

/// The coupons have no rate until they are given a pricer.
class CmsRateBond : public Bond {
public:
    CmsRateBond(const BondTerms& terms, const Schedule& schedule, const boost::shared_ptr<SwapIndex>& index,
                const FloatingBondCoupons& coupons = {});
};

} // namespace Zantor
