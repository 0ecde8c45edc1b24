/*
 * Drives the calibration of swap-rate vols to caplets and reprices the outcome. calibrate has
 * prepare build what stays fixed, then repeats a cycle: set the caplet variances to aim at, let
 * the subclass's calibrationPass spread the swap variances, let assess measure the model's vols,
 * and correct the aims. fitInTurn is a ready-made pass for subclasses that solve one caplet at a
 * time. Results stay in locals until the end, and the accessors read what was stored then.
 */
#include "zt/models/marketmodels/calibration/ctsmmcapletcalibration.hpp"

#include "zt/errors.hpp"
#include "zt/math/comparison.hpp"
#include "zt/math/optimization/stagnation.hpp"
#include "zt/models/marketmodels/calibration/capletfit.hpp"
#include "zt/models/marketmodels/correlations/piecewiseconstantcorrelation.hpp"
#include "zt/models/marketmodels/curvestate.hpp"
#include "zt/models/marketmodels/models/piecewiseconstantvariance.hpp"
#include "zt/models/marketmodels/models/pseudorootfacade.hpp"
#include "zt/models/marketmodels/swapforwardmappings.hpp"
#include "zt/models/marketmodels/utilities.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <numeric>

namespace Zantor {

// The size comes from market_, which must therefore be declared, and so initialised, before
// mktSwaptionVols_.
CTSMMCapletCalibration::CTSMMCapletCalibration(Market market)
    : market_(std::move(market)), mktSwaptionVols_(numberOfRates()) {
    performChecks();
}

void CTSMMCapletCalibration::performChecks() const {
    const std::vector<Time>& stepEnds = evolution().evolutionTimes();
    const std::vector<Time>& periodEnds = market_.correlation->times();
    ZT_REQUIRE(stepEnds == periodEnds, "evolutionTimes " << ListedTimes{stepEnds} << " not equal to correlation times "
                                                         << ListedTimes{periodEnds});
    ZT_REQUIRE(evolution().rateTimes() == curveState().rateTimes(),
               "mismatch between EvolutionDescription and CurveState rate times");

    const Size n = numberOfRates();
    const auto checkCount = [n](const char* name, Size count) {
        ZT_REQUIRE(count == n, "mismatch between EvolutionDescription number of rates (" << n << ") and " << name
                                                                                         << " (" << count << ")");
    };
    checkCount("displacedSwapVariances size", market_.displacedSwapVariances.size());
    checkCount("corr number of rates", market_.correlation->numberOfRates());
    checkCount("mktCapletVols size", market_.capletVols.size());
    ZT_REQUIRE(stepEnds == fixingTimes(evolution().rateTimes()), "mismatch between evolutionTimes and rateTimes");

    // The last coterminal swap covers a single period, so its rate is the last forward. The counts
    // must have been checked by now, since both lists are read at their back.
    const Volatility caplet = market_.capletVols.back();
    const Volatility swaption = market_.displacedSwapVariances.back()->totalVolatility(n - 1);
    ZT_REQUIRE(close(caplet, swaption), std::setprecision(16)
                                            << "last caplet vol (" << caplet << ") must be equal to last swaption vol ("
                                            << swaption << "); discrepancy is " << swaption - caplet);
}

bool CTSMMCapletCalibration::calibrate(Natural numberOfFactors, Natural maxIter, Real tol, Natural innerMaxIter,
                                       Real innerTol) {
    // The object changes only once the whole calibration has ended.
    const Size n = numberOfRates();
    // Stands outside the try block: if it throws, no pass has run and endCalibration has nothing
    // to undo.
    PassInput input = prepare(numberOfFactors);
    for (Size i = 0; i < n; ++i)
        input.swaptionVols.push_back(market_.displacedSwapVariances[i]->totalVolatility(i));
    input.innerMaxIter = innerMaxIter;
    input.innerTol = innerTol;
    std::vector<Volatility> aims = market_.capletVols;
    Results latest;
    Natural passes = 0;
    Stagnation stagnation;
    std::vector<std::vector<Volatility>> calibratedVols;
    try {
        do {
            // A vol of 0.2 on a rate that fixes at time 4 is a variance of 0.04 · 4 = 0.16.
            for (Size i = 0; i < n; ++i)
                input.capletVariances[i] = aims[i] * aims[i] * evolution().rateTimes()[i];
            latest = assess(input, calibrationPass(input));
            // The correction builds up on the aim, not on the market vol. With market 0.20 and
            // model 0.19, an aim of 0.20 becomes about 0.2105. The last caplet is left out,
            // because its vol is already settled by the last swaption.
            for (Size i = 0; i + 1 < n; ++i)
                aims[i] *= market_.capletVols[i] / latest.caplets.modelVols[i];
        } while (++passes < maxIter && latest.caplets.rmsError > tol && !stagnation.hasSetIn(latest.caplets.rmsError));

        const PseudoRootFacade model(latest.swapPseudoRoots, evolution().rateTimes(),
                                     curveState().coterminalSwapRates(), displacements());
        for (Size i = 0; i < n; ++i)
            calibratedVols.push_back(model.timeDependentVolatility(i));
    } catch (...) {
        endCalibration(false);
        throw;
    }
    // Comes before the members are replaced, so that an exception from the subclass leaves the
    // stored results as they were. The moves that follow do not copy the data.
    endCalibration(true);
    calibratedVols_ = std::move(calibratedVols);
    mktSwaptionVols_ = std::move(input.swaptionVols);
    results_ = std::move(latest);
    return failures() == 0;
}

CTSMMCapletCalibration::PassInput CTSMMCapletCalibration::prepare(Size factors) const {
    const Size n = numberOfRates();
    checkNumberOfFactors(factors, n);

    PassInput input;
    for (Size step = 0; step < n; ++step)
        input.correlationRoots.push_back(
            reducedPseudoRoot(market_.correlation->correlation(step), factors, step, "abcd vol"));
    // The Z matrix takes forwards to swap rates; its inverse takes the swap rates' pseudo-roots
    // back to the forwards' in assess.
    input.inverseZed = inverse(SwapForwardMappings::coterminalSwapZedMatrix(curveState(), market_.displacement));
    input.swapVariances = Matrix(n, n);
    for (Size rate = 0; rate < n; ++rate)
        for (Size step = 0; step <= rate; ++step)
            input.swapVariances[rate][step] = market_.displacedSwapVariances[rate]->variance(step);
    // Sized only; calibrate fills it before each pass.
    input.capletVariances.resize(n);
    return input;
}

CTSMMCapletCalibration::Results CTSMMCapletCalibration::assess(const PassInput& input, const PassResult& pass) const {
    const Size n = numberOfRates();
    std::vector<Matrix> swapRoots = input.correlationRoots;
    std::vector<Real> swapVariances(n), forwardVariances(n);
    for (Size step = 0; step < n; ++step) {
        Matrix& swapRoot = swapRoots[step];
        // Scaling a rate's row of the correlation root by its deviation over the step turns it
        // into that rate's row of the covariance root.
        for (Size rate = 0; rate < n; ++rate)
            for (Real& loading : swapRoot.row(rate))
                loading *= pass.deviations[rate][step];

        const Matrix forwardRoot = input.inverseZed * swapRoot;
        // A rate gathers variance only up to its own fixing: rate 2 takes part in steps 0, 1 and 2
        // and in none after. The squared length of its row is its variance over the step.
        for (Size alive = step; alive < n; ++alive) {
            swapVariances[alive] += DotProduct(swapRoot.row(alive), swapRoot.row(alive));
            forwardVariances[alive] += DotProduct(forwardRoot.row(alive), forwardRoot.row(alive));
        }
    }
    // The comparison is with the market's caplet vols, not with the shifted aims, so the error
    // reported is the true distance from the market.
    return {pass.failures, pass.deformationSize, std::move(swapRoots), reprice(forwardVariances, market_.capletVols),
            reprice(swapVariances, input.swaptionVols)};
}

CTSMMCapletCalibration::Repricing CTSMMCapletCalibration::reprice(const std::vector<Real>& modelVariances,
                                                                  const std::vector<Volatility>& marketVols) const {
    Repricing repricing;
    Real squares = 0.0;
    for (Size i = 0; i < marketVols.size(); ++i) {
        // The reverse of the conversion in calibrate: a variance of 0.16 at time 4 gives back a
        // vol of 0.2.
        repricing.modelVols.push_back(std::sqrt(modelVariances[i] / evolution().rateTimes()[i]));
        const Real error = std::fabs(marketVols[i] - repricing.modelVols[i]);
        squares += error * error;
        repricing.maxError = std::max(repricing.maxError, error);
    }
    repricing.rmsError = std::sqrt(squares / static_cast<Real>(marketVols.size()));
    return repricing;
}

CTSMMCapletCalibration::PassResult CTSMMCapletCalibration::fitInTurn(const PassInput& input,
                                                                     const CapletSolver& solver) {
    const Size n = input.capletVariances.size();
    Matrix homogeneous = input.swapVariances;
    for (Real& element : homogeneous)
        element = std::sqrt(element);

    // Starts as a copy of the homogeneous deviations, and rate 0 keeps them. The original is held
    // apart because the solver overwrites rows here while each fit still needs the uncalibrated
    // vols of its second rate.
    PassResult result{homogeneous};
    std::vector<Real> correlations;
    // The order matters: row i was calibrated as the second rate of the round before, and now
    // serves as the fixed first rate.
    for (Size i = 0; i + 1 < n; ++i) {
        correlations.clear();
        // Taken from the reduced roots, not from the market's correlations, so that the solver
        // sees the same correlations that assess will use. The fit only views this buffer, which
        // is refilled for the next caplet.
        for (const Matrix& root : std::span(input.correlationRoots).first(i + 1))
            correlations.push_back(DotProduct(root.row(i), root.row(i + 1)));

        // With four rates and i = 1, w₀ is the weight of rate 1 plus that of rate 3, and w₁ is the
        // weight of rate 2. For the last pair nothing follows, and w₀ is just the weight of rate
        // i.
        const Real* weights = input.inverseZed[i];
        const CapletFit fit{.rateOneVols = result.deviations.row(i).first(i + 1),
                            .rateTwoHomogeneousVols = homogeneous.row(i + 1).first(i + 2),
                            .correlations = correlations,
                            .w0 = std::accumulate(weights + i + 2, weights + n, weights[i]),
                            .w1 = weights[i + 1],
                            .targetVariance = input.capletVariances[i]};
        // A failure is counted and the pass goes on; the next caplet builds on whatever vols the
        // solver wrote.
        if (!solver(fit, result.deviations.row(i + 1).first(i + 2)))
            ++result.failures;
    }
    return result;
}

std::vector<Spread> CTSMMCapletCalibration::displacements() const {
    return std::vector<Spread>(numberOfRates(), market_.displacement);
}

const Matrix& CTSMMCapletCalibration::swapPseudoRoot(Size step) const {
    const std::vector<Matrix>& roots = swapPseudoRoots();
    ZT_REQUIRE_INDEX(step, roots.size(), "the number of steps",
                     step << " is an invalid index, must be less than " << roots.size());
    return roots[step];
}

const std::vector<Volatility>& CTSMMCapletCalibration::timeDependentUnCalibratedSwaptionVols(Size rate) const {
    checkRateIndex(rate);
    return market_.displacedSwapVariances[rate]->volatilities();
}

const std::vector<Volatility>& CTSMMCapletCalibration::timeDependentCalibratedSwaptionVols(Size rate) const {
    checkRateIndex(rate);
    checkCalibrated();
    return calibratedVols_[rate];
}

void CTSMMCapletCalibration::checkRateIndex(Size rate) const {
    ZT_REQUIRE_INDEX(rate, numberOfRates(), "the number of rates",
                     "index (" << rate << ") must be less than number of rates (" << numberOfRates() << ")");
}

// A calibration that ended with failures counts as calibrated here. If a later one throws, the
// earlier results remain readable.
void CTSMMCapletCalibration::checkCalibrated() const {
    ZT_REQUIRE(results_, "not successfully calibrated yet");
}

const CTSMMCapletCalibration::Results& CTSMMCapletCalibration::results() const {
    checkCalibrated();
    return *results_;
}

} // namespace Zantor
