/*
 * Refuses bad worksheet arguments with messages that say which value is wrong and why. Rules for
 * one argument take a std::any, cast it to the type that the argument holds and throw when the
 * value breaks the rule; larger rules are built from smaller ones, with the test of length ahead
 * of those that read elements. Rules that depend on another argument return a function, empty
 * where no rule applies. The rest take typed values, often with the argument's name, to compare a
 * value with a structure, word the failure of a search or undo a failed edit.
 */
#include "worksheet/checks.hpp"

#include "rv/enumerations.hpp"
#include "rv/excel/arguments.hpp"
#include "rv/text.hpp"
#include "zt/currency.hpp"
#include "zt/errors.hpp"
#include "zt/handle.hpp"
#include "zt/instruments/instrument.hpp"
#include "zt/interestrate.hpp"
#include "zt/math/matrixutilities/covariance.hpp"
#include "zt/math/solvers1d/solver1d.hpp"
#include "zt/math/randomnumbers/sample.hpp"
#include "zt/models/marketmodels/utilities.hpp"
#include "zt/patterns/observable.hpp"
#include "zt/pricingengines/blackscholesengine.hpp"
#include "zt/settings.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/termstructures/iterativebootstrap.hpp"
#include "zt/termstructures/termstructure.hpp"
#include "zt/termstructures/volatility/volatilitytermstructure.hpp"
#include "zt/time/ecb.hpp"
#include "zt/time/imm.hpp"
#include "zt/time/period.hpp"
#include "zt/time/schedule.hpp"
#include "zt/utilities/formatters.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ZantorAddin::Checks {

namespace {

/// A root search stops once its bracket is narrower than the accuracy: a wider one leaves a rate or a volatility
/// wrong in its fourth decimal.
constexpr Zantor::Real coarsestSearchAccuracy = 1.0e-4;

// Written as a test of what is allowed, so that NaN, which fails every ordered comparison, is
// refused together with zero and negative values. With a coarsest of 1.0e-4, 1.0e-6 passes and
// 0.001 does not.
void requireAccuracy(Zantor::Real accuracy, Zantor::Real coarsest) {
    ZT_REQUIRE(accuracy > 0.0 && accuracy <= coarsest,
               accuracy << " is not an accuracy: it must be positive and at most " << coarsest);
}

/// Applies `rule`, a rule for one number, to each element of a list of numbers, placing a failure "in element N".
void eachElement(const std::any& value, void (*rule)(const std::any& value)) {
    // Cast to a reference, so the list is not copied. An empty list passes, as the loop never
    // runs.
    const auto& values = std::any_cast<const std::vector<Zantor::Real>&>(value);
    for (std::size_t i = 0; i < values.size(); ++i)
        try {
            // The number is wrapped in a temporary std::any, because the rules read their value by
            // any_cast. For {0.2, -0.1} and notNegative the second call throws, and the new
            // message ends with "in element 2".
            rule(values[i]);
        } catch (const std::exception& e) {
            ZT_FAIL(e.what() << " in element " << i + 1);
        }
}

// The bounds of integrationPrecision, both of them allowed. The lower one is the machine epsilon,
// about 2.2e-16, the spacing of doubles just above 1: a finer relative precision cannot be told
// from rounding.
constexpr Zantor::Real finestIntegrationPrecision = std::numeric_limits<Zantor::Real>::epsilon();
constexpr Zantor::Real coarsestIntegrationPrecision = 1.0e-4;

/// How far an entry of a matrix that is meant to be symmetric may stand from its mirror, as a share of its largest
/// entry in size.
constexpr Zantor::Real symmetryRounding = 1.0e-12;

/// Refuses a date more than `days` before the first known ECB date.
void requireNotBeforeEcbDates(Zantor::Date date, Zantor::Integer days) {
    // The difference is in days. With days at 0 the date must be the first known one or later;
    // with days at 1 the day before it passes too.
    const Zantor::Date first = Zantor::ECB::firstKnownDate();
    ZT_REQUIRE(first - date <= days,
               date << " is before the first known ECB date, " << first << ": ECB dates before it are unknown");
}

/// Refuses the first element of `values` that does not follow the one before it, `beyond` saying how ("above",
/// "after"): "3 in element 2 is not above 5 in element 1: the values must increase".
template <class Value>
void requireIncreasing(const std::vector<Value>& values, const char* beyond) {
    // Starts at the second element, so a list of none or one passes. The test is strict, so equal
    // neighbours fail: {1, 2, 2} is refused at element 3. Elements are counted from 1 in the
    // message.
    for (std::size_t i = 1; i < values.size(); ++i)
        ZT_REQUIRE(values[i - 1] < values[i], values[i] << " in element " << i + 1 << " is not " << beyond << " "
                                                        << values[i - 1] << " in element " << i
                                                        << ": the values must increase");
}

} // namespace

// The emptiness test comes first, so that a list left out is reported as such and the check of the
// order has at least one time to read.
void increasingTimes(const std::any& value) {
    nonEmpty<std::vector<Zantor::Time>>(value);
    Zantor::checkIncreasingTimes(std::any_cast<const std::vector<Zantor::Time>&>(value));
}

void twoOrMoreIncreasingTimes(const std::any& value) {
    atLeastTwo<std::vector<Zantor::Time>>(value);
    Zantor::checkIncreasingTimes(std::any_cast<const std::vector<Zantor::Time>&>(value));
}

// An empty list stands for an argument left out and passes; a list that is given gets the same
// check of its order as in increasingTimes.
void increasingTimesUnlessOmitted(const std::any& value) {
    if (const auto& times = std::any_cast<const std::vector<Zantor::Time>&>(value); !times.empty())
        Zantor::checkIncreasingTimes(times);
}

// Says nothing of the length: an empty list passes, and nonEmptyIncreasing and twoOrMoreIncreasing
// add that test for callers that need it.
void increasing(const std::any& value) {
    requireIncreasing(std::any_cast<const std::vector<Zantor::Real>&>(value), "above");
}

void nonEmptyIncreasing(const std::any& value) {
    nonEmpty<std::vector<Zantor::Real>>(value);
    increasing(value);
}

void twoOrMoreIncreasing(const std::any& value) {
    atLeastTwo<std::vector<Zantor::Real>>(value);
    increasing(value);
}

// The same strict order as for numbers, so a date given twice is refused; the message says "after"
// where the numbers say "above".
void increasingDates(const std::any& value) {
    requireIncreasing(std::any_cast<const std::vector<Zantor::Date>&>(value), "after");
}

void nonEmptyIncreasingDates(const std::any& value) {
    nonEmpty<std::vector<Zantor::Date>>(value);
    increasingDates(value);
}

void twoOrMoreIncreasingDates(const std::any& value) {
    atLeastTwo<std::vector<Zantor::Date>>(value);
    nonEmptyIncreasingDates(value);
}

void tenors(const std::any& value) {
    nonEmpty<std::vector<Zantor::Period>>(value);
    const auto& periods = std::any_cast<const std::vector<Zantor::Period>&>(value);
    // Testing the sign of the first tenor is enough, because the strict increase required next
    // puts the others after it. {3M, 6M, 1Y} passes and {0D, 3M} fails here. front() needs an
    // element, which is why nonEmpty runs before.
    ZT_REQUIRE(periods.front().length() > 0, periods.front() << " is not positive in element 1");
    requireIncreasing(periods, "after");
}

void twoOrMoreTenors(const std::any& value) {
    atLeastTwo<std::vector<Zantor::Period>>(value);
    tenors(value);
}

void positiveEach(const std::any& value) {
    eachElement(value, positive);
}

void nonEmptyPositive(const std::any& value) {
    nonEmpty<std::vector<Zantor::Real>>(value);
    positiveEach(value);
}

// The signs are tested before the order, so {3, -1} is refused for the sign of its second element
// and not for its fall.
void increasingPositive(const std::any& value) {
    positiveEach(value);
    increasing(value);
}

void notNegativeEach(const std::any& value) {
    eachElement(value, notNegative);
}

void nonEmptyNotNegative(const std::any& value) {
    nonEmpty<std::vector<Zantor::Real>>(value);
    notNegativeEach(value);
}

// Besides its sign, each volatility must have a finite square, since a variance is built from the
// square.
void volatilities(const std::any& value) {
    nonEmpty<std::vector<Zantor::Real>>(value);
    eachElement(value, notNegativeWithFiniteSquare);
}

void curveDiscounts(const std::any& value) {
    nonEmpty<std::vector<Zantor::Real>>(value);
    const auto& discounts = std::any_cast<const std::vector<Zantor::Real>&>(value);
    // Compared exactly, with no tolerance: 0.9999 is refused. The later discounts need only be
    // positive, so {1, 1.001} passes, as negative rates require.
    ZT_REQUIRE(discounts.front() == 1.0,
               discounts.front() << " is not 1 in element 1: the first discount is at the reference date");
    positiveEach(value);
}

void positiveTaus(const std::any& value) {
    Zantor::checkTaus(std::any_cast<const std::vector<Zantor::Time>&>(value));
}

// Words its own refusal instead of going through eachElement, so that the message calls the value
// a weight. An empty list passes.
void notNegativeWeights(const std::any& value) {
    const auto& weights = std::any_cast<const std::vector<Zantor::Real>&>(value);
    for (std::size_t i = 0; i < weights.size(); ++i)
        ZT_REQUIRE(weights[i] >= 0.0, "negative weight (" << weights[i] << ") not allowed in element " << i + 1);
}

// Zero is refused, and so is NaN, which is greater than nothing. Infinity passes; rules that must
// keep it out add a test, as positiveWithFiniteSquare does.
void positive(const std::any& value) {
    const auto number = std::any_cast<Zantor::Real>(value);
    ZT_REQUIRE(number > 0.0, number << " is not positive");
}

void notNegative(const std::any& value) {
    const auto number = std::any_cast<Zantor::Real>(value);
    ZT_REQUIRE(number >= 0.0, number << " is negative");
}

// A double overflows when squared from about 1.3e154 on: 1e155 is itself finite, but its square is
// not. The sign plays no part, which is why the two rules below pair this one with a test of the
// sign.
void finiteSquare(const std::any& value) {
    const auto number = std::any_cast<Zantor::Real>(value);
    ZT_REQUIRE(std::isfinite(number * number), number << " is too large: its square is not a finite number");
}

void notNegativeWithFiniteSquare(const std::any& value) {
    notNegative(value);
    finiteSquare(value);
}

void positiveWithFiniteSquare(const std::any& value) {
    positive(value);
    finiteSquare(value);
}

void integrationPrecision(const std::any& value) {
    const auto precision = std::any_cast<Zantor::Real>(value);
    ZT_REQUIRE(precision >= finestIntegrationPrecision && precision <= coarsestIntegrationPrecision,
               precision << " is not a precision: it must be at least " << finestIntegrationPrecision
                         << " and at most " << coarsestIntegrationPrecision);
}

void failSearchEvaluations(std::size_t count) {
    ZT_FAIL(count << " is too few: a search needs at least " << fewestSearchEvaluations << " evaluations");
}

void timeSteps(const std::any& value) {
    const auto steps = std::any_cast<Zantor::Integer>(value);
    // Two tests, so that each refusal has fitting words: 0 and -5 fail here, while 1 is positive
    // and fails the next one.
    ZT_REQUIRE(steps > 0, "timeSteps must be positive, " << steps << " not allowed");
    ZT_REQUIRE(steps >= 2, "at least 2 time steps required, " << steps << " not allowed");
    // Past the lower bounds the count is positive, so that the library's own check reads it unchanged.
    Zantor::checkTimeSteps(static_cast<Zantor::Size>(steps));
}

void failZeroCount() {
    ZT_FAIL("0 is not positive");
}

void searchAccuracy(const std::any& value) {
    requireAccuracy(std::any_cast<Zantor::Real>(value), coarsestSearchAccuracy);
}

// The same test as searchAccuracy, with the coarsest value taken from the library, so that the
// bound here follows the bootstrap's own.
void bootstrapAccuracy(const std::any& value) {
    requireAccuracy(std::any_cast<Zantor::Real>(value), Zantor::coarsestBootstrapAccuracy);
}

// Looks at the length and not the unit: 0D and 0Y pass alike, and -1M fails. positivePeriod
// differs in refusing the zero lengths.
void notNegativePeriod(const std::any& value) {
    const auto period = std::any_cast<Zantor::Period>(value);
    ZT_REQUIRE(period.length() >= 0, period << " is negative");
}

void positivePeriod(const std::any& value) {
    const auto period = std::any_cast<Zantor::Period>(value);
    ZT_REQUIRE(period.length() > 0, period << " is not positive");
}

void failTooFew(std::size_t count, std::size_t fewest) {
    ZT_FAIL(count << " given: at least " << fewest << " are needed");
}

void failEmpty() {
    ZT_FAIL("none given: it is omitted or empty");
}

// Allows 1, which openPercentile refuses; neither allows 0.
void percentileFraction(const std::any& value) {
    const auto fraction = std::any_cast<Zantor::Real>(value);
    ZT_REQUIRE(fraction > 0.0 && fraction <= 1.0, fraction << " is not a percentile: it must be above 0 and at most 1");
}

void openPercentile(const std::any& value) {
    const auto fraction = std::any_cast<Zantor::Real>(value);
    ZT_REQUIRE(fraction > 0.0 && fraction < 1.0, fraction << " is not a percentile: it must be above 0 and below 1");
}

// The cube root of the squared epsilon is epsilon to the power 2/3, about 3.67e-11. Squaring first
// gives about 4.9e-32, which a double holds without trouble.
Zantor::Real finestStrikeGap() {
    const Zantor::Real epsilon = std::numeric_limits<Zantor::Real>::epsilon();
    return std::cbrt(epsilon * epsilon);
}

void strikeGap(const std::any& value) {
    // The sign goes first, so that a zero or negative gap gets the plain message and not the one
    // about rounding.
    positive(value);
    const auto gap = std::any_cast<Zantor::Real>(value);
    const Zantor::Real finest = finestStrikeGap();
    // Shown with six figures the bound rounds down, to a gap that it refuses: the least gap to give is rounded up.
    const Zantor::Real unit = std::pow(10.0, std::floor(std::log10(finest)) - 2.0);
    // unit is one step of the bound's third significant figure. The bound, 3.66685e-11, has a
    // logarithm of about -10.44, which is floored to -11, so unit is 1e-13. The bound is then
    // about 366.7 units, rounded up to 367, and the message advises 3.67e-11, a gap that passes
    // this test.
    ZT_REQUIRE(gap >= finest, gap << " cannot tell two strikes apart: the rounding of the two rates that it divides "
                                     "by it outweighs their difference below the machine epsilon to the power 2/3, "
                                  << finest << ", so it must be at least " << std::ceil(finest / unit) * unit);
}

// Both ends are refused, because a distribution without bounds, such as the normal one, has an
// infinite quantile at 0 and at 1.
void openProbability(const std::any& value) {
    const auto probability = std::any_cast<Zantor::Real>(value);
    ZT_REQUIRE(probability > 0.0 && probability < 1.0,
               probability << " has no quantile: a probability must be above 0 and below 1");
}

void openTopPercentile(const std::any& value) {
    const auto fraction = std::any_cast<Zantor::Real>(value);
    // The third test is not implied by the first: for 1e-17 the difference 1.0 - fraction rounds
    // to exactly 1.0, so the value is refused although it is above 0.
    ZT_REQUIRE(fraction > 0.0 && fraction < 1.0 && 1.0 - fraction < 1.0,
               fraction << " is not a percentile: it must be above 0 and below 1, and so far from 0 that 1 minus it is "
                           "below 1");
}

void confidenceLevel(const std::any& value) {
    const auto level = std::any_cast<Zantor::Real>(value);
    ZT_REQUIRE(level >= 0.9 && level < 1.0, level << " is not a confidence level: it must be at least 0.9 and below 1");
}

void symmetricMatrix(const std::any& value) {
    const auto& matrix = std::any_cast<const Zantor::Matrix&>(value);
    // A matrix that is not square has no mirror entries to compare, and this rule speaks of
    // symmetry alone, so it is passed over here.
    if (matrix.rows() != matrix.columns())
        return;
    // The tolerance grows with the largest entry in size, so that the scale of the matrix does not
    // matter: a largest entry of 4 allows mirror entries to differ by 4e-12, one of 400 by 4e-10.
    Zantor::Real largest = 0.0;
    for (Zantor::Size i = 0; i < matrix.rows(); ++i)
        for (Zantor::Size j = 0; j < matrix.columns(); ++j)
            largest = std::max(largest, std::abs(matrix[i][j]));
    Zantor::requireSymmetric(matrix, symmetryRounding * largest, "the matrix is");
}

// The text in lacking completes the sentence, so each caller names the part of a generated
// schedule that it needs.
void requireGenerated(const Zantor::Schedule& schedule, const char* lacking) {
    ZT_REQUIRE(schedule.hasFullInterface(), "the schedule was made from a list of dates, and has no "
                                                << lacking << ": give one that ztSchedule makes");
}

void generatedSchedule(const std::any& value) {
    // A null pointer holds no schedule to examine and passes.
    if (const auto& schedule = std::any_cast<const boost::shared_ptr<Zantor::Schedule>&>(value))
        requireGenerated(*schedule, stubsUntold);
}

void ecbCode(const std::any& value) {
    const auto& code = std::any_cast<const std::string&>(value);
    ZT_REQUIRE(Zantor::ECB::isECBcode(code), "'" << code << "' is not an ECB code, such as MAR10");
}

void dimensionality(const std::any& value) {
    Zantor::checkedDimensionality(std::any_cast<Zantor::Size>(value));
}

void positiveFraction(const std::any& value) {
    const auto fraction = std::any_cast<Zantor::Real>(value);
    ZT_REQUIRE(fraction > 0.0 && fraction <= 1.0, fraction << " is not a fraction: it must be above 0 and at most 1");
}

void unitInterval(const std::any& value) {
    const auto number = std::any_cast<Zantor::Real>(value);
    ZT_REQUIRE(number >= 0.0 && number <= 1.0, number << " is outside [0;1]");
}

namespace {

/// A SABR parameter is checked unless it is left out, where the fit takes a guess of its own.
bool givenParameter(const std::any& value) {
    // nullReal marks a parameter left out. The range rules must not see it, for they would judge
    // the marker as if it were a number that the user gave.
    return std::any_cast<Zantor::Real>(value) != Zantor::nullReal;
}

} // namespace

// Alpha must be strictly positive when given, whereas nu may be 0 and beta may take either end of
// [0;1].
void sabrAlpha(const std::any& value) {
    if (givenParameter(value))
        positive(value);
}

void sabrBeta(const std::any& value) {
    if (givenParameter(value))
        unitInterval(value);
}

void sabrNu(const std::any& value) {
    if (givenParameter(value))
        notNegative(value);
}

void sabrRho(const std::any& value) {
    const auto rho = std::any_cast<Zantor::Real>(value);
    // Both ends are refused, not only what lies beyond them: the usual SABR formula divides by 1 -
    // rho, which is 0 at 1.
    if (givenParameter(value))
        ZT_REQUIRE(rho > -1.0 && rho < 1.0, rho << " is not a correlation: it must be above -1 and below 1");
}

constexpr Zantor::Real finestFitErrorTolerance = std::numeric_limits<Zantor::Real>::epsilon();

void fitErrorTolerance(const std::any& value) {
    const auto tolerance = std::any_cast<Zantor::Real>(value);
    ZT_REQUIRE(tolerance >= finestFitErrorTolerance,
               tolerance << " is not a tolerance of an error in volatility: it must be at least "
                         << finestFitErrorTolerance);
}

void discountJump(const std::any& value) {
    const auto jump = std::any_cast<Zantor::Real>(value);
    // The reciprocal test refuses the very smallest doubles: 1e-309 is above 0, but 1 divided by
    // it overflows to infinity. A factor of 1, no jump at all, is allowed.
    ZT_REQUIRE(jump > 0.0 && jump <= 1.0 && std::isfinite(1.0 / jump),
               jump << " is no factor of a discount (above 0, at most 1, and large enough that a discount divided by "
                       "it is finite)");
}

std::function<void(double)> positiveGrowth(const Ravlin::OtherArguments& others) {
    // The other arguments are read now and captured by value, so the returned function does not
    // refer to others after this call. Each rate is then judged under the conventions given with
    // it, since whether its growth is positive depends on them.
    const auto compounding = others.get<Zantor::Compounding>("Compounding");
    const auto frequency = others.get<Zantor::Frequency>("Frequency");
    return [=](double rate) { Zantor::InterestRate::checkGrowth(rate, compounding, frequency, "rate"); };
}

// The instrument decides whether the engine suits it; running the check inside blaming puts the
// argument's name on a refusal.
void requireEngineFor(const Zantor::Instrument& instrument, const Zantor::PricingEngine& engine, const char* argument) {
    blaming(argument, [&] { instrument.checkEngine(engine); });
}

void requireCompoundingFrequency(Zantor::Compounding compounding, Zantor::Frequency frequency) {
    blaming("Frequency", [&] { Zantor::InterestRate::checkConventions(compounding, frequency); });
}

// Puts the argument's name before a reason raised elsewhere: with "Frequency" the text reads
// "argument 'Frequency': " followed by that reason.
void failAs(const char* argument, const std::exception& reason) {
    ZT_FAIL("argument '" << argument << "': " << reason.what());
}

// An empty function stands for no rule, so a negative figure is refused under Abcd alone, in
// whatever case the name is typed. The lambda is needed because the result takes a double, while
// notNegative takes a std::any.
std::function<void(double)> volatilityUnderAbcd(const Ravlin::OtherArguments& others) {
    if (!Ravlin::CaseInsensitiveEqual()(others.get<std::string>("InterpolationType"), "Abcd"))
        return {};
    return [](double volatility) { notNegative(volatility); };
}

std::function<void(double)> timeUnderAbcd(const Ravlin::OtherArguments& others) {
    if (!Ravlin::CaseInsensitiveEqual()(others.get<std::string>("InterpolationType"), "Abcd"))
        return {};
    return [](double time) { notNegative(time); };
}

// With FloatingStrike TRUE no rule of sign applies and the function is empty; with FALSE a
// negative volatility is refused.
std::function<void(double)> volatilityUnlessFloating(const Ravlin::OtherArguments& others) {
    if (others.get<bool>("FloatingStrike"))
        return {};
    return [](double volatility) { notNegative(volatility); };
}

Zantor::Date requireFromReference(Zantor::Date reference, Zantor::Date date, const char* argument) {
    // A null reference stands for the evaluation date, and the message says which of the two the
    // date was compared with. The reference date itself passes. The date is returned unchanged, so
    // that a caller can check and use it in one expression.
    const Zantor::Date from = Zantor::orEvaluationDate(reference);
    ZT_REQUIRE(date >= from, "argument '" << argument << "': " << date << " is before the "
                                          << (reference.isNull() ? "evaluation" : "reference") << " date, " << from);
    return date;
}

Zantor::Date requireFromReference(const Zantor::TermStructure& structure, Zantor::Date date, const char* argument) {
    return requireFromReference(structure.referenceDate(), date, argument);
}

void requireUpToLastDate(const Zantor::TermStructure& structure, Zantor::Date date, const char* argument,
                         bool extrapolate) {
    // Permission may come from the call or from the structure, and the date is compared where
    // neither gives it. The last date itself passes.
    ZT_REQUIRE(extrapolate || structure.allowsExtrapolation() || date <= structure.maxDate(),
               "argument '" << argument << "': " << date << " is after the last date of the structure, "
                            << structure.maxDate() << ", and extrapolation is not allowed");
}

void requireWithinStrikes(const Zantor::VolatilityTermStructure& structure, double strike, const char* argument,
                          bool extrapolate) {
    // Works as requireUpToLastDate does, but with two bounds, and a strike equal to either is
    // accepted.
    ZT_REQUIRE(extrapolate || structure.allowsExtrapolation() ||
                   (strike >= structure.minStrike() && strike <= structure.maxStrike()),
               "argument '" << argument << "': " << strike << " is outside the strikes of the structure, ["
                            << structure.minStrike() << ", " << structure.maxStrike()
                            << "], and extrapolation is not allowed");
}

namespace {

// One template for dates and numbers, so that both are refused in the same words. With sameDay
// false an end equal to the start fails too: the message then says "is on" and adds that the end
// must come after the start.
template <class Value>
void requireOrdered(const Value& start, const char* startArgument, const Value& end, const char* endArgument,
                    bool sameDay) {
    ZT_REQUIRE(end > start || (sameDay && end == start),
               "argument '" << endArgument << "': " << end << (end == start ? " is on " : " is before ")
                            << startArgument << ", " << start << (sameDay ? "" : ": it must be after it"));
}

} // namespace

void requireEndAfterStart(Zantor::Date start, const char* startArgument, Zantor::Date end, const char* endArgument,
                          bool sameDay) {
    requireOrdered(start, startArgument, end, endArgument, sameDay);
}

void requireEndAfterStart(double start, const char* startArgument, double end, const char* endArgument,
                          bool sameDay) {
    requireOrdered(start, startArgument, end, endArgument, sameDay);
}

// The caller passes the point of the failed answer as text, so this serves a date, a time or any
// other value that it can write out.
void failAt(const char* argument, const std::string& value, const std::exception& reason) {
    const std::string text = "argument '" + std::string(argument) + "': no answer at " + value + ": " + reason.what();
    // A move of a date past the span of dates is raised as one again, so that the frame may name its period.
    if (const auto* moved = dynamic_cast<const Zantor::DateOutOfRange*>(&reason))
        throw Zantor::DateOutOfRange(text, moved->from(), moved->length(), moved->units());
    ZT_FAIL(text);
}

// A null date is an object's way of saying that it has none to give. It is turned into an error
// here, so that it does not reach the worksheet as if it were a date; any other answer is handed
// through.
Zantor::Date requireAnswered(Zantor::Date answer, const char* argument, Zantor::Date given) {
    ZT_REQUIRE(!answer.isNull(),
               "argument '" << argument << "': no date answers " << given
                            << ": it lies beyond the dates of the object");
    return answer;
}

Zantor::Date requireCouponAnswered(Zantor::Date answer, const Zantor::Leg& flows, const char* what,
                                   const char* argument, Zantor::Date given) {
    // Separates two causes of a null answer. A leg without a single coupon can answer no date, so
    // the object is blamed; a leg with coupons leaves the blame to requireAnswered, which names
    // the date's argument. The flows are walked only when the answer is null.
    ZT_REQUIRE(!answer.isNull() || std::ranges::any_of(flows, [](const auto& flow) { return flow->asCoupon(); }),
               "argument 'ObjectId': the " << what << " pays no coupon, so that no coupon's date answers " << given);
    return requireAnswered(answer, argument, given);
}

void refuseGuess(Zantor::Real guess, const Zantor::GuessOutsideRange& outside) {
    ZT_FAIL("argument 'Guess': " << guess << " is not inside the search range: it must be above " << outside.lower()
                                 << " and below " << outside.upper());
}

namespace {

/// A search from another guess than the one given, tried only once the given one has failed.
struct OtherStart {
    Zantor::Real guess;
    // Points to the caller's function without owning it, so an OtherStart must not outlive the
    // call that it is made for.
    const std::function<Zantor::Real(Zantor::Real guess)>* search;

    // Throws the figure away and keeps whether there was one: the answer from this start serves to
    // word the error, and is not returned in place of the one asked for.
    bool finds() const {
        try {
            (*search)(guess);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
};

/// The search's answer, or a refusal of the target that no search found from `from()`, such as "from the Guess, 0.05",
/// which is worked out only then. The Guess is refused in its place where it is the cause: a `guess` of the user's
/// outside the range searched (a null one, which the search chose itself, is not), or one from which the search fails
/// where it finds the figure from `usual`, the guess that the function takes by default.
template <class From>
Zantor::Real searchedFrom(const char* sought, const char* targetArgument, Zantor::Real target, From from,
                          Zantor::Real guess, const std::function<Zantor::Real()>& search,
                          std::optional<OtherStart> usual = std::nullopt) {
    try {
        // A search that succeeds ends here, so neither the text of from() nor the second search
        // costs anything on the usual path.
        return search();
    } catch (const std::exception& e) {
        if (const auto* outside = dynamic_cast<const Zantor::GuessOutsideRange*>(&e);
            outside && guess != Zantor::nullReal)
            refuseGuess(guess, *outside);
        // The guesses are compared first, so that a search which has just failed is not run again
        // from the same start. If it fails from 0.9 and succeeds from a default of 0.05, the Guess
        // is blamed; if it fails from both, the target is.
        if (usual && usual->guess != guess && usual->finds())
            ZT_FAIL("argument 'Guess': no " << sought << " found for " << target << " " << from()
                                            << ", though one is found from the default guess, " << usual->guess
                                            << ": " << e.what());
        ZT_FAIL("argument '" << targetArgument << "': no " << sought << " found for " << target << " " << from()
                             << ": " << e.what());
    }
}

std::string fromTheGuess(Zantor::Real guess) {
    // A stream writes 0.05 as it is, where std::to_string would pad it to 0.050000, and it matches
    // how the target is written in the same message.
    std::ostringstream text;
    text << "from the Guess, " << guess;
    return std::move(text).str();
}

} // namespace

Zantor::Real searched(const char* sought, const char* targetArgument, Zantor::Real target, Zantor::Real guess,
                      const std::function<Zantor::Real()>& search) {
    // No default guess is passed on, so a failure is put down to the target unless the guess lies
    // outside the range searched.
    return searchedFrom(sought, targetArgument, target, [guess] { return fromTheGuess(guess); }, guess, search);
}

Zantor::Real searched(const char* sought, const char* targetArgument, Zantor::Real target, Zantor::Real guess,
                      Zantor::Real usualGuess, const std::function<Zantor::Real(Zantor::Real guess)>& search) {
    // The search takes its guess as a parameter here, so that one function serves twice: bound to
    // the user's guess for the first attempt, and by address for a second one from usualGuess. It
    // belongs to the caller and lives through both.
    return searchedFrom(
        sought, targetArgument, target, [guess] { return fromTheGuess(guess); }, guess,
        [&] { return search(guess); }, OtherStart{usualGuess, &search});
}

Zantor::Real searched(const char* sought, const char* targetArgument, Zantor::Real target, const char* terms,
                      Zantor::Real guess, const std::function<Zantor::Real()>& search) {
    // For a search whose failure is better explained by its other terms than by a guess: with
    // terms as "dates" the message reads "with these dates". A null guess is not blamed for
    // leaving the range.
    return searchedFrom(sought, targetArgument, target, [terms] { return std::string("with these ") + terms; }, guess,
                        search);
}

void coveredByEcbDates(const std::any& value) {
    // A null date is replaced by the evaluation date before the comparison. The first and the last
    // known dates both pass.
    const Zantor::Date date = Zantor::orEvaluationDate(std::any_cast<Zantor::Date>(value));
    requireNotBeforeEcbDates(date, 0);
    const Zantor::Date last = Zantor::ECB::lastKnownDate();
    ZT_REQUIRE(date <= last,
               date << " is after the last known ECB date, " << last << ": ECB dates after it are unknown");
}

void followedByEcbDate(const std::any& value) {
    const Zantor::Date date = Zantor::orEvaluationDate(std::any_cast<Zantor::Date>(value));
    // The day before the first known date still has a known date after it, and so passes. The last
    // known date has none, which is why the test below is strict where coveredByEcbDates lets it
    // through.
    requireNotBeforeEcbDates(date, 1);
    const Zantor::Date last = Zantor::ECB::lastKnownDate();
    ZT_REQUIRE(date < last, date << " is not before the last known ECB date, " << last
                                 << ": ECB dates after it are unknown");
}

void immCode(const std::any& value) {
    const auto& code = std::any_cast<const std::string&>(value);
    // An empty code is reported as missing, which tells more than a refusal that quotes nothing.
    if (code.empty())
        failEmpty();
    ZT_REQUIRE(Zantor::IMM::isIMMcode(code, false), "'" << code << "' is not an IMM code, such as H6");
}

void yearOfTheDates(const std::any& value) {
    const auto year = std::any_cast<Zantor::Year>(value);
    ZT_REQUIRE(year >= Zantor::Date::minYear && year <= Zantor::Date::maxYear,
               year << " is outside the years of the dates, " << Zantor::Date::minYear << " to "
                    << Zantor::Date::maxYear);
}

void leapYearOfTheTable(const std::any& value) {
    // The table refuses a year that it does not hold, in its own words.
    static_cast<void>(Zantor::Date::isLeap(std::any_cast<Zantor::Year>(value)));
}

// Weekday ordinals end at 5, since a month of at most 31 days holds no weekday six times.
void failWeekdayOrdinal(std::size_t nth) {
    ZT_FAIL(nth << " is not an ordinal number of a weekday in a month: it must be from 1 to 5");
}

void realCurrency(const std::any& value) {
    ZT_REQUIRE(!std::any_cast<const Zantor::Currency&>(value).empty(),
               "it names no currency: one such as USD is needed");
}

// A negative number passes, and -0.0 does not, since it compares equal to 0.0.
void nonZero(const std::any& value) {
    const auto number = std::any_cast<Zantor::Real>(value);
    ZT_REQUIRE(number != 0.0, number << " is not allowed: it must not be zero");
}

namespace {

void requireAmount(Zantor::Real amount) {
    // min() is the smallest positive normal double, about 2.2e-308, and not the most negative
    // number. Smaller ones lose digits, so 1e-310 is refused like 0. The size is what counts, so
    // -5 passes.
    ZT_REQUIRE(std::abs(amount) >= std::numeric_limits<Zantor::Real>::min(),
               amount << " is not an amount: it must not be zero, nor so small that its fractions vanish");
}

} // namespace

void nonZeroAmount(const std::any& value) {
    requireAmount(std::any_cast<Zantor::Real>(value));
}

void nonZeroAmounts(const std::any& value) {
    const auto& amounts = std::any_cast<const std::vector<Zantor::Real>&>(value);
    // Tested before the loop, which would let an empty list through without a word.
    if (amounts.empty())
        failEmpty();
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        try {
            requireAmount(amounts[i]);
        } catch (const std::exception& e) {
            ZT_FAIL(e.what() << " (element " << i + 1 << ")");
        }
    }
}

void positiveAmount(const std::any& value) {
    const auto amount = std::any_cast<Zantor::Real>(value);
    // Compared without std::abs, unlike requireAmount, so that negative amounts fail along with
    // zero and the tiniest ones.
    ZT_REQUIRE(amount >= std::numeric_limits<Zantor::Real>::min(),
               amount << " is not positive, or so small that its fractions vanish");
}

// Zero passes as a value of its own, while a factor that is not zero must be large enough to
// divide by: 1 divided by 1e-309 is already infinite. An empty list passes.
void factorsOrZero(const std::any& value) {
    const auto& factors = std::any_cast<const std::vector<Zantor::Real>&>(value);
    for (std::size_t i = 0; i < factors.size(); ++i)
        ZT_REQUIRE(factors[i] == 0.0 || std::abs(factors[i]) >= std::numeric_limits<Zantor::Real>::min(),
                   factors[i] << " in element " << i + 1 << " is too small to divide by: it must be 0 or at least "
                              << std::numeric_limits<Zantor::Real>::min() << " in size");
}

// An omitted number arrives as nullReal, so it is reported as missing and not as a value out of
// range.
void givenNumber(const std::any& value) {
    if (std::any_cast<Zantor::Real>(value) == Zantor::nullReal)
        failEmpty();
}

void rateSpread(const std::any& value) {
    // Catches a spread typed in the wrong unit: 50, meant as basis points, is refused, while
    // 0.005, the same 50 basis points as a fraction, passes.
    const auto spread = std::any_cast<Zantor::Real>(value);
    ZT_REQUIRE(std::abs(spread) <= 1.0, spread << " is no spread over a rate: it must be between -1 and 1, 10,000 "
                                                  "basis points either way");
}

void ecbDate(const std::any& value) {
    // The span goes first, so that a date past the known ones is reported as beyond what is known,
    // and not as a date that starts no maintenance period.
    coveredByEcbDates(value);
    const Zantor::Date date = Zantor::orEvaluationDate(std::any_cast<Zantor::Date>(value));
    ZT_REQUIRE(Zantor::ECB::isECBdate(date), date << " is not an ECB date, the start of a maintenance period");
}

// Returns nothing when the edit holds, and the reason for its failure once putBack has been run.
// An exception of a type that the last two handlers do not name goes on to the caller, also after
// putBack.
std::optional<std::string> madeOrPutBack(const std::function<void()>& make, const std::function<void()>& putBack) {
    try {
        make();
        return std::nullopt;
    } catch (...) {
        // Every object took the edit as it stood before, so putting it back fails only where one of them fails
        // whatever the edit; the first failure is the one to report.
        try {
            putBack();
        } catch (...) {
        }
        // Once the inner handler has ended, the first exception is again the one being handled,
        // and the bare throw raises it anew so that its type can be told. NotificationFailure is
        // named first because handlers are tried in order, and its own reason() is wanted over the
        // general text.
        try {
            throw;
        } catch (const Zantor::NotificationFailure& e) {
            return e.reason();
        } catch (const std::exception& e) {
            return e.what();
        }
    }
}

} // namespace ZantorAddin::Checks
