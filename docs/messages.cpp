/*
 * Holds what the reference pages say of the add-in's messages, as one table from which
 * messagesSection writes a chapter of Markdown. An entry is keyed by a fixed part of the message,
 * so the names and figures that change from call to call stay out of the key and appear in the
 * sample that its meaning quotes. Meanings shared by several entries are constants ahead of the
 * table, so one edit reaches each of their lines. Entries on one rule stand in sections by
 * subject, while keys of a word or two stand in sections marked as families. The table is filled
 * during static initialisation, so code that runs while other globals are built must not read it
 * or call messagesSection.
 */
#include "docs/messages.hpp"

namespace Guide {

namespace {

// Meanings that several entries share, one for each wording of the rule.
constexpr const char* recordedCall =
    "as in \"a recorded call is no list\", \"the recorded calls are no list\", \"a recorded call names no function\" "
    "or \"a recorded call of ztLegSetCouponPricers has 3 arguments instead of 2\": the file keeps the calls made on an "
    "object after it was built (an engine set, fixings added), and one of "
    "them is not as the add-in writes it: the file was edited or written by another version. Save the object again "
    "from a book that builds it.";
// Shared by the two entries "empty SimpleQuote range" and "empty SimpleQuote vector", which differ
// only in the container that the message names. Both wordings are quoted here because the page
// prints the whole text after each key, and a reader who came by either must find their own
// sentence in it. The entry "empty parameters vector" has a text of its own, since it speaks of a
// parameter as well as a quote.
constexpr const char* noQuoteToMove = "as in \"empty SimpleQuote vector\" or \"empty SimpleQuote range\": a "
                                      "sensitivity analysis was given no quote to move: give at least one.";
// Shared by "multiple redemptions created" and "multiple redemption cash flows". The keys need two
// entries because the plural in the first, "redemptions", keeps it from occurring in the second
// message. The second key stops before "given", so it also holds for a message that ends
// otherwise.
constexpr const char* multipleRedemptions = "as in \"multiple redemptions created\" or \"multiple redemption cash "
                                            "flows given\": the bond's flows hold more than one redemption: give one.";
// Shared by "swaptions calibration failed: " and "section calibration failed: ". The keys stop at
// the colon because the tenors and errors after it change with each fit. In the sample the error
// reached, 0.02, is above the allowed 0.01, which is why the advice names both ways out: spreads
// that can be fitted more closely, or a larger allowance. The word "global" stands before the
// second key's words and is no part of the key, so it is quoted only here.
constexpr const char* cubeCalibration =
    "as in \"section calibration failed: option tenor 1Y, swap tenor 5Y: max error 0.01: error 0.02\" or \"global "
    "swaptions calibration failed: …\": the SABR fit "
    "of a swaption cube did not come within the error allowed at the tenors named. Check the volatility spreads "
    "there, or allow a larger error.";
// Shared by "and vol matrix " and "in the vol matrix", the two ways in which the messages mention
// the matrix. In the second sample three option dates meet two rows, so one row is missing, or one
// date is too many. The first sample gives no counts, which is why the text speaks of rows or
// columns and of strikes or dates alike. A message such as the second sample also holds the more
// general key "mismatch between number of ", so the two meanings must not contradict each other.
constexpr const char* volMatrixSize =
    "as in \"mismatch between money-strike vector and vol matrix rows\" or \"mismatch between number of option dates "
    "(3) and number of rows (2) in the vol matrix\": the matrix of volatilities has another "
    "number of rows or columns than the strikes or dates given: give one of each for each.";
// Shared by "option tenor vector" and "optionlet tenor vector". One key would not do for both: in
// the second message "option" is followed by "let", so "option tenor vector" does not occur in it.
// The general key "empty " of the same section also quotes the first sample and gives the same
// advice, so a change to the advice belongs in both places.
constexpr const char* noTenors = "as in \"empty option tenor vector\" or \"empty optionlet tenor vector\": the "
                                 "structure was given no tenors: give at least one.";
// Shared by "is worth less than nothing" and "is worth more than the one at the lower trigger". A
// digital priced by call spreads is the difference of two call prices divided by the gap between
// their strikes, and calls that fall as the strike rises keep it at zero or above. The second
// bound follows from the events: a rate above 0.03 is also above 0.02, so the digital at the upper
// trigger cannot be worth more than the one at the lower. The dots stand for words and figures
// that vary between messages.
constexpr const char* digitalBounds =
    "as in \"the digital is worth less than nothing\" or \"the digital at the upper trigger (0.03), …, is worth more "
    "than the one at the lower trigger (0.02), …\": a digital coupon priced by call spreads came below zero or "
    "above its bound, so the smile is not arbitrage-free near the strikes: mend the volatilities, or give a wider "
    "call spread.";
// Shared by four entries, one for each check of the adapter: the evolution times, a period above
// zero, a period above the offset, and the number of displacements. Since the text is printed
// after each of them it has to state all four rules, although a message breaks one. A period of 2
// goes with an offset of 1 and not with an offset of 2. The keys keep the messages' own spelling,
// "fwdperiod adapter" with a blank in one and "fwdperiodadapter" in three, and a key made uniform
// would no longer occur in its message.
constexpr const char* forwardPeriodAdapter =
    "as in \"period must be greater than offset in fwdperiodadapter\": the forward-period adapter's period must be "
    "above zero and above its offset, its new rate times must be evolution times, and its displacements one, none "
    "or one for each new rate.";

// For messages that are conditions or routine names in the program's own words, such as
// "taus.size()!=fwds.size()". It is used in six sections and for unlike checks, so it has no
// sample and says nothing of the values compared. Give it only to a check that arguments from a
// cell cannot bring about, for it tells the reader to report a fault and not to change the sheet.
// A message that an argument can cause needs a meaning that names the argument.
constexpr const char* libraryCheck = "a check inside the library, in the program's words, that no call from a cell "
                                     "should meet: a fault of the add-in; keep the sheet and report it.";
// Shared by eight entries in the section on faults of the add-in, whose keys differ in the class
// that refused the visitor, from "not an event visitor" to "not a local-volatility term structure
// visitor". The class stands in the key, so this text need not name it. It offers no change to the
// sheet because a visitor is an object of the program and no argument of a function.
constexpr const char* visitorFault = "an object was handed a visitor of a kind that it does not accept: a fault of the "
                                     "add-in; keep the sheet and report it.";
// Shared by the four entries that begin with "RangeAccrualPricer::", for the price and the rate of
// a caplet and of a floorlet. Those messages say only that a routine is not implemented, so the
// meaning turns this into the term that a reader can change, the cap or the floor. Other keys with
// "::" mostly take the text for checks inside the library; these do not, because a cell can lead
// here.
constexpr const char* rangeAccrualOptionlet = "a range-accrual coupon was asked for a cap or a floor, which its pricer "
                                              "does not price: a range-accrual coupon takes neither; leave them out.";
// Shared by "effective date not provided", "termination date not provided" and "tenor/frequency
// not provided". The text says "the date or the tenor named" because the message itself tells
// which of the three is absent. The advice has two halves, since the term can be given when the
// schedule is built, while an existing schedule can still be asked for its dates.
constexpr const char* scheduleTerm = "the schedule was built without the date or the tenor named, and has nothing to "
                                     "answer: give it, or ask the schedule's dates.";
// Shared by the two keys that compare nSwapTenors, and nSwapTenors+1, with x.size(). The words in
// brackets cover the second form, which counts the mean reversion too: with five swap tenors the
// guess holds five values under the first and six under the second. The keys are the program's
// comparisons and say nothing to a reader of a sheet, so the whole rule has to stand here.
constexpr const char* calibrationGuess =
    "the CMS market calibration's guess holds another number of values than its model takes, one for each swap tenor "
    "(one more for the mean reversion): give that many.";
// Shared by the three keys on alpha+beta, alpha and beta. The weight (1-x)^alpha (1+x)^beta has a
// finite integral from -1 to 1 only where each exponent is above -1, and the bound on the sum
// follows from that. The sum alone is not enough: alpha -1.5 with beta 0 gives -1.5, above -2, and
// still breaks the rule for alpha. That is why the text gives the rule for each exponent first.
// The key for beta holds two blanks before "must", as its message does, and needs both.
constexpr const char* jacobiExponents =
    "a Gauss-Jacobi integration takes exponents alpha and beta each above -1 (so their sum above -2), where its weight "
    "has a finite integral: give larger ones.";
// Shared by "negative f tolerance", "negative x tolerance" and "negative g tolerance". The
// messages use single letters, so the text lists what they stand for in the same order: the
// function, the parameters and the gradient. Zero is allowed, so only a value below it, such as
// -1e-8, leads here. A tolerance that is allowed but too small to reach is another matter,
// explained under the key "MINPACK: ".
constexpr const char* levenbergTolerance = "the Levenberg-Marquardt fit's tolerances on the function, the parameters "
                                           "and the gradient are each zero or more: give such tolerances.";
// Shared by "Armijo alpha (" and "Armijo beta (". Both ends are excluded, so 0 and 1 are refused
// as 1.5 is, and the meaning must keep the word strictly. The keys end at the bracket because the
// value follows it. The message on beta also holds the key "beta (" of the section on models,
// whose meaning states the same bounds for a line search; a change of the rule has to reach both.
constexpr const char* armijo = "as in \"Armijo alpha (1.5) must lie strictly between 0 and 1\": the Armijo line search "
                               "takes alpha and beta strictly between 0 and 1: give such values.";
// Shared by five entries: two that state the sign of the radius and of the centre, and three that
// end at a bracket before a value, for the radius, the centre and the target. The text joins the
// two rules because a message breaks one of them: all three figures must be finite, and the radius
// and the centre above zero as well. The target point may be zero or negative, so it is left out
// of the second rule. Figures that pass and still give no common point have an entry of their own,
// "intersection empty so no solution".
constexpr const char* sphereCylinder =
    "as in \"sphere radius (inf) must be finite\": the sphere's radius, the cylinder's centre and the target point are "
    "finite numbers, the radius and the centre above zero: give such values.";

} // namespace

// Sections in the order of the page, each with a heading, its entries and, for three of them, a
// closing true that marks families. An entry is the key, its meaning and a small sheet of
// formulas, or an empty text where there is none. Most sheets are raw strings delimited by s,
// because a text such as "Actual/365 (Fixed)" holds a bracket followed by a quote, which would end
// a plain raw string. Sheets with \x bytes are ordinary strings, since a raw one would keep the
// escape as letters.
const std::vector<Messages> messages = {
    {"How a message reads",
     {
         {"argument '",
          "as in \"argument 'Value': cannot read the text 'x' as a number\": the argument named after it could not be "
          "read as what it takes (see its \"takes\" column), or is no text, object or value that it accepts; the text "
          "after the name says why, and in a list or range which element, by its row and column from 1.",
          R"s(A1 = ztSimpleQuote("q", "x"))s"},
     },
     true},
    {"Reading the arguments",
     {
         {"cannot read the text '",
          "as in \"cannot read the text 'x' as a number\": the cell holds something else than what the argument "
          "takes, such as a text for a number. Give a value of the kind that the argument "
          "takes, or mend the cell in error that the argument names.",
          R"s(A1 = ztSimpleQuote("q", "x"))s"},
         {"a range given where one value is due",
          "a range or an array was given where the argument takes one value. Give one cell; only an argument that "
          "takes \"one value, or a list of them\" gives a result for each.",
          R"s(A1 = ztSimpleQuote("q", {1; 2}))s"},
         {"cannot read the error value ",
          "as in \"argument 'ObjectIdList': cannot read the error value #NUM! in row 1, column 2\" or \"argument "
          "'DfDates': cannot read the error value #DIV/0!\": the argument, or a cell of its list or range, named by "
          "its row and column, holds an error value, most often from a cell that failed, such as a constructor of one "
          "of the objects of a list given to `rvObjectSave` or `rvGroup`. An error value is no number, text, flag, "
          "date, period, quote or identifier. Mend that cell first, or leave it out of the range.",
          R"s(A1 = ztSimpleQuote("q1", 0.01)
             A2 = rvGroup("g", {"q1", #NUM!}))s"},
         {"' has error value",
          "as in \"Parameter 'Trigger' has error value\": the cell that `Trigger` names failed, and the call fails "
          "until that cell does not.",
          R"s(A1 = ztSimpleQuote("q", 0.01, 0, , #N/A))s"},
         {"' is not among the texts of ",
          "as in \"argument 'calendar': 'Nowhere' is not among the texts of Calendar\": the text given is no "
          "calendar, day counter, frequency, convention or other text that the argument accepts, or an object was "
          "given where a text is wanted, as an engine in the place of `ztMakeVanillaSwap`'s `FixDayCounter`. The "
          "texts stand beside each argument, and in [texts.md](texts.md) under the name after \"texts of\".",
          R"s(A1 = ztCalendarIsBusinessDay("Nowhere", 41711))s"},
         {"none given: it is omitted or empty",
          "as in \"argument 'ObjectId': none given: it is omitted or empty\": an object, a text, a number, a date, "
          "a quote or a list that the argument needs was left out, or given as an empty text, as the day counter of "
          "`ztYieldTSZeroRate`, the object of `ztQuoteValue` or the first quote of `ztCompositeQuote`. Give it (0 "
          "for a quote of no value). #N/A given alone is read as left out; another error value says \"cannot read "
          "the error value\" instead.",
          R"s(A1 = ztQuoteValue())s"},
         {"blank in row ",
          "as in \"argument 'MainCycle': blank in row 2, column 1\": a cell of the list or range is blank, or holds "
          "an empty text where the list is of registered texts, or of identifiers that each have their own answer "
          "(but for `rvObjectExists`, to which a blank names no stored object). A blank is no 0, no FALSE and no date: "
          "fill the cell, or leave it out of the range. A list of objects passes "
          "over a blank, which names no object, unless its objects go by their places with others (see below).",
          R"s(A1 = TRUE
             A3 = TRUE
             B1 = ztIMMNextCodes(41711, A1:A3))s"},
         {"blank in element ",
          "as in \"argument 'Coupons': blank in element 3, between given elements: each element goes with the coupon "
          "of its place\": a list read from a file, or made again from what was stored, holds an empty text at that "
          "place, counted from 1, where the list is of registered texts or of identifiers that each have their own "
          "answer, or between the given objects of a list whose objects go by their places with others (below). "
          "Correct the cells from which the book was saved, save it again and load it.",
          ""},
         {", between given elements: each element goes with ",
          "as in \"argument 'Coupons': blank in row 2, column 1, between given elements: each element goes with the "
          "coupon of its place\": the objects of the list go one for one with the coupons of a leg or bond, the "
          "indexes of `ztCmsMarket` or the elements of another list, by their places, and passing over the blank "
          "would move every later one onto the next one's partner. Fill the cell, or close the gap; blanks after the "
          "last element are passed over.",
          R"s(A1 = ztInterestRate("r1", 1%, "30/360 (Bond Basis)", "Simple", "Annual")
             A3 = ztInterestRate("r2", 2%, "30/360 (Bond Basis)", "Simple", "Annual")
             B1 = ztSchedule("s", 41715, 43176, "1Y", "TARGET", "Unadjusted", "Unadjusted")
             C1 = ztFixedRateLeg2("leg", "Unadjusted", 1000000, B1, A1:A3))s"},
         {" is longer than the span of dates, from 1901 to 2199",
          "as in \"argument 'Period': 1000000Y is longer than the span of dates, from 1901 to 2199\": no date from "
          "1901 to 2199 moved by the period stays among them, so it is no tenor of anything. Give a period of at most "
          "298 years.",
          R"s(A1 = ztCalendarAdvance("TARGET", 41711, "1000000Y"))s"},
         {" reaches past the last date, December 31st, 2199",
          "as in \"argument 'Period': 298Y from March 13th, 2014 reaches past the last date, December 31st, "
          "2199\": the period fits the span of dates, but the date that the function moves by it, named after "
          "\"from\" (the date given, the evaluation date, or one that the object works out from them, such as a "
          "spot date), would land after 2199. In a list, the element is named. Give a shorter period, or an earlier "
          "date to start from.",
          R"s(A1 = ztCalendarAdvance("TARGET", 41711, "298Y"))s"},
         {" reaches before the first date, January 1st, 1901",
          "as in \"argument 'Period': -200Y from March 13th, 2014 reaches before the first date, January 1st, "
          "1901\": the period moves the date named after \"from\" back, before 1901, the first year of a date; "
          "\"back from\" says that the function moves the date back by a period given forward. Give a shorter "
          "period, or a later date to start from.",
          R"s(A1 = ztCalendarAdvance("TARGET", 41711, "-200Y"))s"},
         {" holds an error value or a blank cell",
          "as in \"argument 'InputRange': every row holds an error value or a blank cell\": `rvRemoveInvalidRows` or "
          "`rvRemoveInvalidColumns` dropped every row or column of the range, and nothing is left of it.",
          R"s(A1 = rvRemoveInvalidRows(#N/A))s"},
         {"period string length must be at least 2",
          "a period or a date written as a text is one character long, such as \"x\": write a period as a number and "
          "a unit, such as `3M` (`0D` for none), or a date as a date.",
          R"s(A1 = ztYieldTSDiscount(ztFlatForward("f", 0, "TARGET", 0.02), "x"))s"},
         {"Date's serial number (",
          "a number given as a date is no day from 1901 to 2199; a small number is no period either: write a "
          "period as a text, such as `1Y`.",
          R"s(A1 = ztYieldTSDiscount(ztFlatForward("f", 0, "TARGET", 0.02), 5))s"},
         {"' unit",
          "as in \"argument 'Tenor': unknown '6X' unit\": the text is no period, whose unit is D, W, M or Y after "
          "a whole number, as in `6M` or `1Y6M`: give one of those units. Where a date was meant, as in \"unknown "
          "'2014-03-13' unit\", the text is no period and no IMM code either: give a date as a serial number (41711 "
          "is 13 March 2014).",
          R"s(A1 = ztSchedule("s", 41711, "5Y", "6X", "TARGET"))s"},
         {" given, where ",
          "as in \"argument 'YArray': 3 given, where XArray has 2: they must match\": two arguments pair their "
          "elements by position, and the one named first has another number of them (or of rows or columns) than "
          "the other; what follows says what is needed. Give them side by side, one element of each for each point.",
          ""},
         {"needed for each",
          "as in \"FixingDates gives 3 dates and FixingValues 2 values: one value is needed for each date\": two "
          "arguments pair by position, or a matrix pairs its rows or columns with a list, and the counts that the "
          "sentence gives differ. Give one of each for each that the sentence names.",
          ""},
         {"is ambigous",
          "as in \"1D is ambigous: please specify ON, TN, or SN\": a one-day index is overnight, tomorrow-next or "
          "spot-next: give `ON`, `TN` or `SN` in the place of `1D`.",
          ""},
         {"Null string specified for object ID",
          "an object's identifier is empty where the add-in cannot make one up: give an identifier.", ""},
         {" in element ",
          "as in \"argument 'VolatilitySpreads': -0.024 is negative in element 4\": the element of the list at that "
          "place, counted from 1, breaks the rule that the words before it say. Mend that element; the rest of the "
          "list was taken.",
          ""},
         {": the values must increase",
          "as in \"argument 'XArray': 2 in element 3 is not above 3 in element 2: the values must increase\" or "
          "\"argument 'CurveDates': January 1st, 1901 in element 5 is not after March 13th, 2024 in element 4: the "
          "values must increase\": the list holds the nodes of an axis, such as the strikes of a smile, the x and y "
          "of a grid or the dates of a curve, which come in increasing order, each above (or after) the one before. "
          "Sort the list, and give a repeated value once.",
          R"s(A1 = ztInterpolation2D("g", "BiLinear", {1; 3; 2}, {1; 2}, {1, 2, 3; 4, 5, 6}))s"},
         {" is not 1 in element 1: the first discount is at the reference date",
          "as in \"argument 'CurveDiscounts': 0.99 is not 1 in element 1: the first discount is at the reference "
          "date\": the first of a curve's dates is its reference date, on which a discount factor is 1. Give 1 "
          "there, or divide every discount by the first.",
          R"s(A1 = ztDiscountCurve("d", {41711; 42076}, {0.99; 0.98}, "Actual/365 (Fixed)"))s"},
         {" is not below the number of rates, ",
          "as in \"argument 'FirstValidIndex': 3 is not below the number of rates, 3\": the index, counted from 0, "
          "of the first bond that has not expired must name one of the rates, of which there is one for each of "
          "`Taus`.",
          R"s(A1 = ztForwardsFromDiscountRatios(3, {1; 0.98; 0.965; 0.95}, {0.5; 0.5; 0.5}))s"},
         {" is not below ",
          "as in \"argument 'Time': 3 is not below the number of times, 3\": an index of a market model's, a "
          "variance's, an alpha form's, a calibration's or a table of optionlets' steps, rates, times, correlation "
          "matrices or optionlets counts from 0, so that the last is one less than their number, which the refusal "
          "gives: give an index below it. The same holds for \"the number of steps\", \"the number of correlation "
          "matrices\", \"the number of optionlets\", \"the number of rate times\" (of a curve state, one more than its "
          "rates, whose discount bonds a numeraire may be) and \"the number of RateTimes less one\".",
          R"s(A1 = ztAlphaFormInverseLinear("f", {0.5; 1; 2}, 0.1)
             A2 = ztAlphaFormOperator(A1, 3))s"},
         {" by the day counter ",
          "as in \"argument 'Dates': March 31st, 2013 in element 2 falls at the time of element 1, March 30th, 2013, "
          "by the day counter 30/360 (Bond Basis)\": a surface's variance is 0 at its settlement date and is "
          "interpolated in time between its dates, so that each date must fall at a later time, by its own day "
          "counter, than the settlement date and the date before it. Dates apart by the calendar may fall at one "
          "time by a count such as 30/360: leave one of them out, or take a day counter that counts every day.",
          R"s(A1 = ztBlackVarianceSurface("s", 40999, "TARGET", {41363, 41364}, {90, 100}, {0.3, 0.25; 0.22, 0.23},
                                        "30/360"))s"},
         {"its square root is not a finite number",
          "as in \"argument 'Matrix': its square root is not a finite number in row 1, column 1\": the salvaging "
          "algorithm that mends a matrix that is not positive semidefinite assumes one near a correlation or "
          "covariance matrix; from one with a negative or huge variance on its diagonal it reaches no root of "
          "finite numbers. Mend the matrix's diagonal, or choose another algorithm.",
          R"s(A1 = ztPseudoSqrt({1, 0.9, 0.7; 0.9, 1, 0.8; 0.7, 0.8, -1}, "Hypersphere"))s"},
         {" over the fitted volatility at its time, ",
          "as in \"argument 'BlackVols': 1e+308 over the fitted volatility at its time, 0.17, is not a finite "
          "number in element 4\": the adjustment factor k of an abcd calibration is the Black volatility given "
          "divided by the fitted one at its time, and that quotient overflows, or the fitted volatility is 0. Give "
          "a volatility of a market's size.",
          ""},
         {": the last caplet and the last swaption are one option",
          "as in \"argument 'CapletVols': the last, 0.2, is not the volatility of the last swaption of "
          "SwapPiecewiseConstantVariances, 0.18: the last caplet and the last swaption are one option\": the "
          "last coterminal swaption spans the last rate's period alone, as the last caplet does, so that their "
          "volatilities are equal. Give caplet volatilities and swap variances of one market.",
          ""},
         {" is before the ",
          "as in \"argument 'DfDates': March 2nd, 2014 is before the reference date, March 13th, 2014\": the date "
          "named lies before the one that it must follow: the reference date of the structure it is given to, or the "
          "evaluation date (`ztSettingsSetEvaluationDate`) where no reference date is given. Give a later date, or an "
          "earlier reference date.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztYieldTSDiscount(ztFlatForward("f", 0, "TARGET", 0.02), 41700))s"},
         {", and extrapolation is not allowed",
          "as in \"argument 'DfDates': March 13th, 2024 is after the last date of the structure, March 14th, 2019, "
          "and extrapolation is not allowed\": the date, time or tenor asked lies past the end of the curve, surface "
          "or interpolation. Give `AllowExtrapolation` TRUE where the function takes it, or set it on the structure "
          "with `ztExtrapolatorEnableExtrapolation`, or build the structure further.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztYieldTSDiscount(ztZeroCurve("z", {41711; 43538}, {1%; 2%}), "10Y"))s"},
         {"no date answers ",
          "as in \"argument 'RefDate': no date answers March 1st, 2000: it lies beyond the dates of the object\": "
          "the question is of the object's dates (its coupons, its fixings, its schedule), and the date given lies "
          "before its first or after its last, where none answers it. Give a date within the object's life.",
          ""},
         {"no answer at ",
          "as in \"argument 'Yield': no answer at 1e+300: ...\": the figure asked has no value at the argument's "
          "value; what follows the colon says why. Give a value within the range in which the object is defined.",
          ""},
         {"no answer at December 31st, 2199: ",
          "as in \"argument 'RefDate': no answer at December 31st, 2199: year 2200 out of bounds. It must be in "
          "[1901,2199]\": the function moves the date given, or one that it works out from it, such as the next IMM "
          "date, a settlement date or the end of a swap, past the last date of the span, 31 December 2199 (or, from "
          "January 1st, 1901, before the first); what follows the colon says where the move reached. Give a date "
          "further from the end of the span.",
          R"s(A1 = ztIMMNextDate(109574))s"},
         {" reach past the last date, ",
          "as in \"argument 'NDays': 100000 business days from March 13th, 2014 reach past the last date, December "
          "31st, 2199\": the count of settlement or fixing days moves the date named after \"from\" (most often "
          "the evaluation date) past the last date of the span. Give a smaller count.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("f", 100000, "TARGET", 0.02))s"},
         {" reach before the first date, ",
          "as in \"argument 'FixingDays': 30000 business days in element 2 back from September 17th, 2014 reach before "
          "the first date, January 1st, 1901\": the count of fixing days, in the element named of a list, moves the "
          "date named after \"from\", such as the start of a coupon, back before the first date of the span. Give a "
          "smaller count.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("curve", 0, "TARGET", 0.04, "Actual/365 (Fixed)")
             A3 = ztEuribor("euribor", "6M", "curve")
             A4 = ztSchedule("s", 41715, 43176, "6M", "TARGET", "Unadjusted", "Unadjusted")
             A5 = ztIborLeg("leg", "Unadjusted", {1000000}, "s", {2, 30000}, , "Actual/360", , , "euribor"))s"},
         {" found for ",
          "as in \"argument 'NPV': no yield found for -100 from the Guess, 0.05: ...\": a search for the figure "
          "named found none that gives the value of the argument, from the guess given or from the other terms; what "
          "follows says what the search met. Check that the value can be reached at all (a price above the sum of "
          "the flows has no positive yield), or give a closer guess.",
          ""},
         {", though one is found from the default guess, ",
          "as in \"argument 'Guess': no yield found for 100 from the Guess, -1, though one is found from the default "
          "guess, 0.05: rate (-1) over 1.80548 years has a compound factor of 0, and no discount factor: 1 + r t must "
          "be positive\": the search for the figure named failed from the Guess given, and finds one from the guess "
          "that the function takes where Guess is left out. The Guess lies where the flows have no value (a yield of "
          "-1 or below compounded annually), or so far from the answer that the search steps there on its way; what "
          "follows says what it met. Give a closer guess, or leave it out.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztLeg("zero", 121, 42370)
             A3 = ztLegYield("zero", 100, "Actual/365 (Fixed)", "Compounded", , , , , , , -1))s"},
         {"no calibration found from ",
          "as in \"argument 'Guess': no calibration found from {0.5, 0.03}: 1st leg: Missing Euribor3M Actual/360 "
          "fixing for March 12th, 2014\": a CMS market calibration started from the guess given met a failure on "
          "its way, which follows: here the market's Ibor leg fixes on a day before today without a stored fixing. "
          "The cube and the pricers stay as they were before the call. Mend what the reason names, or give another "
          "guess.",
          ""},
         {" has no quantile",
          "as in \"1.5 has no quantile: a probability must be above 0 and below 1\": give a probability between 0 "
          "and 1, not a percentage.",
          ""},
         {"', read from ",
          "as in \"argument 'Rate', read from quote 'q': -2 is negative\": the quote that the argument names reads "
          "a value that the argument's rule refuses. The object is stored and answers once the quote moves back to a "
          "value that the rule takes.",
          ""},
         {"the rank reduction salvages by ",
          "the rank reduction takes `None`, `Spectral` or `Higham` as its salvaging algorithm.", ""},
         {"the quote has no value",
          "the quote was built without a value, or given none since: `ztSimpleQuoteSetValue` gives it one. Objects "
          "built on it are stored all the same, and answer once it has a value.",
          R"s(A1 = ztSimpleQuote("q")
             A2 = ztQuoteValue(A1))s"},
         {"; it must be an object of class",
          "as in \"argument 'YieldCurve': 'q' is an object of class SimpleQuote; it must be an object of class "
          "YieldTermStructure, or a relinkable handle linked to one\": the object named is of another class than the "
          "argument takes, or it is a relinkable handle where the argument takes only the object itself. The "
          "message says what the argument takes, as its \"takes\" column does.",
          R"s(A1 = ztSimpleQuote("q", 0.01)
             A2 = ztEuribor("e", "6M", A1))s"},
         {": a handle links to a stored object, not to another handle",
          "as in \"argument 'CurrentLink': 'h' is a relinkable handle linked to 'c', an object of class FlatForward: "
          "a handle links to a stored object, not to another handle\": a relinkable handle was given another handle "
          "as its link. Give it the object that the other handle is linked to, here 'c'; both handles then answer on "
          "it, and each is relinked apart.",
          R"s(A1 = ztFlatForward("c", 0, "TARGET", 0.03)
             A2 = ztRelinkableHandleYieldTermStructure("h", A1)
             A3 = ztRelinkableHandleYieldTermStructure("h2", A2))s"},
         {"unable to retrieve reference contained in handle",
          "the relinkable handle is linked to nothing yet; `ztRelinkableHandleLinkTo` links it. Where it was linked "
          "to a curve that cannot be rebuilt now, such as one fitted on an index that forecasts on this very handle, "
          "the text after it says why, and the handle is linked again once the cell in error is mended.",
          R"s(A1 = ztRelinkableHandleYieldTermStructure("h")
             A2 = ztYieldTSDiscount(A1, 42000))s"},
         {"the result is not a finite number",
          "the figure asked for is infinite or undefined for this object, such as the skewness of samples that "
          "are all equal.",
          R"s(A1 = ztSequenceStatistics2("s", , {1, 2; 2, 2; 4, 2})
             A2 = ztSequenceStatisticsSkewness(A1))s"},
         {" cannot tell two strikes apart",
          "as in \"argument 'Gap': 1e-12 cannot tell two strikes apart\": a digital is replicated by a spread of two "
          "coupon rates struck `Gap` apart, whose difference is divided by `Gap`. Each rate is rounded by about the "
          "machine epsilon ε, so that the quotient is off by ε/`Gap` besides the replication's own error, of order "
          "`Gap`²; below ε^(2/3), 3.67e-11, the rounding outweighs what a finer gap gains, and near ε the digital is "
          "noise. Give a gap of at least 3.67e-11; the default, 1e-4, is sound.",
          R"s(A1 = ztDigitalReplication("r", "Central", 1e-12))s"},
         {" pays no coupon, so that no coupon's date answers ",
          "as in \"argument 'ObjectId': the bond pays no coupon, so that no coupon's date answers March 17th, "
          "2014\": the accrual and reference dates of the current coupon were asked of a zero-coupon bond, or of a "
          "leg of plain flows, which has none at any date. Its accrual and accrued periods, days and amounts are 0.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztZeroCouponBond("z", , "USD", 2, "TARGET", 100, 42328)
             A3 = ztBondAccrualStartDate(A2))s"},
         {" of the range-accrual coupon cannot be priced: ",
          "as in \"the upper trigger (0.1) of the range-accrual coupon cannot be priced: the smiles price a call on "
          "the rate struck 5e-09 above it dearer than one struck as far below\": the digital at the coupon's "
          "`LowerTrigger` or `UpperTrigger` (`LowerStrikes`, `UpperStrikes` of a leg) is read from the pricer's two "
          "smiles, and about that level they give prices that no law of the rate gives: calls that rise with the "
          "strike, where the volatility climbs too steeply or falls below zero past the smile's strikes, or a "
          "digital worth less than nothing or more than a certain payment. Mend the smiles about that level, or "
          "price without the smile (`WithSmile` FALSE).",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztEuribor("e", "6M", ztFlatForward("f", 0, "TARGET", 0.04, "Actual/365 (Fixed)"))
             A3 = ztInterpolatedSmileSection("s", 42443, {0.005; 0.15}, {0.3; 1.5}, 0.04, "Actual/365 (Fixed)")
             A4 = ztRangeAccrualPricerByBgm("p", 0.9, A3, A3, TRUE, TRUE)
             A5 = ztSchedule("o", 42261, 42443, "2M", "TARGET", "Following", "Following")
             A6 = ztRangeAccrualFloatersCoupon("c", 100, 42443, A2, 42261, 42443, 2, "Actual/360", 1, 0, 42261, 42443, A5, 0.01, 0.1)
             A7 = ztRangeAccrualFloatersCouponSetPricer(A6, A4)
             A8 = ztRangeAccrualFloatersPrice(A6, "f"))s"},
         {" is not positive",
          "as in \"argument 'SwapTenor': -1Y is not positive\": the number, count or period given must be above zero "
          "(a period at least one day, week, month or year long). Where it says \"or so small that its fractions "
          "vanish\", the number is above zero but too small for the sums that it enters. Give a larger one.",
          ""},
         {" is not in months or years, in which a swap's length is read",
          "as in \"argument 'SwapTenor': 100W is not in months or years, in which a swap's length is read\": a "
          "swaption volatility reads a swap's length in months or years, and a tenor in days or weeks matches none of "
          "them. Give it in months or years, as 15Y or 180M.",
          ""},
         {" is negative",
          "as in \"argument 'Spread': -1 is negative\": the number or period given may be zero but not below it. Give "
          "zero or more.",
          ""},
         {"negative value (",
          "as in \"negative value (-1) not allowed\": a count given, such as a number of samples, steps or dimensions, "
          "is below zero. Give zero or more.",
          R"s(A1 = ztSequenceStatistics("s", -1))s"},
         {"its square is not a finite number",
          "the number given is so large that the calculation, which squares it, overflows: give a number of a sensible "
          "size, such as a volatility below 10.",
          ""},
         {" is not an accuracy: it must be positive and at most ",
          "the accuracy of a search or a bootstrap is zero, negative, or coarser than the bound that follows, which "
          "would leave rates or volatilities wrong in their fourth decimal. Give a smaller positive number, such as "
          "1e-8 (or leave it out).",
          ""},
         {" is not a precision: it must be at least ",
          "the precision of an integration is finer than the machine can reach or coarser than the bound that follows: "
          "give one between them, such as 1e-8.",
          ""},
         {" is too few: a search needs at least ",
          "the number of evaluations that a search may make is below the least that finds anything: give more, or "
          "leave it out.",
          ""},
         {" given: at least ",
          "as in \"argument 'Strikes': 1 given: at least 2 are needed\": the list or range holds fewer elements than "
          "the calculation needs, which the sentence gives. Give more.",
          ""},
         {" is not a percentile: it must be above 0 and",
          "as in \"argument 'X': 1e-20 is not a percentile: it must be above 0 and below 1, and so far from 0 that 1 "
          "minus it is below 1\": a percentile is a fraction of the distribution, such as 0.95 for the 95th, not a "
          "percentage. Give one within the bounds that the sentence gives (at most 1, or below it); a fraction below "
          "about 1e-16 cannot be told from 0 where 1 minus it is taken.",
          R"s(A1 = ztGaussianTopPercentile(1e-20, 0.5, 2))s"},
         {" is not a confidence level: it must be at least 0.9 and below 1",
          "as in \"argument 'Target': 1 is not a confidence level: it must be at least 0.9 and below 1\": an expected "
          "shortfall or a potential upside is taken at a level such as 0.95 or 0.99: give one from 0.9 up to, not at, "
          "1.",
          R"s(A1 = ztGaussianExpectedShortfall(1, 0.5, 2))s"},
         {" is not a fraction: it must be above 0 and at most 1",
          "the fraction given, such as a share of the samples, is zero, negative or above 1: give one in (0, 1].", ""},
         {" is outside [0;1]",
          "the number given, a correlation, weight or probability, must lie from 0 to 1, both included.", ""},
         {" is not a correlation: it must be above -1 and below 1",
          "as in \"argument 'Rho': 2 is not a correlation: it must be above -1 and below 1\": the rho of a SABR "
          "smile, given as a value to keep or as a guess of a fit, is a correlation short of either end: give one "
          "such as -0.3.",
          R"s(A1 = ztSabrVolatility(0.03, 0.03, 1, 0.2, 0.5, 0.4, 2))s"},
         {" is not a tolerance of an error in volatility: it must be at least ",
          "the tolerance of a fit's error in volatility is below the finest that a double can tell: give a larger one, "
          "such as 1e-6.",
          ""},
         {" is no factor of a discount (above 0, at most 1",
          "a jump of a curve multiplies its discount factors: it must be above 0 and at most 1 (a jump of 0.99 takes 1 "
          "% off), and not so small that dividing by it overflows.",
          ""},
         {" is no spread over a rate: it must be between -1 and 1",
          "a spread is a rate, 0.001 for 10 basis points: one beyond 1 either way is a typing slip, most often basis "
          "points given as a number. Divide it by 10,000.",
          ""},
         {" is not an ordinal number of a weekday in a month: it must be from 1 to 5",
          "as in the third Wednesday of a month: give 1 for the first up to 5 for the fifth.", ""},
         {" is not an amount: it must not be zero, nor so small that its fractions vanish",
          "a nominal, notional or quantity is zero or smaller than the sums that it enters can hold: give the amount "
          "in units of the currency.",
          ""},
         {" is not allowed: it must not be zero",
          "the number given divides the calculation, and so may not be zero: give another.", ""},
         {"' must be + or -",
          "as in \"argument 'Operator': '*' must be + or -\": a composite quote adds or subtracts its two quotes, and "
          "takes no other operator.",
          R"s(A1 = ztCompositeQuote("c", 1, 2, "*"))s"},
         {"' is none of ",
          "as in \"argument 'CallSpecs': 'x' is none of …\": the text given is none of those that follow; give one of "
          "them, or leave it out.",
          ""},
         {"' is not an IMM code, such as H6",
          "an IMM code is a month letter (F, G, H, J, K, M, N, Q, U, V, X, Z) and the last digit of the year, such as "
          "H6 for March 2026: give one so written.",
          R"s(A1 = ztIMMdate("A9"))s"},
         {"' is not an ECB code, such as MAR10",
          "an ECB code is the first three letters of a month and the two last digits of a year, such as MAR10: give "
          "one so written.",
          ""},
         {" is not an ECB date, the start of a maintenance period",
          "the date given is no start of a reserve maintenance period of the ECB: give one that `ztECBNextDate` or "
          "`ztECBKnownDates` gives.",
          R"s(A1 = ztECBcode(40000))s"},
         {" is before the first known ECB date, ",
          "the ECB's calendar of maintenance periods is known only from the date named, and the date or month given "
          "is before it, where another start that the calendar does not know may lie: give a later one, or add the "
          "earlier dates with `ztECBAddDate`.",
          R"s(A1 = ztECBdate2("March", 1950))s"},
         {" is after the last known ECB date, ",
          "as in \"argument 'ECBcode': March 2050 is after the last known ECB date, December 11th, 2013: ECB dates "
          "after it are unknown\": the ECB's calendar of maintenance periods is known only up to the date named, and "
          "the date given is after it, or the month that a code names: a code's two digits are read as a year of the "
          "century of RefDate, or of the evaluation date where RefDate is omitted, so that MAR50 is March 2050 in "
          "2014. Give an earlier date or code, such as MAR10, or add the new dates with `ztECBAddDate`.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztECBdate("MAR50"))s"},
         {" is not before the last known ECB date, ",
          "the next ECB date after the one given is not known: the calendar stops at the date named. Give an earlier "
          "date, or add the new dates with `ztECBAddDate`.",
          ""},
         {" is omitted, and stands for the first ECB date after ",
          "as in \"StartDate is omitted, and stands for the first ECB date after the evaluation date: ECB dates after "
          "December 11th, 2013 are unknown\": `ztMakeDatedOIS` takes an omitted StartDate for the first ECB date after "
          "the evaluation date, and an omitted EndDate for the first after StartDate, and the ECB's calendar stops "
          "before it, or starts after the date it is sought from. Give the date, or add the missing ECB dates with "
          "`ztECBAddDate`.",
          ""},
         {"it names no currency: one such as USD is needed",
          "the argument takes a currency's ISO code, such as USD or EUR, and the text given names none.", ""},
         {"no argument '",
          "as in \"no argument 'Compounding' is converted before the rule that reads it\": a rule of one argument "
          "reads another that the function has not read yet. It is a fault of the add-in: keep the sheet and report "
          "it.",
          ""},
         {"' is not among the names that ",
          "the text given is none of the names of the enumeration, class or list named: the function's page lists "
          "them.",
          ""},
         {"; it must be ",
          "as in \"argument 'LineSearch': 'simplex' is an object of class Simplex; it must be an object of class "
          "LineSearch\": the object named is of another class than the argument takes, which the sentence names last. "
          "Give the identifier of an object of that class.",
          ""},
         {" is before ",
          "as in \"argument 'LatestDate': April 1st, 2012 is before EarliestDate, April 2nd, 2012\": the date named "
          "lies before the other argument named, which it must not precede. Give a later date, or an earlier one for "
          "the other.",
          ""},
         {" is after the maturity date, ",
          "as in \"argument 'IssueDate': September 22nd, 2017 is after the maturity date, March 17th, 2017\": a bond "
          "is issued before it matures. Give an earlier issue date, or leave it out.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztSchedule("s", 41715, 42811, "6M", "TARGET")
             A3 = ztFixedRateBond("b", , "EUR", 3, 100, A2, 0.02, "30/360 (Bond Basis)", , , 43000, "TARGET"))s"},
         {" is after the bond's adjusted maturity date, ",
          "as in \"argument 'DealMaturity': March 15th, 2023 is after the bond's adjusted maturity date, September "
          "22nd, 2017\": an asset swap ends at the latest when its bond matures. Give an earlier deal maturity, or "
          "leave it out for the bond's maturity.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("f", 0, "TARGET", 0.02)
             A3 = ztZeroCouponBond("z", , "EUR", 2, "TARGET", 100, 43000)
             A4 = ztAssetSwap2("a", FALSE, A3, 101.5, 101, 1, ztEuribor("i", "6M", A2), 0.005, "Actual/360", 45000))s"},
         {": it must be before it",
          "as in \"argument 'Maturity' or 'IssueDate': September 22nd, 2017 is on the maturity date, September "
          "22nd, 2017: it must be before it\": the date named, given by the argument or by either of the arguments "
          "named where they give the same date, must come strictly before the date that the sentence names. Give an "
          "earlier date, or a later one for the other.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztZeroCouponBond("y", , "EUR", 2, "TARGET", 100, 43000, , , 43000))s"},
         {": it must be after it",
          "as in \"argument 'ToDate': April 2nd, 2012 is on FromDate, April 2nd, 2012: it must be after it\": the end "
          "of a span that must last is on or before its start. Give an end after the start.",
          R"s(A1 = ztCalendarHolidayList("TARGET", 41001, 41001))s"},
         {"calendars, and at most ",
          "as in \"the joint calendar 'JoinHolidays(EUR,GBP,TSX,Japan,China)' joins 5 calendars, and at most 4 can be "
          "joined\": join at most that many calendars in one text.",
          R"s(A1 = ztCalendarName("JoinHolidays(EUR,GBP,TSX,Japan,China)"))s"},
         {"is not a valid joint calendar identifier",
          "a joint calendar is written JoinHolidays(A,B) or JoinBusinessDays(A,B), with the names of the calendars "
          "that it joins between the brackets, each one a calendar's own name: write it so.",
          R"s(A1 = ztCalendarName("Joint calendar"))s"},
         {" is given without ",
          "as in \"CallPayoffs is given without CallStrikes: a cash payoff needs a strike\": a digital coupon's cash "
          "payoff is paid when the rate crosses a strike, so give the strikes with the payoffs, or leave the payoffs "
          "out.",
          ""},
         {" values must increase strictly, but ",
          "as in \"x values must increase strictly, but 1 follows 2\": the nodes of an interpolation are given out of "
          "order, or one twice: sort them, and give each once.",
          ""},
         {"x values must be finite numbers",
          "a node of the interpolation is infinite or not a number, most often a cell that divided by zero: mend it.",
          ""},
         {"needs one distance for all RateHelpers or one for each of the ",
          "give one MinDistance for all the helpers, or a list of one for each helper, in their order.", ""},
         {"Periodic boundary condition requires",
          "a periodic spline joins its last point to its first: it needs at least 3 points, and the first and last "
          "values equal. Give them so, or choose another boundary condition.",
          ""},
         {" is Periodic, which needs the other end to be Periodic too",
          "a periodic spline is periodic at both ends: give Periodic as both LeftConditionType and RightConditionType, "
          "or at neither.",
          R"s(A1 = ztCubicInterpolation("f", {1,2,3}, {1,2,1}, "Spline", FALSE, "Periodic"))s"},
         {" is no node of XArray, whose ",
          "the index of the node at which the interpolation switches counts the nodes from 0: give one within the "
          "range that follows.",
          R"s(A1 = ztMixedLinearCubicInterpolation("f", {1,2}, {1,2}, 2))s"},
         {" must be finite and not negative",
          "as in \"argument 'Vols': volatility (-0.1) in row 2 must be finite and not negative\": a volatility of the "
          "list is negative or not a number: mend that row.",
          ""},
         {"prime number index (",
          "the index of a prime number is beyond the table of primes that the sentence gives the size of: give a "
          "smaller one.",
          ""},
         {"number of seconds (",
          "the number of seconds given is negative or too large for a clock: give one of a sensible size.", ""},
         {"out of bounds. It must be in [1901,2199]",
          "as in \"year 2214 out of bounds. It must be in [1901,2199]\": a date reached by moving one by days or "
          "by a period lies outside the years that dates may take: give one from 1901 to 2199. Where the period is an "
          "argument of the call, the refusal names it instead, as \"reaches past the last date\" explains; here it "
          "is an object's own, such as the tenor of an index that a fixing date is moved by.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("curve", 0, "TARGET", 0.02)
             A3 = ztEuribor("longIndex", "200Y", A2)
             A4 = ztIndexFixing(A3, 41712))s"},
         {"out of bound. It must be in [1901,2199]",
          "a date built from a day, month and year has a year outside 1901 to 2199: give one within them.", ""},
         {"outside January-December range [1,12]", "a month is a number from 1 to 12: give one.", ""},
         {"day outside month (", "the day is none of that month, such as 31 in April: give a day of the month.", ""},
         {"zeroth day of week in a given (month, year) is undefined",
          "the ordinal of a weekday in a month counts from 1: give 1 for the first.", ""},
         {"no more than 5 weekday in a given (month, year)",
          "a month has at most five of any weekday: give an ordinal from 1 to 5.", ""},
         {"unknown month (", "a month is a number from 1 to 12: give one.", ""},
         {" is outside the years of the dates, ",
          "as in \"argument 'Year': 2200 is outside the years of the dates, 1901 to 2199\": a year that names a "
          "date is one of the span of dates, from 1901 to 2199: give one of them.",
          R"s(A1 = ztDateNthWeekday(1, "Monday", 1, 2200))s"},
         {"unknown weekday",
          "the weekday is none that a date knows: give one of the texts that the argument's row lists, such as Monday.",
          ""},
         {"' is no period: its unit '",
          "as in \"'M' is no period: its unit 'M' follows no number\": a period is a number and a unit, such as 3M: "
          "write the number before the unit.",
          ""},
         {"single period require a string of at least 2 characters",
          "a period is a number and a unit, such as 3M: write both.", ""},
         {"no numbers of ", "the text given as a period holds a unit without its number: write it as 3M or 1Y.",
          R"s(A1 = ztCalendarAdvance("TARGET", 41711, "xM"))s"},
         {" is no whole number of ",
          "as in \"'1.5Y' is no period: '1.5' is no whole number of Years\": the number of a period could not be "
          "read as a whole number: write a whole number of a unit, such as 18M.",
          R"s(A1 = ztCalendarAdvance("TARGET", 41711, "1.5Y"))s"},
         {" is more than a period holds, ",
          "as in \"'99999999999D' is no period: its count, 99999999999, is more than a period holds, 2147483647\": "
          "a period counts its unit in a whole number of at most ten digits: give a shorter one.",
          R"s(A1 = ztCalendarAdvance("TARGET", 41711, "99999999999D"))s"},
         {"period length (",
          "a period's length, as a count of its unit, is beyond what a period can hold: give a shorter one.", ""},
         {"unknown time unit (", "a period's unit is D, W, M or Y: give one of them.", ""},
         {"unknown TimeUnit", "a period's unit is D, W, M or Y: give one of them.", ""},
         {"unknown frequency",
          "the frequency is none that the calculation knows: give one of the texts that the argument's row lists, such "
          "as Annual or Semiannual.",
          ""},
         {"impossible addition between ",
          "as in \"impossible addition between 1M and 1W\": periods of months and of weeks or days cannot be added "
          "exactly: give them in one unit.",
          ""},
         {"undecidable comparison between ",
          "as in \"undecidable comparison between 1M and 30D\": periods of months and of days cannot be compared "
          "exactly: give them in one unit.",
          ""},
         {"unknown business-day convention",
          "the business-day convention is none that a calendar knows: give one of the texts that the argument's row "
          "lists, such as Following or ModifiedFollowing.",
          ""},
         {"unknown BusinessDayConvention (",
          "the business-day convention is none that a calendar knows: give one of the texts that the argument's row "
          "lists.",
          ""},
         {"' date (",
          "as in \"'from' date (March 14th, 2014) must be earlier than 'to' date (March 13th, 2014)\": the span of a "
          "holiday or business-day list is given in reverse: swap its dates.",
          ""},
         {"unknown joint calendar rule",
          "a joint calendar joins by JoinHolidays or JoinBusinessDays: write one of them.", ""},
         {"no calendars to join", "a joint calendar names no calendar between its brackets: give at least one.", ""},
         {"unknown market",
          "the market named is none of the calendar's: give one of the calendar texts that the argument's row lists.",
          ""},
         {"unknown currency code ",
          "the currency's code is none that the add-in knows: give an ISO code such as USD or EUR.", ""},
         {"unknown act/act convention",
          "give one of the Actual/Actual day counters that the argument's row lists, such as Actual/Actual (ISDA).",
          ""},
         {"unknown 30/360 convention", "give one of the 30/360 day counters that the argument's row lists.", ""},
         {"invalid reference period: ",
          "an Actual/Actual (ISMA) count was given a reference period that does not hold the dates counted: give the "
          "coupon's own period, or another day counter.",
          ""},
         {"invalid dates: d1 < refPeriodStart < refPeriodEnd < d2",
          "an Actual/Actual (ISMA) count spans more than its reference period on both sides: give the coupon's own "
          "period, or another day counter.",
          ""},
         {"ECB dates after ",
          "as in \"ECB dates after December 11th, 2013 are unknown\": the ECB's calendar is known only up to the date "
          "named: add later dates with `ztECBAddDate`.",
          ""},
         {"ECB dates before ",
          "as in \"ECB dates before January 19th, 2005 are unknown\": the ECB's calendar is known only from the date "
          "named, and a date asked before it may have another start before that one: add earlier dates with "
          "`ztECBAddDate`.",
          ""},
         {" is not a valid ECB code",
          "an ECB code is the first three letters of a month and the two last digits of a year, such as MAR10.", ""},
         {" is not a valid ECB date",
          "the date is no start of an ECB maintenance period: `ztECBKnownDates` lists them.", ""},
         {" is not a valid IMM code",
          "an IMM code is a month letter (F, G, H, J, K, M, N, Q, U, V, X, Z) and a digit of the year, such as H6.",
          ""},
         {" is not an IMM date",
          "an IMM date is the third Wednesday of March, June, September or December (or of any month where the main "
          "cycle is left out): give one.",
          ""},
         {"is not a valid IMM date",
          "as in \"March 13th, 2014 is not a valid IMM date\": a futures helper starts on an IMM date, the third "
          "Wednesday of March, June, September or December: give one.",
          ""},
         {") must be greater than IMM start date (",
          "as in \"end date (March 13th, 2014) must be greater than IMM start date (March 19th, 2014)\": the helper's "
          "period ends on or before it starts: give a later end.",
          ""},
     }},
    {"The repository",
     {
         {"no object with ID '",
          "as in \"argument 'ObjectId': no object with ID 'nothing' is stored\": no object has that identifier: it "
          "is misspelt, or was deleted, or its cell failed; a group from a cell holds only objects that are there. "
          "Make the object first.",
          R"s(A1 = ztQuoteValue("nothing"))s"},
         {"because an object with that ID already resides in cell",
          "another cell already made an object of that identifier. Give another identifier, or `Overwrite` TRUE to "
          "take it over.",
          R"s(A1 = ztSimpleQuote("q", 0.01)
             A2 = ztSimpleQuote("q", 0.02))s"},
         {"is an invalid ID: cannot",
          "an identifier may not hold `#`, which starts the counter, nor start with `obj`, which begins the "
          "identifiers that the add-in makes for an empty `ObjectId`.",
          R"s(A1 = ztSimpleQuote("q#1", 0.01))s"},

         {"' depends on itself",
          "as in \"object 'a' depends on itself\": the object would be built, directly or through others, on itself. "
          "Build it on another object.",
          ""},
         {"is defined in terms of itself",
          "as in \"quote is defined in terms of itself\": a quote or a curve would be built, directly or through "
          "others, on itself, as a composite quote on a quote that is built on it. Build it on another object.",
          ""},
         {"' nest more than ",
          "as in \"the groups of 'g' nest more than 10 deep, as a group that holds itself does\": the group holds "
          "groups that hold groups, and so on, deeper than the add-in follows them; most often a group holds itself, "
          "directly or through others. Take the group out of its own members, or hold fewer levels.",
          ""},
         {"depends on its own results",
          "as in \"RendistatoCalculator depends on its own results\": the object would read what it computes. Give it "
          "other objects to read.",
          ""},
         {" - unable to rebuild '",
          "an object built on one that has changed could not be built again on it; the text before says why. Mend "
          "the object that changed, or give the dependent a fitting one.",
          R"s(A1 = ztSimpleQuote("q", 0.01)
             A2 = ztCompositeQuote("c", A1, 1, "+")
             A1 = ztFlatForward("q", 0, "TARGET", 0.02)
             A3 = ztQuoteValue(A2))s"},
         {"' cannot be rebuilt: ",
          "as in \"argument 'PricingEngine': object 'engine' cannot be rebuilt: no object with ID 'c' is stored\": "
          "the engine, coupon pricers, group or link given to a setter is built on an object that has been deleted "
          "since, here the curve 'c' under the engine, so that a book entered afresh could not build it. Nothing is "
          "set, and what the setter was given for answers as before. Store the deleted object again (its cell, or a "
          "load), and the setter answers TRUE; the instruments already set with it fail likewise until then.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("c", 0, "TARGET", 0.02)
             A3 = ztDiscountingSwapEngine("engine", A2)
             A4 = ztSchedule("s", 41715, 43542, "6M", "TARGET")
             A5 = ztVanillaSwap("swap", "Payer", 100, A4, 0.02, "Actual/360", A4,
                                ztEuribor("i", "6M", ztFlatForward("f", 0, "TARGET", 0.02)), 0, "Actual/360")
             A6 = rvRepositoryDeleteObject("c")
             A7 = ztInstrumentSetPricingEngine(A5, A3))s"},
         {"', which is now an object of class ",
          "as in \"'swap' is set with 'engine', which is now an object of class SimpleQuote\": the engine or coupon "
          "pricers that the instrument, bond or leg was set with (`ztInstrumentSetPricingEngine`, "
          "`ztBondSetCouponPricers`, `ztLegSetCouponPricers`), or the group that holds them, was stored again under "
          "its identifier as an object of another class, by another cell with `Overwrite` TRUE or by a load. Its "
          "questions fail until that identifier holds an engine or pricer again, and then answer as before: store "
          "it again, or set another.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("c", 0, "TARGET", 0.02)
             A3 = ztDiscountingSwapEngine("engine", A2)
             A4 = ztSchedule("s", 41715, 43542, "6M", "TARGET")
             A5 = ztVanillaSwap("swap", "Payer", 100, A4, 0.02, "Actual/360", A4, ztEuribor("i", "6M", A2), 0,
                                "Actual/360")
             A6 = ztInstrumentSetPricingEngine(A5, A3)
             B1 = ztSimpleQuote("engine", 0.01, 0, , , TRUE)
             A7 = ztInstrumentNPV(A5))s"},
         {"', which is not in the repository",
          "as in \"'l' is set with 'pricers', which is not in the repository\": the engine, coupon pricers or group "
          "of them that the instrument, bond or leg was set with (`ztInstrumentSetPricingEngine`, "
          "`ztBondSetCouponPricers`, `ztLegSetCouponPricers`) has been deleted, so that the setting is not made. Its "
          "questions fail until it is stored again, and then answer as before: store it again, or set another.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("f", 0, "TARGET", 0.02)
             A3 = ztSchedule("s", 41715, 42811, "6M", "TARGET")
             A4 = ztIborLeg("l", , 100, A3, , , "Actual/360", , , ztEuribor("i", "6M", A2), , 0.03)
             A5 = ztConstantOptionletVolatility("v", 0, "TARGET", "Following", 0.2, "Actual/365 (Fixed)")
             A6 = rvGroup("pricers", ztIborCouponPricer("p", A5, "IborByBlack"))
             A7 = ztLegSetCouponPricers(A4, A6)
             B1 = rvRepositoryDeleteObject("pricers")
             A8 = ztLegNPV(A4, A2))s"},
         {"', which now holds '",
          "as in \"'l' is set with 'pricers', which now holds 'q', an object of class SimpleQuote\": the group "
          "that the leg or bond was set with was stored again with a member that is no coupon pricer. Its questions "
          "fail until the group holds pricers again, and then answer as before.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("f", 0, "TARGET", 0.02)
             A3 = ztSchedule("s", 41715, 42811, "6M", "TARGET")
             A4 = ztIborLeg("l", , 100, A3, , , "Actual/360", , , ztEuribor("i", "6M", A2), , 0.03)
             A5 = ztConstantOptionletVolatility("v", 0, "TARGET", "Following", 0.2, "Actual/365 (Fixed)")
             A6 = rvGroup("pricers", ztIborCouponPricer("p", A5, "IborByBlack"))
             A7 = ztLegSetCouponPricers(A4, A6)
             B1 = ztSimpleQuote("q", 0.01)
             B2 = rvGroup("pricers", B1, , , TRUE)
             A8 = ztLegNPV(A4, A2))s"},
         {"is no key of a calling range",
          "a cell's calling range was asked for a key that it does not hold: a fault of the add-in; keep the sheet and "
          "report it.",
          ""},
         {"max key value exceeded",
          "more calling ranges were made in this session of Excel than the add-in can number: save the objects, "
          "restart Excel and load them.",
          ""},
         {"An object ID may have at most ",
          "the identifier given is too long to be shown in a cell with the suffix that the repository adds: give a "
          "shorter one.",
          ""},
         {"Cannot write a number in ",
          "the counter that an object's suffix shows, such as #0012, has passed 9999 rebuilds, or the cells' keys have "
          "run out: delete the object with `rvRepositoryDeleteObject` and build it anew, or restart Excel.",
          ""},
         {"objects would be built one on another",
          "as in \"Cannot store object with ID 'a' because more than 1000 objects would be built one on another\": the "
          "object rests on a chain of objects longer than the repository rebuilds; build it on fewer steps.",
          ""},
         {"- unable to convert reference to type '",
          "as in \"Error retrieving object with id 'q' - unable to convert reference to type 'Leg' found instead "
          "'SimpleQuote'\": the object named is of another class than the function or argument takes. Give one of the "
          "class named first, or the identifier of another object.",
          ""},
         {"Error retrieving library object - unable to convert reference",
          "the object named holds a library object of another class than the function takes: give an object of the "
          "class named last.",
          ""},
         {"unable to convert reference from class '",
          "the object given is of the class named first, and the argument takes one of the class named last: give "
          "another.",
          ""},
         {"all conversions failed",
          "the value given can be read neither as a number nor as the object that the argument takes: give one of the "
          "two.",
          ""},
         {"Attempt to retrieve null object reference",
          "an argument that takes an object was given none where the function needs one: give the identifier of an "
          "object.",
          ""},
         {"non-existent Property: '",
          "as in \"Error: attempt to retrieve non-existent Property: 'x'\": the object has no property of that name; "
          "`rvObjectPropertyNames` lists those that it has.",
          ""},
         {"the object has no property '",
          "the name given is none of the object's properties: `rvObjectPropertyNames` lists them.", ""},
         {"Input list is empty", "a group is made of at least one object: give the identifiers of its members.", ""},
         {"is not a valid range reference",
          "as in \"The string 'A1:' is not a valid range reference\": `rvRangeRetrieveError` takes a cell or a range, "
          "or its address as a text such as R1C1 or A1, and what was given is neither. Give the cell itself.",
          ""},
         {"Input parameter is not a range reference.",
          "`rvRangeRetrieveError` was given a value where it takes a cell: give the cell itself, not its value.", ""},
         {"Error retrieving Enumeration from Registry - the type '",
          "the enumeration named is none that the add-in registers: `rvListEnumeratedTypes` lists those that it does.",
          ""},
         {"invalid enum id",
          "the enumeration named is none that the add-in registers: `rvListEnumeratedTypes` lists those that it does.",
          ""},
         {"year outside valid range",
          "as in \"argument 'Year': year outside valid range: 2201 is not from 1900 to 2200\": whether a year is "
          "leap is known from 1900, which counts as one, to 2200: give a year of them.",
          R"s(A1 = ztDateIsLeap(2201))s"},
         {"the number is outside the range of a 32-bit integer",
          "a whole number given, a count or an index, is above 2,147,483,647 or below its negative: give a smaller "
          "one.",
          ""},
         {"cannot read ",
          "as in \"cannot read 1.5 as a whole number\": the value is of another kind than the argument or property "
          "takes: give one of that kind.",
          ""},
         {"exceeds Excel's limit of ",
          "the result has more rows or columns than a sheet holds: ask for a smaller part of it.", ""},
         {", more than a worksheet holds, ",
          "as in \"argument 'Samples': the answer would have 2000000 rows and 1 column, more than a worksheet holds, "
          "1048576 rows and 16384 columns\": the argument named sizes an answer that no range of a worksheet can show, "
          "and none of it is worked out. Ask for a smaller one: fewer samples, rates or dimensions. An answer reaches "
          "the cells through Excel's interface with at most 65,535 rows, and a worksheet shows at most 16,384 "
          "columns.",
          R"s(gen = ztMersenneTwisterRsg(, 1)
             A1 = ztVariates(gen, 2000000))s"},
         {"the rows of the result differ in length",
          "a result of the function has rows of unequal length, which no range can show: a fault of the add-in; keep "
          "the sheet and report it.",
          ""},
         {"the rows differ in length", "a matrix was given as rows of unequal length: give a rectangular range.", ""},
         {"because an object with that ID already exists",
          "the repository holds an object of that identifier, which a load or a call without `Overwrite` does not "
          "replace: give another identifier, or `Overwrite` TRUE.",
          ""},
         {"a journal of the repository is already kept",
          "a load or a rebuild was started inside another: a fault of the add-in; keep the sheet and report it.", ""},
         {"A calling range has the key '",
          "two cells were given one key of a calling range: a fault of the add-in; keep the sheet and report it.", ""},
     }},
    {"Files",
     {
         {"Invalid parent path : ", "the folder in which the file is to be written does not exist.",
          R"s(A1 = ztSimpleQuote("q", 0.01)
             A2 = rvObjectSave(A1, "no such folder/q.xml", TRUE))s"},
         {"Overwrite=FALSE and the specified output file exists: ",
          "the file is there already; give `Overwrite` TRUE to replace it, or another name.",
          R"s(A1 = ztSimpleQuote("q", 0.01)
             A2 = rvObjectSave(A1, "message-sample.xml", TRUE)
             A3 = rvObjectSave(A1, "message-sample.xml", FALSE))s"},
         {"Unable to write file: ",
          "the new file could not be written whole, and a file that stood under its name is left as it was. The "
          "reason follows the name, in the system's words: a full disk (\"No space left on device\"), a folder that "
          "the user may not write into (\"Permission denied\"), a folder that is a file (\"Not a directory\"). Or, "
          "for a file saved over, \"its attribute 'security.capability' cannot be given to a new file (Operation not "
          "permitted)\": the file carries a right or an access list that the user may not give a new file, and "
          "written where it stands, the old book would be lost to a failure midway; so with \"its attribute 'group "
          "desk' cannot be given\", where the file's group is one that the user is no member of. Or \"the name is of "
          "the form that "
          "a save gives its file on the way\", as `.~4cdf6cbb01c1a845.tmp` (on Windows also in capitals, or with a dot "
          "or a blank after it, which Windows drops, or by its short name): such a file may be another save's, and "
          "no load reads it. Or, on Windows, \"the name is that of a device, not of a file\", as `CON` or `NUL` "
          "is. Mend the cause, or save under another name.",
          R"s(A1 = ztSimpleQuote("q", 0.01)
             A2 = rvObjectSave(A1, "message-sample.xml", TRUE)
             A3 = rvObjectSave(A1, "message-sample.xml/q.xml", TRUE))s"},
         {"Overwrite=TRUE but overwrite failed for existing file",
          "what stands under the name could not be replaced, and stays: a folder (\"Device or resource busy\", "
          "\"Is a directory\"), or a file that another program put under the new file's temporary name while it "
          "was on its way (\"another file took the name of the new one on its way\"). Or a book that the user may "
          "only read (\"the user may not write it (Permission denied)\"), which they could not write where it "
          "stands either, and which would otherwise become theirs; or another user's book in a folder that lets "
          "only a file's owner replace it, as a shared folder with the sticky bit does (\"in this folder only the "
          "file's owner may replace it\"). Give another name, ask the book's owner for the right to write it, or "
          "save again.",
          R"s(A1 = ztSimpleQuote("q", 0.01)
             A2 = rvObjectSave(A1, ".", TRUE))s"},
         {"' names no folder",
          "as in \"argument 'Directory': 'no such folder' names no folder\": the folder to load from does not exist, "
          "or is a file: give the folder in which the books stand.",
          R"s(A1 = rvObjectLoad("no such folder", "x"))s"},
         {"The specified directory is not valid : ", "the folder to load from does not exist.", ""},
         {"Unable to look into ",
          "as in \"Unable to look into books/private: Permission denied; nothing was loaded\": a folder on the way "
          "that the user may not read, or a link that leads round in a loop (\"Too many levels of symbolic "
          "links\"), may hold or be a book, so the load stores nothing rather than a part of what was asked. Mend "
          "the rights or the link, or load from a folder without it.",
          ""},
         {", not a book: a book is a file",
          "as in \"books/pipe.xml matches pattern 'pipe\\.xml' but is a named pipe, not a book: a book is a file\": "
          "the load found no book, and the entry named matches the pattern but is a folder, a named pipe, a socket, "
          "a device, a link to one of these or a link that leads nowhere, which the load passes over. Give the "
          "pattern of the books' file names, or the folder that holds them.",
          ""},
         {"Found no files matching pattern '",
          "no file of the folder matches the pattern, which is a regular expression: `.*\\.xml`, not `*.xml`.",
          R"s(A1 = rvObjectLoad(".", "nothing\.xml"))s"},
         {"' is no regular expression; files are chosen by one that matches their whole name",
          "as in \"the pattern '*.xml' is no regular expression; files are chosen by one that matches their whole "
          "name: for what '*.xml' means, give '.*\\.xml'\": the `Pattern` of `rvObjectLoad` is a regular "
          "expression, in which `.*` is any text and `\\.` a dot. Give the one that the message names.",
          R"s(A1 = rvObjectLoad(".", "*.xml"))s"},
         {"neither in the load nor in the repository",
          "as in \"object 'c' is built on 'q', which is neither in the load nor in the repository\": an object of "
          "the file is built on one that is neither in it nor stored. Load the file that holds it first, or both in "
          "one call from their folder.",
          R"s(A1 = ztSimpleQuote("q", 0.01)
             A2 = ztCompositeQuote("c", A1, 1, "+")
             A3 = rvObjectSave(A2, "message-sample.xml", TRUE)
             A4 = rvRepositoryDeleteAllObjects()
             A5 = rvObjectLoad(".", "message-sample\.xml"))s"},
         {"an empty text is no book",
          "as in \"argument 'Xml': it is empty, and an empty text is no book\": `rvObjectLoadString` takes the XML "
          "of a save, as `rvObjectSave` writes it into a file. Give the cell that holds it.",
          R"s(A1 = rvObjectLoadString(""))s"},
         {"it holds only blanks, and no book",
          "the text or the file holds nothing but spaces, tabs and line ends. Give the XML of a save, or load the "
          "file that holds it.",
          R"s(A1 = rvObjectLoadString("   "))s"},
         {"it is no XML, and so no book",
          "as in \"Error deserializing xml : it is no XML, and so no book: a book begins with \"<?xml\"\": the text "
          "or the file is something else than a saved book, such as an identifier or a file of another program. Give "
          "the XML of a save, or a pattern that matches only books.",
          R"s(A1 = rvObjectLoadString("q"))s"},
         {"it begins with a byte order mark, which no book has",
          "the file was saved by an editor that put three bytes of its own before the book. Save it from the editor "
          "as UTF-8 without a byte order mark, or in the encoding called ANSI, and load it again.",
          "A1 = rvObjectLoadString(\"\xef\xbb\xbf<?xml\")"},
         {"is no UTF-8, in which a book is written",
          "a text of the object named before it (its ObjectId, or the argument or setting named after \"the text of "
          "its\") holds bytes that are no UTF-8, as a text copied from a file in a Windows code page does on Linux; a "
          "book that held it could not give it back as it is. Nothing is written: give the text in UTF-8, or save "
          "the other objects.",
          "A1 = ztSimpleQuote(\"caf\xE9\", 0.5)\n"
          "             A2 = rvObjectSave(A1, \"message-sample.xml\", TRUE)"},
         {"in the code page of this system, which lacks characters in which they differ",
          "as in \"the identifiers 'z<U+0142>oty' and 'z<U+017C>oty' are both 'z?oty' in the code page of this system, "
          "…\": the book was saved on a system that holds these identifiers apart, but this system's code page lacks "
          "the characters, shown by their numbers, in which they differ, so that both would name one object. Nothing "
          "is loaded: load the book on a system whose code page has those characters, or save it there under other "
          "identifiers.",
          ""},
         {"it ends before its book does",
          "as in \"Error deserializing xml : it ends before its book does, after 56 characters: it has been cut "
          "short\": the book stops in its middle, as a file does when a copy stopped, or a text cut at 255 "
          "characters, such as the cell of `rvObjectSaveString`. Load the whole file that `rvObjectSave` wrote.",
          R"s(A1 = rvObjectLoadString("<?xml version=""1.0"" encoding=""UTF-8"" standalone=""yes"" ?>"))s"},
         {"it is not as a book writes it",
          "as in \"Error processing item 3: object 'leg': element 'UserProperties/item/second': it is not as a book "
          "writes it\": the element named, within the object named, holds something that no save writes there, as "
          "a file does that was edited by hand or spoiled in a copy. Save the object again from a book that builds "
          "it, or mend the element.",
          ""},
         {"it nests values deeper than a book does",
          "as in \"element 'UserProperties/item/second/.../value': it nests values deeper than a book does\": a "
          "list in the file holds lists within lists far deeper than any save writes: the file was not written by "
          "the add-in, or was spoiled. Save the object again from a book that builds it.",
          ""},
         {"Error processing item ",
          "as in \"Error processing item 2: ...\": the load or save failed at that item of the file, counted from "
          "0, and what follows the colon says why; [Keeping a book in files](../books.md#when-a-load-fails) says "
          "what each failure means.",
          ""},
         {"No creator for class ",
          "the file names a class of object that this add-in does not build: it was written by another program, or "
          "by hand. Load it with the add-in that wrote it, or mend the item.",
          ""},
         {"overwrite failed for existing file",
          "the file could not be written over: it is read-only, or another program holds it. Close it there, or "
          "give another name.",
          ""},
         {"Error deserializing xml",
          "the text given to `rvObjectLoadString` is no object file, or an object in it could not be built again; "
          "what follows says why, and [Keeping a book in files](../books.md#when-a-load-fails) what each failure "
          "means and what to do.",
          R"s(A1 = rvObjectLoadString("<x>"))s"},
         {"Error deserializing file ",
          "as in \"Error deserializing file C:\\\\Books\\\\swap.xml: Error processing item 3: ...\": the file named is "
          "no "
          "object file, or the object of the item named, counted from 0, could not be built again. [Keeping a book "
          "in files](../books.md#when-a-load-fails) says what each failure means and what to do.",
          ""},
         {"Object list is empty", "`rvObjectSave` was given no object to write: give the identifiers of those to save.",
          ""},
         {"has an empty ObjectId",
          "an object of the file has no identifier, so the load cannot store it: mend the file, or save the object "
          "again.",
          ""},
         {"the file cannot be opened",
          "the file exists but the add-in may not read it, or it is in use elsewhere: check its rights, or close the "
          "program that holds it.",
          ""},
         {"the file cannot be read",
          "reading the file failed part-way, as on a network drive that went away: load it again, or copy it to a "
          "local folder.",
          ""},
         {"it is empty, and so no book", "the file has no bytes: it was not saved whole. Load another copy.", ""},
         {"a recorded call of ", recordedCall, ""},
         {"recorded call names no function", recordedCall, ""},
         {"recorded call is no list", recordedCall, ""},
         {"recorded calls are no list", recordedCall, ""},
         {"recorded calls cannot be made again here",
          "the calls that an object file records after an object was built cannot be made where the file is read: a "
          "fault of the add-in or of its loading; keep the file and report it.",
          ""},
         {"is not one that is made again",
          "the file keeps a call on an object that the load does not make again: the file was edited or written by "
          "another version; save the object again.",
          ""},
         {"cannot be made again on a given object",
          "the file keeps a call of a function that takes no object first, where only calls on the object are kept: "
          "the file was edited; save the object again.",
          ""},
     }},
    {"Curves, engines and fixings",
     {
         {"is refused, and the date stays ",
          "as in \"argument 'EvalDate': December 20th, 2199 is refused, and the date stays March 13th, 2014: the "
          "instrument of a helper, laid out from the evaluation date, December 20th, 2199, reaches past the last "
          "date, December 31st, 2199\": an object that follows the evaluation date cannot stand on the new one, most "
          "often a rate helper whose instrument would end after 2199, the last year of a date. Nothing moved: every "
          "object stands on the date as it was. Give an earlier date, or leave out the object that the text after "
          "the colon speaks of.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztEuribor("e", "6M")
             A3 = ztFraRateHelper("fra", 0.01, "6M", A2)
             A4 = ztSettingsSetEvaluationDate(109563))s"},
         {" is refused, and the calendar stays as it was: ",
          "as in \"argument 'Date': December 31st, 2199 is refused, and the calendar stays as it was: the instrument "
          "of a helper, laid out from the evaluation date, December 30th, 2199, reaches past the last date, December "
          "31st, 2199\": an object counted from today on that calendar cannot stand on it with the day edited, most "
          "often a rate helper whose instrument would then end after 2199, the last year of a date, or a curve whose "
          "reference date would. "
          "Nothing moved: the day is a holiday or a business day as before. Give another day, or leave out the object "
          "that the text after the colon speaks of.",
          R"s(A1 = ztSettingsSetEvaluationDate(109573)
             A2 = ztDepositRateHelper2("d", 0.01, "1D", 0, "TARGET", "Following", FALSE, "Actual/360")
             A3 = ztCalendarAddHoliday("TARGET", 109574))s"},
         {"the instrument of a helper, laid out from the evaluation date",
          "as in \"the instrument of a helper, laid out from the evaluation date, December 30th, 2199, reaches past "
          "the last date, December 31st, 2199\", after a refused evaluation date or holiday: a rate or default "
          "helper counted from today would lay its instrument out beyond the dates, which end with 2199 and start "
          "with 1901. Nothing moved; the text before says what was refused.",
          R"s(A1 = ztSettingsSetEvaluationDate(109573)
             A2 = ztDepositRateHelper2("d", 0.01, "1D", 0, "TARGET", "Following", FALSE, "Actual/360")
             A3 = ztCalendarAddHoliday("TARGET", 109574))s"},
         {"business days after the evaluation date, ",
          "as in \"the reference date, 1 business days after the evaluation date, December 30th, 2199, on TARGET, "
          "lies past the last date, December 31st, 2199\", after a refused evaluation date or holiday: a curve or "
          "structure whose reference date follows today by its settlement days would have none within the dates, "
          "which end with 2199. Nothing moved; the text before says what was refused.",
          R"s(A1 = ztSettingsSetEvaluationDate(109573)
             A2 = ztFlatForward("f", 1, "TARGET", 0.03, "Actual/365 (Fixed)")
             A3 = ztCalendarAddHoliday("TARGET", 109574))s"},
         {"could not notify one or more observers",
          "an object that stands on the one that changed could not take the change; the text after the colon is the "
          "reason of the last one that could not.",
          ""},
         {": the structure gives ",
          "as in \"no volatility at time 0.0876712 and strike 0.02: the structure gives -0.372991 there\": beyond its "
          "data the structure's line or spline, prolonged, falls below zero (or gives no number) at that time, in "
          "years from its reference date, and strike; \"no variance\" says the same of a variance. No price can "
          "stand on it. Ask within the data, or give the structure a node nearer to the question; a CMS pricer that "
          "integrates a smile far beyond its strikes, as `ztConundrumPricerByNumericalIntegration` does, meets it on "
          "a `ztSwaptionVolCube2`, whose smiles are straight lines: a `ztSwaptionVolCube1` fits one that stays "
          "positive.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztCapFloorTermVolCurve("atm", 0, "TARGET", "Following", {"1Y"; "2Y"; "3Y"}, {0.1; 0.6; 0.62},
                                         "Actual/365 (Fixed)")
             A3 = ztCapFloorTermVTSVolatility2(A2, "1M", 0.02))s"},
         {": SABR's expansion gives ",
          "as in \"no volatility at strike 0.03 over 5 years: SABR's expansion gives -0.039398 there, its correction "
          "for time having turned it below zero\": `ztSabrVolatility`'s closed form is an expansion in the expiry, "
          "and its factor 1 + t·(…) falls below zero over a long expiry when rho is negative or rho² is above 2/3 and "
          "nu is large. No volatility of SABR's model is below zero; the expansion no longer holds there. Ask over a "
          "shorter expiry, or with a smaller nu or a rho nearer to zero.",
          "A1 = ztSabrVolatility(0.03, 0.03, 5, 0.05, 0.5, 2, -0.99)"},
         {"is past max curve time (",
          "as in \"time (3.53151) is past max curve time (1)\": a leg, an engine or an at-the-money curve reached "
          "past the end of the curve or structure that it reads, in years from its reference date. Set "
          "extrapolation on that curve with `ztExtrapolatorEnableExtrapolation`, or build it further; before an "
          "instrument's figure, the leg or engine named first is the one that reached beyond. Where the function "
          "itself is asked past the end, it says \"and extrapolation is not allowed\", and takes "
          "`AllowExtrapolation`.",
          R"s(A1 = ztZeroCurve("z", {41711, 42076}, {0.01, 0.02}, "Actual/365 (Fixed)")
             A2 = ztLegNPV(ztLeg("l", 100, 43000), A1, , 41711, 41711))s"},
         {"only a Black engine finds it",
          "`Strike` left out stands for the at-the-money rate, which only a Black engine gives: give the strike, or "
          "a Black cap engine in `PricingEngineID`.",
          ""},
         {"linked to nothing",
          "as in \"AtmVolStructure is a relinkable handle linked to nothing\": the handle given is not linked yet; "
          "`ztRelinkableHandleLinkTo` links it.",
          ""},
         {"missing optionlet volatility",
          "as in \"missing optionlet volatility\": the coupon pricer has no volatility to price the coupon's options "
          "on: give the pricer a volatility structure.",
          ""},
         {"term structure not set",
          "the rate helper is in no curve yet: build the `ztPiecewiseYieldCurve` on it first.",
          R"s(A1 = ztDepositRateHelper("h", 0.01, ztEuribor("e", "6M"))
             A2 = ztRateHelperImpliedQuote(A1))s"},
         {" cannot be bootstrapped with ",
          "as in \"argument 'InterpolatorID': a curve of TraitsID ForwardRate cannot be bootstrapped with "
          "LogLinear\": no quotes can fit a curve of that "
          "pair, and the text after it says why. Choose another interpolator, or `ZeroYield` or `Discount` nodes; the "
          "[README](../../README.md#what-it-does-not-do) lists the pairs that fail.",
          R"s(A1 = ztDepositRateHelper2("h", 0.01, "6M", 2, "TARGET", "Following", FALSE, "Actual/360")
             A2 = ztPiecewiseYieldCurve("c", 0, "TARGET", A1, , , , , "ForwardRate", "LogLinear"))s"},
         {"more than one instrument with maturity ",
          "as in \"argument 'RateHelpers': more than one instrument with maturity September 17th, 2014: 'a' and "
          "'b'\": two helpers of the curve, named after the date, end on one date, such as a futures contract and a "
          "FRA, or two deposits of one tenor, and the curve has one node for each date. The curve is refused where it "
          "is made; a helper whose dates move with the evaluation date may also meet another on a later day, and the "
          "curve's questions are then refused so. Leave one of them out of the curve's `RateHelpers` (`Helpers` of a "
          "default curve).",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztDepositRateHelper2("a", 0.01, "6M", 2, "TARGET", "Following", FALSE, "Actual/360")
             A3 = ztDepositRateHelper2("b", 0.011, "6M", 2, "TARGET", "Following", FALSE, "Actual/360")
             A4 = ztPiecewiseYieldCurve("c", 0, "TARGET", {"a", "b"}))s"},
         {" iteration: failed at ",
          "as in \"1st iteration: failed at 1st alive instrument, 'deposit6M', maturity September 17th, 2014, "
          "reference date March 13th, 2014: root not bracketed\": the fit found no node for the helper of that "
          "identifier, the first (the second, and so on) of the curve's helpers that mature after its reference date, "
          "counted in order of maturity, and what follows the last colon but one says why. \"root not bracketed\" is a "
          "quote that the curve's pair "
          "of traits and interpolator cannot reach after the helpers before it: check the quote, or choose another "
          "pair; the [README](../../README.md#what-it-does-not-do) lists the pairs that fail on some quotes.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztDepositRateHelper2("deposit6M", 0.01, "6M", 2, "TARGET", "Following", FALSE, "Actual/360")
             A3 = ztPiecewiseYieldCurve("c", 0, "TARGET", A2, , , , , "Discount", "BackwardFlat")
             A4 = ztYieldTSDiscount(A3, 42000))s"},
         {"pricer not set",
          "a floating coupon with a cap or a floor, or a CMS or range-accrual coupon, has no coupon pricer yet, and "
          "its rate or value is asked: `ztLegSetCouponPricers` gives the leg one, made by `ztIborCouponPricer` or "
          "`ztCmsCouponPricer`.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("f", 0, "TARGET", 0.02)
             A3 = ztSchedule("s", 41715, 42811, "6M", "TARGET")
             A4 = ztIborLeg("l", , 100, A3, , , "Actual/360", , , ztEuribor("i", "6M", A2), , 0.03)
             A5 = ztLegNPV(A4, A2))s"},
         {"no implementation provided",
          "as in \"empty calendar: no implementation provided\": the calendar of a structure that has none was asked "
          "for. A curve built from dates and values (`ztDiscountCurve`, `ztZeroCurve`, `ztForwardCurve`, "
          "`ztHazardRateCurve`), and one built on such a curve (`ztImpliedTermStructure`, "
          "`ztForwardSpreadedTermStructure`, a relinkable handle), counts time by its day counter and rolls no date, "
          "so `ztTermStructureCalendar` has no name to answer; nothing is wrong with the curve. Where a date is "
          "rolled, "
          "the index, schedule or helper brings its own calendar. The same words without \"empty calendar\" would "
          "come from a day counter with no rule, which no text that the add-in accepts makes.",
          R"s(A1 = ztZeroCurve("z", {41711; 42076}, {1%; 1.2%})
             A2 = ztTermStructureCalendar(A1))s"},
         {"is before that of its base curve, ",
          "as in \"the implied curve's reference date, February 18th, 1982, is before that of its base curve, March "
          "13th, 2014, where the base begins\": a `ztImpliedTermStructure` implies its discounts from its base curve "
          "at its own reference date, which lies before the base curve begins, so that no discount can be implied. "
          "A base that follows the evaluation date, or a handle relinked to another curve, may have moved past it. "
          "Give a later ReferenceDate, or link the handle to a curve that begins on or before it.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztImpliedTermStructure("i", ztFlatForward("f", 0, "TARGET", 0.02), 30000)
             A3 = ztYieldTSDiscount(A2, 50000))s"},
         {"has no periods a year for a compounded ",
          "as in \"argument 'Frequency': NoFrequency has no periods a year for a compounded rate; give one such as "
          "Annual\": a Compounded or SimpleThenCompounded rate or yield compounds a whole number of times a year, and "
          "the frequency given is `NoFrequency`, `Frequency` or `Once`: give one such as `Annual` or `Semiannual`, "
          "or a Simple or Continuous rate.",
          R"s(A1 = ztInterestRate("r", 0.02, "Actual/360", "Compounded", "NoFrequency"))s"},
         {"discounting term structure handle is empty",
          "the engine discounts on a relinkable handle that is linked to nothing yet; `ztRelinkableHandleLinkTo` "
          "links it to a curve. A swap of `ztOvernightIndexedSwapFromOISRateHelper` or "
          "`ztVanillaSwapFromSwapRateHelper` is the helper's own: it is discounted on the helper's `DiscountingCurve`, "
          "or else on the curve fitted to the helper, and its index forecasts on that curve; it has that curve only "
          "once a curve built on the helper has been fitted, and never for a helper in no curve. Ask the swap after "
          "the curve: give its question as `Trigger` a cell that asks the curve a figure, such as `ztYieldTSDiscount`.",
          R"s(A1 = ztRelinkableHandleYieldTermStructure("h")
             A2 = ztDiscountingSwapEngine("e", A1)
             A3 = ztMakeVanillaSwap("s", "5Y", ztEuribor("i", "6M", ztFlatForward("f", 0, "TARGET", 0.02)), 0.01,
                                    "0D", , , A2)
             A4 = ztInstrumentNPV(A3))s"},
         {"wrong engine type",
          "the engine is not one for instruments of that kind, whether given to `ztInstrumentSetPricingEngine` or to "
          "a builder that takes one, such as `ztMakeCapFloor`: give one of the family that the instrument's page "
          "names. Nothing is set or stored. A valuation says it where the name that the instrument was set with has "
          "since come to hold an engine of another family; it answers again once the name holds one of its own.",
          R"s(A1 = ztFlatForward("f", 0, "TARGET", 0.02)
             A2 = ztMakeVanillaSwap("s", "5Y", ztEuribor("i", "6M", A1), 0.01, "0D", , ,
                                    ztDiscountingSwapEngine("e", A1))
             A3 = ztInstrumentSetPricingEngine(A2, ztBondEngine("b", A1)))s"},
         {"wrong argument type",
          "the engine set on the instrument prices another kind of instrument: set an engine made for this one (its "
          "page lists them).",
          ""},
         {"wrong result type", libraryCheck, ""},
         {" not provided", "as in \"vega not provided\": the instrument's engine does not compute that result.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("f", 0, "TARGET", 0.02)
             A3 = ztMakeVanillaSwap("s", "5Y", ztEuribor("i", "6M", A2), 0.01, "0D", , ,
                                    ztDiscountingSwapEngine("e", A2))
             A4 = ztInstrumentResults(A3, "vega"))s"},
         {"settlement value not provided",
          "the bond's engine gives no settlement value: set an engine that values bonds, such as a discounting bond "
          "engine.",
          ""},
         {"NPV not provided",
          "the engine set on the instrument gives no value for it: set an engine that values this instrument.", ""},
         {"error estimate not provided",
          "the instrument's engine gives no error estimate: only a Monte Carlo engine does; ask the value alone, or "
          "set one.",
          ""},
         {"valuation date not provided",
          "the instrument's engine gives no valuation date: ask the value alone, or set an engine that reports its "
          "date.",
          ""},
         {"result not available",
          "the instrument has expired, and a figure such as a fair rate has nothing to be measured on; "
          "`ztInstrumentIsExpired` tells.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("f", 0, "TARGET", 0.02)
             A3 = ztMakeVanillaSwap("s", "1Y", ztEuribor("i", "6M", A2), 0.01, "0D", , ,
                                    ztDiscountingSwapEngine("e", A2))
             A4 = ztSettingsSetEvaluationDate(43000)
             A5 = ztVanillaSwapFairRate(A3))s"},
         {"null term structure set to this instance of ",
          "as in \"null term structure set to this instance of Euribor6M Actual/360\": the index was built without "
          "a curve (its `YieldCurve` or `FwdCurve` left out), and a fixing after today was asked of it, by a cell or "
          "by a coupon, a swap or a helper on it. Such an index holds past fixings only: build it on a curve, or on a "
          "relinkable handle that is linked to one.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztIndexFixing(ztEuribor("e", "6M"), 41800))s"},
         {"unknown type",
          "the barrier engine was given a kind of barrier or of option that it does not know: give one of those "
          "that `ztBarrierOption`'s page lists.",
          ""},
         {"not a barrier option: the engine prices barrier options alone",
          "the engine is the barrier engine `AB`, and the option is a plain one, which has no barrier: give it the "
          "engine that its page names, such as `AE`. The option is refused whatever was priced on the engine before.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztGeneralizedBlackScholesProcess("p", ztBlackConstantVol("v", 41711, "TARGET", 0.2), 100, , 41711,
                                                   3%, 1%)
             A3 = ztEuropeanOption("o", ztStrikedTypePayoff("c", "Vanilla", "Call", 105), ztEuropeanExercise("e", "1Y"))
             A4 = ztInstrumentSetPricingEngine(A3, ztPricingEngine("ab", "AB", A2))
             A5 = ztInstrumentNPV(A3))s"},
         {"Missing ",
          "as in \"Missing Euribor6M Actual/360 fixing for March 12th, 2014\": a coupon fixed on a day before "
          "today, and no fixing is stored for it; `ztIndexAddFixings` adds it.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("f", 0, "TARGET", 0.02)
             A3 = ztEuribor("i", "6M", A2)
             A4 = ztIndexFixing(A3, 41710))s"},
         {"none is recorded, where ",
          "as in \"object 'e6': argument 'IndexFixingRates': none is recorded, where IndexFixingDates records 6: a "
          "book records both lists or neither\": the file keeps an index's fixings as two lists, its dates and their "
          "rates, and one of them is missing: the file was edited or spoiled, and the fixings that it kept are lost. "
          "The load stores nothing of the index: save it again from a book that holds its fixings, or take the other "
          "list out of the file too, and add the fixings with `ztIndexAddFixings`.",
          ""},
         {"size mismatch between dates (",
          "as in \"size mismatch between dates (3) and values (2)\": give one fixing value for each date.", ""},
         {"unmatched size between dates (",
          "as in \"unmatched size between dates (3) and values(2)\": a time series takes one value for each date.", ""},
         {"fixing at date ",
          "as in \"fixing at date March 13th, 2014 is not a number\": a fixing given is an error value or no number: "
          "mend its cell.",
          ""},
         {") at date ",
          "as in \"fixing (inf) at date March 13th, 2014 is not finite\": the fixing given for that date, most often "
          "in a file, is infinite. Mend it: a fixing may be any finite rate, below zero too, and 0 stands for none.",
          ""},
         {"Unhandled currency ",
          "as in \"Unhandled currency USD\": no swap index of that currency is known here; give one that the "
          "function's page lists.",
          ""},
         {" is not defined: FixingType must be one of ",
          "the swap index of that market is published only at the fixing types that follow: give one of them.", ""},
         {"unknown SwapIndex::FixingType(",
          "the fixing type given is none that a swap index knows: give one of the texts that the argument's row lists.",
          ""},
         {"no Libor is published in ",
          "a Libor index exists only in the currencies that follow: give one of them, or build the index with "
          "`ztIborIndex`.",
          ""},
         {"the change from ",
          "as in \"the change from 1 to Value (1e308) is not a finite number\": the new value of the quote is so far "
          "from the old that the change overflows: give a finite value of sensible size.",
          ""},
         {"is not a HaganPricer",
          "the CMS market calibration takes Hagan pricers only, one for each swap index: give Hagan pricers, such as "
          "those of `ztConundrumPricerByNumericalIntegration`.",
          ""},
         {"timeSteps must be positive, ",
          "as in \"argument 'TimeSteps': timeSteps must be positive, 0 not allowed\": `ztBinomialPricingEngine` was "
          "given 0 time steps or fewer. Its `TimeSteps` takes a whole number from 2 to 100000, for a tree as for a "
          "finite-difference grid (1 is refused too, \"at least 2 time steps required\"): give 2 or more; the more "
          "steps, the closer the price, as with 801 in the examples.",
          R"s(A1 = ztGeneralizedBlackScholesProcess("p", ztBlackConstantVol("v", 41711, "TARGET", 0.2), 100, , 41711,
                                                   3%, 1%)
             A2 = ztBinomialPricingEngine("e", "CRR", A1, 0))s"},
         {"paths can be run in one call",
          "as in \"at most 1000000 paths can be run in one call\": the accounting engine runs that many paths at most "
          "in one call: run more calls, each of fewer paths.",
          ""},
         {"no engine prices a continuous arithmetic average: give Geometric",
          "a continuously averaged Asian option is priced only on its geometric average: give Geometric as the average "
          "type.",
          ""},
         {"RunningAccumulator (",
          "as in \"RunningAccumulator (0) must be positive: it is the product of the past fixings\": for a geometric "
          "average it is the product of the fixings already made (1 if none), for an arithmetic one their sum (0 if "
          "none).",
          ""},
         {"DividendDates (",
          "as in \"DividendDates (2 given) and Dividends (1 given) must be as many\": give one amount for each "
          "dividend date.",
          ""},
         {"HandleModel is fitted to no yield curve",
          "the tree engine of a cap takes the times of the caplets from the model's curve: give a model built on a "
          "curve, such as `ztHullWhite`.",
          ""},
         {"a collar needs two strikes: give a Cap or a Floor",
          "a cap or floor built on one strike cannot be a collar: give Cap or Floor as OptionType, or build the collar "
          "from a cap and a floor.",
          ""},
         {"plus the Displacement, ",
          "as in \"argument 'AtmForwardValue': -0.01 plus the Displacement, 0, is not positive\": a shifted Black "
          "formula takes the forward plus the displacement as its underlying, which must be above zero, and the strike "
          "plus the displacement, which may not be below zero: give a larger Displacement for a negative forward or "
          "strike.",
          ""},
         {"leaves a negative strike",
          "the forward rate with the spread of the smile's strike is below zero, which a lognormal smile cannot take: "
          "give spreads that leave positive strikes, or a shifted smile.",
          ""},
         {" leaves a negative volatility",
          "the ATM volatility with that spread of VolatilitySpreads is below zero: mend the spread.", ""},
         {"Data holds discount factors, and the first, on the first of Dates, must be 1, not ",
          "a curve of discount factors starts at its reference date, where the discount is 1: give 1 as the first of "
          "Data.",
          ""},
         {"DiscountRatios (",
          "as in \"DiscountRatios (3) must be one more than the Taus (3)\": a curve state of n rates takes n accruals "
          "and n + 1 discount ratios.",
          ""},
         {" elements: the curve state needs ",
          "the list has another length than the curve state's rates (or bonds): give one element for each.", ""},
         {"Pseudo_square_root has ",
          "the pseudo-square root of the covariance has one column for each factor: give from 1 to as many factors as "
          "rates.",
          ""},
         {"must be less than the number of",
          "as in \"Index (5) must be less than the number of steps (5)\": an index counts from 0, so it is below the "
          "count that the brackets give. Give a smaller one.",
          ""},
         {"StartIndex (",
          "as in \"StartIndex (3) must not exceed EndIndex (2)\": the first index of the span comes after its last: "
          "swap them.",
          ""},
         {"the number of cash flows of RangeAccrualLeg",
          "as in \"argument 'Position': 5 is not below the number of cash flows of RangeAccrualLeg, 5\": positions "
          "count the leg's flows from 0: give one below their number.",
          ""},
         {"is not a range-accrual coupon",
          "the flow at that position of the leg is no range-accrual coupon: give the position of one.", ""},
         {"LowerTrigger (",
          "as in \"LowerTrigger (0.03) must be below UpperTrigger (0.02)\": the range in which the coupon accrues is "
          "given in reverse: swap the triggers.",
          ""},
         {"date of ObserSchedID (",
          "as in \"StartDate (March 13th, 2014) must be the first date of ObserSchedID (March 14th, 2014)\": a range "
          "accrual observes its rate over its whole period: give a schedule of observations that starts and ends with "
          "it.",
          ""},
         {" years long, past the longest swap tenor of the engine's volatility structure, ",
          "as in \"the swaption's swap is 20 years long, past the longest swap tenor of the engine's volatility "
          "structure, 15Y, which does not extrapolate\": the swaption's underlying swap, from its exercise to its last "
          "payment, is longer than any swap of the volatilities that its engine reads. Price it on a structure whose "
          "swap tenors reach it, or let that structure extrapolate with ztExtrapolatorEnableExtrapolation.",
          ""},
         {"is past max tenor (",
          "as in \"swap tenor (30Y) is past max tenor (10Y)\": a swap tenor lies past the longest of the volatility "
          "structure: give a shorter one, or a structure that reaches it.",
          ""},
         {"is past max curve date (",
          "as in \"date (March 13th, 2064) is past max curve date (March 13th, 2044)\": the date lies past the last "
          "node of the curve: give an earlier one, or set AllowExtrapolation to TRUE where the function takes it.",
          ""},
         {") before reference date (",
          "as in \"date (March 12th, 2014) before reference date (March 13th, 2014)\": the curve starts at its "
          "reference date and knows nothing before it: give a later date.",
          ""},
         {"cannot calculate forward rate between ",
          "a forward rate was asked over a period of no length under the day counter named: the two dates are one day "
          "apart or the same. Give dates further apart, or another day counter.",
          ""},
         {") later than d2 (",
          "as in \"d1 (March 1st, 2024) later than d2 (February 1st, 2024)\": the start of the period over which a "
          "rate or a yield is asked is after its end: give the earlier date first.",
          ""},
         {" later than ",
          "as in \"March 1st, 2024 later than February 1st, 2024\": a forward rate or a forward variance was asked "
          "from a date (or time) after the one it runs to: give the earlier one first.",
          ""},
         {"null term structure given",
          "the object was built on an empty curve handle: give a curve, or link the relinkable handle before it is "
          "used.",
          ""},
         {"null fixing date",
          "a fixing was asked for no date: a coupon or helper lacks its fixing date; give its dates.", ""},
         {" is not a valid fixing date",
          "as in \"March 15th, 2014 is not a valid fixing date\": the index does not fix on that day, a holiday or "
          "weekend of its fixing calendar: give a business day of that calendar.",
          ""},
         {" cannot be forecast: ",
          "as in \"the fixing of October 23rd, 2015 cannot be forecast: time (2.12603) is past max curve time "
          "(2)\": a `ztForwardValueQuote` was read, and its index could not forecast the fixing of its FixingDate; the "
          "words "
          "after the colon say why, most often that the index's curve ends before the fixing's period does, or "
          "that a fixing of the past is not stored. Give a curve that reaches the date, or add the fixing with "
          "`ztIndexAddFixings`.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztEuribor("e", "6M", ztDiscountCurve("c", {41711; 42076; 42441}, {1; 0.97; 0.94}))
             A3 = ztForwardValueQuote("q", A2, 42300)
             A4 = ztQuoteValue(A3))s"},
         {" is not a business day of the index's fixing calendar, ",
          "as in \"argument 'FixingDate': Sunday March 16th, 2014 is not a business day of the index's fixing "
          "calendar, TARGET\": `ztForwardValueQuote` forecasts the index's fixing on that day, "
          "`ztVanillaSwapFromSwapIndex` builds the swap that fixes then, and `ztIndexAddFixings` (by the element of "
          "FixingDates), `ztIndexAddFixings2` (by the series of TimeSeriesID) or a load (by the element of the index's "
          "IndexFixingDates) stores a fixing then, but the index does not fix on a weekend or holiday of its calendar: "
          "give a business day of that calendar, or 0 for no fixing. A book refused so was saved before the day was "
          "made a holiday, as by `ztCalendarAddHoliday`: load it before the holiday is added, "
          "or take the fixing out of the file; nothing of the index is stored meanwhile.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztEuribor("e", "6M", ztFlatForward("f", 0, "TARGET", 0.02))
             A3 = ztForwardValueQuote("q", A2, 41714))s"},
         {" is no fixing day of the index, ",
          "as in \"argument 'FixingDates': Thursday March 13th, 2014 in element 1 is no fixing day of the index, "
          "BMA, though a business day of its fixing calendar, New York stock exchange\": the index fixes on fewer "
          "days than its calendar keeps open. The BMA index fixes once a week, on Wednesday, or on the next business "
          "day where Wednesday is a holiday: give such a day, or 0 for no fixing.",
          R"s(A1 = ztBMAIndex("b")
             A2 = ztIndexAddFixings(A1, 41711, 0.01))s"},
         {"Fixing date ",
          "as in \"Fixing date March 15th, 2014 is not valid\": the date given is no business day of the index's "
          "fixing calendar: give one that is.",
          ""},
         {"At least one invalid fixing provided",
          "a fixing given falls on a day when the index does not fix: the sentence names it. Leave it out, or give it "
          "on a business day.",
          ""},
         {"unknown yield curve traits",
          "the curve's traits (what its nodes hold) are none that the bootstrap knows: give one of the texts that "
          "TraitsID lists.",
          ""},
         {"unknown swap index family (",
          "the family of the swap index named is none that the add-in builds: give a swap index of the kinds that the "
          "function's page lists.",
          ""},
         {"the curve has no nodes yet",
          "the curve was asked for its nodes before its helpers gave it any: ask for a figure of the curve first, or "
          "check that its helpers hold quotes.",
          ""},
         {"dates must be sorted unique!",
          "a curve's dates are given out of order or one twice: sort them, and give each once.", ""},
         {"dates/data count mismatch", "the curve takes one value for each date: give as many of each.", ""},
         {"the first discount must be ",
          "a curve of discount factors starts at its reference date with the discount 1: give 1 first.", ""},
         {"cannot have dates[0] < referenceDate",
          "the first date of the curve lies before its reference date: give dates from the reference date on.", ""},
         {" discounts in room for ",
          "the curve was given more discounts than its dates hold: give one discount for each date.", ""},
         {"bootstrap accuracy (",
          "the accuracy of the bootstrap is zero, negative, or too coarse to give rates right in their fourth decimal: "
          "give a smaller positive number, such as 1e-12, or leave it out.",
          ""},
         {"convergence not reached after ",
          "the bootstrap did not converge in the iterations named: the helpers' quotes may contradict one another (two "
          "of one maturity, a rate far from its neighbours). Check the quotes, or give a looser accuracy.",
          ""},
         {"all instruments expired",
          "every helper of the curve matures before the evaluation date, so the curve has no node: give helpers of "
          "later maturities, or move the evaluation date.",
          ""},
         {"no bootstrap helpers given", "a curve to bootstrap was given no helper: give at least one rate helper.", ""},
         {"null bootstrap helper given",
          "one of the helpers of the curve is empty: give the identifier of a rate helper in each cell.", ""},
         {") has an invalid quote",
          "as in \"1 instrument (maturity: March 13th, 2019) has an invalid quote\": the quote of the helper named has "
          "no value, or an error: mend the quote.",
          ""},
         {"has started: its period began before the reference date",
          "a futures helper's period begins before the curve's reference date, so it tells nothing about the curve: "
          "leave it out, or give a later contract.",
          ""},
         {"hazard rate ",
          "as in \"negative hazard rate (-0.01) at node 3\": a default curve reached a hazard rate below zero or not a "
          "number, most often from spreads that fall too steeply with maturity or an upfront that no survival can pay. "
          "Check the quotes of the credit helpers.",
          ""},
         {"hazard rate is not a number",
          "a hazard rate of the default curve is no number: mend the curve's quotes or rates.", ""},
         {"negative hazard rate (",
          "as in \"negative hazard rate (-0.01) at node 3\": a default curve's hazard rate is below zero there, which "
          "would make a survival probability rise: give rates, or quotes, that make it zero or above.",
          ""},
         {"negative discount (",
          "as in \"negative discount (-0.1) at node 3\": a node of the curve has a discount factor below zero: mend "
          "the quote or the rate of that node.",
          ""},
         {"discount ",
          "as in \"discount 3 is not a number\" or \"discount 3 is not finite\": the curve's discount factor at the "
          "node named, counted from 1, is no finite number: give finite discounts.",
          ""},
         {") futures convexity adjustment",
          "the convexity adjustment from the quote is below zero: give a futures price and volatility that leave it at "
          "zero or above.",
          ""},
         {"index tenor (",
          "as in \"index tenor (0D) must be positive\": an index's tenor must be at least a day: give one such as 6M.",
          ""},
         {"tenor (",
          "as in \"tenor (0D) must be positive\": an index's tenor is zero or goes back: give a tenor such as 6M.", ""},
         {"fixed leg tenor (", "the tenor of a swap index's fixed leg must be at least a day: give one such as 1Y.",
          ""},
         {"short index tenor (", "the short index of a swap index must have a shorter tenor than the index: give one.",
          ""},
         {"for daily tenors (",
          "an index of a daily tenor is an overnight index: build it with the function for overnight indexes.", ""},
         {"for EUR Libor dedicated EurLibor constructor must be used",
          "a EUR Libor is built with its own function: use that one.", ""},
         {"the standard yield-curve model needs a positive fixed-leg tenor",
          "a cash-settled swaption's annuity takes the swap's fixed-leg tenor: give the swap index a fixed-leg tenor "
          "of at least a day.",
          ""},
         {"null term structure set to Forward",
          "a forward-spread curve was built on an empty curve handle: link the handle first.", ""},
         {"no discount term structure set", "the engine was built without a discount curve: give one.", ""},
         {"no probability term structure set", "the credit engine was built without a default curve: give one.", ""},
         {"null pricing engine", "the instrument has no engine: set one with `ztInstrumentSetPricingEngine`.", ""},
         {"null model", "the engine was built on an empty model: give a model.", ""},
         {"Long term correlation (",
          "the long-term correlation of a market model's correlations must lie from 0 to 1: give one there.", ""},
         {"time (",
          "as in \"time (inf) must be finite\": the exponential correlation was asked at a time that is no finite "
          "number: give a finite time.",
          ""},
         {"Rate times must contain at least two values",
          "a market model's rate times bound its rates: give at least two, for one rate.", ""},
         {"unknown compounding convention",
          "the compounding is none that a rate knows: give Simple, Compounded, Continuous or SimpleThenCompounded.",
          ""},
         {" has a growth factor 1 + r/f of ",
          "a compounded rate below minus its frequency has no compound factor: give a rate above -f, such as above -2 "
          "for a semiannual one.",
          ""},
         {"has a compound factor ",
          "as in \"rate (-2) over 1 years has a compound factor of -1, and no discount factor: 1 + r t must be "
          "positive\": a simple rate so negative over that time gives no discount: give a higher rate or a shorter "
          "time.",
          ""},
         {" years has a compound factor that is not a number, and no discount factor",
          "as in \"rate (1e+308) over 2 years has a compound factor that is not a number, and no discount factor\": "
          "the rate compounded over that time grows beyond any number: give a rate of a desk's size, or a shorter "
          "time.",
          ""},
         {"null interest rate", "a rate was asked of an interest rate that holds none: give its value.", ""},
         {"positive compound factor required",
          "a rate reached a compound factor of zero or below: give a higher rate, or another compounding.", ""},
         {"non negative time (", "a compound factor was asked over a negative time: give dates in order.", ""},
         {"positive time (", "a rate implied from a compound factor needs a time above zero: give dates further apart.",
          ""},
         {"negative time not allowed", "a compound factor was asked over a negative time: give dates in order.", ""},
         {"the series holds no value at ",
          "as in \"argument 'Dates': the series holds no value at March 14th, 2014\": the time series has no value "
          "for the date asked: ask for one of its dates, which `ztTimeSeriesDates` lists.",
          ""},
         {": each must have one value",
          "as in \"argument 'Dates': March 13th, 2014 is given twice, in elements 1 and 3, with the values 1 and 2: "
          "each must have one value\": a series, an index's fixings or an interpolation's nodes were given two values "
          "for one date or x, whatever `ForceOverwrite` says: give each once. An interpolation takes one x twice where "
          "both y are the same quote or of one value, and refuses its questions so while two quotes given for one x "
          "read apart.",
          R"s(A1 = ztTimeSeries("s", {41711; 41712; 41711}, {1; 3; 2}))s"},
         {"empty timeseries", "the index has no fixings stored: add them with the function that adds fixings.", ""},
         {"empty Handle cannot be dereferenced",
          "an object was asked of an empty handle, such as a relinkable handle linked to nothing: link it first.", ""},
         {"not enough input dates given", "an interpolated curve takes at least two dates: give more.", ""},
         {"invalid date (", "the curve's dates are not in increasing order: sort them, and give each once.", ""},
         {") must be non negative",
          "as in \"c (-0.1) must be non negative\": a parameter of the Abcd volatility is below zero: give a, b, c and "
          "d with c and d not negative and a + d not negative.",
          ""},
         {" must not be negative",
          "as in \"Volatilities (-0.3) in row 1, column 1 must not be negative\": the value named, at the place named, "
          "is below zero where only zero or more is meaningful: give zero or more.",
          ""},
         {") must be positive",
          "as in \"Sigma (0) must be positive\": the parameter named is zero or below where only a positive one is "
          "meaningful: give a value above zero.",
          ""},
         {"time must be non negative", "the Abcd interpolation was given a negative time: give option times from 0 on.",
          ""},
         {"tMax must be > tMin", "the end of the span of integration lies before its start: swap them.", ""},
         {"tMax (",
          "as in \"tMax (1) is below tMin (2): the integration bounds are in reverse order\": an abcd covariance was "
          "asked over a period that ends before it starts: give the earlier time first.",
          ""},
         {"too short (",
          "the cap volatility surface is shorter than the optionlets that it is stripped into: give a surface with "
          "longer caps.",
          ""},
         {"different day counters provided",
          "objects that the calculation combines must agree on their day counter, and do not: give them one.", ""},
         {"row of vol handles has size ",
          "a row of the volatility quotes has another length than the strikes: give one quote for each strike.", ""},
         {"swap end date (", "the swap of the volatility question ends on or before it starts: give a later end.", ""},
         {"zero minimum distance not allowed",
          "a MinDistance of zero lets two helpers of one maturity into the curve: give at least 1.", ""},
         {"no weights given", "the CMS market calibration was given no weights: give one for each point.", ""},
         {"too few pricers (",
          "as in \"too few pricers (1) for the swap indexes (2)\": the CMS market takes a coupon pricer for each swap "
          "index: give as many.",
          ""},
         {") and the swap lengths by swap indexes (",
          "as in \"mismatch between the weights (2 x 3) and the swap lengths by swap indexes (2 x 2)\": the weights of "
          "a CMS market calibration take a row for each expiry and a column for each swap index: give that many.",
          ""},
         {"unknown/illegal calibration type",
          "the CMS market calibration was asked for a measure that it does not know: give one of the texts that its "
          "argument's row lists.",
          ""},
         {"bad calibration guess nSwapTenors != x.size()", calibrationGuess, ""},
         {"bad calibration guess nSwapTenors+1 != x.size()", calibrationGuess, ""},
         {"2*nSwapIndexes_!=bidAskSpreads columns()",
          "the CMS market's bid-ask spreads take two columns for each swap index, a bid and an ask: give that many.",
          ""},
         {"nExercise_==bidAskSpreads rows()",
          "the CMS market's bid-ask spreads take a row for each expiry: give that many.", ""},
         {"using inadequate time grid: ",
          "a time asked of the grid lies beyond its nodes: give a grid that covers the times of the instrument.", ""},
         {"at least one time step is required", "a time grid takes at least one step: give one.", ""},
         {"too many time steps (", "the time grid would take more steps than it can: give fewer.", ""},
         {"negative times not allowed", "a time grid was given a time below zero: give times from 0 on.", ""},
         {"all input prices are invalid", "the bid and ask prices are both missing: give at least one.", ""},
         {"invalid bid price", "the bid price is missing or not a number: give one.", ""},
         {"invalid ask price", "the ask price is missing or not a number: give one.", ""},
         {"invalid CompositeQuote", "one of the two quotes of the composite quote has no value: give both a value.",
          ""},
         {"invalid SimpleQuote", "the quote has no value, or not a number: give it one.", ""},
         {" has no fixing",
          "as in \"Euribor6M Actual/360 has no fixing\": an index quote asked for the fixing of a date that the index "
          "does not hold: add the fixing, or ask for a forecast date.",
          ""},
         {"underlying is not a number",
          "the spot quote of the process is not a number, most often a cell in error: mend it.", ""},
         {"underlying (", "the spot quote of the process is not above zero or infinite: mend it.", ""},
         {"negative speed given", "an Ornstein-Uhlenbeck process's mean-reversion speed may not be below zero.", ""},
         {"negative volatility given", "a process's volatility may not be below zero.", ""},
         {"date/time conversion not supported",
          "the process was asked for the time of a date without a curve that counts it: give a process on a curve.",
          ""},
         {"cannot register with an object that never notifies: register with its notifier",
          "an object was set to follow one that never changes: a fault of the add-in; keep the sheet and report it.",
          ""},
         {"zero shift not allowed",
          "a sensitivity is found by moving the quotes: give a shift other than zero, such as 0.0001.", ""},
         {"unknown SensitivityAnalysis (",
          "the kind of sensitivity is none that the analysis knows: give OneSide or Centered.", ""},
         {"dimension mismatch between instruments (",
          "a sensitivity analysis takes one quantity for each instrument: give as many of each.", ""},
         {"empty SimpleQuote range", noQuoteToMove, ""},
         {"empty SimpleQuote vector", noQuoteToMove, ""},
         {"empty parameters vector",
          "a sensitivity analysis was given no quote or parameter to move: give at least one.", ""},
         {"negative futures price (",
          "as in \"negative futures price (-1) not allowed\": a futures price, quoted as 100 minus the rate, may not "
          "be below zero.",
          ""},
         {"negative t (", "the start of the futures' rate period, in years, may not be below zero.", ""},
         {") must not be less than t (",
          "as in \"T (0.5) must not be less than t (1)\": the end of the futures' rate period lies before its start: "
          "swap them.",
          ""},
         {"negative sigma (", "the volatility of the convexity bias may not be below zero.", ""},
         {"negative a (", "the mean reversion of the convexity bias may not be below zero.", ""},
         {"At least one duplicated fixing provided: ",
          "as in \"At least one duplicated fixing provided: March 13th, 2014, 0.02 while 0.01 value is already "
          "present\": the index already holds another fixing for that date: give the same value, or ForceOverwrite "
          "TRUE to replace it.",
          ""},
         {"negative time (",
          "as in \"negative time (-0.5) given\": a time asked of a curve, a volatility or a yield lies before its "
          "reference date: give a later date.",
          ""},
         {"null date",
          "a date was left out where the calculation needs one, such as a schedule's or a fixing's: give it.", ""},
         {"invalid time units",
          "a term-deposit index takes a tenor in days, weeks, months or years: give one such as 3M.", ""},
         {"undefined time units",
          "a period's unit is none of days, weeks, months and years: give a period such as 3M or 10D.", ""},
         {"this engine cannot price options already started",
          "the cliquet's first reset lies before the evaluation date, which the analytic engine does not price: give "
          "later reset dates.",
          ""},
         {"product already finalized",
          "the composite product was finished, and no sub-product can be added to it: build a new one.", ""},
         {"degenerate schedule",
          "an overnight coupon's schedule has fewer than two dates, so no period: give a later end.", ""},
         {"Mismatch between number of samples (", "give one weight for each sample.", ""},
         {"negative weight (",
          "as in \"negative weight (-1) not allowed\": a weight may not be below zero: give zero or more.", ""},
         {"Wrong dimensions",
          "the eigenvalue decomposition's diagonals have other lengths: give a matrix of one shape.", ""},
         {"one-dimensional process given ", "a one-dimensional process was given several values: give one.", ""},
         {"settlement days not provided for this instance",
          "the curve was built on a reference date, not on a number of settlement days, so it has none to tell: ask "
          "its reference date instead.",
          ""},
         {" is not a number",
          "as in \"zero rate 3 is not a number\": the curve's rate at the node named, counted from 1, is no number: "
          "give a number there.",
          ""},
         {" is not finite",
          "as in \"zero rate 3 is not finite\": the curve's rate at the node named, counted from 1, is infinite: give "
          "a finite rate there.",
          ""},
     }},
    {"Bonds",
     {
         {"non tradable at ",
          "as in \"argument 'SettlementDate': non tradable at March 13th, 2014 (issue date being March 17th, "
          "2014)\": the bond settles before it is issued, or on or after its maturity, and has no price then. Give a "
          "settlement date within its life; where it is omitted, it is the evaluation date moved by the bond's "
          "`SettlementDays`.",
          ""},
         {"nothing of the bond is outstanding on ",
          "as in \"argument 'SettlementDate': nothing of the bond is outstanding on March 13th, 2024: it matures on "
          "March 13th, 2019\": the settlement date is on or after the bond's last payment. Give an earlier date.",
          ""},
         {"must be earlier than the first payment of LegID (",
          "a bond is issued before its first payment: give an earlier IssueDate, or leave it out.", ""},
         {"the bond has no currency",
          "the bond's legs give no currency, so no figure in one can be given: build the bond on legs of a currency.",
          ""},
         {"a bond helper's quote is a clean price, not a rate",
          "the quote of a bond helper is its clean price, such as 101.5: the function asks for a rate, which only a "
          "rate helper has.",
          ""},
         {"bond with no cashflows!",
          "the bond has no flow: give it a schedule with at least one coupon, or a redemption.", ""},
         {"empty bond leg", "the bond's leg has no flow: give it a schedule with at least one coupon.", ""},
         {"issue date (",
          "as in \"issue date (March 13th, 2020) must be earlier than maturity date (March 13th, 2019)\": a bond is "
          "issued before it matures and before its first payment: give an earlier issue date.",
          ""},
         {"face amount (", "a bond's face amount must be above zero: give one.", ""},
         {"redemption (", "a bond's redemption may not be below zero: give one, such as 100.", ""},
         {"multiple redemptions created", multipleRedemptions, ""},
         {"multiple redemption cash flows", multipleRedemptions, ""},
         {"the given cash flows cannot result in the given market price due to their sign",
          "all the flows are of one sign and the price of the other, so no yield gives it: check the sign of the "
          "price.",
          ""},
         {" bond, maturity ",
          "as in \"clean price (0) for 1 bond, maturity March 13th, 2019, must be positive and finite\": a bond of the "
          "basket has a price, or an outstanding, that is not above zero or not a number: mend that quote.",
          ""},
         {"deal maturity ",
          "the asset swap ends before the swap starts or after the bond matures: give a maturity within the bond's "
          "life.",
          ""},
         {"adjusted schedule end date (",
          "the schedule of the bond ends on another date than its maturity: give the maturity as the schedule's last "
          "date.",
          ""},
         {"recovery rate (", "a recovery rate is a fraction of the notional from 0 to 1: give one, such as 0.4.", ""},
         {"protection start date not set",
          "the credit default swap has no protection start: give one, or leave it to the premium schedule.", ""},
         {"protection can not start after accrual",
          "the protection of the credit default swap starts after its first premium accrues: give an earlier "
          "protection start.",
          ""},
         {"upfront can not be due before contract start",
          "the upfront of the credit default swap is paid before the trade starts: give a later upfront date.", ""},
         {"fair upfront not available",
          "the engine gives no fair upfront for this trade, as when the upfront's payment is worth nothing to it: ask "
          "for the fair spread instead.",
          ""},
         {"unknown protection side", "give Buyer or Seller.", ""},
         {"no settlement date provided",
          "the bond was asked a figure without a settlement date: give one, or leave it to the bond's settlement days.",
          ""},
         {"no cash flow provided", "the bond holds no flow: give it a schedule or a leg.", ""},
         {"null cash flow provided", "one of the bond's flows is empty: give its leg anew.", ""},
         {"increasing coupon notionals",
          "the notionals of the bond's coupons rise, where a bond's may only fall or stay: give notionals that "
          "amortise.",
          ""},
         {"empty RendistatoCalculator Basket", "the BTP basket holds no bond: give it some.", ""},
         {"spread not set", "the credit default swap has no running spread: give one.", ""},
         {"coupons not set", "the credit default swap has no premium coupons: give its schedule.", ""},
         {"upfront payment not set",
          "the credit default swap has no upfront payment where the engine needs one: give an upfront, 0 for none.",
          ""},
         {"claim not set", "the credit default swap has no claim: build it anew.", ""},
     }},
    {"Legs, swaps and schedules",
     {
         {"leaves no flow of the leg,",
          "as in \"argument 'SettlementDate': March 13th, 2030 leaves no flow of the leg, whose last is on March 13th, "
          "2024\": every flow of the leg is paid on or before the settlement date: give an earlier one.",
          ""},
         {", the date of a flow still to come at the settlement date, ",
          "as in \"argument 'NpvDate': September 1st, 2014 is after June 16th, 2014, the date of a flow still to "
          "come at the settlement date, March 13th, 2014\": a measure of a leg at a flat yield (`ztLegNPVFromYield`, "
          "`ztLegBPSFromYield`, `ztLegDuration`, `ztLegConvexity`, `ztLegBasisPointValue`, "
          "`ztLegYieldValueBasisPoint`, `ztLegYield`) discounts each flow that is still to come at the settlement "
          "date back to NpvDate, and none forward from before it. Give an NpvDate on or before the first such flow, "
          "or a later settlement date, after which the flow is paid and passed over.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztSchedule("s", 41654, 42169, "6M", "TARGET", "Unadjusted", "Unadjusted")
             A3 = ztFixedRateLeg("l", , 100, A2, 0.02, "Actual/360")
             A4 = ztLegNPVFromYield(A3, 0.03, "Actual/365 (Fixed)", "Continuous", , FALSE, 41711, 41883))s"},
         {" in coupon ",
          "as in \"Floors (0.03) must be below Caps (0.02) in coupon 2\": a coupon's floor lies above its cap (or on "
          "it, where the sentence says below): give a floor below the cap in each coupon that the sentence names.",
          ""},
         {") must be at least ",
          "as in \"CallStrikes (-1.5) must be at least -1\": a digital coupon's strike is below the least that its "
          "rate can reach: give a higher one.",
          ""},
         {"it is not a finite number",
          "as in \"Spreads (1e300) is too large: times the nominal and the accrual of coupon 1 it is not a finite "
          "number\": a rate given so large that a coupon's amount overflows; give a rate, 0.01 for 1 %.",
          ""},
         {"the sum of the fixed coupons is not a finite number",
          "the strike given is so large that the fixed leg's amounts overflow: give the strike as a rate, 0.01 for 1 "
          "%.",
          ""},
         {"starts it before the evaluation date: ",
          "the leg or swap would start before the evaluation date, so its first fixing is past and unknown: give a "
          "later ForwardStart, or move the evaluation date.",
          ""},
         {"before the evaluation date: ",
          "as in \"argument 'ValueDate': … fixed on …, before the evaluation date\": the FRA's rate would fix before "
          "the evaluation date, where no fixing is known: give a later value date.",
          ""},
         {"EffectiveDate is omitted: it is found only under the Backward GenRule",
          "a schedule finds its start from its end only when built backward, without FirstDate, and ending after the "
          "evaluation date: give an EffectiveDate, or build it so.",
          ""},
         {"GenRule has no irregular",
          "under that date-generation rule every period is regular: leave FirstDate or NextToLastDate out, or choose "
          "another rule, such as Backward or Forward.",
          ""},
         {"is not an IMM date, which the ",
          "under an IMM rule the first and next-to-last dates are IMM dates (third Wednesdays of March, June, "
          "September and December): give one, or leave it out.",
          ""},
         {" must lie after EffectiveDate (",
          "as in \"FirstDate (March 13th, 2013) must lie after EffectiveDate (March 13th, 2014) and before "
          "TerminationDate (…)\": the irregular period's date lies outside the schedule: give one within it.",
          ""},
         {"IMMdate (",
          "the date given is no IMM date, the third Wednesday of March, June, September or December: give one.", ""},
         {") and amounts (",
          "as in \"Dates (3) and amounts (2) must have the same size\": a leg of cash flows takes one amount for each "
          "date.",
          ""},
         {"non-null amount (",
          "a cash flow of the leg has an amount but no date: give its date, or leave the amount out.", ""},
         {" puts the upfront on ",
          "the upfront is paid before the protection starts: give a later UpfrontSettlementDays, or an earlier "
          "protection start.",
          ""},
         {"is not above Strike, ", "a SuperFund payoff pays between two strikes: give a ThirdParameter above Strike.",
          ""},
         {"empty leg",
          "the leg has no flow: its schedule holds fewer than two dates, or every flow was left out. Give a longer "
          "schedule.",
          ""},
         {"null accrual period",
          "a coupon starts and ends on one day: give a schedule whose dates are distinct after adjustment.", ""},
         {"no notional given", "a leg was given no nominal: give one (or one for each coupon).", ""},
         {"no legs given", "a swap was given no leg: give its legs.", ""},
         {"size mismatch between payer (", "a swap takes one payer flag for each leg: give as many of each.", ""},
         {"the swap has no leg ",
          "the leg's number is beyond the swap's legs, which are numbered from 0: give a smaller one.", ""},
         {"wrong number of leg figures returned",
          "the swap engine answered another number of legs than the swap has: a fault of the add-in; keep the sheet "
          "and report it.",
          ""},
         {"fair spread not available",
          "the engine does not compute a fair spread for this swap, or the floating leg has no basis-point value: use "
          "an engine that discounts the legs.",
          ""},
         {"floating-leg BPS not available",
          "the engine did not compute the floating leg's basis-point value: use an engine that discounts the legs.",
          ""},
         {"pricer not compatible with",
          "as in \"pricer not compatible with CMS coupon\": the coupon pricer set on a leg is one for another kind of "
          "coupon: give each leg a pricer of its coupons' kind.",
          ""},
         {"mismatch between leg size (", "a leg takes one pricer for all its coupons or one for each: give so many.",
          ""},
         {"the record of the leg is out of date: a coupon has taken another pricer",
          "a coupon of the leg has been given another pricer since the leg was built: set the pricers again on the "
          "leg.",
          ""},
         {"the range-accrual coupon has no observation dates",
          "give the range accrual a schedule of observations within its period.", ""},
         {"lowerTrigger_>=upperTrigger",
          "the range-accrual coupon's lower trigger is not below its upper trigger: give a lower trigger below the "
          "upper one.",
          ""},
         {"RangeAccrualPricer::capletPrice not implemented", rangeAccrualOptionlet, ""},
         {"RangeAccrualPricer::capletRate not implemented", rangeAccrualOptionlet, ""},
         {"RangeAccrualPricer::floorletPrice not implemented", rangeAccrualOptionlet, ""},
         {"RangeAccrualPricer::floorletRate not implemented", rangeAccrualOptionlet, ""},
         {"the observations schedule needs at least two dates",
          "a range accrual's schedule of observations needs at least two dates: give a longer one.", ""},
         {"no coupon rates given", "a fixed leg was given no rate: give one (or one for each coupon).", ""},
         {"no coupon rate given",
          "the fixed-rate coupon or leg was given no rate: give one rate, or one for each coupon.", ""},
         {"no coupons provided", "the leg holds no coupon: give one of coupons.", ""},
         {"no cashflows", "the leg or bond holds no flow: give it some.", ""},
         {"Null gearing not allowed",
          "a floating coupon's gearing multiplies its rate, and may not be zero: give one, or a fixed coupon.", ""},
         {"Call Cash rate non allowed if call strike is null",
          "a digital coupon's cash payoff needs its strike: give the call strike, or leave the cash rate out.", ""},
         {"Put Cash rate non allowed if put strike is null",
          "a digital coupon's cash payoff needs its strike: give the put strike, or leave the cash rate out.", ""},
         {"in-arrears and zero features are not compatible",
          "a coupon fixed in arrears cannot also be a zero coupon: choose one.", ""},
         {": negative option time",
          "a coupon fixed in arrears fixes before its accrual starts under these terms: give other fixing days.", ""},
         {"cannot aggregate two different coupons on ",
          "two coupons of one date differ in kind, so a leg cannot join them: give them on other dates.", ""},
         {"a schedule of at least two dates is required", "a schedule needs a start and an end: give a later end.", ""},
         {"Unknown overnight-swap type", "give Payer or Receiver.", ""},
         {"Unknown vanilla-swap type", "give Payer or Receiver.", ""},
         {"unknown VanillaSwap::Type(", "the swap type given is none that a swap knows: give Payer or Receiver.", ""},
         {"unknown CapFloor::Type (", "the cap type given is none that a cap knows: give Cap, Floor or Collar.", ""},
         {"cannot calculate ATM without a BlackCapFloorEngine",
          "the ATM rate of a cap is computed only by a Black engine: set one.", ""},
         {"only Cap/Floor types allowed in this constructor",
          "a cap or floor on one strike is a Cap or a Floor: build a collar with both strikes.", ""},
         {"cap level (", "a collar's cap lies below its floor: swap them.", ""},
         {"out of effective-termination date range ",
          "as in \"first date (March 13th, 2013) out of effective-termination date range [March 13th, 2014, March "
          "13th, 2019)\": the first or next-to-last date lies outside the schedule's span: give one within it.",
          ""},
         {") is not an IMM date",
          "the schedule's first or next-to-last date is no IMM date, which its rule needs: give one, or leave it out.",
          ""},
         {" date generation rule",
          "as in \"first date incompatible with Backward date generation rule\": the first or next-to-last date, or "
          "the end-of-month convention, does not go with the rule named: leave it out, or choose another rule.",
          ""},
         {"null termination date", "the schedule has no termination date: give one.", ""},
         {"null effective date", "the schedule has no effective date: give one.", ""},
         {"effective date not provided", scheduleTerm, ""},
         {"termination date not provided", scheduleTerm, ""},
         {"tenor/frequency not provided", scheduleTerm, ""},
         {") later than or equal to termination date (",
          "as in \"effective date (March 13th, 2019) later than or equal to termination date (March 13th, 2014)\": the "
          "schedule ends on or before it starts: give a later termination date.",
          ""},
         {"non positive tenor (",
          "the schedule's tenor is zero or negative: give one such as 6M, or 0D for a schedule of its two dates only.",
          ""},
         {"empty schedule", "the schedule has no dates: build it anew.", ""},
         {" is no period of the schedule, which has periods 1 to ",
          "as in \"argument 'Index': 7 is no period of the schedule, which has periods 1 to 5\": the periods of a "
          "schedule are counted from 1, the first from its first date to its second: give one of them.",
          R"s(A1 = ztSchedule("s", 41711, 43537, "1Y", "TARGET", "Unadjusted", "Unadjusted")
             A2 = ztScheduleIsRegular(A1, 7))s"},
         {" has a fixing already, ",
          "as in \"argument 'FixingDates': March 7th, 2014 in element 1 has a fixing already, 0.01, other than 0.02: "
          "give ForceOverwrite TRUE to replace it\": the index holds another fixing for that date. Give the same "
          "value, or ForceOverwrite TRUE to replace the fixing.",
          R"s(A1 = ztEuribor("e6", "6M")
             A2 = ztIndexAddFixings(A1, 41705, 0.01)
             A3 = ztIndexAddFixings(A1, 41705, 0.02))s"},
         {"date index (", "the schedule's dates are numbered from 0 to the count that follows: give an index within.",
          ""},
         {") must be in [1, ",
          "as in \"index (5) must be in [1, 4]\": the index lies outside the range that follows: give one within it.",
          ""},
         {"the schedule was made from a list of dates, and has no ",
          "as in \"argument 'ObjectId': the schedule was made from a list of dates, and has no tenor: give one that "
          "ztSchedule makes\": a schedule made by `ztScheduleFromDateVector` keeps its dates alone, without the "
          "tenor, date generation rule and end-of-month convention that `ztSchedule` generates from, so that "
          "`ztScheduleTenor`, `ztScheduleRule`, `ztScheduleEndOfMonth` and `ztScheduleIsRegular` have nothing to "
          "answer, and a leg, a bond or a swap, which tells a stub's reference period by its schedule's tenor, "
          "cannot take it: give one that `ztSchedule` makes; its dates answer through `ztScheduleDates`.",
          R"s(A1 = ztScheduleFromDateVector("listed", {41715; 41899; 42080})
             A2 = ztScheduleTenor(A1))s"},
         {"full interface not available",
          "the schedule was built from a list of dates, so it has no tenor, rule or convention to tell: ask for its "
          "dates.",
          ""},
         {"truncation date ", "a schedule can be cut only after its first date: give a later date.", ""},
         {"unknown rule (",
          "the date-generation rule is none that a schedule knows: give one of the texts that GenRule lists.", ""},
         {"unknown DateGeneration::Rule (",
          "the date-generation rule is none that a schedule knows: give one of the texts that GenRule lists.", ""},
         {"no coupon paid at cashflow date ",
          "no coupon of the leg is paid on the date asked: give a payment date of the leg.", ""},
         {"null bps: impossible atm rate",
          "the leg has no basis-point value, so no ATM rate: give a leg of coupons with a nominal.", ""},
         {"unsupported position type", "a digital coupon's position is Long or Short: give one.", ""},
         {"unknown/illegal position type", "the position is neither long nor short: give Long or Short.", ""},
         {"unsupported replication type", "a digital coupon replicates by Sub, Central or Super: give one.", ""},
         {"Non positive epsilon not allowed",
          "the call spread of a digital coupon's replication must be wider than zero: give a positive gap.", ""},
         {"negative call strike not allowed",
          "a digital coupon's call strike may not be below zero: give zero or more.", ""},
         {"negative put strike not allowed", "a digital coupon's put strike may not be below zero: give zero or more.",
          ""},
         {"call strike < eps/2",
          "a digital coupon's call strike is below half its call spread: give a higher strike, or a narrower spread.",
          ""},
         {"), only ",
          "as in \"too many gearings (4), only 3 required\": a list of a leg's terms, one for each coupon, is longer "
          "than the coupons: give at most one for each.",
          ""},
         {"incompatible start date",
          "the range accrual's observation schedule does not start with the coupon's period: give one that does.", ""},
         {"incompatible end date",
          "the range accrual's observation schedule does not end with the coupon's period: give one that does.", ""},
         {"null date SimpleCashFlow", "a cash flow has no date: give one.", ""},
         {"null amount SimpleCashFlow", "a cash flow has no amount: give one.", ""},
         {"unknown duration type", "give Simple, Macaulay or Modified as the duration type.", ""},
         {") must be later than value date (",
          "a FRA's maturity lies on or before its value date: give a later maturity.", ""},
         {"varying nominals",
          "the swap takes one nominal for its whole life, and its legs change it: give a constant nominal.", ""},
         {"null spread set", "a CMS swap was made with no spread value: give one, 0 for none.", ""},
         {"unknown Settlement::Type(", "a swaption settles Physical or Cash: give one.", ""},
         {"unknown settlement type", "a swaption settles Physical or Cash: give one.", ""},
         {"vanilla swap not set", "the swaption has no underlying swap: give one.", ""},
         {"empty floating leg", "the swaption's swap has no floating coupon: give a swap with a floating leg.", ""},
         {"premium flow is not a coupon",
          "the credit default swap's premium leg holds a flow that is no coupon: build it from a schedule.", ""},
         {") is past the discount curve's last date (",
          "as in \"npv date (January 20th, 2017) is past the discount curve's last date (March 12th, 2016)\": the "
          "NpvDate of `ztDiscountingSwapEngine` lies beyond the curve that it discounts on, which does not "
          "extrapolate, so that no instrument set with the engine can be valued. Give an earlier NpvDate, a curve "
          "that reaches it, or enable the curve's extrapolation with `ztExtrapolatorEnableExtrapolation`.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztDiscountCurve("c", {41711; 42076; 42441}, {1; 0.97; 0.94})
             A3 = ztDiscountingSwapEngine("e", A2, , , 42755)
             A4 = ztSwap("s", ztLeg("l", 100, 42000), TRUE)
             A5 = ztInstrumentSetPricingEngine(A4, A3)
             A6 = ztInstrumentNPV(A4))s"},
         {") before discount curve reference date (",
          "as in \"settlement date (March 12th, 2014) before discount curve reference date (March 13th, 2014)\": the "
          "instrument is valued on a date before its curve starts: give a curve whose reference date is on or before "
          "it.",
          ""},
         {"unknown/illegal gFunction type",
          "the CMS pricer was given a model of the yield curve that it does not know: give one of the texts that its "
          "argument's row lists.",
          ""},
     }},
    {"Statistics",
     {
         {"Weights must be omitted or give one weight for each ",
          "as in \"Values gives 3 values and Weights 2 weights: Weights must be omitted or give one weight for each "
          "value\": give one weight for each value (or sample), or none for equal weights.",
          ""},
         {"is an incremental statistics object, which no function reads",
          "the statistics functions read objects of `ztSequenceStatistics` or `ztSequenceStatistics2`: build one of "
          "them.",
          ""},
     }},
    {"Volatilities",
     {
         {"expiry time must be ",
          "as in \"expiry time must be positive: 0 not allowed\": an option's time to expiry is zero or negative: give "
          "an expiry after the evaluation date.",
          ""},
         {"expiry time must be non-negative: ",
          "as in \"expiry time must be non-negative: -0.5 not allowed\": a SABR volatility was asked at a time before "
          "the reference date: ask at the reference date or later.",
          ""},
         {"variances must be non-decreasing",
          "a total variance falls with expiry, which no volatility structure can take: mend the volatilities so that "
          "vol² × time rises.",
          ""},
         {"negative local vol^2 at strike ",
          "the local volatility implied by the Black surface is not real at the point named: the surface is not smooth "
          "enough in strike or in time. Smooth its volatilities.",
          ""},
         {"negative variance (",
          "a volatility structure reached a variance below zero at the time and strike named: mend the volatilities "
          "near them.",
          ""},
         {"decreasing variance at strike ",
          "a total variance falls with time at that strike, which gives no real local volatility: mend the "
          "volatilities of the surface.",
          ""},
         {"too few strikes (", "the smile has fewer strikes than the interpolation needs: give more.", ""},
         {"strikes must be strictly increasing",
          "the strikes of a smile are given out of order or one twice: sort them, and give each once.", ""},
         {"is outside the curve domain [",
          "the strike lies outside the strikes of the smile, and the structure does not extrapolate: give a strike "
          "within the range.",
          ""},
         {"smile volatility not available: the time to expiry is 0",
          "a smile at expiry has no volatility: give a later option date.", ""},
         {" is the cube's own date, where the smile of a linear cube is a single point without a volatility",
          "as in \"argument 'OptionDate': 0D is the cube's own date, where the smile of a linear cube is a single "
          "point without a volatility\": `ztSmileSectionByCube` or `ztSmileSectionByCube2` was asked for a smile "
          "that expires at once, which a cube of `ztSwaptionVolCube2` gives as standard deviations over no time, so "
          "that no reader could have a volatility from it. Give a later expiry, or cut the smile from a SABR cube "
          "(`ztSwaptionVolCube1`), which answers there.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("c", 0, "TARGET", 0.04)
             A3 = ztSwaptionVTSMatrix("m", "TARGET", "Modified Following", {"1Y","5Y"}, {"2Y","10Y"},
                 {0.2,0.21; 0.23,0.24})
             A4 = ztSwaptionVolCube2("cube", A3, {"1Y","5Y"}, {"2Y","10Y"}, {-0.01,0,0.02},
                 {0.02,0,0.01; 0.021,0,0.011; 0.022,0,0.012; 0.023,0,0.013},
                 ztEuriborSwapIsdaFixA("long", "2Y", A2, A2), ztEuriborSwapIsdaFixA("short", "1Y", A2, A2))
             A5 = ztSmileSectionByCube2("smile", A4, "0D", "2Y"))s"},
         {"which leaves it no time to expiry",
          "as in \"argument 'OptionTime': at 0 the smile expires on March 13th, 2014, which leaves it no time to "
          "expiry\": `ztSmileSectionFromSabrVolSurface` cuts its smile on a whole day from the surface's reference "
          "date, and a time of less than a day puts the expiry on the evaluation date, where a SABR smile has no "
          "volatility. Give a time of a day (1/365) or more.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztEuribor("e", "6M", ztFlatForward("f", 0, "TARGET", 0.03))
             A3 = ztAbcdAtmVolCurve("a", 0, "TARGET", {"1Y"; "2Y"; "5Y"; "10Y"}, {0.23; 0.22; 0.2; 0.18}, , "Following")
             A4 = ztSabrVolSurface("s", A2, A3, {"1Y"; "5Y"}, {-1%, 0, 1%}, {3%, 0, -1%; 2%, 0, -0.5%})
             A5 = ztSmileSectionFromSabrVolSurface("x", A4, 0))s"},
         {"smile section must provide atm level",
          "the smile was built without its ATM forward, which the option price needs: give one.", ""},
         {"swaptions calibration failed: ", cubeCalibration, ""},
         {"section calibration failed: ", cubeCalibration, ""},
         {"SABR fit failed",
          "the SABR fit of the smile found no parameters within the bounds: give other guesses, or fix some "
          "parameters.",
          ""},
         {"rho square must be less than one", "the SABR correlation rho must lie strictly between -1 and 1.", ""},
         {"nu must be non negative", "the SABR vol of vol nu may not be below zero.", ""},
         {"beta must be in (0.0, 1.0)", "the SABR exponent beta must lie from 0 to 1.", ""},
         {"alpha must be positive", "the SABR level alpha must be above zero.", ""},
         {"at the money forward rate must be positive",
          "the SABR formula takes a positive forward: for a negative one, choose a shifted or normal model.", ""},
         {"mismatch between number of ",
          "as in \"mismatch between number of option tenors (3) and number of rows (2) in the vol matrix\": two lists, "
          "or a list and the rows or columns of a matrix, that pair by position have other lengths; the brackets give "
          "each. Give one of each for each point, such as one row of volatilities for each option tenor.",
          ""},
         {"mismatch between number of option tenors (",
          "as in \"mismatch between number of option tenors (3) and number of volatility rows (2)\": the structure "
          "takes "
          "one of the values named for each option tenor: give as many.",
          ""},
         {"and vol matrix ", volMatrixSize, ""},
         {"in the vol matrix", volMatrixSize, ""},
         {"mismatch between strikes(",
          "the matrix of volatilities has another number of columns than the strikes: give one column for each strike.",
          ""},
         {" row of spreads has ",
          "a row of volatility spreads has another length than the strike spreads: give one spread for each strike.",
          ""},
         {"option tenor vector", noTenors, ""},
         {"empty ",
          "as in \"empty option tenor vector\": the swaption volatility structure was given no tenors of the kind "
          "named: give at least one.",
          ""},
         {"optionlet tenor vector", noTenors, ""},
         {"empty vol spreads matrix",
          "a swaption cube was given no volatility spreads: give one row for each option and swap tenor.", ""},
         {"mismatch between number of option tenors * swap tenors (",
          "as in \"mismatch between number of option tenors * swap tenors (6) and number of rows (4)\": a swaption "
          "cube takes a row of volatility spreads for each pair of an option tenor and a swap tenor: give that many "
          "rows.",
          ""},
         {"mismatch between number of SABR parameters (4) and number of fixed-parameter flags (",
          "the swaption cube takes four flags that fix SABR parameters, one for each of alpha, beta, nu and rho: give "
          "four.",
          ""},
         {"Cube::Cube(...): optionTimes.size()<2", "a swaption cube needs two option tenors or more: give more.", ""},
         {"Cube::Cube(...): swapLengths.size()<2", "a swaption cube needs two swap tenors or more: give more.", ""},
         {"Cube::Cube(...): optionTimes/optionDates mismatch", libraryCheck, ""},
         {"Cube::Cube(...): swapTenors/swapLengths mismatch", libraryCheck, ""},
         {"Cube::setLayer: incompatible number of layer ", libraryCheck, ""},
         {"optionTimesPreviousIndex+1 >= sparseSmiles_.size()", libraryCheck, ""},
         {"swapLengthsPreviousIndex+1 >= sparseSmiles_[0].size()", libraryCheck, ""},
         {"swap length",
          "as in \"non-positive swap length (0D) given\": a swap length of a volatility structure is zero, negative, "
          "too long or in days: give one of months or years.",
          ""},
         {"non-positive swap tenor (",
          "a swap tenor of the volatility structure is zero or negative: give one of a month or more.", ""},
         {"invalid Time Unit (",
          "as in \"invalid Time Unit (Days) for swap length\": a swap tenor counts in months or years: give one such "
          "as 6M or 5Y.",
          ""},
         {"non-positive swap length (",
          "as in \"non-positive swap length (0Y) given\": a swap tenor must be longer than zero: give one such as 5Y.",
          ""},
         {"swap tenor not found", "the swap tenor is none of the cube's: give one of its swap tenors.", ""},
         {"first option date (",
          "the first option date of the volatility structure lies before the evaluation date: give later dates.", ""},
         {"must be greater than reference date (",
          "an option's expiry lies on or before the structure's reference date: give a later one.", ""},
         {"is not after reference date (",
          "the first caplet fixes on or before the reference date of the structure: give a cap that starts later.", ""},
         {"the option date ",
          "as in \"the option date May 1st, 2023 is before the reference date June 1st, 2024\": the SABR surface was "
          "asked for the smile of an option that has expired: ask at the reference date or later.",
          ""},
         {"at-the-money cap of length ",
          "the cap of that length has no caplet on the date named: give cap lengths that hold a caplet each.", ""},
         {" optionlets of ", "the stripper would need more optionlets than it can make: give fewer or shorter caps.",
          ""},
         {"could not bootstrap optionlet:",
          "a caplet's volatility could not be found from the cap's price at the terms listed: the cap volatilities may "
          "be inconsistent between lengths. Check them.",
          ""},
         {"an ATM-calibrated cube needs an ATM volatility structure with a grid of option and swap tenors",
          "give the cube an ATM volatility matrix, or leave IsAtmCalibrated FALSE.", ""},
         {"a fit weighted by vega has no weights",
          "no option of the smile has vega at that expiry and forward, so a vega-weighted fit has nothing to weigh: "
          "fit unweighted, or give strikes nearer the forward.",
          ""},
         {"the fit from a (",
          "the Abcd fit diverged from the guesses named: give other guesses, or fix some parameters.", ""},
         {"maximum not available: with c = 0",
          "an Abcd volatility with c = 0 and b positive grows without bound: give c above 0, or ask for another "
          "figure.",
          ""},
         {"volatility spread (",
          "the ATM volatility with the spread at the strike named is below zero: mend the spread.", ""},
         {"negative first option tenor: ",
          "the first option tenor of the structure is negative: give tenors from 0 on.", ""},
         {"no option dates given", "the volatility structure was given no option dates: give at least one.", ""},
         {"no date at option time ",
          "no date of the structure corresponds to the option time: give option dates of the structure.", ""},
         {" jump value: ", "a jump of the curve is not a discount factor above 0 and at most 1: give one.", ""},
         {" jump quote", "a jump's quote has no value: give one.", ""},
         {"mismatch between number of jumps (", "give one jump date for each jump.", ""},
         {"later than final date (", "the initial date of the structure comes after its final date: swap them.", ""},
         {"is past the last possible date",
          "the time asked of the SABR surface lies past the last date that it covers: give an earlier one.", ""},
         {"to fit a SABR smile: at least ",
          "a SABR smile has four parameters: give at least as many strike spreads as it fits, or fix some parameters.",
          ""},
     }},
    {"Options and engines",
     {
         {"not an European ",
          "as in \"not an European Option\": the engine prices European exercise only, and the option has another: "
          "give the engine that its page names for its exercise.",
          ""},
         {"not an American Option",
          "the engine prices American exercise only: give the engine that the option's page names for its exercise.",
          ""},
         {"non-American exercise given",
          "the engine prices American exercise only: give an American exercise, or another engine.", ""},
         {"American option with window exercise not handled yet",
          "the engine prices an American exercise that starts on the evaluation date only: give an earliest date on "
          "it.",
          ""},
         {"an American exercise is not handled: use the finite-difference grid for one (FDA)",
          "give FDA as the engine for an American exercise.", ""},
         {"a Bermudan exercise is not handled: use the finite-difference grid for one (FDB)",
          "give FDB as the engine for a Bermudan exercise.", ""},
         {"a tree prices early exercise on one volatility, and this one is not flat in time: use the finite-difference "
          "grid (FDA)",
          "a tree takes one volatility for its whole life: on a volatility that changes with time, give FDA as the "
          "engine.",
          ""},
         {"unknown option type",
          "the option type is none that the payoff or engine knows: give Call or Put (or Straddle where the page lists "
          "it).",
          ""},
         {"invalid option type", "the option type is none that the calculation takes: give Call or Put.", ""},
         {"unknown/illegal option type", "the option type is neither a call nor a put: give Call or Put.", ""},
         {"not an Asian option on a ",
          "as in \"not an Asian option on a continuous average: the engine prices those alone\": the engine is "
          "`ACGAPA` or `ADGAPA`, which price Asian options on a continuous or a discrete average, and the option is "
          "a plain one, which has no average; give it the engine that its page names, such as `AE`.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztGeneralizedBlackScholesProcess("p", ztBlackConstantVol("v", 41711, "TARGET", 0.2), 100, , 41711,
                                                   3%, 1%)
             A3 = ztVanillaOption("o", ztStrikedTypePayoff("c", "Vanilla", "Call", 105), ztEuropeanExercise("e", "1Y"))
             A4 = ztInstrumentSetPricingEngine(A3, ztPricingEngine("a", "ACGAPA", A2))
             A5 = ztInstrumentNPV(A3))s"},
         {"not an Asian option on a continuous average: the engine prices those alone",
          "the engine set prices Asian options on a continuous average, and the option averages over dates: set an "
          "engine for discrete averages, or build the option on a continuous average.",
          ""},
         {"not an Asian option on a discrete average: the engine prices those alone",
          "the engine set prices Asian options on a discrete average, and the option averages continuously: set an "
          "engine for continuous averages, or build the option on dates.",
          ""},
         {"not a geometric average option",
          "the engine prices geometric averages only: give Geometric, or an engine of arithmetic averages.", ""},
         {"invalid average type", "the average type is none that the engine takes: give Arithmetic or Geometric.", ""},
         {"no fixings to average: none is past and none is to come",
          "an Asian option has no fixing dates after the evaluation date and no past fixings given: give fixing dates.",
          ""},
         {"null running product",
          "a geometric Asian's running product of past fixings is zero: give 1 where no fixing is past.", ""},
         {"null past-fixing number", "past fixings were given without their number: give how many fixings are past.",
          ""},
         {"positive running product required",
          "a geometric Asian's running product of past fixings must be above zero: give 1 where none is past.", ""},
         {"non negative running sum required",
          "an arithmetic Asian's running sum of past fixings may not be below zero: give 0 where none is past.", ""},
         {"barrier touched",
          "the spot is already at or beyond the barrier, so a knock-out option is worth its rebate and a knock-in is a "
          "plain option: price that one instead.",
          ""},
         {"barrier must be positive", "a barrier is a level of the spot, above zero: give one.", ""},
         {"barrier (",
          "as in \"barrier (0) must be positive\": a barrier is a level of the spot, above zero: give one.", ""},
         {"no barrier given", "a barrier option was given no barrier: give one.", ""},
         {"no rebate given", "a barrier option was given no rebate: give one, 0 for none.", ""},
         {"no exercise given", "the option was given no exercise: give one.", ""},
         {"no exercise date given", "the exercise has no date: give at least one.", ""},
         {"exercise not set", "the option has no exercise: give one.", ""},
         {"no payoff given", "the option was given no payoff: give one.", ""},
         {"non-plain payoff given", "the engine prices plain call and put payoffs only: give one, or another engine.",
          ""},
         {"non-striked payoff given",
          "the engine needs a payoff with a strike: give a plain, cash-or-nothing or asset-or-nothing payoff.", ""},
         {"cash-or-nothing or asset-or-nothing payoff required",
          "the engine prices digital payoffs only: give one of those, or another engine.", ""},
         {"unsupported payoff type", "the engine does not price that payoff: give one that it does, or another engine.",
          ""},
         {"payoff at expiry not handled",
          "the engine does not price a barrier's payoff at expiry: give a payoff at hit, or another engine.", ""},
         {"second strike (", "the second strike of the payoff lies at or below the first: give a higher one.", ""},
         {"negative strike given", "the engine takes strikes of zero or more: give one.", ""},
         {"strike (",
          "as in \"strike (-0.01) must be positive\": the engine takes strikes above zero (or of zero and more where "
          "it says non-negative): give one, or a shifted engine for negative rates.",
          ""},
         {"strike must be positive",
          "as in \"argument 'XValues': no answer at 0: strike must be positive: 0.000000 % not allowed\": the "
          "calculation takes a strike above zero, as SABR's expansion does, which takes the strike's logarithm, when a "
          "SABR interpolation or smile section is asked at a strike: give one above zero, or a shifted or normal model "
          "for a negative strike.",
          R"s(A1 = ztSABRInterpolation("sabr", {0.01; 0.02; 0.03; 0.04; 0.05}, {0.25; 0.22; 0.2; 0.19; 0.18}, 1, 0.03)
             A2 = ztInterpolationInterpolate(A1, 0, TRUE))s"},
         {"strike + displacement (",
          "a shifted formula takes the strike plus the displacement as its strike, which may not be below zero: give a "
          "larger displacement.",
          ""},
         {"forward + displacement (",
          "as in \"forward + displacement (-0.0098386 + 0) must be positive\": a shifted formula takes the forward "
          "plus the displacement, which must be above zero: give a larger displacement, or a normal engine, for a "
          "negative forward.",
          ""},
         {"forward (",
          "as in \"forward (-0.01) must be positive\": a lognormal formula takes a forward above zero: give a shifted "
          "or normal model for a negative one.",
          ""},
         {"displacement (",
          "as in \"displacement (-0.01) must be non-negative\": a shifted model's displacement may not be below zero, "
          "and the rates of one market model take one displacement: give one of zero or more, the same for all.",
          ""},
         {"stdDev (",
          "a standard deviation, the volatility times the square root of time, may not be below zero: mend the "
          "volatility.",
          ""},
         {"stdDev guess (", "the guess of the implied standard deviation may not be below zero: give a positive guess.",
          ""},
         {"the standard deviation is not a number",
          "the volatility or the time of the option is not a number, most often a cell in error: mend it.", ""},
         {"option price (", "an option's price may not be below zero: give one of zero or more.", ""},
         {"undiscounted Black price (", "an option's forward price may not be below zero: give one of zero or more.",
          ""},
         {"blackPrice (", "an option's price may not be below zero: give one of zero or more.", ""},
         {"spot (", "as in \"spot (0) must be positive\": the spot of the process is not above zero: mend its quote.",
          ""},
         {"positive spot value required", "the spot of the process is not above zero: mend its quote.", ""},
         {"positive underlying value required", "the underlying of the process is not above zero: mend its quote.", ""},
         {"negative or null underlying",
          "the underlying, or what is left of it after the dividends, is not above zero: mend the spot or the "
          "dividends.",
          ""},
         {"negative variance not allowed",
          "the volatility structure gives a variance below zero: mend its volatilities.", ""},
         {"positive variance required", "the engine needs a volatility above zero for the terms named: give one.", ""},
         {"finite differences need a positive ",
          "a finite-difference engine needs a volatility and a time to expiry above zero: give them.", ""},
         {"finite differences need a positive time to expiry",
          "the option expires on or before the evaluation date, where a finite-difference grid has no time to step "
          "over: give a later exercise date, or an analytic engine.",
          ""},
         {"negative maturity not allowed", "the option's maturity lies before the evaluation date: give a later one.",
          ""},
         {"maturity (", "a maturity, in years, may not be below zero: give a later one.", ""},
         {"expiry (", "an expiry, in years, may not be below zero: give a later one.", ""},
         {"discount (",
          "as in \"discount (-0.49) must be positive\": a discount factor reached from the curve is not above zero: "
          "mend the curve's rates.",
          ""},
         {"positive discount required",
          "a discount factor reached from the curve is not above zero: mend the curve's rates.", ""},
         {"positive dividend discount required",
          "a dividend discount factor reached from the dividend curve is not above zero: mend its rates.", ""},
         {"size mismatch between dividend dates and amounts", "give one amount for each dividend date.", ""},
         {" is later than the exercise date (",
          "a dividend is paid after the option's exercise, which the engine does not take: leave it out.", ""},
         {"timeSteps must be at most ",
          "as in \"argument 'TimeSteps': timeSteps must be at most 100000, 100001 not allowed\": "
          "`ztBinomialPricingEngine` was given more time steps than a tree or a finite-difference grid takes, whose "
          "work grows with their square: give from 2 to 100000.",
          R"s(A1 = ztGeneralizedBlackScholesProcess("p", ztBlackConstantVol("v", 41711, "TARGET", 0.2), 100, , 41711,
                                                   3%, 1%)
             A2 = ztBinomialPricingEngine("e", "CRR", A1, 100001))s"},
         {"gridPoints must be at most ", "the grid would take more points than it can: give fewer.", ""},
         {"at least 2 time steps required",
          "a tree or a finite-difference grid takes at least two time steps: give more.", ""},
         {"the quadratic approximation finds no exercise boundary at ",
          "as in \"the quadratic approximation finds no exercise boundary at a risk-free rate of -0.05 and a dividend "
          "yield of -0.03\": the Barone-Adesi and Whaley approximation (BAWA) of an American option found no spot at "
          "which exercising pays at these rates, as where both are below zero and early exercise pays only between "
          "two boundaries. Price the option on a tree, or on the finite-difference grid (FDA).",
          ""},
         {"the Bjerksund-Stensland boundary falls below the strike at ",
          "as in \"the Bjerksund-Stensland boundary falls below the strike at a volatility of 0.1, a risk-free rate of "
          "-0.05 and a dividend yield of 0.03\": the approximation (BSA) of an American option places its one "
          "exercise boundary below the strike, where exercising pays nothing, as where the yield exceeds the rate by "
          "far more than the volatility moves the spot. Price the option on a tree, or on the finite-difference grid "
          "(FDA).",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztGeneralizedBlackScholesProcess("p", ztBlackConstantVol("v", 41711, "TARGET", 0.1), 100, , 41711,
                                                   -5%, 3%)
             A3 = ztVanillaOption("o", ztStrikedTypePayoff("c", "Vanilla", "Call", 100),
                                  ztAmericanExercise("a", 41711, 45361))
             A4 = ztInstrumentSetPricingEngine(A3, ztPricingEngine("b", "BSA", A2))
             A5 = ztInstrumentNPV(A3))s"},
         {"Bjerksund-Stensland approximation not applicable at ",
          "as in \"Bjerksund-Stensland approximation not applicable at a risk-free rate of -0.01 and a dividend yield "
          "of -0.03\": with both rates this far below zero the approximation (BSA) of an American option has no "
          "closed form. Price the option on a tree, or on the finite-difference grid (FDA).",
          ""},
         {"this engine cannot price capped/floored options",
          "give an engine of caps and floors on the instrument's kind.", ""},
         {"the engine gives no finite price for these inputs",
          "the engine's formula overflows at these terms: check the volatility, the strike and the time.", ""},
         {"sensitivities are not defined at the money with a zero stdDev",
          "at zero volatility the option's delta jumps at the money: give a volatility above zero, or another strike.",
          ""},
         {") must lie in [-1, 1]",
          "as in \"correlation (1.5) must lie in [-1, 1]\": a correlation, given or of a matrix, must lie from -1 to "
          "1: give one there.",
          ""},
         {"growth (", "a growth factor must be above zero: give one.", ""},
         {"IborCoupon required", "the pricer prices Ibor coupons only: set it on a leg of Ibor coupons.", ""},
         {"CMS coupon needed", "the pricer prices CMS coupons only: set it on a leg of CMS coupons.", ""},
         {"range-accrual coupon required",
          "the pricer prices range-accrual coupons only: set it on a range-accrual leg.", ""},
         {"non-FloatingRateCoupon given", "the pricer prices floating coupons only: set it on a floating leg.", ""},
         {"compounded rate required", "the calculation takes a compounded rate: give Compounded as the compounding.",
          ""},
         {"no closed form for a payment at hit at such negative rates",
          "the engine's formula has no value for a barrier paid at hit when rates are so negative: choose another "
          "engine.",
          ""},
         {"is worth less than nothing", digitalBounds, ""},
         {"is worth more than the one at the lower trigger", digitalBounds, ""},
         {"the smiles price a call on the rate struck ",
          "the smile is not arbitrage-free near the forward: a call struck above it costs more than one struck as far "
          "below. Mend the volatilities.",
          ""},
         {" times the certain payment ",
          "a digital priced by call spreads is worth more than its payment, so the smile is not arbitrage-free there: "
          "mend the volatilities.",
          ""},
         {"instrument expired",
          "the instrument has no payment left after the evaluation date: `ztInstrumentIsExpired` tells.", ""},
         {"no prices given", "the calculation was given no price: give at least one.", ""},
         {"no strikes given", "the calculation was given no strike: give at least one.", ""},
         {"no pricers given", "the leg was given no coupon pricer: give one.", ""},
         {"notional not set", "the instrument has no notional: give one.", ""},
         {"notionalAmount must be positive", "the notional must be above zero: give one.", ""},
         {"null notional set", "the notional is zero: give one.", ""},
         {"nominal null or not set", "the nominal is zero or missing: give one.", ""},
         {"total outstanding (", "the basket's total outstanding must be above zero and finite: mend the outstandings.",
          ""},
         {"earliest > latest exercise date", "an American exercise's earliest date is after its latest: swap them.",
          ""},
         {"negative or zero moneyness given",
          "a cliquet's moneyness must be above zero: give one, such as 1 for at the money.", ""},
         {"negative accrued coupon", "a cliquet's accrued coupon may not be below zero.", ""},
         {"wrong payoff type", "the cliquet option was given a payoff that is no percentage-strike payoff: give one.",
          ""},
         {"wrong payoff given", "the cliquet engine prices options with a percentage-strike payoff alone: give one.",
          ""},
         {"negative local cap", "the cliquet option's local cap is below zero: give zero or more.", ""},
         {"negative local floor", "the cliquet option's local floor is below zero: give zero or more.", ""},
         {"negative global cap", "the cliquet option's global cap is below zero: give zero or more.", ""},
         {"negative global floor", "the cliquet option's global floor is below zero: give zero or more.", ""},
         {"not a cliquet option: the engine prices strips of forward-starting options alone",
          "the engine is `AC` or `AP`, which price cliquet and performance options, strips of options on each "
          "period's growth between reset dates, and the option is a plain one, which has no reset dates; give it the "
          "engine that its page names, such as `AE`.",
          ""},
         {"reset date greater or equal to maturity",
          "a cliquet's reset date lies on or after its maturity: give earlier reset dates.", ""},
         {"unsorted reset dates", "a cliquet's reset dates are out of order: sort them.", ""},
         {"unknown basket type", "the basket option's type is Min or Max: give one.", ""},
         {" implied by put-call parity. No solution exists for ",
          "the price given is below what put-call parity allows for that strike and forward, so no volatility gives "
          "it: check the price, the forward and the deflator.",
          ""},
         {"dates must be in increasing order: ",
          "the dates of the finite-difference grid, dividends and exercises, are out of order: give them sorted.", ""},
         {") cannot be negative",
          "as in \"first date (-0.1) cannot be negative\": the option's first exercise date lies before the evaluation "
          "date, so the finite-difference grid cannot start there: give later dates.",
          ""},
         {"a finite-difference grid needs at least 3 points",
          "give the engine at least 3 grid points, or leave them out.", ""},
         {"a rollback needs at least one step", "give the finite-difference engine at least one time step.", ""},
         {"the Joshi tree needs at least 2 steps", "give the Joshi tree at least 2 time steps.", ""},
         {"unknown kind of binomial tree",
          "the tree is none that a binomial engine builds: give one of the engines' texts that the page lists.", ""},
         {"n must be an odd number",
          "the Leisen-Reimer and Joshi trees take an odd number of steps: give one, such as 801.", ""},
         {"a tree needs at least one step", "give the tree at least one time step.", ""},
         {"negative probability",
          "the tree's step gives a probability below zero at these terms, as when the drift is large against the "
          "volatility: give more steps, or another tree.",
          ""},
         {"the tree cannot be built: too few steps for so low a volatility",
          "give more time steps, or a larger volatility.", ""},
         {"the finite-difference grid cannot resolve the drift: too few steps for so low a volatility",
          "as in \"the finite-difference grid cannot resolve the drift: too few steps for so low a volatility: the "
          "engine's argument 'TimeSteps' answers at 4468, and at every count from 4468 to 8936\": the rates move "
          "the price across a cell of the grid faster than the volatility spreads it there. The grid then moves the "
          "price with the rates alone, which keeps its values from swinging from cell to cell but spreads them more "
          "than the volatility does, and at these terms that would move the price by more than half what the grid "
          "resolves, a quarter of a cell's width. Give the engine a count of time steps from that range "
          "(`ztBinomialPricingEngine`'s TimeSteps), or a larger volatility; \"more time steps than the 100000 that "
          "a grid may take\" means that no grid suffices. An American option on the grid is refused in the same "
          "words where what early exercise adds on a grid of few steps, or of cells that the drift outweighs, is "
          "off a finer tree's by more than a quarter of the value; there the count named is one that answers, not "
          "always the least, and counts below it may answer too.",
          ""},
         {"there is no zeronomial lattice!",
          "a lattice needs at least one branch at each node: a fault of the add-in; keep the sheet and report it.", ""},
         {"time index ",
          "as in \"time index 12 is beyond the lattice\": a tree was asked about a step past its last one: a fault of "
          "the add-in if met from a cell; keep the sheet and report it.",
          ""},
         {"cannot roll the asset back to", libraryCheck, ""},
         {"the asset does not have one value for each node", libraryCheck, ""},
         {"the process drifts too far for a trinomial tree",
          "the short-rate process moves so far in one step that the trinomial tree cannot reach it: give more time "
          "steps.",
          ""},
         {"a trinomial tree needs a positive variance",
          "the process's volatility is zero over a step: give a volatility above zero.", ""},
         {"the values do not match the grid of the exercise condition",
          "the finite-difference grid and its exercise condition differ in size: a fault of the add-in; keep the sheet "
          "and report it.",
          ""},
         {"unknown/illegal type1 value (only 0.0 and +/-1,0 are allowed))",
          "the sticky or ratchet coupon's first type must be -1, 0 or 1: give one of them.", ""},
         {"unknown/illegal type2 value(only 0.0 and +/-1,0 are allowed)",
          "the sticky or ratchet coupon's second type must be -1, 0 or 1: give one of them.", ""},
     }},
    {"Models and calibration",
     {
         {") must be less than number of rates (",
          "as in \"index (5) must be less than number of rates (5)\": a rate of a market model or of its calibration "
          "is named by its place, counted from 0, among the model's rates: give one below the count that follows.",
          ""},
         {") must be less than number of times (",
          "as in \"index (5) must be less than number of times (5)\": an index of the alpha-form calibration counts "
          "from 0, so it is below the number of its rate times: give a smaller index.",
          ""},
         {") must be less than correlations vector size (",
          "as in \"index (5) must be less than correlations vector size (5)\": a piecewise-constant correlation was "
          "asked for a period beyond its last: ask one that it has, counted from 0.",
          ""},
         {"mismatch between number of rates in fwdCorr (",
          "as in \"mismatch between number of rates in fwdCorr (4) and curveState (5)\": the forward correlation and "
          "the curve state of a coterminal swap correlation cover other numbers of rates: build both on one set of "
          "rate times.",
          ""},
         {"parameter array too ",
          "as in \"parameter array too small\": a model was given another number of parameters than it has: give as "
          "many as its page names.",
          ""},
         {"lower bound (", "a constraint's lower bound lies above its upper: swap them.", ""},
         {" bound size (", libraryCheck, ""},
         {"fitting parameter not set!",
          "a model's fitting parameter was read before the model was fitted to its curve: give the model a curve.", ""},
         {"fixedParameters_.size()!=parametersFreedoms_.size()", libraryCheck, ""},
         {"parameters.size()!=parametersFreedoms_.size()", libraryCheck, ""},
         {"projectedParameters.size()!=numberOfFreeParameters", libraryCheck, ""},
         {"parameterValues.size()!=numberOfFreeParameters", libraryCheck, ""},
         {": invalid value",
          "a model's parameter was given a value outside its constraint, such as a negative volatility: give one "
          "within it.",
          ""},
         {") give no correlation matrix: ",
          "as in \"rho (1.5) must lie in [-1, 1]\": the correlation parameter of the Libor market model must lie from "
          "-1 to 1, and with beta give a correlation matrix.",
          ""},
         {"beta (",
          "as in \"beta (0) must be greater than zero\": the parameter beta lies outside the range that the sentence "
          "gives: the decay of a market model's correlations must be above zero, a line search's beta strictly between "
          "0 and 1.",
          ""},
         {"gamma (", "the correlation's gamma must lie from 0 to 1.", ""},
         {"integratedVariance() method is not supported",
          "this volatility model gives no integrated variance: choose another model.", ""},
         {"the evolver and the product have different rate times",
          "a market-model product and its evolver must be built on one set of rate times: give them both the same.",
          ""},
         {"the product needs ",
          "as in \"the product needs 5 steps, the evolver has 4\": the evolver has fewer steps than the product's "
          "evolution: give them one evolution.",
          ""},
         {"too few ",
          "as in \"too few accruals: 5 required, 4 provided\": the market-model product takes one of the values named "
          "for each coupon: give as many.",
          ""},
         {" of the evolution, from ",
          "as in \"argument 'Volatilities': 1e+308 in element 2 is too large: the variance of rate 2 over step 1 of "
          "the evolution, from 0 to 1, is not a finite number\": a market model's covariance of two rates over a "
          "step of its evolution, the integral over the step of their volatilities times their correlation, is no "
          "finite number. The words before the colon say what makes it so: each rate's volatility or factor k "
          "(`Volatilities`, `Ks`) where the volatility's shape integrates over the step to 1 or less, else those "
          "with the shape's arguments (the evolution's times and, for an abcd volatility, a, b, c and d), \"too "
          "large for the step\", or these alone where the shape's integral is itself no number. Give volatilities "
          "and times of a market's size.",
          R"s(A1 = ztEvolutionDescription("steps", {1; 3; 4})
             A2 = ztTimeHomogeneousForwardCorrelation("rho", {1, 0; 0.6, 1}, {1; 3; 4})
             A3 = ztFlatVol("v", {0.2; 1e308}, A2, A1, 2, {0.04; 0.06}, {0.01; 0.01}))s"},
         {" leaves the covariance of the step no square root of finite numbers",
          "as in \"argument 'Volatilities': 1.2e+154 in element 1 is too large: the variance of rate 1 over step 1 of "
          "the evolution, from 0 to 1, leaves the covariance of the step no square root of finite numbers\": the "
          "covariance of the rates over the step is finite, but so near the largest number that its square root, "
          "from which the model draws its paths, overflows: the rate named has the largest variance. Give "
          "volatilities of a market's size.",
          R"s(A1 = ztEvolutionDescription("steps", {1; 3; 4})
             A2 = ztTimeHomogeneousForwardCorrelation("rho", {1, 0; 0.6, 1}, {1; 3; 4})
             A3 = ztFlatVol("v", {1.2e154; 1.2e154}, A2, A1, 2, {0.04; 0.06}, {0.01; 0.01}))s"},
         {"the product has not finished at the evolver's last step",
          "the market-model product's evolution goes past the evolver's: give them one evolution.", ""},
         {"sample size mismatch: ",
          "as in \"sample size mismatch: 3 required, 2 provided\": a sample holds another number of values than the "
          "statistics takes. For `ztSequenceStatistics2` and `ztSequenceStatisticsInc2` each row of `Values` is one "
          "sample, and the first figure is `Dimension`: give rows of that many values, one column for each dimension, "
          "or a `Dimension` of 0, which takes the length of the rows. For `ztAccountingEngineMultiplePathValues` the "
          "statistics takes one value for each of the engine's products, the second figure "
          "(`ztMarketModelMultiProductNumberOfProducts`): give a `SequenceStats` of that dimension, or of dimension 0.",
          R"s(A1 = ztSequenceStatistics2("sq", 3, {1, 2; 3, 4}))s"},
         {"the alpha form has ",
          "the alpha form needs at least as many times as the sentence gives: give more rate times.", ""},
         {"last caplet vol (",
          "the coterminal calibration needs the last caplet volatility equal to the last swaption volatility: give "
          "them equal.",
          ""},
         {"not successfully calibrated yet",
          "the calibration was asked for its results before it succeeded: calibrate it first, with other terms if it "
          "failed.",
          ""},
         {"caplet0Swaption1Priority (", "the priority between caplets and swaptions lies from 0 to 1: give one there.",
          ""},
         {"corr times ", "the times of the forward correlations must be the rate times but the last: give them so.",
          ""},
         {"last corr time ",
          "the last correlation time lies after the next-to-last rate time: give correlation times within the rates.",
          ""},
         {"fewer evolution times (",
          "as in \"fewer evolution times (3) than rates (5)\": the two market models compared have fewer evolution "
          "times in common than rates: build both on evolutions that share a time for each rate.",
          ""},
         {"last correlation time (",
          "as in \"last correlation time (4) is before last evolution time (5)\": the correlation ends before the "
          "evolution does: give a correlation that covers every step.",
          ""},
         {") must be finite and above -1/tau (",
          "as in \"forward rate 2 (-2) must be finite and above -1/tau (-2)\": a rate given to the curve state is so "
          "negative that its discount bond is not positive, or is not a number: mend it.",
          ""},
         {"forward ",
          "as in \"forward 2 (-0.03) plus its displacement (0.01) must not be negative\": a lognormal market model "
          "reached a forward rate below minus its displacement, where it has no lognormal dynamics: give a larger "
          "displacement, or rates above it.",
          ""},
         {"swap rate ",
          "as in \"swap rate 2 (-2) must be finite and leave a positive discount bond\": a swap rate given to the "
          "curve state gives no positive discount: mend it.",
          ""},
         {"implied annuity from rate ",
          "as in \"implied annuity from rate 2 (-1) must be positive and finite\": the curve state's discounts give an "
          "annuity below zero or infinite there: give discounts that are positive and finite.",
          ""},
         {"implied swap rate ",
          "as in \"implied swap rate 2 (inf) must be finite\": the curve state's discounts give no finite swap rate "
          "there: give positive, finite discounts.",
          ""},
         {"tau ",
          "as in \"tau 2 (0) must be positive and finite\": the accrual period of the rate named, counted from 1, is "
          "zero, below zero or infinite: give rate times each after the one before.",
          ""},
         {"discount ratio ", "a discount ratio given to the curve state is not above zero, or not a number: mend it.",
          ""},
         {"discount ratios (", "a curve state of n rates takes n + 1 discount ratios: give so many.", ""},
         {"too many discount ratios: ", "a curve state of n rates takes n + 1 discount ratios: give so many.", ""},
         {"curve state not initialized yet",
          "the curve state was asked for a figure before its rates were set: set them first.", ""},
         {"taus.size()!=fwds.size()", libraryCheck, ""},
         {"ds.size()!=fwds.size()+1", libraryCheck, ""},
         {"taus.size()!=cotSwapRates.size()", libraryCheck, ""},
         {"cotSwapAnnuities.size()!=cotSwapRates.size()", libraryCheck, ""},
         {"discountFactors.size()!=cotSwapRates.size()+1", libraryCheck, ""},
         {"taus.size()!=nConstMatSwapRates", libraryCheck, ""},
         {"constMatSwapAnnuities.size()!=nConstMatSwapRates", libraryCheck, ""},
         {"ds.size()!=nConstMatSwapRates+1", libraryCheck, ""},
         {"a swap must span at least one forward",
          "the swap asked of the curve state starts where it ends: give a later end index.", ""},
         {"first valid index must be less than ",
          "the first rate that the curve state holds lies at or past its last: give a smaller index.", ""},
         {"rates mismatch: ",
          "as in \"rates mismatch: 4 required, 3 provided\": the market model takes one value for each of its rates: "
          "give so many.",
          ""},
         {"drifts mismatch: ", "the drift calculation takes one drift for each rate: give so many.", ""},
         {"invalid numeraire", "the numeraire named lies beyond the curve state's rates: give one within them.", ""},
         {"invalid index", "the index named lies beyond the rates or steps of the market model: give one within them.",
          ""},
         {"invalid step index", "the step named lies beyond the model's steps: give one within them.", ""},
         {"the numeraire ",
          "as in \"1st step: the numeraire (5) must lie between 0 and 4\": the numeraire of a step of the evolution is "
          "none of its rates, or one that has expired: give numeraires within the rates still alive.",
          ""},
         {" step: the numeraire must lie between 0 and ",
          "as in \"3rd step: the numeraire must lie between 0 and 5\": a numeraire is the index of a rate's payment "
          "time, from 0 to the number of rates: give one in that range for the step named.",
          ""},
         {"Size mismatch between numeraires (",
          "the evolution takes one numeraire for each evolution time: give so many.", ""},
         {"The last evolution time (",
          "the evolution goes past the last fixing of its rates: give evolution times up to the last rate time but "
          "one.",
          ""},
         {", the last fixing time of ",
          "as in \"argument 'EvolutionTimes': the last, 5, is after 4, the last fixing time of RateTimes (its next to "
          "last)\": the times named go past the fixing of the last rate, which is its start, the next to last of the "
          "rate times: give times up to it.",
          ""},
         {") is greater than the max allowed value for numeraire (",
          "the offset named is beyond the largest that the numeraires allow: give a smaller one.", ""},
         {"terminal measure required for ipc ",
          "the predictor-corrector evolver named works under the terminal measure only: give terminal numeraires.", ""},
         {"initial step (", "the step to start from lies at or past the evolution's last: give a smaller one.", ""},
         {"no path has been started",
          "the evolver was asked to step before a path was started: a fault of the add-in; keep the sheet and report "
          "it.",
          ""},
         {"no step left: a new path must be started",
          "the Brownian generator has no step left on this path: start a new path.", ""},
         {"no room for the increments of ", libraryCheck, ""},
         {" leave no rate out of ",
          "the period and offset of the forward-forward mapping leave no rate: give a smaller offset or period.", ""},
         {"offset  must be less than period", "the offset of a forward-forward mapping must be below its period.", ""},
         {"shortDisplacements must be of size equal to number of rates",
          "the forward-forward mapping takes one displacement for each of its short rates: give as many.", ""},
         {"must be of size equal to ",
          "as in \"shortDisplacements must be of size equal to number of rates\": the displacements of a "
          "forward-forward mapping take one value for each rate of their side: give so many.",
          ""},
         {"Horizon (", "the horizon of the historical analysis is shorter than its initial gap: give a longer horizon.",
          ""},
         {"step (",
          "as in \"step (0D) must be positive\": the historical analysis steps from its start to its end by this "
          "period: give one such as 1D.",
          ""},
         {"fixing periods",
          "as in \"more than 1000 fixing periods\": the historical analysis spans more fixing periods than it takes: "
          "give a shorter span.",
          ""},
         {") must be after StartDate (",
          "as in \"EndDate (March 13th, 2013) must be after StartDate (March 13th, 2014)\": the analysis's span is "
          "given in reverse: swap its dates.",
          ""},
         {"no index given", "the historical analysis was given no index: give one.", ""},
         {"must be less than covariance_.size() (",
          "the index asked lies beyond the market model's steps: give a smaller one.", ""},
         {"initialRates do not match",
          "the two market models compared start from other rates: give models on one curve state.", ""},
         {"Evolution times do not match",
          "the two market models compared have other evolution times: give models of one evolution.", ""},
         {"the index given is greater than the number of steps",
          "the step index lies beyond the model's steps: give a smaller one.", ""},
         {"evolution time in fwdperiod adapter", forwardPeriodAdapter, ""},
         {"greater than zero in fwdperiodadapter", forwardPeriodAdapter, ""},
         {"greater than offset in fwdperiodadapter", forwardPeriodAdapter, ""},
         {"number of new rates in fwdperiodadapter", forwardPeriodAdapter, ""},
         {"resetIndex (", "the reset index lies beyond the model's rate times: give a smaller one.", ""},
         {"no pseudo-roots given", "the market model was given no pseudo-root: give one for each step.", ""},
         {"must be equal to covariancePseudoRoots.size() (",
          "the market model takes one pseudo-root for each step: give so many.", ""},
         {"pseudoRoot has wrong number of ",
          "a step's pseudo-root has another number of rows (rates) or columns (factors) than the model: give each of "
          "one shape.",
          ""},
         {"is invalid: it must be less than number of steps (",
          "the step index lies beyond the model's steps: give a smaller one.", ""},
         {"number of factors (",
          "the number of factors must be above zero and at most the number of rates: give one there.", ""},
         {"greater than number of factors (",
          "the model's rates are more than its factors times its steps can describe: give more factors or steps.", ""},
         {" wrong number of columns: ",
          "a step's pseudo-root has another number of columns than the model's factors: give each of one shape.", ""},
         {"integrations bounds (", "the end of the span of integration lies before its start: swap them.", ""},
         {"incompatible rate times",
          "the sub-products of a composite product must share their rate times: give them so.", ""},
         {"no sub-product provided", "the composite product has no sub-product: add at least one.", ""},
         {"composite not finalized",
          "the composite product was used before it was finished: a fault of the add-in; keep the sheet and report it.",
          ""},
         {"start index (", "the swap's start index lies after its end index: swap them.", ""},
         {"end index (", "the swap's end index lies beyond the rates: give a smaller one.", ""},
         {" is above the number of rates, ",
          "as in \"argument 'EndIndex': 3 is above the number of rates, 2\": a swap of a curve state ends on one of "
          "its rate times, numbered from 0 up to its number of rates: give an EndIndex no larger than that number.",
          R"s(state = ztLMMCurveState("s", {0.5; 1; 1.5})
             A1 = ztAnnuity(state, 0, 3))s"},
         {"numeraire index (", "the numeraire index lies beyond the rates: give a smaller one.", ""},
         {"at least one time is required", "the market model was given no rate time: give at least two.", ""},
         {"first time (", "the first rate time must be above zero: give rate times after the evaluation date.", ""},
         {"non increasing rate times: ",
          "the rate times are out of order or one is given twice: sort them, and give each once.", ""},
         {"non increasing ",
          "as in \"non increasing option tenors: 1st is 1Y, 2nd is 6M\": the list named must increase strictly, and "
          "the two elements named by their places do not: sort the list, and give each value once.",
          ""},
         {"last time (", "the last rate time is not finite: mend it.", ""},
         {"at least two times are required", "the market model's rate times bound its rates: give at least two.", ""},
         {"evolutionTimes ", "the evolution times do not match the correlation's times: give them one set of times.",
          ""},
         {"mismatch between EvolutionDescription",
          "the evolution's rate times or rates do not match those of the curve state: build both on one set of rate "
          "times.",
          ""},
         {"mismatch between evolutionTimes and rateTimes",
          "the evolution times must be the rate times but the last: give them so.", ""},
         {"mismatch between forwards and rateTimes", "the evolver takes one forward for each rate: give so many.", ""},
         {"is an invalid index, must be less than ",
          "the index lies beyond the calibration's rates: give a smaller one.", ""},
         {"index (",
          "as in \"index (5) must be less than 5: array access out of range\" or \"index (3) must be less than rows "
          "size (3)\": an element was asked beyond the end of a list, counted from 0: ask for one that it holds.",
          ""},
         {"negative root -- it should have not happened",
          "the calibration reached a negative root: a fault of the add-in; keep the sheet and report it.", ""},
         {"Dim out of range",
          "the drift calculation was given a dimension beyond its rates: a fault of the add-in; keep the sheet and "
          "report it.",
          ""},
         {"pseudo.rows() not consistent with dim", libraryCheck, ""},
         {"pseudo.rows() not consistent with pseudo.columns()", libraryCheck, ""},
         {"Numeraire larger than dim",
          "the drift calculation of a market model was given a numeraire beyond its rates: give numeraires from 0 to "
          "the number of rates.",
          ""},
         {"Numeraire smaller than alive",
          "the drift calculation of a market model was given a numeraire of a rate that has already fixed at that "
          "step: give a numeraire of a rate still alive, such as the terminal one.",
          ""},
         {"Displacements out of range", "the drift calculation takes one displacement for each rate: give so many.",
          ""},
         {"Alive out of bounds", "the first alive rate lies beyond the rates: give a smaller index.", ""},
         {"relevanceRates / evolutionTimes mismatch",
          "the evolution takes one range of relevant rates for each evolution time: give so many.", ""},
         {"size (",
          "as in \"size (300) must not be greater than 200\": the LIBOR market model's correlation covers too many "
          "rates: give fewer.",
          ""},
     }},
    {"Interpolations, matrices and statistics",
     {
         {"input matrix is not positive definite",
          "as in \"argument 'Matrix': input matrix is not positive definite: its pivot in row 2 is -3\": the "
          "matrix given to `ztCholeskyDecomposition` leaves a pivot that is not above zero in the row named, what "
          "is left of its diagonal element once the rows above are taken out: it is not positive definite, as a "
          "covariance of independent variables is. Give one that is, or `Flexible` TRUE for a positive "
          "semidefinite one.",
          R"s(A1 = ztCholeskyDecomposition({1, 2; 2, 1}))s"},
         {" is not positive semidefinite: its smallest eigenvalue is ",
          "as in \"covariance matrix is not positive semidefinite: its smallest eigenvalue is -0.8\": the symmetric "
          "matrix has a negative eigenvalue beyond rounding, so it is no covariance or correlation matrix. Mend it, "
          "or repair it first with `ztPseudoSqrt`.",
          R"s(A1 = ztCovarianceDecomposition("c", {1, 0.9, -0.9; 0.9, 1, 0.9; -0.9, 0.9, 1}))s"},
         {"not enough points to interpolate: at least 2 required",
          "as in \"not enough points to interpolate: at least 2 required, 1 provided\": an interpolation takes at "
          "least two nodes: give more.",
          ""},
         {"not enough x points to interpolate",
          "a two-dimensional interpolation takes at least two x points (columns): give more.", ""},
         {"not enough y points to interpolate",
          "a two-dimensional interpolation takes at least two y points (rows): give more.", ""},
         {"cannot interpolate ",
          "as in \"cannot interpolate 3 y values over 2 x values\": an interpolation takes one y value for each x "
          "value: give as many of each.",
          ""},
         {" values in room for ",
          "an interpolation was given more values than it has nodes: give one value for each node.", ""},
         {"interpolation range is [",
          "as in \"interpolation range is [1, 5]: extrapolation at 6 not allowed\": the point asked lies outside the "
          "nodes: give one within them, or allow extrapolation where the function takes it.",
          ""},
         {" matrix does not fit ",
          "a two-dimensional interpolation takes a matrix of one row for each y point and one column for each x point: "
          "give it so.",
          ""},
         {"boundary condition requires at least ",
          "as in \"NotAKnot boundary condition requires at least 3 points (2 are given)\": the spline's boundary "
          "condition needs more nodes: give more, or choose another condition.",
          ""},
         {"NotAKnot boundary condition at both ends requires at least 4 points (",
          "as in \"NotAKnot boundary condition at both ends requires at least 4 points (3 are given)\": with a single "
          "inner node the two not-a-knot conditions are the same equation: give four points or more, or another "
          "condition at one end.",
          ""},
         {"Akima approximation requires at least 4 points",
          "the Akima spline takes at least four nodes: give more, or choose another spline.", ""},
         {"a Periodic end condition needs the other end to be Periodic too",
          "a periodic spline is periodic at both ends: give Periodic at both, or at neither.", ""},
         {"FourthOrder not implemented yet",
          "the spline's derivative scheme FourthOrder is not available: choose another.", ""},
         {"not implemented",
          "the calculation asked is one that this engine, process or structure does not compute: choose another "
          "engine, or other terms that its page lists.",
          ""},
         {"unknown end condition",
          "the spline's boundary condition is none that it knows: give one of the texts that the argument's row lists.",
          ""},
         {"unknown scheme",
          "the spline's derivative scheme is none that it knows: give one of the texts that the argument's row lists.",
          ""},
         {"primitive not implemented",
          "as in \"LogInterpolation primitive not implemented\": the interpolation gives no primitive: ask for its "
          "value or its derivative, or choose another interpolation.",
          ""},
         {" derivative not implemented",
          "the interpolation gives no derivative: ask for its value, or choose another interpolation.", ""},
         {"secondDerivative not implemented",
          "the interpolation gives no second derivative: ask for its value, or choose another interpolation.", ""},
         {"invalid value (",
          "a log interpolation takes values above zero, and one given is not: give positive values, or choose another "
          "interpolation.",
          ""},
         {"too large n (", "a mixed interpolation switches at a node beyond its nodes: give a smaller switch index.",
          ""},
         {"matrices with different sizes (",
          "two matrices of other shapes cannot be added or subtracted: give them of one shape.", ""},
         {"vectors and matrices with different sizes (",
          "a matrix times a vector needs as many columns as the vector has elements: give them so.", ""},
         {"arrays with different sizes (",
          "two lists of other lengths cannot be added, subtracted or multiplied: give them of one length.", ""},
         {"the rows of a matrix must be equally long", "give a rectangular range.", ""},
         {"the matrix has a non-finite element (",
          "an element of the matrix is infinite or not a number, most often a cell in error: mend it.", ""},
         {"the tridiagonal matrix has a non-finite element",
          "the matrix whose eigenvalues are asked holds an element that is no finite number: give finite elements.",
          ""},
         {"matrix is not square", "the calculation takes a square matrix, of as many rows as columns: give one.", ""},
         {"matrix not square", "the calculation takes a square matrix, of as many rows as columns: give one.", ""},
         {"must be square", "as in \"input matrix must be square\": the calculation takes a square matrix: give one.",
          ""},
         {"non square matrix: ", "the pseudo-square root takes a square matrix: give one.", ""},
         {"is not a square matrix", "the Cholesky decomposition takes a square matrix: give one.", ""},
         {"singular matrix given", "the matrix has no inverse: its rows are not independent. Give another.", ""},
         {"null matrix given", "the decomposition was given an empty matrix: give one.", ""},
         {" not symmetric: row ",
          "a covariance or correlation matrix is symmetric, and this one differs across its diagonal at the cells "
          "named: mend them.",
          ""},
         {"correlation matrix is not square", "a correlation matrix has as many rows as columns: give one.", ""},
         {") in row ",
          "as in \"correlation (1.5) in row 1, column 2 must lie in [-1, 1]\" or \"variance (-1) in row 2 must not be "
          "negative\": an element of the matrix breaks the rule that the sentence gives: mend that cell.",
          ""},
         {"tolerance (",
          "as in \"tolerance (-1) must not be negative\": the tolerance given breaks the rule that the sentence gives: "
          "give one of zero or more (above zero and finite where it says positive).",
          ""},
         {"dimension mismatch between volatilities (",
          "a covariance takes one volatility for each row of the correlation: give so many.", ""},
         {"unknown salvaging algorithm",
          "give None, Spectral, Hypersphere, LowerDiagonal or Higham as the salvaging algorithm, as the argument's row "
          "lists.",
          ""},
         {"unknown or invalid salvaging algorithm",
          "the salvaging algorithm does not go with a reduced rank: give one that the argument's row lists for it.",
          ""},
         {"no eigenvalues retained", "the rank reduction keeps no eigenvalue: give a larger percentage or rank.", ""},
         {"percentage to be retained > 100%", "the share of the variance to keep is a fraction up to 1: give one.", ""},
         {"max rank required < 1", "the rank to keep must be at least 1: give one.", ""},
         {"Too many iterations (",
          "as in \"Too many iterations (100) reached\": the decomposition did not converge on this matrix: check that "
          "its elements are finite and of sensible size.",
          ""},
         {"empty sample set", "the statistics object holds no sample: add samples first.", ""},
         {"a sample is not a number", "a sample added is not a number, most often a cell in error: mend it.", ""},
         {"percentile (",
          "as in \"percentile (1) must be in (0.0, 1.0]\": the percentile lies outside the range that the sentence "
          "gives: give one there, such as 0.95.",
          ""},
         {"negative weight not allowed", "a sample's weight may not be below zero: give zero or more.", ""},
         {"no data below the target",
          "no observation lies below the level under which the shortfall averages, so it has nothing to average. For "
          "`ztStatisticsAverageShortfall` and `ztSequenceStatisticsAverageShortfall` the level is `Target`, and only "
          "observations strictly below it count: give a higher `Target`. For `ztStatisticsExpectedShortfall` it is "
          "minus the value at risk at `Centile`, and the observation at the value at risk is not below it, so a higher "
          "`Centile` leaves fewer: give more observations, so that N × (1 − `Centile`) is above 1 for N different "
          "observations of equal weight (ten at 0.9 are refused, eleven answer), or a lower `Centile`, from 0.9 up; "
          "and one at least below zero, without which there is no loss to average at any `Centile`.",
          R"s(A1 = ztStatistics("ten", {-5; -3; -1; 1; 2; 3; 4; 5; 6; 7})
             A2 = ztStatisticsExpectedShortfall(A1, 0.9))s"},
         {"dimension (",
          "as in \"dimension (2000) exceeds the maximum (1000)\": the statistics' dimension is above the largest that "
          "they take: give fewer.",
          ""},
         {"sample error: end<=begin", "an empty sample was added: give at least one value.", ""},
         {"InverseCumulativeNormal(",
          "the inverse normal takes a probability strictly between 0 and 1: give one there.", ""},
         {"sigma must be greater than 0.0", "a normal distribution's standard deviation must be above zero: give one.",
          ""},
         {"rho must be ", "a bivariate normal's correlation must lie from -1 to 1: give one there.", ""},
         {"positive argument required", "the gamma function is taken here only for arguments above zero: give one.",
          ""},
         {"root not bracketed: ",
          "the solver's bounds hold no root: the function has the same sign at both ends. Give wider bounds, or "
          "another guess.",
          ""},
         {"unable to bracket root in ",
          "the search found no range holding a root from the guess: the terms may admit none. Check them, or give "
          "another guess.",
          ""},
         {"maximum number of function evaluations",
          "the search or integration did not converge in the evaluations allowed: give more, or a looser accuracy.",
          ""},
         {"the search range is empty: ", "the search's lower end is not below its upper end: swap them.", ""},
         {"the guess (",
          "as in \"the guess (24) is not below the upper end of the search range (24)\": the guess with which a "
          "search started lies outside the range that it searches, such as a standard deviation's above 0 and below "
          "24: give one within it, such as 0.2, or leave it out.",
          ""},
         {" is not inside the search range: it must be above ",
          "as in \"argument 'Guess': 0 is not inside the search range: it must be above 0 and below 24\": the search "
          "of an implied standard deviation or volatility starts from the Guess, which must lie strictly between the "
          "ends of the range that it searches, 0 and 24 for a standard deviation of `ztBlackFormulaImpliedStdDev`, "
          "1e-07 and 4 for the volatility of a cap or a swaption. `ztImpliedStdDevQuote` and "
          "`ztEurodollarFuturesImpliedStdDevQuote` are made with such a Guess, which answers where the price lies at "
          "an end of the range, and refuse it where the quote is read and its search has to start from it. Give one "
          "inside, such as 0.05, or leave it out where the function takes an approximation in its place.",
          R"s(A1 = ztBlackFormulaImpliedStdDev("Call", 100, 100, 5, 1, 0, 0))s"},
         {"accuracy (", "the accuracy of a solver must be above zero: give one, such as 1e-8.", ""},
         {"requires function's derivative",
          "the Newton solver needs a function with a derivative: choose another solver.", ""},
         {"required tolerance (", "the integration's tolerance is too small or not positive: give a larger one.", ""},
         {"required maxEvaluations (", "the Gauss-Kronrod integration takes at least 15 evaluations: give more.", ""},
         {"b must be greater than a)",
          "the Gauss-Kronrod integral was asked over a range whose upper bound is not above its lower one: give the "
          "bounds in order.",
          ""},
         {"a quadrature needs an order of at least 1", "give the quadrature an order of 1 or more.", ""},
         {"alpha+beta must be bigger than -2", jacobiExponents, ""},
         {"alpha must be bigger than -1", jacobiExponents, ""},
         {"beta  must be bigger than -1", jacobiExponents, ""},
         {"order ",
          "as in \"order 8 not supported\": a Gauss-Legendre integration has tables for some orders alone: give one of "
          "those that the argument's row lists.",
          ""},
         {"at least 1 interval needed, 0 given",
          "a segment integral divides its range into intervals: give one or more.", ""},
         {"no variables given", "the optimisation has no parameter to move: give at least one.", ""},
         {"maxStationaryStateIterations (",
          "the stationary-state iterations of the end criteria must be above one and below the maximum iterations: "
          "give one there.",
          ""},
         {"unknown EndCriteria::Type (",
          "the end criteria's type is none that an optimisation knows: a fault of the add-in; keep the sheet and "
          "report it.",
          ""},
         {"MINPACK: ",
          "the Levenberg-Marquardt fit can improve no further at the tolerance given: give a larger tolerance.", ""},
         {"negative f tolerance", levenbergTolerance, ""},
         {"negative x tolerance", levenbergTolerance, ""},
         {"negative g tolerance", levenbergTolerance, ""},
         {"simplex lambda (", "the size of the simplex's first step must be above zero and finite: give one.", ""},
         {"can't update parameter vector",
          "the fit's step took the parameters outside their constraint and could not be brought back: give another "
          "guess, or wider bounds.",
          ""},
         {"Armijo alpha (", armijo, ""},
         {"Armijo beta (", armijo, ""},
         {"can't update linesearch",
          "the line search of the fit found no step that keeps the parameters inside their constraint: give another "
          "guess, or wider bounds.",
          ""},
         {"the weights of the fit must have a positive sum",
          "the fit's weights are all zero, or negative: give weights of a positive sum.", ""},
         {"mismatch between number of instruments and weights",
          "a model's calibration takes a weight for each instrument, or none: give as many weights as helpers, or "
          "leave them out.",
          ""},
         {"root-mean-square error not available: ", "a root-mean-square error needs at least two points: give more.",
          ""},
         {"no seeds given", "the Mersenne twister was given no seed: give one, or leave it to the clock.", ""},
         {"dimensionality ",
          "as in \"dimensionality 0 must be greater than 0\": the dimension of the random sequence lies outside what "
          "its generator takes: give one from 1 to the maximum that the sentence gives.",
          ""},
         {"dimensionality must be greater than 0",
          "a sequence generator draws points of one coordinate or more: give a dimensionality of 1 or more.", ""},
         {"primitive polynomials are available", "the Sobol generator has that many dimensions at most: give fewer.",
          ""},
         {"direction integers of set ",
          "the Sobol direction integers chosen do not reach that dimension: choose another set, or fewer dimensions.",
          ""},
         {"period exceeded", "the Sobol sequence has given all its points: start a new generator.", ""},
         {"unknown rounding method", "give one of the rounding texts that the argument's row lists.", ""},
         {"the size of the curve must be at least ",
          "the sampled curve has too few points for the figure asked: give more.", ""},
         {"empty sampled curve", "the sampled curve has no points: give it some.", ""},
         {"null first vector", libraryCheck, ""},
         {"null second vector", libraryCheck, ""},
         {"missized vector passed to BasisIncompleteOrdered::addVector", libraryCheck, ""},
         {"matrix/pseudo mismatch: matrix rows are ", libraryCheck, ""},
         {"values method not implemented", libraryCheck, ""},
         {"invalid size (",
          "as in \"invalid size (1) for tridiagonal operator (must be null or >= 2)\": a tridiagonal operator, as a "
          "grid builds it, has two points or more: give a grid of more points.",
          ""},
         {"uninitialized TridiagonalOperator", libraryCheck, ""},
         {"low diagonal vector of size ", libraryCheck, ""},
         {"high diagonal vector of size ", libraryCheck, ""},
         {"the identity operator needs a size of at least 2",
          "a grid of fewer than two points has no operator to step with: give more points.", ""},
         {"out of range in TridiagonalSystem::setMidRow", libraryCheck, ""},
         {"vector of the wrong size ", libraryCheck, ""},
         {"rhs vector of size ", libraryCheck, ""},
         {"diagonal's first element (",
          "as in \"diagonal's first element (0) cannot be close to zero\": the grid's system of equations cannot be "
          "solved from its first row, most often for a grid too coarse for the volatility: give more points, or more "
          "steps.",
          ""},
         {"sphere must have positive radius", sphereCylinder, ""},
         {"cylinder centre must have positive coordinate", sphereCylinder, ""},
         {"sphere radius (", sphereCylinder, ""},
         {"cylinder centre (", sphereCylinder, ""},
         {"target (", sphereCylinder, ""},
         {"intersection empty so no solution: the sphere of radius R (",
          "as in \"intersection empty so no solution: the sphere of radius R (1) and the cylinder of radius S (1) "
          "about Alpha (3) meet only where |Alpha - S| is at most R\": the sphere and the cylinder do not meet, so no "
          "point lies on both: give a larger R, or an Alpha and an S closer together.",
          ""},
     }},
    {"Rules of the calculations",
     {
         {"division by zero",
          "a figure that the calculation divides by is zero, most often a grid or a time step of zero length: give "
          "more points, or a later date.",
          ""},
         {"the same time",
          "as in \"two dates correspond to the same time under this curve's day count convention\": two of the "
          "curve's dates are one day apart under a day counter that counts them as the same time, or are the same; "
          "give distinct dates, or another day counter.",
          ""},
         {"falls between times ",
          "as in \"the Black variance at the spot falls between times 1 and 2\": the volatility surface's total "
          "variance falls with time at the spot, which no finite-difference grid can follow: mend the surface.",
          ""},
         {"the path has ended",
          "as in \"the path has ended: all 10 steps are taken\": a market-model evolver was asked for more steps than "
          "its evolution has. Give an evolution that covers the product.",
          ""},
         {"the product has finished",
          "the market-model product has no step left, and was asked for one: give an evolution of as many steps as the "
          "product.",
          ""},
         {"unsufficient",
          "as in \"sample number <=1, unsufficient\": the statistic asked needs more samples (or a positive total "
          "weight) than were added; add samples.",
          ""},
         {"maximum number of samples", "the statistics object holds as many samples as it can count; start a new one.",
          ""},
     }},
    {"Faults of the add-in",
     {
         {"error message: ",
          "a figure of a CMS pricer's G function could not be computed at the values that the sentence lists; what "
          "follows says why. Check the mean reversion and the swap rate.",
          ""},
         {"GFunctionWithShifts::derRs_derX: denominator == 0",
          "a figure of a CMS pricer's G function with shifts divides by zero at this mean reversion and swap rate: "
          "give another mean reversion, or another model of the yield curve.",
          ""},
         {"trying to roll back from ",
          "a grid or model was asked to step the wrong way in time: a fault of the add-in if met from a cell; keep the "
          "sheet and report it.",
          ""},
         {"skipping ",
          "a market model's rate times do not match those of its evolution: give both on one set of times.", ""},
         {"Error processing Faure sequence",
          "the Faure sequence could not be built for that dimension: choose another generator.", ""},
         {"number of residuals changed from ",
          "the fit's target function answered another number of residuals between two calls: a fault of the add-in; "
          "keep the sheet and report it.",
          ""},
         {"than available variables",
          "a least-squares fit needs at least as many residuals as parameters: give more quotes, or fix some "
          "parameters.",
          ""},
         {"alpha form failure",
          "the alpha-form calibration found no solution for that rate: give other volatilities or bounds.", ""},
         {"Error on call to ",
          "Excel refused a callback that the add-in made: restart Excel, and report it with the sheet.", ""},
         {"Multiple attempts to initialize", "the add-in was set up twice in one Excel: restart Excel, and report it.",
          ""},
         {"Attempt to reference uninitialized",
          "the add-in was used before it was set up, or after it was closed: a fault of the add-in or of its loading; "
          "restart Excel, and report it.",
          ""},
         {"Error in call to Excel: (",
          "Excel refused a callback that the add-in made, for the reason that ends the sentence: most often Excel was "
          "busy with a dialog or stopping. Calculate again; if it stays, restart Excel and report it.",
          ""},
         {"Configuration not initialized",
          "the add-in read a cell's address before it asked Excel for its settings: a fault of its loading; restart "
          "Excel, and report it.",
          ""},
         {"unable to set logfile",
          "the log file named cannot be written: the folder does not exist or may not be written. Give another path to "
          "`rvLogSetFile`.",
          ""},
         {"cannot open ",
          "as in \"cannot open C:\\\\log\\\\zantor.log\": the log file named cannot be opened for writing; give "
          "another path.",
          ""},
         {"error initializing", "the log could not be set up when the add-in was loaded: restart Excel, and report it.",
          ""},
         {" is no log level: it must be from 0 (off) to 5 (debug)",
          "as in \"argument 'LogLevel': -1 is no log level: it must be from 0 (off) to 5 (debug)\": `rvLogSetLevel` "
          "and `rvLogSetFile` take a threshold from 0 (none) to 5 (all): give one of them.",
          R"s(A1 = rvLogSetLevel(-1))s"},
         {" is no number, list or curve",
          "a result of the instrument is of a kind that no cell shows: a fault of the add-in; keep the sheet and "
          "report it.",
          ""},
         {"unexpected datatype: ",
          "as in \"ConvertOper: unexpected datatype: 16\": Excel answered a callback with a kind of value that the "
          "add-in did not ask for, such as an error value: calculate again; if it stays, keep the sheet and report it.",
          ""},
         {"unexpected OPER type: ",
          "as in \"operToOper: unexpected OPER type: 128\": a cell or a result holds a kind of value that cannot be "
          "read or shown there, such as an argument left out where a range is read. Give the range or value that the "
          "argument's row asks for.",
          ""},
         {"Boost assertion failed: ",
          "a check inside a library that the add-in is built on failed, with the words that follow: a fault of the "
          "add-in; keep the sheet and report it.",
          ""},
         {"a flow whose base does not begin its object cannot share a block", libraryCheck, ""},
         {"Instrument::setupArguments() not implemented", libraryCheck, ""},
         {"not an event visitor", visitorFault, ""},
         {"not a AbcdAtmVolCurve visitor", visitorFault, ""},
         {"not a BlackAtmVolCurve visitor", visitorFault, ""},
         {"not a BlackVolSurface term structure visitor", visitorFault, ""},
         {"not a payoff visitor", visitorFault, ""},
         {"not a bootstrap-helper visitor", visitorFault, ""},
         {"not a Black-volatility term structure visitor", visitorFault, ""},
         {"not a local-volatility term structure visitor", visitorFault, ""},
     }},
    {"Families of sentences",
     {
         // Each entry here holds for every sentence of its family: the sentence itself names the figure and says
         // the rule. Every sentence has an entry of its own above, written for its rule; these help to read a
         // sentence by its words.
         {"unexpected",
          "as in \"unexpected OPER type: 128\": a value of another kind than the code reads reached it; the words "
          "before say what was read, and the number the kind met. Give the value that the argument's row asks for.",
          ""},
         {"already",
          "as in \"product already finalized\" or \"a journal of the repository is already kept\": what was "
          "asked has been done on that object, and cannot be done twice; build a new object for it.",
          ""},
         {"not allowed",
          "as in \"negative value (-1) not allowed\": the value named before it, given or reached from the "
          "arguments, is one that the calculation cannot take, such as a negative count, weight or time; the words "
          "before say which. A date or time past the end of a structure has its own entry, \"and extrapolation is "
          "not allowed\".",
          R"s(A1 = ztSequenceStatistics("s", -1))s"},
         {"must ",
          "as in \"discount (-0.493709) must be positive\" or \"forward + displacement (-0.0098386 + 0) must be "
          "positive\": a figure that the calculation reached breaks a rule of its formula. The words before "
          "\"must\" name the figure or argument, the brackets give its value, and the words after say what it "
          "must be. A figure that no argument is named for comes from the objects given: a rate, a price or a "
          "volatility of a curve or a quote, or a figure computed from them, such as a forward below minus the "
          "displacement of a normal-free engine. Check the quotes and the curves that it comes from, or choose an "
          "engine that takes such values.",
          ""},
         {"required",
          "as in \"positive spot value required\": the calculation needs what the words before name, and the "
          "arguments or the objects given do not have it, or not of that kind. Give it.",
          ""},
         {"requires ",
          "as in \"Akima approximation requires at least 4 points (3 are given)\": the method named needs what "
          "follows, and was not given it.",
          ""},
         {"needs ",
          "as in \"a tree needs at least one step\": what the sentence names needs what follows it, and was not "
          "given it. Give the count, the object or the kind that it names.",
          ""},
         {"need ",
          "as in \"finite differences need a positive time to expiry\": the method named needs what follows it, and "
          "the arguments give it none.",
          ""},
         {"Unknown ",
          "as in \"Unknown vanilla-swap type\": the kind given is none that the instrument knows; give one of the "
          "texts that its page lists.",
          ""},
         {"Unhandled ",
          "as in \"Unhandled currency USD\": no index or convention of that currency is known here; give one that "
          "the function's page lists.",
          ""},
         {"wrong ",
          "as in \"wrong payoff type\": an object of another kind than the instrument or engine takes was given; "
          "give one of the kind that its page names.",
          ""},
         {"Wrong ", "as in \"Wrong dimensions\": a matrix or list is of another size than the calculation needs.", ""},
         {"duplicated",
          "as in \"At least one duplicated fixing provided\": one date or point is given twice with different "
          "values; give it once.",
          ""},
         {"unsorted", "as in \"unsorted reset dates\": dates that must be in increasing order are not; sort them.", ""},
         {"increasing",
          "as in \"increasing coupon notionals\": the notionals of the coupons rise where they may only fall or "
          "stay, or the values must increase and do not; the sentence says which.",
          ""},
         {"decreasing",
          "as in \"decreasing variance at strike 100 between time 1 and time 2\": a total variance falls with time, "
          "which gives no real local volatility: mend the volatilities of the surface.",
          ""},
         {"varying ",
          "as in \"varying nominals\": the calculation takes one nominal for the whole instrument, and the legs "
          "change it; give a constant nominal.",
          ""},
         {"multiple ",
          "as in \"multiple redemptions created\" or \"multiple redemption cash flows given\": the bond's flows hold "
          "more than one redemption on one date; give "
          "one.",
          ""},
         {"degenerate",
          "as in \"degenerate schedule\": the schedule has fewer than two dates, so no period; give a later end.", ""},
         {"Too many",
          "as in \"Too many iterations (100) reached\": the decomposition did not converge on this matrix; check "
          "that its elements are finite and of sensible size.",
          ""},
         {"unknown",
          "as in \"unknown option type\" or \"unknown rule\": the text, kind or code named is none that the "
          "calculation knows: an option, barrier, average or position type that the engine does not price, a "
          "currency or a rule that no table holds. Give one of the texts that the argument's row on the function's "
          "page lists, or an engine of the instrument's kind.",
          ""},
         {"null ",
          "as in \"null date\" or \"null accrual period\": something that the calculation needs is missing or "
          "nought: a date left out where one is needed, a period that starts and ends on one day, an object that "
          "was not given. The words after \"null\" say which.",
          ""},
         {"empty",
          "as in \"empty leg\" or \"empty sample set\": a list, leg, sample or handle that the calculation reads "
          "holds nothing: no flows, no samples, a relinkable handle linked to nothing. Give it something to read.",
          ""},
         {"invalid",
          "as in \"invalid option type\": the value named is not one that the calculation can use; the words say "
          "which. Give another, as the argument's row on the function's page lists them.",
          ""},
         {"not handled",
          "as in \"payoff at expiry not handled\": the engine does not price that kind of term; choose an engine "
          "whose page names it.",
          ""},
         {"not supported",
          "the engine or structure does not compute that kind of instrument or term: choose one that does.", ""},
         {"unsupported",
          "as in \"unsupported payoff type\": the engine or coupon does not compute that kind of payoff, position "
          "or replication: choose one that does.",
          ""},
         {"Mismatch",
          "as in \"Mismatch between number of samples (3) and number of weights (2)\": give one weight for each "
          "sample.",
          ""},
         {"unmatched size", "as in \"unmatched size between dates (3) and values (2)\": give one value for each date.",
          ""},
         {"mismatch",
          "as in \"size mismatch between dates (3) and values (2)\": two lists that pair by position have other "
          "lengths; the brackets give each. Give one element of each for each point.",
          ""},
         {" differ",
          "as in \"the rows differ in length\": a matrix or two lists that must be of one shape are not; give rows "
          "of one length, or lists of one length.",
          ""},
         {" instead of ",
          "as in \"vector of the wrong size 3 instead of 4\": a list has another length than the calculation needs, "
          "the first count being the one given.",
          ""},
         {"out of ",
          "as in \"year 1002014 out of bounds. It must be in [1901,2199]\": a figure, date or index lies outside "
          "the range that follows. Give one within it; a date must lie from 1901 to 2199, also after a period is "
          "added to it.",
          ""},
         {"outside",
          "as in \"Long term correlation (2) outside [0;1] interval\": the figure named lies outside the range "
          "that follows.",
          ""},
         {"too ",
          "as in \"too many time steps (1e+09)\" or \"too few\": a count or a figure is above or below what the "
          "calculation can use; the words say which, and the brackets give its value.",
          ""},
         {"not enough",
          "as in \"not enough points to interpolate: at least 2 required, 1 provided\": a list is shorter than the "
          "calculation needs.",
          ""},
         {"at least",
          "as in \"at least 2 time steps required, 1 not allowed\": a count is below the least that the calculation "
          "can use, which the sentence gives.",
          ""},
         {"at most",
          "as in \"at most 1000000 paths can be run in one call\": a count is above the most that the calculation "
          "takes, which the sentence gives.",
          ""},
         {"exceed",
          "as in \"dimension (2000) exceeds the maximum (1000)\": a count or a figure is above the largest that the "
          "calculation takes, which the sentence gives.",
          ""},
         {"more than",
          "as in \"more than one instrument with maturity September 17th, 2014\": there are more of what is named "
          "than the calculation takes; the sentence says how many it takes.",
          ""},
         {"less than",
          "as in \"cap level (0.01) less than floor level (0.02)\": two figures are in the wrong order; the "
          "brackets give each.",
          ""},
         {"greater than",
          "as in \"offset (5) is greater than the max allowed value for numeraire (3)\": a figure is above the "
          "bound that follows.",
          ""},
         {"Cannot ",
          "as in \"Cannot write a number in 16 digits\": what was asked cannot be done, for the reason that the "
          "sentence gives.",
          ""},
         {"impossible",
          "as in \"impossible addition between 1M and 1W\": two periods of units that do not convert, months and "
          "weeks, cannot be added or compared exactly; give them in one unit.",
          ""},
         {"undecidable",
          "as in \"undecidable comparison between 1M and 30D\": periods of months and of days cannot be compared "
          "exactly; give them in one unit.",
          ""},
         {"undefined", "as in \"undefined time units\": the unit of a period is none that a date can move by.", ""},
         {"cannot ",
          "as in \"this engine cannot price options already started\": the engine, structure or method cannot do "
          "what was asked of it, for the reason that the sentence gives. Choose another engine, or other terms.",
          ""},
         {"can't ",
          "as in \"can't update parameter vector\": a fit could not move its parameters within their constraints; "
          "give other starting values or bounds.",
          ""},
         {"unable to",
          "as in \"unable to bracket root in 100 function evaluations\": the search or conversion named did not "
          "succeed; what follows says what it met. Check the quotes and the guess that it started from.",
          ""},
         {"not found",
          "as in \"critical price not found in 100 iterations\": a search ended without the figure named. The "
          "terms may admit none; check them, or choose another engine.",
          ""},
         {"failed",
          "as in \"alpha form failure\" or \"calibration failed\": the fit or the search named found no solution "
          "from the quotes given. Check the quotes, or give other starting values.",
          ""},
         {"not a",
          "as in \"not an European Option\": the engine is one for another kind of instrument or exercise. Give the "
          "engine that the instrument's page names.",
          ""},
         {"not compatible",
          "as in \"pricer not compatible with CMS coupon\": two objects of the call do not go together: a coupon "
          "pricer of another kind of coupon, a term that excludes another. The sentence names both.",
          ""},
         {"incompatible",
          "as in \"first date incompatible with Backward date generation rule\": two terms of the call do not go "
          "together; the sentence names both. Leave one out, or change the other.",
          ""},
         {" given",
          "as in \"no variables given\" or \"non-American exercise given\": what the words before name is missing, "
          "or of another kind than the calculation takes.",
          ""},
         {"no ",
          "as in \"no fixings to average: none is past and none is to come\" or \"no eigenvalues retained\": "
          "the calculation has none of what the words after \"no\" name, and cannot go on without it; the "
          "sentence says which, and where it says, why.",
          ""},
         {"not ",
          "as in \"matrix is not square\" or \"quote is not valid\": what the sentence names lacks the property "
          "that follows \"not\", which the calculation needs.",
          ""},
         {"non",
          "as in \"non-plain payoff given\" or \"non positive time\": what the sentence names is not of the kind "
          "that follows \"non\", which the calculation needs.",
          ""},
         {"negative",
          "as in \"negative time (-1) given\": a figure that cannot be below zero is; the brackets give its value.",
          ""},
         {"positive", "as in \"positive discount required\": a figure that must be above zero is not.", ""},
         {"in the past",
          "as in \"first option date (March 12th, 2014) is in the past\": the first date lies before the "
          "evaluation date; give later dates.",
          ""},
         {"reverse order",
          "as in \"tMax (1) is below tMin (2): the integration bounds are in reverse order\": the end given comes "
          "before the start; swap them.",
          ""},
         {"greater or equal",
          "as in \"reset date greater or equal to maturity\": a date lies on or after the one that it must "
          "precede.",
          ""},
         {" before ",
          "as in \"date (March 12th, 2014) before discount curve reference date (March 13th, 2014)\": a date or "
          "time lies before the one that it must follow.",
          ""},
         {" after ",
          "as in \"ECB dates after December 11th, 2013 are unknown\": a date lies after the last that the "
          "calculation knows or takes.",
          ""},
         {"later than",
          "as in \"d1 (January 10th, 2017) later than d2 (March 19th, 2014)\": two dates are in the wrong order.", ""},
         {"past ",
          "as in \"swap tenor (10Y) is past max tenor (5Y)\": a date, time or tenor lies past the end of the "
          "structure; the brackets give both.",
          ""},
         {"beyond",
          "as in \"time index 5 is beyond the lattice\": a date, time or index lies beyond the end of what the "
          "calculation holds.",
          ""},
         {"fewer ",
          "as in \"fewer evolution times (3) than rates (4)\": the first count is below the second, which the "
          "calculation needs at least.",
          ""},
         {"larger than", "as in \"Numeraire larger than dim\": a figure or index is above the bound that follows.", ""},
         {"smaller than", "as in \"Numeraire smaller than alive\": a figure or index is below the bound that follows.",
          ""},
         {"needed",
          "as in \"CMS coupon needed\": the pricer or engine was given another kind of object than it prices.", ""},
         {"only ",
          "as in \"only Cap/Floor types allowed in this constructor\" or \"only 8129334 primitive polynomials are "
          "available\": the calculation takes only what the sentence names, or no more of it than it says.",
          ""},
         {"different ",
          "as in \"different day counters provided\": objects that the calculation combines must agree on what "
          "the sentence names, and do not: give them one.",
          ""},
         {"Negative",
          "as in \"Negative (-0.001) futures convexity adjustment\": a figure that cannot be below zero is.", ""},
         {"touched",
          "as in \"barrier touched\": the spot is already at or beyond the barrier, so a knock-out option is worth "
          "its rebate and a knock-in is a plain option: price that one instead.",
          ""},
         {"expired",
          "as in \"instrument expired\": the instrument, or a part of it, has no payment left after the evaluation "
          "date; `ztInstrumentIsExpired` tells.",
          ""},
     },
     true},
    {"Checks inside the library",
     {
         // Checks that no call from a cell should meet; their sentences are the program's.
         {"::",
          "a sentence in the program's words, with the name of a routine before \"::\": a check inside the library "
          "that no call from a cell should meet. It is a fault of the add-in: keep the sheet and report it.",
          ""},
         {"!=",
          "a check inside the library, written as a comparison: no call from a cell should meet it. It is a fault of "
          "the add-in: keep the sheet and report it.",
          ""},
         {" > ",
          "a check inside the library, written as a comparison: if a cell meets it, the terms given are out of the "
          "range named (such as an earliest date after a latest), else it is a fault of the add-in.",
          ""},
         {"==",
          "a check inside the library, written as a comparison: it is a fault of the add-in if met from a cell; "
          "keep the sheet and report it.",
          ""},
         {"<=",
          "a check inside the library, written as a comparison: it is a fault of the add-in if met from a cell; "
          "keep the sheet and report it.",
          ""},
         {"uninitialized",
          "a part of the calculation was used before it was set up: a fault of the add-in; keep the sheet and report "
          "it.",
          ""},
         {" < ",
          "a check inside the library, written as a comparison: it is a fault of the add-in if met from a cell; "
          "keep the sheet and report it.",
          ""},
         {">=",
          "a check inside the library, written as a comparison: it is a fault of the add-in if met from a cell; "
          "keep the sheet and report it.",
          ""},
         {"Attempt to",
          "the add-in was used before it was set up, or after it was closed: it is a fault of the add-in or of its "
          "loading; restart Excel, and report it.",
          ""},
     },
     true},
};

// Builds the chapter in one pass over messages, without sorting, filtering or checking it: what
// stands in the table is what the page shows. It changes no state, so repeated calls give the same
// text. The result is Markdown of the kinds that Html::page reads, namely headings of two levels,
// paragraphs, code spans and a flat list for each section.
std::string messagesSection() {
    // The opening paragraph stands before the sections because it tells how to use them: the keys
    // below leave out the function's name with which a message starts, so a reader has to look for
    // a part of the message and not for its beginning. It also deals with #VALUE!, for which no
    // entry can exist, since the function was not called and left no message. Its heading is one
    // level above those of the sections, so they fall under it.
    std::string section =
        "## Messages\n\nWhat `rvRangeRetrieveError` gives of a cell that shows #NUM!, what it means and what to do. "
        "A message starts with the function's name, and each is listed here by a part that it always holds. A cell "
        "that shows #VALUE! has no message, for Excel did not call its function: it calls none with a range or an "
        "array where the argument takes one number, text or flag, nor with an error value where it takes an "
        "identifier or another text. Give one cell there, or mend the cell in error that the argument names.\n";
    // The order of the table is the order of the page. The sections by subject come before the
    // general ones, "Families of sentences" and "Checks inside the library", so a reader going
    // down the page meets the entry written for a rule before the word that many messages share.
    // For "argument 'Spread': -1 is negative" that is " is negative" first, and "negative" among
    // the families later. A new entry for one rule belongs in a section by subject.
    for (const Messages& part : messages) {
        // The leading newline leaves an empty line after the list of the section before, and the
        // two at the end leave one after the heading. The heading also gives the section its
        // anchor in the HTML page: "The repository" is reached as "the-repository", so renaming a
        // section breaks links to it, and two sections of one name would share an anchor. The sum
        // starts with a std::string so that + joins texts even where the heading is a plain
        // character pointer.
        section += std::string("\n### ") + part.heading + "\n\n";
        // The flag is set for "How a message reads", "Families of sentences" and "Checks inside
        // the library", whose keys are short enough to occur in many messages. "must " is one:
        // "discount (-0.49) must be positive" holds it, and also the key "discount (", whose
        // meaning says what to mend. The note sends the reader on to that second entry. Without it
        // a family's general words could be taken for the whole answer. The empty line at its end
        // keeps it a paragraph apart from the list.
        if (part.families)
            section += "Each entry here is the word or two that a family of sentences shares, and says only how to "
                       "read them: the entry that the rest of the message holds, in another section, says what it "
                       "means.\n\n";
        // The key stands in a code span, so its blanks and signs such as "[0;1]", "<=" or "2*n"
        // are shown and not read as marks; a backtick in a key would end the span early. Key and
        // meaning must each stay on one line, since a newline followed by text without an indent
        // would end the list item. In a meaning, outside code, a backslash escapes punctuation: to
        // show one, Markdown needs two and the C++ literal four, as in "C:\\\\log". The entry's
        // sheet of formulas is not printed here.
        for (const Message& message : part.messages)
            section += std::string("- `") + message.text + "`: " + message.meaning + "\n";
    }
    // The text ends with the newline of the last entry, so whatever is appended starts on a line
    // of its own, but without an empty line between. A caller that adds a heading or a paragraph
    // should bring that empty line itself, as the sections above do with their leading newline.
    return section;
}

} // namespace Guide
