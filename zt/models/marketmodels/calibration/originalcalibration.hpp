#pragma once

#include "zt/models/marketmodels/calibration/ctsmmcapletcalibration.hpp"

namespace Zantor {

class Quadratic;

/// Bends each swap rate's volatility by the fixed shape 1/(1 + α·t). Then, rate by rate, it scales all steps but the
/// last by the root of a quadratic so as to meet the caplet before, and gives the last step the variance that is left.
///
/// A caplet out of reach is a failure, and so is a negative variance for the last step; a negative root is an error.
/// It makes no search, so the inner limits of `calibrate` do not matter.
class CTSMMCapletOriginalCalibration : public CTSMMCapletCalibration {
public:
    /// Takes one alpha per rate. Without `lowestRoot` the root nearer to 1 is taken, if it leaves any variance. Without
    /// `useFullApprox` a forward is taken to depend on its two nearest swap rates alone.
    CTSMMCapletOriginalCalibration(Market market, std::vector<Real> alpha, bool lowestRoot, bool useFullApprox);

private:
    PassResult calibrationPass(const PassInput& input) override;

    Matrix shapedDeviations(const Matrix& swapVariances) const;
    /// The error in the variance of caplet i, in the scale of swap rate i + 1.
    Quadratic capletError(const PassInput& input, const Matrix& deviations, Size i) const;
    /// Returns the number of failures.
    Natural rescale(std::span<Real> deviations, Real totalVariance, const Quadratic& error) const;

    std::vector<Real> alpha_;
    bool lowestRoot_;
    bool useFullApprox_;
};

} // namespace Zantor
