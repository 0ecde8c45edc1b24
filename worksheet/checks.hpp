#pragma once

// Rules of an argument beyond what its kind refuses, declared with `checkedBy`. They hold whoever gives the value: a
// cell, a setter, a file or a rebuild, so that a file holds nothing that a cell may not. A failure is reported under
// the argument's name.

#include "zt/cashflows/cashflow.hpp"
#include "zt/compounding.hpp"
#include "zt/time/date.hpp"
#include "zt/time/period.hpp"

#include <any>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace Ravlin {
struct Choices;
class OtherArguments;
} // namespace Ravlin

namespace Zantor {
class GuessOutsideRange;
class Instrument;
class PricingEngine;
class Schedule;
class TermStructure;
class VolatilityTermStructure;
} // namespace Zantor

namespace ZantorAddin::Checks {

/// A number above zero, such as an accuracy whose solver has no upper bound.
void positive(const std::any& value);
/// A number that is not negative.
void notNegative(const std::any& value);
/// A number that a formula squares, or multiplies by a number of its own size, such as a coefficient of a volatility
/// whose covariances hold its square: one whose square is finite.
void finiteSquare(const std::any& value);
/// A number that is not negative and whose square is finite, such as a volatility that enters a fit as its variance.
void notNegativeWithFiniteSquare(const std::any& value);
/// A positive number whose square is finite, such as a radius, or a forward that a formula multiplies by a strike
/// near it.
void positiveWithFiniteSquare(const std::any& value);

/// The accuracy of a root search for a rate, a volatility or a standard deviation: positive and no coarser than a
/// basis point, beyond which the search stops about its first guess.
void searchAccuracy(const std::any& value);
/// The accuracy of a bootstrap, with its own bound.
void bootstrapAccuracy(const std::any& value);

/// The absolute precision of the integral over strikes by which a CMS coupon is replicated with swaptions. The integral
/// is of the size of a rate times an annuity, of order one at most, and its two Kronrod estimates are sums of terms of
/// that size: they cannot agree closer than the rounding of such a sum, the machine epsilon, so a finer precision is
/// never met and every coupon priced with it fails. The price is the integral over the annuity, and so wrong by about
/// as much as the precision: beyond a basis point it loses the convexity adjustment that the pricer is for.
void integrationPrecision(const std::any& value);

[[noreturn]] void failZeroCount();
[[noreturn]] void failSearchEvaluations(std::size_t count);

/// The most evaluations of a root search's function. The two ends of the first bracket count, so a search allowed
/// fewer than three has none left to look inside it and fails wherever no end is itself the root.
inline constexpr std::size_t fewestSearchEvaluations = 3;
template <class Count>
void searchEvaluations(const std::any& value) {
    if (const auto count = std::any_cast<Count>(value); count < fewestSearchEvaluations)
        failSearchEvaluations(count);
}

/// A count of at least one.
template <class Count>
void positiveCount(const std::any& value) {
    if (std::any_cast<Count>(value) == 0)
        failZeroCount();
}

/// A period from a start that may not lie before it: zero or longer.
void notNegativePeriod(const std::any& value);
/// A length or step: longer than zero.
void positivePeriod(const std::any& value);

[[noreturn]] void failEmpty();

/// An object that the function cannot do without, though a cell may omit it.
template <class Pointer>
void given(const std::any& value) {
    if (!std::any_cast<const Pointer&>(value))
        failEmpty();
}

[[noreturn]] void failTooFew(std::size_t count, std::size_t fewest);

/// A list of two elements or more.
template <class List>
void atLeastTwo(const std::any& value) {
    if (const std::size_t count = std::any_cast<const List&>(value).size(); count < 2)
        failTooFew(count, 2);
}

/// A required list, which omitted would be empty. A matrix of numbers without a default needs none: its kind refuses
/// it empty.
template <class List>
void nonEmpty(const std::any& value) {
    if (std::any_cast<const List&>(value).empty())
        failEmpty();
}

/// The times of a market model's rates, as its library checks them: one at least, the first positive, each later than
/// the one before.
void increasingTimes(const std::any& value);
/// The same, two at least.
void twoOrMoreIncreasingTimes(const std::any& value);
/// The same, or none, where none stands for times that the object takes of its own.
void increasingTimesUnlessOmitted(const std::any& value);
/// A list of numbers, such as the nodes of an axis, each above the one before it: "-1 in element 3 is not above 2 in
/// element 2: the values must increase".
void increasing(const std::any& value);
/// The same, one at least, such as an axis of a grid.
void nonEmptyIncreasing(const std::any& value);
/// The same, two at least, such as the strike spreads of a smile.
void twoOrMoreIncreasing(const std::any& value);
/// A list of dates, one at least, each after the one before it, such as the nodes of a curve: "January 1st, 1901 in
/// element 5 is not after March 13th, 2024 in element 4: the values must increase".
void nonEmptyIncreasingDates(const std::any& value);
/// The same, two at least.
void twoOrMoreIncreasingDates(const std::any& value);
/// A list of dates, each after the one before it, or none, such as the dates of a schedule given as they stand.
void increasingDates(const std::any& value);
/// A list of tenors, one at least, the first longer than zero and each after the one before, such as the expiries of
/// a volatility structure: "2Y in element 3 is not after 2Y in element 2: the values must increase".
void tenors(const std::any& value);
/// The same, two at least, such as the tenors of a swaption cube.
void twoOrMoreTenors(const std::any& value);
/// A list of numbers each above zero, such as prices: "-1 is not positive in element 5".
void positiveEach(const std::any& value);
/// The same, one at least, such as the strikes of a lognormal smile.
void nonEmptyPositive(const std::any& value);
/// A list of numbers each above zero and above the one before it, such as the strikes of a lognormal smile that is
/// read between its points: "0 is not positive in element 1".
void increasingPositive(const std::any& value);
/// A list of numbers none of which is negative, such as outstanding amounts: "-1 is negative in element 2".
void notNegativeEach(const std::any& value);
/// The same, one at least, such as a curve's hazard rates.
void nonEmptyNotNegative(const std::any& value);
/// A list of volatilities, one at least, each not negative and with a finite square, as a covariance holds it: "1e+308
/// is too large: its square is not a finite number in element 3".
void volatilities(const std::any& value);
/// The discount factors of a curve at its dates, one at least: the first 1, at the reference date, and each positive.
void curveDiscounts(const std::any& value);
/// The accrual periods of a market model's rates, each positive.
void positiveTaus(const std::any& value);
/// The weights of samples, none negative.
void notNegativeWeights(const std::any& value);

/// A percentile as a fraction of the samples: above zero and at most one.
void percentileFraction(const std::any& value);
/// A percentile of a distribution without ends, such as the normal: above zero and below one.
void openPercentile(const std::any& value);
/// A percentile counted from the top of a distribution without ends: above zero and below one, and far enough from 0
/// that its complement is below one.
void openTopPercentile(const std::any& value);
/// The confidence level of a value at risk, an expected shortfall or a potential upside: from 0.9 up to, and not
/// including, 1, the tail that such figures describe.
void confidenceLevel(const std::any& value);

/// A matrix that a decomposition takes for symmetric, of which it reads one triangle: each entry no further from its
/// mirror than 1e-12 times the matrix's largest entry in size, which takes the rounding of a matrix worked out in two
/// orders, or of a correlation matrix written to twelve decimals: "the matrix is not symmetric: row 2, column 1 holds
/// 0.2, row 1, column 2 holds 0.5". A matrix that is not square is left to the decomposition to refuse.
void symmetricMatrix(const std::any& value);

/// A schedule generated from a rule, which alone has the terms that `lacking` names where one made from a list of
/// dates is refused: "the schedule was made from a list of dates, and has no rule: give one that ztSchedule makes".
void requireGenerated(const Zantor::Schedule& schedule, const char* lacking);
/// What a schedule made from a list of dates lacks where its periods are asked as regular or stubs.
inline constexpr const char* stubsUntold = "tenor by which to tell its regular periods from its stubs";

/// A schedule whose periods a leg can tell regular from stubs: one generated from a rule, with a tenor. One made from
/// a list of dates has none. An omitted one, which stands for a schedule of the object's own, is taken.
void generatedSchedule(const std::any& value);

/// The code of an ECB maintenance period: three letters of a month and two digits of a year, such as MAR10.
void ecbCode(const std::any& value);

/// The number of coordinates of a sequence generator: from one to the most that a generator takes.
void dimensionality(const std::any& value);

/// The spread between the two strikes of a call or put spread, K - gap/2 and K + gap/2 about a strike K (K and K + gap
/// on one side of it), that replicates a digital as (C(K−) − C(K+)) / gap from two coupon rates C: at least ε^(2/3)
/// ≈ 3.7e-11, ε the machine epsilon. Each rate, at most 1, is rounded by about ε, which the division turns into an
/// error ε/gap, against the replication's own error of order gap² (gap for a spread on one side) for rates and a
/// smile of order one. Below ε^(2/3) the rounding alone passes ε^(1/3) ≈ 6e-6, the replication error of a gap as
/// wide as ε^(1/6) ≈ 0.25 %: a finer gap only makes the digital worse, and at ε itself the difference is all noise.
void strikeGap(const std::any& value);
/// ε^(2/3), the finest gap that `strikeGap` takes.
Zantor::Real finestStrikeGap();

/// A probability at which an inverse distribution without ends has a quantile: above 0 and below 1. At 0 and 1 the
/// quantile is minus and plus infinity, which is no number.
void openProbability(const std::any& value);

/// A share of a whole: above zero and at most one.
void positiveFraction(const std::any& value);

/// A number from zero to one, both included, such as a long-term correlation.
void unitInterval(const std::any& value);

/// The parameters of a SABR smile: alpha above zero, beta from 0 to 1, nu not negative and rho a correlation, above -1
/// and below 1: "2 is not a correlation: it must be above -1 and below 1". A fit's guess left out, which stands for the
/// fit's own, passes.
void sabrAlpha(const std::any& value);
void sabrBeta(const std::any& value);
void sabrNu(const std::any& value);
void sabrRho(const std::any& value);

/// The largest error in volatility that a fit may leave: no finer than the machine epsilon, the rounding of a
/// volatility of order one, below which only an exact fit would pass and any other is refused when first read.
void fitErrorTolerance(const std::any& value);

/// A jump of a curve's discount factors, a factor above 0 and at most 1 by which the curve's discounts are multiplied
/// past its date, and not so small that a discount divided by it is no longer finite.
void discountJump(const std::any& value);

// Rules for a number that another argument decides, declared with `checkedWithOthersBy`: given the other arguments'
// values, each returns the rule for the number, or none where they leave it free.

/// A rate compounded as Compounding and Frequency say, whose growth factor 1 + r/f over a period must be positive.
std::function<void(double)> positiveGrowth(const Ravlin::OtherArguments& others);

/// A rate compounded over periods needs a number of them a year, which NoFrequency and Once are not: "argument
/// 'Frequency': NoFrequency has no periods a year for a compounded rate; give one such as Annual".
void requireCompoundingFrequency(Zantor::Compounding compounding, Zantor::Frequency frequency);
/// A point of an interpolation of InterpolationType Abcd, a volatility's shape: a volatility, not negative.
std::function<void(double)> volatilityUnderAbcd(const Ravlin::OtherArguments& others);
/// A node of an interpolation of InterpolationType Abcd, an expiry, over whose span from now the volatility is a mean:
/// not negative.
std::function<void(double)> timeUnderAbcd(const Ravlin::OtherArguments& others);
/// A volatility spread of a smile, which with FloatingStrike FALSE is the volatility itself: then not negative.
std::function<void(double)> volatilityUnlessFloating(const Ravlin::OtherArguments& others);

// Rules that hold between an argument and the object that it is given to, or another argument: the body applies them,
// since only it has both, and a refusal names the argument as the rules above do, "argument 'EndDate': ...".

/// The date given as `argument`, on `reference` or after it, where what it is given to begins: "argument 'OptionDate':
/// March 12th, 2014 is before the reference date, March 13th, 2014". A null `reference` stands for the evaluation date,
/// and is named so.
Zantor::Date requireFromReference(Zantor::Date reference, Zantor::Date date, const char* argument);
/// A date on a term structure: on its reference date or after it, where the structure begins.
Zantor::Date requireFromReference(const Zantor::TermStructure& structure, Zantor::Date date, const char* argument);

/// A date on a term structure no later than its last date, unless the call (`extrapolate`) or the structure allows
/// extrapolation: "argument 'OptionDate': January 1st, 2100 is after the last date of the structure, March 13th,
/// 2017, and extrapolation is not allowed".
void requireUpToLastDate(const Zantor::TermStructure& structure, Zantor::Date date, const char* argument,
                         bool extrapolate);
/// A strike within a volatility structure's strikes, unless the call (`extrapolate`) or the structure allows
/// extrapolation: "argument 'Strike': 0.09 is outside the strikes of the structure, [0.01, 0.05], and extrapolation is
/// not allowed".
void requireWithinStrikes(const Zantor::VolatilityTermStructure& structure, double strike, const char* argument,
                          bool extrapolate);

/// An engine, given as `argument` to the constructor of `instrument`, that prices instruments of its kind: one of
/// another family is refused as the setter refuses it, "argument 'PricingEngineID': wrong engine type".
void requireEngineFor(const Zantor::Instrument& instrument, const Zantor::PricingEngine& engine, const char* argument);

/// The end of a span: after its start, or on it where `sameDay` is admitted: "argument 'EndDate': March 12th, 2014 is
/// on StartDate, March 12th, 2014: it must be after it". The start may be another argument or a date of an object,
/// such as "the settlement date of Bond".
void requireEndAfterStart(Zantor::Date start, const char* startArgument, Zantor::Date end, const char* endArgument,
                          bool sameDay = false);
/// The same for times in years.
void requireEndAfterStart(double start, const char* startArgument, double end, const char* endArgument,
                          bool sameDay = false);

/// Fails with what `reason` says, under the name of `argument`: "argument 'Matrix': input matrix is not positive
/// definite: its pivot in row 2 is -3".
[[noreturn]] void failAs(const char* argument, const std::exception& reason);

/// What `make()` gives, where whatever it refuses is the value of one argument, such as the matrix that a
/// decomposition is given once the others are checked: a refusal is reported under that argument's name.
template <class Make>
auto blaming(const char* argument, Make&& make) -> decltype(make()) {
    try {
        return make();
    } catch (const std::exception& e) {
        failAs(argument, e);
    }
}

/// A move of a date past the span of dates stays one, so that the period that moved it may be named.
[[noreturn]] void failAt(const char* argument, const std::string& value, const std::exception& reason);

/// A date that an object answers for the date `given` as `argument`, such as the previous date of a schedule; a null
/// answer, where the object has none, is refused at that date, which is the one that an omitted argument stands for
/// where it is omitted: "argument 'RefDate': no date answers March 1st, 2000: it lies beyond the dates of the object".
Zantor::Date requireAnswered(Zantor::Date answer, const char* argument, Zantor::Date given);
/// The same for a date of the coupon current at `given`, of the flows of a `what` ("bond", "leg") given as ObjectId:
/// where none of them is a coupon, the refusal says so, "argument 'ObjectId': the bond pays no coupon, so that no
/// coupon's date answers March 19th, 2014".
Zantor::Date requireCouponAnswered(Zantor::Date answer, const Zantor::Leg& flows, const char* what,
                                   const char* argument, Zantor::Date given);

/// What `work` gives, or, where it fails with a `Caught`, a refusal at the argument's value, with the failure's
/// reason after it.
template <class Caught, class Value, class Work>
auto refusedAtValueOn(const char* argument, const Value& value, Work work) {
    try {
        return work();
    } catch (const Caught& e) {
        std::ostringstream shown;
        shown << value;
        failAt(argument, shown.str(), e);
    }
}

/// What `make` builds from dates that the argument `argument` gives or fixes, where a date that it works out from
/// them would leave the span of dates: it is refused at the argument's value, "argument 'EndDate': no answer at
/// December 31st, 2199: year 2200 out of bounds. It must be in [1901,2199]".
template <class Value, class Make>
auto withinDates(const char* argument, const Value& value, Make make) {
    return refusedAtValueOn<Zantor::OutsideTheDates>(argument, value, make);
}

/// The answer of an object at the argument `argument`, whose failure only the object can tell, such as a time outside
/// a curve's range or a yield at which flows are worth nothing: it is refused at the argument's value, "argument
/// 'OptionTime': no answer at -1: ...", followed by the object's reason.
template <class Value, class Answer>
auto answeredAt(const char* argument, const Value& value, Answer answer) {
    return refusedAtValueOn<std::exception>(argument, value, answer);
}

/// The refusal of a Guess outside the range that its search brackets: "argument 'Guess': 0 is not inside the search
/// range: it must be above 0 and below 24".
[[noreturn]] void refuseGuess(Zantor::Real guess, const Zantor::GuessOutsideRange& outside);

/// The `sought` figure, such as "yield", that `search` finds for the `target` given as `targetArgument`, from the
/// Guess argument's `guess`. Where there is none, or the search cannot find it, it is refused by the target with both
/// values and the search's reason: "argument 'NPV': no yield found for 1234.5 from the Guess, 0.05: ...". A guess
/// outside the range that the search brackets is refused by the Guess: "argument 'Guess': 0 is not inside the search
/// range: it must be above 1e-07 and below 4".
Zantor::Real searched(const char* sought, const char* targetArgument, Zantor::Real target, Zantor::Real guess,
                      const std::function<Zantor::Real()>& search);
/// The same for a search that `search` makes from the guess that it is given, where the function takes `usualGuess`
/// by default. A search that fails from `guess` is tried again from `usualGuess`, and where that finds the figure the
/// Guess is the cause and is refused: "argument 'Guess': no yield found for 101 from the Guess, -1, though one is
/// found from the default guess, 0.05: ...".
Zantor::Real searched(const char* sought, const char* targetArgument, Zantor::Real target, Zantor::Real guess,
                      Zantor::Real usualGuess, const std::function<Zantor::Real(Zantor::Real guess)>& search);
/// The same for a search whose failure only all of `terms` together explain: "argument 'OptionPrice': no StdDev found
/// for 0.5 with these OptionType, Strike, ...: ...". A `guess` of the user's, where it is not null, is refused by the
/// Guess where it lies outside the range searched.
Zantor::Real searched(const char* sought, const char* targetArgument, Zantor::Real target, const char* terms,
                      Zantor::Real guess, const std::function<Zantor::Real()>& search);

/// A date whose maintenance period the table of ECB dates covers: neither before its first date nor after its last.
/// Omitted, the evaluation date.
void coveredByEcbDates(const std::any& value);
/// A date after which the table of ECB dates knows the next one: before its last date, and no earlier than the day
/// before its first, so that no unknown date can lie between the two. Omitted, the evaluation date.
void followedByEcbDate(const std::any& value);

/// The code of an IMM contract, of the main cycle or a serial one, such as H6 or F7.
void immCode(const std::any& value);

/// A year of the span of dates, from 1901 to 2199: "2200 is outside the years of the dates, 1901 to 2199", for a
/// year that names a date.
void yearOfTheDates(const std::any& value);

/// A year of the table of leap years, from 1900 to 2200, the year before and the year after the span of dates:
/// "year outside valid range: 2201 is not from 1900 to 2200".
void leapYearOfTheTable(const std::any& value);

/// The time steps of a tree or a finite-difference grid: at least 2, which a tree needs for its Greeks and a grid for
/// a price that does not ring ("at least 2 time steps required, 1 not allowed"), and at most the 100,000 that an engine
/// takes ("timeSteps must be at most 100000, 100001 not allowed"); below 1, "timeSteps must be positive, 0 not
/// allowed".
void timeSteps(const std::any& value);

[[noreturn]] void failWeekdayOrdinal(std::size_t nth);

/// Which of a month's weekdays of one name: from the first to the fifth.
template <class Count>
void weekdayOrdinal(const std::any& value) {
    if (const auto nth = std::any_cast<Count>(value); nth < 1 || nth > 5)
        failWeekdayOrdinal(nth);
}

/// A currency that is one: NoCurrency and its synonyms, which the currency texts hold for what has no currency, are
/// refused.
void realCurrency(const std::any& value);

/// A number other than zero, such as a gearing, or a notional whose side another argument gives.
void nonZero(const std::any& value);

/// An amount such as a nominal, whose sign another argument may give: not zero, and no subnormal number, whose
/// fractions and products with rates vanish.
void nonZeroAmount(const std::any& value);
/// A list of amounts, one at least, each as `nonZeroAmount`.
void nonZeroAmounts(const std::any& value);
/// An amount such as a face amount: positive, and no subnormal number.
void positiveAmount(const std::any& value);

/// A list of factors, such as gearings, by which other numbers are divided where they are not zero: each zero, or no
/// subnormal number, whose reciprocal overflows.
void factorsOrZero(const std::any& value);

/// A number that a cell must give, though its kind stands for "none" when omitted.
void givenNumber(const std::any& value);

/// A spread over a rate, such as a floating leg's: at most 1 (10,000 basis points) in size. No market quotes one near
/// it, and far past it the rates that a curve must find to price the quote lie beyond any that its search can reach.
void rateSpread(const std::any& value);

/// An ECB date, whose maintenance period the table of ECB dates knows.
void ecbDate(const std::any& value);

/// An edit that the objects counted from today are told of, such as a holiday or the evaluation date: `make` makes it
/// and tells them; where any of them refuses it, `putBack` puts it back as it was and tells them again, so that each
/// stands as before, and the first refusal's reason is returned, for the caller to refuse the edit with.
std::optional<std::string> madeOrPutBack(const std::function<void()>& make, const std::function<void()>& putBack);

} // namespace ZantorAddin::Checks
