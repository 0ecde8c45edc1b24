/*
 * Fits the caplets in turn, with an AlphaFinder choosing how far to bend each swap rate. One form
 * is shared by the finders of a pass and moved by them, so its alpha is recorded before the first
 * pass. Alphas found go to a trial list, which endCalibration publishes on success; after an
 * exception it restores the form instead.
 */
#include "zt/models/marketmodels/calibration/alphaformcalibration.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/calibration/alphafinder.hpp"
#include "zt/models/marketmodels/calibration/alphaform.hpp"
#include "zt/models/marketmodels/utilities.hpp"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace Zantor {

CTSMMCapletAlphaFormCalibration::CTSMMCapletAlphaFormCalibration(Market market, std::vector<Real> alphaInitial,
                                                                 std::vector<Real> alphaMax, std::vector<Real> alphaMin,
                                                                 bool maximizeHomogeneity,
                                                                 boost::shared_ptr<AlphaForm> parametricForm)
    : CTSMMCapletCalibration(std::move(market)), alphaInitial_(std::move(alphaInitial)), alphaMax_(std::move(alphaMax)),
      alphaMin_(std::move(alphaMin)), maximizeHomogeneity_(maximizeHomogeneity), form_(std::move(parametricForm)),
      alpha_(alphaInitial_) {
    if (!form_)
        form_ = boost::make_shared<AlphaFormLinearHyperbolic>(evolution().rateTimes(), 0.0);

    const Size n = numberOfRates();
    checkOnePerRate(n, alphaInitial_.size(), "alphaInitial");
    checkOnePerRate(n, alphaMax_.size(), "alphaMax");
    checkOnePerRate(n, alphaMin_.size(), "alphaMin");
    // The last caplet fitted has n two below the number of rates and reads the form up to index n.
    // Three rates thus need two times.
    ZT_REQUIRE(form_->numberOfTimes() >= n - 1,
               "the alpha form has " << form_->numberOfTimes() << " times, at least " << n - 1 << " required");
}

const std::vector<Real>& CTSMMCapletAlphaFormCalibration::alpha() const {
    checkCalibrated();
    return alpha_;
}

CTSMMCapletCalibration::PassResult CTSMMCapletAlphaFormCalibration::calibrationPass(const PassInput& input) {
    // Only the first pass of a calibration gets here; on a later one the form has already been
    // moved, and its alpha is no longer the one to restore.
    if (!formAlphaBefore_) {
        formAlphaBefore_ = form_->alpha();
        trialAlpha_ = alpha_;
    }
    return fitInTurn(input, [&](const CapletFit& fit, std::span<Real> vols) {
        // Caplet n bends swap rate n + 1, so the limits and the result belong to that rate, and
        // entry 0 of the trial list is never written.
        const Size rate = fit.stepIndex() + 1;
        const AlphaFinder::Search search{.initial = alphaInitial_[rate],
                                         .min = alphaMin_[rate],
                                         .max = alphaMax_[rate],
                                         .tolerance = input.innerTol,
                                         .steps = std::min(input.innerMaxIter, maxGridSteps)};
        AlphaFinder finder(*form_, fit);
        const auto solution = maximizeHomogeneity_ ? finder.solveMaximizingHomogeneity(search) : finder.solve(search);
        ZT_REQUIRE(solution, "alpha form failure");
        trialAlpha_[rate] = solution->alpha;
        std::ranges::copy(solution->vols, vols.begin());
        return solution->keepsSwapVariance;
    });
}

void CTSMMCapletAlphaFormCalibration::endCalibration(bool succeeded) {
    if (succeeded)
        alpha_ = trialAlpha_;
    else if (formAlphaBefore_)
        form_->setAlpha(*formAlphaBefore_);
    // Emptied so that the next calibration records the form's alpha afresh.
    formAlphaBefore_.reset();
}

} // namespace Zantor
