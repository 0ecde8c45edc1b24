/*
 * Integrates the covariance of the rates over each step of the evolution and reduces it to a
 * pseudo-root. `FlatVol` and `AbcdVol` check their inputs, then pass `integrate` a function for
 * the volatility part; `integrate` multiplies in the correlation, period by period. A covariance
 * or root that is not finite ends construction with an error that names the step and the rates.
 */
#include "zt/models/marketmodels/models/volatilitymodels.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/correlations/piecewiseconstantcorrelation.hpp"
#include "zt/models/marketmodels/utilities.hpp"
#include "zt/termstructures/volatility/abcd.hpp"

#include <algorithm>
#include <cmath>
#include <locale>
#include <optional>
#include <sstream>
#include <utility>

namespace Zantor {

namespace {

std::string nonFiniteCovarianceText(Size step, Time from, Time to, Size first, Size second, bool ofRoot) {
    std::ostringstream text;
    // Keeps the numbers in the message independent of the global locale.
    text.imbue(std::locale::classic());
    if (first == second)
        text << "the variance of rate " << first + 1;
    else
        text << "the covariance of rates " << first + 1 << " and " << second + 1;
    text << " over step " << step + 1 << " of the evolution, from " << from << " to " << to
         << (ofRoot ? ", leaves the covariance of the step no square root of finite numbers"
                    : ", is not a finite number");
    return std::move(text).str();
}

/// The rates of the first element of the step's covariance that is not finite, a variance first; none where all are.
std::optional<std::pair<Size, Size>> nonFiniteElement(const Matrix& covariance) {
    // The diagonal goes first because one bad volatility can spoil a whole row and column. If only
    // rate 2 is at fault, reading row by row could blame the pair 0 and 2, where this reports rate
    // 2 alone.
    for (Size i = 0; i < covariance.rows(); ++i)
        if (!std::isfinite(covariance[i][i]))
            return std::pair(i, i);
    // The upper triangle is enough, since `integrate` mirrors each element into the lower one.
    for (Size i = 0; i < covariance.rows(); ++i)
        for (Size j = i + 1; j < covariance.columns(); ++j)
            if (!std::isfinite(covariance[i][j]))
                return std::pair(i, j);
    return std::nullopt;
}

bool allFinite(const Matrix& m) {
    return std::all_of(m.begin(), m.end(), [](Real x) { return std::isfinite(x); });
}

} // namespace

NonFiniteCovariance::NonFiniteCovariance(Size step, Time from, Time to, Size first, Size second, bool ofRoot)
    : Error(nonFiniteCovarianceText(step, from, to, first, second, ofRoot)), from_(from), to_(to), first_(first),
      second_(second) {}

InstantaneousVolModel::InstantaneousVolModel(EvolutionDescription evolution, std::vector<Rate> initialRates,
                                             std::vector<Spread> displacements)
    : TabulatedMarketModel(std::move(evolution), std::move(initialRates), std::move(displacements)) {
    checkNumberOfRates(initialRates_.size());
}

void InstantaneousVolModel::integrate(const VolatilityProduct& product, const PiecewiseConstantCorrelation& correlation,
                                      Size factors, std::string_view name) {
    const Size n = numberOfRates();
    const std::vector<Time>& periodEnds = correlation.times();
    const std::vector<Time>& stepEnds = evolution_.evolutionTimes();
    checkOnePerRate(n, correlation.numberOfRates(), "correlated rates");
    // This keeps `period` within range below: while a step is unfinished, some period still ends
    // after `from`.
    ZT_REQUIRE(periodEnds.back() >= stepEnds.back(), "last correlation time (" << periodEnds.back()
                                                                               << ") is before last evolution time ("
                                                                               << stepEnds.back() << ")");
    // Both carry over from one step to the next, so the steps and the periods are walked through
    // together just once.
    Time from = 0.0;
    Size period = 0;
    for (const Time stepEnd : stepEnds) {
        const Time stepStart = from;
        // The pseudo-roots stored so far number the step, so the vector must be empty on entry.
        const Size step = pseudoRoots_.size();
        Matrix covariance(n, n);
        // Splits the step where the correlation changes. With periods ending at 1 and 2 and steps
        // at 0.5 and 1.5, the second step adds the piece from 0.5 to 1 with the first correlation
        // and that from 1 to 1.5 with the second.
        while (from < stepEnd) {
            const Time to = std::min(periodEnds[period], stepEnd);
            const Matrix& rho = correlation.correlation(period);
            for (Size i = 0; i < n; ++i)
                for (Size j = i; j < n; ++j)
                    covariance[j][i] = covariance[i][j] += product(from, to, i, j) * rho[i][j];
            from = to;
            // Exact equality is reliable here, as `to` is a copy of one of the two times. When a
            // step and a period end together, the next step starts in the next period.
            if (to == periodEnds[period])
                ++period;
        }
        // Comes before the root is taken, so that the error can name the element at fault.
        if (const auto element = nonFiniteElement(covariance))
            throw NonFiniteCovariance(step, stepStart, stepEnd, element->first, element->second, false);
        Matrix root = reducedPseudoRoot(covariance, factors, step, name);
        if (!allFinite(root)) {
            // The covariance itself is finite here, so no single element is at fault and the rate
            // with the largest variance stands for the step. Among equals the first is named.
            Size largest = 0;
            for (Size i = 1; i < n; ++i)
                if (covariance[i][i] > covariance[largest][largest])
                    largest = i;
            throw NonFiniteCovariance(step, stepStart, stepEnd, largest, largest, true);
        }
        pseudoRoots_.push_back(std::move(root));
    }
}

Real flatVolCovariance(Time t1, Time t2, Time T, Time S, Volatility sigma1, Volatility sigma2) {
    ZT_REQUIRE(t1 <= t2, "integrations bounds (" << t1 << "," << t2 << ") are in reverse order");
    const Time cutOff = std::min(T, S);
    // From 1 to 3, with ends 2 and 5 and volatilities 0.2 and 0.1, only the time up to 2 counts: 1
    // · 0.2 · 0.1 = 0.02. Without the first case, an interval that starts after the cut-off would
    // have a negative length.
    return t1 >= cutOff ? 0.0 : (std::min(t2, cutOff) - t1) * sigma1 * sigma2;
}

FlatVol::FlatVol(const std::vector<Volatility>& volatilities, const PiecewiseConstantCorrelation& correlation,
                 EvolutionDescription evolution, Size factors, std::vector<Rate> initialRates,
                 std::vector<Spread> displacements)
    : InstantaneousVolModel(std::move(evolution), std::move(initialRates), std::move(displacements)) {
    checkOnePerRate(numberOfRates(), volatilities.size(), "vols");
    // Asks `evolution_` because the model's own `numberOfSteps()` counts pseudo-roots and is still
    // zero.
    checkEnoughFactors(factors, evolution_.numberOfSteps());
    checkNumberOfFactors(factors, numberOfRates());

    const std::vector<Time>& fixings = evolution_.rateTimes();
    // Captures locals and parameters by reference, which is enough because `integrate` uses the
    // function only during the call.
    const auto product = [&](Time from, Time to, Size i, Size j) {
        return flatVolCovariance(from, to, fixings[i], fixings[j], volatilities[i], volatilities[j]);
    };
    integrate(product, correlation, factors, "flat vol");
}

AbcdVol::AbcdVol(Real a, Real b, Real c, Real d, const std::vector<Real>& ks,
                 const PiecewiseConstantCorrelation& correlation, EvolutionDescription evolution, Size factors,
                 std::vector<Rate> initialRates, std::vector<Spread> displacements)
    : InstantaneousVolModel(std::move(evolution), std::move(initialRates), std::move(displacements)) {
    checkOnePerRate(numberOfRates(), ks.size(), "ks");
    checkNumberOfFactors(factors, numberOfRates());

    const AbcdFunction abcd(a, b, c, d);
    const std::vector<Time>& fixings = evolution_.rateTimes();
    const auto product = [&](Time from, Time to, Size i, Size j) {
        // The factors scale volatilities, not variances: a k of 1.1 multiplies its rate's variance
        // by 1.21, and its covariance with a rate whose k is 0.9 by 0.99.
        return abcd.covariance(from, to, fixings[i], fixings[j]) * ks[i] * ks[j];
    };
    integrate(product, correlation, factors, "abcd vol");
}

} // namespace Zantor
