#pragma once

#include "zt/methods/lattices/binomialtree.hpp"
#include "zt/pricingengines/blackscholesengine.hpp"

namespace Zantor {

/// Prices a plain option with any exercise on a binomial tree.
///
/// The tree has the zero rates to expiry and the Black volatility at expiry and the *spot*. Delta and gamma come from
/// the upper branch of the first two steps, so they converge only like 1/√steps; theta follows from them.
class BinomialVanillaEngine : public BlackScholesEngine<OneAssetOption::engine> {
public:
    /// At least 2 steps.
    BinomialVanillaEngine(BinomialTree::Kind kind, boost::shared_ptr<GeneralizedBlackScholesProcess> process,
                          Size timeSteps);

    void calculate() const override;

private:
    BinomialTree::Kind kind_;
    Size timeSteps_;
};

} // namespace Zantor
