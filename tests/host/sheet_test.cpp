/*
 * Checks how the text of a sheet becomes entries and formulas, and how values are printed. The
 * parser's tests look at the parsed structure without calculating anything, so functions and cells
 * in them need not exist. Errors are compared with their place, given as sheet, line and column,
 * both counted from 1.
 */
#include "host/parser.hpp"
#include "host/printer.hpp"
#include "tests/support/expectations.hpp"

namespace Host {
namespace {

TEST(SheetParser, ReadsExcelsLiterals) {
    const std::pair<const char*, Value> cases[] = {
        {"-1.5e-3", -0.0015},
        {"+.5", 0.5},
        {"25%", 0.25},
        {R"("say ""#1"", ok")", R"(say "#1", ok)"},
        {R"("")", ""},
        {"true", true},
        {"#DIV/0!", Error::Div0},
        {R"({1, "a"; FALSE, #N/A})", table({{1, "a"}, {false, Error::NA}})},
    };
    // The sign and the percent belong to the literal here: -1.5e-3 is one value, not an operation
    // on one.
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parseFormula(text, "").literal, value) << text;
}

TEST(SheetParser, KeepsRemarksAndQuietMarksForThePrintout) {
    const auto entries = parseSheet("## Title\r\n# aside\n## more\na = {1;2}; #note\nb = a", "s");
    ASSERT_EQ(entries.size(), 2u);
    // Remarks gather until the next entry, which takes them, so the second entry has none; a
    // comment with a single # is dropped.
    EXPECT_EQ(entries[0].remarks, "Title\nmore\n");
    EXPECT_TRUE(entries[0].quiet);
    EXPECT_EQ(entries[1].remarks, "");
    EXPECT_FALSE(entries[1].quiet);
}

TEST(SheetParser, ReadsCallsOverSeveralLinesAmongComments) {
    const auto entries =
        parseSheet("#top\r\n\r\nB2:C2 = f(, g(), # why\n  trueRate, {1;\n 2\n },\n)  # end\nx=$A$1", "s");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].cells, "B2:C2");
    const std::vector<Formula>& arguments = entries[0].formula.arguments;
    // Nothing before the first comma and nothing after the last each count as an omitted argument,
    // while the empty brackets of g() hold none.
    ASSERT_EQ(arguments.size(), 5u);
    EXPECT_EQ(arguments[0].literal, omitted);
    EXPECT_EQ(arguments[1].kind, Formula::Kind::Call);
    EXPECT_TRUE(arguments[1].arguments.empty());
    EXPECT_EQ(arguments[2].name, "trueRate");
    EXPECT_EQ(arguments[2].position, "s:4:3");
    EXPECT_EQ(arguments[3].literal, column({1, 2}));
    EXPECT_EQ(arguments[4].literal, omitted);
    EXPECT_EQ(entries[1].formula.kind, Formula::Kind::Cells);
}

TEST(SheetParser, SaysWhereTheSyntaxIsWrong) {
    // After an operator the formula may go on in the next line, so a missing value is reported
    // there, at 2:1; a missing comma or bracket is reported right behind the last token, as at
    // 1:9.
    const std::pair<std::string, const char*> cases[] = {
        {"= 1", "s:1:1: expected a cell"},
        {"\nA1 1", "s:2:4: expected '='"},
        {"A1 =", "s:1:5: expected a value"},
        {"A1 = 1 2", "s:1:8: expected the end of the line"},
        {"A1 = 1 +\n", "s:2:1: expected a value"},
        {"A1 = (1 + 2", "s:1:12: expected ')'"},
        {"check 1 = 2", "s:1:12: expected 'within'"},
        {"check 1 within 2", "s:1:9: expected '='"},
        {"A1 = f(1\nA2 = 2", "s:1:9: expected ',' or ')'"},
        {"A1 = f(\"x)", "s:1:8: the text has no closing quote"},
        {"A1 = {1,2;3}", "s:1:11: the rows of an array must be equally long"},
        {"A1 = {1,A2}", "s:1:9: expected a number"},
        {"A1 = 3M", "s:1:6: 3M is not a number"},
        {"A1 = 1e999", "s:1:6: 1e999 is not a number"},
        {"A1 = A1:A65537", "s:1:6: A1:A65537 is not a range"},
    };
    for (const auto& example : cases)
        EXPECT_FAILS(parseSheet(example.first, "s"), example.second);

    // The brackets are never closed, so the message also shows that the depth is limited while
    // reading, before the recursion can exhaust the stack.
    std::string deep;
    for (int i = 0; i < 100'000; ++i)
        deep += "f(";
    EXPECT_FAILS(parseFormula(deep, "s"), "nested too deeply");
    EXPECT_FAILS(parseFormula(std::string(100'000, '('), "s"), "nested too deeply");
    EXPECT_FAILS(parseFormula(std::string(100'000, '-') + "1", "s"), "nested too deeply");
    // A flat sum nests nothing, so a limit of its own stops it.
    std::string sum = "1";
    for (int i = 0; i < 100'000; ++i)
        sum += "+1";
    EXPECT_FAILS(parseFormula(sum, "s"), "too many operations in a row");
}

TEST(SheetPrinter, ShowsValuesTablesAndMessages) {
    EXPECT_EQ(showCell("A1", 0.1 + 0.2), "A1 = 0.3\n");
    EXPECT_EQ(showCell("A1", column({"id"})), "A1 = id\n");
    EXPECT_EQ(showCell("A1", Value(Error::Num).withMessage("f - bad")), "A1 = #NUM!\n    ! f - bad\n");
    // Columns are as wide as their widest cell, here 5 and 8; texts stand left and numbers right.
    // A blank at the end of a row leaves no spaces, and an empty line of the message is left out.
    EXPECT_EQ(showCell("t", table({{"Date", "Amount", true}, {7, 1.5, blank}, {Error::Num, -1250.25, "x"}})
                                .withMessage("f - \n\niteration #6 - bad")),
              "t =\n"
              "    Date   Amount    TRUE\n"
              "        7       1.5\n"
              "    #NUM!  -1250.25  x\n"
              "    ! f -\n"
              "    ! iteration #6 - bad\n");
}

} // namespace
} // namespace Host
