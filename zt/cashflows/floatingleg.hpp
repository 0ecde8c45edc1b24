#pragma once

#include "zt/cashflows/floatingratecoupon.hpp"
#include "zt/time/schedule.hpp"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Zantor {

/// What all floating legs have in common. Each list has an entry for each period; a short list repeats its last entry.
struct FloatingLegTerms {
    std::vector<Real> notionals;
    DayCounter paymentDayCounter; ///< Empty: the index's.
    BusinessDayConvention paymentAdjustment = Following;
    std::vector<Natural> fixingDays; ///< Empty: the index's.
    std::vector<Real> gearings;      ///< Empty: 1.
    std::vector<Spread> spreads;     ///< Empty: 0.
    std::vector<Rate> caps;          ///< Empty or null: none.
    std::vector<Rate> floors;        ///< Empty or null: none.
    bool inArrears = false;
    bool zeroPayments = false; ///< Every coupon is paid with the last.
};

/// The terms of one period of a floating leg.
struct FloatingPeriod {
    Size position; ///< From 0.
    CouponPeriod period;
    FloatingRateTerms rate;
    Rate cap;
    Rate floor;

    bool isBounded() const { return cap != nullReal || floor != nullReal; }
};

/// A per-period list, for the check that it is no longer than the schedule.
struct PeriodList {
    const char* name;
    Size size;
};

class FlowBlock;

/// Makes the coupon of a period, in the leg's block if it fits.
using CouponFactory = std::function<boost::shared_ptr<CashFlow>(const FloatingPeriod&, FlowBlock&)>;

/// One coupon from `makeCoupon` for each period, except that a period with a gearing of 0 gets a fixed-rate coupon that
/// pays the spread, floored and then capped. Each period's terms carry the leg's record: `index`, the day counter and
/// `pricer`, which the coupons on `index` share. The leg's block has slots of `couponSize` bytes: the size of the
/// largest coupons that `makeCoupon` makes often. Fails without notionals, and when one of the lists (`otherLists` too,
/// the fixing days not) is longer than the schedule.
Leg FloatingLeg(const Schedule& schedule, const boost::shared_ptr<InterestRateIndex>& index,
                const FloatingLegTerms& terms, Size couponSize, const CouponFactory& makeCoupon,
                std::initializer_list<PeriodList> otherLists = {},
                const boost::shared_ptr<FloatingRateCouponPricer>& pricer = {});

/// The chained setters of a floating-leg builder. `Builder` derives from it and adds the conversion to `Leg`.
template <class Builder>
class FloatingLegBuilder {
public:
    Builder& withNotionals(Real notional) { return withNotionals(std::vector{notional}); }
    Builder& withNotionals(std::vector<Real> notionals) { return set(terms_.notionals, std::move(notionals)); }
    Builder& withPaymentDayCounter(DayCounter dayCounter) {
        return set(terms_.paymentDayCounter, std::move(dayCounter));
    }
    Builder& withPaymentAdjustment(BusinessDayConvention convention) {
        return set(terms_.paymentAdjustment, convention);
    }
    Builder& withFixingDays(Natural days) { return withFixingDays(std::vector{days}); }
    Builder& withFixingDays(std::vector<Natural> days) { return set(terms_.fixingDays, std::move(days)); }
    Builder& withGearings(Real gearing) { return withGearings(std::vector{gearing}); }
    Builder& withGearings(std::vector<Real> gearings) { return set(terms_.gearings, std::move(gearings)); }
    Builder& withSpreads(Spread spread) { return withSpreads(std::vector{spread}); }
    Builder& withSpreads(std::vector<Spread> spreads) { return set(terms_.spreads, std::move(spreads)); }
    Builder& withCaps(Rate cap) { return withCaps(std::vector{cap}); }
    Builder& withCaps(std::vector<Rate> caps) { return set(terms_.caps, std::move(caps)); }
    Builder& withFloors(Rate floor) { return withFloors(std::vector{floor}); }
    Builder& withFloors(std::vector<Rate> floors) { return set(terms_.floors, std::move(floors)); }
    Builder& inArrears(bool flag = true) { return set(terms_.inArrears, flag); }
    Builder& withZeroPayments(bool flag = true) { return set(terms_.zeroPayments, flag); }

protected:
    explicit FloatingLegBuilder(Schedule schedule) : schedule_(std::move(schedule)) {}

    /// The slot size of a leg's block: that of its coupons, or that of its capped and floored ones if it is larger and
    /// the leg has caps or floors.
    Size slotSize(Size couponSize, Size boundedCouponSize) const {
        return terms_.caps.empty() && terms_.floors.empty() ? couponSize : std::max(couponSize, boundedCouponSize);
    }

    template <class T>
    Builder& set(T& field, T value) {
        field = std::move(value);
        return static_cast<Builder&>(*this);
    }

    Schedule schedule_;
    FloatingLegTerms terms_;
};

} // namespace Zantor
