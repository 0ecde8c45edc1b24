// What every function does alike, shown on a few.

#include "host/excel.hpp"
#include "tests/support/reload.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

using namespace Testing;
using ::testing::EndsWith, ::testing::HasSubstr, ::testing::Not;

namespace {

using Frame = WorksheetTest;

TEST_F(Frame, OmittedBlankAndNATakeTheDefault) {
    for (const Value& nothing : {Value(omitted), Value(blank), Value(Error::NA)})
        EXPECT_EQ(call("rvStringSplit", "a,,b", ",", nothing).size(), 3u) << nothing;
    // An empty list of identifiers, which has no answer; a lone blank cell is one empty identifier, as "" is.
    for (const Value& nothing : {Value(omitted), Value(Error::NA)})
        EXPECT_CELL_FAILS(call("rvObjectExists", nothing), "argument 'ObjectID': none given") << nothing;
    EXPECT_EQ(call("rvObjectExists", blank), false);
    EXPECT_EQ(call("rvObjectExists", ""), false);
    EXPECT_EQ(call("rvStringSplit", "a,,b", ",", column({1})).size(), 2u);
}

TEST_F(Frame, BadArgumentsAreReportedByName) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(ztSimpleQuote("q", "x", 0, , #N/A))", "ztSimpleQuote - Parameter 'Trigger' has error value"},
        {R"(rvVersion({1, #DIV/0!}))", "Parameter 'Trigger' has error value"},
        {R"(ztSimpleQuote("q", {1;2}, 0))", "ztSimpleQuote - argument 'Value': a range given where one value is due"},
        {R"(ztSimpleQuote("q", "x", 0))", "argument 'Value': cannot read the text 'x' as a number"},
        {R"(rvLogWriteMessage("m", 4294967298))", "argument 'LogLevel'"},
        {R"(rvGroup("g", #REF!))", "argument 'ObjectIdList': cannot read the error value #REF!"},
        {R"(ztCompositeQuote("c", TRUE, 1, "+"))", "argument 'Element1': cannot read TRUE or FALSE as a quote"},
        // 2^32 + 41712 must not wrap round to a valid date.
        {R"(ztCalendarAddHoliday("TARGET", 4295009008))", "argument 'Date'"},
        {R"(ztCalendarAddHoliday("TARGET", "nan"))", "argument 'Date'"},
        // An error value is not "omitted".
        {R"(ztSchedule("s", #REF!, 42000, "1Y"))", "argument 'EffectiveDate'"},
        // Dates come before enumerations, whatever their order.
        {R"(ztCalendarAddHoliday("nowhere", FALSE))", "argument 'Date'"},
        {R"(ztCalendarAdjust("TARGET"))", "argument 'Date': none given: it is omitted or empty"},
        {R"f(ztBlackConstantVol("v", 0, "TARGET", -0.2, "Actual/365 (Fixed)"))f",
         "ztBlackConstantVol - argument 'Volatility': -0.2 is negative"},
    };
    for (const auto& [formula, message] : cases)
        EXPECT_CELL_FAILS(eval(formula), message) << formula;
    EXPECT_EQ(call("rvRepositoryObjectCount"), 0);
}

// Whatever the kind of the argument and whoever reads it, the refusal names it as the pages do, and shows no type or
// routine of the program.
TEST_F(Frame, EveryKindOfArgumentIsRefusedByName) {
    create("ztFlatForward", "curve", 0, "TARGET", 0.02, "Actual/360");
    create("ztConstantSwaptionVolatility", "vol", 0, "TARGET", "Following", 0.2, "Actual/365 (Fixed)");
    create("ztAbcdFunction", "f", 0.1, 0.1, 0.5, 0.1);
    const std::pair<const char*, const char*> cases[] = {
        {R"(ztEuribor("e", "1X", "curve"))", "ztEuribor - argument 'Tenor': unknown '1X' unit"},
        {R"(ztLibor("l", "USD", "1X", "curve"))", "argument 'Tenor': unknown '1X' unit"},
        {R"(ztEuribor("e", "6M", "nothing"))", "argument 'YieldCurve': no object with ID 'nothing' is stored"},
        {R"(ztCalendarIsBusinessDay("Nowhere", 41711))",
         "argument 'calendar': 'Nowhere' is not among the texts of Calendar"},
        {R"(ztYieldTSDiscount("curve", "x"))", "argument 'DfDates': period string length"},
        {R"(ztYieldTSDiscount("curve", TRUE))", "argument 'DfDates'"},
        {R"(ztYieldTSDiscount("curve", ""))", "argument 'DfDates': none given: it is omitted or empty"},
        {R"(ztDiscountCurve("d", "", {1, 0.99}, "Actual/360"))", "argument 'CurveDates': none given"},
        {R"(ztCompositeQuote("c", , 1, "+"))",
         "ztCompositeQuote - argument 'Element1': none given: it is omitted or empty"},
        {R"(ztCompositeQuote("c", "", 1, "+"))", "argument 'Element1': none given: it is omitted or empty"},
        {R"(ztCompositeQuote("c", #VALUE!, 1, "+"))", "argument 'Element1': cannot read the error value #VALUE!"},
        {R"(ztImpliedTermStructure("i", "curve", ))", "argument 'ReferenceDate': none given: it is omitted or empty"},
        {R"(ztSwapRateHelper2("h", 0.02, , "TARGET", "Annual", "Unadjusted", "30/360", "nothing"))",
         "argument 'Tenor': none given: it is omitted or empty"},
        {R"(ztImpliedTermStructure("i", "curve", #VALUE!))",
         "argument 'ReferenceDate': cannot read the error value #VALUE!"},
        {R"(ztBondAlive())", "ztBondAlive - argument 'Bonds': none given: it is omitted or empty"},
        {R"(ztLMMCurveState("s"))", "argument 'RateTimes': none given: it is omitted or empty"},
        {R"(ztDiscountCurve("d", , {1, 0.99}, "Actual/360"))", "argument 'CurveDates': none given"},
        {R"(rvGroup("g"))", "rvGroup - argument 'ObjectIdList': none given: it is omitted or empty"},
        // A file or a folder must be named.
        {R"(rvObjectSave("curve", ""))", "rvObjectSave - argument 'Filename': none given: it is omitted or empty"},
        {R"(rvObjectSave("curve", ))", "argument 'Filename': none given: it is omitted or empty"},
        {R"(rvObjectLoad(""))", "rvObjectLoad - argument 'Directory': none given: it is omitted or empty"},
        // A name of blanks alone is an empty one, and no file of that name is written.
        {R"(rvObjectSave("curve", "   "))", "rvObjectSave - argument 'Filename': none given: it is omitted or empty"},
        {R"(rvObjectLoad("  "))", "rvObjectLoad - argument 'Directory': none given: it is omitted or empty"},
        // Each element of a loop keeps its argument's rule, whether a bad one fails the call or its own cell.
        {R"(ztSwaptionVTSSwapLength("vol", {"1Y"; "-1Y"}))",
         "ztSwaptionVTSSwapLength - argument 'SwapTenor': -1Y is not positive"},
        {R"(ztIMMdate({"H6"; "A9"}))", "iteration #1 - argument 'IMMcode': 'A9' is not an IMM code, such as H6"},
        {R"(ztECBcode(40000))", "argument 'ECBdate': July 6th, 2009 is not an ECB date"},
        {R"(ztECBdate("JUN13", 73051))", "argument 'RefDate': no answer at January 1st, 2100: "},
        // Integrals over a span of calendar times run from TMin up.
        {R"(ztAbcdFunctionCovariance("f", 2, 1, 3, 4))", "argument 'TMax': 1 is before TMin, 2"},
    };
    for (const auto& [formula, message] : cases)
        EXPECT_CELL_FAILS(eval(formula), message) << formula;
    EXPECT_EQ(call("rvRepositoryObjectCount"), 3);
}

// An identifier that names no object, one left out, and a text that is none of those that an argument accepts are
// each said in one sentence, whichever function and road: a member's object, a list, an argument of the framework.
TEST_F(Frame, WhatNamesNothingIsSaidInOneSentence) {
    create("ztSimpleQuote", "q", 0.01);
    create("ztRelinkableHandleQuote", "h");
    const std::string nope = "argument 'ObjectId': no object with ID 'nope' is stored";
    const std::pair<const char*, std::string> cases[] = {
        {R"(ztQuoteValue("nope"))", "ztQuoteValue - " + nope},
        {R"(ztQuoteValue("nope#0003"))", nope},
        {R"(ztInstrumentNPV("nope"))", nope},
        {R"(rvGroupSize("nope"))", nope},
        {R"(rvObjectCallerKey("nope"))", nope},
        {R"(rvObjectCallerAddress("nope"))", nope},
        {R"(rvRepositoryLogObject("nope"))", nope},
        {R"(rvRepositoryDeleteObject("q,nope"))", nope},
        {R"(rvObjectCreationTime("q,nope"))", "argument 'ObjectID': no object with ID 'nope' is stored"},
        {R"(rvObjectUpdateTime("nope"))", "argument 'ObjectID': no object with ID 'nope' is stored"},
        {R"(rvObjectUpdateCounter("nope"))", "argument 'ObjectID': no object with ID 'nope' is stored"},
        {R"(rvObjectSave("nope", "x.xml"))", "argument 'ObjectList': no object with ID 'nope' is stored"},
        {R"(ztPiecewiseYieldCurve("c", 0, "TARGET", {"nope"}))",
         "argument 'RateHelpers': no object with ID 'nope' is stored"},
        {R"(ztCompositeQuote("c", "q", "nope", "+"))", "argument 'Element2': no object with ID 'nope' is stored"},
        {R"(ztRelinkableHandleLinkTo("h", "nope"))", "argument 'CurrentLink': no object with ID 'nope' is stored"},
        {R"(ztRelinkableHandleYieldTermStructure("h2", "nope"))",
         "argument 'CurrentLink': no object with ID 'nope' is stored"},
        {R"(ztQuoteValue())", "argument 'ObjectId': none given: it is omitted or empty"},
        {R"(ztQuoteValue(""))", "argument 'ObjectId': none given: it is omitted or empty"},
        {R"(rvRepositoryDeleteObject())", "argument 'ObjectId': none given: it is omitted or empty"},
        // An empty text in place of a list of identifiers is no list with a blank in it.
        {R"(rvRepositoryDeleteObject(""))",
         "rvRepositoryDeleteObject - argument 'ObjectId': none given: it is omitted"},
        {R"(rvObjectClassName(""))", "rvObjectClassName - argument 'ObjectID': none given: it is omitted or empty"},
        {R"(rvGroup("g", ""))", "rvGroup - argument 'ObjectIdList': none given: it is omitted or empty"},
        {R"(ztFlatForward("f", 0, "TARGET", 0.02, "Actual/999"))",
         "argument 'DayCounter': 'Actual/999' is not among the texts of DayCounter"},
        {R"(ztFlatForward("f", 0, "TARGET", 0.02, ""))", "argument 'DayCounter': none given: it is omitted or empty"},
        {R"(ztIborCouponPricer("p", "q", "Nowhere"))",
         "argument 'IborCouponPricerType': 'Nowhere' is not among the texts of IborCouponPricer"},
        {R"(ztInterpolation("f", "", {1,2}, {1,2}))",
         "argument 'InterpolationType': none given: it is omitted or empty"},
    };
    for (const auto& [formula, message] : cases)
        EXPECT_CELL_FAILS(eval(formula), message) << formula;
    EXPECT_EQ(call("rvRepositoryObjectCount"), 2);
}

// An error value is no value of any kind: one sentence names it, whatever the argument takes, and in a list its place.
TEST_F(Frame, AnErrorValueIsSaidInOneSentenceWithItsPlace) {
    // A cell that failed, in a range that an object list is given; the other cells hold quotes.
    run(R"(A1 = ztSimpleQuote("q1", 0.01)
           A3 = ztSimpleQuote("q3", 0.03)
           B1 = ztFlatForward("curve", 0, "TARGET", 0.02, "Actual/360")
           B2 = ztAbcdFunction("f", 0.1, 0.1, 0.5, 0.1))");
    setCell("A2", Error::Num);
    const std::pair<const char*, const char*> cases[] = {
        // A number, a date, a quote, a flag, a list and a loop given one error value.
        {R"(ztSimpleQuote("q", #DIV/0!))", "argument 'Value': cannot read the error value #DIV/0!"},
        {R"(ztYieldTSDiscount("curve", #DIV/0!))", "ztYieldTSDiscount - argument 'DfDates': cannot read the error "
                                                   "value #DIV/0!"},
        {R"(ztSchedule("s", #NUM!, 42000, "1Y"))", "argument 'EffectiveDate': cannot read the error value #NUM!"},
        {R"(ztCompositeQuote("c", "q1", #REF!, "+"))", "argument 'Element2': cannot read the error value #REF!"},
        {R"(ztYieldTSDiscount("curve", 41711, #NULL!))",
         "argument 'AllowExtrapolation': cannot read the error value #NULL!"},
        {R"f(ztZeroCurve("z", #DIV/0!, {0.01, 0.02}, "Actual/365 (Fixed)"))f",
         "argument 'CurveDates': cannot read the error value #DIV/0!"},
        {R"(ztAbcdFunctionInstantaneousVariance("f", #NAME?, 1))", "argument 'U': cannot read the error value #NAME?"},
        // #N/A alone is a value left out, as a blank is.
        {R"(ztAbcdFunctionInstantaneousVariance("f", #N/A, 1))", "argument 'U': none given: it is omitted or empty"},
        // In a list, a range, a matrix or a loop, the place.
        {R"(rvGroup("g", A1:A3))",
         "rvGroup - argument 'ObjectIdList': cannot read the error value #NUM! in row 2, column 1"},
        {R"(rvObjectSave(A1:A3, "x.xml", TRUE))", "argument 'ObjectList': cannot read the error "
                                                  "value #NUM! in row 2, column 1"},
        {R"(rvGroup("g", {"q1", #N/A}))", "cannot read the error value #N/A in row 1, column 2"},
        {R"f(ztZeroCurve("z", {41711, #DIV/0!}, {0.01, 0.02}, "Actual/365 (Fixed)"))f",
         "argument 'CurveDates': cannot read the error value #DIV/0! in row 1, column 2"},
        {R"(ztBucketAnalysis({"q1", "q3"; "q1", #VALUE!}, {"q1"}, {1}, 0.0001, "Centered"))",
         "argument 'SimpleQuote': cannot read the error value #VALUE! in row 2, column 2"},
        {R"(ztAbcdFunctionInstantaneousVariance("f", {0.5; #N/A}, 1))",
         "iteration #1 - argument 'U': cannot read the error value #N/A in row 2, column 1"},
    };
    for (const auto& [formula, message] : cases)
        EXPECT_CELL_FAILS(eval(formula), message) << formula;
    // A loop over any values keeps an error value, as an empty element, and fails that element alone.
    run(R"(A4 = ztEuribor("e", "6M")
           A5 = ztTimeSeries("ts", {41711}, {0.01}))");
    EXPECT_FALSE(eval(R"(ztIndexAddFixings2(A4, {"ts", #NUM!}))").isError());
}

// Whichever road an argument takes to its object (a handle, a library object, a stored object, a list, the object of
// a member function), a wrong one is told by the argument's name and in the words of the reference pages. Each is
// given as its constructor's cell shows it, with its counter, and named without it.
TEST_F(Frame, AnObjectOfAnotherClassIsRefusedByTheArgumentsName) {
    run(R"sheet(ec = ztEndCriteria("ec", 100, 10, 1e-8, 1e-8, 1e-8)
           curve = ztFlatForward("curve", 0, "TARGET", 0.01, "Actual/365 (Fixed)")
           q = ztSimpleQuote("q", 0.01, 0)
           h = ztRelinkableHandleYieldTermStructure("h", "curve")
           qh = ztRelinkableHandleQuote("qh", "")
           g = rvGroup("g", {"curve"; "ec"}))sheet");
    const std::string handleOrCurve = "it must be an object of class YieldTermStructure, or a relinkable handle "
                                      "linked to one";
    expectRefusals({
        {"ztEuribor",
         {"e", "6M", "ec#0000"},
         "argument 'YieldCurve': 'ec' is an object of class EndCriteria; " + handleOrCurve},
        {"ztEuribor",
         {"e", "6M", "qh#0000"},
         "argument 'YieldCurve': 'qh' is a relinkable handle for objects of class Quote, linked to nothing; " +
             handleOrCurve},
        {"ztYieldTSDiscount",
         {"q#0000", 41800},
         "argument 'ObjectId': 'q' is an object of class SimpleQuote; " + handleOrCurve},
        {"ztDefaultTSDefaultProbability",
         {"h#0000", 41800},
         "argument 'ObjectId': 'h' is a relinkable handle linked to 'curve', an object of class FlatForward; it must "
         "be an object of class DefaultProbabilityTermStructure, not a handle"},
        {"ztLegZSpread",
         {"ec#0000", 0.01, "curve#0000"},
         "argument 'ObjectId': 'ec' is an object of class EndCriteria; it must be an object of class Leg, not a "
         "handle"},
        {"ztInterpolatedYieldCurveData",
         {"h#0000"},
         "argument 'ObjectId': 'h' is a relinkable handle linked to 'curve', an object of class FlatForward; it "
         "must be an object of class InterpolatedYieldCurve, not a handle"},
        {"ztPiecewiseYieldCurve",
         {"pc", 0, "TARGET", column({"ec#0000"}), "Actual/365 (Fixed)"},
         "argument 'RateHelpers': 'ec' is an object of class EndCriteria; it must be an object of class "
         "RateHelper, not a handle"},
        {"ztPiecewiseYieldCurve",
         {"pc", 0, "TARGET", "g#0000", "Actual/365 (Fixed)"},
         "argument 'RateHelpers': 'curve' is an object of class FlatForward"},
        {"ztRelinkableHandleYieldTermStructure",
         {"h2", "ec#0000"},
         "argument 'CurrentLink': 'ec' is an object of class EndCriteria; it must be an object of class "
         "YieldTermStructure"},
        {"ztRelinkableHandleLinkTo",
         {"h#0000", "q#0000"},
         "argument 'CurrentLink': 'q' is an object of class SimpleQuote; it must be an object of class "
         "YieldTermStructure"},
        {"ztCapFloorTermVolCurve",
         {"v", 2, "TARGET", "Following", column({"1Y", "2Y"}), column({"q#0000", "curve#0000"}), "Actual/365 (Fixed)"},
         "argument 'Volatilities': 'curve' is an object of class FlatForward; it must be a number, or an object of "
         "class Quote, or a relinkable handle linked to one"},
        {"ztCompositeQuote",
         {"c", "curve#0000", 1, "+"},
         "argument 'Element1': 'curve' is an object of class FlatForward; it must be a number, or an object of "
         "class Quote, or a relinkable handle linked to one"},
    });
}

// A gap in a list of numbers, dates, quotes, flags or texts is no 0, no FALSE and no date: it is refused at its place,
// at its end too, in the words of every other argument's refusal. So is an empty text among registered texts, and among
// identifiers whose answers stand one for each.
TEST_F(Frame, ABlankElementIsRefusedAtItsPlace) {
    call("ztSettingsSetEvaluationDate", serial(2014, 3, 13));
    create("ztEuribor", "euribor", "6M");
    create("ztSimpleQuote", "q", 0.2, 0);
    expectRefusals({
        {"ztEvolutionDescription",
         {"ev", column({0.5, blank, 1.5})},
         "ztEvolutionDescription - argument 'RateTimes': blank in row 2, column 1"},
        {"ztEvolutionDescription", {"ev", row({0.5, 1.0, blank})}, "argument 'RateTimes': blank in row 1, column 3"},
        {"ztIndexAddFixings",
         {"euribor", column({serial(2014, 3, 3), blank}), column({0.01, 0.02})},
         "argument 'FixingDates': blank in row 2, column 1"},
        {"ztCapFloorTermVolCurve",
         {"v", 2, "TARGET", "Following", column({"1Y", "2Y"}), column({"q", blank}), "Actual/365 (Fixed)"},
         "argument 'Volatilities': blank in row 2, column 1"},
        // Flags: a blank is not FALSE, which would take April, off the main cycle, for the second code.
        {"ztIMMNextCodes",
         {serial(2014, 3, 13), column({true, blank, true})},
         "argument 'MainCycle': blank in row 2, column 1"},
        {"ztSwap", {"s", column({"q", "q"}), column({blank, false})}, "argument 'Payer': blank in row 1, column 1"},
        {"rvStringConcatenate", {row({"a", blank}), "|"}, "argument 'Substrings': blank in row 1, column 2"},
        {"rvObjectClassName", {column({"q", blank})}, "argument 'ObjectID': blank in row 2, column 1"},
        {"rvObjectIsPermanent", {row({"q", ""})}, "argument 'ObjectID': blank in row 1, column 2"},
    });
    EXPECT_EQ(call("ztIMMNextCodes", serial(2014, 3, 13), column({true, false, true})), column({"H4", "J4", "M4"}));
    // In a looped range a blank fails its own element, a text as a number does; the other elements answer.
    const Value codes = call("ztIMMIsIMMcode", column({"H4", blank, "M4"}));
    EXPECT_EQ(codes.at(0), true);
    EXPECT_EQ(codes.at(1), Error::Num);
    EXPECT_EQ(codes.at(2), true);
    EXPECT_CELL_FAILS(codes, "iteration #1 - argument 'Code': blank in row 2, column 1");
    // Whether each identifier names a stored object: a blank names none.
    EXPECT_EQ(call("rvObjectExists", row({"q", ""})), column({true, false}));
    EXPECT_EQ(call("rvObjectExists", column({"", "q", blank, "nothing"})), column({false, true, false, false}));
    EXPECT_EQ(call("rvObjectExists", ",q"), column({false, true}));
    // An empty text is a text among texts.
    EXPECT_EQ(call("rvStringConcatenate", row({"a", "", "b"}), "|"), "a||b");
    EXPECT_EQ(call("ztEvolutionDescriptionRateTimes", create("ztEvolutionDescription", "ev", column({0.5, 1.5}))),
              column({0.5, 1.5}));
}

// A list of objects passes over an empty identifier, blank or empty text, whoever gives it: a cell, a file or a
// rebuild. So a range wider than the list, or with a gap in it, names the objects that it holds, and a book saved by an
// older build with such a gap loads. The objects that pair by position with another list pair once the gaps are gone.
TEST_F(Frame, AListOfObjectsPassesOverEmptyIdentifiers) {
    call("ztSettingsSetEvaluationDate", serial(2014, 3, 13));
    create("ztEuribor", "euribor", "6M");
    create("ztSimpleQuote", "q", 0.2, 0);
    const auto firstBond = [&] { return callFrom("A1", "ztBTP", "btp1", omitted, serial(2016, 9, 18), 0.02); };
    ASSERT_EQ(firstBond(), "btp1#0000");
    create("ztBTP", "btp2", omitted, serial(2019, 3, 18), 0.04);
    create("ztSimpleQuote", "p1", 101, 0);
    create("ztSimpleQuote", "p2", 99, 0);
    // Outstandings 1 and 3 of 4.
    create("ztRendistatoBasket", "gap", "btp1,,btp2", column({1, 3}), column({"p1", "p2"}));
    EXPECT_EQ(call("ztRendistatoBasketSize", "gap"), 2);
    EXPECT_CELLS_NEAR(call("ztRendistatoBasketWeights", "gap"), {0.25, 0.75}, 0);
    create("ztStrikedTypePayoff", "call", "Vanilla", "Call", 0.01);
    create("ztStrikedTypePayoff", "put", "Vanilla", "Put", 0.01);
    create("ztMarketModelOneStepOptionlets", "gaps", column({0.5, 1, 1.5}), column({0.5, 0.5}), column({1, 1.5}),
           column({"call", "", "put", blank}));
    EXPECT_EQ(call("ztMarketModelMultiProductNumberOfProducts", "gaps"), 2);

    // A group keeps its list as given, and stands for the objects that it names.
    EXPECT_EQ(call("rvGroup", "g", column({"q", blank, "euribor", ""})), "g#0000");
    const ScratchFolder folder;
    EXPECT_EQ(call("rvObjectSave", column({"g", blank}), folder.file("g.xml"), true), 3);
    EXPECT_CELL_FAILS(call("rvObjectSave", column({blank, ""}), folder.file("none.xml"), true),
                      "rvObjectSave - argument 'ObjectList': none given: it is omitted or empty");
    EXPECT_CELL_FAILS(call("rvGroup", "none", row({"", blank})),
                      "argument 'ObjectIdList': none given: it is omitted or empty");

    // The file keeps the gap as an empty item, as older builds wrote it, and loads.
    call("rvObjectSave", "gap", folder.file("gap.xml"), true).number();
    EXPECT_THAT(folder.contents("gap.xml"), HasSubstr("<item>btp1</item>\n\t\t\t\t<item></item>"));
    call("rvRepositoryDeleteObject", "gap");
    EXPECT_EQ(call("rvObjectLoad", folder.path(), "gap\\.xml", false, true), "gap");
    EXPECT_CELLS_NEAR(call("ztRendistatoBasketWeights", "gap"), {0.25, 0.75}, 0);
    // Made again after a bond that it holds is.
    ASSERT_EQ(firstBond(), "btp1#0001");
    EXPECT_CELLS_NEAR(call("ztRendistatoBasketWeights", "gap"), {0.25, 0.75}, 0);
    EXPECT_EQ(call("ztRendistatoBasketSize", "gap"), 2);

    EXPECT_EQ(call("rvRepositoryDeleteObject", column({"q", blank})), true);
    EXPECT_EQ(call("rvObjectExists", "q"), column({false}));
}

/// `xml` with the first `element` of a list swapped with the first `empty` one after it.
std::string withGapBefore(std::string xml, const std::string& element, const std::string& empty) {
    const std::size_t at = xml.find(element), gap = xml.find(empty, at);
    if (at == std::string::npos || gap == std::string::npos)
        throw std::runtime_error("no " + element + " before " + empty);
    xml.replace(gap, empty.size(), element);
    return xml.replace(at, element.size(), empty);
}

// In a list of objects whose elements go with coupons, indexes or another list by their places, and that no count
// checks, a blank between given elements would move every later one onto the next one's partner: it is refused by
// its place, whoever gives it. Blanks after the last element are passed over, as in any list of objects.
TEST_F(Frame, ABlankBetweenObjectsThatPairByPlaceIsRefused) {
    call("ztSettingsSetEvaluationDate", serial(2014, 3, 13));
    const auto rate = [&](const char* cell, const char* id, double value) {
        return callFrom(cell, "ztInterestRate", id, value, "30/360 (Bond Basis)", "Simple", "Annual");
    };
    rate("A1", "r1", 0.01);
    rate("A2", "r2", 0.02);
    rate("A3", "r3", 0.03);
    // Four whole years of 30/360: each coupon pays its rate on 1,000,000, and a short list repeats its last rate.
    create("ztSchedule", "s4", serial(2014, 3, 17), serial(2018, 3, 17), "1Y", "TARGET", "Unadjusted", "Unadjusted");
    const auto amounts = [&](const std::string& leg) {
        const Value flows = call("ztLegFlowAnalysis", leg);
        std::vector<Value> paid;
        for (std::size_t i = 1; i < flows.rows(); ++i)
            paid.push_back(flows.at(i, 1));
        return column(paid);
    };
    const Value rates = column({"r1", "r2", "r3"});
    create("ztFixedRateLeg2", "leg", "Unadjusted", 1e6, "s4", rates);
    create("ztFixedRateBond2", "bond", omitted, "EUR", 2, 100, "s4", rates, omitted, 100, omitted, "TARGET");
    create("ztFlatForward", "curve", 0, "TARGET", 0.04, "Actual/365 (Fixed)");
    create("ztEuribor", "euribor", "6M", "curve");
    create("ztEuriborSwapIsdaFixA", "cms2", "2Y", "curve", "curve");
    create("ztEuriborSwapIsdaFixA", "cms10", "10Y", "curve", "curve");
    create("ztConstantSwaptionVolatility", "vol", 0, "TARGET", "Following", 0.2, "Actual/365 (Fixed)");
    create("ztCmsCouponPricer", "cms", "vol", "conundrumbyblack", "Standard", 0.0);
    create("ztConstantOptionletVolatility", "capletVol", 0, "TARGET", "Following", 0.2, "Actual/365 (Fixed)");
    create("ztIborCouponPricer", "ibor", "capletVol", "IborByBlack");
    const Value spreads = table({{1e-4, 2e-4, 3e-4, 4e-4}, {5e-4, 6e-4, 7e-4, 8e-4}});
    const std::string coupon = ", between given elements: each element goes with the coupon of its place";
    expectRefusals({
        {"ztFixedRateLeg2",
         {"holed", "Unadjusted", 1e6, "s4", column({"r1", blank, "r2", "r3"})},
         "ztFixedRateLeg2 - argument 'Coupons': blank in row 2, column 1" + coupon},
        {"ztFixedRateLeg2",
         {"holed", "Unadjusted", 1e6, "s4", row({"r1", "", "r2"})},
         "argument 'Coupons': blank in row 1, column 2" + coupon},
        {"ztFixedRateLeg2",
         {"holed", "Unadjusted", 1e6, "s4", "r1,,r2"},
         "argument 'Coupons': blank in row 2, column 1" + coupon},
        {"ztFixedRateBond2",
         {"holed", omitted, "EUR", 2, 100, "s4", column({"r1", "", "r2", blank}), omitted, 100, omitted, "TARGET"},
         "argument 'Coupons': blank in row 2, column 1" + coupon},
        {"ztLegSetCouponPricers",
         {"leg", column({"ibor", blank, "ibor", "ibor"})},
         "argument 'FloatingRateCouponPricer': blank in row 2, column 1" + coupon},
        {"ztBondSetCouponPricers",
         {"bond", column({"ibor", blank, blank, "ibor"})},
         "argument 'FloatingRateCouponPricer': blank in row 2, column 1" + coupon},
        {"ztCmsMarket",
         {"market", column({"1Y", "3Y"}), column({"cms2", blank, "cms10"}), "euribor", spreads,
          column({"cms", "cms", "cms"}), "curve"},
         "argument 'SwapIndexes': blank in row 2, column 1, between given elements: each element goes with the "
         "pricer of its place in 'CmsCouponPricers'"},
        {"ztCmsMarket",
         {"market", column({"1Y", "3Y"}), column({"cms2", "cms10"}), "euribor", spreads, column({"cms", "", "cms"}),
          "curve"},
         "argument 'CmsCouponPricers': blank in row 2, column 1, between given elements: each element goes with the "
         "index of its place in 'SwapIndexes'"},
    });
    EXPECT_CELLS_NEAR(amounts("leg"), {10'000, 20'000, 30'000, 30'000}, 1e-9);

    // A range wider than its list.
    create("ztFixedRateLeg2", "wide", "Unadjusted", 1e6, "s4", column({"r1", "r2", "r3", blank, ""}));
    EXPECT_EQ(amounts("wide"), amounts("leg"));
    create("ztCmsMarket", "market", column({"1Y", "3Y"}), column({"cms2", "cms10", blank}), "euribor", spreads,
           column({"cms", "cms", ""}), "curve");
    EXPECT_EQ(call("ztLegSetCouponPricers", "wide", column({"ibor", "ibor", blank})), true);
    EXPECT_EQ(call("ztBondSetCouponPricers", "bond", row({"ibor", ""})), true);

    // A file that holds such a gap, as an older build or a hand may have written it, loads nothing in its place.
    excel().liftTextLimit();
    const ScratchFolder folder;
    call("rvObjectSave", "wide", folder.file("wide.xml"), true).number();
    const std::string book = folder.contents("wide.xml");
    call("rvRepositoryDeleteObject", "wide").boolean();
    EXPECT_CELL_FAILS(call("rvObjectLoadString", withGapBefore(book, "<item>r3</item>", "<item></item>")),
                      "argument 'Coupons': blank in element 3" + coupon);
    EXPECT_EQ(call("rvObjectExists", "wide"), column({false}));
    EXPECT_EQ(call("rvObjectLoadString", book), "wide");

    // The call that set the pricers is made again as it was given when the leg is rebuilt, and the blanks after its
    // last pricer are passed over there too.
    EXPECT_EQ(call("ztLegSetCouponPricers", "wide", column({"ibor", "ibor", blank})), true);
    rate("A3", "r3", 0.04);
    EXPECT_CELLS_NEAR(amounts("wide"), {10'000, 20'000, 40'000, 40'000}, 1e-9);
    // A book whose recorded call holds such a gap fails to load, as for any call that fails again.
    call("rvObjectSave", "wide", folder.file("set.xml"), true).number();
    call("rvRepositoryDeleteObject", "wide").boolean();
    EXPECT_CELL_FAILS(
        call("rvObjectLoadString", withGapBefore(folder.contents("set.xml"), "<value>ibor</value>", "<value></value>")),
        "the recorded call ztLegSetCouponPricers failed: argument 'FloatingRateCouponPricer': blank in "
        "element 1, between given elements");
    // An older build recorded the pricers as a list of their identifiers: a gap there fails the load too, naming the
    // element, where the leg loaded without its pricers and failed only when valued; blanks after the last are passed
    // over.
    const auto olderBook = [&](std::initializer_list<const char*> pricers) {
        std::string xml = folder.contents("set.xml");
        const std::size_t from = xml.find("<first>UserCalls</first>"), to = xml.find("</second>", from) + 9;
        std::string recorded = "<first>UserLegIDs</first><second><which>5</which><value><count>" +
                               std::to_string(pricers.size()) + "</count><item_version>0</item_version>";
        for (const char* id : pricers)
            recorded += std::string("<item><which>2</which><value>") + id + "</value></item>";
        return xml.replace(from, to - from, recorded + "</value></second>");
    };
    call("rvRepositoryDeleteObject", "wide").boolean();
    EXPECT_CELL_FAILS(call("rvObjectLoadString", olderBook({"ibor", "", "ibor"})),
                      "Unable to restore a setting of object 'wide': argument 'UserLegIDs': blank in element 2" +
                          coupon);
    call("rvRepositoryDeleteObject", "wide").boolean();
    EXPECT_EQ(call("rvObjectLoadString", olderBook({"ibor", "ibor", ""})), "wide");
    EXPECT_CELLS_NEAR(amounts("wide"), {10'000, 20'000, 40'000, 40'000}, 1e-9);
}

// A matrix of numbers is no array that Excel fills with zeros: a blank or an error value in it is refused at its place,
// rows and columns counted from 1, and an omitted one by its name, unless its omission means something: an omitted
// sample is a statistics of no samples, where it was one sample of 0.
TEST_F(Frame, AMatrixOfNumbersTellsABlankOrAnOmissionFromZero) {
    const Value times = column({0.5, 1, 1.5}), taus = column({0.5, 0.5}), shifts = column({0.01, 0.05});
    const Value nodes = row({1, 2}), dates = row({41365, 41730}), strikes = row({90, 100});
    // The arguments before the matrix and after it.
    const struct {
        std::string function, matrix;
        std::vector<Value> before, after;
        bool required = true;
    } cases[] = {
        {"rvRange", "Values", {"r"}, {}},
        {"ztTimeHomogeneousForwardCorrelation", "FwdCorrMatrix", {"c"}, {times}},
        {"ztLMMDriftCalculator", "Pseudo_square_root", {"d"}, {shifts, taus, 2, 0}},
        {"ztLMMNormalDriftCalculator", "Pseudo_square_root", {"d"}, {taus, 1, 1}},
        {"ztCMSMMDriftCalculator", "Pseudo_square_root", {"d"}, {shifts, taus, 2, 0, 1}},
        {"ztSMMDriftCalculator", "Pseudo_square_root", {"d"}, {shifts, taus, 2, 0}},
        {"ztInterpolation2D", "ZMatrix", {"i", "BiLinear", nodes, nodes}, {}},
        {"ztBlackVarianceSurface", "Volatilities", {"v", 41000, "TARGET", dates, strikes}, {}},
        {"ztSequenceStatistics2", "Values", {"s", 2}, {}, false},
        {"ztSequenceStatisticsInc2", "Values", {"s", 2}, {}, false},
    };
    for (const auto& c : cases) {
        const auto arguments = [&](const Value& matrix) {
            std::vector<Value> all = c.before;
            all.push_back(matrix);
            all.insert(all.end(), c.after.begin(), c.after.end());
            return all;
        };
        std::vector<Refusal> refusals{
            {c.function, arguments(table({{0.2, 0.1}, {0.3, blank}})), "'" + c.matrix + "': blank in row 2, column 2"},
            {c.function, arguments(table({{0.2, Error::Div0}, {0.3, 0.1}})),
             "'" + c.matrix + "': cannot read the error value #DIV/0! in row 1, column 2"},
        };
        if (c.required)
            refusals.push_back(
                {c.function, arguments(omitted), "argument '" + c.matrix + "': none given: it is omitted or empty"});
        expectRefusals(refusals);
    }

    create("ztSequenceStatistics2", "none", 1);
    EXPECT_EQ(call("ztSequenceStatisticsSamples", "none"), 0);
    saveAndReload(*this, "none");
    EXPECT_EQ(call("ztSequenceStatisticsSamples", "none"), 0);

    // A file that holds a required matrix without rows is refused as a cell is.
    const ScratchFolder folder;
    create("ztInterpolation2D", "i", "BiLinear", row({1, 2}), row({1, 2}), table({{1, 2}, {3, 4}}));
    call("rvObjectSave", "i", folder.file("i.xml"));
    const std::string saved = folder.contents("i.xml");
    const std::size_t start = saved.find("<count>", saved.find("<ZMatrix")), end = saved.find("</ZMatrix>");
    folder.write("i.xml",
                 saved.substr(0, start) + "<count>0</count><item_version>0</item_version>" + saved.substr(end));
    call("rvRepositoryDeleteAllObjects", true);
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path()), "argument 'ZMatrix': none given: it is omitted or empty");
}

// Excel reads every number but 0 as TRUE; VBA and a program can pass one that is not finite, which means neither.
TEST_F(Frame, AFlagRefusesANumberThatIsNotFinite) {
    create("ztFlatForward", "flat", 0, "TARGET", 0.03);
    EXPECT_EQ(call("ztYieldTSDiscount", "flat", 45000, 1), call("ztYieldTSDiscount", "flat", 45000, true));
    EXPECT_CELL_FAILS(call("ztYieldTSDiscount", "flat", 45000, std::nan("")),
                      "argument 'AllowExtrapolation': not a number");
    EXPECT_CELL_FAILS(call("ztYieldTSDiscount", "flat", 45000, -HUGE_VAL), "'AllowExtrapolation'");
    EXPECT_CELL_FAILS(call("ztCholeskyDecomposition", table({{4, 2}, {2, 10}}), HUGE_VAL), "not finite (inf)");
}

TEST_F(Frame, DatesMayBeSerialsCodesOrPeriods) {
    call("ztSettingsSetEvaluationDate", serial(2014, 1, 31));
    EXPECT_EQ(call("ztCalendarAdjust", "NullCalendar", column({40000.7, "40000", "Z4", "1M"})),
              column({40000, 40000, serial(2014, 12, 17), serial(2014, 2, 28)}));
}

TEST_F(Frame, ListsAreReadRowByRowOrSplitAndWrittenToSuitTheCaller) {
    for (const char* id : {"a", "b", "3", "d"})
        call("rvRange", id, 1);
    run(R"(A1 = rvGroup("g", {"a","b#0001";3,"d"}))");
    EXPECT_EQ(call("rvGroupList", "g"), column({"a", "b", "3", "d"}));
    EXPECT_EQ(callFrom("B1:C1", "rvGroupList", "g"), row({"a", "b", "3", "d"}));
    EXPECT_EQ(callFrom("B2:C3", "rvGroupList", "g").columns(), 1u);
    EXPECT_EQ(callFromVba("rvGroupList", "g").columns(), 1u);
    EXPECT_EQ(call("rvStringConcatenate", "x#0001, y;;z#0002", "|"), "x| y||z");
    EXPECT_EQ(call("rvStringConcatenate", column({std::string(200, 'a'), std::string(200, 'b')}), "").text().size(),
              255u);
}

TEST_F(Frame, ALoopKeepsTheShapeAndMarksItsFailures) {
    EXPECT_EQ(call("ztDateIsLeap", 2012), true);
    EXPECT_EQ(callFrom("A1:B1", "ztDateIsLeap", "2012;2013"), row({true, false}));
    EXPECT_CELL_FAILS(call("ztDateIsLeap", "x"),
                      "ztDateIsLeap - argument 'Year': cannot read the text 'x' as a whole number");
    EXPECT_CELL_FAILS(call("ztDateIsLeap", Error::Div0),
                      "ztDateIsLeap - argument 'Year': cannot read the error value #DIV/0!");

    const Value mixed = call("ztDateIsLeap", table({{2012, 2013}, {"x", 2016}}));
    EXPECT_EQ(mixed, table({{true, false}, {Error::Num, true}}));
    EXPECT_THAT(mixed.message(), HasSubstr("\n\niteration #2 - "));

    // One bad date, unlike one bad number, fails the whole call.
    const Value dates = call("ztDateEndOfMonth", column({41000, blank}));
    EXPECT_TRUE(dates.isError());
    EXPECT_CELL_FAILS(dates, "argument 'Date': blank in row 2, column 1");
}

TEST_F(Frame, TheLogHasTheCellAndAtMostTenFailuresOfALoop) {
    const ScratchFolder folder;
    call("rvLogSetFile", folder.file("log"), 2);
    EXPECT_EQ(callFrom("B2", "ztDateIsLeap", column(std::vector(12, 5))), column(std::vector(12, Error::Num)));
    callFromVba("rvGroupSize", "g");
    call("rvLogSetLevel", 0);

    const std::string log = folder.contents("log");
    EXPECT_THAT(log, HasSubstr("ERROR - [Book1.xlsx]Sheet1!$B$2 - ztDateIsLeap - \n\niteration #0 - "));
    EXPECT_THAT(log, HasSubstr("iteration #9"));
    EXPECT_THAT(log, Not(HasSubstr("iteration #10")));
    EXPECT_THAT(log, HasSubstr("\n\nCount of failed iterations in looping function hit limit of 10 - logging disc"));
    EXPECT_THAT(log, HasSubstr("ERROR - VBA - rvGroupSize - argument 'ObjectId': no object with ID"));
}

TEST_F(Frame, NoCellShowsANumberThatIsNotFinite) {
    run(R"(A1 = ztSimpleQuote("huge", 1e308, 0)
           A2 = ztCompositeQuote("infinite", A1, A1, "+"))");
    EXPECT_CELL_FAILS(call("ztQuoteValue", "infinite"), "not a finite number");

    // Kruger's slopes are local: those of the nodes next to the overflowing difference are not finite, the rest are 0.
    create("ztCubicInterpolation", "cubic", column({1, 2, 3, 4, 5}), column({1e308, -1e308, 0, 0, 0}));
    const Value slopes = call("ztCubicInterpolationBCoefficients", "cubic");
    EXPECT_CELL_FAILS(slopes.at(0, 0), "an element of the result is not a finite number");
    EXPECT_EQ(slopes.at(2, 0), 0.0);
}

TEST_F(Frame, AResultBeyondExcelsSizesFails) {
    run(R"(A1 = ztSchedule("daily", 400, 109000, "1D", "NullCalendar"))");
    EXPECT_CELL_FAILS(call("ztScheduleDates", "daily"), "exceeds Excel's limit of 65535");
}

/// Caps the address space at what the process maps now and 512 MiB more, so that an answer built before it is refused
/// fails at once instead of growing the process. Sanitizers map far more than they use, and run uncapped.
class AddressSpaceCap {
public:
    AddressSpaceCap() {
        getrlimit(RLIMIT_AS, &saved_);
#ifndef __SANITIZE_ADDRESS__
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        rlimit capped = saved_;
        capped.rlim_cur = std::min<rlim_t>(saved_.rlim_max, pages * sysconf(_SC_PAGESIZE) + (rlim_t(512) << 20));
        setrlimit(RLIMIT_AS, &capped);
#endif
    }
    AddressSpaceCap(const AddressSpaceCap&) = delete;
    AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;
    ~AddressSpaceCap() {
        setrlimit(RLIMIT_AS, &saved_);
    }

private:
    rlimit saved_{};
};

TEST_F(Frame, AnAnswerLargerThanAWorksheetIsRefusedByWhatSizesItBeforeAnyOfItIsBuilt) {
    // 16,386 rate times are 16,385 rates: a matrix of 2 GiB, one column more than a worksheet has.
    std::vector<double> times(16'386);
    for (std::size_t i = 0; i < times.size(); ++i)
        times[i] = 0.25 * static_cast<double>(i + 1);
    run(R"(one = ztMersenneTwisterRsg("one", 1)
           wide = ztMersenneTwisterRsg("wide", 16385)
           full = ztMersenneTwisterRsg("full", 16384))");
    create("ztLMMCurveState", "state", column(times));
    const std::string limit = ", more than a worksheet holds, 1048576 rows and 16384 columns";
    {
        const AddressSpaceCap cap;
        EXPECT_CELL_FAILS(call("ztExponentialCorrelations", column(times), 0.5, 0.2, 0.3, 0.0),
                          "argument 'RateTimes': the answer would have 16385 rows and 16385 columns" + limit);
        EXPECT_CELL_FAILS(call("ztCoterminalSwapZedMatrix", "state"),
                          "argument 'CurveState': the answer would have 16385 rows and 16385 columns" + limit);
        // Each side is blamed on what sizes it, and a side of the worksheet's own size passes this rule.
        EXPECT_CELL_FAILS(call("ztVariates", "one", 1'048'577),
                          "argument 'Samples': the answer would have 1048577 rows and 1 column" + limit);
        EXPECT_CELL_FAILS(call("ztVariates", "wide", 1),
                          "argument 'ObjectId': the answer would have 1 row and 16385 columns" + limit);
    }
    // What a worksheet holds but Excel's interface cannot carry is refused by that interface's limit.
    EXPECT_CELL_FAILS(call("ztVariates", "one", 1'048'576), "exceeds Excel's limit of 65535");
    EXPECT_EQ(call("ztVariates", "full", 1).numbers().size(), 16'384u);
    times.resize(4);
    EXPECT_EQ(call("ztExponentialCorrelations", column(times), 0.5, 0.2, 0.3, 0.0).numbers().size(), 9u);
}

TEST_F(Frame, AMessageStaysWithItsCellsUntilTheySucceed) {
    excel().workbook().rename("P&L (2014).xlsx", "SALES-2014!");
    callFrom("B2:C3", "rvGroupSize", "g");
    setCell("E1", Error::Num);
    EXPECT_THAT(call("rvRangeRetrieveError", reference("C3")).text(), EndsWith("no object with ID 'g' is stored"));
    EXPECT_EQ(call("rvRangeRetrieveError", reference("E1")), "");

    call("rvGroup", "g", create("rvRange", "a", 1));
    callFrom("B2:C3", "rvGroupSize", "g");
    EXPECT_EQ(call("rvRetrieveErrorImpl", reference("B2:C3")), "");

    callFromVba("rvGroupSize", "h");
    EXPECT_THAT(callFromVba("rvVbaError").text(), EndsWith("no object with ID 'h' is stored"));
    EXPECT_EQ(callFromVba("rvVbaError"), "");
}

TEST_F(Frame, ReferencesAreReadInExcelsLanguage) {
    excel().close();
    excel().workbook().setLetters({'Z', 'S'});
    excel().open();
    callFrom("B2:C3", "rvGroupSize", "g");
    EXPECT_THAT(call("rvRangeRetrieveError", reference("C3")).text(), EndsWith("no object with ID 'g' is stored"));
}

TEST_F(Frame, AFailedCallbackSpoilsOnlyItsOwnCall) {
    excel().failCallback(xlfCaller);
    EXPECT_TRUE(call("rvVersion").isError());
    EXPECT_EQ(call("rvVersion"), "1.4.0");
}

TEST_F(Frame, TheWizardSilencesOnlyTheFunctionsThatAskIt) {
    excel().setWizardOpen(true);
    const Value skipped = call("rvObjectSaveString", "unknown");
    EXPECT_TRUE(skipped.isError());
    EXPECT_THAT(skipped.message(), Not(HasSubstr("unknown")));
    EXPECT_EQ(call("rvRange", "r", 1), "r#0000");
}

TEST_F(Frame, RangeUtilities) {
    const Value block = table({{1, "a", blank}, {Error::NA, true, blank}, {blank, blank, Error::Ref}});
    EXPECT_EQ(call("rvPack", block), table({{1, "a"}, {Error::NA, true}}));
    EXPECT_EQ(call("rvRemoveInvalidRows", table({{1, 2}, {blank, 4}, {"", 6}})), table({{1, 2}, {"", 6}}));
    EXPECT_EQ(call("rvRemoveInvalidColumns", table({{1, 2}, {blank, 4}})), column({2, 4}));
    EXPECT_TRUE(call("rvRemoveInvalidRows", block).isError());

    // No cell can show NaN or infinity: such a number is the error #NUM!, and invalid.
    const double nan = std::nan(""), infinity = HUGE_VAL;
    EXPECT_EQ(call("rvPack", row({1, nan, 3})), row({1, Error::Num, 3}));
    EXPECT_EQ(call("rvPack", row({1, 2, infinity})), row({1, 2}));
    EXPECT_EQ(call("rvRemoveInvalidColumns", table({{1, 2}, {-infinity, 4}})), column({2, 4}));
    EXPECT_EQ(call("rvFilter", row({nan, 2}), row({true, true})), column({Error::Num, 2}));

    EXPECT_EQ(call("rvFilter", table({{1, "b"}, {3, 4}}), row({false, true, true, false})), column({"b", 3}));
    EXPECT_EQ(call("rvFilter", 1, false), Error::NA);
    EXPECT_CELL_FAILS(call("rvFilter", row({1, 2}), true),
                      "argument 'Flags': 1 given for the 2 cells of Input: one is needed for each");

    EXPECT_EQ(callFrom("A1", "rvTrigger"), 0);
    EXPECT_CELL_FAILS(callFrom("A1", "rvTrigger", 1, Error::NA), "parameter 'dummy1' is not a valid range reference");
    EXPECT_EQ(callFrom("A1", "rvTrigger"), 1);
    EXPECT_EQ(callFrom("A2", "rvTrigger"), 0);
    EXPECT_EQ(call("rvStringSplit", ",a;,b,", ",;", true), column({"", "a", "b", ""}));
}

} // namespace
