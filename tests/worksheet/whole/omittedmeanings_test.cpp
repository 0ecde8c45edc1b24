// What a page says leaving an argument out stands for holds: the call with the argument omitted answers as the call
// with the stated value given, worked out by hand from the page's rule where it states one, or as the page says.

#include "tests/worksheet/whole/catalogue.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace Testing {

namespace {

/// Formulas over the catalogue's objects. A step holds `?` where the argument goes; `@` in a later step is the object
/// that an earlier one built.
struct Meaning {
    // Each check on the meaning reports under this name through SCOPED_TRACE. With several rows
    // for one function, the name also tells them apart by case, as in "ztSchedule EffectiveDate
    // under Forward".
    std::string argument; ///< The function and the argument, for messages.
    // The steps run in order and share the workbook, so a step that moves the evaluation date or a
    // quote of the catalogue is followed in the same list by one that sets it back. Without that,
    // the next run of the same steps would start from another state.
    std::vector<std::string> steps;
    // Pasted into the formula as written, so a text brings its own quotation marks and a nested
    // call is allowed. Left empty, this comparison is skipped.
    std::string given{};                ///< Given in place of `?`, this answers as omitting does.
    // There must be one formula for each answer that is kept, and the building step keeps none.
    // "ztSimpleQuote Value" has four steps; the first builds the quote, so three answers are
    // stated: FALSE, #N/A and TRUE.
    std::vector<std::string> answers{}; ///< Or what omitting answers: a formula for each answer.
    // Without it, a row whose steps ignored the argument would pass for whatever value was given.
    // It stays empty where another value rightly answers alike, as with the guess that starts a
    // search.
    std::string contrast{};             ///< Another value, which must answer otherwise: the steps see the argument.
    // Zero asks for exact equality. Anything else loosens the comparison of numbers and arrays,
    // while truth values, texts and errors must still be equal.
    double tolerance = 0;
    // This is matched against the first answer alone, so a row that uses it has the refused call
    // as its single step.
    std::string refusal{}; ///< Or part of the message with which omitting is refused.
};

/// The steps' answers, less the identifier of the object that one built; none after the building step fails.
std::vector<Value> answersOf(WorksheetTest& sheet, const std::vector<std::string>& steps, const std::string& value) {
    // Answers keep the order of their steps, which lets two runs of the same steps be compared
    // place by place.
    std::vector<Value> answers;
    // Empty until a step has built something; the loop below reads this as "nothing built yet".
    std::string object;
    // The step is copied because the placeholders are replaced in the text itself, and the same
    // steps are run again with other values.
    for (std::string step : steps) {
        // Just the first `?` is replaced, so a step can hold one. An empty value leaves the place
        // blank, which is how an argument is omitted: "ztBMAIndex(, ?)" becomes "ztBMAIndex(, )".
        if (const std::size_t at = step.find('?'); at != std::string::npos)
            step.replace(at, 1, value);
        // Each `@` becomes the identifier in quotation marks. The search starts from the front
        // after every replacement, so the loop ends on condition that the identifier holds no `@`
        // itself.
        for (std::size_t at; (at = step.find('@')) != std::string::npos;)
            step.replace(at, 1, '"' + object + '"');
        // The formula is evaluated at once, so a later step sees what this one built or changed.
        const Value answer = sheet.eval(step);
        // The first text that is not an error is taken for the new object's identifier and left
        // out of the answers, since two runs may name their objects differently. A meaning with a
        // single step keeps its answer even when it is a text, so a call that is there to be
        // refused gives something to check if it is taken.
        if (object.empty() && steps.size() > 1 && answer.isText() && !answer.failed()) {
            object = answer.text();
            continue;
        }
        // Settings count as answers too: a step such as ztSettingsSetEvaluationDate(41402), run
        // before the object is built, adds its result to both sides of a comparison.
        answers.push_back(answer);
        // Once the building step has failed, later steps would put an empty identifier in place of
        // `@` and bury the first error under others. After an object exists, a failure is an
        // answer like any other and the steps go on.
        if (answer.failed() && object.empty())
            break;
    }
    return answers;
}

::testing::AssertionResult same(const std::vector<Value>& left, const std::vector<Value>& given, double tolerance) {
    // Equality is tried first and settles texts, truth values and matching errors. The tolerance
    // is then tried if the right-hand answer is a number or an array and has not failed, because
    // the numbers to compare with are taken from that side.
    const auto near = [tolerance](const Value& a, const Value& b) {
        return a == b || (tolerance != 0 && !b.failed() && (b.isNumber() || b.isArray()) &&
                          static_cast<bool>(cellsNear(a, b.numbers(), tolerance)));
    };
    // Lists of different length differ, and testing this first keeps the loop from reading past
    // the end of the shorter one. The loop stops at the first pair that is not near.
    bool equal = left.size() == given.size();
    for (std::size_t i = 0; equal && i < left.size(); ++i)
        equal = near(left[i], given[i]);
    if (equal)
        return ::testing::AssertionSuccess();
    // Both lists are printed whole, so a difference in their number shows as clearly as one in a
    // value.
    return ::testing::AssertionFailure() << ::testing::PrintToString(left) << " against "
                                         << ::testing::PrintToString(given);
}

// The serial number of the current day, counted in UTC as the system clock counts it. It is worked
// out while the list of meanings is built and used by the last row, in which an omitted evaluation
// date stands for today.
int todaysSerial() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    // A count of days must become a calendar date before its year, month and day can be read.
    // Month and day convert to unsigned and not straight to int, hence the two casts on the next
    // line.
    const std::chrono::year_month_day day{today};
    return serial(int(day.year()), int(unsigned(day.month())), int(unsigned(day.day())));
}

using OmittedMeanings = CatalogueTest;

// The test first adds to the catalogue the objects that some rows compare against, then defines
// builders for rows that differ in a few words, lists the meanings and finally runs each. A row
// runs its steps with the argument blank, then with the stated value and with the contrast where
// it has them, and compares the answers with those of the first run.
TEST_F(OmittedMeanings, AnOmittedArgumentStandsForWhatItsPageSays) {
    // The catalogue's evaluation date is Thursday 13 March 2014.
    const std::string evaluationDate = "41711";
    // Under this day count a fraction depends on the reference period, so a wrong default shows.
    // The 184 days from 17 March to 17 September 2014 are half a year measured against themselves,
    // but 184/365, about 0.504, against the year to 17 March 2015.
    create("ztInterestRate", "ismaRate", 0.02, "Actual/Actual (ISMA)", "Compounded", "Annual");
    // An omitted SwitchStrike stands for the plain average of these at-the-money rates. It is
    // worked out here from the catalogue's own stripper, so it follows the catalogue's market
    // data.
    const std::vector<double> forwards =
        call("ztStrippedOptionletBaseAtmOptionletRates", "OptionletStripper1").numbers();
    double sum = 0;
    for (const double forward : forwards)
        sum += forward;
    // The average has to pass through the text of a formula, and 17 significant digits bring a
    // double back unchanged. The longest such text has 24 characters with sign and exponent, so 32
    // leave room for the terminator.
    char averageForward[32];
    std::snprintf(averageForward, sizeof averageForward, "%.17g", sum / double(forwards.size()));

    // A digital coupon without options pays its floating rate, spread included; an asset-or-nothing call and put struck
    // alike together pay that rate once more.
    for (const auto& [name, times] : {std::pair{"plain", 1}, std::pair{"doubled", 2}}) {
        // The two loops make four legs: plainIborLeg, plainCmsLeg, doubledIborLeg and
        // doubledCmsLeg. The digital rows find them by these names, so a change here must be made
        // there as well.
        for (const auto& [kind, index, pricer] :
             {std::tuple{"Ibor", "euribor", "iborPricer"}, std::tuple{"Cms", "swapIndex", "cmsPricer"}}) {
            const std::string leg = name + std::string(kind) + "Leg";
            // The multiplier applies to the index and to the spread alike. Doubled, a coupon pays
            // 2 × index + 0.2%, which is 2 × (index + 0.1%), twice the plain coupon. Doubling the
            // index alone would miss the second spread.
            create("zt" + std::string(kind) + "Leg", leg, "Modified Following", 1e6, "forwardStarting", 2, false,
                   "Actual/360", omitted, times, index, 0.001 * times);
            // The pricer is set here, before the rows ask for the leg's value, and the digital leg
            // gets the same one in its second step, so both sides are valued alike.
            call("ztLegSetCouponPricers", leg, pricer);
        }
    }
    // `options` fills six places in a row: strikes, position and payoff of the calls, then the
    // same three of the puts. It holds the `?`, so its commas decide which argument is tested, and
    // a comma too many or too few moves the question to another argument.
    const auto digital = [](const std::string& kind, const std::string& options, const std::string& argument,
                            const std::string& legs, const std::string& contrast) {
        const std::string index = kind == "Ibor" ? "euribor" : "swapIndex";
        const std::string pricer = kind == "Ibor" ? "iborPricer" : "cmsPricer";
        // Building the leg leaves no answer, so two remain: TRUE for setting the pricer and the
        // value, which must match that of the leg named by `legs`. The tolerance is a millionth of
        // a currency unit on a nominal of 1,000,000.
        return Meaning{"ztDigital" + kind + "Leg " + argument,
                       {"ztDigital" + kind + R"-(Leg(, "Modified Following", 1e6, "forwardStarting", 2, FALSE,
                            "Actual/360", 1, ")-" +
                            index + "\", 0.1%, " + options + ", \"replication\")",
                        "ztLegSetCouponPricers(@, \"" + pricer + "\")", "ztLegNPV(@, \"discountCurve\")"},
                       {},
                       {"TRUE", "ztLegNPV(\"" + legs + kind + "Leg\", \"discountCurve\")"},
                       contrast,
                       1e-6};
    };
    // The quotation marks are part of the text because it is pasted into formulas. The put side
    // uses it as well, so that a call and a put struck alike share the same position.
    const std::string longCall = "\"Long - ATM included\"";

    // Each index has a fixing on Wednesday 12 March 2014 and is asked for it and for one on Wednesday 18 March 2015.
    const auto index = [](const std::string& name, const std::string& construction) {
        // An omitted curve is compared with a handle that links to nothing. The fixing of 12 March
        // 2014 is stored by the second step, while the one of 2015 lies ahead and has to be
        // forecast, so it is the date on which flatCurve must make a difference.
        return Meaning{name + " curve",
                       {construction, "ztIndexAddFixings(@, 41710, 1%, TRUE)", "ztIndexFixing(@, {41710; 42081})"},
                       "ztRelinkableHandleYieldTermStructure(\"emptyHandle\", , , , TRUE)",
                       {},
                       "\"flatCurve\""};
    };
    // Quoted for pasting, like the position above; the rows that use it join it into their
    // formulas with +.
    const std::string isma = "\"Actual/Actual (ISMA)\"";

    // The cube's tolerance, omitted, with the fit weighted by vega or not, which chooses its meaning.
    const auto cubeTolerance = [](const std::string& fit, const std::string& vegaWeighted, const std::string& meaning) {
        // The two option tenors and two swap tenors make four smiles, hence four rows of five
        // volatility spreads and four rows of starting values. Changing a list of tenors means
        // changing both tables. A single volatility is then read from the cube, and the contrast
        // of 1e-9 must change it or make it fail.
        return Meaning{
            "ztSwaptionVolCube1 MaxErrorTol " + fit,
            {R"-(ztSwaptionVolCube1(, "SwaptionVolatilityMatrix", {"1Y"; "3Y"}, {"2Y"; "5Y"}, {-1%; -0.5%; 0; 1%; 2%},
             {8.5%, 3%, 0, -2.4%, -2.7%; 8%, 2.9%, 0, -2.3%, -2.6%; 7%, 2.6%, 0, -2.2%, -2.6%; 7%, 2.5%, 0, -2%, -2.5%},
             "swapIndex", "shortSwapIndex", )-" +
                 vegaWeighted + R"-(,
             {0.04, 0.5, 0.4, -0.1; 0.04, 0.5, 0.4, -0.1; 0.04, 0.5, 0.4, -0.1; 0.04, 0.5, 0.4, -0.1},
             {FALSE; TRUE; FALSE; FALSE}, TRUE, "EndCriteria", ?, "levenbergMarquardt"))-",
             R"-(ztSwaptionVTSVolatility2(@, "2Y", "3Y", 2.5%))-"},
            meaning,
            {},
            "1e-9"};
    };

    // The order of the rows matters: they share one workbook, and the last leaves the evaluation
    // date moved. The raw strings are delimited by a dash because a name such as "Actual/365
    // (Fixed)" contains the sequence that would end a plain one. In the ReferenceDate rows the
    // curve is built at 41711, the date moves to 41712, and the curve must still answer 41711; a
    // curve that moved along would answer 41712, the contrast.
    const std::vector<Meaning> meanings = {
        {"ztSmileSectionVolatility Strike",
         {R"-(ztSmileSectionVolatility("SabrInterpolatedSmileSection", ?))-"},
         "2%",
         {},
         "3%"},
        {"ztSmileSectionVariance Strike",
         {R"-(ztSmileSectionVariance("SabrInterpolatedSmileSection", ?))-"},
         "2%",
         {},
         "3%"},
        {"ztOptionletStripper1 SwitchStrike",
         {R"-(ztOptionletStripper1(, "CapFloorTermVolSurface", "euribor", ?, 1e-8, 100))-",
          "ztOptionletStripper1SwitchStrike(@)"},
         averageForward,
         {},
         "0.8%",
         1e-17},
        // Counting back from 1 August 2016 by whole years, 1 August 2013 is the last date not after the evaluation
        // date; from 1 February 2016, 1 February 2014.
        {"ztSchedule EffectiveDate",
         {R"-(ztSchedule(, ?, 42583, "6M", "TARGET", "Unadjusted", "Unadjusted", "Backward"))-", "ztScheduleDates(@)"},
         std::to_string(serial(2013, 8, 1)),
         {},
         std::to_string(serial(2014, 2, 1))},
        {"ztSchedule EffectiveDate before NextToLastDate",
         {R"-(ztSchedule(, ?, 42583, "6M", "TARGET", "Unadjusted", "Unadjusted", "Backward", FALSE, , 42401))-",
          "ztScheduleDates(@)"},
         std::to_string(serial(2014, 2, 1)),
         {},
         std::to_string(serial(2013, 8, 1))},
        {"ztSchedule EffectiveDate under Forward",
         {R"-(ztSchedule(, ?, 42583, "6M", "TARGET", "Unadjusted", "Unadjusted", "Forward"))-"},
         {},
         {},
         {},
         0,
         "EffectiveDate is omitted: it is found only under the Backward GenRule"},
        {"ztSchedule EffectiveDate with FirstDate",
         {R"-(ztSchedule(, ?, 42583, "6M", "TARGET", "Unadjusted", "Unadjusted", "Backward", FALSE, 41852))-"},
         {},
         {},
         {},
         0,
         "EffectiveDate is omitted: it is found only under the Backward GenRule"},
        // Backward from 17 March 2016 by six months, the short period is the first: it ends on 17 March 2014.
        {"ztSchedule FirstDate",
         {R"-(ztSchedule(, 41711, 42446, "6M", "TARGET", "Unadjusted", "Unadjusted", "Backward", FALSE, ?))-",
          "ztScheduleDates(@)"},
         std::to_string(serial(2014, 3, 17)),
         {},
         std::to_string(serial(2014, 9, 17))},
        // Forward from 17 March 2014 by six months, the short period is the last: it starts on 17 March 2016.
        {"ztSchedule NextToLastDate",
         {R"-(ztSchedule(, 41715, 42450, "6M", "TARGET", "Unadjusted", "Unadjusted", "Forward", FALSE, , ?))-",
          "ztScheduleDates(@)"},
         std::to_string(serial(2016, 3, 17)),
         {},
         std::to_string(serial(2015, 9, 17))},
        {"ztScheduleFromDateVector EffectiveDate",
         {"ztScheduleFromDateVector(, ?)", "ztScheduleEmpty(@)"},
         {},
         {"TRUE"}},
        {"ztScheduleNextDate RefDate", {R"-(ztScheduleNextDate("annual", ?))-"}, evaluationDate, {}, "42811"},
        {"ztSchedulePreviousDate RefDate", {R"-(ztSchedulePreviousDate("annual", ?))-"}, evaluationDate, {}, "42811"},
        // The table of ECB dates ends in 2013, so these run on Wednesday 8 May 2013.
        {"ztECBNextDate Date",
         {"ztSettingsSetEvaluationDate(41402)", "ztECBNextDate(?)", "ztSettingsSetEvaluationDate(41711)"},
         "41402",
         {},
         "41500"},
        {"ztECBNextDates Date",
         {"ztSettingsSetEvaluationDate(41402)", "ztECBNextDates(?)", "ztSettingsSetEvaluationDate(41711)"},
         "41402",
         {},
         "41500"},

        // Under Actual/Actual (ISMA) a period is measured against its reference period.
        {"ztDayCounterYearFraction RefPeriodStart",
         {"ztDayCounterYearFraction(" + isma + ", 41715, 41899, ?, 42080)"},
         "41715",
         {},
         "41711"},
        {"ztDayCounterYearFraction RefPeriodEnd",
         {"ztDayCounterYearFraction(" + isma + ", 41715, 41899, 41715, ?)"},
         "41899",
         {},
         "42080"},
        {"ztInterestRateCompoundFactor RefPeriodStart",
         {R"-(ztInterestRateCompoundFactor("ismaRate", 41715, 41899, ?, 42080))-"},
         "41715",
         {},
         "41711"},
        {"ztInterestRateCompoundFactor RefPeriodEnd",
         {R"-(ztInterestRateCompoundFactor("ismaRate", 41715, 41899, 41715, ?))-"},
         "41899",
         {},
         "42080"},
        {"ztInterestRateDiscountFactor RefPeriodStart",
         {R"-(ztInterestRateDiscountFactor("ismaRate", 41715, 41899, ?, 42080))-"},
         "41715",
         {},
         "41711"},
        {"ztInterestRateDiscountFactor RefPeriodEnd",
         {R"-(ztInterestRateDiscountFactor("ismaRate", 41715, 41899, 41715, ?))-"},
         "41899",
         {},
         "42080"},
        {"ztInterestRateEquivalentRate RefPeriodStart",
         {"ztInterestRateEquivalentRate(\"ismaRate\", " + isma + ", \"Simple\", \"Annual\", 41715, 41899, ?, 42080)"},
         "41715",
         {},
         "41711"},
        {"ztInterestRateEquivalentRate RefPeriodEnd",
         {"ztInterestRateEquivalentRate(\"ismaRate\", " + isma + ", \"Simple\", \"Annual\", 41715, 41899, 41715, ?)"},
         "41899",
         {},
         "42080"},
        {"ztInterestRateImpliedRate RefPeriodStart",
         {"ztInterestRateImpliedRate(1.01, " + isma + ", \"Compounded\", \"Annual\", 41715, 41899, ?, 42080)"},
         "41715",
         {},
         "41711"},
        {"ztInterestRateImpliedRate RefPeriodEnd",
         {"ztInterestRateImpliedRate(1.01, " + isma + ", \"Compounded\", \"Annual\", 41715, 41899, 41715, ?)"},
         "41899",
         {},
         "42080"},

        // The fixed leg's last period ends on 15 March 2017.
        {"ztBond MaturityDate",
         {R"-(ztBond(, "Amortising", "EUR", 3, "TARGET", 1e6, ?, 40983, "fixedLeg"))-", "ztBondMaturityDate(@)"},
         std::to_string(serial(2017, 3, 15))},
        // By whole years back from 1 August 2016, 1 August 2013 is the last date not after the evaluation date, though
        // 1 February 2014 is a later coupon date.
        {"ztBTP StartDate",
         {R"-(ztBTP(, "BTP 2016", 42583, 3.75%, ?, 40756))-", "ztBondStartDate(@)"},
         std::to_string(serial(2013, 8, 1)),
         {},
         std::to_string(serial(2014, 2, 1))},
        // From 1 March 2019 it is 1 March 2014; from 15 June 2017, 15 June 2013.
        {"ztBTP2 StartDate",
         {R"-(ztBTP2(, "BTP 2019", 43525, 4.5%, 99.999, ?, 40969))-", "ztBondStartDate(@)"},
         std::to_string(serial(2014, 3, 1)),
         {},
         std::to_string(serial(2013, 9, 1))},
        {"ztCCTEU StartDate",
         {R"-(ztCCTEU(, "CCTeu 2017", 42901, 0.8%, "flatCurve", ?, 41805))-", "ztBondStartDate(@)"},
         std::to_string(serial(2013, 6, 15)),
         {},
         std::to_string(serial(2013, 12, 15))},

        // The premium schedule starts on Monday 17 March 2014.
        {"ztCreditDefaultSwap ProtectionStart",
         {R"-(ztCreditDefaultSwap(, "Buyer", 1e7, 0.5%, 1%, "semiannual", "Following", "Actual/360", TRUE, TRUE, ?,
                                 41716))-",
          R"-(ztInstrumentSetPricingEngine(@, "cdsEngine"))-", "ztInstrumentNPV(@)"},
         "41715",
         {},
         "41716"},
        {"ztCreditDefaultSwap UpfrontDate",
         {R"-(ztCreditDefaultSwap(, "Buyer", 1e7, 0.5%, 1%, "semiannual", "Following", "Actual/360", TRUE, TRUE, 41715,
                                 ?))-",
          R"-(ztInstrumentSetPricingEngine(@, "cdsEngine"))-", "ztInstrumentNPV(@)"},
         "41715",
         {},
         "41716"},
        // Built on the evaluation date, the curve stays there when that moves on.
        {"ztPiecewiseFlatForwardCurve ReferenceDate",
         {R"-(ztPiecewiseFlatForwardCurve(, ?, {"shortDeposit"}, "Actual/365 (Fixed)", 1e-12))-",
          "ztSettingsSetEvaluationDate(41712)", "ztTermStructureReferenceDate(@)",
          "ztSettingsSetEvaluationDate(" + evaluationDate + ")"},
         evaluationDate,
         {},
         "41712"},
        {"ztPiecewiseFlatHazardRateCurve ReferenceDate",
         {R"-(ztPiecewiseFlatHazardRateCurve(, ?, {"spreadCds"; "upfrontCds"}, "Actual/365 (Fixed)", 1e-12))-",
          "ztSettingsSetEvaluationDate(41712)", "ztTermStructureReferenceDate(@)",
          "ztSettingsSetEvaluationDate(" + evaluationDate + ")"},
         evaluationDate,
         {},
         "41712"},

        index("ztBMAIndex", "ztBMAIndex(, ?)"),
        index("ztEonia", "ztEonia(, ?)"),
        index("ztEuribor", R"-(ztEuribor(, "6M", ?))-"),
        index("ztEuribor365", R"-(ztEuribor365(, "3M", ?))-"),
        index("ztEuriborSwap", R"-(ztEuriborSwap(, "IsdaFixA", "1Y", ?, "discounting"))-"),
        index("ztEuriborSwapIsdaFixA", R"-(ztEuriborSwapIsdaFixA(, "2Y", ?, "discounting"))-"),
        index("ztIborIndex",
              R"-(ztIborIndex(, "Stibor", "3M", 2, "SEK", "Sweden", "Modified Following", FALSE, "Actual/360", ?))-"),
        index("ztLibor", R"-(ztLibor(, "USD", "3M", ?))-"),
        index("ztLiborSwap", R"-(ztLiborSwap(, "USD", "IsdaFixAm", "5Y", ?, "flatCurve"))-"),
        index("ztOvernightIndex",
              R"-(ztOvernightIndex(, "FedFunds", 0, "USD", "UnitedStates::Settlement", "Actual/360", ?))-"),
        index("ztSonia", "ztSonia(, ?)"),

        {"ztLegAtmRate NPV",
         {R"-(ztLegAtmRate("fixedLeg", "discountCurve", TRUE, 41730, 41730, ?))-"},
         R"-(ztLegNPV("fixedLeg", "discountCurve", TRUE, 41730, 41730))-",
         {},
         "60000"},
        {"ztMakeDatedOIS StartDate",
         {"ztSettingsSetEvaluationDate(41402)", R"-(ztMakeDatedOIS(, ?, 41690, "eonia", 0.2%, "Actual/360", 0))-",
          "ztSwapStartDate(@)", "ztSettingsSetEvaluationDate(41711)"},
         "ztECBNextDate(41402)",
         {},
         "41500"},
        {"ztMakeDatedOIS EndDate",
         {"ztSettingsSetEvaluationDate(41402)", R"-(ztMakeDatedOIS(, 41500, ?, "eonia", 0.2%, "Actual/360", 0))-",
          "ztSwapMaturityDate(@)", "ztSettingsSetEvaluationDate(41711)"},
         "ztECBNextDate(41500)",
         {},
         "41690"},
        // The discount curve starts on the evaluation date.
        {"ztDiscountingSwapEngine SettlementDate",
         {R"-(ztDiscountingSwapEngine(, "discounting", FALSE, ?, 41711))-",
          R"-(ztInstrumentSetPricingEngine("VanillaSwap", @))-", R"-(ztInstrumentNPV("VanillaSwap"))-"},
         evaluationDate,
         {},
         "42811"},
        {"ztDiscountingSwapEngine NpvDate",
         {R"-(ztDiscountingSwapEngine(, "discounting", FALSE, 41711, ?))-",
          R"-(ztInstrumentSetPricingEngine("VanillaSwap", @))-", R"-(ztInstrumentNPV("VanillaSwap"))-"},
         evaluationDate,
         {},
         "42080"},

        // A guess starts the search, which ends on the same volatility to within its accuracy, as it does again from
        // the last value when the forward moves.
        {"ztImpliedStdDevQuote Guess",
         {R"-(ztImpliedStdDevQuote(, "Call", "swapQuote", 0.12%, 1%, ?, 1e-8))-", "ztQuoteValue(@)",
          R"-(ztSimpleQuoteSetValue("swapQuote", 1.05%))-", "ztQuoteValue(@)",
          R"-(ztSimpleQuoteSetValue("swapQuote", 1.02%))-"},
         "0.01",
         {},
         {},
         1e-8},
        {"ztEurodollarFuturesImpliedStdDevQuote Guess",
         {"ztEurodollarFuturesImpliedStdDevQuote(, 99.5, 0.15, 0.05, 99.4, ?, 1e-8)", "ztQuoteValue(@)"},
         "0.01",
         {},
         {},
         1e-8},
        {"ztSimpleQuote Value",
         {"ztSimpleQuote(, ?, 0.0001)", "ztQuoteIsValid(@)", "ztSimpleQuoteSetValue(@, 1%)", "ztQuoteIsValid(@)"},
         {},
         {"FALSE", "#N/A", "TRUE"}},
        {"ztSimpleQuoteSetValue Value",
         {"ztSimpleQuote(, 1%, 0.0001)", "ztSimpleQuoteSetValue(@, ?)", "ztQuoteIsValid(@)"},
         "#N/A",
         {"#N/A", "FALSE"},
         "2%"},
        // The third monthly IMM date after Wednesday 16 December 2015 is Wednesday 16 March 2016.
        {"ztFuturesRateHelper3 EndDate",
         {R"-(ztFuturesRateHelper3(, 99.40, "Z5", ?, "Actual/360", 0.004%))-", "ztRateHelperLatestDate(@)"},
         std::to_string(serial(2016, 3, 16)),
         {},
         std::to_string(serial(2016, 3, 17))},

        {"ztStatistics Values", {"ztStatistics(, ?)", "ztStatisticsSamples(@)"}, {}, {"0"}},
        {"ztStatistics Weights",
         {"ztStatistics(, {-3; 1.5; 4}, ?)", "ztStatisticsMean(@)"},
         "{1; 1; 1}",
         {},
         "{1; 2; 1}"},
        {"ztSequenceStatistics2 Values",
         {"ztSequenceStatistics2(, 2, ?)", "ztSequenceStatisticsSamples(@)"},
         {},
         {"0"}},
        {"ztSequenceStatistics2 Weights",
         {"ztSequenceStatistics2(, 2, {-3, 1; 1.5, -2; 4, 3}, ?)", "ztSequenceStatisticsMean(@)"},
         "{1; 1; 1}",
         {},
         "{1; 2; 1}"},

        cubeTolerance("with a fit weighted by vega", "TRUE", "0.0015"),
        cubeTolerance("with another fit", "FALSE", "0.01"),

        digital("Ibor", "?, " + longCall + ", , , " + longCall + ", ", "CallStrikes", "plain", "1%"),
        digital("Ibor", ", " + longCall + ", , ?, " + longCall + ", ", "PutStrikes", "plain", "1%"),
        digital("Ibor", "1%, " + longCall + ", ?, 1%, " + longCall + ", ", "CallPayoff", "doubled", "0.5%"),
        digital("Ibor", "1%, " + longCall + ", , 1%, " + longCall + ", ?", "PutPayoff", "doubled", "0.5%"),
        digital("Cms", "?, " + longCall + ", , , " + longCall + ", ", "CallStrikes", "plain", "3%"),
        digital("Cms", ", " + longCall + ", , ?, " + longCall + ", ", "PutStrikes", "plain", "3%"),
        digital("Cms", "3%, " + longCall + ", ?, 3%, " + longCall + ", ", "CallPayoff", "doubled", "0.5%"),
        digital("Cms", "3%, " + longCall + ", , 3%, " + longCall + ", ?", "PutPayoff", "doubled", "0.5%"),
        {"ztDigitalIborLeg CallPayoff without CallStrikes",
         {R"-(ztDigitalIborLeg(, "Modified Following", 1e6, "forwardStarting", 2, FALSE, "Actual/360", 1, "euribor", 0.1%,
              ?, "Long - ATM included", 0.5%, , "Long - ATM included", , "replication"))-"},
         {},
         {},
         {},
         0,
         "CallPayoff is given without CallStrikes: a cash payoff needs a strike"},
        {"ztStatistics Weights without Values",
         {"ztStatistics(, ?, {1; 2})"},
         {},
         {},
         {},
         0,
         "Weights must be omitted"},

        // Last, as it moves the evaluation date.
        {"ztSettingsSetEvaluationDate EvalDate",
         {"ztSettingsSetEvaluationDate(?)", "ztSettingsEvaluationDate()"},
         std::to_string(todaysSerial())},
    };

    // The four checks are independent, and a row may ask for several: "ztSimpleQuoteSetValue
    // Value" compares with a given #N/A, with stated answers and with a contrast.
    for (const Meaning& meaning : meanings) {
        SCOPED_TRACE(meaning.argument);
        // This run comes first and its answers are kept for all the checks below. The omitted call
        // is therefore not repeated, and steps with side effects run once for it.
        const std::vector<Value> left = answersOf(*this, meaning.steps, "");
        if (!meaning.given.empty()) {
            EXPECT_TRUE(same(left, answersOf(*this, meaning.steps, meaning.given), meaning.tolerance));
        }
        // The stated formulas are evaluated after the steps have run, so they see the workbook as
        // those left it.
        if (!meaning.answers.empty()) {
            std::vector<Value> stated;
            for (const std::string& answer : meaning.answers)
                stated.push_back(eval(answer));
            EXPECT_TRUE(same(left, stated, meaning.tolerance));
        }
        // The same tolerance applies, so the contrast has to differ by more than the comparison
        // forgives. A difference in one answer is enough.
        if (!meaning.contrast.empty()) {
            EXPECT_FALSE(same(left, answersOf(*this, meaning.steps, meaning.contrast), meaning.tolerance));
        }
        // Reading the first answer is possible even if the call is taken against expectation,
        // because a single step keeps its answer. The check then fails with that answer in its
        // message.
        if (!meaning.refusal.empty()) {
            EXPECT_CELL_FAILS(left.front(), meaning.refusal);
        }
    }
}

} // namespace

} // namespace Testing
