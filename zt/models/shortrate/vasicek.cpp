/*
 * Gives the closed forms of a mean-reverting Gaussian short rate: bond prices, the volatility of
 * bonds and options on them. The constructor stores the four parameters with their constraints,
 * and the methods read them afresh at each call, so a calibration takes effect at once. A and B
 * feed the inherited discountBond, which in turn supplies the option formula with its two bond
 * values.
 */
#include "zt/models/shortrate/vasicek.hpp"

#include "zt/math/decayintegral.hpp"
#include "zt/models/constraints.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/processes/ornsteinuhlenbeckprocess.hpp"

#include <cmath>

namespace Zantor {

namespace {

/// The integrals of B(0, s) and of its square over s from 0 to τ.
struct DurationIntegrals {
    Real linear = 0.0;
    Real square = 0.0;
};

DurationIntegrals durationIntegrals(Real a, Time tau) {
    const Real x = a * tau;
    // Dividing by a twice magnifies rounding errors when x is small, so the closed forms serve
    // only from 0.5 on.
    if (std::abs(x) >= 0.5) {
        const Real B = decayIntegral(a, tau);
        return {(tau - B) / a, ((tau - B) / a - 0.5 * B * B) / a};
    }

    // The closed forms cancel here. They are τ²·Σ (−x)ᵏ/(k+2)! and τ³·Σ (2ᵏ⁺² − 2)·(−x)ᵏ/(k+3)!.
    DurationIntegrals sums;
    // At step k, term is (−x)ᵏ/(k+2)! and powerOfTwo is 2ᵏ⁺². For a = 0 only k = 0 counts, which
    // gives τ²/2 and 0.5 · 2 / 3 · τ³ = τ³/3.
    Real term = 0.5, powerOfTwo = 4.0;
    for (int k = 0; k < 20; ++k) {
        sums.linear += term;
        sums.square += term * (powerOfTwo - 2.0) / (k + 3);
        term *= -x / (k + 3);
        powerOfTwo *= 2.0;
    }
    return {sums.linear * tau * tau, sums.square * tau * tau * tau};
}

} // namespace

Vasicek::Dynamics::Dynamics(Parameter shift, Real a, Volatility sigma, Real x0)
    : ShortRateDynamics(boost::make_shared<OrnsteinUhlenbeckProcess>(a, sigma, x0)), shift_(std::move(shift)) {}

Vasicek::Vasicek(Rate r0, Real a, Rate b, Volatility sigma, Real lambda)
    : OneFactorAffineModel(ArgumentCount), r0_(r0) {
    arguments_[Speed] = ConstantParameter(a, PositiveConstraint());
    arguments_[Level] = ConstantParameter(b, NoConstraint());
    arguments_[Sigma] = ConstantParameter(sigma, PositiveConstraint());
    arguments_[RiskPrice] = ConstantParameter(lambda, NoConstraint());
}

boost::shared_ptr<OneFactorModel::ShortRateDynamics> Vasicek::dynamics() const {
    // The level is the shift, so the state starts at the distance from it: r₀ = 0.03 and b = 0.05
    // give −0.02, and adding the shift returns 0.03.
    return boost::make_shared<Dynamics>(arguments_[Level], a(), sigma(), r0_ - b());
}

Real Vasicek::A(Time t, Time T) const {
    const DurationIntegrals integrals = durationIntegrals(a(), T - t);
    return std::exp(0.5 * sigma() * sigma() * integrals.square - (a() * b() + lambda() * sigma()) * integrals.linear);
}

Real Vasicek::B(Time t, Time T) const {
    return decayIntegral(a(), T - t);
}

Real Vasicek::bondStdDev(Time maturity, Time bondStart, Time bondMaturity) const {
    if (std::abs(maturity) < machineEpsilon)
        return 0.0;
    const Real rateStdDev = sigma() * std::sqrt(decayIntegral(2.0 * a(), maturity));
    // What the rate has deviated by at maturity decays until bondStart, and B turns the rest into
    // a deviation of the log price. With a = 0.1 and two years between, the factor is exp(−0.2) =
    // 0.82; without a gap it is 1.
    return rateStdDev * std::exp(-a() * (bondStart - maturity)) * B(bondStart, bondMaturity);
}

Real Vasicek::discountBondOption(Option::Type type, Real strike, Time maturity, Time bondMaturity) const {
    return blackFormula(type, strike * discountBond(0.0, maturity, r0_), discountBond(0.0, bondMaturity, r0_),
                        bondStdDev(maturity, maturity, bondMaturity));
}

} // namespace Zantor
