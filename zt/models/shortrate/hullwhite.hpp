#pragma once

#include "zt/models/shortrate/termstructureconsistentmodel.hpp"
#include "zt/models/shortrate/vasicek.hpp"

namespace Zantor {

/// The short rate dr = (θ(t) − a·r)·dt + σ·dW, with θ such that discount bonds are worth what the curve says. It
/// follows the curve and never extrapolates it. The parameters are (a, σ), both positive.
class HullWhite : public Vasicek, public TermStructureConsistentModel {
public:
    HullWhite(const Handle<YieldTermStructure>& termStructure, Real a, Volatility sigma);

    boost::shared_ptr<ShortRateDynamics> dynamics() const override;
    /// Fitted step by step, so that it reprices the curve's discount bond of every time on the grid.
    boost::shared_ptr<Lattice> tree(const TimeGrid& grid) const override;
    Real A(Time t, Time T) const override;

    Real discountBondOption(Option::Type type, Real strike, Time maturity, Time bondMaturity) const override;
    Real discountBondOption(Option::Type type, Real strike, Time maturity, Time bondStart,
                            Time bondMaturity) const override;
};

} // namespace Zantor
