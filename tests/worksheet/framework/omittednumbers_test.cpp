// A number left out, blank or #N/A is no 0: without a default it is refused by its name, whoever gives it; with one,
// it takes the default that its page states.

#include "host/excel.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <regex>

using namespace Testing;

namespace {

constexpr const char* omittedStrike = "argument 'Strike': none given: it is omitted or empty";

class OmittedNumbers : public WorksheetTest {
protected:
    OmittedNumbers() {
        call("ztSettingsSetEvaluationDate", serial(2014, 3, 13));
        run(R"X(A1 = ztFlatForward("curve", 0, "TARGET", 0.03, "Actual/365 (Fixed)")
               A2 = ztBTP("bond", , 43525, 4.5%)
               A3 = ztSimpleQuote("quote", 1))X");
    }
};

TEST_F(OmittedNumbers, ANumberWithoutADefaultIsRefusedByItsName) {
    const auto blackFormula = [](const Value& strike) { return std::vector<Value>{"Call", strike, 0.03, 0.2, 1}; };
    expectRefusals({
        {"ztBondAtmRateFromYieldTermStructure",
         {"bond", "curve"},
         "argument 'CleanPrice': none given: it is omitted or empty"},
        {"ztBondYieldFromCleanPrice", {"bond"}, "argument 'CleanPrice': none given"},
        {"ztNormSInv", {}, "argument 'Probability': none given"},
        {"ztBlackConstantVol", {"vol", serial(2014, 3, 13), "TARGET"}, "argument 'Volatility': none given"},
        {"ztBlackFormula", blackFormula(omitted), omittedStrike},
        {"ztBlackFormula", blackFormula(blank), omittedStrike},
        {"ztBlackFormula", blackFormula(Error::NA), omittedStrike},
        // A whole number and a count, as a real.
        {"ztDateNthWeekday", {omitted, "Monday", "March", 2014}, "argument 'Nth': none given"},
        {"ztPrimeNumber", {}, "argument 'N': none given"},
        // A setter of a stored object.
        {"ztSimpleQuoteSetTickValue", {"quote"}, "argument 'Value': none given"},
    });
    EXPECT_EQ(call("rvRepositoryObjectCount"), 3);
}

TEST_F(OmittedNumbers, ANumberThatLoopsIsRefusedLeftOutAndAtABlankInItsRange) {
    // a + d at 0, with neither b nor c.
    call("ztAbcdFunction", "abcd", 0.1, 0, 0, 0.2);
    const auto value = [&](const Value& times) { return call("ztAbcdFunctionInstantaneousValue", "abcd", times); };
    EXPECT_CELL_FAILS(value(omitted), "argument 'U': none given: it is omitted or empty");
    EXPECT_CELL_FAILS(value(blank), "argument 'U': none given");
    const Value partly = value(column({0.0, blank}));
    EXPECT_DOUBLE_EQ(partly.at(0).number(), 0.3);
    EXPECT_EQ(partly.at(1), Error::Num);
    EXPECT_CELL_FAILS(partly, "iteration #1 - argument 'U': blank in row 2, column 1");
}

TEST_F(OmittedNumbers, ANumberWithADefaultTakesItLeftOutBlankOrNotAvailable) {
    for (const Value& left : {Value(omitted), Value(blank), Value(Error::NA)}) {
        call("ztSimpleQuote", "ticked", 1, left);
        EXPECT_EQ(call("ztSimpleQuoteTickValue", "ticked"), 0.0);
    }
}

// A file is read as cells are: a number that it leaves blank takes its default, and one without a default is refused
// by name (see the stored rules).
TEST_F(OmittedNumbers, ANumberThatAFileLeavesBlankTakesItsDefault) {
    excel().liftTextLimit();
    ScratchFolder folder;
    call("ztSimpleQuote", "ticked", 1, 0.125);
    EXPECT_FALSE(call("rvObjectSave", "ticked", folder.file("saved.xml"), true).failed());
    const std::string xml = std::regex_replace(folder.contents("saved.xml"), std::regex("<TickValue>[^<]*</TickValue>"),
                                               "<TickValue> </TickValue>");
    EXPECT_FALSE(call("rvObjectLoadString", xml, true).failed());
    EXPECT_EQ(call("ztSimpleQuoteTickValue", "ticked"), 0.0);
}

} // namespace
