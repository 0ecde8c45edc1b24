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
         {"has type=error",
          "the whole argument is an error value: the cell that it names failed. Mend that cell first.",
          R"s(A1 = rvGroup("g", #REF!))s"},
         {"the error value",
          "as in \"argument 'ObjectIdList': the error value #NUM! in row 1, column 2\": a cell of "
          "the list or range holds an error value, most often a "
          "cell that failed, such as a constructor of one of the objects of a list given to `rvObjectSave` or "
          "`rvGroup`. Mend that cell first, or leave it out of the range.",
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
          "as in \"negative value (-1) not allowed\": the value named before it, given or reached from the "
          "arguments, is one that the calculation cannot take, such as a negative count, weight or time; the words "
          "before say which. A date or time past the end of a structure has its own entry, \"and extrapolation is "
          "not allowed\".",
          R"s(A1 = ztSequenceStatistics("s", -1))s"},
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
         {" for the ",
          "as in \"Payer has 1 flags for the 2 legs of LegIDs\" or \"CurveRates has 2 rates for the 3 "
          "CurveDates\": a list has another number of elements than the one that it pairs with; give one for each.",
          ""},
         {"unexpected",
          "as in \"operToOper: unexpected OPER type: 128\": a cell or a result holds a kind of value that cannot be "
          "read or shown there, such as an argument left out where a range is read. Give the range or value that "
          "the argument's row asks for.",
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
          "as in \"argument 'XArray': 2 in element 3 is not above 3 in element 2: the values must increase\": the "
          "list holds the nodes of an axis, such as the strikes of a smile or the x and y of a grid, "
          "which come in increasing order, each above the one before. Sort the list, and give a repeated value once.",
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
         {" is before ",
          "as in \"argument 'OptionDate': April 1st, 2012 is before the reference date, April 2nd, 2012\" or "
          "\"argument 'LatestDate': April 1st, 2012 is before EarliestDate, April 2nd, 2012\": the date named lies "
          "before the one that it must follow: the reference date of the structure it is given to, the evaluation "
          "date (`ztSettingsSetEvaluationDate`) where no reference date is given, or the other argument named. Give a "
          "later date, or an earlier reference date.",
          R"s(A1 = ztFlatSmileSection(, 41000, 0.2, "Actual/365 (Fixed)", 41001, 0.03))s"},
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
         {" found for ",
          "as in \"argument 'NPV': no yield found for -100 from the Guess, 0.05: ...\": a search for the figure "
          "named found none that gives the value of the argument, from the guess given or from the other terms; what "
          "follows says what the search met. Check that the value can be reached at all (a price above the sum of "
          "the flows has no positive yield), or give a closer guess.",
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
         {"salvages by ", "the rank reduction takes `None`, `Spectral` or `Higham` as its salvaging algorithm.", ""},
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

         {"itself",
          "as in \"object 'a' depends on itself\" or \"quote is defined in terms of itself\": the object would "
          "be built, directly or through others, on itself, as a composite quote on a quote that is built on it. "
          "Build it on another object.",
          ""},
         {"its own",
          "as in \"RendistatoCalculator depends on its own results\": the object would read what it computes. Give "
          "it other objects to read.",
          ""},
         {"already",
          "as in \"product already finalized\" or \"a journal of the repository is already kept\": what was "
          "asked has been done on that object, and cannot be done twice; build a new object for it.",
          ""},
         {" - unable to rebuild '",
          "an object built on one that has changed could not be built again on it; the text before says why. Mend "
          "the object that changed, or give the dependent a fitting one.",
          R"s(A1 = ztSimpleQuote("q", 0.01)
             A2 = ztCompositeQuote("c", A1, 1, "+")
             A1 = ztFlatForward("q", 0, "TARGET", 0.02)
             A3 = ztQuoteValue(A2))s"},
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
          "written where it stands, the old book would be lost to a failure midway. Or \"the name is of the form that "
          "a save gives its file on the way\", as `.~4cdf6cbb01c1a845.tmp`: such a file may be another save's, and "
          "no load reads it. Mend the cause, or save under another name.",
          R"s(A1 = ztSimpleQuote("q", 0.01)
             A2 = rvObjectSave(A1, "message-sample.xml", TRUE)
             A3 = rvObjectSave(A1, "message-sample.xml/q.xml", TRUE))s"},
         {"Overwrite=TRUE but overwrite failed for existing file",
          "what stands under the name could not be replaced, and stays: a folder (\"Device or resource busy\", "
          "\"Is a directory\"), or a file that another program put under the new file's temporary name while it "
          "was on its way (\"another file took the name of the new one on its way\"). Give another name, or save "
          "again.",
          R"s(A1 = ztSimpleQuote("q", 0.01)
             A2 = rvObjectSave(A1, ".", TRUE))s"},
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
         {"it ends before its book does",
          "as in \"Error deserializing xml : it ends before its book does, after 56 characters: it has been cut "
          "short\": the book stops in its middle, as a file does when a copy stopped, or a text cut at 255 "
          "characters, such as the cell of `rvObjectSaveString`. Load the whole file that `rvObjectSave` wrote.",
          R"s(A1 = rvObjectLoadString("<?xml version=""1.0"" encoding=""UTF-8"" standalone=""yes"" ?>"))s"},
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
         {"Error deserializing ",
          "the text or the file is no object file, or an object in it could not be built again. For a file the "
          "message goes on to name the file and the item that failed, counted from 0: [Keeping a book in "
          "files](../books.md#when-a-load-fails) says what each failure means and what to do.",
          R"s(A1 = rvObjectLoadString("<x>"))s"},
     }},
    {"Curves, engines and fixings",
     {
         {"is refused, and the date stays ",
          "as in \"argument 'EvalDate': December 20th, 2199 is refused, and the date stays March 13th, 2014: could "
          "not notify one or more observers: could not notify one or more observers: year 2200 out of bounds. It "
          "must be in [1901,2199]\": an object that follows the evaluation date cannot stand on the new one, most "
          "often a rate helper whose instrument would end after 2199, the last year of a date. Nothing moved: every "
          "object stands on the date as it was. Give an earlier date, or leave out the object that the text after "
          "the colon speaks of.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztEuribor("e", "6M")
             A3 = ztFraRateHelper("fra", 0.01, "6M", A2)
             A4 = ztSettingsSetEvaluationDate(109563))s"},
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
         {"missing ",
          "as in \"missing optionlet volatility\": the coupon pricer has no volatility to price the coupon's "
          "options on: give the pricer a volatility structure.",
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
         {"has no periods a year for a compounded ",
          "as in \"argument 'Frequency': NoFrequency has no periods a year for a compounded rate; give one such as "
          "Annual\": a Compounded or SimpleThenCompounded rate or yield compounds a whole number of times a year, and "
          "the frequency given is `NoFrequency`, `Frequency` or `Once`: give one such as `Annual` or `Semiannual`, "
          "or a Simple or Continuous rate.",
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
         {"null term structure set to this instance of ",
          "as in \"null term structure set to this instance of Euribor6M Actual/360\": the index was built without "
          "a curve (its `YieldCurve` or `FwdCurve` left out), and a fixing after today was asked of it, by a cell or "
          "by a coupon, a swap or a helper on it. Such an index holds past fixings only: build it on a curve, or on a "
          "relinkable handle that is linked to one.",
          R"s(A1 = ztSettingsSetEvaluationDate(41711)
             A2 = ztIndexFixing(ztEuribor("e", "6M"), 41800))s"},
         {"unknown type",
          "the engine is one for another kind of instrument, and reads a kind of option or barrier that this "
          "instrument does not have: the barrier engine `AB` on a plain European option, for one. Give the engine "
          "that the instrument's page names.",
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
     }},
    {"Rules of the calculations",
     {
         // Each entry here holds for every sentence of its family: the sentence itself names the figure and says
         // the rule. Entries above say more of the sentences that a cell meets most.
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
         {"unspecified ", "as in \"unspecified average type\": a kind that the instrument needs was not given.", ""},
         {"wrong ",
          "as in \"wrong payoff type\": an object of another kind than the instrument or engine takes was given; "
          "give one of the kind that its page names.",
          ""},
         {"Wrong ", "as in \"Wrong dimensions\": a matrix or list is of another size than the calculation needs.", ""},
         {"duplicated",
          "as in \"duplicated x value (1) with different y values\" or \"At least one duplicated fixing "
          "provided\": one date or point is given twice with different values; give it once.",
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
          "as in \"multiple redemptions created\": the bond's flows hold more than one redemption on one date; give "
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
         {"not implemented",
          "the combination of terms asked is one that this engine or structure does not compute: choose another "
          "engine, or other terms that its page lists.",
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
         {"division by zero",
          "a figure that the calculation divides by is zero, most often a grid or a time step of zero length: give "
          "more points, or a later date.",
          ""},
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
         {"the same time",
          "as in \"two dates correspond to the same time under this curve's day count convention\": two of the "
          "curve's dates are one day apart under a day counter that counts them as the same time, or are the same; "
          "give distinct dates, or another day counter.",
          ""},
         {"between times",
          "as in \"the Black variance at the spot falls between times 1 and 2\": the volatility surface's total "
          "variance falls with time at the spot, which no finite-difference grid can follow: mend the surface.",
          ""},
         {" before ",
          "as in \"date (March 12th, 2014) before discount curve reference date (March 13th, 2014)\": a date or "
          "time lies before the one that it must follow.",
          ""},
         {" after ",
          "as in \"ECB dates after December 16th, 2015 are unknown\": a date lies after the last that the "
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
         {"has ended",
          "as in \"the path has ended: all 10 steps are taken\": a market-model evolver was asked for more steps "
          "than its evolution has. Give an evolution that covers the product.",
          ""},
         {"has finished",
          "the market-model product has no step left, and was asked for one: give an evolution of as many steps as "
          "the product.",
          ""},
         {"unsufficient",
          "as in \"sample number <=1, unsufficient\": the statistic asked needs more samples (or a positive total "
          "weight) than were added; add samples.",
          ""},
         {"maximum number of samples", "the statistics object holds as many samples as it can count; start a new one.",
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
     }},
    {"Faults of the add-in",
     {
         // Checks inside the library that no call from a cell should meet; their sentences are the program's.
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
         {"error message: ",
          "a figure of a CMS pricer's G function could not be computed at the values that the sentence lists; what "
          "follows says why. Check the mean reversion and the swap rate.",
          ""},
         {"trying to ",
          "a grid or model was asked to step the wrong way in time: a fault of the add-in if met from a cell; keep "
          "the sheet and report it.",
          ""},
         {"skipping ",
          "a market model's rate times do not match those of its evolution: give both on one set of times.", ""},
         {"Error processing Faure sequence",
          "the Faure sequence could not be built for that dimension: choose another generator.", ""},
         {"residuals changed",
          "the fit's target function answered another number of residuals between two calls: a fault of the add-in; "
          "keep the sheet and report it.",
          ""},
         {"than available variables",
          "a least-squares fit needs at least as many residuals as parameters: give more quotes, or fix some "
          "parameters.",
          ""},
         {"form failure",
          "the alpha-form calibration found no solution for that rate: give other volatilities or bounds.", ""},
         {" < ",
          "a check inside the library, written as a comparison: it is a fault of the add-in if met from a cell; "
          "keep the sheet and report it.",
          ""},
         {">=",
          "a check inside the library, written as a comparison: it is a fault of the add-in if met from a cell; "
          "keep the sheet and report it.",
          ""},
         {"Error on call to ",
          "Excel refused a callback that the add-in made: restart Excel, and report it with the sheet.", ""},
         {"Multiple attempts", "the add-in was set up twice in one Excel: restart Excel, and report it.", ""},
         {"Attempt to",
          "the add-in was used before it was set up, or after it was closed: it is a fault of the add-in or of its "
          "loading; restart Excel, and report it.",
          ""},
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
