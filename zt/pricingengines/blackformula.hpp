#pragma once

#include "zt/instruments/option.hpp"
#include "zt/types.hpp"

#include <boost/shared_ptr.hpp>

/// European options on a forward, under the Black (lognormal) and Bachelier (normal) models.
///
/// Throughout, `stdDev` is σ√T, not σ; prices are undiscounted unless `discount` is given; and `displacement` shifts
/// both strike and forward, which may be negative as long as it lifts them.
namespace Zantor {

class PlainVanillaPayoff;

/// A zero `stdDev` gives the intrinsic value.
Real blackFormula(Option::Type type, Real strike, Real forward, Real stdDev, Real discount = 1.0,
                  Real displacement = 0.0);
Real blackFormula(const boost::shared_ptr<PlainVanillaPayoff>& payoff, Real forward, Real stdDev, Real discount = 1.0,
                  Real displacement = 0.0);

/// Here `stdDev` is that of the forward itself, not of its logarithm.
Real bachelierBlackFormula(Option::Type type, Real strike, Real forward, Real stdDev, Real discount = 1.0);
Real bachelierBlackFormula(const boost::shared_ptr<PlainVanillaPayoff>& payoff, Real forward, Real stdDev,
                           Real discount = 1.0);

/// The probability of ending strictly in the money, under the forward measure: N(ω·d₂).
Real blackFormulaCashItmProbability(Option::Type type, Real strike, Real forward, Real stdDev, Real displacement = 0.0);
Real blackFormulaCashItmProbability(const boost::shared_ptr<PlainVanillaPayoff>& payoff, Real forward, Real stdDev,
                                    Real displacement = 0.0);

/// The derivative of the Black price, call or put, with respect to `stdDev`; 0 at a zero `stdDev`.
Real blackFormulaStdDevDerivative(Real strike, Real forward, Real stdDev, Real discount = 1.0, Real displacement = 0.0);
Real blackFormulaStdDevDerivative(const boost::shared_ptr<PlainVanillaPayoff>& payoff, Real forward, Real stdDev,
                                  Real discount = 1.0, Real displacement = 0.0);

/// The derivative of the Black price with respect to σ.
Real blackFormulaVolatilityDerivative(Real strike, Real forward, Real stdDev, Time expiry, Real discount = 1.0,
                                      Real displacement = 0.0);

/// The Corrado–Miller approximation of the implied `stdDev`.
Real blackFormulaImpliedStdDevApproximation(Option::Type type, Real strike, Real forward, Real blackPrice,
                                            Real discount = 1.0, Real displacement = 0.0);
Real blackFormulaImpliedStdDevApproximation(const boost::shared_ptr<PlainVanillaPayoff>& payoff, Real forward,
                                            Real blackPrice, Real discount = 1.0, Real displacement = 0.0);

/// The largest standard deviation that the implied one is sought below.
inline constexpr Real maxImpliedStdDev = 24.0;

/// The `stdDev` in [0, 24] that gives `blackPrice`. A null `guess` starts the search from the approximation; one
/// given must lie strictly inside the range, where neither end gives the price. Fails for a price below the intrinsic
/// value or above that at the end of the range.
Real blackFormulaImpliedStdDev(Option::Type type, Real strike, Real forward, Real blackPrice, Real discount = 1.0,
                               Real displacement = 0.0, Real guess = nullReal, Real accuracy = 1.0e-6,
                               Natural maxIterations = 100);
Real blackFormulaImpliedStdDev(const boost::shared_ptr<PlainVanillaPayoff>& payoff, Real forward, Real blackPrice,
                               Real discount = 1.0, Real displacement = 0.0, Real guess = nullReal,
                               Real accuracy = 1.0e-6, Natural maxIterations = 100);

} // namespace Zantor
