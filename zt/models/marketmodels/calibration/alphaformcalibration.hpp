#pragma once

#include "zt/models/marketmodels/calibration/ctsmmcapletcalibration.hpp"

#include <optional>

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
    /// Without a form, the linear-hyperbolic one on the rate times. A calibration that ends leaves it at the last
    /// rate's alpha; one that throws puts it back.
    CTSMMCapletAlphaFormCalibration(Market market, std::vector<Real> alphaInitial, std::vector<Real> alphaMax,
                                    std::vector<Real> alphaMin, bool maximizeHomogeneity,
                                    boost::shared_ptr<AlphaForm> parametricForm = {});

    /// The calibrated alpha of each rate. The first rate has nothing to bend, and keeps its initial one.
    const std::vector<Real>& alpha() const;

private:
    PassResult calibrationPass(const PassInput& input) override;
    void endCalibration(bool succeeded) override;

    std::vector<Real> alphaInitial_;
    std::vector<Real> alphaMax_;
    std::vector<Real> alphaMin_;
    bool maximizeHomogeneity_;
    boost::shared_ptr<AlphaForm> form_;
    std::vector<Real> alpha_;
    std::vector<Real> trialAlpha_;        ///< What the passes of a calibration find.
    std::optional<Real> formAlphaBefore_; ///< The form's alpha before the passes of a calibration moved it.
};

} // namespace Zantor
