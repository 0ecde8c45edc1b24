/*
 * Computes the gap between a futures rate and the matching forward rate in closed form, after
 * rejecting arguments out of range.
 */
#include "zt/models/shortrate/convexitybias.hpp"

#include "zt/errors.hpp"
#include "zt/math/decayintegral.hpp"

#include <cmath>

namespace Zantor {

Rate hullWhiteConvexityBias(Real futuresPrice, Time t, Time T, Real sigma, Real a) {
    ZT_REQUIRE(futuresPrice >= 0.0, "negative futures price (" << futuresPrice << ") not allowed");
    ZT_REQUIRE(t >= 0.0, "negative t (" << t << ") not allowed");
    ZT_REQUIRE(T >= t, "T (" << T << ") must not be less than t (" << t << ")");
    ZT_REQUIRE(sigma >= 0.0, "negative sigma (" << sigma << ") not allowed");
    ZT_REQUIRE(a >= 0.0, "negative a (" << a << ") not allowed");

    const Real halfVariance = 0.5 * sigma * sigma;
    const Real toStart = decayIntegral(a, t);
    const Time period = T - t;
    // As the period shrinks, bondConvexity vanishes faster than 1 / period grows, and only this
    // part of markingToMarket remains. The general formula would multiply 0 by infinity here.
    if (period == 0.0)
        return halfVariance * toStart * toStart;

    // One term is due to the rate's being convex in the bond price, the other to daily marking to market.
    const Real overPeriod = decayIntegral(a, period);
    const Real bondConvexity = halfVariance * decayIntegral(a, 2.0 * t) * overPeriod * overPeriod;
    const Real markingToMarket = halfVariance * overPeriod * toStart * toStart;
    const Rate futuresRate = (100.0 - futuresPrice) / 100.0;
    // std::expm1 keeps the digits that 1 − exp(−z) would lose for a small z. With price 95, t = 1,
    // T = 1.25, σ = 0.01 and a = 0, z is 0.00001875 and the result about 0.00001875 · (0.05 + 4) =
    // 0.000076.
    return -std::expm1(-(bondConvexity + markingToMarket)) * (futuresRate + 1.0 / period);
}

} // namespace Zantor
