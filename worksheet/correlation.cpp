/*
 * Registers worksheet functions that build correlation objects and historical rate analyses, and
 * others that query them. Argument descriptions, help texts and the sizing rule used by more than
 * one registration are constants and a helper in the unnamed namespace, so a change there reaches
 * several functions. Constructors whose inputs need checking or regrouping go through a lambda,
 * whose parameters follow the declared arguments in order; the others pass their arguments
 * straight on. Queries on a correlation are registered on the common PiecewiseConstantCorrelation
 * type rather than on one concrete class. Functions that return a square matrix also declare its
 * size in terms of their inputs.
 */
#include "worksheet/declaration.hpp"
#include "worksheet/checks.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/legacy/libormarketmodels/lmcorrelationmodel.hpp"
#include "zt/math/matrixutilities/covariance.hpp"
#include "zt/models/marketmodels/correlations/cotswapfromfwdcorrelation.hpp"
#include "zt/models/marketmodels/correlations/forwardcorrelations.hpp"
#include "zt/models/marketmodels/curvestate.hpp"
#include "zt/models/marketmodels/historicalanalysis.hpp"
#include "zto/indexes.hpp"
#include "zto/marketmodelparts.hpp"
#include "zto/samplestatistics.hpp"
#include "zto/yieldcurves.hpp"

namespace ZantorAddin {

ZT_CATEGORY(correlation, financial);

// Classes that only this category names.
ZT_OBJECT(CotSwapFromFwdCorrelation, PiecewiseConstantCorrelation);
ZT_OBJECT(ExponentialForwardCorrelation, PiecewiseConstantCorrelation);
ZT_OBJECT(TimeHomogeneousForwardCorrelation, PiecewiseConstantCorrelation);
// The root is declared ahead of the linear exponential model, which names it as its parent.
ZT_ROOT_OBJECT(LmCorrelationModel);
ZT_OBJECT(LmLinearExponentialCorrelationModel, LmCorrelationModel);
ZT_ROOT_OBJECT(HistoricalForwardRatesAnalysis);
ZT_ROOT_OBJECT(HistoricalRatesAnalysis);

namespace {

using Correlation = Zantor::PiecewiseConstantCorrelation;
using FixingsAnalysis = Zantor::HistoricalRatesAnalysis;
using ForwardsAnalysis = Zantor::HistoricalForwardRatesAnalysis;

// Used by both forward correlation constructors. The plain matrix function declares its own
// RateTimes with another help text, so a change to the check here has to be repeated there.
constexpr auto rateTimes =
    arg<vector<Time>>("RateTimes", "rate times.").checkedBy(&Checks::increasingTimes);

// This and the three descriptions after it open the argument lists of both historical analyses, in
// the same order.
constexpr auto sequenceStats = arg<shared_ptr<Zantor::SequenceStatistics>>("SequenceStats",
    "Sequence Statistics object ID.");
constexpr auto startDate = arg<Date>("StartDate", "beginning of the time series.");
constexpr auto endDate = arg<Date>("EndDate", "end of the time series.");
constexpr auto timeStep = arg<Period>("Step", "time series' time step.");

/// A row and a column for each rate, one fewer than the rate times.
Ravlin::AnswerSize squareOfRates(const Ravlin::OtherArguments& values) {
    // The lookup is by argument name, so a function sized by this helper must call its argument
    // exactly RateTimes.
    const Size times = values.get<vector<Time>>("RateTimes").size();
    // Five times bound four rates, giving a 4 by 4 answer, and a single time gives 0 by 0. Zero is
    // treated apart because subtracting one from an unsigned zero would wrap to a huge count.
    const Size rates = times == 0 ? 0 : times - 1;
    return {rates, rates};
}

constexpr const char* skippedDatesHelp = "Returns vector of historic dates for which some fixing is missing.";
constexpr const char* skippedMessagesHelp = "Returns vector of error messages for historic dates with missing fixing.";


/// The halves of the registered pairs of traits and interpolator.
constexpr const Choices& analysisTraits =
    registeredUnder<Zantor::HistoricalForwardRatesAnalysis, Choices::Registry::FirstsOfPairs>;
// The user picks traits and interpolator as two separate IDs, although the registry holds them as
// pairs. The forward rates constructor brings the two choices together again through
// historicalCurveScheme.
constexpr const Choices& analysisInterpolators =
    registeredUnder<Zantor::HistoricalForwardRatesAnalysis, Choices::Registry::SecondsOfPairs>;

} // namespace

// The library function is registered directly, so the arguments must stay in the order of its
// parameters. The three Real arguments could be swapped without a compile error. LongTermCorr has
// a default here, unlike in the object constructor below.
ZT_FUNCTION(ztExponentialCorrelations) = function(
    "Returns the correlation matrix (time dependent long term + beta + gamma exponential functional form).",
    arg<vector<Time>>("RateTimes", "rate fixing times.").checkedBy(&Checks::increasingTimes),
    arg<Real>("LongTermCorr", "Long term correlation . Default value = 0.0.")
        .byDefault(0.0)
        .checkedBy(&Checks::unitInterval),
    arg<Real>("Beta", "exponential decay factor. Default value = 0.24.").byDefault(0.24),
    arg<Real>("Gamma", "exponent for time to go. Default value = 0.333.").byDefault(0.333),
    arg<Time>("Time", "time t ."),
    &Zantor::exponentialCorrelations).sizedBy("RateTimes", &squareOfRates);

ZT_FUNCTION(ztExponentialForwardCorrelation) = constructor<ExponentialForwardCorrelation>(
    rateTimes,
    arg<Real>("LongTermCorr", "Long term correlation .").checkedBy(&Checks::unitInterval),
    arg<Real>("Beta", "exponential decay factor."),
    arg<Real>("Gamma", "exponent for time to go."),
    arg<vector<Time>>("Times", "times.").omittedMeaning("the rate times but the last"),
    [](const vector<Time>& times, Real level, Real beta, Real gamma, const vector<Time>& ends) {
        // Both time vectors have the same type, so each is passed with its argument name and the
        // order matters. The lambda fills in no default itself: ends goes to the library just as
        // it was received.
        requireUpToLastFixing(times, "RateTimes", ends, "Times");
        return boost::make_shared<Zantor::ExponentialForwardCorrelation>(times, level, beta, gamma, ends);
    });

ZT_FUNCTION(ztTimeHomogeneousForwardCorrelation) = constructor<TimeHomogeneousForwardCorrelation>(
    arg<Matrix>("FwdCorrMatrix", "forward correlation matrix."),
    rateTimes,
    [](const Matrix& matrix, const vector<Time>& times) {
        // Too few times are refused by the library, as for every correlation.
        const Size rates = times.size() - 1;
        // Four rate times need a 3 by 3 matrix, and a 4 by 4 one is refused. With fewer than two
        // times the first condition already holds, so the sizes are not compared; that matters for
        // an empty vector, where the subtraction above has wrapped.
        ZT_REQUIRE(times.size() < 2 || (matrix.rows() == rates && matrix.columns() == rates),
                   "FwdCorrMatrix has " << matrix.rows() << " rows and " << matrix.columns()
                       << " columns, and RateTimes " << times.size()
                       << " elements: a row and a column are needed for each rate");
        // Of a matrix of that size, what the library refuses is the matrix's own: a diagonal of ones, elements in
        // [-1, 1], mirrored where the upper triangle is given, and no negative eigenvalue.
        if (times.size() >= 2)
            try {
                // Called only for the exception it may throw. Its result is not kept, and the
                // object below is built from the matrix as the user gave it.
                Zantor::checkedCorrelation(matrix, Zantor::correlationRounding, true);
            } catch (const std::exception& e) {
                // The library's reason is kept and the argument's name put in front, so the user
                // can tell which input was refused.
                ZT_FAIL("argument 'FwdCorrMatrix': " << e.what());
            }
        // Reached with fewer than two times as well, which leaves that refusal to the library.
        return boost::make_shared<Zantor::TimeHomogeneousForwardCorrelation>(matrix, times);
    });

ZT_FUNCTION(ztCotSwapFromFwdCorrelation) = constructor<CotSwapFromFwdCorrelation>(
    arg<shared_ptr<Correlation>>("FwdCorr", "Forward rates correlation (i.e. PiecewiseConstantCorrelation object ID)."),
    arg<shared_ptr<Zantor::CurveState>>("CurveState", "curveState."),
    arg<Spread>("Displacement", "displacement. Default value = 0.0.").byDefault(0.0),
    [](const auto& correlation, const auto& state, Spread displacement) {
        // Both pointers are dereferenced here, so neither may be empty by this point.
        return boost::make_shared<Zantor::CotSwapFromFwdCorrelation>(*correlation, *state, displacement);
    });

ZT_FUNCTION(ztPiecewiseConstantCorrelationCorrelation) = member<Correlation>(
    "Returns the pseudo-root of the equivalent covariance swap rates matrix.",
    arg<RateIndex>("TimeIndex", "time index."),
    &Correlation::correlation).sizedBy("ObjectId", [](const Ravlin::OtherArguments& values) {
        // The size comes from the correlation object itself, not from TimeIndex: with three rates
        // the answer is 3 by 3 for whichever time index is asked.
        const Size rates = values.get<shared_ptr<Correlation>>("ObjectId")->numberOfRates();
        return Ravlin::AnswerSize{rates, rates};
    });

ZT_FUNCTION(ztPiecewiseConstantCorrelationNumberOfRates) = member<Correlation>(
    "Piecewise Constant Correlation Number of Rates.",
    &Correlation::numberOfRates);

ZT_FUNCTION(ztPiecewiseConstantCorrelationTimes) = member<Correlation>("Piecewise Constant Correlation Times.",
    &Correlation::times);

// With no lambda, the arguments are passed on in the order declared. An omitted Factors arrives as
// the null integer, a marker for no limit on the rank and not a count to calculate with.
ZT_FUNCTION(ztMarketModelLmLinearExponentialCorrelationModel) = constructor<LmLinearExponentialCorrelationModel>(
    arg<Size>("Size", "size.").checkedBy(&Checks::positiveCount<Size>),
    arg<Real>("Rho", "rho."),
    arg<Real>("Beta", "beta."),
    arg<Size>("Factors", "factors. Default value = Zantor::Null<Zantor::Size>().")
        .byDefault(nullInteger)
        .omittedMeaning("as many as Size, with no limit on the rank"));

// Each index belongs to the statistics dimension at the same position, so reordering the indexes
// alone would attach rates to the wrong dimensions. An empty list is refused by the argument's
// check.
ZT_FUNCTION(ztHistoricalRatesAnalysis) = constructor<HistoricalRatesAnalysis>(
    sequenceStats, startDate, endDate, timeStep,
    arg<vector<shared_ptr<Zantor::InterestRateIndex>>>("InterestRateIndexes", "interest rate indexes object IDs.")
        .pairedByPlace("the dimension of its place in 'SequenceStats'")
        .checkedBy(&Checks::nonEmpty<vector<shared_ptr<Zantor::InterestRateIndex>>>),
    [](const auto& statistics, Date start, Date end, Period step, const auto& indexes) {
        // Start and end have the same type, so exchanging them inside the braces would still
        // compile.
        return boost::make_shared<FixingsAnalysis>(*statistics, Zantor::HistoricalDates{start, end, step}, indexes);
    }).skippedByWizard();

ZT_FUNCTION(ztHistoricalRatesAnalysisSkippedDates) = member<FixingsAnalysis>(skippedDatesHelp,
    &FixingsAnalysis::skippedDates);

ZT_FUNCTION(ztHistoricalRatesAnalysisSkippedDatesErrorMessage) = member<FixingsAnalysis>(skippedMessagesHelp,
    &FixingsAnalysis::skippedDatesErrorMessage);

ZT_FUNCTION(ztHistoricalForwardRatesAnalysis) = constructor<HistoricalForwardRatesAnalysis>(
    sequenceStats, startDate, endDate, timeStep,
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "floating rate index."),
    arg<Period>("InitialGap", "initialGap.").checkedBy(&Checks::notNegativePeriod),
    arg<Period>("Horizon", "bootstrap horizon."),
    arg<vector<shared_ptr<Zantor::IborIndex>>>("IborIndexes", "Ibor indexes.")
        .omittedMeaning("no deposit in the curve of each date"),
    arg<vector<shared_ptr<Zantor::SwapIndex>>>("SwapIndexes", "Swap indexes.")
        .omittedMeaning("no swap in the curve of each date"),
    arg<DayCounter>("DayCounter", "yield curve DayCounter ID. Default value = Actual/365 (Fixed).")
        .byDefault("Actual/365 (Fixed)"),
    arg<string>("TraitsID", "Discount, ZeroRate, or ForwardRate. Default value = Discount.").byDefault("Discount")
        .choosingFrom(analysisTraits),
    arg<string>("InterpolatorID", "Linear, LogLinear, or CubicSpline. Default value = LogLinear.")
        .byDefault("LogLinear")
        .choosingFrom(analysisInterpolators),
    arg<Real>("BootstrapAccuracy", "boostrap accuracy. Default value = 1.0e-12.")
        .byDefault(Zantor::defaultBootstrapAccuracy)
        .checkedBy(&Checks::bootstrapAccuracy),
    [](const auto& statistics, Date start, Date end, Period step, const auto& index, Period gap, Period horizon,
       const auto& deposits, const auto& swaps, const DayCounter& dayCounter, const string& traitsID,
       const string& interpolatorID, Real accuracy) {
        // The two IDs are resolved together before the curve description is put together, since
        // that needs both parts.
        const auto [traits, interpolator] = historicalCurveScheme(traitsID, interpolatorID);
        const Zantor::HistoricalDates dates{start, end, step};
        // The members are filled by position, so this list has to follow the order in which
        // HistoricalCurve declares them. Deposits and swaps come from arguments that may each be
        // omitted.
        const Zantor::HistoricalCurve curve{deposits, swaps, dayCounter, traits, interpolator, accuracy};
        // The statistics and the index are passed as objects, not pointers, so both must be
        // present. The gap precedes the horizon, and as both are periods the compiler would not
        // notice a swap.
        return boost::make_shared<ForwardsAnalysis>(*statistics, dates, *index, gap, horizon, curve);
    }).skippedByWizard();

ZT_FUNCTION(ztHistoricalForwardRatesAnalysisSkippedDates) = member<ForwardsAnalysis>(skippedDatesHelp,
    &ForwardsAnalysis::skippedDates);

ZT_FUNCTION(ztHistoricalForwardRatesAnalysisSkippedDatesErrorMessage) = member<ForwardsAnalysis>(skippedMessagesHelp,
    &ForwardsAnalysis::skippedDatesErrorMessage);

// Failed dates are reported apart from skipped ones: a skipped date lacks some fixing, while a
// failed date is one whose forward rates could not be calculated.
ZT_FUNCTION(ztHistoricalForwardRatesAnalysisFailedDates) = member<ForwardsAnalysis>(
    "Returns vector of dates for which forward rates could not be calculated.",
    &ForwardsAnalysis::failedDates);

ZT_FUNCTION(ztHistoricalForwardRatesAnalysisFailedDatesErrorMessage) = member<ForwardsAnalysis>(
    "Returns vector of error messages for dates on which forward rates could not be calculated.",
    &ForwardsAnalysis::failedDatesErrorMessage);

ZT_FUNCTION(ztHistoricalForwardRatesAnalysisFixingPeriods) = member<ForwardsAnalysis>(
    "Returns the forward rates time grid.",
    &ForwardsAnalysis::fixingPeriods);

} // namespace ZantorAddin
