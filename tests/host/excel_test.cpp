/*
 * Runs sheet text against the simulated Excel with the probe add-in loaded, and tests the
 * workbook's table of names alone. In the fixture's tests a line is parsed, entered in the sheet
 * and answered by the last cell's value; some tests call the add-in directly instead. Excel
 * collects faults over a whole test, so a check that there are none covers every call before it.
 */
#include "host/excel.hpp"
#include "host/sheet.hpp"
#include "tests/support/expectations.hpp"

#include <gmock/gmock.h>

namespace Host {
namespace {

using ::testing::ElementsAre, ::testing::HasSubstr, ::testing::IsEmpty;

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(excel.open()); }

    // Entries go in one at a time and in order, so a line can read the cells of those above it;
    // only the last value comes back.
    Value run(const std::string& lines) {
        Value last;
        for (const Entry& entry : parseSheet(lines, "test"))
            last = sheet.enter(entry);
        return last;
    }
    // The prefix takes five characters, so errors in the formula are placed from column 6 on.
    Value eval(const std::string& formula) { return run("Z9 = " + formula); }

    // Must stay above the sheet, which is built from it: members are made in the order of their
    // declaration.
    Excel excel{PROBE_PATH};
    Sheet sheet{excel};
};

TEST_F(HostTest, PassesArgumentsByTheirLetters) {
    // The probe writes the number times ten, so 0.5 gives 5; -7.9 loses its fraction towards zero;
    // the array ends the text with its 3 rows and its last value, 6.
    EXPECT_EQ(eval(R"(letters("a", 0.5, -7.9, TRUE, {1,2;3,4;5,6}))"), "a 5 -7 1 3 6");
    EXPECT_EQ(eval(R"(LETTERS(1.5, "2", TRUE, "false", 8))"), "1.5 20 1 0 1 8");
    EXPECT_EQ(eval("letters(, A1)"), " 0 0 0 1 0");

    // Each list spoils one argument: 2147483648, for one, is just past the largest 32-bit integer.
    for (const char* arguments :
         {"#N/A", "{1,2}", R"(, "x")", ", , 2147483648", R"(, , , "yes")", R"(, , , , {1,"2"})"})
        EXPECT_EQ(eval(std::string("letters(") + arguments + ')'), Error::Value) << arguments;
    // One character more than the 255 that a text may have.
    EXPECT_EQ(excel.call(vba, "letters", {std::string(256, 'x')}), Error::Value);
    EXPECT_EQ(eval("nothing()"), Error::Name);
    EXPECT_FAILS(eval("ownText(1)"), "test:1:6: too many arguments");
    EXPECT_THAT(excel.faults(), IsEmpty());
}

TEST_F(HostTest, Coerces) {
    const struct {
        Value from;
        int type;
        Value to;
    } cases[] = {
        {blank, xltypeNum, 0},
        {blank, xltypeStr, ""},
        {omitted, xltypeBool, false},
        {" 12 ", xltypeInt, 12},
        {"40000", xltypeInt, Error::Num},
        {"1x", xltypeNum, Error::Num},
        {1.0 / 3, xltypeStr, "0.333333333333333"},
        {Error::Div0, xltypeStr, Error::Num},
        {omitted, xltypeMulti, column({blank})},
        {row({"a", 2}), xltypeStr, "a"},
    };
    // A failed coercion gives #NUM!, even from #DIV/0!; 40000 fails because an xltypeInt has 16
    // bits.
    for (const auto& [from, type, to] : cases)
        EXPECT_EQ(excel.call(vba, "coerced", {from, type}), to) << from;
    EXPECT_THAT(excel.faults(), IsEmpty());
}

TEST_F(HostTest, CalculatesOperatorsAsExcelDoes) {
    const std::pair<const char*, Value> cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"2 - 3 - 4", -5},
        {"12 / 3 / 2", 2},
        {"-(2 + 1) * 2", -6},
        {"-2 * -3", 6},
        {"50% * 4", 2},
        {"\"2\" + TRUE", 3},
        {"1 / 0", Error::Div0},
        {"1 + #N/A", Error::NA},
        {"\"x\" * 2", Error::Value},
        {"{1,2} + 1", Error::Value},
        {"1E308 * 10", Error::Num},
    };
    for (const auto& [formula, expected] : cases)
        EXPECT_EQ(eval(formula), expected) << formula;
    // The argument is calculated before the call: 0.5 * 3 is 1.5, which the probe shows as 15.
    EXPECT_EQ(run("A1 = 0.5\nA2 = letters(\"a\", A1 * 3)"), "a 15 0 0 1 0");
}

TEST_F(HostTest, ChecksThatTwoFormulasAgreeWithinATolerance) {
    EXPECT_EQ(run("check 0.1 + 0.2 = 0.3 within 1e-15"), true);
    // A difference equal to the tolerance still agrees.
    EXPECT_EQ(run("check 1 = 2 within 1"), true);
    const Value failed = run("A1 = 1\ncheck A1 * 3 = 3.5 within 0.25");
    EXPECT_EQ(failed, Error::Value);
    EXPECT_EQ(failed.message(), "test:2:1: 3 and 3.5 differ by more than 0.25");
    // An error in a compared formula is the check's own result, not #VALUE!.
    EXPECT_EQ(run("check 1 / 0 = 1 within 1"), Error::Div0);
}

TEST_F(HostTest, KeepsCellsAndKnowsTheCaller) {
    // The array has two rows for three cells, so A3 is filled with #N/A.
    EXPECT_EQ(run("A1:A3 = {1;2} \n B1 = \"b\" \n C1 = coerced(A1:B3, 64)"),
              table({{1, "b"}, {2, blank}, {Error::NA, blank}}));
    // Names ignore case, so FIRST reads what First was given; a named cell lies in column 256.
    EXPECT_EQ(run("first = callerText() \n First = callerText() \n A1 = FIRST"), "[Book1.xlsx]Sheet1!R1C256");
    EXPECT_FAILS(eval("coerced(second)"), "test:1:14: no earlier cell is named second");

    excel.workbook().rename("P&L.xls", "Jo's");
    EXPECT_EQ(run("AB2:AC3 = callerText()"), "'[P&L.xls]Jo''s'!R2C28:R3C29");
    // The last argument is the number of calls let through first: the second one fails, and the
    // third works again.
    excel.failCallback(xlfCaller, xlretFailed, 1);
    EXPECT_TRUE(eval("callerText()").isText());
    EXPECT_EQ(eval("callerText()"), Error::Num);
    EXPECT_TRUE(eval("callerText()").isText());
}

TEST_F(HostTest, FreesResultsAndReportsRecordsThatAreLeakedOrFreedTwice) {
    EXPECT_EQ(eval("ownText()"), "mine");
    EXPECT_EQ(eval("textsNotFreed()"), 0);
    eval("freeName(1)");
    EXPECT_THAT(excel.faults(), IsEmpty());
    // Faults are kept in the order in which they arise: first the double release, then the leak.
    eval("freeName(2)");
    eval("freeName(0)");
    EXPECT_THAT(excel.faults(), ElementsAre(HasSubstr("freed twice"), HasSubstr("never freed")));
}

TEST_F(HostTest, OpensTheWizard) {
    EXPECT_EQ(eval("inWizard()"), false);
    excel.setWizardOpen(true);
    EXPECT_EQ(eval("inWizard()"), true);
}

TEST(Workbook, NamesFollowTheirCells) {
    Workbook book;
    book.defineName("Mine", area("B2"));
    book.defineName("_00000", area("B2"));
    EXPECT_EQ(book.nameOf(area("B2")), "Mine");
    // Defining the name again moves it, so B2 falls back to its other name.
    book.defineName("Mine", area("C3"));
    EXPECT_EQ(book.nameOf(area("B2")), "_00000");
    EXPECT_EQ(book.readReference(*book.definition("MINE")), area("C3"));

    // A name outlives its cells: its definition turns into #REF!, which reads as no area, until
    // the name itself is deleted.
    book.deleteCells(area("A1:B9"));
    EXPECT_EQ(book.definition("_00000"), "=[Book1.xlsx]Sheet1!#REF!");
    EXPECT_FALSE(book.readReference(*book.definition("_00000")));
    EXPECT_TRUE(book.deleteName("_00000"));
    EXPECT_THAT(book.names(), ElementsAre("Mine"));
}

TEST(Workbook, EveryAreaKeepsItsNameWhileOthersGo) {
    // Enough areas that they collide in the table, and removals that leave gaps inside its runs.
    Workbook book;
    constexpr int count = 3000;
    const auto name = [](int i) { return "n" + std::to_string(i); };
    // Asks both ways, since the two can differ: a name whose cell is deleted is still defined but
    // no longer found from the area.
    const auto expectNames = [&](auto named, auto defined) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(book.nameOf(Area::cell(i, 1)), named(i) ? std::optional<std::string_view>(name(i)) : std::nullopt)
                << i;
            ASSERT_EQ(book.definition(upperCase(name(i))).has_value(), defined(i)) << i;
        }
    };
    for (int i = 0; i < count; ++i)
        book.defineName(name(i), Area::cell(i, 1));
    for (int i = 0; i < count; i += 3)
        EXPECT_TRUE(book.deleteName(name(i)));
    const auto kept = [](int i) { return i % 3 != 0; };
    expectNames(kept, kept);

    // These are the cells of i from 0 to 999; the cells below them keep their places.
    book.deleteCells(area("B1:B1000"));
    expectNames([](int i) { return i >= 1000 && i % 3 != 0; }, kept);
    // Defines deleted, broken and intact names alike; the count at the end shows that none is held
    // twice.
    for (int i = 0; i < count; ++i)
        book.defineName(name(i), Area::cell(i, 1));
    const auto all = [](int) { return true; };
    expectNames(all, all);
    EXPECT_EQ(book.names().size(), count);
}

} // namespace
} // namespace Host
