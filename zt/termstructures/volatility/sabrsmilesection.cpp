/*
 * Validates the forward and the parameters once, at construction, so that each volatility query
 * can go straight to the unchecked formula.
 */
#include "zt/termstructures/volatility/sabrsmilesection.hpp"

#include <algorithm>

namespace Zantor {

SabrSmileSection::SabrSmileSection(Time exerciseTime, Rate forward, const SabrParameters& parameters)
    : SmileSection(exerciseTime), forward_(forward), parameters_(parameters) {
    validateSabrForward(forward);
    validateSabrParameters(parameters);
}

Volatility SabrSmileSection::volatilityImpl(Rate strike) const {
    // minStrike() is 0, so a strike of 0 does reach this point.
    constexpr Rate lowestStrike = 1.0e-5;
    return sabrVolatilityUnchecked(std::max(lowestStrike, strike), forward_, exerciseTime(), parameters_);
}

} // namespace Zantor
