/*
 * Stores four kinds of market model drift calculator and computes the drifts of their rates from a
 * curve state. Each constructor function passes its matrix and vectors through checkSizes before
 * the library object is built. The compute functions all go through drifts, which sizes the result
 * from the stored calculator and lets a library member function fill it. The forward rate
 * calculators share one kind of curve state, while the two swap rate calculators each take their
 * own.
 */
#include "worksheet/checks.hpp"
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
// Only the values of the taus are checked here. Their number is compared with the other inputs in
// checkSizes, which sees them together.
constexpr auto taus = arg<vector<Time>>("Taus", "taus.").checkedBy(&Checks::positiveTaus);
constexpr auto numeraire = arg<RateIndex>("Numeraire", "numeraire.");
constexpr auto alive = arg<RateIndex>("Alive", "index of the first rates still alive.");

/// What the library refuses in words of its own: one tau, displacement and row of the pseudo square root for each rate,
/// and from one factor to as many as there are rates.
void checkSizes(const Matrix& pseudo, const vector<Spread>* shifts, const vector<Time>& taus) {
    // Taus sets the number of rates that the rest is measured against. Three taus call for three
    // displacements, where these are used, and a matrix of 3 rows by 1, 2 or 3 columns.
    const Size rates = taus.size();
    // Tested first because with no rates the column rule below, above 0 and at most 0, could not
    // be met by a matrix, and its message would hide the cause.
    ZT_REQUIRE(rates > 0, "Taus is empty: one is needed for each rate");
    // A null shifts stands for a calculator without displacements. The null test has to come
    // before the size is read through the pointer.
    ZT_REQUIRE(!shifts || shifts->size() == rates, "Displacements and Taus differ in length (" << shifts->size()
                                                       << " and " << rates << "): one of each is needed for each rate");
    ZT_REQUIRE(pseudo.rows() == rates, "Pseudo_square_root and Taus differ in length (" << pseudo.rows() << " rows and "
                                           << rates << "): one row is needed for each rate");
    ZT_REQUIRE(pseudo.columns() > 0 && pseudo.columns() <= rates,
               "Pseudo_square_root has " << pseudo.columns()
                                         << " columns: there must be from 1 factor to one for each of the " << rates
                                         << " rates");
}

/// Builds a calculator of displaced rates, checked.
template <class Library>
constexpr auto displaced = [](const Matrix& pseudo, const vector<Spread>& shifts, const vector<Time>& taus,
                              const auto&... others) {
    checkSizes(pseudo, &shifts, taus);
    // The pack holds numeraire and alive, followed by SpanningFwds for CMSMMDriftCalculator. It is
    // passed on by position, so a declaration must list these arguments in the order of the
    // library constructor.
    return boost::make_shared<Library>(pseudo, shifts, taus, others...);
};

/// One drift per rate, 0 for those that have fixed.
template <class Calculator, class State, class Computation>
Function drifts(const char* help, const char* stateHelp, Computation computation) {
    return member<Calculator>(help,
        arg<shared_ptr<State>>("CurveState", stateHelp),
        [computation](const Calculator& calculator, const shared_ptr<State>& state) {
            // The elements start at zero, and the vector has its full length before the call
            // because the computation writes into it through a reference.
            vector<Real> result(calculator.library()->numberOfRates());
            std::invoke(computation, *calculator.library(), *state, result);
            return result;
        });
}

using ForwardRateComputation = void (ForwardRateDriftCalculator::*)(const Zantor::LMMCurveState&, vector<Real>&) const;

// Fixes the state to LMMCurveState and the pointer to a member of ForwardRateDriftCalculator, so
// that LMMDriftCalculator and LMMNormalDriftCalculator can name the same three computations.
template <class Calculator>
Function forwardRateDrifts(const char* help, ForwardRateComputation computation) {
    return drifts<Calculator, Zantor::LMMCurveState>(help, "LMMCurveState object ID.", computation);
}

} // namespace

ZT_FUNCTION(ztLMMDriftCalculator) = constructor<LMMDriftCalculator>(pseudoRoot, displacements, taus, numeraire, alive,
    displaced<Zantor::LMMDriftCalculator>);

ZT_FUNCTION(ztLMMDriftCalculatorCompute) = forwardRateDrifts<LMMDriftCalculator>(
    "Reduced factor (Joshi algorithm) drift computation using the LMMDriftCalculator object.",
    &ForwardRateDriftCalculator::compute);

ZT_FUNCTION(ztLMMDriftCalculatorComputePlain) = forwardRateDrifts<LMMDriftCalculator>(
    "Full factor drift computation using the LMMDriftCalculator object.",
    &ForwardRateDriftCalculator::computePlain);

ZT_FUNCTION(ztLMMDriftCalculatorComputeReduced) = forwardRateDrifts<LMMDriftCalculator>(
    "Reduced factor (Joshi algorithm) drift computation using the LMMDriftCalculator object.",
    &ForwardRateDriftCalculator::computeReduced);

// This calculator takes no displacements, so it cannot use displaced and has its own lambda, which
// gives checkSizes a null pointer in their place.
ZT_FUNCTION(ztLMMNormalDriftCalculator) = constructor<LMMNormalDriftCalculator>(pseudoRoot, taus, numeraire, alive,
    [](const Matrix& pseudo, const vector<Time>& taus, Size numeraire, Size alive) {
        checkSizes(pseudo, nullptr, taus);
        return boost::make_shared<Zantor::LMMNormalDriftCalculator>(pseudo, taus, numeraire, alive);
    });

ZT_FUNCTION(ztLMMNormalDriftCalculatorCompute) = forwardRateDrifts<LMMNormalDriftCalculator>(
    "Reduced factor (Joshi algorithm) drift computation using the LMMNormalDriftCalculator object.",
    &ForwardRateDriftCalculator::compute);

ZT_FUNCTION(ztLMMNormalDriftCalculatorComputePlain) = forwardRateDrifts<LMMNormalDriftCalculator>(
    "Full factor drift computation using the LMMNormalDriftCalculator object.",
    &ForwardRateDriftCalculator::computePlain);

ZT_FUNCTION(ztLMMNormalDriftCalculatorComputeReduced) = forwardRateDrifts<LMMNormalDriftCalculator>(
    "Reduced factor (Joshi algorithm) drift computation using the LMMNormalDriftCalculator object.",
    &ForwardRateDriftCalculator::computeReduced);

ZT_FUNCTION(ztSMMDriftCalculator) = constructor<SMMDriftCalculator>(pseudoRoot, displacements, taus, numeraire, alive,
    displaced<Zantor::SMMDriftCalculator>);

// forwardRateDrifts is tied to LMMCurveState, so the swap rate calculators call drifts directly
// with their own state type.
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
    arg<Size>("SpanningFwds", "number of forwards to be spanned.").checkedBy(&Checks::positiveCount<Size>),
    displaced<Zantor::CMSMMDriftCalculator>);

ZT_FUNCTION(ztCMSMMDriftCalculatorCompute) = drifts<CMSMMDriftCalculator, Zantor::CMSwapCurveState>(
    "Full factor drift computation using the CMSMMDriftCalculator object.",
    "CMSwapCurveState object ID.",
    &Zantor::CMSMMDriftCalculator::compute);

} // namespace ZantorAddin
