#pragma once

#include "zt/pricingengines/blackscholesengine.hpp"

namespace Zantor {

/// Prices a European option with any striked payoff by integrating it against the lognormal density, with the trapezoid
/// rule on 5000 segments over ±10 standard deviations. It gives no Greeks.
class IntegralEngine : public BlackScholesEngine<OneAssetOption::engine> {
public:
    using BlackScholesEngine::BlackScholesEngine;
    void calculate() const override;
};

} // namespace Zantor
