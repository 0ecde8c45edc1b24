#pragma once

#include "zt/pricingengines/blackscholesengine.hpp"

namespace Zantor {

/// Prices an American cash-or-nothing or asset-or-nothing option that can be exercised from today. Paid at hit it has
/// delta, gamma and rho; paid at expiry it has only a value.
class AnalyticDigitalAmericanEngine : public BlackScholesEngine<OneAssetOption::engine> {
public:
    using BlackScholesEngine::BlackScholesEngine;
    void calculate() const override;
};

} // namespace Zantor
