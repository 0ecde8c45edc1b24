#pragma once

#include "zt/models/marketmodels/calibration/ctsmmcapletcalibration.hpp"

namespace Zantor {

class AlphaForm;

/// Bends each swap rate's volatility by an alpha form, and searches for an alpha at which the caplet before it can be
/// met; see `AlphaFinder`. The inner limits of `calibrate` are the steps of its grid and its tolerance on alpha.
///
/// Finding no alpha is an error. An alpha that leaves the last step a negative variance is a failure.
class CTSMMCapletAlphaFormCalibration : public CTSMMCapletCalibration {
public:
    /// A grid is made no finer than this. Where no alpha will do, every point of it is tried.
    static constexpr Natural maxGridSteps = 1'000'000;

    /// Each list has an alpha per rate.
    /// Without a form, the linear-hyperbolic one on the rate times. A calibration leaves it at the last rate's alpha.
    CTSMMCapletAlphaFormCalibration(Market market, std::vector<Real> alphaInitial, std::vector<Real> alphaMax,
                                    std::vector<Real> alphaMin, bool maximizeHomogeneity,
                                    boost::shared_ptr<AlphaForm> parametricForm = {});

    /// The calibrated alpha of each rate. The first rate has nothing to bend, and keeps its initial one.
    const std::vector<Real>& alpha() const;

private:
    PassResult calibrationPass(const PassInput& input) override;

    std::vector<Real> alphaInitial_;
    std::vector<Real> alphaMax_;
    std::vector<Real> alphaMin_;
    bool maximizeHomogeneity_;
    boost::shared_ptr<AlphaForm> form_;
    std::vector<Real> alpha_;
};

} // namespace Zantor
