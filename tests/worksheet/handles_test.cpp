#include "tests/support/reload.hpp"
#include "tests/support/worksheet.hpp"

using namespace Testing;

namespace {

class HandleCells : public WorksheetTest {
protected:
    HandleCells() {
        run(R"(A1 = ztSimpleQuote("a", 1, 0)
               A2 = ztSimpleQuote("b", 2, 0)
               A3 = ztRelinkableHandleQuote("h")
               A4 = ztCompositeQuote("sum", A3, 10, "+"))");
    }
};

TEST_F(HandleCells, UsersFollowEveryRelinking) {
    EXPECT_EQ(call("ztHandleEmpty", "h"), true);
    EXPECT_CELL_FAILS(call("ztQuoteValue", "h"), "unable to retrieve reference contained in handle");
    EXPECT_CELL_FAILS(call("ztSimpleQuoteSetValue", "h", 1), "Attempt to retrieve null object reference");

    run("B1 = ztRelinkableHandleLinkTo(A3, A1)");
    EXPECT_EQ(call("ztQuoteValue", "sum"), 11);
    run("B1 = ztRelinkableHandleLinkTo(A3, A2)");
    EXPECT_EQ(call("ztSimpleQuoteSetValue", "h", 5), 3);
    EXPECT_EQ(call("ztQuoteValue", "sum"), 15);
    EXPECT_EQ(call("ztHandleCurrentLink", "h"), "b");
}

TEST_F(HandleCells, NeitherAFailureNorABlankUnlinks) {
    run(R"(B1 = ztRelinkableHandleLinkTo(A3, A1)
           B2 = rvRange("r", 1))");
    EXPECT_CELL_FAILS(call("ztRelinkableHandleLinkTo", "h", "r"),
                      "type 'class ZantorAddin::Quote' found instead 'class Ravlin::Range'");
    EXPECT_EQ(call("ztHandleCurrentLink", "h"), "a");
    EXPECT_EQ(call("ztSimpleQuoteSetValue", "h", 4), 3);

    EXPECT_EQ(call("ztRelinkableHandleLinkTo", "h", blank), true);
    EXPECT_EQ(call("ztHandleCurrentLink", "h"), "a");
    EXPECT_EQ(call("ztQuoteValue", "sum"), 14);
}

TEST_F(HandleCells, ABlankLinkSurvivesARebuildAndALoad) {
    run(R"(A5 = ztRelinkableHandleQuote("onA", A1)
           B1 = ztRelinkableHandleLinkTo(A3, A2)
           B2 = ztRelinkableHandleLinkTo(A5, A2)
           B3 = ztRelinkableHandleLinkTo(A3, "")
           B4 = ztRelinkableHandleLinkTo(A5, ""))");
    // The handle was built on a, so a new a rebuilds it.
    run(R"(A1 = ztSimpleQuote("a", 3, 0))");
    EXPECT_EQ(call("ztQuoteValue", "onA"), 2);
    EXPECT_EQ(call("ztHandleCurrentLink", "onA"), "b");

    saveAndReload(*this, row({"b", "h", "sum"}));
    EXPECT_EQ(call("ztQuoteValue", "sum"), 12);
    EXPECT_EQ(call("ztHandleCurrentLink", "h"), "b");
}

} // namespace
