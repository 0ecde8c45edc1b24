#pragma once

#include "zt/instruments/payoffs.hpp"

namespace Zantor {

/// A coupon F = gearing3·S + spread3 bounded by up to two earlier ones, Eᵢ = gearingᵢ·initialValueᵢ + spreadᵢ, times
/// the accrual factor. `type2` −1 first floors F at E₂ and +1 caps it there; then `type1` −1 (ratchet) floors the
/// result at E₁ and +1 (sticky) caps it. A `type2` of 0 drops E₂, a `type1` of 0 both; other types fail at evaluation.
class DoubleStickyRatchetPayoff : public Payoff {
public:
    DoubleStickyRatchetPayoff(Real type1, Real type2, Real gearing1, Real gearing2, Real gearing3, Real spread1,
                              Real spread2, Real spread3, Real initialValue1, Real initialValue2, Real accrualFactor);

    std::string name() const override { return "DoubleStickyRatchetPayoff"; }
    std::string description() const override { return name(); }
    Real operator()(Real forward) const override;
    void accept(AcyclicVisitor& visitor) override;

private:
    Real type1_;
    Real type2_;
    Real firstBound_;
    Real secondBound_;
    Real gearing_;
    Real spread_;
    Real accrualFactor_;
};

/// The larger (`type` −1) or smaller (+1) of gearing1·initialValue + spread1 and gearing2·S + spread2.
template <int type>
class SingleBoundPayoff : public DoubleStickyRatchetPayoff {
public:
    SingleBoundPayoff(Real gearing1, Real gearing2, Real spread1, Real spread2, Real initialValue, Real accrualFactor)
        : DoubleStickyRatchetPayoff(type, 0.0, gearing1, 0.0, gearing2, spread1, 0.0, spread2, initialValue, 0.0,
                                    accrualFactor) {}

    std::string name() const override { return type < 0 ? "Ratchet" : "Sticky"; }
};

template <int type1, int type2>
class DoubleBoundPayoff : public DoubleStickyRatchetPayoff {
public:
    DoubleBoundPayoff(Real gearing1, Real gearing2, Real gearing3, Real spread1, Real spread2, Real spread3,
                      Real initialValue1, Real initialValue2, Real accrualFactor)
        : DoubleStickyRatchetPayoff(type1, type2, gearing1, gearing2, gearing3, spread1, spread2, spread3,
                                    initialValue1, initialValue2, accrualFactor) {}

    std::string name() const override {
        if constexpr (type1 < 0)
            return type2 < 0 ? "RatchetMax" : "RatchetMin";
        else
            return type2 < 0 ? "StickyMax" : "StickyMin";
    }
};

using RatchetPayoff = SingleBoundPayoff<-1>;
using StickyPayoff = SingleBoundPayoff<+1>;
using RatchetMaxPayoff = DoubleBoundPayoff<-1, -1>;
using RatchetMinPayoff = DoubleBoundPayoff<-1, +1>;
using StickyMaxPayoff = DoubleBoundPayoff<+1, -1>;
using StickyMinPayoff = DoubleBoundPayoff<+1, +1>;

} // namespace Zantor
