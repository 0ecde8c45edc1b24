// The engine an instrument is set with, seen from cells of the trial add-in, whose option counts the times it is asked
// whether an engine can price it.

#include "tests/support/closedforms.hpp"
#include "tests/support/worksheet.hpp"

namespace {

using namespace Testing;

/// Spot 100, rate 5 %, no dividends and a volatility of 20 %; a call struck at 100 a year away, which counts.
class EngineCells : public WorksheetTest {
protected:
    EngineCells() : WorksheetTest(ZANTOR_TRIAL_PATH) {
        run(R"(
            today = ztSettingsSetEvaluationDate(41000)
            vol = ztBlackConstantVol("vol", 41000, "TARGET", 20%)
            process = ztGeneralizedBlackScholesProcess("process", vol, 100, , 41000, 5%, 0)
            call = ztStrikedTypePayoff("call", "Vanilla", "Call", 100)
            european = ztEuropeanExercise("european", 41365)
            curve = ztFlatForward("curve", 0, "TARGET", 5%)
            option = ztTrialCountingOption("option", call, european)
        )");
    }

    double checks() { return call("ztTrialEngineChecks", "option").number(); }
};

// Setter cells that hand an instrument engines of one class, again and again as a book's cells do at each
// recalculation, ask it once whether that class can price it. An engine of another class is asked of afresh: one that
// cannot price the instrument is refused from the cell that had set an engine that could, at every recalculation,
// and changes nothing, not even which class the instrument knows it is priced on.
TEST_F(EngineCells, AnInstrumentAsksOnceWhetherEnginesOfAClassCanPriceIt) {
    const std::string analytic[] = {create("ztPricingEngine", "", "AE", "process"),
                                    create("ztPricingEngine", "", "AE", "process")};
    EXPECT_EQ(checks(), 0);
    for (int recalculation = 0; recalculation < 3; ++recalculation) {
        EXPECT_EQ(callFrom("B1", "ztInstrumentSetPricingEngine", "option", analytic[0]), true);
        EXPECT_EQ(callFrom("B2", "ztInstrumentSetPricingEngine", "option", analytic[1]), true);
    }
    EXPECT_EQ(checks(), 1);
    const Value value = call("ztInstrumentNPV", "option");
    EXPECT_NEAR(value.number(), blackScholesMerton(1, 100, 100, 0.05, 0.0, 0.2, 1.0), 1e-10);

    const std::string swaps = create("ztDiscountingSwapEngine", "", "curve");
    for (int recalculation = 0; recalculation < 2; ++recalculation) {
        EXPECT_CELL_FAILS(callFrom("B1", "ztInstrumentSetPricingEngine", "option", swaps),
                          "argument 'PricingEngine': wrong engine type");
        EXPECT_EQ(checks(), 2 + recalculation);
        EXPECT_EQ(call("ztInstrumentNPV", "option"), value);
    }
    EXPECT_EQ(callFrom("B1", "ztInstrumentSetPricingEngine", "option", analytic[0]), true);
    EXPECT_EQ(checks(), 3);

    EXPECT_EQ(callFrom("B2", "ztInstrumentSetPricingEngine", "option", create("ztPricingEngine", "", "I", "process")),
              true);
    EXPECT_EQ(checks(), 4);
    EXPECT_NEAR(call("ztInstrumentNPV", "option").number(), value.number(), 1e-4);
}

} // namespace
