#include "worksheet/declaration.hpp"
#include "zt/models/marketmodels/curvestates.hpp"
#include "zt/models/marketmodels/driftcomputation/forwardratedrifts.hpp"
#include "zt/models/marketmodels/driftcomputation/swapratedrifts.hpp"
#include "zto/marketmodelparts.hpp"

namespace ZantorAddin {

ZT_CATEGORY(driftcalculators, financial);

ZT_ROOT_OBJECT(CMSMMDriftCalculator);
ZT_ROOT_OBJECT(LMMDriftCalculator);
ZT_ROOT_OBJECT(LMMNormalDriftCalculator);
ZT_ROOT_OBJECT(SMMDriftCalculator);

namespace {

using Zantor::ForwardRateDriftCalculator;

constexpr auto pseudoRoot = arg<Matrix>("Pseudo_square_root", "Pseudo square root of the covariance matrix.");
constexpr auto displacements = arg<vector<Spread>>("Displacements", "displacements.");
constexpr auto taus = arg<vector<Time>>("Taus", "taus.");
constexpr auto numeraire = arg<RateIndex>("Numeraire", "numeraire.");
constexpr auto alive = arg<RateIndex>("Alive", "index of the first rates still alive.");

/// One drift per rate, 0 for those that have fixed.
template <class Calculator, class State, class Computation>
Function drifts(const char* help, const char* stateHelp, Computation computation) {
    return member<Calculator>(help,
        arg<shared_ptr<State>>("CurveState", stateHelp),
        [computation](const Calculator& calculator, const shared_ptr<State>& state) {
            vector<Real> result(calculator.library()->numberOfRates());
            std::invoke(computation, *calculator.library(), *state, result);
            return result;
        });
}

using ForwardRateComputation = void (ForwardRateDriftCalculator::*)(const Zantor::LMMCurveState&, vector<Real>&) const;

template <class Calculator>
Function forwardRateDrifts(const char* help, ForwardRateComputation computation) {
    return drifts<Calculator, Zantor::LMMCurveState>(help, "LMMCurveState object ID.", computation);
}

} // namespace

ZT_FUNCTION(ztLMMDriftCalculator) = constructor<LMMDriftCalculator>(pseudoRoot, displacements, taus, numeraire, alive);

ZT_FUNCTION(ztLMMDriftCalculatorCompute) = forwardRateDrifts<LMMDriftCalculator>(
    "Reduced factor (Joshi algorithm) drift computation using the LMMDriftCalculator object.",
    &ForwardRateDriftCalculator::compute);

ZT_FUNCTION(ztLMMDriftCalculatorComputePlain) = forwardRateDrifts<LMMDriftCalculator>(
    "Full factor drift computation using the LMMDriftCalculator object.",
    &ForwardRateDriftCalculator::computePlain);

ZT_FUNCTION(ztLMMDriftCalculatorComputeReduced) = forwardRateDrifts<LMMDriftCalculator>(
    "Reduced factor (Joshi algorithm) drift computation using the LMMDriftCalculator object.",
    &ForwardRateDriftCalculator::computeReduced);

ZT_FUNCTION(ztLMMNormalDriftCalculator) = constructor<LMMNormalDriftCalculator>(pseudoRoot, taus, numeraire, alive);

ZT_FUNCTION(ztLMMNormalDriftCalculatorCompute) = forwardRateDrifts<LMMNormalDriftCalculator>(
    "Reduced factor (Joshi algorithm) drift computation using the LMMNormalDriftCalculator object.",
    &ForwardRateDriftCalculator::compute);

ZT_FUNCTION(ztLMMNormalDriftCalculatorComputePlain) = forwardRateDrifts<LMMNormalDriftCalculator>(
    "Full factor drift computation using the LMMNormalDriftCalculator object.",
    &ForwardRateDriftCalculator::computePlain);

ZT_FUNCTION(ztLMMNormalDriftCalculatorComputeReduced) = forwardRateDrifts<LMMNormalDriftCalculator>(
    "Reduced factor (Joshi algorithm) drift computation using the LMMNormalDriftCalculator object.",
    &ForwardRateDriftCalculator::computeReduced);

ZT_FUNCTION(ztSMMDriftCalculator) = constructor<SMMDriftCalculator>(pseudoRoot, displacements, taus, numeraire, alive);

ZT_FUNCTION(ztSMMDriftCalculatorCompute) = drifts<SMMDriftCalculator, Zantor::CoterminalSwapCurveState>(
    "Full factor drift computation using the SMMDriftCalculator object.",
    "CoterminalSwapCurveState object ID.",
    &Zantor::SMMDriftCalculator::compute);

ZT_FUNCTION(ztCMSMMDriftCalculator) = constructor<CMSMMDriftCalculator>(
    pseudoRoot,
    displacements,
    taus,
    numeraire,
    alive,
    arg<Size>("SpanningFwds", "number of forwards to be spanned."));

ZT_FUNCTION(ztCMSMMDriftCalculatorCompute) = drifts<CMSMMDriftCalculator, Zantor::CMSwapCurveState>(
    "Full factor drift computation using the CMSMMDriftCalculator object.",
    "CMSwapCurveState object ID.",
    &Zantor::CMSMMDriftCalculator::compute);

} // namespace ZantorAddin
