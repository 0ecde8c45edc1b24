/*
 * Registers the worksheet functions that build market models, read their matrices and figures, and
 * map forward rates to swap rates. Constructors check list lengths and signs before they call the
 * library, and the two volatility models translate a covariance that overflows into the arguments
 * that caused it. Readers of a step check its index against the model. Matrix functions also
 * declare the size of their answer, worked out from the object argument by its name. The argument
 * constants are shared, so a change to one reaches each function that lists it.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/models/marketmodels/calibration/ctsmmcapletcalibration.hpp"
#include "zt/models/marketmodels/correlations/piecewiseconstantcorrelation.hpp"
#include "zt/models/marketmodels/curvestate.hpp"
#include "zt/models/marketmodels/marketmodeldifferences.hpp"
#include "zt/models/marketmodels/models/adapters.hpp"
#include "zt/models/marketmodels/models/flatvolfactory.hpp"
#include "zt/models/marketmodels/models/pseudorootfacade.hpp"
#include "zt/models/marketmodels/models/volatilitymodels.hpp"
#include "zt/models/marketmodels/swapforwardmappings.hpp"
#include "zt/quotes/nonnegativequote.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zto/marketmodelparts.hpp"
#include "zt/termstructures/volatility/abcd.hpp"
#include "zto/termstructures.hpp"

#include <cmath>
#include <locale>
#include <sstream>

namespace ZantorAddin {

ZT_CATEGORY(marketmodels, financial);

// Classes that only their constructor names.
ZT_OBJECT(AbcdVol, MarketModel);
ZT_OBJECT(CotSwapToFwdAdapter, MarketModel);
ZT_OBJECT(FlatVol, MarketModel);
ZT_OBJECT(FwdPeriodAdapter, MarketModel);
ZT_OBJECT(FwdToCotSwapAdapter, MarketModel);
ZT_OBJECT(PseudoRootFacade, MarketModel);
// A factory is not itself a market model, so it has a root of its own and FlatVolFactory is stored
// under that.
ZT_ROOT_OBJECT(MarketModelFactory);
ZT_OBJECT(FlatVolFactory, MarketModelFactory);

namespace {

using namespace Zantor::SwapForwardMappings;
using Model = shared_ptr<Zantor::MarketModel>;
using State = shared_ptr<Zantor::CurveState>;

// The sizing of the swap matrices looks this argument up by its name, so the name here, in
// squareOfStateRates and in the sizedBy calls must stay the same.
constexpr auto curveState = arg<State>("CurveState", "CurveState object ID.");
constexpr auto spanningForwards = arg<Size>("SpanningForwards", "number of forwards underlying the CMS.")
    .checkedBy(&Checks::positiveCount<Size>);
constexpr auto displacement = arg<Spread>("Displacement", "displacement. Default value = 0.0.").byDefault(0.0);

/// A row for each swap rate of the curve state and a column for each of its forward rates, as many as it has rates.
Ravlin::AnswerSize squareOfStateRates(const Ravlin::OtherArguments& values) {
    const Size rates = values.get<State>("CurveState")->numberOfRates();
    return {rates, rates};
}

constexpr auto volatilities = arg<vector<Volatility>>("Volatilities", "volatilities.");
constexpr auto correlations = arg<shared_ptr<Zantor::PiecewiseConstantCorrelation>>("Correlations",
    "PiecewiseConstantCorrelation object ID.");
constexpr auto evolution = arg<shared_ptr<Zantor::EvolutionDescription>>("EvolutionDescription",
    "EvolutionDescription object.");
constexpr auto factors = arg<RateIndex>("Factors", "number of factors to be retained in the simulation.");
constexpr auto initialRates = arg<vector<Rate>>("InitialRates", "initial rates.");
constexpr auto displacements = arg<vector<Spread>>("Displacements", "displacements.");

// The index counts from 0 and reaches the function bodies as a plain Size; its upper bound depends
// on the model, so it is checked there and not here.
constexpr auto stepIndex = arg<RateIndex>("Index", "evolution step index.");
constexpr auto firstModel = arg<Model>("MarketModel1", "First Market Model.");
constexpr auto secondModel = arg<Model>("MarketModel2", "Second Market Model.");

/// A row for each rate of the market model, and a column for each rate or each factor.
Ravlin::AnswerSize ratesByRates(const Ravlin::OtherArguments& values) {
    const Size rates = values.get<Model>("ObjectId")->numberOfRates();
    return {rates, rates};
}
Ravlin::AnswerSize ratesByFactors(const Ravlin::OtherArguments& values) {
    // The columns are the factors kept, not the rates: a model of 10 rates and 3 factors answers
    // 10 rows by 3 columns.
    const Model& model = values.get<Model>("ObjectId");
    return {model->numberOfRates(), model->numberOfFactors()};
}

/// What a market model answers of the step `Index`, a matrix of the size that `size` gives; one beyond the last step is
/// refused by that name.
template <auto read>
Function atStep(const char* help, Function::Sizer size) {
    // The member to read is a template parameter, so the lambda captures nothing for it, and
    // decltype(auto) passes on a reference where the member returns one instead of copying the
    // matrix.
    return member<Zantor::MarketModel>(help, stepIndex,
        [](const Zantor::MarketModel& model, Size step) -> decltype(auto) {
            // With 4 steps the indices 0 to 3 are accepted and 4 is refused, before the model is
            // asked for the matrix.
            requireIndexBelow(step, model.numberOfSteps(), "the number of steps");
            return (model.*read)(step);
        }).sizedBy("ObjectId", size);
}

/// The constructor of a model that is worked out from one other object.
template <class Stored, class Source>
Function derivedModel(const char* name, const char* help) {
    // The source is handed to the library class by reference, so a class used here needs a
    // constructor that takes the source alone.
    return constructor<Stored>(
        arg<shared_ptr<Source>>(name, help),
        [](const shared_ptr<Source>& source) { return boost::make_shared<typename Stored::Library>(*source); });
}

/// A figure of the swap between two rate times, which takes one further index.
Function swapFigure(const char* help, Ravlin::TypedArgument<RateIndex> furtherIndex,
                    Real (*figure)(const Zantor::CurveState&, Size, Size, Size)) {
    return function(help,
        curveState,
        arg<Size>("StartIndex", "start index."),
        arg<Size>("EndIndex", "end index."),
        furtherIndex,
        [figure](const State& state, Size start, Size end, Size index) {
            // Equal indices pass this test. Together with the next one it also bounds StartIndex,
            // which is at most EndIndex and so at most the number of rates.
            ZT_REQUIRE(start <= end, "StartIndex (" << start << ") must not exceed EndIndex (" << end << ")");
            // A swap ends on one of the rate times, numbered from 0 up to the number of rates.
            const Size rates = state->numberOfRates();
            // The bound is inclusive because there is one more rate time than there are rates:
            // with 10 rates an EndIndex of 10 is accepted and 11 is refused.
            ZT_REQUIRE(end <= rates, "argument 'EndIndex': " << end << " is above the number of rates, " << rates);
            return figure(*state, start, end, index);
        })
        .returningCell();
}

/// Refuses a model whose covariance over a step, or its square root, is no finite number, by the arguments that make it
/// so. An element of the covariance is the integral over the step of a shape that `shapeArguments` give, `shape` for
/// the two rates, times the two rates' factors in `factors`, the list `factorArgument`, and a correlation in [-1, 1]:
/// where that integral is at most 1, the factors alone are too large; where it is larger, the factors with the shape;
/// where it is no finite number, the shape alone.
[[noreturn]] void failNonFiniteCovariance(const Zantor::NonFiniteCovariance& failure, const char* factorArgument,
                                          const vector<Real>& factors, const vector<const char*>& shapeArguments,
                                          Real shape) {
    vector<const char*> names;
    // A shape of 0.5 blames the factors alone, one of 4 blames the factors and the shape
    // arguments, and an infinite or NaN one blames the shape arguments alone. One of the two
    // branches below therefore adds names in each case.
    const bool byFactors = std::isfinite(shape);
    if (byFactors)
        names.push_back(factorArgument);
    if (!byFactors || std::abs(shape) > 1.0)
        names.insert(names.end(), shapeArguments.begin(), shapeArguments.end());
    std::ostringstream text;
    // The classic locale keeps a decimal point and no digit grouping in the message, whatever the
    // global locale is.
    text.imbue(std::locale::classic());
    text << (names.size() == 1 ? "argument " : "arguments ");
    // Joins the names as a sentence would, with commas and a last "and": 'Ks', 'A', 'B', 'C', 'D'
    // and 'EvolutionDescription'.
    for (Size n = 0; n < names.size(); ++n)
        text << (n == 0 ? "" : n + 1 == names.size() ? " and " : ", ") << '\'' << names[n] << '\'';
    text << ": ";
    if (byFactors) {
        // The failure counts rates from 0 and the message counts elements from 1. On the diagonal
        // both rates are the same, so the element is named once.
        const Size i = failure.first(), j = failure.second();
        text << factors[i] << " in element " << i + 1;
        if (j != i)
            text << " and " << factors[j] << " in element " << j + 1;
        text << (j != i ? " are" : " is") << " too large" << (names.size() > 1 ? " for the step" : "") << ": ";
    }
    text << failure.what();
    ZT_FAIL(text.str());
}

} // namespace

ZT_FUNCTION(ztFlatVol) = constructor<FlatVol>(
    volatilities, correlations, evolution, factors, initialRates, displacements,
    [](const auto& vols, const auto& correlation, const auto& steps, Size rank, const auto& rates, const auto& shifts) {
        // The lengths are checked first because the handler below indexes the volatilities and the
        // rate times by the failing rates.
        requireOnePerRate(*steps, "EvolutionDescription",
            {{"InitialRates", rates.size()}, {"Displacements", shifts.size()}, {"Volatilities", vols.size()},
             {"Correlations", correlation->numberOfRates(), "rates"}});
        Zantor::requireNonNegative(vols, "Volatilities");
        try {
            return boost::make_shared<Zantor::FlatVol>(vols, *correlation, *steps, rank, rates, shifts);
        } catch (const Zantor::NonFiniteCovariance& e) {
            const vector<Time>& fixings = steps->rateTimes();
            const Time first = fixings[e.first()], second = fixings[e.second()];
            // Unit volatilities leave only the part of the covariance that the step and the fixing
            // times give. If that is 2, the volatilities and the EvolutionDescription are both
            // named; if it is 0.25, only the volatilities are.
            const Real span = Zantor::flatVolCovariance(e.from(), e.to(), first, second, 1, 1);
            failNonFiniteCovariance(e, "Volatilities", vols, {"EvolutionDescription"}, span);
        }
    });

// A, B and D scale the curve (A + B t) exp(-C t) + D, so their squares enter its covariance and
// must be finite. C stands only in the exponent and has no such check, but it is named with the
// others if the integral overflows.
ZT_FUNCTION(ztAbcdVol) = constructor<AbcdVol>(
    arg<Real>("A", "the a coefficient in the abcd vol parametrization.").checkedBy(&Checks::finiteSquare),
    arg<Real>("B", "the b coefficient in the abcd vol parametrization.").checkedBy(&Checks::finiteSquare),
    arg<Real>("C", "the c coefficient in the abcd vol parametrization."),
    arg<Real>("D", "the d coefficient in the abcd vol parametrization.").checkedBy(&Checks::finiteSquare),
    arg<vector<Real>>("Ks", "K_i adjustment factors in the abcd vol parametrization."),
    correlations, evolution, factors, initialRates, displacements,
    [](Real a, Real b, Real c, Real d, const auto& ks, const auto& correlation, const auto& steps, Size rank,
       const auto& rates, const auto& shifts) {
        requireOnePerRate(*steps, "EvolutionDescription",
            {{"InitialRates", rates.size()}, {"Displacements", shifts.size()}, {"Ks", ks.size()},
             {"Correlations", correlation->numberOfRates(), "rates"}});
        Zantor::requireNonNegative(ks, "Ks");
        try {
            return boost::make_shared<Zantor::AbcdVol>(a, b, c, d, ks, *correlation, *steps, rank, rates, shifts);
        } catch (const Zantor::NonFiniteCovariance& e) {
            const vector<Time>& fixings = steps->rateTimes();
            // The covariance of the bare abcd curve, without the Ks, tells whether the curve or
            // its adjustment factors make the product overflow.
            const Real shape =
                Zantor::AbcdFunction(a, b, c, d).covariance(e.from(), e.to(), fixings[e.first()], fixings[e.second()]);
            failNonFiniteCovariance(e, "Ks", ks, {"A", "B", "C", "D", "EvolutionDescription"}, shape);
        }
    });

// With L = 0.5 and beta = 0.1, rates whose times are 10 apart get a correlation of 0.5 + 0.5 *
// exp(-1), about 0.68. L must lie in the unit interval, as it is the level to which the
// correlation falls for distant rates when beta is positive.
ZT_FUNCTION(ztFlatVolFactory) = constructor<FlatVolFactory>(
    arg<Real>("LongTermCorr", "Long term correlation L in rho=L+(1-L)*exp(-beta*abs(Ti-Tj)).")
        .checkedBy(&Checks::unitInterval),
    arg<Real>("Beta", "beta in rho=L+(1-L)*exp(-beta*abs(Ti-Tj))."),
    arg<vector<Time>>("Times", "times.").checkedBy(&Checks::atLeastTwo<vector<Time>>),
    volatilities,
    arg<Handle<Zantor::YieldTermStructure>>("YieldCurve", "discounting yield term structure object ID."),
    displacement,
    [](Real longTermCorrelation, Real beta, const vector<Time>& times, const vector<Volatility>& vols,
       const Handle<Zantor::YieldTermStructure>& curve, Spread shift) {
        // Refuses a negative volatility when the factory is built, under the argument's own name,
        // instead of leaving it to the models made later.
        Zantor::requireNonNegative(vols, "Volatilities");
        return boost::make_shared<Zantor::FlatVolFactory>(longTermCorrelation, beta, times, vols, curve, shift);
    });

// The source here is a caplet calibration, while the two adapters below start from another market
// model.
ZT_FUNCTION(ztPseudoRootFacade) = derivedModel<PseudoRootFacade, Zantor::CTSMMCapletCalibration>(
    "Calibrator", "CTSMMCapletCalibration ID.");

ZT_FUNCTION(ztCotSwapToFwdAdapter) = derivedModel<CotSwapToFwdAdapter, Zantor::MarketModel>(
    "CoterminalModel", "CoTerminal Swap Market Model ID.");

// The reverse direction of ztCotSwapToFwdAdapter: the source is a model of forward rates and the
// result is one of coterminal swap rates.
ZT_FUNCTION(ztFwdToCotSwapAdapter) = derivedModel<FwdToCotSwapAdapter, Zantor::MarketModel>(
    "ForwardModel", "Forward Rate Market Model ID.");

ZT_FUNCTION(ztFwdPeriodAdapter) = constructor<FwdPeriodAdapter>(
    arg<Model>("LargeModel", "large MarketModel ID."),
    arg<RateIndex>("Period", "target period (e.g. 2 if going from semiannual LMM to annual LMM)."),
    arg<RateIndex>("Offset", "rate index offset, in order to pin down swaption coterminal to the last rate time."),
    displacements.omittedMeaning("for each new rate, the mean of the large model's displacements over its period"),
    [](const Model& large, Size period, Size offset, const vector<Spread>& shifts) {
        // The displacements go on as they come, without a check of one per rate, because leaving
        // them out has a meaning of its own.
        return boost::make_shared<Zantor::FwdPeriodAdapter>(*large, period, offset, shifts);
    });

ZT_FUNCTION(ztMarketModelInitialRates) = member<Zantor::MarketModel>("initial rates for the MarketModel object.",
    &Zantor::MarketModel::initialRates);

ZT_FUNCTION(ztMarketModelDisplacements) = member<Zantor::MarketModel>("rates' displacemets for the MarketModel object.",
    &Zantor::MarketModel::displacements);

ZT_FUNCTION(ztMarketModelNumberOfRates) = member<Zantor::MarketModel>("number of rates for the MarketModel object.",
    &Zantor::MarketModel::numberOfRates);

ZT_FUNCTION(ztMarketModelNumberOfFactors) = member<Zantor::MarketModel>("number of factors for the MarketModel object.",
    &Zantor::MarketModel::numberOfFactors);

// This count is the exclusive upper bound of the Index that the matrix functions below accept.
ZT_FUNCTION(ztMarketModelNumberOfSteps) = member<Zantor::MarketModel>("number of steps for the MarketModel object.",
    &Zantor::MarketModel::numberOfSteps);

// The pseudo root times its own transpose gives the covariance of the same step, which is why it
// has a column for each factor.
ZT_FUNCTION(ztMarketModelPseudoRoot) = atStep<&Zantor::MarketModel::pseudoRoot>(
    "Returns the pseudo root for the i-th step.", &ratesByFactors);

ZT_FUNCTION(ztMarketModelCovariance) = atStep<&Zantor::MarketModel::covariance>(
    "Returns the covariance matrix for the i-th step.", &ratesByRates);

// Accumulates the steps from the first through Index, so that at Index 0 it equals the covariance
// of that single step.
ZT_FUNCTION(ztMarketModelTotalCovariance) = atStep<&Zantor::MarketModel::totalCovariance>(
    "Returns the covariance matrix from start up to the i-th step.", &ratesByRates);

ZT_FUNCTION(ztMarketModelTimeDependentVolatility) = member<Zantor::MarketModel>(
    "Returns the time dependent vol for rate i.",
    arg<RateIndex>("Index", "rate index."),
    [](const Zantor::MarketModel& model, Size rate) {
        // Index means a rate here, not a step as in the matrix functions above, so it is held
        // below the number of rates.
        requireIndexBelow(rate, model.numberOfRates(), "the number of rates");
        return model.timeDependentVolatility(rate);
    });

ZT_FUNCTION(ztRateVolDifferences) = function("Compute the differences between all implied forwards volatilities.",
    firstModel,
    secondModel,
    [](const Model& first, const Model& second) { return rateVolDifferences(*first, *second); });

// Compares a single forward rate step by step, whereas ztRateVolDifferences covers all the rates
// at once.
ZT_FUNCTION(ztRateInstVolDifferences) = function("Compute the differences between volatilities at each evolution step.",
    firstModel,
    secondModel,
    arg<RateIndex>("Index", "Forward Rate index."),
    [](const Model& first, const Model& second, Size rate) { return rateInstVolDifferences(*first, *second, rate); });

// A swap from StartIndex 2 to EndIndex 5 spans the forward rates 2, 3 and 4. The further index
// picks the discount bond in whose units the annuity is expressed.
ZT_FUNCTION(ztAnnuity) = swapFigure("returns annuity of arbitrary swap-rate.",
    arg<RateIndex>("NumeraireIndex", "numeraire index. Default value = 0.").byDefault(0),
    &annuity);

// A swap rate depends only on the forwards it spans, so for a swap from 2 to 5 the derivative to
// forward 6 is zero.
ZT_FUNCTION(ztSwapDerivative) = swapFigure("returns derivative of swap-rate to underlying forward rate.",
    arg<RateIndex>("FwdRateIndex", "forward rate index. Default value = 0.").byDefault(0),
    &swapDerivative);

// The span changes the entries and not the size: with 10 rates and a span of 4 the answer is still
// 10 by 10.
ZT_FUNCTION(ztCmSwapForwardJacobian) = function(
    "Returns the jacobian between constant maturity swap rates and forward rates.",
    curveState,
    spanningForwards,
    [](const State& state, Size span) { return cmSwapForwardJacobian(*state, span); })
    .sizedBy("CurveState", &squareOfStateRates);

// In the usual definition, Z scales each jacobian entry by (forward + displacement) / (swap rate +
// displacement), as displaced lognormal rates need. A forward of 3%, a swap rate of 4% and a
// displacement of 1% give a factor of 0.04 / 0.05 = 0.8.
ZT_FUNCTION(ztCmSwapZedMatrix) = function(
    "Returns the Z matrix to switch base from forward to constant maturity swap rates.",
    curveState,
    spanningForwards,
    displacement,
    [](const State& state, Size span, Spread shift) { return cmSwapZedMatrix(*state, span, shift); })
    .sizedBy("CurveState", &squareOfStateRates);

// Coinitial swaps share their first rate time, so the swap in row i depends on forwards 0 to i and
// the entries to the right of the diagonal are zero.
ZT_FUNCTION(ztCoinitialSwapForwardJacobian) = function(
    "Returns the jacobian between coinitial swap rates and forward rates.",
    curveState,
    [](const State& state) { return coinitialSwapForwardJacobian(*state); })
    .sizedBy("CurveState", &squareOfStateRates);

ZT_FUNCTION(ztCoinitialSwapZedMatrix) = function(
    "Returns the Z matrix to switch base from forward to coinitial swap rates.",
    curveState,
    displacement,
    [](const State& state, Spread shift) { return coinitialSwapZedMatrix(*state, shift); })
    .sizedBy("CurveState", &squareOfStateRates);

// Coterminal swaps share their last rate time, so the swap in row i depends on forwards i and
// later, and the entries to the left of the diagonal are zero.
ZT_FUNCTION(ztCoterminalSwapForwardJacobian) = function(
    "Returns the jacobian between coterminal swap rates and forward rates.",
    curveState,
    [](const State& state) { return coterminalSwapForwardJacobian(*state); })
    .sizedBy("CurveState", &squareOfStateRates);

// One displacement serves the forwards and the swap rates alike; left out, it is 0 and the rates
// are taken as plain lognormal.
ZT_FUNCTION(ztCoterminalSwapZedMatrix) = function(
    "Returns the Z matrix to switch base from forward to coterminal swap rates.",
    curveState,
    displacement,
    [](const State& state, Spread shift) { return coterminalSwapZedMatrix(*state, shift); })
    .sizedBy("CurveState", &squareOfStateRates);

} // namespace ZantorAddin
