/*
 * Builds three kinds of caplet calibration for a coterminal swap market model, runs them and reads
 * their results from worksheet cells. The three constructors go through one template, which checks
 * the shared market arguments against the evolution, then the arguments of the one kind, and only
 * then creates the library object. Calibrating and nearly all the reading is declared once, on the
 * common base class, so it serves each kind; only the alpha reader needs the alpha form kind.
 * Calibrating changes the stored object, and the readers report from that same object.
 */
#include "worksheet/declaration.hpp"
#include "worksheet/checks.hpp"
#include "zt/math/comparison.hpp"
#include "zt/models/marketmodels/calibration/alphaform.hpp"
#include "zt/models/marketmodels/calibration/alphaformcalibration.hpp"
#include "zt/models/marketmodels/calibration/maxhomogeneitycalibration.hpp"
#include "zt/models/marketmodels/calibration/originalcalibration.hpp"
#include "zt/models/marketmodels/correlations/piecewiseconstantcorrelation.hpp"
#include "zt/models/marketmodels/curvestate.hpp"
#include "zt/models/marketmodels/models/piecewiseconstantvariance.hpp"
#include "zt/quotes/nonnegativequote.hpp"
#include "zto/marketmodelparts.hpp"

#include <iomanip>

namespace ZantorAddin {

ZT_CATEGORY(ctsmmcapletcalibration, financial);

// Classes that only this category names.
ZT_OBJECT(CTSMMCapletAlphaFormCalibration, CTSMMCapletCalibration);
ZT_OBJECT(CTSMMCapletMaxHomogeneityCalibration, CTSMMCapletCalibration);
ZT_OBJECT(CTSMMCapletOriginalCalibration, CTSMMCapletCalibration);

namespace {

using Calibration = Zantor::CTSMMCapletCalibration;

// Shared by the two time-dependent volatility readers at the end, so that both count swaps alike:
// with 10 rates the index runs from 0 to 9.
constexpr auto coterminalSwap = arg<RateIndex>("Index",
    "the coterminal swap, counted from 0: 0 for the one from the first rate time, up to the number of rates less one.");

/// The constructor of one kind, which takes the market and then arguments of its own, which `checkOwn(evolution,
/// values...)` checks against the market.
template <class Stored, class CheckOwn, class... Arguments>
Function calibrationKind(CheckOwn checkOwn, Arguments... own) {
    // The order of the arguments is the order of the lambda's parameters: six for the market, then
    // the kind's own, which the pack `values` collects. A new market argument needs its place in
    // both lists.
    return constructor<Stored>(
        arg<shared_ptr<Zantor::EvolutionDescription>>("Evolution", "Evolution Description."),
        arg<shared_ptr<Zantor::PiecewiseConstantCorrelation>>("Correlations",
            "PiecewiseConstantCorrelation object ID."),
        arg<vector<shared_ptr<Zantor::PiecewiseConstantVariance>>>("SwapPiecewiseConstantVariances",
            "PiecewiseConstantVariance IDs."),
        arg<vector<Volatility>>("CapletVols", "caplet volatilities."),
        arg<shared_ptr<Zantor::CurveState>>("CurveState", "CurveState object ID."),
        arg<Spread>("Displacement", "displacement. Default value = 0.0.").byDefault(0.0),
        own...,
        [checkOwn](const auto& evolution, const auto& correlation, const auto& variances, const auto& vols,
            const auto& state, Spread displacement, const auto&... values) {
            // Comes first because the code below takes the last volatility and the last variance:
            // equal counts ensure that both exist as long as the evolution has a rate. An
            // evolution of 10 rates needs 10 variances, 10 volatilities and a correlation of 10
            // rates.
            requireOnePerRate(*evolution, "Evolution",
                {{"SwapPiecewiseConstantVariances", variances.size()},
                 {"Correlations", correlation->numberOfRates(), "rates"},
                 {"CapletVols", vols.size()}});
            // Placed before the comparison below, so that a negative last volatility is refused as
            // negative and not as a mismatch with the swaption.
            Zantor::requireNonNegative(vols, "CapletVols");
            // The last caplet and the last coterminal swaption are one option, on the last rate over its own period.
            // A variance of too few steps is refused by the library.
            const Size last = vols.size() - 1;
            const Volatility caplet = vols.back();
            const auto& lastSwap = *variances.back();
            // With 10 rates `last` is 9, so the total volatility is read only where the last swap
            // has at least 10 variances. With 8 the caplet's own volatility stands in, the
            // comparison below passes, and construction goes on to the library's refusal.
            const Volatility swaption = last < lastSwap.variances().size() ? lastSwap.totalVolatility(last) : caplet;
            // Sixteen digits let the message show a small gap: at the stream's usual six, 0.2 and
            // 0.2000001 would both print as 0.2.
            ZT_REQUIRE(Zantor::close(caplet, swaption),
                       std::setprecision(16) << "argument 'CapletVols': the last, " << caplet
                           << ", is not the volatility of the last swaption of SwapPiecewiseConstantVariances, "
                           << swaption << ": the last caplet and the last swaption are one option");
            // Runs after the market checks, so a kind's own check can rely on the counts above.
            checkOwn(*evolution, values...);
            // Market is filled by position, and `values` follow it in the order in which the kind
            // declared them, so that order must match the library constructor's.
            return boost::make_shared<typename Stored::Library>(
                Calibration::Market{*evolution, correlation, variances, vols, state, displacement}, values...);
        });
}

/// For a kind whose own arguments need no check against the market.
constexpr auto nothingToCheck = [](const Zantor::EvolutionDescription&, const auto&...) {};

// The pointer type admits only const readers that take no argument and return a Real; readers with
// an index or a list are declared directly.
Function figure(const char* help, Real (Calibration::*read)() const) {
    return member<Calibration>(help, read).returningCell();
}

} // namespace

// One alpha for each rate.
ZT_FUNCTION(ztCTSMMCapletOriginalCalibration) = calibrationKind<CTSMMCapletOriginalCalibration>(
    [](const Zantor::EvolutionDescription& evolution, const vector<Real>& alphas, auto&&...) {
        // The trailing pack takes in LowestRoot and UseFullApprox, which do not depend on the
        // number of rates.
        requireOnePerRate(evolution, "Evolution", {{"Alphas", alphas.size()}});
    },
    arg<vector<Real>>("Alphas", "alphas.").checkedBy(&Checks::nonEmpty<vector<Real>>),
    arg<bool>("LowestRoot", "TRUE for lowest root, FALSE for the root nearest to 1.0. Default value = true.")
        .byDefault(true),
    arg<bool>("UseFullApprox", "TRUE for using Full Approximation."));

ZT_FUNCTION(ztCTSMMCapletMaxHomogeneityCalibration) = calibrationKind<CTSMMCapletMaxHomogeneityCalibration>(
    nothingToCheck,
    arg<Real>("Caplet0Swaption1Priority", "caplet0Swaption1Priority. Default value = 1.0.").byDefault(1.0));

// AlphaMax and AlphaMin have no default, whatever their helps say.
ZT_FUNCTION(ztCTSMMCapletAlphaFormCalibration) = calibrationKind<CTSMMCapletAlphaFormCalibration>(
    nothingToCheck,
    arg<vector<Real>>("AlphaInitial", "alphaInitial."),
    arg<vector<Real>>("AlphaMax", "alphaMax. Default value = 1.0,1.0,1.0,1.0,1.0,1.0,1.0,1.0,1.0,1.0."),
    arg<vector<Real>>("AlphaMin", "alphaMin. Default value = -1.0,-1.0,-1.0,-1.0,-1.0,-1.0,-1.0,-1.0,-1.0,-1.0."),
    arg<bool>("MaximizeHomogeneity", "TRUE for maximizing homogeneity. Default value = true.").byDefault(true),
    arg<shared_ptr<Zantor::AlphaForm>>("AlphaForm", "alpha form ID. Default value = .")
        .optional()
        .omittedMeaning("a linear hyperbolic form over the rate times of Evolution with an alpha of 0, as "
                        "ztAlphaFormLinearHyperbolic builds it"));

// MaxIter and InnerMaxIter share a type, as do Tol and InnerTol, so swapping a pair in the lambda
// would still compile.
ZT_FUNCTION(ztCTSMMCapletCalibrationCalibrate) = member<Calibration>("calibrate.",
    arg<Natural>("NumberOfFactors", "number of factors.").checkedBy(&Checks::positiveCount<Natural>),
    arg<Natural>("MaxIter", "maximum number of iterations. Default value = 2.")
        .byDefault(2)
        .checkedBy(&Checks::positiveCount<Natural>),
    arg<Real>("Tol", "caplet vol tolerance. Default value = 0.0001.")
        .byDefault(1.0e-4)
        .checkedBy(&Checks::positive),
    arg<Natural>("InnerMaxIter", "innerMaxIter. Default value = 100.")
        .byDefault(100)
        .checkedBy(&Checks::positiveCount<Natural>),
    arg<Real>("InnerTol", "caplet vol tolerance. Default value = 1e-8.")
        .byDefault(1.0e-8)
        .checkedBy(&Checks::positive),
    [](Calibration& calibration, Natural factors, Natural maxIter, Real tol, Natural innerMaxIter, Real innerTol) {
        // With only NumberOfFactors given, as 3, this calls calibrate(3, 2, 1.0e-4, 100, 1.0e-8).
        return calibration.calibrate(factors, maxIter, tol, innerMaxIter, innerTol);
    }).recorded();

ZT_FUNCTION(ztCTSMMCapletCalibrationFailures) = member<Calibration>("failures.", &Calibration::failures);
ZT_FUNCTION(ztCTSMMCapletCalibrationDeformationSize) = figure("deformationSize.", &Calibration::deformationSize);
ZT_FUNCTION(ztCTSMMCapletCalibrationCapletRmsError) = figure("capletRmsError.", &Calibration::capletRmsError);
ZT_FUNCTION(ztCTSMMCapletCalibrationCapletMaxError) = figure("capletMaxError.", &Calibration::capletMaxError);
ZT_FUNCTION(ztCTSMMCapletCalibrationSwaptionRmsError) = figure("swaptionRmsError.", &Calibration::swaptionRmsError);
ZT_FUNCTION(ztCTSMMCapletCalibrationSwaptionMaxError) = figure("swaptionMaxError.", &Calibration::swaptionMaxError);

ZT_FUNCTION(ztCTSMMCapletCalibrationMarketCapletVols) = member<Calibration>("market caplet volalitilies.",
    &Calibration::mktCapletVols);

ZT_FUNCTION(ztCTSMMCapletCalibrationMarketSwaptionVols) = member<Calibration>("market swaption volalitilies.",
    &Calibration::mktSwaptionVols);

ZT_FUNCTION(ztCTSMMCapletCalibrationModelCapletVols) = member<Calibration>("model caplet volalitilies.",
    &Calibration::mdlCapletVols);

ZT_FUNCTION(ztCTSMMCapletCalibrationModelSwaptionVols) = member<Calibration>("model swaption volalitilies.",
    &Calibration::mdlSwaptionVols);

// The index counts evolution steps, not swaps, so it does not use `coterminalSwap`: 4 steps allow
// 0 to 3, whatever the number of rates.
ZT_FUNCTION(ztCTSMMCapletCalibrationSwapPseudoRoot) = member<Calibration>("swapPseudoRoot.",
    arg<RateIndex>("Index", "the step of the evolution, counted from 0: 0 for the first, up to the number of steps "
                            "less one."),
    &Calibration::swapPseudoRoot);

ZT_FUNCTION(ztCTSMMCapletCalibrationTimeDependentCalibratedSwaptionVols) = member<Calibration>(
    "timeDependentCalibratedSwaptionVols.",
    coterminalSwap,
    &Calibration::timeDependentCalibratedSwaptionVols);

// Takes the same index as the calibrated reader above, so equal indices in two cells compare one
// swap.
ZT_FUNCTION(ztCTSMMCapletCalibrationTimeDependentUnCalibratedSwaptionVols) = member<Calibration>(
    "timeDependentUnCalibratedSwaptionVols.",
    coterminalSwap,
    &Calibration::timeDependentUnCalibratedSwaptionVols);

// Declared on the derived class because `alpha` is read through it; the other two kinds do not fit
// here.
ZT_FUNCTION(ztCTSMMCapletAlphaFormCalibrationAlpha) = member<Zantor::CTSMMCapletAlphaFormCalibration>("alpha.",
    &Zantor::CTSMMCapletAlphaFormCalibration::alpha);

} // namespace ZantorAddin
