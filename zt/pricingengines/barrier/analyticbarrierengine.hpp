#pragma once

#include "zt/instruments/barrieroption.hpp"
#include "zt/pricingengines/blackscholesengine.hpp"

namespace Zantor {

/// Prices a continuously monitored single-barrier option on a plain payoff in closed form (Reiner and Rubinstein); an
/// exercise other than European is refused. A negative rebate counts as 0. A spot on the barrier is priced, one beyond
/// it fails. It gives no Greeks.
class AnalyticBarrierEngine : public BlackScholesEngine<BarrierOption::engine> {
public:
    using BlackScholesEngine::BlackScholesEngine;
    void calculate() const override;
};

} // namespace Zantor
