#pragma once

#include "zt/termstructures/volatility/sabr.hpp"
#include "zt/termstructures/volatility/smilesection.hpp"

namespace Zantor {

/// The smile of given SABR parameters. Strikes below 1e-5 have the volatility of that strike.
class SabrSmileSection : public SmileSection {
public:
    SabrSmileSection(Time exerciseTime, Rate forward, const SabrParameters& parameters);

    Rate minStrike() const override { return 0.0; }
    Rate maxStrike() const override { return maxReal; }
    Rate atmLevel() const override { return forward_; }

private:
    Volatility volatilityImpl(Rate strike) const override;

    Rate forward_;
    SabrParameters parameters_;
};

} // namespace Zantor
