#pragma once

#include "zt/pricingengines/blackscholesengine.hpp"

namespace Zantor {

/// Base of the closed-form approximations of a plain American option that may be exercised from today, and is paid on
/// exercise.
///
/// Where early exercise adds nothing the result is the European value with its Greeks; otherwise it is a value alone.
/// It is never below the European or the intrinsic value.
class AmericanApproximationEngine : public BlackScholesEngine<OneAssetOption::engine> {
public:
    using BlackScholesEngine::BlackScholesEngine;
    void calculate() const final;

private:
    virtual boost::shared_ptr<PlainVanillaPayoff> checkedPayoff() const = 0;
    virtual bool isEuropean(Option::Type type, const ExpiryMarket& market) const = 0;
    /// Called with a positive variance.
    virtual Real approximate(const PlainVanillaPayoff& payoff, const ExpiryMarket& market) const = 0;
};

} // namespace Zantor
