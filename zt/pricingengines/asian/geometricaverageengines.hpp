#pragma once

#include "zt/instruments/asianoption.hpp"
#include "zt/pricingengines/blackscholesengine.hpp"

/// European calls and puts on the geometric average of the underlying, which is itself lognormal.
namespace Zantor {

/// The closed form of Kemna and Vorst.
class AnalyticContinuousGeometricAveragePriceAsianEngine
    : public BlackScholesEngine<ContinuousAveragingAsianOption::engine> {
public:
    using BlackScholesEngine::BlackScholesEngine;
    void calculate() const override;
};

/// Fixing dates before the risk-free curve's reference date count only through the option's past fixings. An option on
/// the arithmetic average is refused.
class AnalyticDiscreteGeometricAveragePriceAsianEngine
    : public BlackScholesEngine<DiscreteAveragingAsianOption::engine> {
public:
    using BlackScholesEngine::BlackScholesEngine;
    void calculate() const override;
};

} // namespace Zantor
