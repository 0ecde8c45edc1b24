#pragma once

#include "zt/instruments/cliquetoption.hpp"
#include "zt/pricingengines/blackscholesengine.hpp"

/// Strips of forward-starting options in closed form. Neither engine prices a strip that has started, or has a cap or a
/// floor.
namespace Zantor {

/// Each period pays an option on the underlying, struck at the moneyness times its level at the period's start.
class AnalyticCliquetEngine : public BlackScholesEngine<CliquetOption::engine> {
public:
    using BlackScholesEngine::BlackScholesEngine;
    void calculate() const override;
};

/// Each period pays an option on the ratio of the underlying at its end to that at its start, struck at the moneyness.
class AnalyticPerformanceEngine : public BlackScholesEngine<CliquetOption::engine> {
public:
    using BlackScholesEngine::BlackScholesEngine;
    void calculate() const override;
};

} // namespace Zantor
