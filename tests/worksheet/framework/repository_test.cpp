#include "host/excel.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <gmock/gmock.h>

#include <chrono>

using namespace Testing;
using ::testing::Contains, ::testing::ElementsAre, ::testing::HasSubstr;

namespace {

class Repository : public WorksheetTest {
protected:
    Value quote(const std::string& cells, const std::string& id, double value) {
        return callFrom(cells, "ztSimpleQuote", id, value, 0);
    }
    std::string sum(const std::string& id, const Value& x, const Value& y) {
        return create("ztCompositeQuote", id, x, y, "+");
    }
    Value valueOf(const std::string& id) { return call("ztQuoteValue", id); }
    Host::Workbook& book() { return excel().workbook(); }
};

TEST_F(Repository, AnIdentifierBelongsToItsCell) {
    EXPECT_EQ(quote("A1", "swap", 1), "swap#0000");
    EXPECT_EQ(quote("A1", "SWAP#0007", 2), "swap#0001");
    EXPECT_CELL_FAILS(quote("A2", "swap", 3), "Cannot create object with ID 'swap' in cell [Book1.xlsx]Sheet1!R2C1 "
                                              "because an object with that ID already resides in cell "
                                              "[Book1.xlsx]Sheet1!R1C1");
    EXPECT_EQ(valueOf("Swap#abcd"), 2);

    EXPECT_EQ(callFrom("A2", "ztSimpleQuote", "swap", 3, 0, omitted, omitted, true), "swap#0000");
    EXPECT_EQ(call("rvObjectCallerKey", "swap"), "_00001");
    EXPECT_EQ(call("rvObjectCallerAddress", "swap"), "[Book1.xlsx]Sheet1!R2C1");
    EXPECT_EQ(call("rvObjectUpdateCounter", "swap"), "0000");

    for (int i = 0; i < 9998; ++i)
        quote("A2", "swap", i);
    EXPECT_EQ(quote("A2", "swap", 0), "swap#9999");
    EXPECT_EQ(quote("A2", "swap", 0), "swap#0000");
}

// A cell whose object another cell or a load took over takes it back when it is calculated again; any other cell is
// refused without Overwrite, whoever took the identifier last.
TEST_F(Repository, OnlyACellThatHeldAnIdentifierTakesItBackUnasked) {
    const ScratchFolder folder;
    const auto refused = [](const char* cell, const char* owner) {
        return std::string("Cannot create object with ID 'x' in cell [Book1.xlsx]Sheet1!") + cell +
               " because an object with that ID already resides in cell [Book1.xlsx]Sheet1!" + owner;
    };
    EXPECT_EQ(quote("A1", "x", 1), "x#0000");
    EXPECT_EQ(call("rvObjectSave", "x", folder.file("x.xml"), true), 1);
    EXPECT_EQ(callFrom("A2", "ztSimpleQuote", "x", 2, 0, omitted, omitted, true), "x#0000");
    EXPECT_CELL_FAILS(quote("A3", "x", 3), refused("R3C1", "R2C1"));
    EXPECT_EQ(quote("A1", "x", 4), "x#0001");
    EXPECT_CELL_FAILS(quote("A3", "x", 3), refused("R3C1", "R1C1"));
    EXPECT_EQ(quote("A2", "x", 5), "x#0001");
    EXPECT_EQ(valueOf("x"), 5);

    EXPECT_FALSE(callFrom("B1", "rvObjectLoad", folder.path(), "x\\.xml", false, true).failed());
    EXPECT_EQ(valueOf("x"), 1);
    EXPECT_CELL_FAILS(quote("A3", "x", 3), refused("R3C1", "R1C2"));
    EXPECT_EQ(quote("A1", "x", 6), "x#0002");
    EXPECT_EQ(valueOf("x"), 6);
    EXPECT_CELL_FAILS(quote("A3", "x", 3), refused("R3C1", "R1C1"));
    // A load is no cell that stands for its objects: calculated again, it takes nothing back unasked.
    EXPECT_CELL_FAILS(callFrom("B1", "rvObjectLoad", folder.path(), "x\\.xml", false, false),
                      "Cannot create object with ID 'x' in cell [Book1.xlsx]Sheet1!R1C2 because");
    EXPECT_EQ(valueOf("x"), 6);

    // An identifier is one whatever its case, and keeps the case it was first given.
    EXPECT_EQ(quote("C1", "Y", 1), "Y#0000");
    EXPECT_EQ(callFrom("C2", "ztSimpleQuote", "y", 2, 0, omitted, omitted, true), "Y#0000");
    EXPECT_EQ(quote("C1", "Y", 3), "Y#0001");
    EXPECT_EQ(valueOf("y"), 3);
}

TEST_F(Repository, IdentifiersAreCheckedOrGenerated) {
    EXPECT_EQ(quote("A1", "", 1), "obj_00000#0000");
    EXPECT_EQ(call("rvObjectPropertyValues", "obj_00000", "OBJECTID"), "obj_00000");
    EXPECT_CELL_FAILS(quote("A2", "my#id", 1), "my#id is an invalid ID: cannot contain #");
    EXPECT_CELL_FAILS(quote("A2", "OBJect", 1), "OBJect is an invalid ID: cannot start with obj");
    EXPECT_CELL_FAILS(quote("A2", "obj_00009", 1), "cannot start with obj");
    EXPECT_EQ(callFromVba("ztSimpleQuote", "v", 1, 0), "v");
    EXPECT_CELL_FAILS(callFromVba("ztSimpleQuote", "", 1, 0), "Null string specified for object ID");

    // What is returned, suffix included, must fit a cell and name the object.
    const std::string longest(250, 'x');
    EXPECT_EQ(quote("A3", longest, 1), longest + "#0000");
    EXPECT_EQ(valueOf(longest + "#0000"), 1);
    EXPECT_CELL_FAILS(quote("A4", longest + "y", 1), "An object ID may have at most 250 characters");
    EXPECT_EQ(call("rvObjectExists", longest + "y"), false);
    EXPECT_EQ(callFromVba("ztSimpleQuote", longest + "yyyyy", 1, 0), longest + "yyyyy");
    EXPECT_EQ(call("rvRepositoryObjectCount"), 4);
}

TEST_F(Repository, ACellWithAUsersNameKeepsItAndItsObject) {
    book().defineName("Rate", Host::area("A1"));
    EXPECT_EQ(quote("A1", "q", 1), "q#0000");
    EXPECT_EQ(quote("A1", "q", 2), "q#0001");

    // The cell moves, and its names with it.
    for (const std::string& name : book().names())
        book().defineName(name, Host::area("A5"));
    EXPECT_EQ(quote("A5", "q", 3), "q#0002");

    // The user's name alone moves on to another formula.
    book().defineName("Rate", Host::area("A6"));
    EXPECT_EQ(quote("A6", "other", 1), "other#0000");
    EXPECT_EQ(quote("A5", "q", 4), "q#0003");

    excel().close();
    EXPECT_THAT(book().names(), ElementsAre("Rate"));
}

TEST_F(Repository, KeysSavedByAnEarlierRunAreNeverShared) {
    book().defineName("_00000", Host::area("B1"));
    book().defineName("_00002", Host::area("B2"));
    EXPECT_EQ(quote("A1", "", 1), "obj_00001#0000");
    EXPECT_EQ(quote("B2", "", 2), "obj_00002#0000");
    EXPECT_EQ(quote("A2", "", 3), "obj_00003#0000");
    EXPECT_EQ(quote("B1", "", 4), "obj_00000#0000");
    EXPECT_EQ(quote("B1", "", 5), "obj_00000#0001");

    book().rename("Saved as.xlsx", "Sheet1");
    EXPECT_EQ(quote("A1", "", 6), "obj_00001#0001");
}

TEST_F(Repository, RangesUnderDistantKeysComeAndGoApart) {
    // The keys of an earlier run may lie anywhere in their space.
    book().defineName("_fffff", Host::area("C1"));
    book().defineName("_00100", Host::area("C2"));
    EXPECT_EQ(quote("C1", "", 1), "obj_fffff#0000");
    EXPECT_EQ(quote("C2", "", 2), "obj_00100#0000");
    EXPECT_EQ(call("rvObjectCallerKey", "obj_fffff"), "_fffff");

    book().deleteCells(Host::area("C1"));
    call("rvRepositoryCollectGarbage");
    EXPECT_EQ(call("rvRepositoryListObjectIDs"), "obj_00100");
    EXPECT_EQ(quote("C2", "", 3), "obj_00100#0001");
    EXPECT_EQ(quote("C1", "", 4), "obj_00000#0000");
}

TEST_F(Repository, GarbageIsWhatHasLostItsCell) {
    run(R"(A1 = rvRange("plain", 1)
           A2 = rvRange("permanent", 1, TRUE)
           A3 = rvRange("alive", 1))");
    book().deleteCells(Host::area("A1:A2"));
    EXPECT_EQ(call("rvObjectIsOrphan", "plain,alive"), column({true, false}));

    call("rvRepositoryCollectGarbage");
    EXPECT_EQ(call("rvRepositoryListObjectIDs"), column({"alive", "permanent"}));
    call("rvRepositoryCollectGarbage", true);
    EXPECT_EQ(call("rvRepositoryListObjectIDs"), "alive");
    EXPECT_THAT(book().names(), ElementsAre("_00002"));
}

TEST_F(Repository, ARefusedQuestionMakesNoGarbage) {
    quote("A1", "q", 1);
    for (const int callback : {xlfGetName, xlfTextref}) {
        excel().failCallback(callback);
        EXPECT_CELL_FAILS(call("rvRepositoryCollectGarbage"), "callback failed");
        EXPECT_EQ(valueOf("q"), 1);
    }
}

TEST_F(Repository, ListsQueriesAndDeletes) {
    run(R"(A1 = rvRange("curve2", {1,2;3,4}, TRUE)
           A2 = rvRange("Curve", 1)
           B1 = rvRange("gone", 1)
           A3 = rvGroup("all", "Curve,gone,curve2")
           B2 = rvRepositoryDeleteObject("gone"))");
    EXPECT_EQ(call("rvRepositoryListObjectIDs", "CURVE"), "Curve");
    EXPECT_EQ(call("rvRepositoryListObjectIDs", "curve.*"), column({"Curve", "curve2"}));
    EXPECT_TRUE(call("rvRepositoryListObjectIDs", "(").isError());
    EXPECT_EQ(call("rvObjectPrecedentIDs", "all"), column({"Curve", "curve2"}));
    EXPECT_EQ(call("rvObjectClassName", "all,curve"), column({"rvGroup", "rvRange"}));
    EXPECT_EQ(call("rvObjectIsPermanent", "curve,curve2"), column({false, true}));
    EXPECT_EQ(call("rvObjectPropertyNames", "curve2"), column({"Values", "Permanent"}));
    // A group that names what is gone fails naming it, as its cell would in a book entered afresh.
    EXPECT_CELL_FAILS(call("rvObjectPropertyValues", "all", "objectidlist"), "no object with ID 'gone' is stored");
    EXPECT_EQ(call("rvObjectPropertyValues", "curve2", row({"Values", "Permanent"})), row({"<VECTOR>", true}));

    const std::chrono::duration<double, std::chrono::days::period> now =
        std::chrono::system_clock::now().time_since_epoch();
    EXPECT_NEAR(call("rvObjectCreationTime", "all").number(), serial(1970, 1, 1) + now.count(), 0.6); // any time zone
    EXPECT_EQ(call("rvObjectUpdateTime", "all"), call("rvObjectCreationTime", "all"));

    EXPECT_CELL_FAILS(call("rvRepositoryDeleteObject"), "argument 'ObjectId': none given: it is omitted or empty");
    EXPECT_CELL_FAILS(call("rvRepositoryDeleteObject", "all,gone"),
                      "argument 'ObjectId': no object with ID 'gone' is stored");
    EXPECT_EQ(call("rvObjectExists", "all"), true); // A refused deletion deletes none.
    call("rvRepositoryDeleteAllObjects");
    EXPECT_EQ(call("rvObjectExists", "all,curve,curve2"), column({false, false, true}));
}

TEST_F(Repository, AReplacedPrecedentReachesEveryDependantOnce) {
    // Sixty diamonds, one on another, make 2^60 paths.
    quote("A1", "q0", 1);
    for (int i = 1; i <= 60; ++i) {
        const std::string below = "q" + std::to_string(i - 1), n = std::to_string(i);
        sum("q" + n, sum("left" + n, below, 0), sum("right" + n, below, 0));
    }
    quote("A1", "q0", 3);
    EXPECT_EQ(valueOf("q4"), 48);
    EXPECT_EQ(call("rvObjectPrecedentIDs", "q4"), column({"left4", "right4"}));
}

TEST_F(Repository, AnObjectStoredAgainAfterDeletionReachesItsDependants) {
    quote("A1", "q", 1);
    sum("middle", "q", 10);
    sum("top", "middle", 100);
    // What stands on a deleted object fails naming it until it is stored again, from any cell.
    call("rvRepositoryDeleteObject", "q");
    EXPECT_CELL_FAILS(valueOf("top"), "object 'top' cannot be rebuilt: no object with ID 'q' is stored");
    quote("B1", "q", 2);
    EXPECT_EQ(valueOf("top"), 112);

    // A rebuild that fails is tried again.
    call("rvRepositoryDeleteObject", "middle");
    quote("B1", "q", 3);
    EXPECT_CELL_FAILS(valueOf("top"), "object 'top' cannot be rebuilt: no object with ID 'middle' is stored");
    sum("middle", "q", 20);
    EXPECT_EQ(valueOf("top"), 123);

    // The identifier takes the case in which it is stored anew, and still answers to any.
    call("rvRepositoryDeleteObject", "q");
    quote("B1", "Q", 4);
    EXPECT_EQ(call("rvRepositoryListObjectIDs", "q"), "Q");
    EXPECT_EQ(valueOf("top"), 124);
}

TEST_F(Repository, DependantsThatComeAndGoLeaveTheOthersTied) {
    quote("A1", "q", 1);
    sum("twice", "q", "Q"); // the same precedent under two spellings
    sum("b", "q", 10);
    sum("c", "q", 100);
    sum("d", "q", 1000);
    call("rvRepositoryDeleteObject", "twice,c");
    call("rvRepositoryDeleteObject", "q");
    quote("B1", "Q", 2);
    EXPECT_EQ(call("rvRepositoryListObjectIDs", "q"), "Q");
    EXPECT_EQ(call("rvObjectExists", "twice,c"), column({false, false}));
    EXPECT_EQ(valueOf("b"), 12);
    EXPECT_EQ(valueOf("d"), 1002);

    call("rvRepositoryDeleteObject", "b");
    sum("e", "q", 10000);
    quote("B1", "Q", 3);
    EXPECT_EQ(valueOf("d"), 1003);
    EXPECT_EQ(valueOf("e"), 10003);
}

TEST_F(Repository, CyclesAndEndlessChainsEndInAnError) {
    quote("A1", "q", 1);
    run(R"(A2 = ztRelinkableHandleQuote("h", "q")
           A3 = ztCompositeQuote("onHandle", "h", 1, "+")
           A4 = ztRelinkableHandleLinkTo("h", "onHandle"))");
    // The handle is built again on its own link and then linked as its setter said, as in a book entered afresh,
    // where the loop is the library's to refuse.
    quote("A1", "q", 2);
    EXPECT_EQ(call("ztHandleCurrentLink", "h"), "onHandle");
    EXPECT_CELL_FAILS(call("ztQuoteValue", "onHandle"), "defined in terms of itself");

    // `x` entered again on `z`, which stands on `y`, which stands on `x`, would be made from the old `x`: refused by
    // name, and all answer on as before.
    quote("C1", "c", 1);
    callFrom("D1", "ztCompositeQuote", "x", "c", 1, "+");
    sum("y", "x", "c");
    sum("z", "y", "c");
    EXPECT_CELL_FAILS(callFrom("D1", "ztCompositeQuote", "x", "z", "c", "+"), "object 'x' depends on itself");
    quote("C1", "c", 2);
    EXPECT_EQ(column({valueOf("x"), valueOf("y"), valueOf("z")}), column({3, 5, 7}));

    quote("B1", "link0", 0);
    for (int i = 1; i <= 1000; ++i)
        sum("link" + std::to_string(i), "link" + std::to_string(i - 1), 1);
    EXPECT_EQ(valueOf("link1000"), 1000);
    EXPECT_CELL_FAILS(call("ztCompositeQuote", "link1001", "link1000", 1, "+"), "more than 1000 objects");
    // Whatever could be stored can be rebuilt.
    quote("B1", "link0", 1);
    EXPECT_EQ(valueOf("link1000"), 1001);
    EXPECT_EQ(valueOf("link150"), 151);
}

TEST_F(Repository, AChainFollowsItsBaseAndALinkReplacedInTheMiddle) {
    // Link i adds i to the one below, so the top of n links on a base b is b + n(n + 1) / 2.
    constexpr int n = 800;
    constexpr int middle = 400;
    const auto link = [](int i) { return i == 0 ? std::string("base") : "link" + std::to_string(i); };
    const auto enter = [&](int i, const std::string& operation, double operand) {
        callFrom("B" + std::to_string(i), "ztCompositeQuote", link(i), link(i - 1), operand, operation);
    };
    const auto triangle = [](int k) { return k * (k + 1) / 2.0; };
    quote("A1", "base", 0.5);
    for (int i = 1; i <= n; ++i)
        enter(i, "+", i);
    EXPECT_EQ(valueOf(link(n)), 0.5 + triangle(n));
    quote("A1", "base", 2.5);
    EXPECT_EQ(valueOf(link(n)), 2.5 + triangle(n));

    // Before anything is read, the middle link is entered again to subtract 7 instead.
    quote("A1", "base", 4.5);
    enter(middle, "-", 7);
    EXPECT_EQ(valueOf(link(n)), 4.5 + triangle(n) - middle - 7);
    EXPECT_EQ(valueOf(link(middle + 1)), 4.5 + triangle(middle + 1) - middle - 7);

    // As a recalculation does it: each link is entered again over the stale ones above it.
    quote("A1", "base", 1.5);
    for (int i = 1; i <= n; ++i)
        enter(i, "+", i);
    EXPECT_EQ(valueOf(link(n)), 1.5 + triangle(n));
    EXPECT_EQ(valueOf(link(middle)), 1.5 + triangle(middle));

    // `x` stored on `z` would close a circle x, y, z in which only `y` stands on `p`: refused, so that a move of `p`
    // reaches `y` and `z` and leaves `x` as it stands.
    quote("C1", "c", 1);
    quote("C2", "p", 1);
    callFrom("D1", "ztCompositeQuote", "x", "c", 1, "+");
    sum("y", "x", "p");
    sum("z", "y", "c");
    EXPECT_CELL_FAILS(callFrom("D1", "ztCompositeQuote", "x", "z", "c", "+"), "object 'x' depends on itself");
    quote("C2", "p", 2);
    EXPECT_EQ(column({valueOf("x"), valueOf("y"), valueOf("z")}), column({2, 4, 5}));
}

TEST_F(Repository, ARebuildStartsAtTheBottomAndSaysWhatFailedWhere) {
    // Each curve adds one basis point to the forward rates of the one below.
    constexpr int height = 250;
    const int today = serial(2014, 3, 13);
    call("ztSettingsSetEvaluationDate", today);
    callFrom("A1", "ztFlatForward", "c0", 0, "TARGET", 0.01, "Actual/365 (Fixed)");
    for (int i = 1; i <= height; ++i)
        create("ztForwardSpreadedTermStructure", "c" + std::to_string(i), "c" + std::to_string(i - 1), 0.0001);
    const std::string top = "c" + std::to_string(height);
    const auto zeroRate = [&] { return call("ztYieldTSZeroRate", top, today + 730, "Actual/365 (Fixed)"); };
    EXPECT_NEAR(zeroRate().number(), 0.01 + height * 0.0001, 1e-12);

    callFrom("A1", "ztFlatForward", "c0", 0, "TARGET", 0.02, "Actual/365 (Fixed)");
    EXPECT_NEAR(zeroRate().number(), 0.02 + height * 0.0001, 1e-12);

    callFrom("A1", "ztSimpleQuote", "c0", 0.02, 0);
    EXPECT_CELL_FAILS(zeroRate(),
                      "argument 'BaseYieldCurve': 'c0' is an object of class SimpleQuote; it must be an object of "
                      "class YieldTermStructure, or a relinkable handle linked to one - unable to rebuild 'c1', on "
                      "which 'c250' is built");
    callFrom("A1", "ztFlatForward", "c0", 0, "TARGET", 0.03, "Actual/365 (Fixed)");
    EXPECT_NEAR(zeroRate().number(), 0.03 + height * 0.0001, 1e-12);
}

TEST_F(Repository, DumpsGoToTheLog) {
    const ScratchFolder folder;
    quote("A1", "q", 0.5);
    EXPECT_CELL_FAILS(call("rvLogSetFile", folder.file("log"), 9), "argument 'LogLevel': 9 is no log level");
    EXPECT_EQ(call("rvLogFile"), "");
    call("rvLogSetFile", folder.file("log"));
    call("rvRepositoryLogObject", "q#0000");
    EXPECT_CELL_FAILS(call("rvRepositoryLogObject", "NoSuchThing"),
                      "argument 'ObjectId': no object with ID 'NoSuchThing' is stored");
    call("rvRepositoryLogAllObjects");
    call("rvLogSetLevel", 0);

    const std::string log = folder.contents("log");
    EXPECT_THAT(log, HasSubstr("INFO - log dump of object with ID = q\n\nproperty = Permanent            value = 0 "));
    EXPECT_THAT(log, HasSubstr("full object ID = q#0000"));
    EXPECT_THAT(log, HasSubstr("calling ranges:\n\nname: _00000"));
    EXPECT_THAT(log, HasSubstr("resident objects: 1                   \n       object ID: q"));
    EXPECT_THAT(
        log,
        HasSubstr("rvLogSetFile - argument 'LogLevel': 9 is no log level: it must be from 0 (off) to 5 (debug)\n"));
}

TEST_F(Repository, EnumerationsAreListedInByteOrder) {
    EXPECT_THAT(call("rvListEnumeratedTypes").texts(), Contains("enum Zantor::Frequency"));
    EXPECT_EQ(call("rvEnumeratedType", "enum Zantor::BusinessDayConvention"),
              column({"F", "Following", "Indifferent", "MF", "MP", "Modified Following", "Modified Preceding",
                      "ModifiedFollowing", "P", "Preceding", "Unadjusted"}));
    EXPECT_CELL_FAILS(call("rvEnumeratedClass", "enum Zantor::Frequency"),
                      "argument 'EnumId': 'enum Zantor::Frequency' is not among the names that rvListEnumeratedClasses "
                      "lists");

    // Families of library classes go by the name that users see everywhere else.
    EXPECT_EQ(call("rvListEnumeratedClasses"),
              column({"ZantorAddin::ProcessEngineCreator", "ZantorAddin::ProcessTimeStepsEngineCreator",
                      "class Zantor::CmsCouponPricer", "class Zantor::IborCouponPricer", "class Zantor::Interpolation",
                      "class Zantor::Interpolation2D", "class Zantor::Payoff"}));
    EXPECT_EQ(call("rvEnumeratedClass", "class Zantor::CmsCouponPricer"),
              column({"ConundrumByBlack", "ConundrumByNumericalIntegration"}));
    EXPECT_EQ(call("rvEnumeratedClass", "class Zantor::IborCouponPricer"), column({"DummyIborByBlack", "IborByBlack"}));
}

} // namespace
