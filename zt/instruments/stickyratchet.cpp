/*
 * Pays a coupon linear in the forward rate, held by up to two bounds that the constructor works
 * out once, so that each evaluation only compares and scales.
 */
#include "zt/instruments/stickyratchet.hpp"

#include "zt/patterns/visitor.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

DoubleStickyRatchetPayoff::DoubleStickyRatchetPayoff(Real type1, Real type2, Real gearing1, Real gearing2,
                                                     Real gearing3, Real spread1, Real spread2, Real spread3,
                                                     Real initialValue1, Real initialValue2, Real accrualFactor)
    : type1_(type1), type2_(type2), firstBound_(gearing1 * initialValue1 + spread1),
      secondBound_(gearing2 * initialValue2 + spread2), gearing_(gearing3), spread_(spread3),
      accrualFactor_(accrualFactor) {}

Real DoubleStickyRatchetPayoff::operator()(Real forward) const {
    const auto isValid = [](Real type) { return type == 0.0 || std::abs(type) == 1.0; };
    // The types serve as signs in the products below, so another magnitude would scale the
    // excesses.
    ZT_REQUIRE(isValid(type1_), "unknown/illegal type1 value (only 0.0 and +/-1,0 are allowed))");
    ZT_REQUIRE(isValid(type2_), "unknown/illegal type2 value(only 0.0 and +/-1,0 are allowed)");

    const Real swaplet = gearing_ * forward + spread_;
    const Real firstExcess = type1_ * (swaplet - firstBound_);
    const Real secondExcess = type1_ * type2_ * std::max(type2_ * (swaplet - secondBound_), 0.0);
    // With `type1` −1, `type2` +1, a swaplet of 0.05 and bounds 0.03 and 0.04, the excesses are
    // −0.02 and −0.01: the larger gives 0.05 − 0.01 = 0.04, before accrual.
    return (swaplet - type1_ * std::max(firstExcess, secondExcess)) * accrualFactor_;
}

void DoubleStickyRatchetPayoff::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Payoff::accept(visitor);
}

} // namespace Zantor
