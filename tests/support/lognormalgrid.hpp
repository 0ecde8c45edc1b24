#pragma once

// An option on a lognormal price valued backwards on a grid, written out with the standard library alone, so that a
// test can hold the library's grids and trees to a figure that they did not make where no closed form exists: early
// exercise within a window or on dates, a payoff that waits for expiry, rates and volatilities that change with time.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace Testing {

/// The market, each part a function of the time in years.
struct LognormalMarket {
    double spot;
    std::function<double(double)> riskFreeDiscount;
    std::function<double(double)> dividendDiscount;
    /// The total variance of ln S from today.
    std::function<double(double)> variance;
};

inline LognormalMarket flatLognormalMarket(double spot, double r, double q, double vol) {
    return {spot, [r](double t) { return std::exp(-r * t); }, [q](double t) { return std::exp(-q * t); },
            [vol](double t) { return vol * vol * t; }};
}

/// A call (`sign` +1) or a put (−1). It may be exercised after every step from `windowStart` to expiry, and at each of
/// `dates`; with `payoffAtExpiry` an exercise earns its payoff at expiry.
struct GridOption {
    double sign;
    double strike;
    double expiry;
    double windowStart = std::numeric_limits<double>::infinity();
    std::vector<double> dates = {};
    bool payoffAtExpiry = false;
};

/// Crank-Nicolson in x = ln S on `nodes` points (odd, so that the spot is one) that reach eight standard deviations to
/// each side, with `steps` time steps shared among the periods between the start of the window and the dates. Each
/// step takes the rates and the variance of its own interval, ln(D(t − dt)/D(t))/dt and (w(t) − w(t − dt))/dt. The
/// ends hold the payoff's own asymptote, max(±(S·D_q − K·D_r), 0), or its exercise where that is worth more.
inline double valueOnALognormalGrid(const GridOption& option, const LognormalMarket& market, int nodes, int steps) {
    const double T = option.expiry, K = option.strike;
    const int half = nodes / 2;
    const double reach = std::max(8.0 * std::sqrt(market.variance(T)), std::abs(std::log(K / market.spot)) * 1.5);
    const double h = reach / half;
    std::vector<double> prices(2 * half + 1), values(prices.size());
    for (int i = -half; i <= half; ++i)
        prices[i + half] = market.spot * std::exp(i * h);
    const auto payoff = [&](double s) { return std::max(option.sign * (s - K), 0.0); };
    for (std::size_t i = 0; i < prices.size(); ++i)
        values[i] = payoff(prices[i]);

    // Times at which a period ends, from expiry down to today.
    std::vector<double> stops{0.0};
    if (option.windowStart > 0.0 && option.windowStart < T)
        stops.push_back(option.windowStart);
    for (const double d : option.dates)
        if (d > 0.0 && d < T)
            stops.push_back(d);
    std::sort(stops.begin(), stops.end(), std::greater<>());
    const auto isDate = [&](double t) {
        return std::any_of(option.dates.begin(), option.dates.end(),
                           [t](double d) { return std::abs(d - t) < 1e-12 || (d <= 0.0 && t == 0.0); });
    };
    const auto exercise = [&](double t, bool onDate) {
        if (!(onDate || t >= option.windowStart - 1e-12))
            return;
        const double deferral = option.payoffAtExpiry ? market.riskFreeDiscount(T) / market.riskFreeDiscount(t) : 1.0;
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = std::max(values[i], payoff(prices[i]) * deferral);
    };

    const std::size_t n = values.size();
    std::vector<double> a(n), b(n), c(n), rhs(n);
    double from = T;
    for (const double to : stops) {
        const int periodSteps = std::max(1, static_cast<int>(std::lround(steps * (from - to) / T)));
        const double dt = (from - to) / periodSteps;
        for (int k = 0; k < periodSteps; ++k) {
            const double t = from - k * dt, earlier = k + 1 == periodSteps ? to : t - dt;
            const double step = t - earlier;
            const double r = std::log(market.riskFreeDiscount(earlier) / market.riskFreeDiscount(t)) / step;
            const double q = std::log(market.dividendDiscount(earlier) / market.dividendDiscount(t)) / step;
            const double s2 = (market.variance(t) - market.variance(earlier)) / step;
            const double nu = r - q - 0.5 * s2;
            // L u = ½σ² u_xx + ν u_x − r u by central differences.
            const double lower = 0.5 * s2 / (h * h) - 0.5 * nu / h, upper = 0.5 * s2 / (h * h) + 0.5 * nu / h,
                         centre = -s2 / (h * h) - r;
            for (std::size_t i = 1; i + 1 < n; ++i) {
                rhs[i] = values[i] + 0.5 * step * (lower * values[i - 1] + centre * values[i] + upper * values[i + 1]);
                a[i] = -0.5 * step * lower;
                b[i] = 1.0 - 0.5 * step * centre;
                c[i] = -0.5 * step * upper;
            }
            const double toExpiryR = market.riskFreeDiscount(T) / market.riskFreeDiscount(earlier),
                         toExpiryQ = market.dividendDiscount(T) / market.dividendDiscount(earlier);
            const auto end = [&](double s) { return std::max(option.sign * (s * toExpiryQ - K * toExpiryR), 0.0); };
            values[0] = end(prices[0]);
            values[n - 1] = end(prices[n - 1]);
            // The Thomas algorithm, with the ends known.
            rhs[1] -= a[1] * values[0];
            rhs[n - 2] -= c[n - 2] * values[n - 1];
            for (std::size_t i = 2; i + 1 < n; ++i) {
                const double m = a[i] / b[i - 1];
                b[i] -= m * c[i - 1];
                rhs[i] -= m * rhs[i - 1];
            }
            values[n - 2] = rhs[n - 2] / b[n - 2];
            for (std::size_t i = n - 2; i-- > 1;)
                values[i] = (rhs[i] - c[i] * values[i + 1]) / b[i];
            exercise(earlier, k + 1 == periodSteps && isDate(earlier));
        }
        from = to;
    }
    return values[half];
}

} // namespace Testing
