// A rule that other arguments decide on a looped argument, tried on the functions of the trial add-in, since no
// function of the product has one yet: every element is held to it, whether it was converted before the loop or as the
// loop reached it.

#include "tests/support/worksheet.hpp"

using namespace Testing;

namespace {

class LoopedRules : public WorksheetTest {
protected:
    LoopedRules() : WorksheetTest(ZANTOR_TRIAL_PATH) {}
};

// x may not pass a bound, a quote, on the side of a call or put: both are converted after x, in later passes.
TEST_F(LoopedRules, EachElementIsHeldToTheRuleThatOtherArgumentsDecide) {
    const auto bound = [&](double value) { return callFrom("A1", "ztSimpleQuote", "bound", value).text(); };
    bound(1);
    for (const char* function : {"ztTrialBoundedXConvertedFirst", "ztTrialBoundedX"}) {
        SCOPED_TRACE(function);
        EXPECT_EQ(call(function, 0.5, "Call", "bound"), 0.5);
        EXPECT_CELL_FAILS(call(function, 2, "Call", "bound"), "argument 'X': 2 is above the bound 1");
        const Value calls = call(function, column({0.5, 2}), "Call", "bound");
        EXPECT_EQ(calls, column({0.5, Error::Num}));
        EXPECT_CELL_FAILS(calls, "iteration #1 - argument 'X': 2 is above the bound 1");
        const Value puts = call(function, "0.5;2", "Put", "bound");
        EXPECT_EQ(puts, column({Error::Num, 2}));
        EXPECT_CELL_FAILS(puts, "iteration #0 - argument 'X': 0.5 is below the bound 1");
    }
    bound(3);
    for (const char* function : {"ztTrialBoundedXConvertedFirst", "ztTrialBoundedX"})
        EXPECT_EQ(call(function, column({0.5, 2}), "Call", "bound"), column({0.5, 2})) << function;
}

} // namespace
