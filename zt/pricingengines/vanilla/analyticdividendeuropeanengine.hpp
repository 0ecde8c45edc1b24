#pragma once

#include "zt/instruments/dividendvanillaoption.hpp"
#include "zt/pricingengines/blackscholesengine.hpp"

namespace Zantor {

/// Prices a European option by the Black formula on the spot less the present value of the dividends to come. They are
/// discounted on the risk-free curve, and one paid on its reference date counts.
class AnalyticDividendEuropeanEngine : public BlackScholesEngine<DividendVanillaOption::engine> {
public:
    using BlackScholesEngine::BlackScholesEngine;
    void calculate() const override;
};

} // namespace Zantor
