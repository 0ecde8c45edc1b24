/*
 * Builds one forward correlation matrix per period, either from an exponential formula evaluated
 * at a time or by sliding a single matrix down its diagonal. The exponential class uses both ways:
 * the slide when gamma is 1, the formula at each period's midpoint otherwise.
 */
#include "zt/models/marketmodels/correlations/forwardcorrelations.hpp"

#include "zt/errors.hpp"
#include "zt/math/comparison.hpp"
#include "zt/math/matrixutilities/covariance.hpp"
#include "zt/models/marketmodels/utilities.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zantor {

namespace {

// Reads only the part of the given matrix below the diagonal, which is why a bare lower triangle
// will do. Rates before the step keep their zeros.
std::vector<Matrix> stepCorrelationMatrices(const Matrix& fwdCorrelation) {
    const Size n = fwdCorrelation.rows();
    std::vector<Matrix> matrices(n, Matrix(n, n));
    for (Size step = 0; step < n; ++step) {
        Matrix& matrix = matrices[step];
        for (Size i = step; i < n; ++i) {
            matrix[i][i] = 1.0;
            // At step 1 the pair (2, 1) takes the given element (1, 0): two rates correlate as the
            // pair one place earlier did a period ago.
            for (Size j = step; j < i; ++j)
                matrix[i][j] = matrix[j][i] = fwdCorrelation[i - step][j - step];
        }
    }
    return matrices;
}

} // namespace

Matrix exponentialCorrelations(const std::vector<Time>& rateTimes, Real longTermCorr, Real beta, Real gamma, Time t) {
    checkIncreasingTimes(rateTimes);
    ZT_REQUIRE(std::isfinite(t), "time (" << t << ") must be finite");
    ZT_REQUIRE(longTermCorr >= 0.0 && longTermCorr <= 1.0,
               "Long term correlation (" << longTermCorr << ") outside [0;1] interval");
    ZT_REQUIRE(beta > 0.0, "beta (" << beta << ") must be greater than zero");
    ZT_REQUIRE(gamma >= 0.0 && gamma <= 1.0, "gamma (" << gamma << ") outside [0;1] interval");

    const Size n = rateTimes.size() - 1;
    // A rate that fixes exactly at t still counts as alive: with rate times 1, 2 and 3 and t = 2
    // this is 1. Skipping the earlier ones also keeps negative bases out of the power below.
    const auto firstAlive = static_cast<Size>(std::ranges::lower_bound(rateTimes, t) - rateTimes.begin());
    Matrix result(n, n);
    std::vector<Real> positions(n);
    for (Size i = firstAlive; i < n; ++i) {
        positions[i] = std::pow(rateTimes[i] - t, gamma);
        result[i][i] = 1.0;
        for (Size j = firstAlive; j < i; ++j) {
            // Times 1 and 4 at t = 0 with gamma 0.5 have positions 1 and 2; a long-term level of
            // 0.5 and beta 0.2 then give 0.5 + 0.5·exp(−0.2) ≈ 0.909.
            result[i][j] = result[j][i] =
                longTermCorr + (1.0 - longTermCorr) * std::exp(-beta * std::fabs(positions[i] - positions[j]));
        }
    }
    return result;
}

ExponentialForwardCorrelation::ExponentialForwardCorrelation(const std::vector<Time>& rateTimes, Real longTermCorr,
                                                             Real beta, Real gamma, std::vector<Time> periodEnds)
    : PiecewiseConstantCorrelation(rateTimes, std::move(periodEnds)) {
    const std::vector<Time> fixings = fixingTimes(rateTimes);
    if (close(gamma, 1.0)) {
        // The slide yields one matrix per fixing, so the periods must match the fixings one for
        // one, and the times are compared exactly.
        ZT_REQUIRE(times() == fixings, "corr times " << ListedTimes{times()}
                                                     << " must be equal to (all) rate times (but the last) "
                                                     << ListedTimes{fixings});
        correlations_ = stepCorrelationMatrices(exponentialCorrelations(rateTimes, longTermCorr, beta, 1.0, 0.0));
        return;
    }

    ZT_REQUIRE(times().back() <= fixings.back(),
               "last corr time " << times().back() << "is after next-to-last rate time " << fixings.back());
    Time start = 0.0;
    for (const Time end : times()) {
        // Periods ending at 1 and 2 are evaluated at 0.5 and 1.5. The parameters are checked in
        // this call, not by the constructor itself.
        correlations_.push_back(exponentialCorrelations(rateTimes, longTermCorr, beta, gamma, (start + end) / 2.0));
        start = end;
    }
}

TimeHomogeneousForwardCorrelation::TimeHomogeneousForwardCorrelation(const Matrix& fwdCorrelation,
                                                                     std::vector<Time> rateTimes)
    : PiecewiseConstantCorrelation(std::move(rateTimes)) {
    checkOnePerRate(numberOfRates(), fwdCorrelation.rows(), "fwdCorrelation rows");
    checkOnePerRate(numberOfRates(), fwdCorrelation.columns(), "fwdCorrelation columns");
    // Serves as a check alone: the matrices are built from the argument as given, with exact ones
    // on the diagonal.
    checkedCorrelation(fwdCorrelation, correlationRounding, true);
    correlations_ = stepCorrelationMatrices(fwdCorrelation);
}

} // namespace Zantor
