/*
 * Fits one β for each swap tenor, and the mean reversion unless it is fixed, so that a CMS
 * market's model values approach its quotes. compute() gives the optimizer a cost function whose
 * every evaluation recalibrates the volatility cube and reprices the market, so trials change
 * objects that others use. When it succeeds, the cube and the pricers keep the fitted terms and
 * outcome_ describes them; when the search throws, both are given back their earlier terms.
 */
#include "zt/termstructures/volatility/swaption/cmsmarketcalibration.hpp"

#include "zt/errors.hpp"
#include "zt/math/optimization/problem.hpp"
#include "zt/termstructures/volatility/swaption/cmsmarket.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolcube1.hpp"

#include <algorithm>
#include <optional>

namespace Zantor {

namespace {

CmsMarket::Measure measureOf(CmsMarketCalibration::CalibrationType type) {
    switch (type) {
    case CmsMarketCalibration::OnSpread: return CmsMarket::Measure::Spread;
    case CmsMarketCalibration::OnPrice: return CmsMarket::Measure::Price;
    case CmsMarketCalibration::OnForwardPrice: return CmsMarket::Measure::ForwardPrice;
    }
    ZT_FAIL("unknown/illegal calibration type");
}

/// The βs lie in [0, 1]; the mean reversion, if it follows them, is positive.
class ParametersConstraint final : public Constraint::Impl {
public:
    explicit ParametersConstraint(Size betaCount) : betaCount_(betaCount) {}

    bool test(const Array& params) const override {
        // With a fixed mean reversion nothing follows the βs, and the second test passes on an
        // empty range. The array must hold at least betaCount_ values.
        const Real* const endOfBetas = params.begin() + betaCount_;
        return std::all_of(params.begin(), endOfBetas, [](Real beta) { return beta >= 0.0 && beta <= 1.0; }) &&
               std::all_of(endOfBetas, params.end(), [](Real meanReversion) { return meanReversion > 0.0; });
    }

private:
    Size betaCount_;
};

} // namespace

/// The market's weighted error as a function of the βs and, unless it is fixed, the mean reversion.
class CmsMarketCalibration::ObjectiveFunction final : public CostFunction {
public:
    ObjectiveFunction(const CmsMarketCalibration& calibration, SwaptionVolCube1& cube,
                      std::optional<Real> fixedMeanReversion)
        : calibration_(calibration), market_(*calibration.cmsMarket_), cube_(cube), swapTenors_(market_.swapTenors()),
          measure_(measureOf(calibration.calibrationType_)), fixedMeanReversion_(fixedMeanReversion) {}

    Real value(const Array& x) const override {
        updateVolatilityCubeAndCmsMarket(x);
        return market_.weightedError(measure_, calibration_.weights_);
    }

    Array values(const Array& x) const override {
        updateVolatilityCubeAndCmsMarket(x);
        return market_.weightedErrors(measure_, calibration_.weights_);
    }

private:
    // The cube goes first, because the market is then priced on volCube_, the handle to that same
    // cube. When the mean reversion is fixed, x holds only βs, and the last of them, read by
    // x.back(), is discarded by value_or().
    void updateVolatilityCubeAndCmsMarket(const Array& x) const {
        for (Size k = 0; k < swapTenors_.size(); ++k)
            cube_.recalibration(x[k], swapTenors_[k]);
        market_.reprice(calibration_.volCube_, fixedMeanReversion_.value_or(x.back()));
    }

    // Held by reference, as are the market and the cube, so this object must not outlive the
    // compute() call that makes it.
    const CmsMarketCalibration& calibration_;
    CmsMarket& market_;
    SwaptionVolCube1& cube_;
    std::vector<Period> swapTenors_;
    CmsMarket::Measure measure_;
    std::optional<Real> fixedMeanReversion_;
};

CmsMarketCalibration::CmsMarketCalibration(const Handle<SwaptionVolatilityStructure>& volCube,
                                           boost::shared_ptr<CmsMarket> cmsMarket, Matrix weights,
                                           CalibrationType calibrationType)
    : volCube_(volCube), cmsMarket_(std::move(cmsMarket)), weights_(std::move(weights)),
      calibrationType_(calibrationType) {}

// `guess` holds the βs in the order of the swap tenors and then the mean reversion, which is there
// even when fixed. The result has the same layout.
Array CmsMarketCalibration::compute(const boost::shared_ptr<EndCriteria>& endCriteria,
                                    const boost::shared_ptr<OptimizationMethod>& method, const Array& guess,
                                    bool isMeanReversionFixed) {
    OptimizationMethod& optimizer = *method;
    const EndCriteria& whenToStop = *endCriteria;
    checkTerms(guess, isMeanReversionFixed);
    const Size betaCount = cmsMarket_->swapTenors().size();
    const auto cube = boost::dynamic_pointer_cast<SwaptionVolCube1>(volCube_.currentLink());

    const ObjectiveFunction cost(*this, *cube, isMeanReversionFixed ? std::optional(guess.back()) : std::nullopt);
    // For three tenors and a guess of 0.5, 0.6, 0.7, 0.03 with fixed mean reversion, the optimizer
    // sees only the first three values, and 0.03 goes to the cost function.
    const std::span<const Real> start(guess.data(), isMeanReversionFixed ? betaCount : guess.size());
    Problem problem(cost, Constraint(boost::make_shared<ParametersConstraint>(betaCount)), Array(start));
    // Each trial writes into the cube and the pricers, which others price with.
    SwaptionVolCube1::Smiles smiles = cube->smiles();
    const CmsMarket::PricerTerms pricers = cmsMarket_->pricerTerms();
    try {
        const EndCriteria::Type ending = optimizer.minimize(problem, whenToStop);
        // The optimizer's last trial need not be its best. Evaluating the cost at the solution
        // puts the fitted terms into the cube and the pricers before they are read for the
        // outcome.
        const Real error = cost.value(problem.currentValue());
        // The new outcome is put together in full before it is assigned, so if one of these calls
        // throws, the previous outcome stays.
        outcome_ = {error, ending, cube->sparseSabrParameters(), cube->denseSabrParameters(), cmsMarket_->browse()};
    } catch (...) {
        cmsMarket_->restorePricers(pricers);
        cube->restore(std::move(smiles));
        throw;
    }
    Array result = guess;
    // With a fixed mean reversion this overwrites just the βs, and the last entry stays as
    // guessed.
    std::ranges::copy(problem.currentValue(), result.begin());
    return result;
}

// Runs before the cube or the pricers are touched. The required size is the same whether or not
// the mean reversion is fixed: four values for three swap tenors.
void CmsMarketCalibration::checkTerms(const Array& guess, bool isMeanReversionFixed) const {
    ZT_REQUIRE(guess.size() == cmsMarket_->swapTenors().size() + 1,
               (isMeanReversionFixed ? "bad calibration guess nSwapTenors != x.size()"
                                     : "bad calibration guess nSwapTenors+1 != x.size()"));
    cmsMarket_->checkWeights(weights_);
}

} // namespace Zantor
