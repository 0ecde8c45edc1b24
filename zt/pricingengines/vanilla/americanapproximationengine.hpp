#pragma once

#include "zt/pricingengines/blackscholesengine.hpp"

#include <string>

namespace Zantor {

/// A call worth what an option is worth, American or European, by put-call symmetry: a put is a call on the strike,
/// struck at the spot, with the two rates exchanged; a call is itself.
struct SymmetricCall {
    ExpiryMarket market;
    Real strike;
};
SymmetricCall symmetricCall(const StrikedTypePayoff& payoff, const ExpiryMarket& market);

/// Base of the closed-form approximations of a plain American option that may be exercised from today, and is paid on
/// exercise.
///
/// Where early exercise adds nothing the result is the European value with its Greeks; otherwise it is a value alone.
/// Early exercise adds nothing to a call where, at every spot above the strike, the stock's yield falls short of the
/// strike's interest, so that the discounted payoff can only grow: with the rates to expiry, q ≤ 0 and q ≤ r; nor, by
/// put-call symmetry, to a put where r ≤ 0 and r ≤ q. The result is never below the European or the intrinsic value.
class AmericanApproximationEngine : public BlackScholesEngine<OneAssetOption::engine> {
public:
    using BlackScholesEngine::BlackScholesEngine;
    void calculate() const final;

protected:
    /// The continuously compounded rates of the two curves to expiry, in words, for a refusal that they cause.
    std::string ratesToExpiry() const;

private:
    virtual boost::shared_ptr<PlainVanillaPayoff> checkedPayoff() const = 0;
    /// Called with a positive variance where early exercise may add to the European value.
    virtual Real approximate(const PlainVanillaPayoff& payoff, const ExpiryMarket& market) const = 0;
};

} // namespace Zantor
