#include "host/excel.hpp"
#include "tests/support/reload.hpp"

#include <cmath>
#include <tuple>

using namespace Testing;

namespace {

class CapCells : public WorksheetTest {
protected:
    CapCells() {
        call("ztSettingsSetEvaluationDate", today);
        create("ztFlatForward", "curve", 0, "TARGET", 0.03, "Actual/365 (Fixed)");
        create("ztEuribor", "euribor", "6M", "curve");
        create("ztSimpleQuote", "vol", 0.2, 0);
    }

    double discount(int date) const { return std::exp(-0.03 * (date - today) / 365); }
    double value(const std::string& id) { return call("ztInstrumentNPV", id).number(); }

    const int today = serial(2014, 3, 13);
    const int start = serial(2015, 3, 17);
    const int end = serial(2015, 9, 17);
    const double accrual = 184 / 360.0;
    const double forward = (discount(start) / discount(end) - 1) / accrual;
};

TEST_F(CapCells, ACapTellsItsTermsAndIsPricedByEachEngine) {
    create("ztBlackCapFloorEngine2", "flat", "curve", "vol", 0.01, "Actual/360");
    create("ztMakeCapFloor", "made", "cap", "6M", "euribor", omitted, "1Y", "flat");
    EXPECT_CELLS_NEAR(call("ztCapFloorCapRates", "made"), {forward}, 1e-15);
    EXPECT_EQ(call("ztCapFloorFloorRates", "made"), Error::NA);
    EXPECT_NEAR(call("ztCapFloorAtmRate", "made", "curve").number(), forward, 1e-15);
    EXPECT_EQ(call("ztCapFloorStartDate", "made"), start);
    EXPECT_EQ(call("ztCapFloorMaturityDate", "made"), end);
    EXPECT_EQ(call("ztCapFloorLegAnalysis", "made").at(1, 0), end);

    // At the money Black's formula is F·erf(σ√t / √8).
    const auto black = [&](double shift, double stdDev) {
        return accrual * discount(end) * (forward + shift) * std::erf(stdDev / std::sqrt(8.0));
    };
    EXPECT_NEAR(value("made"), black(0.01, 0.2 * std::sqrt(365 / 360.0)), 1e-15);
    EXPECT_NEAR(call("ztCapFloorImpliedVolatility", "made", black(0, 0.35), "curve").number(), 0.35, 1e-6);

    // Struck at or below zero, a caplet is its forward less its strike, discounted, and a floorlet worth nothing, as
    // the coupons of a leg are priced; no volatility is asked.
    // The displaced engine's boundary is −1 %.
    create("ztBlackCapFloorEngine2", "lognormal", "curve", "vol", 0.0, "Actual/360");
    const std::tuple<const char*, double, const char*> sureCases[] = {
        {"below", -0.005, "lognormal"}, {"atZero", 0.0, "lognormal"}, {"displaced", -0.01, "flat"}};
    for (const auto& [id, strike, engine] : sureCases) {
        const std::string cap =
            create("ztMakeCapFloor", std::string("cap_") + id, "Cap", "6M", "euribor", strike, "1Y", engine);
        EXPECT_NEAR(value(cap), accrual * discount(end) * (forward - strike), 1e-15) << id;
        EXPECT_EQ(call("ztInstrumentResults", cap, "vega"), 0.0) << id;
        EXPECT_EQ(
            value(create("ztMakeCapFloor", std::string("floor_") + id, "Floor", "6M", "euribor", strike, "1Y", engine)),
            0.0)
            << id;
    }

    // The caplets' figures come as a column, in the order of the coupons, and their prices add up to the cap's.
    create("ztMakeCapFloor", "longer", "cap", "2Y", "euribor", 0.03, "1Y", "flat");
    const std::vector<double> prices = call("ztInstrumentResults", "longer", "optionletsPrice").numbers();
    ASSERT_EQ(call("ztInstrumentResults", "longer", "optionletsPrice").rows(), 4u);
    double sum = 0;
    for (const double price : prices)
        sum += price;
    EXPECT_NEAR(sum, value("longer"), 1e-12);
    EXPECT_NEAR(call("ztInstrumentResults", "longer", "optionletsAtmForward").numbers().front(), forward, 1e-15);
    EXPECT_NEAR(call("ztInstrumentResults", "longer", "optionletsStdDev").numbers().front(),
                0.2 * std::sqrt(365 / 360.0), 1e-15);
    EXPECT_EQ(call("ztInstrumentResults", "longer", "optionletsVega").rows(), 4u);
    EXPECT_TRUE(call("ztInstrumentResults", "longer", "vega").isNumber());
    EXPECT_CELL_FAILS(call("ztInstrumentResults", "longer", "delta"), "delta not provided");

    create("ztLegFromCapFloor", "leg", "made");
    create("ztCapFloor", "floor", "Floor", "leg", forward);
    EXPECT_EQ(call("ztCapFloorType", "floor"), "Floor");
    create("ztConstantOptionletVolatility", "constant", omitted, "TARGET", "Following", "vol");
    create("ztRelinkableHandleOptionletVolatilityStructure", "handle", "constant");
    create("ztBlackCapFloorEngine", "structured", "curve", "handle");
    call("ztInstrumentSetPricingEngine", "floor", "structured");
    EXPECT_NEAR(value("floor"), black(0, 0.2), 1e-15);
    call("ztRelinkableHandleLinkTo", "handle", create("ztSpreadedOptionletVolatility", "higher", "constant", 0.05));
    EXPECT_NEAR(value("floor"), black(0, 0.25), 1e-15);
    call("ztSimpleQuoteSetValue", "vol", 0.1);
    EXPECT_NEAR(value("floor"), black(0, 0.15), 1e-15);

    // Without mean reversion the bond of the period has the volatility σ·τ.
    create("ztAnalyticCapFloorEngine", "model", create("ztHullWhite", "hw", "curve", 1e-9, 0.01));
    call("ztInstrumentSetPricingEngine", "floor", "model");
    EXPECT_NEAR(value("floor"), discount(start) * std::erf(0.01 * 184 / 365 * std::sqrt(369 / 365.0 / 8)), 1e-10);
    for (const char* builder : {"ztCapFloor", "ztMakeCapFloor"})
        EXPECT_CELL_FAILS(call(builder, "collar", "Collar", builder == std::string("ztCapFloor") ? "leg" : "1Y"),
                          "argument 'OptionType': a collar needs two strikes: give a Cap or a Floor");

    // A Vasicek model is fitted to no curve, from which the engine would take its times.
    expectRefusals({{"ztAnalyticCapFloorEngine",
                     {"unfitted", create("ztVasicek", "vasicek", 0.03, 0.1, 0.03, 0.01)},
                     "HandleModel is fitted to no yield curve"}});
}

// Every cap-floor engine values caps and floors of other lengths, strikes and coupons, each as on an engine of its
// own, in either order.
TEST_F(CapCells, AnEngineSharedByCapsAndFloorsValuesEachAsAlone) {
    create("ztBlackCapFloorEngine2", "flat", "curve", "vol", 0.0, "Actual/360");
    create("ztMakeCapFloor", "made", "cap", "2Y", "euribor", 0.03, "1Y", "flat");
    create("ztLegFromCapFloor", "leg", "made");
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"cap", "made"},
        {"floor", create("ztMakeCapFloor", "", "floor", "3Y", "euribor", 0.025, "6M", "flat")},
        {"stepped cap", create("ztCapFloor", "", "Cap", "leg", row({0.02, 0.025, 0.03}))},
        {"floor on the leg", create("ztCapFloor", "", "Floor", "leg", 0.035)},
    };
    const auto figures = [&](const std::string& option) {
        return std::vector<Value>{call("ztInstrumentNPV", option),
                                  call("ztInstrumentResults", option, "optionletsPrice")};
    };
    create("ztConstantOptionletVolatility", "constant", omitted, "TARGET", "Following", "vol");
    expectEachAsAloneOnOneEngine(
        kinds, [&] { return create("ztBlackCapFloorEngine", "", "curve", "constant"); }, figures);
    expectEachAsAloneOnOneEngine(
        kinds, [&] { return create("ztBlackCapFloorEngine2", "", "curve", "vol", 0.01, "Actual/360"); }, figures);
    create("ztHullWhite", "hw", "curve", 0.1, 0.01);
    expectEachAsAloneOnOneEngine(kinds, [&] { return create("ztAnalyticCapFloorEngine", "", "hw"); });
}

TEST_F(CapCells, CapQuotesAreStrippedAndSurviveALoad) {
    run(R"(
        A1 = ztCapFloorTermVolSurface("surface", 0, "TARGET", "Following", {"1Y"; "18M"}, {2%, 3%, 4%},
                                      {0.3, "vol", 0.25; 0.32, 0.21, 0.26})
        A2 = ztCapFloorTermVolCurve("atm", 0, "TARGET", "Following", {"1Y"; "18M"}, {0.22; 0.23})
        A3 = ztOptionletStripper1("first", A1, "euribor", 2.5%, 1e-12, 50)
        A4 = ztOptionletStripper2("second", A3, A2)
        A5 = ztStrippedOptionletAdapter("caplets", A4))");
    saveAndReload(*this, column({"curve", "euribor", "vol", "surface", "atm", "first", "second", "caplets"}));

    const Value optionDates = column({serial(2015, 3, 13), serial(2015, 9, 14)});
    for (const auto& [kind, id] : {std::pair<std::string, std::string>{"Surface", "surface"}, {"Curve", "atm"}}) {
        EXPECT_EQ(call("ztCapFloorTermVol" + kind + "OptionDates", id), optionDates);
        EXPECT_EQ(call("ztCapFloorTermVol" + kind + "OptionTenors", id), column({"1Y", "1Y6M"}));
    }
    EXPECT_EQ(call("ztCapFloorTermVolSurfaceStrikes", "surface"), column({0.02, 0.03, 0.04}));
    EXPECT_CELLS_NEAR(call("ztCapFloorTermVTSVolatility2", "surface", "18M", row({0.02, 0.04})), {0.32, 0.26}, 1e-15);
    EXPECT_NEAR(call("ztCapFloorTermVTSVolatility", "atm", serial(2015, 3, 13), 0.5).number(), 0.22, 1e-15);

    EXPECT_EQ(call("ztOptionletStripper1SwitchStrike", "first"), 0.025);
    // Omitted, the switch is the average of the caplets' forward rates.
    create("ztOptionletStripper1", "chosen", "surface", "euribor");
    const std::vector<double> forwards = call("ztStrippedOptionletBaseAtmOptionletRates", "chosen").numbers();
    ASSERT_EQ(forwards.size(), 2u);
    EXPECT_NEAR(call("ztOptionletStripper1SwitchStrike", "chosen").number(), (forwards[0] + forwards[1]) / 2, 1e-15);
    EXPECT_NEAR(call("ztOptionletStripper1CapFloorVolatilities", "first").at(1, 0).number(), 0.32, 1e-15);
    const Value caps = call("ztOptionletStripper1CapFloorPrices", "first");
    EXPECT_EQ(call("ztOptionletStripper1OptionletPrices", "first").at(1, 2),
              caps.at(1, 2).number() - caps.at(0, 2).number());
    // One row for each optionlet date; below the switch strike, 2.5 %, a column prices floors: against the caps of a
    // stripper that switches below every strike, the first row, of one optionlet, keeps put-call parity.
    EXPECT_EQ(caps.rows(), 2u);
    create("ztOptionletStripper1", "onlyCaps", "surface", "euribor", 0.001, 1e-12, 50);
    EXPECT_NEAR(call("ztOptionletStripper1CapFloorPrices", "onlyCaps").at(0, 0).number() - caps.at(0, 0).number(),
                181 / 360.0 * discount(start) * (forwards[0] - 0.02), 1e-15);
    EXPECT_EQ(call("ztOptionletStripper1CapFloorPrices", "onlyCaps").at(0, 2), caps.at(0, 2));
    EXPECT_CELLS_NEAR(call("ztStrippedOptionletBaseOptionletVolatilities", "first", 0), {0.3, 0.2, 0.25}, 1e-10);
    EXPECT_EQ(call("ztOptionletStripperOptionletFixingTenors", "second"), column({"6M", "1Y"}));
    EXPECT_EQ(call("ztOptionletStripperOptionletPaymentDates", "second"), column({start, end}));
    EXPECT_CELLS_NEAR(call("ztOptionletStripperOptionletAccrualPeriods", "second"), {181 / 360.0, accrual}, 1e-15);

    // The one-year cap is a single caplet, so its spread is the gap between the two quotes.
    const double strike = call("ztOptionletStripper2AtmCapFloorStrikes", "second").numbers()[0];
    const double stripped = 0.3 - 0.1 * (strike - 0.02) / 0.01;
    EXPECT_NEAR(call("ztOptionletStripper2SpreadsVol", "second").numbers()[0], 0.22 - stripped, 1e-6);
    EXPECT_NEAR(call("ztOptionletStripper2AtmCapFloorPrices", "second").numbers()[0],
                181 / 360.0 * discount(start) * strike * std::erf(0.22 * std::sqrt(186 / 365.0 / 8)), 1e-15);
    EXPECT_NEAR(call("ztOptionletVTSVolatility", "caplets", serial(2014, 9, 15), strike).number(), 0.22, 1e-6);

    excel().setWizardOpen(true);
    EXPECT_EQ(call("ztOptionletStripper1SwitchStrike", "first"), Error::Num);
}

// A root search stops once its bracket is narrower than the accuracy, so one that is not positive never stops and one
// coarser than a basis point of volatility answers about its first guess.
TEST_F(CapCells, StrippersAndImpliedVolatilitiesRefuseAnAccuracyThatCannotFindTheirVolatility) {
    create("ztCapFloorTermVolSurface", "surface", 0, "TARGET", "Following", column({"1Y", "18M"}), row({0.02, 0.03}),
           table({{0.3, 0.25}, {0.32, 0.21}}));
    create("ztBlackCapFloorEngine2", "flat", "curve", "vol", 0, "Actual/360");
    create("ztMakeCapFloor", "cap", "cap", "6M", "euribor", omitted, "1Y", "flat");
    const double price = value("cap");
    const auto stripper = [](const Value& accuracy) {
        return std::vector<Value>{"s", "surface", "euribor", 0.008, accuracy, 100};
    };
    expectRefusals({
        {"ztOptionletStripper1", stripper(0), "argument 'Accuracy': 0 is not an accuracy: it must be positive"},
        {"ztOptionletStripper1", stripper(-1e-8), "argument 'Accuracy': -1e-08 is not an accuracy"},
        {"ztOptionletStripper1", stripper(1), "argument 'Accuracy': 1 is not an accuracy"},
    });
    EXPECT_CELL_FAILS(call("ztCapFloorImpliedVolatility", "cap", price, "curve", 0.1, 0), "argument 'Accuracy'");
    EXPECT_CELL_FAILS(call("ztCapFloorImpliedVolatility", "cap", price, "curve", 0.1, 1e12), "at most 0.0001");
    // The search runs above 1e-7 and below 4, and starts from a guess inside.
    for (const auto& [guess, shown] : {std::pair{-0.1, "-0.1"}, std::pair{0.0, "0"}, std::pair{4.0, "4"}})
        EXPECT_CELL_FAILS(call("ztCapFloorImpliedVolatility", "cap", price, "curve", guess),
                          "argument 'Guess': " + std::string(shown) +
                              " is not inside the search range: it must be above 1e-07 and below 4");
    // At the coarsest accuracy taken the search still finds the volatility that priced the cap, 20 % on Actual/360.
    EXPECT_NEAR(call("ztCapFloorImpliedVolatility", "cap", price, "curve", 0.1, 1e-4).number(),
                0.2 * std::sqrt(365 / 360.0), 1e-4);
    create("ztOptionletStripper1", "s", "surface", "euribor", 0.008, 1e-4, 100);
}

// Beyond its strikes a caplet table holds the nearest end strike's volatility, as the term surface does, so that a cap
// is worth less the higher its strike. Where a structure's own line or spline still leaves its data below zero, the
// question is refused: no price stands on a negative volatility.
TEST_F(CapCells, NoStructureAnswersANegativeVolatilityBeyondItsData) {
    const int first = serial(2015, 3, 13), second = serial(2016, 3, 14), third = serial(2017, 3, 13);
    create("ztStrippedOptionletAdapter", "caplets",
           create("ztStrippedOptionlet", "table", 2, "TARGET", "Modified Following", "euribor",
                  column({first, second, third}), row({0.01, 0.02, 0.03, 0.04}),
                  table({{0.40, 0.35, 0.30, 0.28}, {0.35, 0.30, 0.26, 0.25}, {0.33, 0.29, 0.25, 0.24}}), "Actual/360"));
    EXPECT_CELLS_NEAR(call("ztOptionletVTSVolatility2", "caplets", "5Y", row({0.001, 0.3}), true), {0.33, 0.24}, 1e-15);
    EXPECT_CELLS_NEAR(call("ztOptionletVTSVolatility", "caplets", second, row({0.001, 0.3}), true), {0.35, 0.25},
                      1e-15);

    create("ztBlackCapFloorEngine", "onCaplets", "curve", "caplets");
    call("ztExtrapolatorEnableExtrapolation", "caplets", true);
    double previous = 1;
    for (const double strike : {0.04, 0.1, 0.2, 0.3}) {
        const double price = value(create("ztMakeCapFloor", "cap" + std::to_string(strike), "Cap", "3Y", "euribor",
                                          strike, "1Y", "onCaplets"));
        EXPECT_GE(price, 0) << strike;
        EXPECT_LE(price, previous) << strike;
        previous = price;
    }

    // Before the first fixing the line through the first two optionlets goes on, and here falls below zero 73 days
    // before it; so does a term curve's spline before its first tenor.
    create("ztStrippedOptionletAdapter", "steep",
           create("ztStrippedOptionlet", "steepTable", 2, "TARGET", "Modified Following", "euribor",
                  column({first, second}), row({0.01, 0.02}), table({{0.1, 0.1}, {0.6, 0.6}}), "Actual/360"));
    create("ztCapFloorTermVolCurve", "atm", 0, "TARGET", "Following", column({"1Y", "2Y", "3Y"}),
           column({0.1, 0.6, 0.62}), "Actual/365 (Fixed)");
    create("ztBlackVarianceSurface", "equity", today, "TARGET", row({first, second}), row({90, 110}),
           table({{0.4, 0.4}, {0.1, 0.1}}), "Actual/365 (Fixed)");
    expectRefusals({
        {"ztOptionletVTSVolatility",
         {"steep", today + 30, 0.01, true},
         "no volatility at time 0.0722222 and strike 0.01: the structure gives -0.356403 there"},
        {"ztOptionletVTSBlackVariance", {"steep", today + 30, 0.01, true}, "no volatility at time 0.0722222"},
        {"ztCapFloorTermVTSVolatility2",
         {"atm", "1M", 0.02},
         "no volatility at time 0.0876712 and strike 0.02: the structure gives -0.372991 there"},
        // The variance is prolonged in strike, down to 0.16 − 2.25 · 0.2 at 150: the strike is refused.
        {"ztBlackVolTermStructureBlackVariance",
         {"equity", first, 150, true},
         "argument 'Strike': no answer at 150: no variance at time 1 and strike 150: the structure gives -0.29 there"},
    });
    // Times run from the reference date, four days after today.
    EXPECT_NEAR(call("ztOptionletVTSVolatility", "steep", today + 4 + 320, 0.01, true).number(),
                0.1 - 0.5 * (361 - 320) / (728 - 361.0), 1e-15);
}

TEST_F(CapCells, QuotedCapletVolatilitiesAreReadBack) {
    const int first = serial(2015, 3, 13), second = serial(2016, 3, 14);
    create("ztStrippedOptionlet", "table", 2, "TARGET", "Modified Following", "euribor", column({first, second}),
           row({0.02, 0.03, 0.05}), table({{0.3, "vol", 0.24}, {0.28, 0.22, 0.21}}), "Actual/360");
    const std::pair<std::string, Value> answers[] = {{"SettlementDays", 2},
                                                     {"Calendar", "TARGET"},
                                                     {"BusinessDayConvention", "Modified Following"},
                                                     {"DayCounter", "Actual/360"},
                                                     {"OptionletFixingDates", column({first, second})},
                                                     {"OptionletFixingTimes", column({361 / 360.0, 728 / 360.0})}};
    for (const auto& [name, expected] : answers)
        EXPECT_EQ(call("ztStrippedOptionletBase" + name, "table"), expected) << name;
    EXPECT_NEAR(call("ztStrippedOptionletBaseAtmOptionletRates", "table").numbers()[0], forward, 1e-15);
    EXPECT_EQ(call("ztStrippedOptionletBaseStrikes", "table", 1), column({0.02, 0.03, 0.05}));
    // An index is refused by its name with the value given, below 0 as past the last optionlet.
    for (const char* function : {"ztStrippedOptionletBaseStrikes", "ztStrippedOptionletBaseOptionletVolatilities"}) {
        EXPECT_CELL_FAILS(call(function, "table", -1), "argument 'Index': negative value (-1) not allowed");
        EXPECT_CELL_FAILS(call(function, "table", 2), "argument 'Index': 2 is not below the number of optionlets, 2");
    }
    EXPECT_EQ(call("ztStrippedOptionletBaseOptionletVolatilities", "table", 1), column({0.28, 0.22, 0.21}));

    create("ztRelinkableHandleOptionletVolatilityStructure", "handle",
           create("ztStrippedOptionletAdapter", "caplets", "table"));
    // Beyond the strikes the volatility is the nearest end strike's.
    EXPECT_CELLS_NEAR(call("ztOptionletVTSVolatility", "handle", first, row({0.01, 0.04, 0.3}), true),
                      {0.3, 0.22, 0.24}, 1e-15);
    EXPECT_CELL_FAILS(call("ztOptionletVTSVolatility2", "handle", "1Y", 0.01),
                      "argument 'Strike': 0.01 is outside the strikes of the structure, [0.02, 0.05]");
    EXPECT_CELLS_NEAR(call("ztOptionletVTSBlackVariance", "handle", column({first, second}), 0.03, false),
                      {0.04 * 361 / 360, 0.0484 * 728 / 360}, 1e-15);
    EXPECT_NEAR(call("ztOptionletVTSBlackVariance2", "handle", "1Y", 0.03, false).number(),
                std::pow(0.2 + 0.02 * 4 / 367, 2) * 365 / 360, 1e-15);
}

// Past its last node a term or caplet volatility is refused by the argument that asks, unless the call or the structure
// allows extrapolation: it is then the last node's, and a surface's beyond its strikes that of the nearest end strike.
// Before the first node each structure prolongs its own interpolation, whatever the flag.
TEST_F(CapCells, VolatilitiesPastTheirLastNodeAreRefusedByNameOrHeldFlat) {
    const int first = serial(2015, 3, 13), second = serial(2016, 3, 14), reference = serial(2014, 3, 17);
    const int later = second + 400, earlier = reference + 100;
    create("ztCapFloorTermVolSurface", "surface", 0, "TARGET", "Following", column({"1Y", "2Y"}), row({0.02, 0.03}),
           table({{0.30, 0.25}, {0.28, 0.22}}), "Actual/365 (Fixed)");
    create("ztCapFloorTermVolCurve", "atm", 0, "TARGET", "Following", column({"1Y", "2Y", "3Y"}),
           column({0.2, 0.3, 0.25}), "Actual/365 (Fixed)");
    create("ztStrippedOptionletAdapter", "caplets",
           create("ztStrippedOptionlet", "table", 2, "TARGET", "Modified Following", "euribor", column({first, second}),
                  row({0.02, 0.03, 0.05}), table({{0.3, 0.26, 0.24}, {0.28, 0.22, 0.21}}), "Actual/360"));

    const auto past = [](const char* argument, const char* date, const char* last) {
        return std::string("argument '") + argument + "': " + date + " is after the last date of the structure, " +
               last + ", and extrapolation is not allowed";
    };
    const std::string strikes = "is outside the strikes of the structure, [0.02, 0.03], and extrapolation";
    expectRefusals({
        {"ztCapFloorTermVTSVolatility2",
         {"surface", "5Y", 0.02},
         past("OptionTenor", "March 13th, 2019", "March 14th, 2016")},
        {"ztCapFloorTermVTSVolatility",
         {"atm", later, 0.02},
         past("OptionDate", "April 18th, 2017", "March 13th, 2017")},
        {"ztCapFloorTermVTSVolatility2",
         {"atm", "5Y", 0.02, false},
         past("OptionTenor", "March 13th, 2019", "March 13th, 2017")},
        {"ztOptionletVTSVolatility2",
         {"caplets", "5Y", 0.03},
         past("OptionTenor", "March 18th, 2019", "March 14th, 2016")},
        {"ztOptionletVTSBlackVariance2",
         {"caplets", "5Y", 0.03, false},
         past("OptionTenor", "March 18th, 2019", "March 14th, 2016")},
        {"ztOptionletVTSBlackVariance",
         {"caplets", later, 0.03, false},
         past("OptionDate", "April 18th, 2017", "March 14th, 2016")},
        {"ztCapFloorTermVTSVolatility2", {"surface", "1Y", 0.05}, "argument 'Strike': 0.05 " + strikes},
        {"ztOptionletVTSBlackVariance2", {"caplets", "1Y", 0.01, false}, "argument 'Strike': 0.01 is outside"},
    });

    // A natural spline through two nodes is their straight line, which goes on before the first.
    const double beforeFirst = 0.30 + 0.02 * (365 - 186) / (732 - 365.0);
    const double tableBefore = 0.26 + 0.04 * (361 - 92) / (728 - 361.0);
    const std::tuple<const char*, Value, double> answers[] = {
        {"ztCapFloorTermVTSVolatility2", "5Y", 0.28},
        {"ztCapFloorTermVTSVolatility", later, 0.28},
        {"ztCapFloorTermVTSVolatility2", "6M", beforeFirst},
        {"ztOptionletVTSVolatility2", "5Y", 0.28},
        {"ztOptionletVTSVolatility", later, 0.28},
        {"ztOptionletVTSVolatility", earlier, 0.30 + 0.02 * (361 - 100) / (728 - 361.0)},
    };
    for (const bool structureAllows : {false, true}) {
        for (const char* id : {"surface", "atm", "caplets"})
            EXPECT_FALSE(call("ztExtrapolatorEnableExtrapolation", id, structureAllows).failed());
        for (const auto& [function, expiry, expected] : answers) {
            const std::string id = std::string(function).starts_with("ztCapFloor") ? "surface" : "caplets";
            EXPECT_NEAR(call(function, id, expiry, 0.02, !structureAllows).number(), expected, 1e-14)
                << function << " " << structureAllows;
        }
        EXPECT_NEAR(call("ztCapFloorTermVTSVolatility2", "surface", "5Y", 0.05, !structureAllows).number(), 0.22,
                    1e-14);
        EXPECT_NEAR(call("ztCapFloorTermVTSVolatility2", "surface", "1Y", 0.01, !structureAllows).number(), 0.30,
                    1e-14);
        EXPECT_NEAR(call("ztCapFloorTermVTSVolatility2", "atm", "5Y", 0.02, !structureAllows).number(), 0.25, 1e-14);
        EXPECT_NEAR(call("ztOptionletVTSBlackVariance", "caplets", later, 0.03, !structureAllows).number(),
                    0.22 * 0.22 * (later - reference) / 360, 1e-14);
        EXPECT_NEAR(call("ztOptionletVTSBlackVariance2", "caplets", "3M", 0.03, false).number(),
                    std::pow(tableBefore, 2) * 92 / 360, 1e-14);
    }
}

TEST_F(CapCells, AConstantVolatilityIsRefusedWhileItIsNegative) {
    const char* typed = "argument 'Volatility': -0.1 is negative";
    EXPECT_CELL_FAILS(call("ztConstantOptionletVolatility", "typed", omitted, "TARGET", "Following", -0.1), typed);
    EXPECT_CELL_FAILS(call("ztConstantSwaptionVolatility", "typed", 0, "TARGET", "Following", -0.1), typed);
    EXPECT_CELL_FAILS(call("ztBlackConstantVol", "typed", today, "TARGET", -0.1), typed);

    create("ztConstantOptionletVolatility", "caplets", omitted, "TARGET", "Following", "vol");
    create("ztConstantSwaptionVolatility", "swaptions", 0, "TARGET", "Following", "vol");
    create("ztMakeCapFloor", "cap", "cap", "6M", "euribor", omitted, "1Y",
           create("ztBlackCapFloorEngine", "engine", "curve", "caplets"));
    EXPECT_FALSE(call("ztSimpleQuoteSetValue", "vol", -0.1).failed());
    const char* refused = "argument 'Volatility', read from quote 'vol': -0.1 is negative";
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "cap"), refused);
    EXPECT_CELL_FAILS(call("ztOptionletVTSVolatility", "caplets", start, 0.03), refused);
    EXPECT_CELL_FAILS(call("ztSwaptionVTSBlackVariance", "swaptions", today + 365, "2Y", 0.03), refused);

    // At the money Black's formula is F·erf(σ√t / √8); the caplet fixes a year from today.
    call("ztSimpleQuoteSetValue", "vol", 0.1);
    EXPECT_NEAR(value("cap"), accrual * discount(end) * forward * std::erf(0.1 / std::sqrt(8.0)), 1e-15);
    EXPECT_CELLS_NEAR(call("ztSwaptionVTSBlackVariance", "swaptions", today + 365, "2Y", 0.03), {0.01}, 1e-15);
}

TEST_F(CapCells, EveryTypedVolatilityIsRefusedWhileNegativeNamingItsPlace) {
    const Value tenors = column({"1Y", "2Y"});
    const Value strikes = row({0.02, 0.03});
    expectRefusals({
        {"ztCapFloorTermVolCurve",
         {"c", 0, "TARGET", "Following", tenors, column({0.2, -0.31})},
         "argument 'Volatilities': -0.31 is negative in element 2"},
        {"ztCapFloorTermVolSurface",
         {"s", 0, "TARGET", "Following", tenors, strikes, table({{0.2, 0.2}, {0.2, -0.2}})},
         "argument 'Volatilities': -0.2 is negative in row 2, column 2"},
        {"ztStrippedOptionlet",
         {"o", 0, "TARGET", "Following", "euribor", column({start, end}), strikes, table({{0.2, -0.31}, {0.2, 0.2}})},
         "argument 'Volatilities': -0.31 is negative in row 1, column 2"},
        {"ztBlackCapFloorEngine2", {"e", "curve", -0.2}, "argument 'Vol': -0.2 is negative"},
        {"ztAbcdAtmVolCurve",
         {"a", 0, "TARGET", column({"1Y", "2Y", "3Y"}), column({0.2, -0.2, 0.2}), true, "F"},
         "argument 'VolatilitiesQuotes': -0.2 is negative in element 2"},
    });

    // A quote that moves below zero fails where it is read, and prices as before once it is back.
    create("ztCapFloorTermVolSurface", "surface", 0, "TARGET", "Following", column({"1Y", "18M", "2Y"}), strikes,
           table({{0.3, "vol"}, {0.32, 0.21}, {0.3, 0.22}}));
    create("ztStrippedOptionletAdapter", "caplets",
           create("ztOptionletStripper1", "stripped", "surface", "euribor", omitted, 1e-12));
    create("ztMakeCapFloor", "onStripped", "Cap", "2Y", "euribor", 0.025, "0D",
           create("ztBlackCapFloorEngine", "onCaplets", "curve", "caplets"));
    create("ztMakeCapFloor", "flat", "Cap", "6M", "euribor", 0.01, "1Y",
           create("ztBlackCapFloorEngine2", "onQuote", "curve", "vol"));
    const double before = value("onStripped");
    call("ztSimpleQuoteSetValue", "vol", -0.2);
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "onStripped"),
                      "argument 'Volatilities', read from quote 'vol' in row 1, column 2: -0.2 is negative");
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "flat"), "argument 'Vol', read from quote 'vol': -0.2 is negative");
    call("ztSimpleQuoteSetValue", "vol", 0.2);
    // The stripper starts its search from its last solution, so the price agrees to the search's accuracy.
    EXPECT_NEAR(value("onStripped"), before, 1e-13);

    // Without volatility the caplet pays what it is in the money.
    call("ztSimpleQuoteSetValue", "vol", 0);
    EXPECT_NEAR(value("flat"), accrual * discount(end) * (forward - 0.01), 1e-15);
}

TEST_F(CapCells, AnAbcdCurveCarriesASabrSurface) {
    run(R"(
        A1 = ztAbcdAtmVolCurve("abcd", 0, "TARGET", {"1Y"; "2Y"; "3Y"; "5Y"; "7Y"; "10Y"},
                               {"vol"; 0.23; 0.5; 0.21; 0.2; 0.18}, {TRUE; TRUE; FALSE; TRUE; TRUE; TRUE}, "Following")
        A2 = ztSabrVolSurface("sabr", "euribor", A1, {"1Y"; "5Y"}, {-1%, 0, 1%, 2%},
                              {3%, 0, -1%, -0.9%; 2%, 0, -0.5%, -0.4%}))");
    saveAndReload(*this, column({"curve", "euribor", "vol", "abcd", "sabr"}));

    const auto figure = [&](const std::string& name) { return call("ztAbcdAtmVolCurve" + name, "abcd"); };
    EXPECT_EQ(figure("OptionTenors").texts().size(), 6u);
    EXPECT_EQ(figure("OptionTenorsInInterpolation"), column({"1Y", "2Y", "5Y", "7Y", "10Y"}));
    EXPECT_EQ(figure("OptionDates").at(0, 0), today + 365);
    EXPECT_EQ(figure("OptionTimes").at(0, 0), 1.0);
    EXPECT_LE(figure("RmsError").number(), figure("MaxError").number() * std::sqrt(5 / 4.0));

    // The root mean square of the fitted shape over the first year, by the midpoint rule.
    const double a = figure("A").number(), b = figure("B").number(), c = figure("C").number(), d = figure("D").number();
    double variance = 0;
    for (double t = 0.0005; t < 1; t += 0.001)
        variance += 0.001 * std::pow((a + b * t) * std::exp(-c * t) + d, 2);
    EXPECT_NEAR(figure("KatOptionTenors").numbers()[0], 0.2 / std::sqrt(variance), 1e-5);
    EXPECT_NEAR(call("ztAbcdAtmVolCurveK", "abcd", 1).number(), 0.2 / std::sqrt(variance), 1e-5);

    for (const auto& [form, expiry] : {std::pair<std::string, Value>{"", today + 365}, {"2", "1Y"}, {"3", 1.0}}) {
        EXPECT_NEAR(call("ztBlackAtmVolCurveAtmVol" + form, "abcd", expiry).number(), 0.2, 1e-15);
        EXPECT_NEAR(call("ztBlackAtmVolCurveAtmVariance" + form, "sabr", expiry).number(), 0.04, 1e-3);
    }
    // Before the first fitted tenor, and past the last where extrapolation is allowed, k keeps its nearest value
    // and the curve follows the fitted shape.
    // The shape's volatility at t is the root mean square of (a + b·s)·exp(−c·s) + d over [0, t], by the midpoint rule.
    const auto shape = [&](double t) {
        const int steps = 200000;
        double sum = 0;
        for (int i = 0; i < steps; ++i) {
            const double s = (i + 0.5) * t / steps;
            sum += std::pow((a + b * s) * std::exp(-c * s) + d, 2);
        }
        return std::sqrt(sum / steps);
    };
    const std::vector<double> k = figure("KatOptionTenors").numbers();
    const double lastTime = figure("OptionTimes").numbers().back();
    for (const bool flag : {false, true})
        EXPECT_NEAR(call("ztBlackAtmVolCurveAtmVol3", "abcd", 0.5, flag).number(), k.front() * shape(0.5), 1e-10);
    EXPECT_NEAR(call("ztBlackAtmVolCurveAtmVol3", "abcd", 15.0, true).number(), k.back() * shape(15.0), 1e-10);
    EXPECT_NEAR(call("ztBlackAtmVolCurveAtmVariance3", "abcd", 15.0, true).number(),
                std::pow(k.back() * shape(15.0), 2) * 15.0, 1e-9);
    EXPECT_NEAR(call("ztBlackAtmVolCurveAtmVol3", "abcd", lastTime, true).number(), 0.18, 1e-15);
    for (const char* form : {"ztBlackAtmVolCurveAtmVol2", "ztBlackAtmVolCurveAtmVariance2"}) {
        EXPECT_TRUE(call(form, "abcd", "6M").isNumber()) << form;
        EXPECT_TRUE(call(form, "abcd", "15Y", true).isNumber()) << form;
        EXPECT_CELL_FAILS(call(form, "abcd", "15Y"), "is past max curve time") << form;
    }
    // A SABR surface on the curve extrapolates as the curve does, at the curve's volatility.
    EXPECT_CELL_FAILS(call("ztBlackAtmVolCurveAtmVol3", "sabr", 15.0), "is past max curve time");
    EXPECT_NEAR(call("ztBlackAtmVolCurveAtmVol3", "sabr", 15.0, true).number(), k.back() * shape(15.0), 2e-3);
    call("ztExtrapolatorEnableExtrapolation", "abcd", true);
    EXPECT_EQ(call("ztBlackAtmVolCurveAtmVol2", "abcd", "15Y"), call("ztBlackAtmVolCurveAtmVol2", "abcd", "15Y", true));
    call("ztExtrapolatorEnableExtrapolation", "abcd", false);

    EXPECT_EQ(call("ztAtmCurve", "sabr"), "abcd");
    EXPECT_CELLS_NEAR(call("ztVolatilitySpreads", "sabr", today + 365), {0.03, 0, -0.01, -0.009}, 1e-15);
    EXPECT_CELLS_NEAR(call("ztVolatilitySpreads2", "sabr", "5Y"), {0.02, 0, -0.005, -0.004}, 1e-15);
    // A tenor from the evaluation date that goes back asks for a figure of the past.
    for (const char* function : {"ztVolatilitySpreads2", "ztBlackAtmVolCurveAtmVol2", "ztBlackAtmVolCurveAtmVariance2"})
        EXPECT_CELL_FAILS(call(function, "sabr", "-1M"), "argument 'OptionTenor': -1M is negative") << function;

    create("ztSmileSectionFromSabrVolSurface", "smile", "sabr", 1.0);
    EXPECT_EQ(call("ztSmileSectionExerciseDate", "smile"), today + 365);
    EXPECT_NEAR(call("ztSmileSectionVolatility", "smile", forward - 0.01).number(), 0.23, 2e-3);
    // The surface cuts a smile on whole days: under one it would expire today, with no time for a SABR fit.
    for (const auto& [time, shown] : {std::pair{0.0, "0"}, {0.5 / 365, "0.00136986"}})
        EXPECT_CELL_FAILS(call("ztSmileSectionFromSabrVolSurface", "now", "sabr", time),
                          std::string("argument 'OptionTime': at ") + shown +
                              " the smile expires on March 13th, 2014, which leaves it no time to expiry");
    create("ztSmileSectionFromSabrVolSurface", "tomorrow", "sabr", 1.0 / 365);
    EXPECT_EQ(call("ztSmileSectionExerciseDate", "tomorrow"), today + 1);
    EXPECT_TRUE(call("ztSmileSectionVolatility", "tomorrow", forward).isNumber());

    // Hagan's expansion at the money, for β = 1.
    EXPECT_NEAR(call("ztSabrVolatility", 0.03, 0.03, 2, 0.2, 1, 0.4, -0.3).number(),
                0.2 * (1 + 2 * (-0.3 * 0.4 * 0.2 / 4 + (2 - 3 * 0.09) * 0.16 / 24)), 1e-15);
    EXPECT_CELL_FAILS(call("ztSabrVolatility", 0, 0.03, 2, 0.2, 1, 0.4, -0.3), "argument 'Strike': 0 is not positive");
    // With ν = 2 and ρ = -0.99 the correction for time, 1 - 0.2273·t at the money for β = 0.5, is still positive over 4
    // years and below zero over 5: that expansion is no volatility.
    const double root = std::sqrt(0.03), slope = 0.25 * 0.0025 / (24 * 0.03) - 0.25 * 0.99 * 0.5 * 2 * 0.05 / root +
                                                 4 * (2 - 3 * 0.99 * 0.99) / 24;
    EXPECT_NEAR(call("ztSabrVolatility", 0.03, 0.03, 4, 0.05, 0.5, 2, -0.99).number(), 0.05 / root * (1 + 4 * slope),
                1e-15);
    EXPECT_CELL_FAILS(call("ztSabrVolatility", 0.03, 0.03, 5, 0.05, 0.5, 2, -0.99),
                      "no volatility at strike 0.03 over 5 years: SABR's expansion gives -0.039398 there");
}

// Omitted flags put every volatility in the fit, as flags all TRUE do; a curve without volatilities is refused by its
// argument.
TEST_F(CapCells, AnAbcdCurveWithoutFlagsFitsEveryVolatility) {
    run(R"(
        A1 = ztAbcdAtmVolCurve("all", 0, "TARGET", {"1Y"; "2Y"; "5Y"; "10Y"}, {0.23; 0.22; 0.2; 0.18}, , "Following")
        A2 = ztAbcdAtmVolCurve("each", 0, "TARGET", {"1Y"; "2Y"; "5Y"; "10Y"}, {0.23; 0.22; 0.2; 0.18},
                               {TRUE; TRUE; TRUE; TRUE}, "Following"))");
    EXPECT_EQ(call("ztAbcdAtmVolCurveOptionTenorsInInterpolation", "all"), column({"1Y", "2Y", "5Y", "10Y"}));
    for (const char* figure : {"A", "B", "C", "D", "RmsError"})
        EXPECT_EQ(call(std::string("ztAbcdAtmVolCurve") + figure, "all"),
                  call(std::string("ztAbcdAtmVolCurve") + figure, "each"))
            << figure;
    EXPECT_CELL_FAILS(
        call("ztAbcdAtmVolCurve", "none", 0, "TARGET", column({"1Y", "2Y"}), omitted, omitted, "Following"),
        "argument 'VolatilitiesQuotes': none given");
}

} // namespace
