/*
 * Turns forward correlations into swap rate correlations, period by period, by one fixed linear
 * map followed by normalisation to a correlation matrix.
 */
#include "zt/models/marketmodels/correlations/cotswapfromfwdcorrelation.hpp"

#include "zt/errors.hpp"
#include "zt/math/matrixutilities/covariance.hpp"
#include "zt/models/marketmodels/curvestate.hpp"
#include "zt/models/marketmodels/swapforwardmappings.hpp"

namespace Zantor {

CotSwapFromFwdCorrelation::CotSwapFromFwdCorrelation(const PiecewiseConstantCorrelation& fwdCorr,
                                                     const CurveState& curveState, Spread displacement)
    : PiecewiseConstantCorrelation(fwdCorr.rateTimes(), fwdCorr.times()) {
    const Size n = numberOfRates();
    ZT_REQUIRE(n == curveState.numberOfRates(), "mismatch between number of rates in fwdCorr ("
                                                    << n << ") and curveState (" << curveState.numberOfRates() << ")");

    const Matrix zed = SwapForwardMappings::coterminalSwapZedMatrix(curveState, displacement);
    const Matrix zedTransposed = transpose(zed);
    for (Size period = 0; period < times().size(); ++period) {
        const CovarianceDecomposition covariance(zed * fwdCorr.correlation(period) * zedTransposed);
        Matrix& matrix = correlations_.emplace_back(covariance.correlationMatrix());
        // An expired swap rate would still correlate through its weights on live forwards, so its
        // row and column are cleared, diagonal included. The comparison is strict: with rate times
        // 1, 2 and 3, the period ending at 2 clears rate 0 but keeps rate 1, which fixes just
        // then.
        for (Size expired = 0; expired < n && curveState.rateTimes()[expired] < times()[period]; ++expired)
            for (Size j = expired; j < n; ++j)
                matrix[j][expired] = matrix[expired][j] = 0.0;
    }
}

} // namespace Zantor
