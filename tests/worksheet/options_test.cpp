#include "tests/support/closedforms.hpp"
#include "tests/support/reload.hpp"
#include "tests/support/worksheet.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace Testing;

/// Spot 100, rate 5 %, no dividends and a volatility of 20 %; day 41365 is a year away.
class OptionCells : public WorksheetTest {
protected:
    OptionCells() {
        run(R"(
            today = ztSettingsSetEvaluationDate(41000)
            vol = ztBlackConstantVol("vol", 41000, "TARGET", 20%)
            process = ztGeneralizedBlackScholesProcess("process", vol, 100, , 41000, 5%, 0)
            call = ztStrikedTypePayoff("call", "Vanilla", "Call", 100)
            put = ztStrikedTypePayoff("put", "plainvanilla", "PUT", 100)
            european = ztEuropeanExercise("european", 41365)
            american = ztAmericanExercise("american", 41000, 41365)
        )");
    }

    Value priced(const std::string& option, const std::string& engine) {
        EXPECT_EQ(call("ztInstrumentSetPricingEngine", option, engine), true);
        return call("ztInstrumentNPV", option);
    }
    Value priced(const std::string& option, const char* engineId) {
        return priced(option, create("ztPricingEngine", "", engineId, "process"));
    }
    std::string vanilla(const std::string& payoff, const std::string& exercise) {
        return create("ztVanillaOption", "", payoff, exercise);
    }

    /// An American option at spot 100 from today on a flat market, and the least share of a tree's premium that an
    /// approximation is to recover on it.
    struct AmericanCase {
        const char* type;
        double vol, r, q;
        int days;
        double strike;
        double leastShareOfPremium;
    };
    /// The option of `cell` priced on the approximation `engineId`, beside its Black-Scholes value and a tree's of
    /// 2,000 and 2,001 steps.
    struct AmericanCell {
        Value value;
        double european, american, premium;
        double treeError; ///< How far the tree's European twin is from Black-Scholes.
    };
    AmericanCell americanCell(const char* engineId, const AmericanCase& cell) {
        std::ostringstream sheet;
        sheet << "vol = ztBlackConstantVol(\"vol\", 41000, \"TARGET\", " << cell.vol
              << ")\nprocess = ztGeneralizedBlackScholesProcess(\"process\", vol, 100, , 41000, " << cell.r << ", "
              << cell.q << ")";
        run(sheet.str());
        const int sign = std::string_view(cell.type) == "Call" ? 1 : -1;
        const double t = cell.days / 365.0;
        const double european = blackScholesMerton(sign, 100, cell.strike, cell.r, cell.q, cell.vol, t);
        const double american = americanOnATree(sign, 100, cell.strike, cell.r, cell.q, cell.vol, t, 2000);
        const double premium = earlyExercisePremiumOnATree(sign, 100, cell.strike, cell.r, cell.q, cell.vol, t, 2000);
        return {priced(vanilla(create("ztStrikedTypePayoff", "", "Vanilla", cell.type, cell.strike),
                               create("ztAmericanExercise", "", 41000, 41000 + cell.days)),
                       engineId),
                european, american, premium, std::abs(american - premium - european)};
    }

    /// That `value`, an approximation's of the option of `cell`, is above its European value by at least
    /// `leastShareOfPremium` of the tree's premium of exercising early, and not above the tree's American value beyond
    /// the tree's own error.
    static void expectBetweenEuropeanAndTree(double value, const AmericanCell& cell, double leastShareOfPremium) {
        EXPECT_GT(value, cell.european + leastShareOfPremium * cell.premium - 1e-9);
        EXPECT_LE(value, cell.american + cell.treeError);
    }

    /// How the finite-difference grid is refused where its cells are too coarse for the drift, up to the time steps it
    /// names.
    static inline const std::string driftRefusal =
        "the finite-difference grid cannot resolve the drift: too few steps for so low a volatility: the engine's "
        "argument 'TimeSteps' answers at ";

    /// The time steps that the grid's refusal for its drift names; throws, as `create` does, where `refused` is not
    /// that refusal.
    static int namedSteps(const Value& refused) {
        const std::size_t at = refused.failed() ? refused.message().find(driftRefusal) : std::string::npos;
        if (at == std::string::npos)
            throw std::runtime_error(::testing::PrintToString(refused) + " is not the grid's refusal for its drift");
        return std::stoi(refused.message().substr(at + driftRefusal.size()));
    }

    void expectNumbers(std::initializer_list<std::pair<const char*, double>> formulas, double tolerance) {
        for (const auto& [formula, expected] : formulas)
            EXPECT_NEAR(eval(formula).number(), expected, tolerance) << formula;
    }
};

constexpr double europeanCall = 10.450583572186;

TEST_F(OptionCells, ExercisesKeepTheirDatesInOrder) {
    const auto bermudan = create("ztBermudanExercise", "", column({41300, 41100, 41300, 41200}));
    EXPECT_EQ(call("ztExerciseDates", bermudan), column({41100, 41200, 41300, 41300}));
    EXPECT_EQ(call("ztExerciseLastDate", "american"), 41365);
    EXPECT_CELL_FAILS(call("ztAmericanExercise", "", 41001, 41000),
                      "argument 'LatestDate': April 1st, 2012 is before EarliestDate, April 2nd, 2012");
    EXPECT_CELL_FAILS(call("ztBermudanExercise", ""), "argument 'Dates': none given: it is omitted or empty");
}

TEST_F(OptionCells, PayoffsAreChosenByName) {
    const std::pair<const char*, const char*> kinds[] = {
        {"AssetOrNothing", "AssetOrNothing Put, 95 strike"},
        {"CashOrNothing", "CashOrNothing Put, 95 strike, 99 cash payoff"},
        {"Gap", "Gap Put, 95 strike, 99 strike payoff"},
        {"PercentageStrike", "PercentageStrike Put, 95 strike"},
        {"SuperFund", "SuperFund Call, 95 strike"},
    };
    for (const auto& [id, description] : kinds) {
        const auto payoff = create("ztStrikedTypePayoff", "", id, "Put", 95, 99);
        EXPECT_EQ(call("ztPayoffName", payoff), id);
        EXPECT_EQ(call("ztPayoffDescription", payoff), description);
        EXPECT_EQ(call("ztPayoffThirdParameter", payoff), 99);
    }
    EXPECT_EQ(call("ztPayoffOptionType", "put"), "Put");
    EXPECT_EQ(call("ztPayoffStrike", "put"), 100);
    EXPECT_EQ(call("ztPayoffThirdParameter", "put"), Error::NA);

    for (const char* id : {"CashOrNothing", "Gap", "SuperFund"})
        EXPECT_CELL_FAILS(call("ztStrikedTypePayoff", "", id, "Call", 95),
                          "argument 'ThirdParameter': none given: it is omitted or empty, and this PayoffID needs it");
    EXPECT_CELL_FAILS(call("ztStrikedTypePayoff", "", "SuperFund", "Call", 95, 90),
                      "argument 'ThirdParameter': 90 is not above Strike, 95: a SuperFund PayoffID takes it as its "
                      "second strike");
    // A super share pays a cash amount besides its two strikes, which no argument gives.
    EXPECT_CELL_FAILS(call("ztStrikedTypePayoff", "", "SuperShare", "Call", 95, 99), "argument 'PayoffID'");
    EXPECT_CELL_FAILS(call("ztStrikedTypePayoff", "", "Straddle", "Call", 95),
                      "argument 'PayoffID': 'Straddle' is not among the texts of Payoff");
}

TEST_F(OptionCells, RatchetsTakeTheirArgumentsInOrder) {
    const auto pays = [&](const std::string& formula, double forward) {
        return call("ztPayoffValue", eval(formula), forward).number();
    };
    // The bounds are 2·47 + 1 = 95 and 3·33 + 6 = 105, and the coupon is half of 4·S + 8.
    const std::string terms = "2, 3, 4, 1, 6, 8, 47, 33, 0.5)";
    EXPECT_EQ(pays(R"(ztRatchetMaxPayoff("", )" + terms, 23), 52.5);
    EXPECT_EQ(pays(R"(ztRatchetMinPayoff("", )" + terms, 23), 50);
    EXPECT_EQ(pays(R"(ztStickyMaxPayoff("", )" + terms, 10), 47.5);
    EXPECT_EQ(pays(R"(ztStickyMinPayoff("", )" + terms, 10), 24);
    EXPECT_EQ(pays(R"(ztDoubleStickyRatchetPayoff("", -1, 1, )" + terms, 40), 52.5);
    EXPECT_EQ(pays(R"(ztRatchetPayoff("", 2, 4, 1, 8, 47, 0.5))", 23), 50);
    EXPECT_EQ(pays(R"(ztStickyPayoff("", 2, 4, 1, 8, 47, 0.5))", 23), 47.5);
    EXPECT_CELL_FAILS(call("ztPayoffValue", eval(R"(ztDoubleStickyRatchetPayoff("", 0.5, 1, )" + terms), 1),
                      "unknown/illegal type1 value");
}

TEST_F(OptionCells, AEuropeanOptionHasAllItsGreeks) {
    EXPECT_NEAR(priced(create("ztEuropeanOption", "option", "call", "european"), "ae").number(), europeanCall, 1e-10);
    expectNumbers({{R"(ztDelta("option"))", 0.636830651},
                   {R"(ztDeltaForward("option"))", 0.636830651 * std::exp(-0.05)},
                   {R"(ztElasticity("option"))", 63.6830651 / europeanCall},
                   {R"(ztGamma("option"))", 0.018762017},
                   {R"(ztVega("option"))", 37.524034692},
                   {R"(ztRho("option"))", 53.232481545},
                   {R"(ztDividendRho("option"))", -63.683065118},
                   {R"(ztTheta("option"))", -6.414027546},
                   {R"(ztThetaPerDay("option"))", -6.414027546 / 365},
                   {R"(ztItmCashProbability("option"))", 0.559617692}},
                  1e-8);

    run(R"(process = ztGeneralizedBlackScholesProcess("process", vol, 100, , 41000, 5%, 2%))");
    EXPECT_NEAR(priced("option", "AE").number(), blackScholesMerton(1, 100, 100, 0.05, 0.02, 0.2, 1.0), 1e-8);
}

TEST_F(OptionCells, EveryClosedFormEngineIsReachedByItsName) {
    EXPECT_NEAR(priced(vanilla("call", "european"), "I").number(), europeanCall, 2e-5);
    EXPECT_NEAR(priced(vanilla("put", "american"), "BAWA").number(), baroneAdesiWhaleyPut(100, 100, 0.05, 0, 0.2, 1.0),
                1e-5);
    EXPECT_NEAR(priced(vanilla("put", "american"), "BSA").number(), bjerksundStenslandPut(100, 100, 0.05, 0, 0.2, 1.0),
                1e-5);

    const auto touched = create("ztStrikedTypePayoff", "", "CashOrNothing", "Call", 90, 7);
    EXPECT_EQ(priced(vanilla(touched, "american"), "ADA"), 7);
    EXPECT_NEAR(priced(vanilla(touched, create("ztAmericanExercise", "", 41000, 41365, true)), "ADA").number(),
                7 * std::exp(-0.05), 1e-14);
    EXPECT_NEAR(priced(create("ztBarrierOption", "", "DownIn", 1, 3, "call", "european"), "AB").number(),
                3 * std::exp(-0.05), 1e-12);
    EXPECT_NEAR(priced(create("ztDividendVanillaOption", "", "put", "european", 41000, 99), "ADE").number(),
                100 * std::exp(-0.05) - 1, 1e-12);
    // Kemna and Vorst: the continuous geometric average is lognormal with volatility σ/√3 and carry (r − σ²/6)/2.
    EXPECT_NEAR(priced(create("ztCaAsianOption", "", "Geometric", "call", "european"), "ACGAPA").number(),
                blackScholesMerton(1, 100, 100, 0.05, 0.05 - (0.05 - 0.04 / 6) / 2, 0.2 / std::sqrt(3.0), 1.0), 1e-10);
    EXPECT_NEAR(
        priced(create("ztDaAsianOption", "", "Geometric", 12100, 2, 40990, "call", "european"), "ADGAPA").number(),
        10 * std::exp(-0.05), 1e-12);
    // Fixings that are all past are a known average; none at all is refused.
    EXPECT_NEAR(
        priced(create("ztDaAsianOption", "", "Geometric", 12100, 2, omitted, "call", "european"), "ADGAPA").number(),
        10 * std::exp(-0.05), 1e-12);
    EXPECT_CELL_FAILS(call("ztDaAsianOption", "", "Arithmetic", 0, 0, omitted, "call", "european"),
                      "no fixings to average: none is past and none is to come");

    EXPECT_CELL_FAILS(priced(vanilla("call", "european"), "PE"), "null pricing engine");
    EXPECT_CELL_FAILS(priced(vanilla("call", "european"), "AC"), "not a cliquet option");
    EXPECT_CELL_FAILS(call("ztPricingEngine", "", "CRR", "process"),
                      "argument 'EngineID': 'CRR' is not among the texts of ProcessEngineCreator");
}

// The flat-boundary approximation values exercising at the first touch of a flat trigger, which is worth no more than
// the American option. Where the authors' trigger is worth less than holding to expiry, it answers the best flat
// trigger: above the European value by a real part of what exercising early is worth where that is real, the European
// value where it is negligible (with no jump as the yield leaves zero), and never above the tree's American value
// beyond the tree's own error. A trigger below the strike is refused, naming the market and what to give. Each premium
// of exercising early is a tree's, American less European on the same trees.
TEST_F(OptionCells, TheFlatBoundaryAnswersTheBestFlatTriggerWhereTheAuthorsOneIsWorthLessThanHoldingToExpiry) {
    // A least share of the premium below zero: refused, the trigger falling below the strike.
    const AmericanCase cases[] = {
        // The authors' trigger is worth less than holding to expiry. European 27.019687142265816, 20.121692, 59.349199
        // and 20.414112: premiums of 0.051, 0.029, 0.339 and 0.024.
        {"Call", 0.25, -0.0025, 0.0, 1095, 80, 0.4},
        {"Call", 0.4, 0.03, 0.03, 37, 80, 0.4},
        {"Put", 0.4, 0.0, -0.01, 3650, 120, 0.4},
        {"Put", 0.4, 0.03, 0.03, 37, 120, 0.4},
        // Premiums of none, 4e-10 (European 0.4176299458), 2e-6 and 4.7e-4, the last on a European value of 3.805.
        {"Call", 0.2, 0.0, 0.0, 1, 100, 0.0},
        {"Call", 0.2, 0.0, 1e-7, 1, 100, 0.0},
        {"Call", 0.2, 1e-4, 1e-4, 37, 100, 0.0},
        {"Call", 0.3, 0.01, 0.01, 37, 100, 0.0},
        // European 0.063, the tree 2.31.
        {"Call", 0.1, -0.05, 0.03, 3650, 100, -1},
        // The authors' trigger.
        {"Put", 0.2, 0.05, 0.0, 365, 100, 1.0 / 3},
        {"Put", 0.4, 0.08, 0.05, 182, 110, 1.0 / 3},
        {"Call", 0.25, -0.03, 0.03, 182, 100, 1.0 / 3},
        {"Call", 0.2, -0.01, 0.0, 3650, 120, 1.0 / 3},
    };
    for (const AmericanCase& option : cases) {
        const auto& [type, vol, r, q, days, strike, leastShareOfPremium] = option;
        std::ostringstream market;
        market << "a volatility of " << vol << ", a risk-free rate of " << r << " and a dividend yield of " << q;
        SCOPED_TRACE(type + (" at " + market.str()) + " over " + std::to_string(days) + " days, struck at " +
                     std::to_string(strike));
        const AmericanCell cell = americanCell("BSA", option);
        if (leastShareOfPremium < 0.0) {
            EXPECT_CELL_FAILS(cell.value, "the Bjerksund-Stensland boundary falls below the strike at " + market.str() +
                                              ": price the option on a tree, or on the finite-difference grid (FDA)");
        } else {
            expectBetweenEuropeanAndTree(cell.value.number(), cell, leastShareOfPremium);
        }
    }
}

// Where both rates are below zero and the rate is the lower (the mirror for a put), exercising pays only on a band of
// spots, and a call far enough in the money lies past it: the quadratic's boundary there says to exercise, though the
// European value is above the payoff. It then answers the best single date of exercising early, the value of one way
// of exercising: more than the European value wherever a tree finds a premium, never above the tree.
TEST_F(OptionCells, TheQuadraticApproximationValuesTheBestDateOfExercisePastTheBandOfExercise) {
    const AmericanCase cases[] = {
        // European 50.135637, 50.011929 and 50.000044, the tree's premiums 0.198, 0.040 and 0.0030.
        {"Call", 0.15, -0.02, -0.01, 1825, 50, 0.5},
        {"Call", 0.25, -0.02, -0.01, 365, 50, 0.5},
        {"Call", 0.6, -0.02, -0.01, 30, 50, 0.5},
        {"Put", 0.15, -0.01, -0.02, 1825, 200, 0.5},
        // Within the band's reach of spots, at a premium of 0.256 on a European value of 30.0125.
        {"Call", 0.1, -0.03, -0.02, 1825, 70, 0.5},
        // Premiums of none and of 8.7e-6: the European value, and 4.6e-6 above it.
        {"Call", 0.1, -0.03, -0.02, 30, 50, 0.0},
        {"Put", 0.4, -0.02, -0.03, 30, 200, 0.0},
    };
    for (const AmericanCase& option : cases) {
        const auto& [type, vol, r, q, days, strike, leastShareOfPremium] = option;
        SCOPED_TRACE(::testing::Message() << type << " at " << vol << ", r " << r << ", q " << q << " over " << days
                                          << " days, struck at " << strike);
        const AmericanCell cell = americanCell("BAWA", option);
        const double value = cell.value.number();
        expectBetweenEuropeanAndTree(value, cell, leastShareOfPremium);
        // Where the tree finds no premium at all, it answers the European value.
        if (cell.premium == 0.0) {
            EXPECT_NEAR(value, cell.european, 1e-9);
        }
    }
}

// There, and on the band's side of the crossing of the European value and the payoff, where the quadratic's boundary
// says to exercise today, it answers the larger of the payoff and the European value plus the premium of the best
// single date of exercise, that premium integrated apart. Spot 100, 10 %: calls at 50 under r −2 % and q −1 % over
// one, five and ten years (50.0128, 50.1145 and 50.2828 for a payoff of 50); puts under the mirror rates, at 200 over
// five years (100.2289) and at 330 over ten (242.62448, where the European value is 242.57066).
TEST_F(OptionCells, TheQuadraticApproximationAnswersAtLeastTheBestSingleDateOfExercisePastItsBoundary) {
    const AmericanCase cases[] = {
        {"Call", 0.1, -0.02, -0.01, 365, 50, 0.5},  {"Call", 0.1, -0.02, -0.01, 1825, 50, 0.5},
        {"Call", 0.1, -0.02, -0.01, 3650, 50, 0.5}, {"Put", 0.1, -0.01, -0.02, 1825, 200, 0.5},
        {"Put", 0.1, -0.01, -0.02, 3650, 330, 0.5},
    };
    for (const AmericanCase& option : cases) {
        const auto& [type, vol, r, q, days, strike, leastShareOfPremium] = option;
        SCOPED_TRACE(::testing::Message() << type << " at " << vol << ", r " << r << ", q " << q << " over " << days
                                          << " days, struck at " << strike);
        const AmericanCell cell = americanCell("BAWA", option);
        const int sign = std::string_view(type) == "Call" ? 1 : -1;
        const double payoff = sign * (100 - strike);
        const double singleDate =
            cell.european + bestSingleDateExercisePremium(sign, 100, strike, r, q, vol, days / 365.0);
        EXPECT_NEAR(cell.value.number(), std::max(payoff, singleDate), 1e-7);
        EXPECT_GT(cell.value.number(), payoff + 0.01);
        expectBetweenEuropeanAndTree(cell.value.number(), cell, leastShareOfPremium);
    }
}

// An engine of another family is refused when it is set, and the instrument keeps the engine it had.
TEST_F(OptionCells, AnEngineThatCannotPriceTheInstrumentIsNotSet) {
    const std::string option = vanilla("call", "european");
    EXPECT_NEAR(priced(option, "AE").number(), europeanCall, 1e-10);
    run(R"(curve = ztFlatForward("curve", 0, "TARGET", 5%)
           swaptionVol = ztSimpleQuote("swaptionVol", 20%, 0))");
    const std::string quanto = create("ztQuantoVanillaOption", "", "call", "european");
    const std::pair<std::string, std::string> mismatches[] = {
        {option, create("ztBlackSwaptionEngine2", "", "curve", "swaptionVol")},
        {option, create("ztDiscountingSwapEngine", "", "curve")},
        {option, create("ztPricingEngine", "", "SE", "process")},
        {quanto, create("ztPricingEngine", "", "AE", "process")},
        {create("ztForwardVanillaOption", "", 1.1, 41100, "call", "european"),
         create("ztPricingEngine", "", "AE", "process")},
        {create("ztQuantoForwardVanillaOption", "", 1.1, 41100, "call", "european"),
         create("ztPricingEngine", "", "AE", "process")},
    };
    for (const auto& [instrument, engine] : mismatches) {
        SCOPED_TRACE(engine);
        EXPECT_CELL_FAILS(call("ztInstrumentSetPricingEngine", instrument, engine), "wrong engine type");
    }
    EXPECT_NEAR(call("ztInstrumentNPV", option).number(), europeanCall, 1e-10);
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", quanto), "null pricing engine");
}

// An engine serves the instruments of its own kind and, where its record has room for the terms of a plainer option,
// the plainer one too: each answers on it as alone, whatever the engine priced before, and a book's figures do not hang
// on the order in which its cells are calculated. Every engine of the two constructors, with every kind of option,
// alone and then in each order, A, B and A again, on one engine.
TEST_F(OptionCells, AnEngineSharedByOptionsOfTwoKindsAnswersEachAsAlone) {
    const std::pair<const char*, std::string> kinds[] = {
        {"plain", vanilla("put", "european")},
        {"european", create("ztEuropeanOption", "", "put", "european")},
        {"barrier", create("ztBarrierOption", "", "DownOut", 80, 0, "put", "european")},
        {"continuous", create("ztCaAsianOption", "", "Geometric", "put", "european")},
        {"discrete",
         create("ztDaAsianOption", "", "Geometric", 1, 0, column({41091, 41182, 41273, 41365}), "put", "european")},
        {"dividend", create("ztDividendVanillaOption", "", "put", "european", 41200, 2)},
        {"forward", create("ztForwardVanillaOption", "", 1.1, 41100, "put", "european")},
        {"quanto", create("ztQuantoVanillaOption", "", "put", "european")},
        {"quantoForward", create("ztQuantoForwardVanillaOption", "", 1.1, 41100, "put", "european")},
    };
    const char* processEngines[] = {"AB", "AC",   "ACGAPA", "ADA", "ADE", "ADGAPA", "AE",
                                    "AP", "BAWA", "BSA",    "I",   "PE",  "SE"};
    const char* steppingEngines[] = {"AEQPB", "CRR", "FDA", "FDB", "FDE", "JOSHI", "JR", "LR", "TIAN", "TRI"};
    const auto engine = [&](std::string_view code) {
        const bool stepping = std::ranges::find(steppingEngines, code) != std::end(steppingEngines);
        return stepping ? create("ztBinomialPricingEngine", "", std::string(code), "process", 101)
                        : create("ztPricingEngine", "", std::string(code), "process");
    };
    /// The refusal of the setter, or what the valuation answers, as text.
    const auto outcome = [&](const std::string& option, const std::string& on) {
        std::ostringstream text;
        if (const Value set = call("ztInstrumentSetPricingEngine", option, on); set.failed())
            text << "not set: " << set;
        else
            text << call("ztInstrumentNPV", option);
        return text.str();
    };

    // What a plain put answers alone on each engine whose record holds the terms of a richer kind: the dividend
    // engine's terms mean none, and the others' have no such meaning.
    const std::pair<const char*, const char*> refusals[] = {
        {"AB", "not a barrier option: the engine prices barrier options alone"},
        {"AC", "not a cliquet option"},
        {"AP", "not a cliquet option"},
        {"ACGAPA", "not an Asian option on a continuous average: the engine prices those alone"},
        {"ADGAPA", "not an Asian option on a discrete average: the engine prices those alone"},
    };
    for (const auto& [code, refusal] : refusals)
        EXPECT_CELL_FAILS(priced(vanilla("put", "european"), engine(code)), refusal) << code;
    EXPECT_NEAR(priced(vanilla("put", "european"), engine("ADE")).number(),
                blackScholesMerton(-1, 100, 100, 0.05, 0.0, 0.2, 1.0), 1e-10);

    std::vector<const char*> codes(std::begin(processEngines), std::end(processEngines));
    codes.insert(codes.end(), std::begin(steppingEngines), std::end(steppingEngines));
    for (const char* code : codes) {
        SCOPED_TRACE(code);
        std::vector<std::string> alone;
        for (const auto& kind : kinds)
            alone.push_back(outcome(kind.second, engine(code)));
        for (std::size_t a = 0; a < alone.size(); ++a)
            for (std::size_t b = 0; b < alone.size(); ++b) {
                if (a == b || alone[a].starts_with("not set") || alone[b].starts_with("not set"))
                    continue;
                SCOPED_TRACE(std::string(kinds[a].first) + " then " + kinds[b].first);
                const std::string shared = engine(code);
                for (const std::size_t turn : {a, b, a})
                    EXPECT_EQ(outcome(kinds[turn].second, shared), alone[turn]) << kinds[turn].first;
            }
    }

    // A book loaded from a file sets its engines again, and is valued in whatever order its cells come.
    run(R"(dividends = ztPricingEngine("dividends", "ADE", process)
           paying = ztDividendVanillaOption("paying", put, european, 41200, 2)
           plain = ztVanillaOption("plain", put, european)
           set = ztInstrumentSetPricingEngine(paying, dividends)
           set = ztInstrumentSetPricingEngine(plain, dividends))");
    const Value paying = call("ztInstrumentNPV", "paying");
    saveAndReload(*this, column({"vol", "process", "put", "european", "dividends", "paying", "plain"}));
    EXPECT_EQ(call("ztInstrumentNPV", "paying"), paying);
    EXPECT_NEAR(call("ztInstrumentNPV", "plain").number(), blackScholesMerton(-1, 100, 100, 0.05, 0.0, 0.2, 1.0),
                1e-10);
}

TEST_F(OptionCells, AnOptionOnWhatNoMarketHasIsRefusedWhenBuilt) {
    const auto process = [](const Value& underlying) {
        return std::vector<Value>{"spot", "vol", underlying, omitted, 41000, 0.05, 0};
    };
    expectRefusals({
        {"ztGeneralizedBlackScholesProcess", process(-100), "argument 'Underlying': -100 is not positive"},
        {"ztGeneralizedBlackScholesProcess", process(0), "argument 'Underlying': 0 is not positive"},
        {"ztGeneralizedBlackScholesProcess", process(std::nan("")), "not a number"},
        {"ztBarrierOption", {"barrier", "DownIn", -5, 3, "call", "european"}, "argument 'Barrier': -5 is not positive"},
        {"ztBarrierOption", {"barrier", "UpOut", 0, 3, "call", "european"}, "argument 'Barrier': 0 is not positive"},
    });
    EXPECT_NEAR(priced(vanilla("call", "european"), "AE").number(), europeanCall, 1e-10);
}

TEST_F(OptionCells, TreesAndGridsTakeAStepCount) {
    const auto value = [&](const char* id, int steps, const char* exercise) {
        return priced(vanilla("put", exercise), create("ztBinomialPricingEngine", "", id, "process", steps)).number();
    };
    const double americanPut = americanPutOnATree(100, 100, 0.05, 0.2, 1.0, 2000);
    for (const char* id : {"AEQPB", "CRR", "FDA", "JOSHI", "JR", "LR", "TIAN", "TRI"})
        EXPECT_NEAR(value(id, 400, "american"), americanPut, 0.03) << id;
    create("ztBermudanExercise", "twice", column({41182, 41365}));
    EXPECT_NEAR(value("FDB", 200, "twice"), value("LR", 1001, "twice"), 0.005);

    // A count below two, or above the most that an engine takes, is refused by its argument, whichever engine it is
    // for.
    for (const char* id : {"CRR", "FDA", "LR"}) {
        EXPECT_CELL_FAILS(call("ztBinomialPricingEngine", "", id, "process", -5),
                          "argument 'TimeSteps': timeSteps must be positive, -5 not allowed");
        EXPECT_CELL_FAILS(call("ztBinomialPricingEngine", "", id, "process", 1),
                          "argument 'TimeSteps': at least 2 time steps required, 1 not allowed");
        EXPECT_CELL_FAILS(call("ztBinomialPricingEngine", "", id, "process", 100001),
                          "argument 'TimeSteps': timeSteps must be at most 100000, 100001 not allowed");
    }
}

// A grid refused at a low volatility names the time steps to give its engine, which answer, as twice them do; one step
// fewer is refused.
TEST_F(OptionCells, AGridRefusedForItsDriftNamesTheTimeStepsThatAnswer) {
    run(R"(low = ztBlackConstantVol("low", 41000, "TARGET", 0.1%)
           lowMarket = ztGeneralizedBlackScholesProcess("lowMarket", low, 100, , 41000, 3%, 1%)
           atTheForward = ztStrikedTypePayoff("atTheForward", "Vanilla", "Put", 102.02))");
    const std::string option = vanilla("atTheForward", "european");
    const Value refused = priced(option, create("ztBinomialPricingEngine", "", "FDE", "lowMarket", 801));
    const int named = namedSteps(refused);
    EXPECT_CELL_FAILS(refused, driftRefusal + std::to_string(named) + ", and at every count from " +
                                   std::to_string(named) + " to " + std::to_string(2 * named));
    // Day 41365 is a year away on the curves' Actual/365.
    const double expected = blackScholesMerton(-1, 100, 102.02, 0.03, 0.01, 0.001, 1.0);
    for (const int steps : {named, 2 * named})
        EXPECT_NEAR(priced(option, create("ztBinomialPricingEngine", "", "FDE", "lowMarket", steps)).number(), expected,
                    1e-3)
            << steps;
    EXPECT_CELL_FAILS(priced(option, create("ztBinomialPricingEngine", "", "FDE", "lowMarket", named - 1)),
                      driftRefusal);
}

// Where an option is worth less than a cell of its grid, the grid answers it within half its value or is refused
// naming the least time steps with which it is (on the American grid, time steps from which it is); and no American
// value is above what its payoff is bounded by, nor below the European value. A put at 5 % and r 10 % answered its
// European value, 6e-8 for 0.38, where the tree below gives it; a call at 90 % over 30 years without carry answered
// 128.35, above the share; a European call at 200 there answered 0.52 for 0.21, and 0.44 at the steps its refusal
// named. A refusal named twice the steps that answer, doubling them; and where the drift outruns the diffusion, a tree
// of four times the grid's steps was itself so far off that the check passed a 30-year put at 2 % and 20 steps worth
// 0.385 for 0.246. A put at 90 % and r -2 % over 30 years, bounded by the strike paid at expiry, is worth the European
// value; a grid of 3 steps, which exercises on few dates, misses what early exercise adds to a put at 60 %. Where
// the drift on a cell is far below the diffusion, a grid of so few steps is checked for its few dates alone: a 30-year
// put at 95, 55 %, r 14 % and q -4 %, on cells of a Péclet number of 0.034, answered 9.17 at 3 steps for 21.55.
TEST_F(OptionCells, AGridAnswersAValueBelowItsCellsWithinHalfOfItOrNamesTheTimeStepsThatDo) {
    struct Case {
        const char* engine;
        const char* option;
        double strike, vol, r, q;
        int days, steps;
    };
    const Case cases[] = {
        {"FDA", "Put", 100, 0.05, 0.10, -0.02, 1826, 50},   {"FDA", "Put", 100, 0.05, 0.10, 0.0, 3652, 50},
        {"FDA", "Put", 100, 0.05, 0.10, -0.02, 10957, 50},  {"FDA", "Put", 100, 0.05, 0.10, -0.02, 10957, 100},
        {"FDA", "Put", 100, 0.05, 0.10, -0.02, 1826, 100},  {"FDA", "Call", 100, 0.9, 0.0, 0.0, 10957, 50},
        {"FDA", "Call", 100, 0.8, 0.0, 0.0, 10957, 100},    {"FDA", "Call", 100, 1.0, 0.08, 0.0, 10957, 400},
        {"FDE", "Call", 200, 0.05, 0.10, 0.0, 1826, 50},    {"FDB", "Call", 200, 0.05, 0.10, 0.0, 1826, 50},
        {"FDA", "Put", 100, 0.02, 0.10, -0.02, 10957, 100}, {"FDA", "Put", 100, 0.02, 0.0, -0.03, 10957, 20},
        {"FDA", "Call", 100, 0.05, -0.03, 0.05, 10957, 20}, {"FDA", "Call", 100, 0.05, -0.03, 0.05, 10957, 50},
        {"FDA", "Put", 100, 0.05, 0.10, 0.0, 7305, 75},     {"FDA", "Put", 100, 0.9, -0.02, 0.0, 10957, 50},
        {"FDA", "Put", 100, 0.6, 0.12, -0.04, 6868, 3},     {"FDA", "Put", 95, 0.55, 0.14, -0.04, 10957, 3},
    };
    for (const auto& [engine, type, strike, vol, r, q, days, steps] : cases) {
        SCOPED_TRACE(testing::Message() << engine << ' ' << type << ' ' << strike << ' ' << vol << ' ' << r << ' ' << q
                                        << ' ' << days << ' ' << steps);
        const bool american = std::string_view(engine) == "FDA";
        const int sign = std::string_view(type) == "Call" ? 1 : -1;
        const double t = days / 365.0, european = blackScholesMerton(sign, 100, strike, r, q, vol, t);
        // Early exercise of a call without dividends cannot pay: its value is the European one.
        const double expected = !american || (sign > 0 && q <= std::min(0.0, r))
                                    ? european
                                    : americanOnATree(sign, 100, strike, r, q, vol, t, 4000);
        const double bound =
            sign > 0 ? 100 * std::max(1.0, std::exp(-q * t)) : strike * std::max(1.0, std::exp(-r * t));
        const std::string market =
            create("ztGeneralizedBlackScholesProcess", "", create("ztBlackConstantVol", "", 41000, "TARGET", vol), 100,
                   omitted, 41000, r, q);
        const std::string exercise = american ? create("ztAmericanExercise", "", 41000, 41000 + days)
                                              : create("ztEuropeanExercise", "", 41000 + days);
        const std::string option = vanilla(create("ztStrikedTypePayoff", "", "Vanilla", type, strike), exercise);
        Value value = priced(option, create("ztBinomialPricingEngine", "", engine, market, steps));
        if (value.failed()) {
            const int named = namedSteps(value);
            EXPECT_GT(named, steps);
            // The least that answers: one step fewer is refused; on the American grid, a count from which every
            // count answers, the next one too.
            const int other = american ? named + 1 : named - 1;
            const Value next = priced(option, create("ztBinomialPricingEngine", "", engine, market, other));
            EXPECT_EQ(next.failed(), !american) << next;
            if (!american) {
                EXPECT_CELL_FAILS(next, driftRefusal);
            }
            value = priced(option, create("ztBinomialPricingEngine", "", engine, market, named));
        }
        ASSERT_FALSE(value.failed()) << value;
        EXPECT_NEAR(value.number(), expected, 0.5 * expected);
        if (american) {
            EXPECT_LE(value.number(), bound);
            EXPECT_GE(value.number(), european - 1e-12);
        }
    }
}

// The time steps that a refusal of the American grid names are a floor: every count from them up to twice them
// answers. What the grid adds swings with the parity of its steps, and a call at 10 %, r -2 % and q 8 % over ten
// years, refused at 50 steps naming 85, which answered, was refused again at 86, 88, 90 and 92. A count named where
// it and the next agreed with the tree by all that they may differ, not by 0.7 of it, was refused again above it: a
// put at 80 over ten years named 23 and was refused at 32 and 34. So was one named where the first count whose grid
// has more than the fewest points was checked only up to the count, not up to twice it: a put at 90 over five years,
// refused at 3 steps, named 12 and was refused at 20, 22 and 24.
TEST_F(OptionCells, TheTimeStepsThatAnAmericanGridsRefusalNamesAnswerAndSoDoMore) {
    struct Case {
        const char* option;
        double strike, vol, r, q;
        int days, steps;
        bool refusedAThirdBelow; ///< Whether a count a third below the one named is refused.
    };
    const Case cases[] = {
        {"Call", 110, 0.1, -0.02, 0.08, 3652, 50, true}, {"Call", 110, 0.1, -0.01, 0.08, 3652, 50, true},
        {"Put", 90, 0.1, 0.08, -0.02, 3652, 50, true},   {"Put", 80, 0.1, 0.1, 0.05, 3652, 15, false},
        {"Put", 90, 0.15, 0.1, 0.0, 1826, 3, false},
    };
    for (const auto& [type, strike, vol, r, q, days, steps, refusedAThirdBelow] : cases) {
        SCOPED_TRACE(testing::Message() << type << ' ' << strike << ' ' << vol << ' ' << r << ' ' << q << ' ' << days
                                        << ' ' << steps);
        const std::string market =
            create("ztGeneralizedBlackScholesProcess", "", create("ztBlackConstantVol", "", 41000, "TARGET", vol), 100,
                   omitted, 41000, r, q);
        const std::string option = vanilla(create("ztStrikedTypePayoff", "", "Vanilla", type, strike),
                                           create("ztAmericanExercise", "", 41000, 41000 + days));
        const auto onGrid = [&](int steps) {
            return priced(option, create("ztBinomialPricingEngine", "", "FDA", market, steps));
        };
        const int named = namedSteps(onGrid(steps));
        for (int steps = named; steps <= 2 * named; ++steps) {
            const Value value = onGrid(steps);
            EXPECT_FALSE(value.failed()) << steps << " steps: " << value;
        }
        // Nor does it name far more than that floor: a count a third below it is refused for its drift. Where what
        // the grid adds swings widely with its count, as in the last two, counts that far below may answer too.
        if (refusedAThirdBelow) {
            EXPECT_CELL_FAILS(onGrid(named * 2 / 3), driftRefusal) << named;
        }
    }
}

// A call whose exercise pays at expiry is worth what the share pays then, which on a negative rate grows while it
// waits: the American grid's bound is the share discounted by its yield to the exercise and carried by the rate to
// expiry, not the share alone. Bounded by the share, calls at 90 % with r -3 % and q 2 % answered 100 for a tree's
// 130.8 and 158.1.
TEST_F(OptionCells, AnAmericanGridsCallPaidAtExpiryIsBoundedByTheShareCarriedToExpiry) {
    const std::string market =
        create("ztGeneralizedBlackScholesProcess", "", create("ztBlackConstantVol", "", 41000, "TARGET", 0.9), 100,
               omitted, 41000, -0.03, 0.02);
    const std::string engine = create("ztBinomialPricingEngine", "", "FDA", market, 200);
    for (const auto& [strike, days] : {std::pair{60.0, 7300}, std::pair{150.0, 10950}}) {
        SCOPED_TRACE(testing::Message() << strike << ' ' << days);
        const std::string option = vanilla(create("ztStrikedTypePayoff", "", "Vanilla", "Call", strike),
                                           create("ztAmericanExercise", "", 41000, 41000 + days, true));
        const double t = days / 365.0;
        const double expected = americanOnATree(1, 100, strike, -0.03, 0.02, 0.9, t, 2000, true);
        const Value value = priced(option, engine);
        ASSERT_FALSE(value.failed()) << value;
        EXPECT_GT(value.number(), 100.0);
        EXPECT_NEAR(value.number(), expected, 0.1 * expected);
    }
}

/// The put of the fixture on a Cox-Ross-Rubinstein tree of `steps` steps over the year, exercisable at the steps for
/// which `exercisable(t)` holds, and at expiry; the mean of `steps` and `steps` + 1, as in `americanPutOnATree`.
template <class Exercisable>
double putOnATree(int steps, Exercisable exercisable) {
    const double spot = 100, strike = 100, r = 0.05, vol = 0.2;
    const auto tree = [&](int n) {
        const double dt = 1.0 / n, up = std::exp(vol * std::sqrt(dt)), df = std::exp(-r * dt);
        const double p = (std::exp(r * dt) - 1.0 / up) / (up - 1.0 / up);
        std::vector<double> values(n + 1);
        for (int i = 0; i <= n; ++i)
            values[i] = std::max(strike - spot * std::pow(up, 2 * i - n), 0.0);
        for (int level = n - 1; level >= 0; --level) {
            const bool early = exercisable(level * dt, dt);
            for (int i = 0; i <= level; ++i) {
                values[i] = df * (p * values[i + 1] + (1.0 - p) * values[i]);
                if (early)
                    values[i] = std::max(values[i], strike - spot * std::pow(up, 2 * i - level));
            }
        }
        return values[0];
    };
    return 0.5 * (tree(steps) + tree(steps + 1));
}

// Each engine of options on one asset values the exercises that it can, and refuses the others by their name, when
// the option is valued: none takes an early exercise for a European one.
TEST_F(OptionCells, EachEngineValuesTheExercisesItCanAndRefusesTheOthersByName) {
    run(R"(quarterly = ztBermudanExercise("quarterly", {41091; 41182; 41273; 41365})
           fromJune = ztAmericanExercise("fromJune", 41182, 41365))");
    // Exercise times in years of 365 days from the evaluation date.
    const double quarters[] = {91 / 365.0, 182 / 365.0, 273 / 365.0};
    const double european = blackScholesMerton(-1, 100, 100, 0.05, 0.0, 0.2, 1.0);
    const double american = putOnATree(4000, [](double, double) { return true; });
    const double bermudan = putOnATree(4000, [&](double t, double dt) {
        return std::ranges::any_of(quarters, [&](double date) { return std::abs(t - date) < dt / 2; });
    });
    const double fromJune = putOnATree(4000, [](double t, double) { return t >= 182 / 365.0; });
    ASSERT_GT(bermudan, european + 0.1);
    ASSERT_GT(american, fromJune + 0.01);

    constexpr const char* notEuropean = "not an European option";
    constexpr const char* toFda = "an American exercise is not handled: use the finite-difference grid for one (FDA)";
    constexpr const char* toFdb = "a Bermudan exercise is not handled: use the finite-difference grid for one (FDB)";
    constexpr const char* notAmerican = "not an American Option";
    constexpr const char* window = "American option with window exercise not handled yet";
    struct Case {
        const char* engine;
        const char* european; ///< Each a refusal, or null where the engine values the exercise.
        const char* american;
        const char* bermudan;
        const char* fromJune;
    };
    const Case cases[] = {
        {"AE", nullptr, notEuropean, notEuropean, notEuropean},
        {"I", nullptr, "not an European Option", "not an European Option", "not an European Option"},
        {"BAWA", notAmerican, nullptr, notAmerican, window},
        {"BSA", notAmerican, nullptr, notAmerican, window},
        {"CRR", nullptr, nullptr, nullptr, nullptr},
        {"LR", nullptr, nullptr, nullptr, nullptr},
        {"FDA", nullptr, nullptr, toFdb, nullptr},
        {"FDB", nullptr, toFda, nullptr, toFda},
        {"FDE", nullptr, toFda, toFdb, toFda},
    };
    const std::pair<const char*, double> exercises[] = {
        {"european", european}, {"american", american}, {"quarterly", bermudan}, {"fromJune", fromJune}};
    for (const Case& row : cases) {
        const std::string_view code = row.engine;
        const bool approximation = code == "BAWA" || code == "BSA";
        const std::string engine = code == "AE" || code == "I" || approximation
                                       ? create("ztPricingEngine", "", row.engine, "process")
                                       : create("ztBinomialPricingEngine", "", row.engine, "process", 801);
        const char* refusals[] = {row.european, row.american, row.bermudan, row.fromJune};
        for (std::size_t i = 0; i < std::size(exercises); ++i) {
            SCOPED_TRACE(std::string(row.engine) + " on " + exercises[i].first);
            const Value value = priced(vanilla("put", exercises[i].first), engine);
            if (refusals[i])
                EXPECT_CELL_FAILS(value, refusals[i]);
            else if (approximation)
                EXPECT_NEAR(value.number(),
                            code == "BAWA" ? baroneAdesiWhaleyPut(100, 100, 0.05, 0.0, 0.2, 1.0)
                                           : bjerksundStenslandPut(100, 100, 0.05, 0.0, 0.2, 1.0),
                            1e-9);
            else
                EXPECT_NEAR(value.number(), exercises[i].second, 0.02);
        }
    }
}

// The refusal belongs to the valuation, so an option that takes another exercise on the same engine answers as a new
// one would, and a refused valuation leaves the engine's answers as they were.
TEST_F(OptionCells, AnEngineRefusesAnExerciseWhenValuingAndARefusalChangesNothing) {
    run(R"(exercise = ztEuropeanExercise("exercise", 41365)
           grid = ztBinomialPricingEngine("grid", "FDE", process, 801)
           option = ztVanillaOption("option", put, exercise)
           set = ztInstrumentSetPricingEngine(option, grid))");
    const double european = call("ztInstrumentNPV", "option").number();
    EXPECT_NEAR(european, blackScholesMerton(-1, 100, 100, 0.05, 0.0, 0.2, 1.0), 0.01);

    run(R"(exercise = ztAmericanExercise("exercise", 41000, 41365))");
    constexpr const char* refusal = "an American exercise is not handled: use the finite-difference grid for one (FDA)";
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "option"), refusal);
    EXPECT_EQ(priced(vanilla("put", "european"), std::string("grid")), european);
    run(R"(exercise = ztEuropeanExercise("exercise", 41365))");
    EXPECT_EQ(call("ztInstrumentNPV", "option"), european);
    // The closed form of a barrier option is European too: an early exercise, whichever, is refused.
    create("ztBermudanExercise", "quarterly", column({41091, 41182, 41273, 41365}));
    for (const char* early : {"american", "quarterly"})
        EXPECT_CELL_FAILS(priced(create("ztBarrierOption", "", "DownOut", 80, 0, "put", early), "AB"),
                          "not an European option")
            << early;

    // Loaded from a file, it refuses as it did in cells.
    run(R"(exercise = ztAmericanExercise("exercise", 41000, 41365))");
    saveAndReload(*this, column({"vol", "process", "put", "exercise", "grid", "option"}));
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "option"), refusal);
}

TEST_F(OptionCells, ATreesDeltaAndGammaConvergeOnlyAsTheRootOfItsStepsAndAGridsAreRight) {
    // The closed form's delta and gamma of the European call at the money, as in AEuropeanOptionHasAllItsGreeks.
    const double delta = 0.636830651, gamma = 0.018762017;
    const std::string option = create("ztEuropeanOption", "option", "call", "european");
    struct Errors {
        double value, delta, gamma;
    };
    const auto errors = [&](const char* id, int steps) {
        const double value = priced(option, create("ztBinomialPricingEngine", "", id, "process", steps)).number();
        return Errors{std::abs(value - europeanCall), std::abs(call("ztDelta", option).number() - delta),
                      std::abs(call("ztGamma", option).number() - gamma)};
    };
    // Four times the steps: the value's error falls about fourfold or more, the Greeks' only about twofold.
    const Errors coarse = errors("LR", 401), fine = errors("LR", 1601);
    EXPECT_LT(fine.value, 1e-6);
    EXPECT_GT(coarse.delta, 100 * coarse.value);
    EXPECT_NEAR(coarse.delta / fine.delta, 2.0, 0.3);
    EXPECT_NEAR(coarse.gamma / fine.gamma, 2.0, 0.3);
    const Errors grid = errors("FDE", 800);
    EXPECT_LT(grid.delta, 1e-5);
    EXPECT_LT(grid.gamma, 1e-5);
}

TEST_F(OptionCells, FormulasPriceStraightFromNumbersOrFromAPayoff) {
    run(R"(caplet = ztStrikedTypePayoff("caplet", "Vanilla", "Call", 0.012))");
    // With the displacement, forward and strike are 0.03 and 0.032.
    const double d1 = std::log(0.03 / 0.032) / 0.3 + 0.15,
                 displaced = 0.95 * (0.03 * normalCdf(d1) - 0.032 * normalCdf(d1 - 0.3));
    // At the money both approximations give σ√T = √(2π)·c/F for the undiscounted price c.
    const double atTheMoney = std::sqrt(2 * std::numbers::pi) * 7.965567 / 100;
    expectNumbers(
        {{R"(ztBlackFormula("Call", 0.012, 0.01, 0.3, 0.95, 0.02))", displaced},
         {R"(ztBlackFormula2(caplet, 0.01, 0.3, 0.95, 0.02))", displaced},
         {R"(ztBlackFormulaCashItmProbability("Call", 0.012, 0.01, 0.3, 0.02))", normalCdf(d1 - 0.3)},
         {R"(ztBlackFormulaCashItmProbability2(caplet, 0.01, 0.3, 0.02))", normalCdf(d1 - 0.3)},
         {R"(ztBlackFormulaStdDevDerivative(0.012, 0.01, 0.3, 0.95, 0.02))", 0.95 * 0.03 * normalDensity(d1)},
         {R"(ztBlackFormulaStdDevDerivative2(caplet, 0.01, 0.3, 0.95, 0.02))", 0.95 * 0.03 * normalDensity(d1)},
         {R"(ztBlackFormulaImpliedStdDevApproximation("Call", 100, 100, 7.965567))", atTheMoney},
         {R"(ztBlackFormulaImpliedStdDevApproximation2(call, 100, 3.9827835, 0.5))", atTheMoney}},
        1e-12);
    // A strike that the displacement brings to exactly 0 is an option that is sure to be exercised: the call is the
    // discounted displaced forward, the put nothing, on a strike given or a payoff's.
    run(R"(zeroStrike = ztStrikedTypePayoff("zeroStrike", "Vanilla", "Call", 0))");
    expectNumbers({{R"(ztBlackFormula("Call", 0, 100, 0.2))", 100},
                   {R"(ztBlackFormula("Put", 0, 100, 0.2))", 0},
                   {R"(ztBlackFormula("Call", -0.02, 0.01, 0.3, 0.95, 0.02))", 0.95 * 0.03},
                   {R"(ztBlackFormula2(zeroStrike, 100, 0.2, 0.5))", 50},
                   {R"(ztBlackFormulaCashItmProbability("Call", 0, 100, 0.2))", 1},
                   {R"(ztBlackFormulaStdDevDerivative2(zeroStrike, 100, 0.3))", 0}},
                  1e-15);
    expectNumbers({{R"(ztBlackFormula("Put", 100, 100, 0.2))", 7.9655675},
                   {R"(ztBachelierBlackFormula("Call", 0.012, 5, 0.1, 0.5))", 2.494},
                   {R"(ztBachelierBlackFormula2(call, 100, 20))", 7.9788456},
                   {R"(ztBlackFormulaImpliedStdDev("Put", 100, 100, 7.9655675))", 0.2}},
                  1e-6);
    setCell("price", displaced);
    EXPECT_NEAR(eval("ztBlackFormulaImpliedStdDev2(caplet, 0.01, price, 0.95, 0.02, 0.5, 1e-9, 50)").number(), 0.3,
                1e-8);
    EXPECT_CELL_FAILS(eval(R"(ztBlackFormula2(ztStrikedTypePayoff("", "AssetOrNothing", "Call", 1), 1, 0.2))"),
                      "class Zantor::PlainVanillaPayoff");
}

TEST_F(OptionCells, CalculatorsAnswerForOneOption) {
    const double discount = std::exp(-0.05);
    setCell("D", discount);
    setCell("F", 100 / discount);
    run(R"(
        black = ztBlackCalculator("", "Call", 100, F, 0.2, D)
        onSpot = ztBlackScholesCalculator2("", call, 200, 0.5, 0.2, D)
    )");
    expectNumbers(
        {{"ztBlackCalculatorValue(black)", europeanCall},
         {"ztBlackCalculatorValue(ztBlackCalculator2(\"\", call, F, 0.2, D))", europeanCall},
         {"ztBlackCalculatorValue(ztBlackScholesCalculator(\"\", \"Call\", 100, 50, 2, 0.2, D))", europeanCall},
         {"ztBlackCalculatorAlpha(black)", 0.636830651},
         {"ztBlackCalculatorBeta(black)", -0.559617692},
         {"ztBlackCalculatorItmAssetProbability(black)", 0.636830651},
         {"ztBlackCalculatorItmCashProbability(black)", 0.559617692},
         {"ztBlackCalculatorDelta(black, 100)", 0.636830651},
         {"ztBlackCalculatorDeltaForward(black)", 0.636830651 * discount},
         {"ztBlackCalculatorElasticity(black, 100)", 63.6830651 / europeanCall},
         {"ztBlackCalculatorElasticityForward(black)", 63.6830651 / europeanCall},
         {"ztBlackCalculatorGamma(black, 100)", 0.018762017},
         {"ztBlackCalculatorGammaForward(black)", 0.018762017 * discount * discount},
         {"ztBlackCalculatorTheta(black, 100, 1)", -6.414027546},
         {"ztBlackCalculatorThetaPerDay(black, 100, 1)", -6.414027546 / 365},
         {"ztBlackCalculatorVega(black, 1)", 37.524034692},
         {"ztBlackCalculatorRho(black, 1)", 53.232481545},
         {"ztBlackCalculatorDividendRho(black, 1)", -63.683065118},
         {"ztBlackCalculatorStrikeSensitivity(black)", -0.53232481545},
         {"ztBlackScholesCalculatorDelta(onSpot)", 0.636830651 / 2},
         {"ztBlackScholesCalculatorElasticity(onSpot)", 63.6830651 / europeanCall},
         {"ztBlackScholesCalculatorGamma(onSpot)", 0.018762017 / 4},
         {"ztBlackScholesCalculatorTheta(onSpot, 1)", -6.414027546 + std::log(2.0) * 63.683065118},
         {"ztBlackScholesCalculatorThetaPerDay(onSpot, 1)", (-6.414027546 + std::log(2.0) * 63.683065118) / 365}},
        1e-8);
    EXPECT_CELL_FAILS(eval("ztBlackScholesCalculatorDelta(black)"),
                      "it must be an object of class BlackScholesCalculator");
}

TEST_F(OptionCells, AVolatilitySurfaceHasARowForEachStrike) {
    run(R"(s = ztBlackVarianceSurface("s", 41000, "TARGET", {41365, 41730}, {90, 100, 110},
                                      {30%, 25%; 22%, 23%; 20%, 21%}))");
    expectNumbers({{"ztBlackVolTermStructureBlackVol(s, 41730, 100)", 0.23},
                   {"ztBlackVolTermStructureBlackVariance(s, 41365, 80, TRUE)", 2 * 0.09 - 0.0484},
                   {"ztBlackVolTermStructureBlackForwardVariance(s, 41365, 41730, 90)", 0.035},
                   {"ztBlackVolTermStructureBlackForwardVol(s, 41365, 41730, 90)", std::sqrt(0.035)},
                   {"ztVolatilityTermStructureMinStrike(s)", 90},
                   {"ztVolatilityTermStructureMaxStrike(s)", 110}},
                  1e-14);
    EXPECT_EQ(eval("ztVolatilityTermStructureBusinessDayConvention(s)"), "Following");
    // A month after 1 April 2012 is Labour Day.
    EXPECT_EQ(eval(R"(ztVolatilityTermStructureOptionDateFromTenor(s, "1M"))"), serial(2012, 5, 2));
    // A strike outside the surface is refused by its own argument, whichever date is asked.
    for (const char* formula :
         {"ztBlackVolTermStructureBlackVol(s, 41365, 80)", "ztBlackVolTermStructureBlackVariance(s, 41365, 120)",
          "ztBlackVolTermStructureBlackForwardVol(s, 41365, 41730, 80)",
          "ztBlackVolTermStructureBlackForwardVariance(s, 41365, 41730, 120)"})
        EXPECT_CELL_FAILS(eval(formula), "argument 'Strike': ") << formula;
    // Nor does a forward start before the surface does.
    for (const char* formula : {"ztBlackVolTermStructureBlackForwardVol(s, 40000, 41365, 100)",
                                "ztBlackVolTermStructureBlackForwardVariance(s, 40000, 41365, 100)"})
        EXPECT_CELL_FAILS(eval(formula), "argument 'ForwardDate': July 6th, 2009 is before the reference date, ")
            << formula;
    EXPECT_CELL_FAILS(eval("ztBlackVolTermStructureBlackVol(s, 41365, 80)"),
                      "argument 'Strike': 80 is outside the strikes of the structure, [90, 110], and extrapolation is "
                      "not allowed");
    EXPECT_CELL_FAILS(
        eval("ztBlackVolTermStructureBlackVol(s, 41731, 80)"),
        "argument 'OptionDate': April 2nd, 2014 is after the last date of the structure, April 1st, 2014");
    // Extrapolated from 110 on the slope of the last strikes, the variance at 200 is 0.04 − 90 · 0.00225 < 0: the
    // strike is refused, at any date.
    for (const char* formula : {"ztBlackVolTermStructureBlackVol(s, 41365, 200, TRUE)",
                                "ztBlackVolTermStructureBlackVariance(s, 41500, 200, TRUE)",
                                "ztBlackVolTermStructureBlackForwardVol(s, 41365, 41730, 200, TRUE)",
                                "ztBlackVolTermStructureBlackForwardVariance(s, 41365, 41800, 200, TRUE)"})
        EXPECT_CELL_FAILS(eval(formula), "argument 'Strike': no answer at 200: ") << formula;
}

TEST_F(OptionCells, AVolatilitySurfaceRefusesANegativeVolatilityAndTakesZero) {
    const Value dates = row({41365, 41730});
    const Value strikes = row({90, 100, 110});
    const auto surface = [&](const Value& volatilities) {
        return std::vector<Value>{"s", 41000, "TARGET", dates, strikes, volatilities};
    };
    // Each corner and the inside of the table.
    expectRefusals({
        {"ztBlackVarianceSurface", surface(table({{-0.3, 0.25}, {0.22, 0.23}, {0.2, 0.21}})),
         "Volatilities (-0.3) in row 1, column 1 must not be negative"},
        {"ztBlackVarianceSurface", surface(table({{0.3, -0.25}, {0.22, 0.23}, {0.2, 0.21}})),
         "Volatilities (-0.25) in row 1, column 2 must not be negative"},
        {"ztBlackVarianceSurface", surface(table({{0.3, 0.25}, {-0.22, 0.23}, {0.2, 0.21}})),
         "Volatilities (-0.22) in row 2, column 1 must not be negative"},
        {"ztBlackVarianceSurface", surface(table({{0.3, 0.25}, {0.22, 0.23}, {0.2, -0.21}})),
         "Volatilities (-0.21) in row 3, column 2 must not be negative"},
        // A date for each column, a strike for each row.
        {"ztBlackVarianceSurface",
         {"s", 41000, "TARGET", 41365, strikes, table({{0.3, 0.25}, {0.22, 0.23}, {0.2, 0.21}})},
         "argument 'Dates': 1 given, where Volatilities has 2 columns: they must match"},
        {"ztBlackVarianceSurface",
         {"s", 41000, "TARGET", dates, strikes, table({{0.3, 0.25}, {0.22, 0.23}})},
         "argument 'Strikes': 3 given, where Volatilities has 2 rows: they must match"},
        // A surface interpolates between its strikes: a single one, or one out of order, leaves it nothing between.
        {"ztBlackVarianceSurface",
         {"s", 41000, "TARGET", dates, 100, table({{0.3, 0.25}})},
         "argument 'Strikes': 1 given: at least 2 are needed"},
        {"ztBlackVarianceSurface",
         {"s", 41000, "TARGET", dates, row({110, 90, 100}), table({{0.3, 0.25}, {0.22, 0.23}, {0.2, 0.21}})},
         "argument 'Strikes': 90 in element 2 is not above 110 in element 1: the values must increase"},
        // The variance is 0 at the settlement date, and between dates it is interpolated in time: a date on the
        // settlement date, or at the time of the one before by the day counter, leaves no time between them.
        {"ztBlackVarianceSurface",
         {"s", 41000, "TARGET", row({41000, 41730}), strikes, table({{0.3, 0.25}, {0.22, 0.23}, {0.2, 0.21}})},
         "argument 'Dates': April 1st, 2012 is on SettlementDate, April 1st, 2012: it must be after it"},
        {"ztBlackVarianceSurface",
         {"s", 40999, "TARGET", row({41363, 41364}), strikes, table({{0.3, 0.25}, {0.22, 0.23}, {0.2, 0.21}}),
          "30/360"},
         "argument 'Dates': March 31st, 2013 in element 2 falls at the time of element 1, March 30th, 2013, by the "
         "day counter 30/360 (Bond Basis): give dates at later times"},
    });
    create("ztBlackVarianceSurface", "still", 41000, "TARGET", dates, strikes, table({{0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(call("ztBlackVolTermStructureBlackVariance", "still", 41730, 100), 0);
}

TEST_F(OptionCells, ShortRateModels) {
    EXPECT_NEAR(call("ztFuturesConvexityBias", 94.56, 5.0, 5.25, 0.015).number(),
                hullWhiteFuturesBias(94.56, 5.0, 5.25, 0.015, 0.03), 1e-15);
    const auto curve = create("ztFlatForward", "", 0, "TARGET", 0.03);
    create("ztHullWhite", "", curve, 0.1, 0.01);
    // The speed, which must be positive, is Vasicek's second number.
    create("ztVasicek", "", -0.01, 0.1, -0.02, 0.01);
    expectRefusals({
        {"ztHullWhite", {"", curve, 0.1, -0.01}, "ztHullWhite - Sigma (-0.01) must be positive"},
        {"ztHullWhite", {"", curve, 0, 0.01}, "ztHullWhite - A (0) must be positive"},
        {"ztVasicek", {"", 0.05, 0, 0.04, 0.01}, "ztVasicek - B (0) must be positive"},
        {"ztVasicek", {"", 0.05, 0.1, 0.04, -0.01}, "ztVasicek - Sigma (-0.01) must be positive"},
    });
}

} // namespace
