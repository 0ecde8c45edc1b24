/*
 * Fits swap rate volatilities to swaptions and caplets in one upward sweep over the rates. Each
 * row of variances is first shaped at an unchanged total; then, from rate 1 on, the caplet one
 * place below gives a quadratic whose root scales the row in place. The sweep must go upwards,
 * since each quadratic reads the row below as already scaled.
 */
#include "zt/models/marketmodels/calibration/originalcalibration.hpp"

#include "zt/errors.hpp"
#include "zt/math/quadratic.hpp"
#include "zt/models/marketmodels/utilities.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Zantor {

namespace {

Real sum(std::span<const Real> values) {
    return std::accumulate(values.begin(), values.end(), 0.0);
}

} // namespace

CTSMMCapletOriginalCalibration::CTSMMCapletOriginalCalibration(Market market, std::vector<Real> alpha, bool lowestRoot,
                                                               bool useFullApprox)
    : CTSMMCapletCalibration(std::move(market)), alpha_(std::move(alpha)), lowestRoot_(lowestRoot),
      useFullApprox_(useFullApprox) {
    // Measures the member, as the parameter has been moved from by now.
    checkOnePerRate(numberOfRates(), alpha_.size(), "alpha");
}

CTSMMCapletCalibration::PassResult CTSMMCapletOriginalCalibration::calibrationPass(const PassInput& input) {
    PassResult result{shapedDeviations(input.swapVariances)};
    // Rate 0 has a single step and no caplet before it, so it stays as shaped.
    for (Size rate = 1; rate < numberOfRates(); ++rate) {
        const Quadratic error = capletError(input, result.deviations, rate - 1);
        result.failures +=
            rescale(result.deviations.row(rate).first(rate + 1), sum(input.swapVariances.row(rate)), error);
    }
    return result;
}

Matrix CTSMMCapletOriginalCalibration::shapedDeviations(const Matrix& swapVariances) const {
    Matrix shaped = swapVariances;
    for (Size rate = 0; rate < numberOfRates(); ++rate) {
        for (Size step = 1; step <= rate; ++step) {
            // Taken at the start of the step, so step 0 needs no shape. Alpha 1 and a start at
            // time 1 give 2, which cuts a variance of 0.01 to 0.0025.
            const Real shape = 1.0 + alpha_[rate] * evolution().evolutionTimes()[step - 1];
            shaped[rate][step] /= shape * shape;
        }
        // Variances of 0.01 and 0.0025 grow by 0.02 / 0.0125 = 1.6 to 0.016 and 0.004, which
        // restores the total of 0.02.
        const Real keepingTotal = sum(swapVariances.row(rate)) / sum(shaped.row(rate));
        for (Real& element : shaped.row(rate))
            element = std::sqrt(element * keepingTotal);
    }
    return shaped;
}

// Over a step, forward i has the factor loadings p + a·q + r: those of swap rate i as calibrated, of swap rate i + 1 at
// the scale a, and of all later swap rates as shaped, each times its weight. Its variance is the sum of |p + a·q + r|²,
// but with the p² terms at the rate's given variance even if a failure has cost it that.
Quadratic CTSMMCapletOriginalCalibration::capletError(const PassInput& input, const Matrix& deviations, Size i) const {
    const Real* weights = input.inverseZed[i];
    const Size ratesUsed = useFullApprox_ ? numberOfRates() : i + 2;
    Real quadratic = 0.0;
    Real linear = 0.0;
    Real constant = weights[i] * weights[i] * sum(input.swapVariances.row(i)) - input.capletVariances[i];
    for (Size step = 0; step <= i; ++step) {
        const Matrix& root = input.correlationRoots[step];
        const auto weightedDeviation = [&](Size rate) { return weights[rate] * deviations[rate][step]; };
        // Added once per step, not per factor, because the rows of a correlation root have unit
        // length.
        quadratic += weightedDeviation(i + 1) * weightedDeviation(i + 1);
        for (Size factor = 0; factor < root.columns(); ++factor) {
            const auto loading = [&](Size rate) { return weightedDeviation(rate) * root[rate][factor]; };
            Real later = 0.0;
            for (Size rate = i + 2; rate < ratesUsed; ++rate)
                later += loading(rate);
            linear += 2.0 * loading(i + 1) * (loading(i) + later);
            // This is (p + r)² − p², since p² is in the constant already: p = 3 and r = 2 give 16
            // = 25 − 9.
            constant += later * (2.0 * loading(i) + later);
        }
    }
    return {quadratic, linear, constant};
}

Natural CTSMMCapletOriginalCalibration::rescale(std::span<Real> deviations, Real totalVariance,
                                                const Quadratic& error) const {
    const std::span<Real> early = deviations.first(deviations.size() - 1);
    const Real earlyVariance = DotProduct(early, early);
    const auto varianceLeft = [&](Real scale) { return totalVariance - scale * scale * earlyVariance; };

    Real lower = 0.0, upper = 0.0;
    const bool capletMet = error.realRoots(lower, upper);
    // The roots lie evenly about the turning point, so the upper is the nearer to 1 when that
    // point is at most 1: of 0.6 and 1.2, about 0.9, it is 1.2.
    const bool takeUpper = !lowestRoot_ && error.turningPoint() <= 1.0 && varianceLeft(upper) > 0.0;
    const Real scale = takeUpper ? upper : lower;
    ZT_REQUIRE(scale >= 0.0, "negative root -- it should have not happened");

    const Real left = varianceLeft(scale);
    for (Real& deviation : early)
        deviation *= scale;
    // With a total of 0.04, an early variance of 0.03 and scale 1.2, the early steps use 0.0432.
    // The last step then gets 0, and the shortfall counts as a failure beside that of a missed
    // caplet.
    deviations.back() = std::sqrt(std::max(left, 0.0));
    return Natural{!capletMet} + Natural{left < 0.0};
}

} // namespace Zantor
