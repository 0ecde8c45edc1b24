// An argument's rule holds on every road to its object: what a cell refuses, a file is refused too, naming the file,
// the object and the argument, and the load changes nothing.

#include "host/excel.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <regex>

using namespace Testing;

namespace {

class StoredRules : public WorksheetTest {
protected:
    StoredRules() {
        call("ztSettingsSetEvaluationDate", serial(2014, 3, 13));
        run(R"X(A1 = ztSimpleQuote("price", 7.9655674554058, 0)
                A2 = ztImpliedStdDevQuote("black", "call", 100, A1, 100, 0.3, 1e-6)
                A3 = ztRelinkableHandleYieldTermStructure("forwarding")
                A4 = ztEuribor("euribor", "6M", A3)
                A5 = ztFraRateHelper("fra", 0.00425, "6M", A4)
                A6 = ztArmijoLineSearch("armijo", 1e-8)
                A7 = ztSimpleQuote("reversion", 0.03, 0)
                A8 = ztConstantSwaptionVolatility("vol", 0, "TARGET", "Following", 0.2, "Actual/365 (Fixed)")
                A9 = ztConundrumPricerByNumericalIntegration("numeric", A8, "Standard", A7, 0, 1, 1e-6)
                B1 = ztDigitalReplication("replication", "Central", 0.0001)
                B2 = ztCapFloorTermVolSurface("surface", 0, "TARGET", "Following", {"1Y"; "18M"}, {2%, 3%, 4%},
                                              {0.3, 0.2, 0.25; 0.32, 0.21, 0.26})
                B3 = ztOptionletStripper1("stripper", B2, A4, 2.5%, 1e-12, 50)
                B4 = ztSimpleQuote("ticked", 5, 0.125)
                B5 = ztBlackConstantVol("blackvol", 41711, "TARGET", 0.2, "Actual/365 (Fixed)"))X");
    }

    /// The file of the objects `ids`, as saved.
    std::string savedFile(const Value& ids) {
        EXPECT_FALSE(call("rvObjectSave", ids, folder.file("saved.xml"), true).failed());
        return folder.contents("saved.xml");
    }

    /// The file of the object `id` alone, with the text of its field `field` replaced by `text`.
    std::string editedFile(const std::string& id, const std::string& field, const std::string& text) {
        const std::string xml = savedFile(id);
        const std::regex element("<" + field + ">[^<]*</" + field + ">");
        EXPECT_TRUE(std::regex_search(xml, element)) << xml;
        return std::regex_replace(xml, element, "<" + field + ">" + text + "</" + field + ">");
    }

    ScratchFolder folder;
};

TEST_F(StoredRules, AFileIsRefusedWhatACellIsRefused) {
    excel().liftTextLimit();
    struct Case {
        const char* id;
        const char* field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"black", "Accuracy", "1", "argument 'Accuracy': 1 is not an accuracy: it must be positive and at most 0.0001"},
        {"black", "Accuracy", "0", "argument 'Accuracy': 0 is not an accuracy"},
        {"fra", "PeriodToStart", "-6M", "argument 'PeriodToStart': -6M is negative"},
        {"armijo", "Epsilon", "-1", "argument 'Epsilon': -1 is negative"},
        {"numeric", "Precision", "1e-17", "argument 'Precision': 1e-17 is not a precision"},
        {"numeric", "Precision", "1", "argument 'Precision': 1 is not a precision"},
        {"replication", "Gap", "0", "argument 'Gap': 0 is not positive"},
        {"replication", "Gap", "1e-30", "argument 'Gap': 1e-30 cannot tell two strikes apart"},
        {"stripper", "MaxIter", "0", "argument 'MaxIter': 0 is too few"},
        {"ticked", "TickValue", "-1", "argument 'TickValue': tick value (-1) must not be negative"},
        {"black", "Strike", "", "argument 'Strike': none given: it is omitted or empty"},
        {"blackvol", "Volatility", "-0.2", "argument 'Volatility': -0.2 is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " with " + c.field + " " + c.text);
        const Value before = call("rvObjectPropertyValues", c.id, c.field);
        const std::string xml = editedFile(c.id, c.field, c.text);
        folder.write("edited.xml", xml);
        const std::string object = std::string("object '") + c.id + "': ";
        EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "edited\\.xml", false, true),
                          "edited.xml: Error processing item 0: " + object + c.message);
        EXPECT_CELL_FAILS(call("rvObjectLoadString", xml, true),
                          "Error deserializing xml : Error processing item 0: " + object + c.message);
        // Loaded over the book, the refused file leaves the object as it was.
        EXPECT_EQ(call("rvObjectPropertyValues", c.id, c.field), before);
    }
    EXPECT_NEAR(call("ztQuoteValue", "black").number(), 0.2, 1e-6);
    EXPECT_EQ(call("ztSimpleQuoteTickValue", "ticked"), 0.125);
}

// A tolerance or count that the integration or search that reads it cannot work with is refused when it is given,
// and not only when a leg or a stripper is priced with it.
TEST_F(StoredRules, ATolerancesOrCountThatNoReaderCanUseIsRefusedWhenStored) {
    const auto pricer = [](const Value& precision) {
        return std::vector<Value>{"p", "vol", "Standard", "reversion", 0, 1, precision};
    };
    const auto stripper = [](const Value& count) {
        return std::vector<Value>{"s", "surface", "euribor", 0.025, 1e-12, count};
    };
    expectRefusals({
        {"ztConundrumPricerByNumericalIntegration", pricer(1e-17), "argument 'Precision': 1e-17 is not a precision"},
        {"ztConundrumPricerByNumericalIntegration", pricer(1e-16),
         "it must be at least 2.22045e-16 and at most 0.0001"},
        {"ztConundrumPricerByNumericalIntegration", pricer(1), "argument 'Precision': 1 is not a precision"},
        {"ztConundrumPricerByNumericalIntegration", pricer(-1e-6), "argument 'Precision'"},
        {"ztDigitalReplication", {"r", "Central", 0}, "argument 'Gap': 0 is not positive"},
        {"ztDigitalReplication", {"r", "Central", -1e-4}, "argument 'Gap': -0.0001 is not positive"},
        // Below the machine epsilon to the power 2/3 the rounding of the replicating rates outweighs their difference.
        {"ztDigitalReplication", {"r", "Central", 1e-16}, "argument 'Gap': 1e-16 cannot tell two strikes apart"},
        {"ztDigitalReplication", {"r", "Sub", 4.5e-16}, "argument 'Gap': 4.5e-16 cannot tell two strikes apart"},
        {"ztDigitalReplication",
         {"r", "Super", 3.6e-11},
         "argument 'Gap': 3.6e-11 cannot tell two strikes apart: the rounding of the two rates that it divides by it "
         "outweighs their difference below the machine epsilon to the power 2/3, 3.66685e-11, so it must be at least "
         "3.67e-11"},
        {"ztOptionletStripper1", stripper(0), "argument 'MaxIter': 0 is too few: a search needs at least 3"},
        {"ztOptionletStripper1", stripper(2), "argument 'MaxIter': 2 is too few"},
        {"ztBlackFormulaImpliedStdDev", {"Call", 100, 100, 7.9655675, 1, 0, 0.3, 1e-6, 0}, "argument 'MaxIter'"},
        {"ztCapFloorImpliedVolatility", {"nothing", 0.01, "forwarding", 0.1, 1e-6, 0}, "argument 'MaxIter'"},
        {"ztBondYieldFromCleanPrice",
         {"nothing", 100, "Actual/360", "Compounded", "Annual", omitted, 1e-10, 0},
         "argument 'MaxIterations': 0 is too few"},
    });
    // The ends of each range are taken.
    create("ztConundrumPricerByNumericalIntegration", "finest", "vol", "Standard", "reversion", 0, 1, 2.3e-16);
    create("ztConundrumPricerByNumericalIntegration", "coarsest", "vol", "Standard", "reversion", 0, 1, 1e-4);
    create("ztOptionletStripper1", "fewest", "surface", "euribor", 0.025, 1e-12, 3);
    // The least gap that the refusal names is taken; the bound itself, shown to six figures, is below it.
    create("ztDigitalReplication", "finestGap", "Central", 3.67e-11);
    EXPECT_CELL_FAILS(call("ztDigitalReplication", "r", "Central", 3.66685e-11), "so it must be at least 3.67e-11");
}

// A cell holds 255 characters: an object under a longer identifier could be named by no cell, nor deleted.
TEST_F(StoredRules, AFileWhoseIdentifierNoCellCanHoldIsRefused) {
    const std::string longest(255, 'q');
    const std::string xml = savedFile(column({"price", "armijo"}));
    const auto withFirstId = [&](const std::string& id) {
        return std::regex_replace(xml, std::regex("<ObjectId>armijo</ObjectId>"), "<ObjectId>" + id + "</ObjectId>");
    };
    folder.write("longest.xml", withFirstId(longest));
    folder.write("longer.xml", withFirstId(longest + "q"));
    folder.write("long.xml", withFirstId(std::string(100'000, 'q')));
    // Escaped, it is no longer than it reads.
    folder.write("escaped.xml", withFirstId(std::string(254, 'q') + "&amp;"));

    const std::string refused = "Error processing item 1: its ObjectId, which begins 'qqqqqqqqqqqqqqqqqqqq', is longer "
                                "than the 255 characters that a cell can hold";
    call("rvRepositoryDeleteAllObjects", true);
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "longer\\.xml"), "longer.xml: " + refused);
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "long\\.xml"), "long.xml: " + refused);
    EXPECT_EQ(call("rvRepositoryObjectCount"), 0);

    EXPECT_EQ(call("rvObjectLoad", folder.path(), "longest\\.xml"), column({"price", longest}));
    EXPECT_EQ(call("rvObjectClassName", longest), "ztArmijoLineSearch");
    EXPECT_FALSE(call("rvRepositoryDeleteObject", longest).failed());
    EXPECT_EQ(call("rvObjectLoad", folder.path(), "escaped\\.xml", false, true),
              column({"price", std::string(254, 'q') + "&"}));
}

} // namespace
