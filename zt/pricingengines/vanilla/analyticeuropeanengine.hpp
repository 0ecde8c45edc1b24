#pragma once

#include "zt/pricingengines/blackscholesengine.hpp"

namespace Zantor {

/// Prices a European option by the Black formula, with all its Greeks.
class AnalyticEuropeanEngine : public BlackScholesEngine<OneAssetOption::engine> {
public:
    using BlackScholesEngine::BlackScholesEngine;
    void calculate() const override;
};

} // namespace Zantor
