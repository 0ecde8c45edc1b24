#pragma once

// Values written out from their published formulas with the standard library alone, so that a test can hold the
// library to a figure that it did not make. Signs are +1 for a call and -1 for a put; times are in years.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Testing {

inline double normalCdf(double x) {
    return 0.5 * std::erfc(-x / std::numbers::sqrt2);
}

inline double normalDensity(double x) {
    return std::exp(-0.5 * x * x) / std::sqrt(2.0 * std::numbers::pi);
}

/// Black's formula, undiscounted, on a forward with a standard deviation of its logarithm `stdDev`.
inline double black(double sign, double forward, double strike, double stdDev) {
    const double d1 = std::log(forward / strike) / stdDev + 0.5 * stdDev;
    return sign * (forward * normalCdf(sign * d1) - strike * normalCdf(sign * (d1 - stdDev)));
}

/// Black-Scholes-Merton on a spot with a continuous yield `q`.
inline double blackScholesMerton(int sign, double spot, double strike, double r, double q, double vol, double t) {
    const double stdDev = vol * std::sqrt(t);
    const double d1 = (std::log(spot / strike) + (r - q) * t) / stdDev + 0.5 * stdDev;
    return sign * (spot * std::exp(-q * t) * normalCdf(sign * d1) -
                   strike * std::exp(-r * t) * normalCdf(sign * (d1 - stdDev)));
}

/// Barone-Adesi and Whaley (1987), the quadratic approximation of an American put; the critical spot is found by
/// bisection.
inline double baroneAdesiWhaleyPut(double spot, double strike, double r, double q, double vol, double t) {
    const double variance = vol * vol, m = 2.0 * r / variance, n = 2.0 * (r - q) / variance;
    const double q1 = 0.5 * (-(n - 1.0) - std::sqrt((n - 1.0) * (n - 1.0) + 4.0 * m / -std::expm1(-r * t)));
    const auto exerciseWeight = [&](double s) {
        const double d1 = (std::log(s / strike) + (r - q + 0.5 * variance) * t) / (vol * std::sqrt(t));
        return 1.0 - std::exp(-q * t) * normalCdf(-d1);
    };
    // At the critical spot S*, K − S* = p(S*) − (1 − e^{−qT} N(−d₁(S*))) S*/q₁.
    double low = 1e-6 * strike, high = strike;
    for (int i = 0; i < 200; ++i) {
        const double s = 0.5 * (low + high);
        const double excess = strike - s - blackScholesMerton(-1, s, strike, r, q, vol, t) + exerciseWeight(s) * s / q1;
        (excess > 0.0 ? low : high) = s;
    }
    const double critical = 0.5 * (low + high);
    if (spot <= critical)
        return strike - spot;
    const double a1 = -critical / q1 * exerciseWeight(critical);
    return blackScholesMerton(-1, spot, strike, r, q, vol, t) + a1 * std::pow(spot / critical, q1);
}

/// Bjerksund and Stensland (1993), the flat-boundary approximation of an American call with carry `b`.
inline double bjerksundStenslandCall(double spot, double strike, double r, double b, double vol, double t) {
    const double variance = vol * vol, stdDev = vol * std::sqrt(t);
    const double beta = (0.5 - b / variance) + std::sqrt(std::pow(b / variance - 0.5, 2) + 2.0 * r / variance);
    const double infinite = beta / (beta - 1.0) * strike, initial = std::max(strike, r / (r - b) * strike);
    const double h = -(b * t + 2.0 * stdDev) * initial / (infinite - initial);
    const double trigger = initial + (infinite - initial) * -std::expm1(h);
    if (spot >= trigger)
        return spot - strike;
    const auto phi = [&](double gamma, double level) {
        const double lambda = (-r + gamma * b + 0.5 * gamma * (gamma - 1.0) * variance) * t;
        const double d = -(std::log(spot / level) + (b + (gamma - 0.5) * variance) * t) / stdDev;
        const double kappa = 2.0 * b / variance + 2.0 * gamma - 1.0;
        return std::exp(lambda) * std::pow(spot, gamma) *
               (normalCdf(d) -
                std::pow(trigger / spot, kappa) * normalCdf(d - 2.0 * std::log(trigger / spot) / stdDev));
    };
    const double alpha = (trigger - strike) * std::pow(trigger, -beta);
    return alpha * std::pow(spot, beta) - alpha * phi(beta, trigger) + phi(1.0, trigger) - phi(1.0, strike) -
           strike * phi(0.0, trigger) + strike * phi(0.0, strike);
}

/// The put by the call's symmetry: P(S, K, r, b) = C(K, S, r − b, −b).
inline double bjerksundStenslandPut(double spot, double strike, double r, double q, double vol, double t) {
    return bjerksundStenslandCall(strike, spot, q, q - r, vol, t);
}

namespace Detail {

/// A Cox-Ross-Rubinstein tree of `steps` steps, exercised early with `early`, at the payoff discounted from `t` to the
/// exercise with `payoffAtExpiry`.
inline double crrTree(int sign, double spot, double strike, double r, double q, double vol, double t, int steps,
                      bool early, bool payoffAtExpiry) {
    const double dt = t / steps, up = std::exp(vol * std::sqrt(dt)), df = std::exp(-r * dt);
    const double p = (std::exp((r - q) * dt) - 1.0 / up) / (up - 1.0 / up);
    std::vector<double> values(steps + 1);
    for (int i = 0; i <= steps; ++i)
        values[i] = std::max(sign * (spot * std::pow(up, 2 * i - steps) - strike), 0.0);
    for (int level = steps - 1; level >= 0; --level) {
        double s = spot * std::pow(up, -level);
        const double deferral = payoffAtExpiry ? std::exp(-r * (t - level * dt)) : 1.0;
        for (int i = 0; i <= level; ++i, s *= up * up) {
            values[i] = df * (p * values[i + 1] + (1.0 - p) * values[i]);
            if (early)
                values[i] = std::max(values[i], sign * (s - strike) * deferral);
        }
    }
    return values[0];
}

/// The integral of `f` from `low` to `high` by Simpson's rule on an even number of `intervals`.
template <class F>
double simpson(const F& f, double low, double high, int intervals) {
    const double h = (high - low) / intervals;
    double sum = f(low) + f(high);
    for (int i = 1; i < intervals; ++i)
        sum += (i % 2 ? 4.0 : 2.0) * f(low + i * h);
    return sum * h / 3.0;
}

} // namespace Detail

/// An American call (`sign` 1) or put (`sign` −1) on a Cox-Ross-Rubinstein tree with a dividend yield, averaged over
/// `steps` and `steps` + 1 so that the odd-even swing cancels. With `payoffAtExpiry` an exercise pays its payoff at
/// `t`, and is worth it discounted to the exercise.
inline double americanOnATree(int sign, double spot, double strike, double r, double q, double vol, double t, int steps,
                              bool payoffAtExpiry = false) {
    return 0.5 * (Detail::crrTree(sign, spot, strike, r, q, vol, t, steps, true, payoffAtExpiry) +
                  Detail::crrTree(sign, spot, strike, r, q, vol, t, steps + 1, true, payoffAtExpiry));
}

/// The premium of exercising early on the trees of `americanOnATree`: the American value less the European one on the
/// same trees, so that most of the trees' error of discretisation cancels.
inline double earlyExercisePremiumOnATree(int sign, double spot, double strike, double r, double q, double vol,
                                          double t, int steps) {
    double premium = 0.0;
    for (const int n : {steps, steps + 1})
        premium += Detail::crrTree(sign, spot, strike, r, q, vol, t, n, true, false) -
                   Detail::crrTree(sign, spot, strike, r, q, vol, t, n, false, false);
    return 0.5 * premium;
}

inline double americanPutOnATree(double spot, double strike, double r, double vol, double t, int steps,
                                 bool payoffAtExpiry = false) {
    return americanOnATree(-1, spot, strike, r, 0.0, vol, t, steps, payoffAtExpiry);
}

/// The greatest value of `f` between `low` and `high` by golden section, to an interval narrower than `tolerance`, for
/// an `f` with one peak there; `f` already worth `atBest` somewhere in it.
template <class F>
double goldenSectionMaximum(const F& f, double low, double high, double tolerance, double atBest) {
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double left = high - ratio * (high - low), right = low + ratio * (high - low);
    double leftValue = f(left), rightValue = f(right);
    while (high - low > tolerance) {
        if (leftValue > rightValue) {
            high = right, right = left, rightValue = leftValue;
            left = high - ratio * (high - low), leftValue = f(left);
        } else {
            low = left, left = right, leftValue = rightValue;
            right = low + ratio * (high - low), rightValue = f(right);
        }
    }
    return std::max({atBest, leftValue, rightValue});
}

/// What an option exercised at most once before expiry, at the one date `exerciseTime`, adds to its European value:
/// there it is exercised wherever its payoff beats the European value of the rest of its life, so the premium is
/// e^{−rt}·E[(payoff(S_t) − v(S_t))⁺] over the lognormal S_t, v being Black-Scholes-Merton from t to expiry. The
/// integral is over the standard normal variable of S_t within ±12: the stretches where the gain is positive are found
/// by a scan of steps of 0.01 and bisection, and each is integrated by Simpson's rule on 2,000 intervals.
inline double singleDateExercisePremium(int sign, double spot, double strike, double r, double q, double vol, double t,
                                        double exerciseTime) {
    const double rest = t - exerciseTime, stdDev = vol * std::sqrt(exerciseTime);
    const auto gain = [&](double z) {
        const double s = spot * std::exp((r - q) * exerciseTime - 0.5 * stdDev * stdDev + stdDev * z);
        return sign * (s - strike) - blackScholesMerton(sign, s, strike, r, q, vol, rest);
    };
    const auto edge = [&](double low, double high) {
        const bool lowPositive = gain(low) > 0.0;
        for (int i = 0; i < 100; ++i) {
            const double middle = 0.5 * (low + high);
            ((gain(middle) > 0.0) == lowPositive ? low : high) = middle;
        }
        return 0.5 * (low + high);
    };
    const auto simpson = [&](double low, double high) {
        return Detail::simpson([&](double z) { return normalDensity(z) * std::max(gain(z), 0.0); }, low, high, 2000);
    };
    constexpr double reach = 12.0, step = 0.01;
    double integral = 0.0, start = gain(-reach) > 0.0 ? -reach : NAN;
    for (double z = -reach; z < reach - 0.5 * step; z += step) {
        const bool before = gain(z) > 0.0, after = gain(z + step) > 0.0;
        if (!before && after)
            start = edge(z, z + step);
        else if (before && !after)
            integral += simpson(start, edge(z, z + step));
    }
    if (gain(reach) > 0.0)
        integral += simpson(start, reach);
    return std::exp(-r * exerciseTime) * integral;
}

/// The most that `singleDateExercisePremium` is worth over the dates of the life: the best of 200 even dates, refined
/// by golden section between its neighbours.
inline double bestSingleDateExercisePremium(int sign, double spot, double strike, double r, double q, double vol,
                                            double t) {
    const auto premium = [&](double at) { return singleDateExercisePremium(sign, spot, strike, r, q, vol, t, at); };
    constexpr int dates = 200;
    int best = 1;
    double bestValue = premium(t / dates);
    for (int i = 2; i < dates; ++i)
        if (const double value = premium(t * i / dates); value > bestValue)
            best = i, bestValue = value;
    return goldenSectionMaximum(premium, t * (best - 1) / dates, t * (best + 1) / dates, 1e-9 * t, bestValue);
}

/// A call exercised when the spot first reaches `barrier` (above the spot and the strike), paid `barrier` − `strike`
/// then, and otherwise held to expiry, as expectations integrated by Simpson's rule on 20,000 intervals. With the log
/// price a Brownian motion of drift ν = r − q − σ²/2 and b = ln(barrier/spot), the first passage at time τ = u² has the
/// density 2b/(σ√(2π) u²)·exp(−(b − νu²)²/(2σ²u²)) in u, taken over 0 < u < √t; the paths that never reach the barrier
/// end at x = ln(S_t/spot) below b with the density, by reflection, of the normal of mean νt and variance σ²t less
/// e^{2νb/σ²} times that of mean 2b + νt.
inline double constantBarrierCallByIntegration(double spot, double strike, double r, double q, double vol, double t,
                                               double barrier) {
    const double nu = r - q - 0.5 * vol * vol, b = std::log(barrier / spot), s = vol * std::sqrt(t);
    constexpr int intervals = 20000;
    const double hit = Detail::simpson(
        [&](double u) {
            if (u == 0.0)
                return 0.0;
            const double x = b - nu * u * u;
            return std::exp(-r * u * u) * 2.0 * b / (vol * std::sqrt(2.0 * std::numbers::pi) * u * u) *
                   std::exp(-x * x / (2.0 * vol * vol * u * u));
        },
        0.0, std::sqrt(t), intervals);
    const double atExpiry = Detail::simpson(
        [&](double x) {
            const double density = normalDensity((x - nu * t) / s) -
                                   std::exp(2.0 * nu * b / (vol * vol)) * normalDensity((x - 2.0 * b - nu * t) / s);
            return (spot * std::exp(x) - strike) * density / s;
        },
        std::log(strike / spot), b, intervals);
    return (barrier - strike) * hit + std::exp(-r * t) * atExpiry;
}

/// The strategy of `constantBarrierCallByIntegration` on a Cox-Ross-Rubinstein tree of `steps`, its barrier on the
/// nodes `levels` moves up from the spot, spot·e^{levels·σ√(t/steps)}, where it exercises.
inline double constantBarrierCallOnATree(double spot, double strike, double r, double q, double vol, double t,
                                         int levels, int steps) {
    const double dt = t / steps, up = std::exp(vol * std::sqrt(dt)), df = std::exp(-r * dt);
    const double p = (std::exp((r - q) * dt) - 1.0 / up) / (up - 1.0 / up);
    const auto exercised = [&](int level) { return level >= levels; };
    std::vector<double> values(steps + 1);
    for (int i = 0; i <= steps; ++i)
        values[i] = std::max(spot * std::pow(up, 2 * i - steps) - strike, 0.0);
    for (int level = steps - 1; level >= 0; --level)
        for (int i = 0; i <= level; ++i) {
            const int at = 2 * i - level;
            values[i] =
                exercised(at) ? spot * std::pow(up, at) - strike : df * (p * values[i + 1] + (1.0 - p) * values[i]);
        }
    return values[0];
}

/// The most that `constantBarrierCallByIntegration` is worth, a put's as its symmetric call's (spot and strike, and r
/// and q, swapped), over the barriers from the spot or the strike, whichever is higher, up to rK/q: the best of 40 even
/// barriers spaced evenly in their logarithm, refined by golden section between its neighbours. Exercising today where
/// the range is empty.
inline double bestConstantBarrierStrategy(int sign, double spot, double strike, double r, double q, double vol,
                                          double t) {
    if (sign < 0)
        std::swap(spot, strike), std::swap(r, q);
    const double low = std::max(spot, strike), high = strike * r / q;
    if (!(high > low))
        return std::max(spot - strike, 0.0);
    const auto value = [&](double barrier) {
        return barrier > spot ? constantBarrierCallByIntegration(spot, strike, r, q, vol, t, barrier)
                              : std::max(spot - strike, 0.0);
    };
    constexpr int barriers = 40;
    const auto barrier = [&](int i) { return low * std::pow(high / low, double(i) / barriers); };
    int best = 0;
    double bestValue = value(low);
    for (int i = 1; i <= barriers; ++i)
        if (const double v = value(barrier(i)); v > bestValue)
            best = i, bestValue = v;
    return goldenSectionMaximum(value, barrier(std::max(best - 1, 0)), barrier(std::min(best + 1, barriers)),
                                1e-7 * spot, bestValue);
}

/// The amount by which a futures rate on the simple rate from `start` to `end` exceeds the forward rate in the
/// Hull-White model. With B(x) = (1 − e^{−ax})/a and τ = end − start, the bond P(start, end) is lognormal; under the
/// start-forward measure ln 1/P has variance v = σ²B(2·start)/2, and the risk-neutral measure moves its mean up by
/// B(τ)·σ²B(start)²/2. So E[1/P] = (1 + τf)·e^Γ with Γ = B(τ)²v + B(τ)σ²B(start)²/2, and the futures rate F, which is
/// E[(1/P − 1)/τ], gives F − f = (F + 1/τ)(1 − e^{−Γ}).
inline double hullWhiteFuturesBias(double futuresPrice, double start, double end, double sigma, double a) {
    const auto b = [a](double x) { return (1.0 - std::exp(-a * x)) / a; };
    const double tau = end - start, futuresRate = (100.0 - futuresPrice) / 100.0;
    const double gamma =
        b(tau) * b(tau) * sigma * sigma * b(2.0 * start) / 2.0 + b(tau) * sigma * sigma * b(start) * b(start) / 2.0;
    return (futuresRate + 1.0 / tau) * (1.0 - std::exp(-gamma));
}

} // namespace Testing
