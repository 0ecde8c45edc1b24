#include "docs/messages.hpp"

namespace Guide {

const std::vector<Messages> messages = {
    {"Reading the arguments",
     {
         {"argument '",
          "as in \"argument 'Value': cannot read the text 'x' as a number\": the argument named after it could not be "
          "read as what it takes (see its \"takes\" column), or is no text, object or value that it accepts; the text "
          "after the name says why, and in a list or range which element, by its row and column from 1.",
          R"s(A1 = ztSimpleQuote("q", "x"))s"},
         {"cannot read the text '",
          "as in \"cannot read the text 'x' as a number\": the cell holds something else than what the argument "
          "takes, a text for a number or an error value for anything. Give a value of the kind that the argument "
          "takes, or mend the cell in error that the argument names.",
          R"s(A1 = ztSimpleQuote("q", "x"))s"},
         {"a range given where one value is due",
          "a range or an array was given where the argument takes one value. Give one cell; only an argument that "
          "takes \"one value, or a list of them\" gives a result for each.",
          R"s(A1 = ztSimpleQuote("q", {1; 2}))s"},
         {"input value has type=error",
          "the whole argument is an error value: the cell that it names failed. Mend that cell first.",
          R"s(A1 = rvGroup("g", #REF!))s"},
         {"the error value",
          "as in \"argument 'ObjectIdList': the error value #NUM! in row 1, column 2\": a cell of "
          "the list or range holds an error value, most often a "
          "cell that failed, such as a constructor of one of the objects of a list given to `rvObjectSave` or "
          "`rvGroup`. Mend that cell first, or leave it out of the range.",
          R"s(A1 = ztSimpleQuote("q1", 0.01)
             A2 = rvGroup("g", {"q1", #NUM!}))s"},
         {"Parameter 'Trigger' has error value",
          "the cell that `Trigger` names failed, and the call fails until that cell does not.",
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
          "for a quote of no value). A cell in error says \"input value has type=error\" instead.",
          R"s(A1 = ztQuoteValue())s"},
         {"blank in row ",
          "as in \"argument 'MainCycle': blank in row 2, column 1\": a cell of the list or range is blank, or holds "
          "an empty text where the list is of registered texts, or of identifiers that each have their own answer. A "
          "blank is no 0, no FALSE and no date: fill the cell, or leave it out of the range. A list of objects passes "
          "over a blank, which names no object.",
          R"s(A1 = TRUE
             A3 = TRUE
             B1 = ztIMMNextCodes(41711, A1:A3))s"},
         {" is longer than the span of dates, from 1901 to 2199",
          "as in \"argument 'Period': 1000000Y is longer than the span of dates, from 1901 to 2199\": no date from "
          "1901 to 2199 moved by the period stays among them, so it is no tenor of anything. Give a period of at most "
          "298 years.",
          R"s(A1 = ztCalendarAdvance("TARGET", 41711, "1000000Y"))s"},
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
          "as in \"unknown '2014-03-13' unit\": the text given as a date is no period such as `6M` and no IMM "
          "code; give other dates as serial numbers (41711 is 13 March 2014).",
          R"s(A1 = ztYieldTSDiscount(ztFlatForward("f", 0, "TARGET", 0.02), "2014-03-13"))s"},
         {"not allowed",
          "as in \"negative value (-1) not allowed\": a count, or another figure that cannot be negative, is.",
          R"s(A1 = ztSequenceStatistics("s", -1))s"},
         {"; it must be an object of class",
          "as in \"argument 'YieldCurve': 'q' is an object of class SimpleQuote; it must be an object of class "
          "YieldTermStructure, or a relinkable handle linked to one\": the object named is of another class than the "
          "argument takes, or it is a relinkable handle where the argument takes only the object itself. The "
          "message says what the argument takes, as its \"takes\" column does.",
          R"s(A1 = ztSimpleQuote("q", 0.01)
             A2 = ztEuribor("e", "6M", A1))s"},
         {"unable to retrieve reference contained in handle",
          "the relinkable handle is linked to nothing yet; `ztRelinkableHandleLinkTo` links it.",
          R"s(A1 = ztRelinkableHandleYieldTermStructure("h")
             A2 = ztYieldTSDiscount(A1, 42000))s"},
         {"the result is not a finite number",
          "the figure asked for is infinite or undefined for this object, such as the skewness of samples that "
          "are all equal.",
          R"s(A1 = ztSequenceStatistics2("s", , {1, 2; 2, 2; 4, 2})
             A2 = ztSequenceStatisticsSkewness(A1))s"},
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

         {" - unable to rebuild '",
          "an object built on one that has changed could not be built again on it; the text before says why. Mend "
          "the object that changed, or give the dependent a fitting one.",
          R"s(A1 = ztSimpleQuote("q", 0.01)
             A2 = ztCompositeQuote("c", A1, 1, "+")
             A1 = ztFlatForward("q", 0, "TARGET", 0.02)
             A3 = ztQuoteValue(A2))s"},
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
         {"The specified directory is not valid : ", "the folder to load from does not exist.",
          R"s(A1 = rvObjectLoad("no such folder", "x"))s"},
         {"Found no files matching pattern '",
          "no file of the folder matches the pattern, which is a regular expression: `.*\\.xml`, not `*.xml`.",
          R"s(A1 = rvObjectLoad(".", "nothing\.xml"))s"},
         {"' is no regular expression; files are chosen by one that matches their whole name",
          "as in \"the pattern '*.xml' is no regular expression; files are chosen by one that matches their whole "
          "name: for what '*.xml' means, give '.*\\.xml'\": the `Pattern` of `rvObjectLoad` is a regular "
          "expression, in which `.*` is any text and `\\.` a dot. Give the one that the message names.",
          R"s(A1 = rvObjectLoad(".", "*.xml"))s"},
         {"which is neither in the load nor in the repository",
          "as in \"object 'c' is built on 'q', which is neither in the load nor in the repository\": an object of "
          "the file is built on one that is neither in it nor stored. Load the file that holds it first, or both in "
          "one call from their folder.",
          R"s(A1 = ztSimpleQuote("q", 0.01)
             A2 = ztCompositeQuote("c", A1, 1, "+")
             A3 = rvObjectSave(A2, "message-sample.xml", TRUE)
             A4 = rvRepositoryDeleteAllObjects()
             A5 = rvObjectLoad(".", "message-sample\.xml"))s"},
         {"Error deserializing ",
          "the text or the file is no object file, or an object in it could not be built again. For a file the "
          "message goes on to name the file and the item that failed, counted from 0: [Keeping a book in "
          "files](../books.md#when-a-load-fails) says what each failure means and what to do.",
          R"s(A1 = rvObjectLoadString("<x>"))s"},
     }},
    {"Curves, engines and fixings",
     {
         {"is past max curve time (",
          "as in \"time (3.53151) is past max curve time (1)\": the curve ends before the date asked for, in years "
          "from its reference date. Give `AllowExtrapolation` TRUE where the function takes it, or build the curve "
          "further; before an instrument's figure, the leg or engine named first is the one that reached beyond.",
          R"s(A1 = ztZeroCurve("z", {41711, 42076}, {0.01, 0.02}, "Actual/365 (Fixed)")
             A2 = ztLegNPV(ztLeg("l", 100, 43000), A1, , 41711, 41711))s"},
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
          "as in \"more than one instrument with maturity September 17th, 2014\": two helpers of the curve end on one "
          "date, such as a futures contract and a FRA, or two deposits of one tenor, and the curve has one node for "
          "each date. Leave one of them out of the curve's `RateHelpers`.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztDepositRateHelper2("a", 0.01, "6M", 2, "TARGET", "Following", FALSE, "Actual/360")
             A3 = ztDepositRateHelper2("b", 0.011, "6M", 2, "TARGET", "Following", FALSE, "Actual/360")
             A4 = ztPiecewiseYieldCurve("c", 0, "TARGET", {"a", "b"})
             A5 = ztYieldTSDiscount(A4, 42000))s"},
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
         {"frequency not allowed for this interest rate",
          "a Compounded or SimpleThenCompounded rate compounds a whole number of times a year, and the frequency "
          "given is `NoFrequency`, `Frequency` or `Once`: give one such as `Annual` or `Semiannual`, or a Simple or "
          "Continuous rate.",
          R"s(A1 = ztInterestRate("r", 0.02, "Actual/360", "Compounded", "NoFrequency"))s"},
         {"discounting term structure handle is empty",
          "the engine discounts on a relinkable handle that is linked to nothing yet; `ztRelinkableHandleLinkTo` "
          "links it to a curve.",
          R"s(A1 = ztRelinkableHandleYieldTermStructure("h")
             A2 = ztDiscountingSwapEngine("e", A1)
             A3 = ztMakeVanillaSwap("s", "5Y", ztEuribor("i", "6M", ztFlatForward("f", 0, "TARGET", 0.02)), 0.01,
                                    "0D", , , A2)
             A4 = ztInstrumentNPV(A3))s"},
         {"wrong engine type", "the engine is not one for instruments of that kind.",
          R"s(A1 = ztFlatForward("f", 0, "TARGET", 0.02)
             A2 = ztMakeVanillaSwap("s", "5Y", ztEuribor("i", "6M", A1), 0.01, "0D", , ,
                                    ztDiscountingSwapEngine("e", A1))
             A3 = ztInstrumentSetPricingEngine(A2, ztBondEngine("b", A1)))s"},
         {" not provided", "as in \"vega not provided\": the instrument's engine does not compute that result.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("f", 0, "TARGET", 0.02)
             A3 = ztMakeVanillaSwap("s", "5Y", ztEuribor("i", "6M", A2), 0.01, "0D", , ,
                                    ztDiscountingSwapEngine("e", A2))
             A4 = ztInstrumentResults(A3, "vega"))s"},
         {"result not available",
          "the instrument has expired, and a figure such as a fair rate has nothing to be measured on; "
          "`ztInstrumentIsExpired` tells.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("f", 0, "TARGET", 0.02)
             A3 = ztMakeVanillaSwap("s", "1Y", ztEuribor("i", "6M", A2), 0.01, "0D", , ,
                                    ztDiscountingSwapEngine("e", A2))
             A4 = ztSettingsSetEvaluationDate(43000)
             A5 = ztVanillaSwapFairRate(A3))s"},
         {"Missing ",
          "as in \"Missing Euribor6M Actual/360 fixing for March 12th, 2014\": a coupon fixed on a day before "
          "today, and no fixing is stored for it; `ztIndexAddFixings` adds it.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztFlatForward("f", 0, "TARGET", 0.02)
             A3 = ztEuribor("i", "6M", A2)
             A4 = ztIndexFixing(A3, 41710))s"},
     }},
};

std::string messagesSection() {
    std::string section =
        "## Messages\n\nWhat `rvRangeRetrieveError` gives of a cell that shows #NUM!, what it means and what to do. "
        "A message starts with the function's name, and each is listed here by a part that it always holds. A cell "
        "that shows #VALUE! has no message, for Excel did not call its function: it calls none with a range or an "
        "array where the argument takes one number, text or flag, nor with an error value where it takes an "
        "identifier or another text. Give one cell there, or mend the cell in error that the argument names.\n";
    for (const Messages& part : messages) {
        section += std::string("\n### ") + part.heading + "\n\n";
        for (const Message& message : part.messages)
            section += std::string("- `") + message.text + "`: " + message.meaning + "\n";
    }
    return section;
}

} // namespace Guide
