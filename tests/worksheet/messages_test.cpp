/*
 * Checks that the sentences with which the worksheet functions refuse bad input are word for word
 * those that users are told to expect. The first test takes its cases from the table of documented
 * messages: it cuts each sample sheet into the cells before the last and the last cell, runs the
 * former, enters the latter and compares its failure with the text. The other two tests each run
 * one block of cells to build shared objects, then evaluate a table of formulas against expected
 * refusals. Those formulas refer to the objects by name, so the block must come first and its
 * names must match.
 */
#include "docs/messages.hpp"
#include "tests/support/worksheet.hpp"

#include <filesystem>
#include <regex>

using namespace Testing;

namespace {

using MessageCells = WorksheetTest;

/// The sheet up to its last cell, and that cell and its formula on one line.
struct LastCell {
    // `before` leaves out the newline that ends it and is empty for a sheet of one cell. `formula`
    // is what follows "name = ", without the name.
    std::string before, cell, formula;
};

// Splits a sheet at its last "name = ". From "a = 1", a newline and "b = f(a," continued on an
// indented line by "2)", it gives "a = 1", "b" and "f(a, 2)". The sheet must hold at least one
// cell, since with none `last` stays without a match to read from.
LastCell lastCellOf(const std::string& sheet) {
    // A cell starts at a line's beginning, perhaps indented, with a name of letters and digits and
    // " = " with one space on each side. A continuation line of a formula must not have that form,
    // or it would be taken for the last cell.
    const std::regex start(R"((^|\n)\s*([A-Za-z][A-Za-z0-9]*) = )");
    // Both hold iterators into `sheet`, not text of their own, so the strings returned are copied
    // out while it still lives. A search that fails empties `match`, which is why the latest
    // success is kept apart in `last`.
    std::smatch match, last;
    // Each search resumes just after the " = " of the one before, so the loop moves on every time
    // and ends when no further cell is found.
    for (auto from = sheet.cbegin(); std::regex_search(from, sheet.cend(), match, start); from = match[0].second)
        last = match;
    // The formula runs from after " = " to the end of the sheet. Each line break goes with the
    // indentation after it, and one space takes their place.
    const std::string formula =
        std::regex_replace(std::string(last[0].second, sheet.cend()), std::regex(R"(\n\s*)"), " ");
    // Group 2 of the match is the cell's name; group 1 is only the line's beginning.
    return {std::string(sheet.cbegin(), last[0].first), last[2], formula};
}

} // namespace

// The documentation's table is itself the list of cases, so a message added there with a sheet is
// tested without a change here.
TEST_F(MessageCells, EachMessageOfThePagesIsTheOneThatItsSheetGives) {
    for (const Guide::Messages& part : Guide::messages)
        for (const Guide::Message& message : part.messages) {
            // A family of sentences that the library raises deep inside a calculation has no one sheet.
            if (*message.sheet == '\0')
                continue;
            // Names the message in each failure reported below, as one test body goes through the
            // whole table.
            SCOPED_TRACE(message.text);
            // The loops run inside a single test, so the framework makes no new fixture between
            // messages. This call stands between one sheet and the next, and must precede the
            // first cell of the new one.
            restart();
            const LastCell last = lastCellOf(message.sheet);
            // A sheet of a single cell has nothing to prepare.
            if (!last.before.empty())
                run(last.before);
            // The last cell is entered apart from the others because its value, the failure, is
            // what the checks need.
            const Value failed = enter(last.cell, last.formula);
            EXPECT_CELL_FAILS(failed, message.text) << message.sheet;
            // Where the meaning quotes a whole message, "as in ...", it is the one that the sheet gives.
            const std::string meaning = message.meaning, example = "as in \"";
            // Only the first quotation in a meaning is checked, and a meaning without one is
            // passed over.
            if (const std::size_t start = meaning.find(example); start != std::string::npos) {
                // Skips the seven characters of the marker, its opening quote included: found at
                // 10, the message starts at 17.
                const std::size_t from = start + example.size();
                // The quoted message ends at the next double quote, so it cannot contain one
                // itself. With a closing quote at 40 and a start at 17, 23 characters are
                // compared.
                EXPECT_CELL_FAILS(failed, meaning.substr(from, meaning.find('"', from) - from)) << message.sheet;
            }
        }
    // The file that the sheets of the files' messages write, beside the test.
    std::filesystem::remove("message-sample.xml");
}

// A value that only another argument or the object can judge is refused in one form for each kind of rule, naming the
// argument as the rules of its kind do.
TEST_F(MessageCells, RulesBetweenArgumentsAndObjectsReadAlike) {
    // Day 41000 is April 1st, 2012, so 40999 and 41001 in the cases miss a date by a single day.
    // The leg has one amount, 121, on day 42370, and serves the two yield cases.
    run(R"(set = ztSettingsSetEvaluationDate(41000)
           zero = ztLeg("zero", 121, 42370))");
    // Expected texts start with the function's name here. Those ending in a colon and a space stop
    // before the reason that follows, which is left unchecked. The raw strings with the delimiter
    // f hold formulas in which a closing parenthesis meets a quote, as in "Actual/365 (Fixed)",
    // which would end a plain raw string early.
    const struct {
        const char* formula;
        const char* refusal;
    } cases[] = {
        // Before what it is given to begins: a reference date given, which is named, or the evaluation date.
        {R"f(ztFlatSmileSection(, 41000, 0.2, "Actual/365 (Fixed)", 41001, 0.03))f",
         "ztFlatSmileSection - argument 'OptionDate': April 1st, 2012 is before RefDate, April 2nd, 2012"},
        {R"f(ztInterpolatedSmileSection(, 40999, {0.01; 0.02}, {0.1; 0.1}, 0.03, "Actual/365 (Fixed)"))f",
         "ztInterpolatedSmileSection - argument 'OptionDate': March 31st, 2012 is before the evaluation date, April "
         "1st, 2012"},
        // An end before its start, or on it where a span must last.
        {"ztAmericanExercise(, 41001, 41000)",
         "ztAmericanExercise - argument 'LatestDate': April 1st, 2012 is before EarliestDate, April 2nd, 2012"},
        {R"f(ztCalendarHolidayList("TARGET", 41001, 41001))f",
         "ztCalendarHolidayList - argument 'ToDate': April 2nd, 2012 is on FromDate, April 2nd, 2012: it must be "
         "after it"},
        {"ztFuturesConvexityBias(94, 5, 4.75, 0.01)", "ztFuturesConvexityBias - argument 'T2': 4.75 is before T1, 5"},
        // A figure that the object cannot give at the argument's value.
        {R"f(ztLegYieldValueBasisPoint("zero", 1e300))f",
         "ztLegYieldValueBasisPoint - argument 'Yield': no answer at 1e+300: "},
        // A search that finds nothing, from the user's guess or from the other terms alone.
        {R"f(ztLegYield("zero", -100, "Actual/365 (Fixed)"))f",
         "ztLegYield - argument 'NPV': no yield found for -100 from the Guess, 0.05: "},
        {R"f(ztBlackFormulaImpliedStdDev("Call", 100, 100, 150, 1, 0, 0.3))f",
         "ztBlackFormulaImpliedStdDev - argument 'OptionPrice': no StdDev found for 150 with these OptionType, "
         "Strike, AtmForwardValue, Deflator and Displacement: "},
    };
    for (const auto& each : cases)
        EXPECT_CELL_FAILS(eval(each.formula), each.refusal) << each.formula;
}

// A value that one argument gives and the library refuses is refused by that argument, with the value given, in the
// sentence of its kind of rule.
TEST_F(MessageCells, ARefusalOfOneArgumentNamesItWithTheValueGiven) {
    // Day 41711 is March 13th, 2014. Schedule "s" runs from it for 1826 days, five years with one
    // leap day, hence the periods 1 to 5 in a refusal below, while "listed" has dates but no
    // terms. The payoff "below" is built with a strike of -100 so that the functions that take it
    // have something to refuse.
    run(R"(set = ztSettingsSetEvaluationDate(41711)
           payoff = ztStrikedTypePayoff("payoff", "Vanilla", "Call", 100)
           below = ztStrikedTypePayoff("below", "Vanilla", "Call", -100)
           s = ztSchedule("s", 41711, 43537, "1Y", "TARGET", "Unadjusted", "Unadjusted")
           listed = ztScheduleFromDateVector("listed", {41715; 41899; 42080})
           e6 = ztEuribor("e6", "6M")
           vol = ztBlackConstantVol("vol", 41711, "TARGET", 0.2)
           process = ztGeneralizedBlackScholesProcess("process", vol, 100, , 41711, 3%, 1%)
           smile = {0.01; 0.02; 0.03; 0.04; 0.05}
           sabr = ztSABRInterpolation("sabr", smile, {0.25; 0.22; 0.2; 0.19; 0.18}, 1, 0.03)
           fitted = ztSabrInterpolatedSmileSection("fitted", 42000, 0.03, smile, FALSE, 0.2, {0.25; 0.22; 0.2; 0.19;
                                                   0.18}))");
    // One sentence shared by five functions: the wording must not depend on which of them is
    // called.
    const std::string negative = "argument 'StdDev': -0.1 is negative";
    // Equal neighbours are refused as well as falling ones, and elements count from 1: in {0.25%,
    // 1%, 1%} the third is the culprit, shown as 0.01.
    const std::string strikes = "argument 'Strikes': 0.01 in element 3 is not above 0.01 in element 2: the values "
                                "must increase";
    // Serves the surface and the curve alike, both given the tenors 1Y, 2Y and 2Y.
    const std::string tenors = "argument 'OptionTenors': 2Y in element 3 is not after 2Y in element 2: the values "
                               "must increase";
    // Ends in mid-sentence: each case adds the term that the schedule lacks and what to give in
    // its place.
    const std::string listed = "argument 'ObjectId': the schedule was made from a list of dates, and has no ";
    // Both ends of the range are excluded, so 0 and 24 are refused in this form, while -0.1 gets
    // the shorter sentence for a negative number.
    const std::string blackGuess =
        "argument 'Guess': 0 is not inside the search range: it must be above 0 and below 24";
    const std::string smileStrikes = "argument 'Strikes': 0.02 in element 2 is not above 0.04 in element 1: the values "
                                     "must increase";
    // The refusals are strings, not pointers as in the test above, because some are joined from
    // `listed` and an ending. They leave out the function's name, so one text can serve several
    // formulas.
    const struct {
        const char* formula;
        std::string refusal;
    } cases[] = {
        {R"(ztBlackFormula("Call", 100, 100, -0.1, 1))", negative},
        {R"(ztBlackFormula2("payoff", 100, -0.1, 1))", negative},
        {R"(ztBachelierBlackFormula("Call", 100, 100, -0.1, 1))", negative},
        {R"(ztBlackFormulaCashItmProbability2("payoff", 100, -0.1))", negative},
        {R"(ztBlackScholesCalculator("bs", "Call", 100, 100, 1, -0.1))", negative},
        {R"(ztBlackFormula("Call", 100, 100, 0.2, 1, -1))", "argument 'Displacement': -1 is negative"},
        {R"(ztBlackFormula("Call", -100, 100, 0.2, 1, 50))",
         "argument 'Strike': -100 plus the Displacement, 50, is negative"},
        {R"(ztBlackCalculator("bc", "Call", -100, 100, 0.2))", "argument 'Strike': -100 is negative"},
        {R"(ztBlackFormula2("below", 100, 0.2, 1, 50))",
         "argument 'Payoff': its strike, -100, plus the Displacement, 50, is negative"},
        {R"(ztBlackCalculator2("bc", "below", 100, 0.2))", "argument 'PayoffID': its strike, -100, is negative"},
        {R"(ztBlackFormulaImpliedStdDev("Call", 100, 100, 5, 1, 0, -0.1))", "argument 'Guess': -0.1 is negative"},
        {R"(ztBlackFormulaImpliedStdDev("Call", 100, 100, 5, 1, 0, 0))", blackGuess},
        {R"(ztBlackFormulaImpliedStdDev2("payoff", 100, 5, 1, 0, 0))", blackGuess},
        {R"(ztBlackFormulaImpliedStdDev("Call", 100, 100, 5, 1, 0, 24))",
         "argument 'Guess': 24 is not inside the search range: it must be above 0 and below 24"},
        {R"(ztImpliedStdDevQuote("q", "Call", 100, 5, 100, -0.1))", "argument 'Guess': -0.1 is negative"},
        {R"(ztEurodollarFuturesImpliedStdDevQuote("f", 96, 0.1, 0.1, 96, -0.1))", "argument 'Guess': -0.1 is negative"},
        {R"(ztBinomialPricingEngine("e", "CRR", "process", 100001))",
         "argument 'TimeSteps': timeSteps must be at most 100000, 100001 not allowed"},
        {R"(ztScheduleTenor("listed"))", listed + "tenor: give one that ztSchedule makes"},
        {R"(ztScheduleRule("listed"))", listed + "date generation rule: give one that ztSchedule makes"},
        {R"(ztScheduleEndOfMonth("listed"))", listed + "end-of-month convention: give one that ztSchedule makes"},
        {R"(ztScheduleIsRegular("listed", 1))",
         listed + "tenor by which to tell its regular periods from its stubs: give one that ztSchedule makes"},
        {"ztSabrVolatility(0, 0.03, 1, 0.2, 0.5, 0.4, 0.1)", "argument 'Strike': 0 is not positive"},
        {"ztSabrVolatility(0.03, -0.01, 1, 0.2, 0.5, 0.4, 0.1)", "argument 'Forward': -0.01 is not positive"},
        {"ztInterpolationInterpolate(sabr, 0, TRUE)",
         "argument 'XValues': no answer at 0: strike must be positive: 0.000000 % not allowed"},
        {"ztSmileSectionVolatility(fitted, -0.01)",
         "argument 'Strike': no answer at -0.01: strike must be positive: -1.000000 % not allowed"},
        {R"(ztInterpolatedSmileSection("i", 42000, {0.04; 0.02}, {0.2; 0.2}, 0.03))", smileStrikes},
        {R"(ztSabrSmileSection("sabr", 1, {0.04; 0.02}, {0.2; 0.2}, 0.03))", smileStrikes},
        {R"(ztECBdate("MAR50"))",
         "argument 'ECBcode': March 2050 is after the last known ECB date, December 11th, 2013: ECB dates after it "
         "are unknown"},
        {R"(ztECBNextCode2("XYZ10"))", "argument 'Code': 'XYZ10' is not an ECB code, such as MAR10"},
        {R"(ztSABRInterpolation("sabr", {0.01;0.02;0.03}, {0.2;0.2;0.2}, 1, 0.02, 0.2, 0.5, 0.4, 2))",
         "argument 'Rho': 2 is not a correlation: it must be above -1 and below 1"},
        // A correlation of exactly -1 or 1 is refused in the same sentence, ahead of the library's own check.
        {R"(ztSABRInterpolation("sabr", {0.01;0.02;0.03}, {0.2;0.2;0.2}, 1, 0.02, 0.2, 0.5, 0.4, 1))",
         "argument 'Rho': 1 is not a correlation: it must be above -1 and below 1"},
        {R"(ztSabrSmileSection("s", 1, {0.01;0.02;0.03}, {0.2;0.2;0.2}, 0.02, 0.2, 0.5, 0.4, -1))",
         "argument 'Rho': -1 is not a correlation: it must be above -1 and below 1"},
        {"ztSabrVolatility(0.03, 0.03, 1, 0.2, 0.5, 0.4, 1)",
         "argument 'Rho': 1 is not a correlation: it must be above -1 and below 1"},
        {"ztSabrVolatility(0.03, 0.03, 1, 0.2, 0.5, 0.4, -1)",
         "argument 'Rho': -1 is not a correlation: it must be above -1 and below 1"},
        {R"(ztSABRInterpolation("sabr", {0.01;0.02;0.03}, {0.2;0.2;0.2}, 1, 0.02, 0.2, 2))",
         "argument 'Beta': 2 is outside [0;1]"},
        {"ztSabrVolatility(0.03, 0.03, 1, 0.2, 0.5, -0.4, 0.1)", "argument 'Nu': -0.4 is negative"},
        {R"(ztCapFloorTermVolSurface("v", 0, "TARGET", "Following", {"1Y";"2Y"}, {0.25%, 1%, 1%}, {0.2, 0.2, 0.2;
             0.2, 0.2, 0.2}))",
         strikes},
        {R"(ztCapFloorTermVolSurface("v", 0, "TARGET", "Following", {"1Y";"2Y";"2Y"}, {1%}, {0.2; 0.2; 0.2}))", tenors},
        {R"(ztCapFloorTermVolCurve("v", 0, "TARGET", "Following", {"1Y";"2Y";"2Y"}, {0.2; 0.2; 0.2}))", tenors},
        {R"(ztCapFloorTermVolCurve("v", 0, "TARGET", "Following", {"0D";"2Y"}, {0.2; 0.2}))",
         "argument 'OptionTenors': 0D is not positive in element 1"},
        {R"(ztSwaptionVTSMatrix("m", "TARGET", "Following", {"1Y";"1Y"}, {"5Y"}, {0.2; 0.2}))",
         "argument 'OptionTenors': 1Y in element 2 is not after 1Y in element 1: the values must increase"},
        {R"(ztStrippedOptionlet("o", 0, "TARGET", "Following", "e6", {42076; 42440}, {1%, 1%}, {0.2, 0.2;
             0.2, 0.2}))",
         "argument 'Strikes': 0.01 in element 2 is not above 0.01 in element 1: the values must increase"},
        {R"(ztScheduleIsRegular("s", 7))",
         "argument 'Index': 7 is no period of the schedule, which has periods 1 to 5"},
        {R"(ztIndexAddFixings("e6", {41706}, {1%}))",
         "argument 'FixingDates': Saturday March 8th, 2014 in element 1 is not a business day of the index's fixing "
         "calendar, TARGET"},
        {R"(ztIndexAddFixings(ztBMAIndex("bma"), {41710; 41711}, {1%; 1%}))",
         "argument 'FixingDates': Thursday March 13th, 2014 in element 2 is no fixing day of the index, BMA, though "
         "a business day of its fixing calendar, New York stock exchange"},
        {R"(ztIndexAddFixings2("e6", ztTimeSeries("ts", {41705;41706}, {1%;1.1%})))",
         "argument 'TimeSeriesID': Saturday March 8th, 2014 of the series 'ts' is not a business day of the index's "
         "fixing calendar, TARGET"},
        {R"(ztDateNextWeekday(109574, "Monday"))",
         "argument 'Date': no answer at December 31st, 2199: year 2200 out of bounds. It must be in [1901,2199]"},
        {"rvLogSetLevel(-1)", "argument 'LogLevel': -1 is no log level: it must be from 0 (off) to 5 (debug)"},
        {R"(rvLogSetFile(""))", "argument 'LogFileName': none given: it is omitted or empty"},
        {R"(rvObjectLoad("no such folder"))", "argument 'Directory': 'no such folder' names no folder"},
    };
    // The formulas share the cells run above, and their order matters: a smile section refused
    // under the name "s" comes before the case that asks schedule "s" for period 7, which passes
    // only if the refusal left the schedule in place.
    for (const auto& each : cases)
        EXPECT_CELL_FAILS(eval(each.formula), each.refusal) << each.formula;
}
