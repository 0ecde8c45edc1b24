#pragma once

#include "zt/instruments/option.hpp"
#include "zt/types.hpp"

#include <boost/shared_ptr.hpp>

namespace Zantor {

class StrikedTypePayoff;

/// The Black value and Greeks of a plain, cash-or-nothing, asset-or-nothing or gap payoff, all of which are worth
/// discount·(forward·α + x·β) with x the strike, cash amount or second strike.
///
/// `stdDev` is σ√T. Maturities are in years and may not be negative; a spot must be positive.
class BlackCalculator {
public:
    BlackCalculator(const boost::shared_ptr<StrikedTypePayoff>& payoff, Real forward, Real stdDev, Real discount = 1.0);
    BlackCalculator(Option::Type type, Real strike, Real forward, Real stdDev, Real discount = 1.0);
    virtual ~BlackCalculator() = default;

    Real value() const;

    /// False at the money with a zero `stdDev`, where the value has a kink or a jump. The sensitivities then fail.
    bool hasGreeks() const { return hasGreeks_; }

    Real deltaForward() const;
    Real delta(Real spot) const;
    /// The relative change of the value per relative change of the underlying; ±`maxReal` for a worthless option that
    /// has a delta.
    Real elasticityForward() const;
    Real elasticity(Real spot) const;
    Real gammaForward() const;
    Real gamma(Real spot) const;
    /// Per year; 0 at a zero maturity.
    Real theta(Real spot, Time maturity) const;
    /// A year has 365 days.
    Real thetaPerDay(Real spot, Time maturity) const;
    Real vega(Time maturity) const;
    Real rho(Time maturity) const;
    Real dividendRho(Time maturity) const;
    Real strikeSensitivity() const;

    /// The probability of ending in the money, with the bond as numeraire: N(ω·d₂).
    Real itmCashProbability() const { return cashProbability_; }
    /// The same with the asset as numeraire: N(ω·d₁).
    Real itmAssetProbability() const { return assetProbability_; }

    Real alpha() const { return asset_.weight; }
    Real beta() const { return cash_.weight; }

private:
    /// One of the two summands of the undiscounted value: amount·weight(d).
    struct Term {
        Real amount = 0.0;
        Real d = 0.0;
        Real weight = 0.0;
        Real density = 0.0; ///< The derivative of the weight with respect to d.
    };
    class Calculator;

    /// Σ amount·density·factor(d) / stdDev over the two terms; a term without density counts as 0.
    template <class Factor>
    Real densitySum(Factor factor) const;
    /// What the undiscounted value gains through its weights per unit of ln(forward / strike).
    Real moneynessSlope() const;
    Real elasticityOf(Real delta, Real underlying) const;

    Real strike_;
    Real forward_;
    Real stdDev_;
    Real discount_;
    Term asset_;
    Term cash_;
    Real assetProbability_;
    Real cashProbability_;
    bool cashIsStrike_ = true;
    bool hasGreeks_ = true;
};

/// The same calculator on a spot price, whose forward is spot·growth / discount.
class BlackScholesCalculator : public BlackCalculator {
public:
    BlackScholesCalculator(const boost::shared_ptr<StrikedTypePayoff>& payoff, Real spot, DiscountFactor growth,
                           Real stdDev, DiscountFactor discount);
    BlackScholesCalculator(Option::Type type, Real strike, Real spot, DiscountFactor growth, Real stdDev,
                           DiscountFactor discount);

    using BlackCalculator::delta;
    using BlackCalculator::elasticity;
    using BlackCalculator::gamma;
    using BlackCalculator::theta;
    using BlackCalculator::thetaPerDay;

    Real delta() const { return delta(spot_); }
    Real elasticity() const { return elasticity(spot_); }
    Real gamma() const { return gamma(spot_); }
    Real theta(Time maturity) const { return theta(spot_, maturity); }
    Real thetaPerDay(Time maturity) const { return thetaPerDay(spot_, maturity); }

private:
    Real spot_;
};

} // namespace Zantor
