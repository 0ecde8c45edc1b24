#pragma once

#include "zt/models/shortrate/onefactormodel.hpp"

namespace Zantor {

/// The short rate dr = a·(b − r)·dt + σ·dW from r₀, with the market price of risk λ. The closed forms include λ; the
/// dynamics and the tree do not. The parameters are (a, b, σ, λ); a and σ must be positive.
class Vasicek : public OneFactorAffineModel {
public:
    Vasicek(Rate r0, Real a, Rate b, Volatility sigma, Real lambda = 0.0);

    Real a() const { return arguments_[Speed](0.0); }
    Rate b() const { return arguments_[Level](0.0); }
    Volatility sigma() const { return arguments_[Sigma](0.0); }
    Real lambda() const { return arguments_[RiskPrice](0.0); }

    boost::shared_ptr<ShortRateDynamics> dynamics() const override;
    Real A(Time t, Time T) const override;
    Real B(Time t, Time T) const override;

    using AffineModel::discountBondOption;
    Real discountBondOption(Option::Type type, Real strike, Time maturity, Time bondMaturity) const override;

protected:
    enum Argument : Size { Speed, Level, Sigma, RiskPrice, ArgumentCount };

    /// The short rate as a deterministic shift plus an Ornstein-Uhlenbeck state that reverts to 0.
    class Dynamics : public ShortRateDynamics {
    public:
        Dynamics(Parameter shift, Real a, Volatility sigma, Real x0);

        Real variable(Time t, Rate r) const override { return r - shift_(t); }
        Rate shortRate(Time t, Real x) const override { return x + shift_(t); }

    private:
        Parameter shift_;
    };

    /// The standard deviation, at `maturity`, of the log forward price of the bond from `bondStart` to `bondMaturity`.
    Real bondStdDev(Time maturity, Time bondStart, Time bondMaturity) const;

private:
    Rate r0_;
};

} // namespace Zantor
