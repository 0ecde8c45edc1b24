#pragma once

#include "zt/termstructures/yieldtermstructure.hpp"

namespace Zantor {

/// Base of the curves that are defined by their continuously compounded zero yield.
class ZeroYieldStructure : public YieldTermStructure {
protected:
    using YieldTermStructure::YieldTermStructure;

    virtual Rate zeroYieldImpl(Time t) const = 0;
    /// e^(−z(t)·t); exactly 1 at time zero, where the yield is not asked for.
    DiscountFactor discountImpl(Time t) const override;
};

/// Base of the curves that are defined by their instantaneous, continuously compounded forward rate.
class ForwardRateStructure : public ZeroYieldStructure {
protected:
    using ZeroYieldStructure::ZeroYieldStructure;

    virtual Rate forwardImpl(Time t) const = 0;
    /// The average forward rate over [0, t] by the trapezoidal rule, at the cost of 1,001 forward rates: a curve that
    /// knows the integral should override it.
    Rate zeroYieldImpl(Time t) const override;
};

} // namespace Zantor
