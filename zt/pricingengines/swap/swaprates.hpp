#pragma once

#include "zt/handle.hpp"
#include "zt/types.hpp"

namespace Zantor {

class FixedFloatingSwap;
class YieldTermStructure;

/// What options on a swap need to know of it on a given discount curve. The swap keeps its own engine and results.
/// Flows on the curve's reference date are left out.
struct SwapRates {
    SwapRates(const FixedFloatingSwap& swap, const Handle<YieldTermStructure>& discountCurve);

    Rate fairRate;
    /// The value of a rate of 1 on either leg, without a sign.
    Real fixedAnnuity;
    Real floatingAnnuity;
};

} // namespace Zantor
