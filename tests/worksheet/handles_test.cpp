/*
 * Checks in worksheet cells how relinkable handles behave, and that the reference pages describe
 * what handle arguments accept. The handle tests share a fixture in which a composite quote reads
 * through an initially unlinked handle, so a relink, or a new value set through the handle, shows
 * up in the composite's value. They go from plain relinking, through refused and blank links, to a
 * rebuild and a reload. The last test stands apart from that fixture: it reads the Markdown pages
 * from the source tree and compares their wording with calls made in cells.
 */
#include "tests/support/reload.hpp"
#include "tests/support/worksheet.hpp"

#include <cmath>
#include <fstream>

using namespace Testing;

namespace {

// Fixture for the handle tests. Each test starts with quotes a = 1 and b = 2, the unlinked handle
// h, and sum, which adds 10 to whatever h links to.
class HandleCells : public WorksheetTest {
protected:
    // The sum is built while h is still empty, so creating it must not need a value. Its later
    // results come through the handle: 1 + 10 = 11 once h links to a.
    HandleCells() {
        run(R"(A1 = ztSimpleQuote("a", 1, 0)
               A2 = ztSimpleQuote("b", 2, 0)
               A3 = ztRelinkableHandleQuote("h")
               A4 = ztCompositeQuote("sum", A3, 10, "+"))");
    }
};

TEST_F(HandleCells, UsersFollowEveryRelinking) {
    EXPECT_EQ(call("ztHandleEmpty", "h"), true);
    // Reading and writing through an unlinked handle fail with different messages, so both are
    // checked.
    EXPECT_CELL_FAILS(call("ztQuoteValue", "h"), "unable to retrieve reference contained in handle");
    EXPECT_CELL_FAILS(call("ztSimpleQuoteSetValue", "h", 1), "Attempt to retrieve null object reference");

    run("B1 = ztRelinkableHandleLinkTo(A3, A1)");
    EXPECT_EQ(call("ztQuoteValue", "sum"), 11);
    run("B1 = ztRelinkableHandleLinkTo(A3, A2)");
    // Setting a value returns the change, not the new value: b goes from 2 to 5, hence 3. The
    // write passes through the handle to b itself, so the sum becomes 5 + 10 = 15.
    EXPECT_EQ(call("ztSimpleQuoteSetValue", "h", 5), 3);
    EXPECT_EQ(call("ztQuoteValue", "sum"), 15);
    EXPECT_EQ(call("ztHandleCurrentLink", "h"), "b");
}

TEST_F(HandleCells, NeitherAFailureNorABlankUnlinks) {
    run(R"(B1 = ztRelinkableHandleLinkTo(A3, A1)
           B2 = rvRange("r", 1))");
    // The name r belongs to a stored object, so the refusal comes from its class and not from an
    // unknown identifier.
    EXPECT_CELL_FAILS(call("ztRelinkableHandleLinkTo", "h", "r"),
                      "argument 'CurrentLink': 'r' is an object of class Range; it must be an object of class Quote");
    EXPECT_EQ(call("ztHandleCurrentLink", "h"), "a");
    // The link still works after the refusal: a moves from 1 to 4, a change of 3.
    EXPECT_EQ(call("ztSimpleQuoteSetValue", "h", 4), 3);

    // A blank link counts as success, returning true, yet leaves the handle on a. The sum below is
    // therefore 4 + 10 = 14.
    EXPECT_EQ(call("ztRelinkableHandleLinkTo", "h", blank), true);
    EXPECT_EQ(call("ztHandleCurrentLink", "h"), "a");
    EXPECT_EQ(call("ztQuoteValue", "sum"), 14);
}

// A handle links to a stored object, never to another handle, whatever their classes: the refusal says so rather than
// that the object behind the other handle is of another class, and leaves the handle as it was.
TEST_F(HandleCells, AHandleIsRefusedAsTheLinkOfAnother) {
    run(R"(B1 = ztRelinkableHandleLinkTo(A3, A1)
           B2 = ztRelinkableHandleQuote("other", A2)
           B3 = ztRelinkableHandleYieldTermStructure("unlinked")
           B4 = ztFlatForward("c1", 0, "TARGET", 0.03)
           B5 = ztRelinkableHandleYieldTermStructure("onCurve", B4))");
    // Shared ending of the refusals below, kept in one place because each message differs only in
    // how it describes the offending handle.
    const std::string notAHandle = ": a handle links to a stored object, not to another handle";
    const std::string onCurve = "argument 'CurrentLink': 'onCurve' is a relinkable handle linked to 'c1', an object "
                                "of class FlatForward" +
                                notAHandle;
    // Covers both ways to give a link, creating a handle and relinking one, with handles that are
    // linked, unlinked and linked to another class. In the h4 case the class is wrong too, but the
    // message must still be the one about handles.
    expectRefusals({
        {"ztRelinkableHandleYieldTermStructure", {"h2", "onCurve"}, onCurve},
        {"ztRelinkableHandleLinkTo", {"unlinked", "onCurve"}, onCurve},
        {"ztRelinkableHandleLinkTo",
         {"h", "other"},
         "'other' is a relinkable handle linked to 'b', an object of class SimpleQuote" + notAHandle},
        {"ztRelinkableHandleYieldTermStructure",
         {"h3", "unlinked"},
         "'unlinked' is a relinkable handle for objects of class YieldTermStructure, linked to nothing" + notAHandle},
        {"ztRelinkableHandleYieldTermStructure",
         {"h4", "h"},
         "'h' is a relinkable handle linked to 'a', an object of class SimpleQuote" + notAHandle},
    });
    EXPECT_EQ(call("ztHandleCurrentLink", "h"), "a");
    EXPECT_EQ(call("ztHandleEmpty", "unlinked"), true);
}

TEST_F(HandleCells, ABlankLinkSurvivesARebuildAndALoad) {
    // Both handles are moved to b and then given a blank link. They differ in origin: h was
    // created empty, onA was created on a.
    run(R"(A5 = ztRelinkableHandleQuote("onA", A1)
           B1 = ztRelinkableHandleLinkTo(A3, A2)
           B2 = ztRelinkableHandleLinkTo(A5, A2)
           B3 = ztRelinkableHandleLinkTo(A3, "")
           B4 = ztRelinkableHandleLinkTo(A5, ""))");
    // The handle was built on a, so a new a rebuilds it.
    run(R"(A1 = ztSimpleQuote("a", 3, 0))");
    // The value 2 is b's. A result of 3 would mean that the rebuild had put back the link to a
    // with which the handle was created.
    EXPECT_EQ(call("ztQuoteValue", "onA"), 2);
    EXPECT_EQ(call("ztHandleCurrentLink", "onA"), "b");

    // The quote a is left out of the saved objects, since h now links to b. After the reload the
    // sum is 2 + 10 = 12.
    saveAndReload(*this, row({"b", "h", "sum"}));
    EXPECT_EQ(call("ztQuoteValue", "sum"), 12);
    EXPECT_EQ(call("ztHandleCurrentLink", "h"), "b");
}

} // namespace

namespace {

/// What the reference page says that an argument of a function takes.
std::string documentedTakes(const std::string& page, const std::string& function, const std::string& argument) {
    // If the page can't be opened the text stays empty, both searches fail and the result is an
    // empty string, which matches no expected wording.
    std::ifstream file(sourcePath("docs/functions/" + page + ".md"));
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    // The line breaks on both sides make the whole heading match, so a function whose name merely
    // begins with this one is not found instead.
    const std::size_t section = text.find("\n## " + function + "\n");
    const std::size_t row = text.find("\n| `" + argument + "` | ", section);
    // The row must come before the next heading, or the same argument of a later function would be
    // returned. Searching from section + 1 skips this function's own heading; in the last section
    // the search gives npos, which no row exceeds.
    if (section == std::string::npos || row == std::string::npos || row > text.find("\n## ", section + 1))
        return "";
    // The 8 counts the characters around the name: four before it (line break, bar, space,
    // backquote) and four after it (backquote, space, bar, space). For YieldCurve, with 10
    // letters, the text starts 18 past the row.
    const std::size_t start = row + argument.size() + 8;
    return text.substr(start, text.find(" | ", start) - start);
}

// Whether an argument takes a relinkable handle in place of its object, or a list in place of one value, is said beside
// it; what the cells do must match.
TEST_F(WorksheetTest, ThePagesSayWhetherAnArgumentTakesAHandleOrAList) {
    run(R"-(done = ztSettingsSetEvaluationDate(41711)
           curve = ztFlatForward("curve", 0, , 3%)
           handle = ztRelinkableHandleYieldTermStructure("handle", curve)
           credit = ztFlatHazardRate("credit", 0, , 2%)
           creditHandle = ztRelinkableHandleDefaultProbabilityTermStructure("creditHandle", credit)
           coupons = ztSchedule("coupons", 41532, 41897, "1Y", "NullCalendar", "Unadjusted", "Unadjusted", "Backward")
           bond = ztFixedRateBond("bond", , "EUR", 0, 100, coupons, 4%, "Actual/365 (Fixed)", , , ,
                                  "NullCalendar"))-");
    const char* anyStructure = "an object of class TermStructure, or a relinkable handle for objects of class "
                               "YieldTermStructure or SwaptionVolatilityStructure linked to one";
    // One documented argument with a call that tries it. The call member holds the result, already
    // computed when the table is built, and accepted says whether that call should succeed.
    struct Case {
        const char *page, *function, *argument;
        Value call;
        const char* takes;
        bool accepted;
    };
    // The calls run in the order listed, and the last one relinks onCurve, which an earlier case
    // creates. Placed before it, that call would fail for want of the handle and prove nothing
    // about the link.
    const Case cases[] = {
        {"bonds", "ztBondZSpreadFromCleanPrice", "YieldCurve",
         call("ztBondZSpreadFromCleanPrice", "bond", 100, "handle"),
         "an object of class YieldTermStructure, not a handle", false},
        {"bonds", "ztBondCleanPriceFromYieldTermStructure", "YieldCurve",
         call("ztBondCleanPriceFromYieldTermStructure", "bond", "handle"),
         "an object of class YieldTermStructure, or a relinkable handle linked to one", true},
        {"termstructures", "ztYieldTSDiscount", "DfDates", call("ztYieldTSDiscount", "handle", column({42076, 42441})),
         "a date: a serial number, an IMM code such as Z4 or a period such as 6M; or a list of them, with a result for "
         "each in its place",
         true},
        {"volatilities", "ztSabrVolatility", "Strike",
         call("ztSabrVolatility", column({0.02, 0.03}), 0.03, 1, 0.04, 0.5, 0.3, -0.2), "a number", false},
        // A handle's link names an object of the class it links to, never another handle.
        {"termstructures", "ztRelinkableHandleYieldTermStructure", "CurrentLink",
         call("ztRelinkableHandleYieldTermStructure", "onHandle", "handle"),
         "an object of class YieldTermStructure, not a handle", false},
        {"termstructures", "ztRelinkableHandleYieldTermStructure", "CurrentLink",
         call("ztRelinkableHandleYieldTermStructure", "onCurve", "curve"),
         "an object of class YieldTermStructure, not a handle", true},
        {"defaulttermstructures", "ztDefaultTSDefaultProbability", "ObjectId",
         call("ztDefaultTSDefaultProbability", "creditHandle", "1Y"),
         "an object of class DefaultProbabilityTermStructure, not a handle", false},
        {"credit", "ztMidPointCdsEngine", "DefaultCurve",
         call("ztMidPointCdsEngine", "engine", "creditHandle", 0.4, "curve"),
         "an object of class DefaultProbabilityTermStructure, or a relinkable handle linked to one", true},
        // Any term structure, but a handle only on some kinds of them.
        {"termstructures", "ztTermStructureReferenceDate", "ObjectId",
         call("ztTermStructureReferenceDate", "creditHandle"), anyStructure, false},
        {"termstructures", "ztTermStructureReferenceDate", "ObjectId", call("ztTermStructureReferenceDate", "handle"),
         anyStructure, true},
        {"handles", "ztRelinkableHandleLinkTo", "CurrentLink", call("ztRelinkableHandleLinkTo", "onCurve", "handle"),
         "an object of the class to which the handle links, not a handle", false},
    };
    for (const Case& example : cases) {
        EXPECT_EQ(documentedTakes(example.page, example.function, example.argument), example.takes) << example.function;
        // Just success or failure is compared here, not the message, so a refused case needs its
        // other arguments to be valid.
        EXPECT_EQ(!example.call.failed(), example.accepted) << example.function;
    }
    // This index is tied to the position of the ztYieldTSDiscount case, so a case inserted above
    // it must shift the number. The two dates lie 365 and 730 days after the evaluation date
    // 41711, one and two years at 3 %.
    EXPECT_EQ(cases[2].call, column({std::exp(-0.03), std::exp(-0.06)}));
}

} // namespace
