#pragma once

#include "zt/instruments/option.hpp"
#include "zt/patterns/observable.hpp"

namespace Zantor {

class Array;

/// A model of interest rates with closed forms for discount bonds and European options on them.
/// Bonds pay one unit, and a strike is a price of such a bond.
class AffineModel : public virtual Observable {
public:
    virtual DiscountFactor discount(Time t) const = 0;
    /// The bond's price at time `now`, when the model's state is `factors`.
    virtual Real discountBond(Time now, Time maturity, const Array& factors) const = 0;

    virtual Real discountBondOption(Option::Type type, Real strike, Time maturity, Time bondMaturity) const = 0;
    /// On a bond that is paid for at `bondStart`. Unless overridden, as if that were the option's maturity.
    virtual Real discountBondOption(Option::Type type, Real strike, Time maturity, Time /*bondStart*/,
                                    Time bondMaturity) const {
        return discountBondOption(type, strike, maturity, bondMaturity);
    }
};

} // namespace Zantor
