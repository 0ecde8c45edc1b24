#include "zt/pricingengines/vanilla/earlyexercisebound.hpp"

#include "zt/math/distributions/normaldistribution.hpp"
#include "zt/pricingengines/blackformula.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

// Early exercise adds ∫₀ᵀ e^{−rt}·E[(q·S_t − r·K)·1{S_t ≥ B(t)}] dt to a European call, where the exercise boundary B
// falls towards expiry, to K·max(1, r/q) just before it, and lies at or above where the payoff meets the European
// value, x − K = C(x, T − t), since the American value on the boundary is the payoff and never below the European
// value. So for any b(t) ≤ B(t) it adds at most ∫₀ᵀ q·S·e^{−qt}·N(d₁(S/b(t), t)) dt. Over each of a few pieces of the
// life, b is the larger of K·max(1, r/q) and one Newton step towards that crossing at the piece's end, where B is
// lowest over the piece: the payoff less the European value is concave and rising in x, so that a step from anywhere
// lands at or below the crossing. The integrand is taken at its most over the piece: e^{−qt} at the piece's start, and
// d₁ at its most over the piece: where it turns, at t = ln(S/b)/(r − q + σ²/2), which it does only for S below b and a
// drift below zero, else at the end of the piece where it is largest.
Real mostThatEarlyExerciseAdds(const SymmetricCall& call, Time expiry) {
    constexpr Size pieces = 8;
    const ExpiryMarket& market = call.market;
    const Rate r = -std::log(market.riskFreeDiscount) / expiry, q = -std::log(market.dividendDiscount) / expiry;
    if (!(q > 0.0 && r >= 0.0 && market.variance > 0.0))
        return maxReal;
    const Real strike = call.strike, volatility = std::sqrt(market.variance / expiry);
    const Real lowest = strike * std::max(1.0, r / q), drift = r - q + 0.5 * volatility * volatility;
    const CumulativeNormalDistribution N;
    const Time piece = expiry / Real(pieces);
    Real barrier = lowest, most = 0.0;
    for (Size i = pieces; i-- > 0;) {
        const Time start = piece * Real(i), end = start + piece, left = expiry - end;
        // The step starts from the last piece's barrier, near this piece's crossing.
        Real below = lowest;
        if (left > 0.0) {
            const Real stdDev = volatility * std::sqrt(left);
            const DiscountFactor riskFree = std::exp(-r * left), dividends = std::exp(-q * left);
            const Real forward = barrier * dividends / riskFree;
            const Real shortfall = barrier - strike - blackFormula(Option::Call, strike, forward, stdDev, riskFree);
            const Real slope = 1.0 - dividends * N(std::log(forward / strike) / stdDev + 0.5 * stdDev);
            if (slope > 0.0)
                below = std::max(lowest, barrier - shortfall / slope);
        }
        barrier = below;
        const Real distance = std::log(market.spot / barrier);
        Real beyond = 1.0;
        if (distance < 0.0) {
            const Time t = drift < 0.0 ? std::clamp(distance / drift, start, end) : end;
            beyond = N((distance + drift * t) / (volatility * std::sqrt(t)));
        }
        most += q * market.spot * std::exp(-q * start) * beyond * piece;
    }
    return most;
}

} // namespace Zantor
