#include "tests/support/reload.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <cmath>

using namespace Testing;

namespace {

class SwapCells : public WorksheetTest {
protected:
    SwapCells() {
        call("ztSettingsSetEvaluationDate", today);
        create("ztSimpleQuote", "rate", 0.03, 0);
        create("ztFlatForward", "curve", 0, "TARGET", "rate", "Actual/365 (Fixed)");
        create("ztDiscountingSwapEngine", "engine", "curve");
        create("ztEuribor", "euribor", "6M", "curve");
        create("ztEonia", "eonia", "curve");
        create("ztSchedule", "annual", spot, end, "1Y", "TARGET");
        create("ztSchedule", "semiannual", spot, end, "6M", "TARGET");
    }

    double discount(int date) const { return std::exp(-0.03 * (date - today) / 365); }
    double number(const std::string& function, const std::string& id) { return call(function, id).number(); }

    /// The figures of a one-year swap on 100 that receives 2 % on Actual/365 against its index plus 0.1 %.
    void expectReceiver(const std::string& prefix, const std::string& floating, double floatingAnnuity) {
        EXPECT_CELL_FAILS(call(prefix + "FairRate", "swap"), "null pricing engine");
        call("ztInstrumentSetPricingEngine", "swap", "engine");

        const double annuity = 100 * discount(end);
        const double floatingValue = 100 * (discount(spot) - discount(end)) + 0.001 * floatingAnnuity;
        const double npv = 0.02 * annuity - floatingValue;
        const std::pair<std::string, double> figures[] = {{"Nominal", 100},
                                                          {"FixedRate", 0.02},
                                                          {"Spread", 0.001},
                                                          {"FixedLegNPV", 0.02 * annuity},
                                                          {"FixedLegBPS", 1e-4 * annuity},
                                                          {floating + "LegNPV", -floatingValue},
                                                          {floating + "LegBPS", -1e-4 * floatingAnnuity},
                                                          {"FairRate", floatingValue / annuity},
                                                          {"FairSpread", 0.001 + npv / floatingAnnuity}};
        for (const auto& [name, expected] : figures)
            EXPECT_NEAR(number(prefix + name, "swap"), expected, 1e-12) << name;
        EXPECT_NEAR(number("ztInstrumentNPV", "swap"), npv, 1e-12);
        EXPECT_EQ(call(prefix + "FixedDayCount", "swap"), "Actual/365 (Fixed)");
        EXPECT_EQ(call(prefix + "FixedLegAnalysis", "swap").at(1, 11), 0.02);
        EXPECT_EQ(call(prefix + floating + "LegAnalysis", "swap").at(1, 16), 0.001);
    }

    const int today = serial(2014, 3, 13);
    const int spot = serial(2014, 3, 17);
    const int middle = serial(2014, 9, 17);
    const int end = serial(2015, 3, 17);
};

TEST_F(SwapCells, AVanillaSwapTellsItsTermsAndValues) {
    create("ztVanillaSwap", "swap", "receiver", omitted, "annual", 0.02, "Actual/365 (Fixed)", "semiannual", "euribor",
           0.001, "Actual/360", "Modified Preceding");
    EXPECT_EQ(call("ztVanillaSwapType", "swap"), "Receiver");
    EXPECT_EQ(call("ztVanillaSwapFloatingDayCount", "swap"), "Actual/360");
    EXPECT_EQ(call("ztVanillaSwapPaymentConvention", "swap"), "Modified Preceding");
    expectReceiver("ztVanillaSwap", "Floating", 100 * (184 * discount(middle) + 181 * discount(end)) / 360);
}

TEST_F(SwapCells, AnOvernightSwapTellsItsTermsAndValues) {
    create("ztOvernightIndexedSwap", "swap", "Receiver", 100, "annual", 0.02, "Actual/365 (Fixed)", "eonia", 0.001);
    EXPECT_EQ(call("ztOvernightIndexedSwapType", "swap"), "-1");
    expectReceiver("ztOvernightIndexedSwap", "Overnight", 100 * 365 * discount(end) / 360);
    EXPECT_CELL_FAILS(call("ztOvernightIndexedSwap", "bad", omitted, omitted, "annual", 0.02, "Actual/360", "eonia"),
                      "argument 'Nominal': none given");
}

// One discounting engine values swaps of every kind, of one leg or two, each as on an engine of its own, in either
// order.
TEST_F(SwapCells, AnEngineSharedBySwapsOfEachKindValuesEachAsAlone) {
    create("ztLeg", "flow", 100, middle);
    const std::string swaps[] = {
        create("ztVanillaSwap", "vanilla", "receiver", omitted, "annual", 0.02, "Actual/365 (Fixed)", "semiannual",
               "euribor", 0.001, "Actual/360", "Modified Preceding"),
        create("ztOvernightIndexedSwap", "overnight", "Payer", 100, "annual", 0.02, "Actual/365 (Fixed)", "eonia"),
        create("ztSwap", "legs", "flow", true),
    };
    expectEachAsAloneOnOneEngine({{"vanilla", swaps[0]}, {"overnight", swaps[1]}, {"legs", swaps[2]}},
                                 [&] { return create("ztDiscountingSwapEngine", "", "curve"); });
    EXPECT_CELLS_NEAR(call("ztInstrumentNPV", swaps[2]), {-100 * discount(middle)}, 1e-12);
}

// An engine of another family is refused by name wherever an instrument is given one, by a builder or the setter,
// and nothing is stored: before, the builders stored an instrument that failed each valuation with "wrong argument
// type", as did an instrument whose engine was replaced under its name by one of another family.
TEST_F(SwapCells, AnEngineOfAnotherFamilyIsRefusedByName) {
    const std::string bonds = create("ztBondEngine", "bonds", "curve");
    const std::string caps = create("ztBlackCapFloorEngine2", "caps", "curve", 0.2, 0.0, "Actual/360");
    const std::string swaptions = create("ztBlackSwaptionEngine2", "swaptions", "curve", 0.2, 0.0, "Actual/360");
    create("ztEuriborSwapIsdaFixA", "index", "2Y", "curve", "curve");
    create("ztMakeVanillaSwap", "swap", "2Y", "euribor", 0.02, "0D", omitted, omitted, "engine");
    const std::string wrong = "argument 'PricingEngineID': wrong engine type";
    expectRefusals({
        {"ztMakeVanillaSwap", {"bad", "2Y", "euribor", 0.02, "0D", omitted, omitted, caps}, wrong},
        {"ztMakeVanillaSwap", {"bad", "2Y", "euribor", omitted, "0D", omitted, omitted, swaptions}, wrong},
        {"ztMakeIMMSwap", {"bad", "2Y", "euribor", 0.02, omitted, omitted, omitted, bonds}, wrong},
        {"ztMakeCapFloor", {"bad", "Cap", "2Y", "euribor", 0.02, "0D", bonds}, wrong},
        {"ztMakeCapFloor", {"bad", "Floor", "2Y", "euribor", 0.02, "0D", swaptions}, wrong},
        {"ztMakeSwaption", {"bad", "index", "1Y", 0.02, caps}, wrong},
        {"ztMakeSwaption", {"bad", "index", "1Y", 0.02, "engine"}, wrong},
        {"ztInstrumentSetPricingEngine", {"swap", bonds}, "argument 'PricingEngine': wrong engine type"},
    });
    EXPECT_EQ(call("ztInstrumentNPV", "swap"),
              call("ztInstrumentNPV",
                   create("ztMakeVanillaSwap", "again", "2Y", "euribor", 0.02, "0D", omitted, omitted, "engine")));

    // An engine replaced in its cell by one of another family is not taken on: the swap says why until its engine's
    // name holds a swap engine again.
    callFrom("B1", "ztDiscountingSwapEngine", "held", "curve");
    call("ztInstrumentSetPricingEngine", "swap", "held");
    const Value value = call("ztInstrumentNPV", "swap");
    callFrom("B1", "ztBondEngine", "held", "curve");
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "swap"),
                      "wrong engine type; 'swap' is set with 'held', which is now an object of class BondEngine");
    callFrom("B1", "ztDiscountingSwapEngine", "held", "curve");
    EXPECT_EQ(call("ztInstrumentNPV", "swap"), value);
}

TEST_F(SwapCells, BuildersFindTheirDatesAndStrikeAtTheMoney) {
    const struct {
        std::string swap;
        int start, maturity;
    } cases[] = {{create("ztMakeVanillaSwap", "a", "2Y", "euribor", omitted, "1Y", omitted, 0.001, "engine"), end,
                  serial(2017, 3, 17)},
                 {create("ztMakeIMMSwap", "b", "2Y", "euribor", omitted, omitted, omitted, 0.001, "engine"),
                  serial(2014, 3, 19), serial(2016, 3, 16)},
                 {create("ztMakeOIS", "c", "6M", "eonia", omitted, "6M", omitted, 0.001), middle, end},
                 {create("ztMakeDatedOIS", "d", spot, middle, "eonia"), spot, middle}};
    for (const auto& c : cases) {
        EXPECT_EQ(call("ztSwapStartDate", c.swap), c.start) << c.swap;
        EXPECT_EQ(call("ztSwapMaturityDate", c.swap), c.maturity) << c.swap;
        EXPECT_NEAR(number("ztInstrumentNPV", c.swap), 0.0, 1e-15) << c.swap;
    }
    EXPECT_EQ(call("ztVanillaSwapFixedDayCount", "a"), "30/360 (Bond Basis)");
    EXPECT_EQ(call("ztVanillaSwapSpread", "b"), 0.001);
    EXPECT_EQ(call("ztOvernightIndexedSwapSpread", "c"), 0.001);

    create("ztEuriborSwapIsdaFixA", "index", "5Y", "curve", "curve");
    create("ztVanillaSwapFromSwapIndex", "underlying", "index", today + 7);
    EXPECT_EQ(call("ztVanillaSwapFairRate", "underlying"), call("ztIndexFixing", "index", today + 7));
    expectRefusals({{"ztVanillaSwapFromSwapIndex",
                     {"sunday", "index", today + 3},
                     "argument 'FixingDate': Sunday March 16th, 2014 is not a business day of the index's fixing "
                     "calendar, TARGET"},
                    {"ztVanillaSwapFromSwapIndex",
                     {"late", "index", serial(2198, 6, 5)},
                     "argument 'FixingDate': no answer at June 5th, 2198: year 2203 out of bounds"}});

    call("ztSettingsSetEvaluationDate", serial(2013, 3, 14));
    create("ztMakeDatedOIS", "reservePeriod", omitted, omitted, "eonia");
    EXPECT_EQ(call("ztSwapStartDate", "reservePeriod"), serial(2013, 4, 10));
    EXPECT_EQ(call("ztSwapMaturityDate", "reservePeriod"), serial(2013, 5, 8));
}

TEST_F(SwapCells, ASwapOfLegsNumbersThemFromZero) {
    create("ztLeg", "near", 1, spot);
    create("ztFixedRateLeg", "far", omitted, 100, "annual", 0.02, "Actual/365 (Fixed)");
    create("ztSwap", "swap", column({"near", "far"}), column({false, true}));
    call("ztInstrumentSetPricingEngine", "swap",
         create("ztDiscountingSwapEngine", "late", "curve", false, spot, middle));

    EXPECT_EQ(call("ztSwapLegNPV", "swap", 0), 0);
    EXPECT_CELLS_NEAR(call("ztSwapLegNPV", "swap", 1), {-2 * discount(end) / discount(middle)}, 1e-14);
    EXPECT_CELLS_NEAR(call("ztSwapLegBPS", "swap", 1), {-0.01 * discount(end) / discount(middle)}, 1e-14);
    EXPECT_EQ(call("ztSwapLegAnalysis", "swap", 1), call("ztLegFlowAnalysis", "far"));
    EXPECT_EQ(call("ztLegMaturityDate", create("ztLegFromSwap", "again", "swap", 1)), end);
    EXPECT_EQ(call("ztInstrumentValuationDate", "swap"), middle);
    EXPECT_EQ(call("ztInstrumentIsExpired", "swap"), false);
    EXPECT_CELL_FAILS(call("ztInstrumentErrorEstimate", "swap"), "error estimate not provided");
    EXPECT_CELL_FAILS(call("ztInstrumentResults", "swap", "vega"),
                      "argument 'ResultType': no answer at vega: vega not provided");
    EXPECT_CELL_FAILS(call("ztSwapLegBPS", "swap", 2.5),
                      "argument 'LegNumber': no answer at 2: the swap has no leg 2: its 2 are numbered from 0");
    EXPECT_CELL_FAILS(call("ztSwapLegBPS", "swap", -1), "'LegNumber': negative value (-1) not allowed");
    EXPECT_CELL_FAILS(call("ztVanillaSwapFairRate", "swap"),
                      "'swap' is an object of class Swap; it must be an object of class VanillaSwap");
}

// An engine's NpvDate is its own: past the end of the curve that it discounts on, the valuation says so by that date,
// and answers once the curve reaches it.
TEST_F(SwapCells, AnEnginesNpvDatePastItsCurveIsNamed) {
    create("ztDiscountCurve", "short", column({today, today + 365}), column({1, 0.97}));
    create("ztRelinkableHandleYieldTermStructure", "handle", "curve");
    create("ztLeg", "flow", 100, middle);
    create("ztSwap", "swap", "flow", true);
    call("ztInstrumentSetPricingEngine", "swap",
         create("ztDiscountingSwapEngine", "late", "handle", omitted, omitted, today + 400));
    EXPECT_NEAR(number("ztInstrumentNPV", "swap"), -100 * discount(middle) / discount(today + 400), 1e-12);

    call("ztRelinkableHandleLinkTo", "handle", "short");
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "swap"),
                      "npv date (April 17th, 2015) is past the discount curve's last date (March 13th, 2015)");
    call("ztExtrapolatorEnableExtrapolation", "short", true);
    // Log-linear in the discount factor: 0.97 to the power of the time.
    EXPECT_NEAR(number("ztInstrumentNPV", "swap"), -100 * std::pow(0.97, (middle - today) / 365.0 - 400 / 365.0),
                1e-12);
}

TEST_F(SwapCells, TheSwapOfAHelperFollowsItsQuoteAndItsDiscountingCurve) {
    create("ztSimpleQuote", "quote", 0.02, 0);
    create("ztRelinkableHandleYieldTermStructure", "discounting", create("ztFlatForward", "old", 0, "TARGET", 0.5));
    create("ztSwapRateHelper2", "swapHelper", "quote", "1Y", "TARGET", "Annual", "Following", "Actual/365 (Fixed)",
           "euribor", 0, "0D", "discounting");
    create("ztOISRateHelper", "oisHelper", 2, "2Y", "quote", "eonia");
    call("ztYieldTSDiscount",
         create("ztPiecewiseYieldCurve", "fitted", 0, "TARGET", column({"swapHelper", "oisHelper"})), spot);
    create("ztVanillaSwapFromSwapRateHelper", "swap", "swapHelper");
    create("ztOvernightIndexedSwapFromOISRateHelper", "ois", "oisHelper");
    for (const double quote : {0.02, 0.025}) {
        call("ztSimpleQuoteSetValue", "quote", quote);
        EXPECT_NEAR(number("ztVanillaSwapFairRate", "swap"), quote, 1e-10);
        EXPECT_NEAR(number("ztOvernightIndexedSwapFairRate", "ois"), quote, 1e-10);
    }

    call("ztRelinkableHandleLinkTo", "discounting", "curve");
    EXPECT_NEAR(number("ztInstrumentNPV", "swap"), 0.025 * discount(end), 1e-10);
    // The handle's own cell names the curve that it was built on: deleted, the swap fails naming it, as it would in
    // a book entered afresh.
    call("rvRepositoryDeleteObject", "old");
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "swap"), "no object with ID 'old' is stored");
}

// A helper's swap is discounted and forecast on the curve fitted to the helper, which it has only once that curve is
// fitted.
TEST_F(SwapCells, TheSwapOfAHelperIsValuedOnceItsCurveIsFitted) {
    create("ztSimpleQuote", "quote", 0.02, 0);
    create("ztOISRateHelper", "oisHelper", 2, "2Y", "quote", "eonia");
    create("ztOISRateHelper", "lone", 2, "2Y", "quote", "eonia");
    create("ztSwapRateHelper2", "swapHelper", "quote", "1Y", "TARGET", "Annual", "Following", "Actual/365 (Fixed)",
           "euribor", 0, "0D");
    create("ztPiecewiseYieldCurve", "fitted", 0, "TARGET", column({"swapHelper", "oisHelper"}));
    const char* empty = "discounting term structure handle is empty";
    for (const auto& [function, helper] : {std::pair{"ztOvernightIndexedSwapFromOISRateHelper", "oisHelper"},
                                           {"ztOvernightIndexedSwapFromOISRateHelper", "lone"},
                                           {"ztVanillaSwapFromSwapRateHelper", "swapHelper"}})
        EXPECT_CELL_FAILS(call("ztInstrumentNPV", create(function, std::string(helper) + "Swap", helper)), empty);

    call("ztYieldTSDiscount", "fitted", end);
    EXPECT_NEAR(number("ztOvernightIndexedSwapFairRate", "oisHelperSwap"), 0.02, 1e-10);
    EXPECT_NEAR(number("ztVanillaSwapFairRate", "swapHelperSwap"), 0.02, 1e-10);
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "loneSwap"), empty);
}

TEST_F(SwapCells, AnFraValuesOnItsOwnDiscountCurve) {
    create("ztFlatForward", "zero", 0, "TARGET", 0.0);
    create("ztFRA", "fra", middle, end, "Short", 0.02, 360, "euribor", "zero");
    const double growth = discount(middle) / discount(end);
    EXPECT_NEAR(number("ztFRAforwardRate", "fra"), (growth - 1) * 360 / 181, 1e-14);
    EXPECT_NEAR(number("ztFRAforwardValue", "fra"), 360 * growth, 1e-12);
    EXPECT_NEAR(number("ztFRAspotValue", "fra"), 360 * growth, 1e-12);
    EXPECT_NEAR(number("ztInstrumentNPV", "fra"), 360 + 0.02 * 181 - 360 * growth, 1e-12);
}

TEST_F(SwapCells, NothingToExchangeIsRefusedAndNotPricedAtZero) {
    create("ztLeg", "near", 1, spot);
    expectRefusals({
        {"ztMultiPhaseLeg", {"phases"}, "argument 'LegIDs': none given: it is omitted or empty"},
        {"ztMultiPhaseLeg", {"phases", column({blank, blank})}, "'LegIDs': none given: it is omitted or empty"},
        {"ztSwap", {"swap"}, "argument 'LegIDs': none given: it is omitted or empty"},
        {"ztSwap",
         {"swap", column({"near", blank, "near"}), column({true, false, true})},
         "argument 'Payer': 3 given, where LegIDs has 2 legs: they must match"},
        {"ztFRA",
         {"fra", middle, middle, "Short", 0.02, 360, "euribor", "curve"},
         "argument 'MaturityDate': September 17th, 2014 is on ValueDate, September 17th, 2014: it must be after it"},
        {"ztFRA",
         {"fra", end, middle, "Long", 0.02, 360, "euribor", "curve"},
         "argument 'MaturityDate': September 17th, 2014 is before ValueDate, March 17th, 2015: it must be after it"},
    });
    EXPECT_EQ(call("ztLegFlowAnalysis", create("ztMultiPhaseLeg", "phases", "near")),
              call("ztLegFlowAnalysis", "near"));
}

// A swap or a cap that would last no time is refused when built.
TEST_F(SwapCells, BuildersRefuseTenorsThatLastNoTime) {
    expectRefusals({
        {"ztMakeVanillaSwap",
         {"bad", "0Y", "euribor", omitted, "1Y", omitted, 0.001, "engine"},
         "argument 'SwapTenor': 0Y is not positive"},
        {"ztMakeIMMSwap", {"bad", "-2Y", "euribor"}, "argument 'SwapTenor': -2Y is not positive"},
        {"ztMakeOIS", {"bad", "0D", "eonia"}, "argument 'SwapTenor': 0D is not positive"},
        {"ztMakeCapFloor", {"bad", "Cap", "-1Y", "euribor", 0.02, "0D"}, "argument 'Length': -1Y is not positive"},
    });
}

// A negative forward start builds a swap that started in the past, a seasoned one: its coupons that fixed before
// today pay the index's fixings. On Thursday 13 March 2014 the spot date of USD Libor is two London business days on,
// Monday 17 March; a month before is Monday 17 February 2014, a London business day, where the swap starts. Its first
// floating period ends three months on, on Saturday 17 May, rolled to Monday 19 May (91 days), and fixed two London
// business days before its start, on Thursday 13 February; the second ends on Sunday 17 August, rolled to Monday 18
// August (91 days), and fixes on Thursday 15 May. The fixed leg pays a year on, on Tuesday 17 February 2015, 360 days
// on 30/360.
// Left out, a forward start is 0D: the swap starts on its index's spot date, and a cap leaves out its first caplet,
// which fixes today.
TEST_F(SwapCells, AnOmittedForwardStartIsNone) {
    create("ztMakeVanillaSwap", "swap", "1Y", "euribor", 0.02, omitted, omitted, omitted, "engine");
    create("ztMakeOIS", "ois", "1Y", "eonia", 0.01);
    create("ztBlackCapFloorEngine2", "black", "curve", 0.2);
    create("ztMakeCapFloor", "cap", "Cap", "1Y", "euribor", 0.02, omitted, "black");
    for (const char* swap : {"swap", "ois"}) {
        EXPECT_EQ(call("ztSwapStartDate", swap), spot) << swap;
        EXPECT_EQ(call("ztSwapMaturityDate", swap), end) << swap;
    }
    EXPECT_EQ(call("ztCapFloorStartDate", "cap"), middle);
    EXPECT_EQ(call("ztCapFloorMaturityDate", "cap"), end);
    create("ztMakeCapFloor", "none", "Cap", "1Y", "euribor", 0.02, "0D", "black");
    EXPECT_EQ(number("ztInstrumentNPV", "cap"), number("ztInstrumentNPV", "none"));

    create("ztEuriborSwapIsdaFixA", "index", "5Y", "curve", "curve");
    EXPECT_EQ(call("ztQuoteValue", create("ztForwardSwapQuote", "forward", "index", 0.001)),
              call("ztQuoteValue", create("ztForwardSwapQuote", "spot", "index", 0.001, "0D")));
}

// Laid out from today on a day that TARGET keeps closed, a swap, an overnight swap, a cap and a forward swap quote are
// dealt on the next TARGET business day: they start two open days after it and fix on it, where they fixed before
// today, and answer as the same cells made on that day, to the bit: their rates do, the cap's at the money among them,
// where its value, discounted and carrying volatility from today, does not. On an open day they lay out from today.
TEST_F(SwapCells, BuildersLaidOutOnAClosedDayDealOnTheNextBusinessDay) {
    create("ztBlackCapFloorEngine2", "black", "curve", 0.2);
    create("ztEuriborSwapIsdaFixA", "index", "5Y", "curve", "curve");
    // Each made afresh, under names of its own.
    const auto values = [&](const std::string& on) {
        const std::string zero = create("ztMakeVanillaSwap", "zero" + on, "5Y", "euribor", 0.02, "0D", omitted, omitted,
                                        "engine"),
                          omittedStart = create("ztMakeVanillaSwap", "omitted" + on, "5Y", "euribor", 0.02, omitted,
                                                omitted, omitted, "engine"),
                          ois = create("ztMakeOIS", "ois" + on, "1Y", "eonia", 0.01),
                          forward = create("ztForwardSwapQuote", "forward" + on, "index", 0.0, "0D"),
                          cap = create("ztMakeCapFloor", "cap" + on, "Cap", "1Y", "euribor", 0.02, "0D", "black");
        return row({call("ztVanillaSwapFairRate", zero), call("ztVanillaSwapFairRate", omittedStart),
                    call("ztOvernightIndexedSwapFairRate", ois), call("ztQuoteValue", forward),
                    call("ztCapFloorAtmRate", cap, "curve")});
    };
    const struct {
        const char* day;
        int today, dealt, spot, capStart;
    } days[] = {
        {"a Saturday", serial(2014, 3, 15), serial(2014, 3, 17), serial(2014, 3, 19), serial(2014, 9, 19)},
        {"a Sunday", serial(2014, 3, 16), serial(2014, 3, 17), serial(2014, 3, 19), serial(2014, 9, 19)},
        // Easter Monday, 21 April, is closed too.
        {"Good Friday", serial(2014, 4, 18), serial(2014, 4, 22), serial(2014, 4, 24), serial(2014, 10, 24)},
        {"an open Friday", serial(2014, 3, 14), serial(2014, 3, 14), serial(2014, 3, 18), serial(2014, 9, 18)},
    };
    for (const auto& day : days) {
        SCOPED_TRACE(day.day);
        call("ztSettingsSetEvaluationDate", day.today);
        const std::string on = std::to_string(day.today);
        const Value closed = values(on);
        for (const char* swap : {"zero", "omitted", "ois"})
            EXPECT_EQ(call("ztSwapStartDate", swap + on), day.spot) << swap;
        // The cap leaves out the swap's first coupon.
        EXPECT_EQ(call("ztCapFloorStartDate", "cap" + on), day.capStart);
        call("ztSettingsSetEvaluationDate", day.dealt);
        EXPECT_EQ(values(on + "dealt"), closed);
    }
}

TEST_F(SwapCells, ANegativeForwardStartBuildsASeasonedSwap) {
    create("ztLibor", "usd", "USD", "3M", "curve");
    const int start = serial(2014, 2, 17), fixing = serial(2014, 2, 13);
    create("ztMakeVanillaSwap", "seasoned", "2Y", "usd", 0.02, "-1M", omitted, omitted, "engine");
    EXPECT_EQ(call("ztSwapStartDate", "seasoned"), start);
    EXPECT_EQ(call("ztSwapMaturityDate", "seasoned"), serial(2016, 2, 17));
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "seasoned"),
                      "Missing USDLibor3M Actual/360 fixing for February 13th, 2014");

    call("ztIndexAddFixings", "usd", fixing, 0.0024);
    const Value floating = call("ztSwapLegAnalysis", "seasoned", 1);
    const auto period = [&](std::size_t i) {
        return row({floating.at(i, 3), floating.at(i, 4), floating.at(i, 5), floating.at(i, 8)});
    };
    EXPECT_EQ(period(1), row({start, serial(2014, 5, 19), 91, fixing}));
    EXPECT_EQ(period(2), row({serial(2014, 5, 19), serial(2014, 8, 18), 91, serial(2014, 5, 15)}));
    EXPECT_NEAR(floating.at(1, 1).number(), 0.0024 * 91 / 360, 1e-17);
    const Value fixed = call("ztSwapLegAnalysis", "seasoned", 0);
    EXPECT_EQ(row({fixed.at(1, 0), fixed.at(1, 3), fixed.at(1, 5)}), row({serial(2015, 2, 17), start, 360}));
    const double npv = number("ztInstrumentNPV", "seasoned");

    // The overnight, CMS and cap builders start back as well, from the spot date of their index.
    create("ztMakeOIS", "ois", "1Y", "eonia", 0.01, "-1M");
    EXPECT_EQ(call("ztSwapStartDate", "ois"), start);
    create("ztBlackCapFloorEngine2", "black", "curve", 0.2);
    create("ztMakeCapFloor", "cap", "Cap", "1Y", "usd", 0.02, "-1M", "black");
    EXPECT_EQ(call("ztCapFloorStartDate", "cap"), start);

    saveAndReload(*this, column({"curve", "rate", "engine", "usd", "seasoned", "eonia", "ois", "black", "cap"}));
    EXPECT_EQ(call("ztSwapStartDate", "seasoned"), start);
    call("ztIndexAddFixings", "usd", fixing, 0.0024);
    EXPECT_EQ(number("ztInstrumentNPV", "seasoned"), npv);
    EXPECT_EQ(call("ztSwapStartDate", "ois"), start);
    EXPECT_EQ(call("ztCapFloorStartDate", "cap"), start);
}

TEST_F(SwapCells, AnEngineSetByHandSurvivesALoadAndARebuild) {
    create("ztFlatForward", "other", 0, "TARGET", 0.08);
    const std::string engine = create("ztDiscountingSwapEngine", "", "other");
    create("ztMakeVanillaSwap", "made", "5Y", "euribor", 0.02, "0D", omitted, omitted, "engine");
    create("ztVanillaSwap", "explicit", omitted, omitted, "annual", 0.02, "Actual/360", "semiannual", "euribor",
           omitted, "Actual/360");
    const auto values = [&] { return row({call("ztInstrumentNPV", "made"), call("ztInstrumentNPV", "explicit")}); };
    call("ztInstrumentSetPricingEngine", "made", engine);
    call("ztInstrumentSetPricingEngine", "explicit", engine);
    const Value before = values();
    ASSERT_EQ(before.numbers().size(), 2u);

    create("ztEuribor", "euribor", "6M", "curve", omitted, omitted, true);
    EXPECT_EQ(values(), before);

    saveAndReload(*this, column({"rate", "curve", "other", "engine", "euribor", "made", engine, "annual", "semiannual",
                                 "explicit"}));
    EXPECT_EQ(values(), before);
}

/// A swap's engine may come after it in a file; one that the load does not bring fails it, naming both.
TEST_F(SwapCells, AnEngineWaitsForTheEndOfTheLoad) {
    create("ztVanillaSwap", "swap", omitted, omitted, "annual", 0.02, "Actual/360", "semiannual", "euribor", omitted,
           "Actual/360");
    call("ztInstrumentSetPricingEngine", "swap", "engine");
    const Value value = call("ztInstrumentNPV", "swap");
    const ScratchFolder folder;
    call("rvObjectSave", column({"rate", "curve", "euribor", "annual", "semiannual", "swap"}), folder.file("1.xml"));
    call("rvObjectSave", "engine", folder.file("2.xml"));

    call("rvRepositoryDeleteAllObjects");
    EXPECT_EQ(call("rvObjectLoad", folder.path()).size(), 7u);
    EXPECT_EQ(call("ztInstrumentNPV", "swap"), value);

    call("rvRepositoryDeleteAllObjects");
    EXPECT_CELL_FAILS(
        call("rvObjectLoad", folder.path(), "1.xml"),
        "1.xml: Error processing item 5: object 'swap' is set with 'engine', which is neither in the load "
        "nor in the repository: load it first, or in the same load");
}

} // namespace
