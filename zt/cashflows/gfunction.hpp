#pragma once

#include "zt/handle.hpp"

#include <memory>

namespace Zantor {

class CmsCoupon;
class Quote;

/// Hagan's G: under a one-factor model of the yield curve, the discount factor to a CMS coupon's payment divided by the
/// annuity of its underlying swap, as a function of the swap's rate at the fixing.
class GFunction {
public:
    /// A function's value and derivatives at one point.
    struct Values {
        Real value;
        Real firstDerivative;
        Real secondDerivative;
    };

    virtual ~GFunction() = default;

    virtual Values operator()(Rate swapRate) const = 0;
};

struct GFunctionFactory {
    enum YieldCurveModel : Integer {
        Standard,         ///< A flat yield, compounded over equal periods.
        ExactYield,       ///< A flat yield, compounded over the swap's own fixed periods.
        ParallelShifts,   ///< Today's curve, shifted in parallel.
        NonParallelShifts ///< Today's curve, shifted less at the long end, as under mean reversion.
    };

    /// For a coupon that has not fixed yet, on the curves as they stand. Only `NonParallelShifts` reads the mean
    /// reversion, and takes a negative one as 0.
    static std::unique_ptr<GFunction> create(YieldCurveModel model, const CmsCoupon& coupon,
                                             const Handle<Quote>& meanReversion);
};

} // namespace Zantor
