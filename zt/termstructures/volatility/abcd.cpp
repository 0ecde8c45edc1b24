#include "zt/termstructures/volatility/abcd.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

/// ∫₀ʰ xⁿ·e^(−k·x) dx for n = 0, 1, 2.
struct DecayMoments {
    Real zeroth;
    Real first;
    Real second;
};

/// With z = k·h, the moments mₙ over the unit interval obey n·mₙ₋₁ = z·mₙ + e^(−z). Upwards the recurrence cancels for
/// a small z, so there it runs downwards from the series m₂ = e^(−z)·(1/3 + z/(3·4) + z²/(3·4·5) + …).
DecayMoments decayMoments(Real k, Time h) {
    const Real z = k * h;
    const Real decay = std::exp(-z);
    Real m0, m1, m2;
    if (std::abs(z) < 0.5) {
        Real sum = 0.0;
        for (Real term = 1.0 / 3.0, divisor = 4.0; std::abs(term) > 0.1 * machineEpsilon; term *= z / divisor++)
            sum += term;
        m2 = decay * sum;
        m1 = (z * m2 + decay) / 2.0;
        m0 = z * m1 + decay;
    } else {
        m0 = (1.0 - decay) / z;
        m1 = (m0 - decay) / z;
        m2 = (2.0 * m1 - decay) / z;
    }
    return {m0 * h, m1 * h * h, m2 * h * h * h};
}

} // namespace

void validateAbcdParameters(Real a, Real, Real c, Real d) {
    ZT_REQUIRE(a + d >= 0.0, "a (" << a << ") + d (" << d << ") must be non negative");
    ZT_REQUIRE(c >= 0.0, "c (" << c << ") must be non negative");
    ZT_REQUIRE(d >= 0.0, "d (" << d << ") must be non negative");
}

AbcdFunction::AbcdFunction(Real a, Real b, Real c, Real d) : a_(a), b_(b), c_(c), d_(d) {
    validateAbcdParameters(a, b, c, d);
}

Time AbcdFunction::maximumLocation() const {
    if (b_ <= 0.0)
        return 0.0;
    ZT_REQUIRE(c_ > 0.0, "maximum not available: with c = 0 and b (" << b_ << ") positive the volatility is unbounded");
    return std::max((b_ - c_ * a_) / (c_ * b_), 0.0);
}

Volatility AbcdFunction::maximumVolatility() const {
    return instantaneousValue(maximumLocation());
}

Volatility AbcdFunction::instantaneousValue(Time timeToFixing) const {
    return timeToFixing < 0.0 ? 0.0 : (a_ + b_ * timeToFixing) * std::exp(-c_ * timeToFixing) + d_;
}

Real AbcdFunction::instantaneousCovariance(Time u, Time T, Time S) const {
    return instantaneousValue(T - u) * instantaneousValue(S - u);
}

Volatility AbcdFunction::instantaneousVolatility(Time u, Time T) const {
    return std::abs(instantaneousValue(T - u));
}

/// Measured back from the end of the interval, x = to − u, each rate's volatility is (p + q·x)·e^(−c·x) + d. No
/// exponent is then positive and no two primitives are subtracted, so the result is accurate for every c.
Real AbcdFunction::integral(Time from, Time to, Time T, Time S) const {
    const Real decayT = std::exp(-c_ * (T - to));
    const Real decayS = std::exp(-c_ * (S - to));
    const Real pT = (a_ + b_ * (T - to)) * decayT;
    const Real pS = (a_ + b_ * (S - to)) * decayS;
    const Real qT = b_ * decayT;
    const Real qS = b_ * decayS;

    const Time length = to - from;
    const DecayMoments once = decayMoments(c_, length);
    const DecayMoments twice = decayMoments(2.0 * c_, length);
    return pT * pS * twice.zeroth + (pT * qS + pS * qT) * twice.first + qT * qS * twice.second +
           d_ * ((pT + pS) * once.zeroth + (qT + qS) * once.first + d_ * length);
}

Real AbcdFunction::primitive(Time t, Time T, Time S) const {
    return t > T || t > S ? 0.0 : integral(0.0, t, T, S);
}

Real AbcdFunction::covariance(Time t1, Time t2, Time T, Time S) const {
    ZT_REQUIRE(t1 <= t2,
               "tMax (" << t2 << ") is below tMin (" << t1 << "): the integration bounds are in reverse order");
    const Time firstFixing = std::min(T, S);
    return t1 >= firstFixing ? 0.0 : integral(t1, std::min(t2, firstFixing), T, S);
}

Volatility AbcdFunction::volatility(Time tMin, Time tMax, Time T) const {
    if (tMax == tMin)
        return instantaneousVolatility(tMax, T);
    ZT_REQUIRE(tMax > tMin, "tMax must be > tMin");
    // Where g vanishes, rounding can leave the variance just below zero.
    return std::sqrt(std::max(variance(tMin, tMax, T), 0.0) / (tMax - tMin));
}

} // namespace Zantor
