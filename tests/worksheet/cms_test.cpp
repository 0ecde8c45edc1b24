// CMS, digital and range-accrual legs, their pricers, and the CMS market.

#include "tests/support/reload.hpp"
#include "tests/support/worksheet.hpp"

#include <cmath>
#include <vector>

using namespace Testing;

namespace {

enum FlowColumn {
    PaymentDate,
    Amount,
    Nominal,
    FixingDate = 8,
    AccrualPeriod = 10,
    EffectiveRate,
    Floor,
    Gearing,
    IndexFixing,
    ConvexityAdjustment,
    Spread,
    Cap,
    CallPayoff,
    PutPayoff
};

class CmsCells : public WorksheetTest {
protected:
    CmsCells() { enterMarket(); }

    void enterMarket() {
        call("ztSettingsSetEvaluationDate", today);
        create("ztFlatForward", "curve", 0, "TARGET", 0.04, "Actual/365 (Fixed)");
        create("ztEuribor", "euribor", "6M", "curve");
        create("ztEuriborSwapIsdaFixA", "cms2", "2Y", "curve", "curve");
        create("ztEuriborSwapIsdaFixA", "cms10", "10Y", "curve", "curve");
        create("ztSchedule", "dates", start, end, "6M", "TARGET", "Unadjusted", "Unadjusted");
        create("ztConstantSwaptionVolatility", "vol", 0, "TARGET", "Following", 0.2, "Actual/365 (Fixed)");
        create("ztCmsCouponPricer", "analytic", "vol", "conundrumbyblack", "Standard", 0.0);
    }

    /// The curves, "euribor3M" and the swap indexes "swap1Y" and "swap2Y" on which the calibrated cubes are built.
    void enterSwapIndexes() {
        const Value act365 = "Actual/365 (Fixed)";
        const Value dates = column({today, serial(2015, 3, 13), serial(2019, 3, 13), serial(2024, 3, 13), 56321});
        create("ztZeroCurve", "zero", dates, column({0.015, 0.015, 0.019, 0.023, 0.026}), act365);
        create("ztDiscountCurve", "discount", dates, column({1, 0.998, 0.965, 0.85, 0.38}), act365);
        create("ztFlatForward", "flat", 0, "TARGET", 0.02, act365, "Compounded", "Annual");
        create("ztEuribor", "euribor3M", "3M", "flat");
        create("ztEuriborSwap", "swap1Y", "IsdaFixA", "1Y", "zero", "discount");
        create("ztEuriborSwapIsdaFixA", "swap2Y", "2Y", "zero", "discount");
    }

    /// A SABR cube on "swap1Y" and "swap2Y", "cube", behind "cubeHandle", fitted within `maxError` (also at the at-the-
    /// money volatilities' tenors, unless told otherwise), and "cmc", which calibrates it and the mean reversion of
    /// "cubePricer" to "cmsMarket" with "fewSteps" of "simplex". The pricer prices with its `curveModel` on
    /// `pricerVolatility` until a calibration gives it the cube.
    void enterCalibratedCube(const char* curveModel = "ExactYield", const char* pricerVolatility = "cubeHandle",
                             double maxError = 0.01, bool isAtmCalibrated = true) {
        const Value act365 = "Actual/365 (Fixed)", optionTenors = column({"1Y", "3Y"}),
                    swapTenors = column({"2Y", "5Y"});
        enterSwapIndexes();
        create("ztSwaptionVTSMatrix", "atm", "TARGET", "Modified Following", optionTenors, swapTenors,
               table({{0.30, 0.29}, {0.28, 0.27}}), act365);
        const Value guess = row({0.04, 0.5, 0.4, -0.1});
        create("ztEndCriteria", "criteria", 200, 20, 1e-8, 1e-8, 1e-8);
        create("ztLevenbergMarquardt", "fitter", 1e-8, 1e-8, 1e-8);
        create("ztSwaptionVolCube1", "cube", "atm", optionTenors, swapTenors, column({-0.01, -0.005, 0, 0.01, 0.02}),
               table({{0.085, 0.03, 0, -0.024, -0.027},
                      {0.08, 0.029, 0, -0.023, -0.026},
                      {0.07, 0.026, 0, -0.022, -0.026},
                      {0.07, 0.025, 0, -0.02, -0.025}}),
               "swap2Y", "swap1Y", true, Host::stack({guess, guess, guess, guess}), column({false, true, false, false}),
               isAtmCalibrated, "criteria", maxError, "fitter");
        create("ztRelinkableHandleSwaptionVolatilityStructure", "cubeHandle", "cube");
        create("ztSimpleQuote", "reversion", 0.03);
        create("ztCmsCouponPricer", "cubePricer", pricerVolatility, "ConundrumByBlack", curveModel, "reversion");
        create("ztCmsMarket", "cmsMarket", column({"1Y", "2Y"}), "swap2Y", "euribor3M",
               table({{0.001, 0.0012}, {0.0014, 0.0017}}), "cubePricer", "discount");
        create("ztCmsMarketCalibration", "cmc", "cubeHandle", "cmsMarket", column({1, 1}), "OnSpread");
        create("ztEndCriteria", "fewSteps", 3, 2, 1e-4, 1e-4, 1e-4);
        create("ztSimplex", "simplex", 0.05);
    }

    /// The chosen columns of one coupon, counted from 1.
    Value flow(const std::string& leg, std::size_t coupon, std::initializer_list<FlowColumn> columns) {
        const Value flows = call("ztLegFlowAnalysis", leg);
        std::vector<Value> cells;
        for (const FlowColumn chosen : columns)
            cells.push_back(flows.at(coupon, chosen));
        return row(cells);
    }

    double figure(const std::string& leg, FlowColumn chosen) { return flow(leg, 1, {chosen}).at(0).number(); }

    /// "fit" calibrates a SABR cube to a market that is the cube's own at a beta of 0.5, with "criteria" and "method".
    void setUpCalibration() {
        const auto fourTimes = [](const Value& values) { return Host::stack({values, values, values, values}); };
        create("ztSwaptionVolCube1", "cube", "vol", column({"1Y", "5Y"}), column({"2Y", "10Y"}),
               column({-0.01, 0.0, 0.01}), fourTimes(row({0.025, 0.0, -0.005})), "cms10", "cms2", false,
               fourTimes(row({0.04, 0.5, 0.4, 0.0})), row({false, true, false, false}), false);
        create("ztConundrumPricerByNumericalIntegration", "pricer", "cube", "NonParallelShifts", 0.01);
        create("ztSimpleQuote", "spread", 0.0);
        create("ztCmsMarket", "market", "5Y", "cms10", "euribor", row({"spread", "spread"}), "pricer", "curve");
        call("ztSimpleQuoteSetValue", "spread", call("ztBrowseCmsMarket", "market").at(1, 5).number() * 1e-4);
        create("ztCmsMarketCalibration", "fit", "cube", "market", 1, "onprice");
        create("ztEndCriteria", "criteria", 100, 10, 1e-8, 1e-8, 1e-8);
        create("ztLevenbergMarquardt", "method", 1e-6);
    }

    Value floatingLeg(const char* function, const char* id, bool inArrears) {
        return call(function, id, "Preceding", 100, "dates", 3, inArrears, "Actual/360", 0.01, 1.5, "cms10", 0.002,
                    0.09);
    }

    Value digitalLeg(const char* function, const char* index, const char* callSpecs, const char* putSpecs) {
        return call(function, "digital", "Preceding", 100, "dates", 3, true, "Actual/360", 2, index, 0.0625, 0.125,
                    callSpecs, 0.03, 0.25, putSpecs, omitted, "replication", omitted, omitted, true);
    }

    const int today = serial(2014, 3, 13);
    const int start = serial(2016, 1, 15);  ///< A Friday.
    const int middle = serial(2016, 7, 15); ///< A Friday.
    const int end = serial(2017, 1, 15);    ///< A Sunday.
};

TEST_F(CmsCells, CmsLegsTakeTheirTermsAndKeepTheirPricersThroughALoad) {
    floatingLeg("ztCmsLeg", "leg", true).text();
    EXPECT_EQ(
        flow("leg", 1, {PaymentDate, Nominal, FixingDate, AccrualPeriod, Floor, Gearing, Spread, Cap, EffectiveRate}),
        row({middle, 100, middle - 3, 182 / 360.0, 0.01, 1.5, 0.002, 0.09, "#N/A"}));
    floatingLeg("ztCmsZeroLeg", "zero", true).text();
    EXPECT_EQ(flow("zero", 1, {PaymentDate, FixingDate}), row({end - 2, start - 3}));

    create("ztSimpleQuote", "reversion", 0.03);
    create("ztCmsCouponPricer", "byName", "vol", "ConundrumByNumericalIntegration", "NonParallelShifts", "reversion");
    create("ztConundrumPricerByNumericalIntegration", "numeric", "vol", "NonParallelShifts", 0.03, omitted, 0.7);
    EXPECT_EQ(call("ztConundrumPricerByNumericalIntegrationUpperLimit", "numeric"), 0.7);
    EXPECT_CELL_FAILS(call("ztConundrumPricerByNumericalIntegrationUpperLimit", "byName"),
                      "is an object of class CmsCouponPricer; it must be an object of class NumericHaganPricer");
    // Two texts name a pricer, and the formula that the page names besides is none.
    for (const char* type : {"Other", "ClassicalAnaliticalFormula"})
        EXPECT_CELL_FAILS(call("ztCmsCouponPricer", "bad", "vol", type, "Standard", 0),
                          "argument 'CmsCouponPricerType': '" + std::string(type) +
                              "' is not among the texts of CmsCouponPricer");

    const auto adjustmentWith = [&](const char* pricer) {
        call("ztLegSetCouponPricers", "leg", pricer).boolean();
        return figure("leg", ConvexityAdjustment);
    };
    const double adjustment = adjustmentWith("numeric");
    // Pricing leaves the limit that the user gave, so that a reloaded pricer answers as the one that priced.
    EXPECT_EQ(call("ztConundrumPricerByNumericalIntegrationUpperLimit", "numeric"), 0.7);
    EXPECT_NEAR(adjustmentWith("analytic") / adjustment, 1.0, 0.05);
    EXPECT_EQ(adjustmentWith("byName"), adjustment);

    saveAndReload(*this, column({"curve", "cms10", "dates", "vol", "reversion", "byName", "leg"}));
    EXPECT_EQ(figure("leg", ConvexityAdjustment), adjustment);
    call("ztSimpleQuoteSetValue", "reversion", 0.1);
    EXPECT_GT(figure("leg", ConvexityAdjustment), adjustment);
}

TEST_F(CmsCells, DigitalLegsPayTheirOptions) {
    create("ztDigitalReplication", "replication", "Central");
    create("ztConstantOptionletVolatility", "capletVol", 0, "TARGET", "Following", 0.2, "Actual/365 (Fixed)");
    create("ztIborCouponPricer", "black", "capletVol", "IborByBlack");
    call("ztSettingsSetEvaluationDate", middle);

    const struct {
        const char *function, *index, *pricer;
    } kinds[] = {{"ztDigitalIborLeg", "euribor", "black"}, {"ztDigitalCmsLeg", "cms10", "analytic"}};
    for (const auto& [function, index, pricer] : kinds) {
        // The rate is 12.5 %: at the call's strike, and below the put's.
        call("ztIndexAddFixings", index, middle - 3, 0.03125).boolean();
        const auto rateWith = [&](const char* callSpecs, const char* putSpecs) {
            digitalLeg(function, index, callSpecs, putSpecs).text();
            call("ztLegSetCouponPricers", "digital", pricer).boolean();
            return figure("digital", EffectiveRate);
        };
        EXPECT_DOUBLE_EQ(rateWith("Long - ATM included", "Short - ATM excluded"), 0.03) << function;
        EXPECT_DOUBLE_EQ(rateWith("Short - ATM included", "Long - ATM excluded"), 0.22) << function;
        EXPECT_DOUBLE_EQ(rateWith("Short - ATM excluded", "Long - ATM included"), 0.25) << function;
        EXPECT_EQ(flow("digital", 2, {PaymentDate, Nominal, Floor, Cap, CallPayoff, PutPayoff}),
                  row({end - 2, 100, 0.25, 0.125, 0.03, "#N/A"}));
        // The texts must be typed exactly, and a refusal lists them as the page does.
        EXPECT_CELL_FAILS(digitalLeg(function, index, "Long - ATM included", "long - atm included"),
                          "argument 'PutSpecs': 'long - atm included' is none of \"Short - ATM "
                          "included\", \"Short - ATM excluded\", \"Long - ATM included\", \"Long - ATM excluded\"");
        EXPECT_CELL_FAILS(digitalLeg(function, index, "Long", "Long - ATM included"),
                          "argument 'CallSpecs': 'Long' is none of");
        EXPECT_CELL_FAILS(digitalLeg(function, index, "", "Long - ATM included"),
                          "argument 'CallSpecs': none given: it is omitted or empty, and CallStrikes gives options, "
                          "whose position it says");
        // The specs of options that the leg does not have are read by nothing, and may be left out: a leg of calls
        // only is the one with any specs of puts.
        const auto onlyCalls = [&](const Value& putSpecs) {
            call(function, "digital", "Preceding", 100, "dates", 3, true, "Actual/360", 2, index, 0.0625, 0.125,
                 "Long - ATM included", 0.03, omitted, putSpecs, omitted, "replication", omitted, omitted, true)
                .text();
            call("ztLegSetCouponPricers", "digital", pricer).boolean();
            return call("ztLegFlowAnalysis", "digital");
        };
        EXPECT_EQ(onlyCalls(omitted), onlyCalls("Short - ATM excluded")) << function;
        EXPECT_EQ(onlyCalls(""), onlyCalls("Short - ATM excluded")) << function;
    }
    EXPECT_CELL_FAILS(call("ztLegSetCouponPricers", "digital", "black"), "pricer not compatible with CMS coupon");
}

/// A pricer that one coupon of a leg cannot take reaches none of its coupons.
TEST_F(CmsCells, APricerThatOneCouponRefusesReachesNone) {
    for (const auto& [id, volatility] : {std::pair{"low", 0.2}, std::pair{"high", 0.4}}) {
        create("ztConstantOptionletVolatility", std::string(id) + "Vol", 0, "TARGET", "Following", volatility,
               "Actual/365 (Fixed)");
        create("ztIborCouponPricer", id, std::string(id) + "Vol", "IborByBlack");
    }
    call("ztIborLeg", "ibor", "Preceding", 100, "dates", 3, false, "Actual/360", 0.01, 1.5, "euribor", 0.002, 0.09);
    floatingLeg("ztCmsLeg", "cms", false).text();
    create("ztMultiPhaseLeg", "both", column({"ibor", "cms"}), false);
    call("ztLegSetCouponPricers", "both", column({"low", "low", "analytic"})).boolean();
    const Value flows = call("ztLegFlowAnalysis", "both");

    EXPECT_CELL_FAILS(call("ztLegSetCouponPricers", "both", "high"), "pricer not compatible with CMS coupon");
    EXPECT_CELL_FAILS(call("ztLegSetCouponPricers", "both", column({"high", "high", "low"})),
                      "pricer not compatible with CMS coupon");
    EXPECT_EQ(call("ztLegFlowAnalysis", "both"), flows);
    call("ztLegSetCouponPricers", "both", column({"high", "high", "analytic"})).boolean();
    EXPECT_NE(call("ztLegFlowAnalysis", "both"), flows);
}

TEST_F(CmsCells, ARangeAccrualCouponIsTheSameFromItsTermsAndFromALeg) {
    create("ztSchedule", "observations", start, middle, "2M", "TARGET", "Modified Following", "Modified Following");
    create("ztRangeAccrualFloatersCoupon", "coupon", 100, middle, "euribor", start, middle, 2, "Actual/360", 1.5, 0.002,
           start, middle, "observations", 0.03, 0.05);
    create("ztRangeAccrualLeg", "leg", omitted, 100,
           create("ztSchedule", "", start, end, "6M", "TARGET", "Following", "Following"), omitted, "Actual/360", 0.03,
           column({1.5, 0}), "euribor", 0.002, 0.05, "2M");
    create("ztRangeAccrualFloatersCouponFromLeg", "first", "leg", 0);
    create("ztFlatSmileSection", "early", start, 0.2, "Actual/365 (Fixed)", today, 0.04);
    create("ztFlatSmileSection", "late", middle, 0.25, "Actual/365 (Fixed)", today, 0.04);
    create("ztRangeAccrualPricerByBgm", "pricer", 0.9, "early", "late", true, false);
    const auto rangeAccrual = [&](const char* observations) {
        return std::vector<Value>{
            "bad",     omitted,
            100,       create("ztSchedule", "", start, end, "6M", "TARGET", "Following", "Following"),
            omitted,   "Actual/360",
            0.03,      column({1.5, 0}),
            "euribor", 0.002,
            0.05,      observations};
    };
    expectRefusals({
        {"ztRangeAccrualPricerByBgm",
         {"pricer", 1.23, "early", "late", true, false},
         "correlation (1.23) must lie in [-1, 1]"},
        {"ztRangeAccrualLeg", rangeAccrual("0D"), "argument 'ObservationsTenor': 0D is not positive"},
        {"ztRangeAccrualLeg", rangeAccrual("-3M"), "argument 'ObservationsTenor': -3M is not positive"},
    });

    const double discount = std::exp(-0.04 * (middle - today) / 365);
    const double floater = 100 * 182 / 360.0 * (1.5 * figure("leg", IndexFixing) + 0.002) * discount;
    for (const char* id : {"coupon", "first"}) {
        EXPECT_EQ(call("ztRangeAccrualFloatersCouponStarDate", id), start);
        EXPECT_EQ(call("ztRangeAccrualFloatersCouponEndDate", id), middle);
        EXPECT_EQ(call("ztRangeAccrualFloatersCouponObservationsNo", id), 2);
        EXPECT_EQ(call("ztRangeAccrualFloatersCouponObservationDates", id),
                  column({serial(2016, 3, 15), serial(2016, 5, 16)}));
        EXPECT_CELLS_NEAR(call("ztSimpleFloaterPrice", id, "curve"), {floater}, 1e-12);
        EXPECT_CELL_FAILS(call("ztRangeAccrualFloatersPrice", id, "curve"), "pricer not set");
        EXPECT_EQ(call("ztRangeAccrualFloatersCouponSetPricer", id, "pricer"), true);
    }
    const double price = call("ztRangeAccrualFloatersPrice", "coupon", "curve").number();
    EXPECT_NEAR(price / floater, 0.6, 0.05);
    EXPECT_NEAR(figure("leg", Amount) * discount, price, 1e-12);

    EXPECT_CELL_FAILS(call("ztRangeAccrualFloatersCouponFromLeg", "bad", "leg", 1),
                      "position 1 is not a range-accrual");
    EXPECT_CELL_FAILS(call("ztRangeAccrualFloatersCouponFromLeg", "bad", "leg", 2),
                      "argument 'Position': 2 is not below the number of cash flows of RangeAccrualLeg, 2");
    EXPECT_CELL_FAILS(call("ztRangeAccrualFloatersCouponFromLeg", "bad", "leg", -1),
                      "'Position': negative value (-1) not allowed");
}

TEST_F(CmsCells, TheMarketsModelSpreadMakesACmsSwapFair) {
    create("ztCmsMarket", "market", column({"1Y", "3Y"}), column({"cms2", "cms10"}), "euribor",
           table({{1e-4, 2e-4, 3e-4, 4e-4}, {5e-4, 6e-4, 7e-4, 8e-4}}), column({"analytic", "analytic"}), "curve");
    const Value lengths = column({"1Y", "3Y"}), indexes = column({"cms2", "cms10"}), pricers = column({"analytic"});
    expectRefusals({
        {"ztCmsMarket",
         {"bad", lengths, indexes, "euribor", table({{1e-4, 2e-4, 3e-4, 4e-4}}), pricers, "curve"},
         "BidAskSpreads has 1 rows and SwapLengths 2 elements: a row is needed for each length"},
        {"ztCmsMarket",
         {"bad", lengths, indexes, "euribor", table({{1e-4, 2e-4}, {3e-4, 4e-4}}), pricers, "curve"},
         "BidAskSpreads has 2 columns and SwapIndexes 2 elements: a bid and an ask are needed for each index"},
        {"ztCmsMarket",
         {"bad", lengths, indexes, "euribor", table({{1e-4, 2e-4, 3e-4, 4e-4}, {5e-4, 6e-4, 7e-4, 8e-4}}), pricers,
          "curve"},
         "CmsCouponPricers has 1 elements and SwapIndexes 2: a pricer is needed for each index"},
    });
    const Value market = call("ztBrowseCmsMarket", "market");
    ASSERT_EQ(market.rows(), 5u);
    EXPECT_EQ(market.at(0, 13), "Error - Fwd price");
    EXPECT_CELLS_NEAR(row({market.at(3, 0), market.at(3, 1), market.at(3, 2), market.at(3, 3)}), {10, 1, 3, 4}, 1e-12);

    create("ztMakeCms", "swap", "3Y", "cms10", "euribor", market.at(4, 5).number() * 1e-4, "0D", "analytic");
    EXPECT_CELLS_NEAR(call("ztInstrumentNPV", "swap"), {0.0}, 1e-15);
    create("ztMakeCms", "forward", "2Y", "cms10", "euribor", 0, "1Y", "analytic");
    EXPECT_EQ(call("ztSwapStartDate", "forward"), serial(2015, 3, 17));
    EXPECT_EQ(call("ztSwapLegAnalysis", "forward", 0).rows(), 9u);
    EXPECT_CELLS_NEAR(call("ztSwapLegNPV", "forward", 0), {market.at(4, 12).number()}, 1e-15);
    // A month before the spot date of Monday 17 March 2014 is Monday 17 February, a TARGET business day.
    create("ztMakeCms", "seasoned", "2Y", "cms10", "euribor", 0, "-1M", "analytic");
    EXPECT_EQ(call("ztSwapStartDate", "seasoned"), serial(2014, 2, 17));
    EXPECT_CELL_FAILS(call("ztMakeCms", "bad", "2Y", "cms10", "euribor", omitted, "1Y", "analytic"),
                      "argument 'IborSpread': none given");
}

// A CMS swap counts its spot date from its Ibor index, whose leg fixes on the index's calendar, while its CMS leg
// fixes on the swap index's. A swap index on TARGET over a dollar index, around Easter 2010: on Thursday 1 April the
// US spot date is Monday the 5th, which TARGET keeps closed, and the CMS leg, starting on the 6th, fixed on 31 March
// ("Missing SwT5Y 30/360 (Bond Basis) fixing for March 31st, 2010"); so on Good Friday and on Easter Monday. The swap
// now starts on the first day from which both legs fix on or after today: the 7th, TARGET's spot date, on the 1st,
// and on the 8th, as on the 6th, on the two holidays. On 31 March it starts on Good Friday, as before, and fixes
// its CMS leg that day. The US holiday of Friday 10 October 2014 its US spot date already passes.
TEST_F(CmsCells, ACmsSwapNeverFixesBeforeTodayWhereItsIndexesKeepOtherDays) {
    const std::pair<int, int> days[] = {
        {serial(2010, 3, 31), serial(2010, 4, 2)}, {serial(2010, 4, 1), serial(2010, 4, 7)},
        {serial(2010, 4, 2), serial(2010, 4, 8)},  {serial(2010, 4, 5), serial(2010, 4, 8)},
        {serial(2010, 4, 6), serial(2010, 4, 8)},  {serial(2014, 10, 10), serial(2014, 10, 15)},
    };
    create("ztIborIndex", "dollar", "IxU", "3M", 2, "USD", "US settlement", "MF", false, "Actual/360", "curve");
    create("ztSwapIndex", "swapT", "SwT", "5Y", 2, "USD", "TARGET", "6M", "MF", "30/360 (Bond Basis)", "dollar");
    for (const auto& [day, start] : days) {
        SCOPED_TRACE(day);
        call("ztSettingsSetEvaluationDate", day);
        const std::string swap = "swap" + std::to_string(day);
        create("ztMakeCms", swap, "5Y", "swapT", "dollar", 0, "0D", "analytic");
        EXPECT_EQ(call("ztSwapStartDate", swap), start);
        EXPECT_FALSE(call("ztInstrumentNPV", swap).failed()) << call("ztInstrumentNPV", swap);
    }
}

TEST_F(CmsCells, ACalibrationReportsItsLastOutcome) {
    setUpCalibration();

    // Either omitted is refused by name before the calibration starts, which leaves the outcome untouched.
    EXPECT_CELL_FAILS(call("ztCmsMarketCalibrationCompute", "fit", omitted, "method", row({0.2, 0.01}), true),
                      "argument 'EndCriteria': none given: it is omitted or empty");
    EXPECT_CELL_FAILS(call("ztCmsMarketCalibrationCompute", "fit", "criteria", omitted, row({0.2, 0.01}), true),
                      "argument 'OptimizationMethod': none given: it is omitted or empty");
    EXPECT_EQ(call("ztCmsMarketCalibrationElapsed", "fit"), 0);
    EXPECT_EQ(call("ztCmsMarketCalibrationEndCriteria", "fit"), "None");
    EXPECT_EQ(call("ztCmsMarketCalibrationSparseSabrParameters", "fit").size(), 10u);
    EXPECT_EQ(call("ztSimultaneousCalibrationBrowseCmsMarket", "fit").size(), 14u);

    EXPECT_CELLS_NEAR(call("ztCmsMarketCalibrationCompute", "fit", "criteria", "method", row({0.2, 0.01}), true),
                      {0.5, 0.01}, 1e-4);
    EXPECT_CELLS_NEAR(call("ztCmsMarketCalibrationError", "fit"), {0.0}, 1e-9);
    EXPECT_NE(call("ztCmsMarketCalibrationEndCriteria", "fit"), "None");
    EXPECT_EQ(call("ztCmsMarketCalibrationSparseSabrParameters", "fit").rows(), 5u);
    EXPECT_EQ(call("ztCmsMarketCalibrationDenseSabrParameters", "fit").rows(), 1u);
    EXPECT_EQ(call("ztSimultaneousCalibrationBrowseCmsMarket", "fit"), call("ztBrowseCmsMarket", "market"));

    // The market is the cube's own at a beta of 0.5: a load and a rebuild run the fit again, and it finds it again.
    saveAndReload(*this, column({"curve", "euribor", "cms2", "cms10", "vol", "cube", "pricer", "spread", "market",
                                 "fit", "criteria", "method"}));
    EXPECT_CELLS_NEAR(call("ztCmsMarketCalibrationError", "fit"), {0.0}, 1e-9);
    EXPECT_NE(call("ztCmsMarketCalibrationEndCriteria", "fit"), "None");
    create("ztCmsMarket", "market", "5Y", "cms10", "euribor", row({"spread", "spread"}), "pricer", "curve", omitted,
           omitted, true);
    EXPECT_CELLS_NEAR(call("ztCmsMarketCalibrationError", "fit"), {0.0}, 1e-9);
    EXPECT_NE(call("ztCmsMarketCalibrationEndCriteria", "fit"), "None");
}

/// A calibration writes into the cube that it fits. When the cube is stored again from its own cell, or rebuilt on a
/// cell that it is built on, the calibration is made again at once: the cube answers calibrated whatever is read first.
TEST_F(CmsCells, ACubeRebuiltOrStoredAgainIsCalibratedAgainAtOnce) {
    const Value act365 = "Actual/365 (Fixed)", optionTenors = column({"1Y", "3Y"}), swapTenors = column({"2Y", "5Y"});
    enterSwapIndexes();
    const auto atm = [&](const std::string& cell, const Value& overwrite) {
        const Value id = callFrom(cell, "ztSwaptionVTSMatrix", "atm", "TARGET", "Modified Following", optionTenors,
                                  swapTenors, table({{0.30, 0.29}, {0.28, 0.27}}), act365, omitted, omitted, overwrite);
        ASSERT_FALSE(id.failed()) << id;
    };
    atm("atmCell", omitted);
    const Value guess = row({0.04, 0.5, 0.4, -0.1});
    create("ztEndCriteria", "criteria", 200, 20, 1e-8, 1e-8, 1e-8);
    create("ztLevenbergMarquardt", "fitter", 1e-8, 1e-8, 1e-8);
    const auto cube = [&](const Value& overwrite) {
        const Value id = callFrom("cubeCell", "ztSwaptionVolCube1", "cube", "atm", optionTenors, swapTenors,
                                  column({-0.01, -0.005, 0, 0.01, 0.02}),
                                  table({{0.085, 0.03, 0, -0.024, -0.027},
                                         {0.08, 0.029, 0, -0.023, -0.026},
                                         {0.07, 0.026, 0, -0.022, -0.026},
                                         {0.07, 0.025, 0, -0.02, -0.025}}),
                                  "swap2Y", "swap1Y", true, Host::stack({guess, guess, guess, guess}),
                                  column({false, true, false, false}), true, "criteria", 0.01, "fitter", omitted,
                                  omitted, overwrite);
        ASSERT_FALSE(id.failed()) << id;
    };
    cube(omitted);
    const auto volatility = [&] { return call("ztSwaptionVTSVolatility2", "cube", "2Y", "3Y", 0.03).number(); };
    const double uncalibrated = volatility();

    create("ztRelinkableHandleSwaptionVolatilityStructure", "cubeHandle", "cube");
    create("ztSimpleQuote", "reversion", 0.03);
    create("ztCmsCouponPricer", "cubePricer", "cubeHandle", "ConundrumByBlack", "ExactYield", "reversion");
    create("ztCmsMarket", "cmsMarket", column({"1Y", "2Y"}), "swap2Y", "euribor3M",
           table({{0.001, 0.0012}, {0.0014, 0.0017}}), "cubePricer", "discount");
    EXPECT_CELL_FAILS(call("ztCmsMarketCalibration", "cmc", "cubeHandle", "cmsMarket", omitted, "OnSpread"),
                      "argument 'Weights': none given");
    create("ztCmsMarketCalibration", "cmc", "cubeHandle", "cmsMarket", column({1, 1}), "OnSpread");
    create("ztEndCriteria", "fewSteps", 3, 2, 1e-4, 1e-4, 1e-4);
    create("ztSimplex", "simplex", 0.05);
    call("ztCmsMarketCalibrationCompute", "cmc", "fewSteps", "simplex", column({0.5, 0.03}), true).elements();
    const double calibrated = volatility();
    ASSERT_GT(std::abs(calibrated - uncalibrated), 0.01);

    atm("atmCell", omitted);
    EXPECT_EQ(volatility(), calibrated);
    cube(omitted);
    EXPECT_EQ(volatility(), calibrated);

    saveAndReload(*this,
                  column({"zero", "discount", "flat", "euribor3M", "swap1Y", "swap2Y", "atm", "criteria", "fitter",
                          "cube", "cubeHandle", "reversion", "cubePricer", "cmsMarket", "cmc", "fewSteps", "simplex"}));
    EXPECT_EQ(volatility(), calibrated);
    atm("atmCell", true);
    EXPECT_EQ(volatility(), calibrated);
    cube(true);
    EXPECT_EQ(volatility(), calibrated);
}

/// A calibration saved without what it was computed with does not load, and says what is missing.
TEST_F(CmsCells, ACalibrationSavedWithoutItsOptimizerIsRefused) {
    setUpCalibration();
    call("ztCmsMarketCalibrationCompute", "fit", "criteria", "method", row({0.2, 0.01}), true);
    const ScratchFolder folder;
    call("rvObjectSave",
         column({"curve", "euribor", "cms2", "cms10", "vol", "cube", "pricer", "spread", "market", "fit"}),
         folder.file("book.xml"));

    call("rvRepositoryDeleteAllObjects", true);
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path()),
                      "book.xml: Error processing item 9: object 'fit' is set by ztCmsMarketCalibrationCompute with "
                      "'criteria', which is neither");
    EXPECT_EQ(call("rvRepositoryObjectCount"), 0);
}

/// A load that fails after its calibration has written into the cube leaves the cube as the book's own calibration
/// left it.
TEST_F(CmsCells, AFailedLoadLeavesTheCubeAsTheBooksCalibrationLeftIt) {
    setUpCalibration();
    const auto volatility = [&] { return call("ztSwaptionVTSVolatility2", "cube", "5Y", "10Y", 0.05).number(); };
    call("ztCmsMarketCalibrationCompute", "fit", "criteria", "method", row({0.2, 0.01}), true);
    const double calibrated = volatility();

    // A file of the same calibration computed from another start, and a curve that cannot be built.
    call("ztCmsMarketCalibrationCompute", "fit", "criteria", "method", row({0.5, 0.03}), true);
    ASSERT_NE(volatility(), calibrated);
    create("ztFlatForward", "bad", 0, "TARGET", 0.01, "30/360 (Bond Basis)");
    const ScratchFolder folder;
    call("rvObjectSave", column({"fit", "bad"}), folder.file("fit.xml"));
    std::string xml = folder.contents("fit.xml");
    const std::string field = "<DayCounter>30/360 (Bond Basis)</DayCounter>";
    xml.replace(xml.find(field), field.size(), "<DayCounter>NoSuchDayCounter</DayCounter>");
    folder.write("fit.xml", xml);

    call("ztCmsMarketCalibrationCompute", "fit", "criteria", "method", row({0.2, 0.01}), true);
    ASSERT_EQ(volatility(), calibrated);
    EXPECT_CELL_FAILS(
        call("rvObjectLoad", folder.path(), "fit\\.xml", false, true),
        "fit.xml: Error processing item 1: object 'bad': argument 'DayCounter': 'NoSuchDayCounter' is not among the "
        "texts of DayCounter");
    EXPECT_EQ(volatility(), calibrated);
}

/// A fixing of the swap indexes' Ibor index notifies the cube but changes nothing that its smiles are fitted to: the
/// cube answers as calibrated, as the same book entered afresh with the fixing does.
TEST_F(CmsCells, AFixingOfTheSwapIndexesIborIndexKeepsTheCubeCalibrated) {
    const Value act365 = "Actual/365 (Fixed)";
    const auto enterBook = [&] { enterCalibratedCube(); };
    const auto volatility = [&] { return call("ztSwaptionVTSVolatility2", "cube", "2Y", "3Y", 0.03).number(); };
    const auto calibrate = [&] {
        call("ztCmsMarketCalibrationCompute", "cmc", "fewSteps", "simplex", column({0.5, 0.03}), true).elements();
    };
    // Another object of the swap indexes' Ibor index name, on a curve of its own.
    const auto addFixing = [&] {
        create("ztFlatForward", "other", 0, "TARGET", 0.03, act365);
        create("ztEuribor", "other6M", "6M", "other");
        ASSERT_EQ(call("ztIndexAddFixings", "other6M", serial(2014, 3, 11), 0.0035, true), true);
    };
    enterBook();
    const double uncalibrated = volatility();
    calibrate();
    const double calibrated = volatility();
    ASSERT_GT(std::abs(calibrated - uncalibrated), 0.01);

    addFixing();
    const double afterTheFixing = volatility();
    EXPECT_EQ(afterTheFixing, calibrated);

    call("rvRepositoryDeleteAllObjects", true);
    enterMarket();
    enterBook();
    addFixing();
    calibrate();
    EXPECT_EQ(volatility(), afterTheFixing);
}

/// A calibration refused on its way leaves the cube and the pricers as it found them, for everything priced on them.
/// The CMS market's legs fix today; once today's fixings must be stored, the first trial fails on the missing one after
/// it has refitted the cube and given the pricers a mean reversion of 5 %, which a pricer of non-parallel shifts reads.
TEST_F(CmsCells, ARefusedCalibrationLeavesTheCubeAndThePricersAsItFoundThem) {
    enterCalibratedCube("NonParallelShifts");
    create("ztCmsLeg", "cmsLeg", "Preceding", 100, "dates", 3, false, "Actual/360", omitted, 1, "swap2Y");
    ASSERT_EQ(call("ztLegSetCouponPricers", "cmsLeg", "cubePricer"), true);
    const auto figures = [&] {
        return row(
            {call("ztSwaptionVTSVolatility2", "cube", "2Y", "3Y", 0.03), call("ztLegNPV", "cmsLeg", "discount")});
    };
    const auto calibrate = [&] {
        return call("ztCmsMarketCalibrationCompute", "cmc", "fewSteps", "simplex", column({0.5, 0.05}), false);
    };
    ASSERT_FALSE(calibrate().failed());
    const Value before = figures(), outcome = call("ztCmsMarketCalibrationSparseSabrParameters", "cmc");
    call("ztSettingsSetEnforceTodaysHistoricFixings", true);
    const Value enforced = figures();
    EXPECT_CELL_FAILS(calibrate(), "argument 'Guess': no calibration found from {0.5, 0.05}: 1st leg: Missing "
                                   "EuriborSwapIsdaFixA2Y 30/360 (Bond Basis) fixing for March 13th, 2014");
    EXPECT_EQ(figures(), enforced);
    EXPECT_EQ(call("ztCmsMarketCalibrationSparseSabrParameters", "cmc"), outcome);
    call("ztSettingsSetEnforceTodaysHistoricFixings", false);
    EXPECT_EQ(figures(), before);
}

/// A calibration whose trials have refitted the cube and given the pricers the cube and a mean reversion of their own
/// before one fails puts both back as they were: everything priced on them answers, is fitted anew and calibrates as
/// in a fresh book of the same cells, whether or not the cube also fits at the at-the-money tenors. Within an error of
/// 0.142 %, the cube's smiles fit from a β of 0.1 up, and the search from 0.2 goes down to 0.05, where its fit fails.
/// Until a calibration gives it the cube, the pricer prices on a flat 20 %. A holiday on the cube's first expiry has
/// its smiles fitted anew from their guesses.
TEST_F(CmsCells, ACalibrationThatFailsAfterItsTrialsMovedTheCubeAndThePricersPutsBothBack) {
    for (const bool isAtmCalibrated : {true, false}) {
        SCOPED_TRACE(isAtmCalibrated ? "fitted at the at-the-money tenors too" : "fitted at its own tenors");
        const auto enterBook = [&] {
            enterCalibratedCube("NonParallelShifts", "vol", 0.00142, isAtmCalibrated);
            create("ztCmsLeg", "cmsLeg", "Preceding", 100, "dates", 3, false, "Actual/360", omitted, 1, "swap2Y");
            ASSERT_EQ(call("ztLegSetCouponPricers", "cmsLeg", "cubePricer"), true);
        };
        const auto figures = [&](std::vector<Value>& into) {
            for (const Value& figure : {call("ztSwaptionVTSVolatility2", "cube", "2Y", "3Y", 0.03),
                                        call("ztSwaptionVTSVolatility2", "cube", "1Y", "2Y", 0.015),
                                        call("ztLegNPV", "cmsLeg", "discount"), call("ztBrowseCmsMarket", "cmsMarket")})
                into.push_back(figure);
        };
        const auto calibrate = [&](double beta) {
            return call("ztCmsMarketCalibrationCompute", "cmc", "fewSteps", "simplex", column({beta, 0.05}), false);
        };
        // What the book answers, is fitted anew to and calibrates to.
        const auto answers = [&] {
            std::vector<Value> answered;
            figures(answered);
            const int expiry = serial(2015, 3, 13);
            EXPECT_EQ(call("ztCalendarAddHoliday", "TARGET", expiry), true);
            figures(answered);
            EXPECT_EQ(call("ztCalendarRemoveHoliday", "TARGET", expiry), true);
            const Value found = calibrate(0.25);
            EXPECT_FALSE(found.failed()) << found;
            answered.push_back(found);
            answered.push_back(call("ztCmsMarketCalibrationSparseSabrParameters", "cmc"));
            figures(answered);
            return answered;
        };
        enterBook();
        EXPECT_CELL_FAILS(calibrate(0.2), "argument 'Guess': no calibration found from {0.2, 0.05}: section "
                                          "calibration failed: option tenor March 13th, 2015, swap tenor 2Y: error "
                                          "0.0014546, alpha 0.00662081, beta 0.05");
        const std::vector<Value> afterTheFailure = answers();

        call("rvRepositoryDeleteAllObjects", true);
        enterMarket();
        enterBook();
        EXPECT_EQ(afterTheFailure, answers());
        call("rvRepositoryDeleteAllObjects", true);
        enterMarket();
    }
}

} // namespace
