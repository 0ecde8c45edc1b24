/*
 * Checks the worksheet functions on bonds, their pricers, helpers and asset swaps by calling them
 * by name and comparing the cells they answer with figures worked out by hand. The fixture puts a
 * small market in the repository, and the tests refer to its objects by id, so a test can add
 * objects or replace one under the same id and see what its dependents answer. Expected prices
 * come from the closed formulas `discount` and `cleanPrice`, which hold because the curve is flat.
 * A bond has no engine or coupon pricer until a test sets one, and the order of those calls is
 * often what is tested. Several tests save the objects, restart and load them again to check that
 * links and settings survive.
 */
#include "tests/support/reload.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <cmath>
#include <sstream>

using namespace Testing;

namespace {

/// The columns of a flow table.
enum Column {
    // The enumerators are column numbers counted from 0, with jumps over the columns that no test
    // reads: `nominal` is 2 and `fixingDays` 7, `fixingDate` and `dayCounter` follow as 8 and 9,
    // and `cap` is 17. A column inserted into the flow table shifts every number after it. Flows
    // are read from row 1.
    payDate,
    amount,
    nominal,
    fixingDays = 7,
    fixingDate,
    dayCounter,
    rate = 11,
    floor,
    gearing,
    spread = 16,
    cap
};

/// A flat curve at 3 %, and a bond of 1,000 that has paid 4 % and will pay 6 % twice, then redeem at 101.
class BondCells : public WorksheetTest {
protected:
    // The body may use `today`, `spot` and `maturity` although they are declared further down,
    // because the member initializers run before it. The evaluation date is set first since the
    // curve starts zero days after it, and each object is created before those that name it.
    BondCells() {
        call("ztSettingsSetEvaluationDate", today);
        create("ztFlatForward", "curve", 0, "TARGET", 0.03, "Actual/365 (Fixed)");
        create("ztBondEngine", "engine", "curve");
        create("ztEuribor", "euribor", "6M", "curve");
        // Three yearly periods, from November 2012 to November 2015. With NullCalendar no date is
        // moved off a weekend or holiday.
        create("ztSchedule", "annual", serial(2012, 11, 20), maturity, "1Y", "NullCalendar");
        create("ztSchedule", "semiannual", spot, serial(2015, 9, 17), "6M", "TARGET");
        // Two coupons are given for three periods, so the last one, 6 %, also serves the third. No
        // engine is attached here: a test that wants the bond's own price must first call
        // ztInstrumentSetPricingEngine.
        create("ztFixedRateBond", "bond", omitted, "GBP", 2, 1000, "annual", row({0.04, 0.06}), "30/360 (Bond Basis)",
               "Preceding", 101, serial(2012, 11, 19), "TARGET");
    }

    /// A swap-rate index `swapRate` and the pricers `iborPricer` and `cmsPricer` of floating coupons, on flat
    /// volatilities of 20 %.
    void createCouponPricers() {
        // Both curve arguments name the one flat curve.
        create("ztEuriborSwapIsdaFixA", "swapRate", "10Y", "curve", "curve");
        create("ztConstantOptionletVolatility", "capletVol", 0, "TARGET", "Following", 0.2);
        create("ztConstantSwaptionVolatility", "swaptionVol", 0, "TARGET", "Following", 0.2);
        // Each pricer takes the volatility object made just above it: caplets for Ibor coupons,
        // swaptions for coupons on a swap rate. Neither fits the other kind of bond, which a later
        // test relies on.
        create("ztIborCouponPricer", "iborPricer", "capletVol", "IborByBlack");
        create("ztCmsCouponPricer", "cmsPricer", "swaptionVol", "ConundrumByBlack", "Standard", 0.0);
    }

    /// From the bond's settlement date.
    double discount(int date, double level = 0.03) const { return std::exp(-level * (date - spot) / 365); }
    // Per 100 of nominal: a coupon of 6 in 248 days, then 6 + 101 = 107 in 613 days, less the 1.95
    // accrued at spot. At 3 % this is about 105.67, at 5 % about 102.23. The level is continuously
    // compounded on Actual/365, as on the curve.
    double cleanPrice(double level) const {
        return 6 * discount(nextCoupon, level) + 107 * discount(maturity, level) - accrued;
    }

    // Each function is called with the id alone, so a date it could take is left to its default.
    // The name is added to a failure's message, because all figures are checked on the same line.
    void expectFigures(const std::string& prefix, const std::string& id,
                       std::initializer_list<std::pair<const char*, double>> figures, double tolerance = 1e-11) {
        for (const auto& [name, expected] : figures)
            EXPECT_NEAR(call(prefix + name, id).number(), expected, tolerance) << name;
    }

    // A Thursday. The bond settles two TARGET business days later, which passes over the weekend
    // to Monday, 17 March. The three coupon dates below are weekdays too, so no payment date is
    // moved.
    const int today = serial(2014, 3, 13);
    const int spot = serial(2014, 3, 17);
    const int lastCoupon = serial(2013, 11, 20);
    const int nextCoupon = serial(2014, 11, 20);
    const int maturity = serial(2015, 11, 20);
    // On 30/360 there are 117 days from 20 November to 17 March: three months of 30 days and 27
    // days more. That accrues 6 * 117 / 360 = 1.95 per 100 of nominal.
    const double accrued = 6.0 * 117 / 360;
};

// No date is passed in the list, so the figures are those at the settlement date, 17 March 2014,
// inside the second coupon period.
TEST_F(BondCells, ABondTellsItsTermsAndPayments) {
    // Two scales meet in this list. Cash flows and the redemption are amounts on the nominal of
    // 1,000 (40, 60 and 101 % = 1,010), while the accrued amount is per 100 like a price: 1.95 and
    // not 19.50.
    expectFigures("ztBond", "bond",
                  {{"SettlementDays", 2},
                   {"SettlementDate", spot},
                   {"IssueDate", serial(2012, 11, 19)},
                   {"StartDate", serial(2012, 11, 20)},
                   {"MaturityDate", maturity},
                   {"Notional", 1000},
                   {"RedemptionAmount", 1010},
                   {"RedemptionDate", maturity},
                   {"PreviousCashFlowDate", lastCoupon},
                   {"PreviousCashFlowAmount", 40},
                   {"PreviousCouponRate", 0.04},
                   {"NextCashFlowDate", nextCoupon},
                   {"NextCashFlowAmount", 60},
                   {"NextCouponRate", 0.06},
                   {"AccrualStartDate", lastCoupon},
                   {"AccrualEndDate", nextCoupon},
                   {"ReferencePeriodStart", lastCoupon},
                   {"ReferencePeriodEnd", nextCoupon},
                   {"AccrualPeriod", 1},
                   {"AccrualDays", 360},
                   {"AccruedPeriod", 117.0 / 360},
                   {"AccruedDays", 117},
                   {"AccruedAmount", accrued}});
    // Text answers are compared one by one, as `expectFigures` reads numbers.
    EXPECT_EQ(call("ztBondCurrency", "bond"), "GBP");
    EXPECT_EQ(call("ztBondCalendar", "bond"), "TARGET");
    // One entry for each notional the bond passes through: 1,000 until the redemption and 0 after
    // it.
    EXPECT_CELLS_NEAR(call("ztBondNotionals", "bond"), {1000, 0}, 0);
    // On a coupon date the payment counts as made, as its pages say: the previous figures are that day's, the next
    // those of the payment after it, where a schedule's preceding date lies strictly before.
    EXPECT_EQ(call("ztBondPreviousCashFlowDate", "bond", nextCoupon), nextCoupon);
    EXPECT_CELLS_NEAR(call("ztBondPreviousCashFlowAmount", "bond", nextCoupon), {60}, 1e-11);
    EXPECT_EQ(call("ztBondNextCashFlowDate", "bond", nextCoupon), maturity);
    // The last coupon and the redemption fall on one day and are added up: 60 + 1,010 = 1,070.
    EXPECT_CELLS_NEAR(call("ztBondNextCashFlowAmount", "bond", nextCoupon), {1070}, 1e-11);
    EXPECT_EQ(call("ztSchedulePreviousDate", "annual", nextCoupon), lastCoupon);
    // Here the date passed is an evaluation date and not a settlement date: from Monday the 17th,
    // two business days lead to Wednesday the 19th.
    EXPECT_EQ(call("ztBondSettlementDate", "bond", spot), spot + 2);
    // The flow table keeps apart what the amount above adds up: after the November 2014 coupon,
    // row 1 is the last coupon and row 2 the redemption.
    EXPECT_EQ(call("ztBondFlowAnalysis", "bond", nextCoupon).at(2, amount), 1010);
    // The maturity date itself is already too late for a trade, as the payment of that day counts
    // as made.
    EXPECT_EQ(call("ztBondIsTradable", "bond", maturity), false);
    EXPECT_CELL_FAILS(call("ztBondAccruedDays", "bond", maturity),
                      "argument 'SettlementDate': nothing of the bond is outstanding on November 20th, 2015: it "
                      "matures on November 20th, 2015");
}

// A zero-coupon bond accrues nothing, and the dates of a current coupon are refused by the bond, which pays none, not
// by a settlement date inside its life; so is a leg of plain flows.
TEST_F(BondCells, AZeroCouponBondHasNoCouponToInspect) {
    // Issued in November 2013, before the settlement date, so that a refusal below can't come from
    // the issue date.
    create("ztZeroCouponBond", "zero", omitted, "USD", 2, "TARGET", 100, maturity, "Following", 100, lastCoupon);
    create("ztLeg", "flows", column({100, 50}), column({nextCoupon, maturity}));
    // Amounts and periods have a natural zero and answer 0. Dates have none, so the four date
    // functions below must fail instead.
    expectFigures("ztBond", "zero",
                  {{"AccrualPeriod", 0},
                   {"AccrualDays", 0},
                   {"AccruedPeriod", 0},
                   {"AccruedDays", 0},
                   {"AccruedAmount", 0},
                   {"PreviousCouponRate", 0},
                   {"NextCashFlowDate", maturity}});
    for (const char* figure : {"AccrualStartDate", "AccrualEndDate", "ReferencePeriodStart", "ReferencePeriodEnd"}) {
        EXPECT_CELL_FAILS(call(std::string("ztBond") + figure, "zero"),
                          "argument 'ObjectId': the bond pays no coupon, so that no coupon's date answers March "
                          "17th, 2014")
            << figure;
        // An explicit date changes the date named in the message but not the argument blamed: 20
        // November 2014 lies before the maturity, so the bond is at fault and not the date.
        EXPECT_CELL_FAILS(call(std::string("ztBond") + figure, "zero", nextCoupon), "answers November 20th, 2014")
            << figure;
        // A leg has no settlement date of its own. Its default is the evaluation date, so the
        // message names 13 March where the bond's names 17 March.
        EXPECT_CELL_FAILS(call(std::string("ztLeg") + figure, "flows"),
                          "argument 'ObjectId': the leg pays no coupon, so that no coupon's date answers March 13th, "
                          "2014")
            << figure;
    }
    // The redemption is no coupon, whose rate is asked.
    EXPECT_CELL_FAILS(call("ztBondNextCouponRate", "zero"), "no coupon paid at cashflow date November 20th, 2015");
}

// A bond issued after the settlement date can't be traded until its issue date: it says so, and no figure of a trade
// before then is given, also where the settlement date is left out and stands for the spot date, 17 March. Its own
// settlement date is the issue date, and what needs no trade is read there.
TEST_F(BondCells, ABondIsTradedFromItsIssueDate) {
    const int issue = serial(2014, 6, 2);
    create("ztFixedRateBond", "later", omitted, "EUR", 2, 100, "annual", 0.04, "30/360 (Bond Basis)", "Following", 100,
           issue, "TARGET");
    // With an engine set, the refusal of ztBondCleanPrice below is about the issue date and not
    // about a missing engine.
    call("ztInstrumentSetPricingEngine", "later", "engine");
    // Two business days from today would give 17 March; the later issue date, 2 June, takes its
    // place.
    EXPECT_EQ(call("ztBondSettlementDate", "later"), issue);
    EXPECT_EQ(call("ztBondIsTradable", "later"), false);
    EXPECT_EQ(call("ztBondNextCashFlowDate", "later"), nextCoupon);
    // The date was left out in these calls, and yet the message blames 'SettlementDate' and gives
    // the date that stood for it.
    const std::string fromSpot = "argument 'SettlementDate': non tradable at March 17th, 2014 (issue date being June "
                                 "2nd, 2014)";
    // The last row differs from the others: the price from the engine belongs to the evaluation
    // date, so its message explains where 17 March comes from.
    expectRefusals({
        {"ztBondAccruedAmount", {"later"}, fromSpot},
        {"ztBondReferencePeriodEnd", {"later"}, fromSpot},
        {"ztBondCleanPriceFromYield", {"later", 0.03, "Actual/360"}, fromSpot},
        {"ztBondYieldFromCleanPrice", {"later", 100, "Actual/360"}, fromSpot},
        {"ztBondDurationFromYield", {"later", 0.03, "Actual/360"}, fromSpot},
        {"ztBondCleanPriceFromYieldTermStructure", {"later", "curve"}, fromSpot},
        {"ztBondZSpreadFromCleanPrice", {"later", 100, "curve"}, fromSpot},
        {"ztBondCleanPrice",
         {"later"},
         "non tradable at March 17th, 2014, the settlement date for the evaluation date (issue date being June 2nd, "
         "2014)"},
    });
    // The issue date itself is tradable, the day before is not. The pair pins the boundary.
    EXPECT_EQ(call("ztBondIsTradable", "later", issue), true);
    EXPECT_EQ(call("ztBondIsTradable", "later", issue - 1), false);
    EXPECT_EQ(call("ztBondIsTradable", "later", spot + 1), false);
    // With an explicit date the message must name that date, 18 March, and not the default one.
    for (const char* figure : {"ztBondAccruedAmount", "ztBondAccruedDays"})
        EXPECT_CELL_FAILS(call(figure, "later", spot + 1),
                          "non tradable at March 18th, 2014 (issue date being June 2nd, 2014)")
            << figure;
    EXPECT_CELL_FAILS(call("ztBondCleanPriceFromYield", "later", 0.03, "Actual/360", "Compounded", "Annual", spot + 1),
                      "non tradable at March 18th, 2014");
    // On the issue date it pays 4 % on 100 on the two coupon dates left and accrues from 20 November 2013.
    EXPECT_NEAR(call("ztBondAccruedAmount", "later", issue).number(), 4.0 * 192 / 360, 1e-12);
}

TEST_F(BondCells, PricesYieldsAndSpreadsAgree) {
    // This must come before the engine is set on the next line. It also shows that the fixture's
    // bond starts without one.
    EXPECT_CELL_FAILS(call("ztBondCleanPrice", "bond"), "null pricing engine");
    call("ztInstrumentSetPricingEngine", "bond", "engine");
    // Some functions below take a curve through a handle and others by its own id. The handle lets
    // the first group be tested on the same curve.
    create("ztRelinkableHandleYieldTermStructure", "handle", "curve");
    // The value of one point of coupon on both payment dates, as each accrual period is exactly 1:
    // about 0.9798 + 0.9509 = 1.9307 per 100.
    const double annuity = discount(nextCoupon) + discount(maturity);
    // The same number is reached in two ways: from the engine set on the bond, and from the curve
    // handle with no engine involved.
    EXPECT_CELLS_NEAR(call("ztBondCleanPrice", "bond"), {cleanPrice(0.03)}, 1e-11);
    EXPECT_CELLS_NEAR(call("ztBondCleanPriceFromYieldTermStructure", "bond", "handle"), {cleanPrice(0.03)}, 1e-11);
    // A basis point of coupon is 0.01 per 100 of nominal on each payment, hence the annuity
    // divided by 100, about 0.0193.
    EXPECT_CELLS_NEAR(call("ztBondBpsFromYieldTermStructure", "bond", "handle"), {annuity / 100}, 1e-14);
    // A price higher by one annuity is what a coupon one point higher would be worth, so the
    // coupon that gives it is 6 % + 1 % = 7 %.
    EXPECT_CELLS_NEAR(
        call("ztBondAtmRateFromYieldTermStructure", "bond", "handle", omitted, cleanPrice(0.03) + annuity), {0.07},
        1e-13);
    // A bond's price is positive; after its maturity nothing of it is outstanding.
    for (const double nothing : {0.0, -5.0})
        expectRefusals({
            {"ztBondAtmRateFromYieldTermStructure", {"bond", "handle", omitted, nothing}, "argument 'CleanPrice': "},
            {"ztBondYieldFromCleanPrice", {"bond", nothing}, "argument 'CleanPrice': "},
            {"ztBondZSpreadFromCleanPrice", {"bond", nothing, "curve"}, "argument 'CleanPrice': "},
        });
    // The day after the maturity. No notional is left, so both the accrued amount and the next
    // payment are refused by the date.
    expectRefusals({
        {"ztBondAccruedAmount",
         {"bond", maturity + 1},
         "argument 'SettlementDate': nothing of the bond is outstanding on November 21st, 2015"},
        {"ztBondNextCashFlowDate", {"bond", maturity + 1}, "argument 'SettlementDate': "},
    });

    // The curve's own day counter. Only with it and continuous compounding is a yield of 3 % the
    // same thing as the flat curve, which the checks below use.
    const char* const basis = "Actual/365 (Fixed)";
    const double price = cleanPrice(0.05);
    // Binds what the three functions share, so that price, duration and convexity are asked at the
    // same yield and under the same rule.
    const auto atFivePercent = [&](const char* function) { return call(function, "bond", 0.05, basis, "Continuous"); };
    // The average of time to the given power, weighted by the present value of each payment; the
    // divisor is the price with accrued interest, about 104.18. Under continuous compounding the
    // first moment is the duration, about 1.62 years, and the second is the convexity.
    const auto moment = [&](int power) {
        return (6 * discount(nextCoupon, 0.05) * std::pow((nextCoupon - spot) / 365.0, power) +
                107 * discount(maturity, 0.05) * std::pow((maturity - spot) / 365.0, power)) /
               (price + accrued);
    };
    EXPECT_CELLS_NEAR(atFivePercent("ztBondCleanPriceFromYield"), {price}, 1e-11);
    EXPECT_CELLS_NEAR(atFivePercent("ztBondDurationFromYield"), {moment(1)}, 1e-12);
    EXPECT_CELLS_NEAR(atFivePercent("ztBondConvexityFromYield"), {moment(2)}, 1e-12);
    // The yield here is 3 %, not 5 %: it equals the curve's rate, so the result must match the one
    // from the curve handle above.
    EXPECT_CELLS_NEAR(call("ztBondBpsFromYield", "bond", 0.03, basis, "Continuous"), {annuity / 100}, 1e-14);
    // No leap day lies ahead, so the default day counter agrees with the curve's.
    EXPECT_CELLS_NEAR(call("ztBondYieldFromCleanPrice", "bond", price), {std::exp(0.05) - 1}, 1e-10);
    // Under continuous compounding rates add up: 3 % on the curve and a spread of 2 % discount as
    // a flat 5 %, which gives `price` again.
    EXPECT_CELLS_NEAR(call("ztBondCleanPriceFromZSpread", "bond", "curve", 0.02, omitted, "Continuous"), {price},
                      1e-10);
    // Without a compounding argument the spread is an annual one. Flat 3 % and 5 % continuous are
    // annual rates of 3.0455 % and 5.1271 %, so the spread is their difference, about 2.0817 %,
    // and not 2 %.
    EXPECT_CELLS_NEAR(call("ztBondZSpreadFromCleanPrice", "bond", price, "curve"), {std::exp(0.05) - std::exp(0.03)},
                      1e-10);
    // The z-spread functions take the curve itself. A handle is refused by its kind although it is
    // linked to that very curve.
    EXPECT_CELL_FAILS(call("ztBondZSpreadFromCleanPrice", "bond", price, "handle"), "handle");
    // The spread is added to the curve's zero rates over the curve's own times: the day counter changes nothing.
    const Value spread = call("ztBondZSpreadFromCleanPrice", "bond", price, "curve");
    const Value spreadPrice = call("ztBondCleanPriceFromZSpread", "bond", "curve", 0.02);
    // The comparisons are exact on purpose: a day counter that entered the calculation even
    // slightly would change the last digits.
    for (const char* counter : {"Actual/360", "Actual/365 (Fixed)", "30/360"}) {
        EXPECT_EQ(call("ztBondZSpreadFromCleanPrice", "bond", price, "curve", counter), spread) << counter;
        EXPECT_EQ(call("ztBondCleanPriceFromZSpread", "bond", "curve", 0.02, counter), spreadPrice) << counter;
    }
}

TEST_F(BondCells, AHandleLinkedToNothingSaysSo) {
    // Created without a curve argument. The handle exists and can be named, but has nothing to
    // pass on.
    create("ztRelinkableHandleYieldTermStructure", "unlinked");
    // The price of 100 for the par coupon is a valid one, so that this call too gets as far as the
    // handle. The last call asks the handle directly, without a bond.
    const Value calls[] = {
        call("ztBondCleanPriceFromYieldTermStructure", "bond", "unlinked"),
        call("ztBondBpsFromYieldTermStructure", "bond", "unlinked"),
        call("ztBondAtmRateFromYieldTermStructure", "bond", "unlinked", omitted, 100),
        call("ztYieldTSDiscount", "unlinked", maturity),
    };
    for (const Value& result : calls)
        EXPECT_CELL_FAILS(result, "unable to retrieve reference contained in handle");
}

TEST_F(BondCells, EachKindIsBuiltAndDescribed) {
    // A Sunday, to make the business day conventions visible: Preceding pays on Friday the 15th,
    // while the BTP pays on Monday the 18th.
    const int sunday = serial(2020, 5, 17);
    // Compounded twice a year, so that a yearly coupon differs from 7 %: 1.035 * 1.035 - 1 =
    // 7.1225 %, which on 200 pays 14.245.
    create("ztInterestRate", "seven", 0.07, "30/360 (Bond Basis)", "Compounded", "Semiannual");
    create("ztLeg", "leg", column({5, 55}), column({nextCoupon, maturity}));
    // Nearly everything is left out, to test the defaults: the dates come from the leg, and the
    // bond has no currency and no calendar.
    create("ztBond", "onLeg", omitted, omitted, omitted, omitted, 50, omitted, omitted, "leg");
    create("ztFixedRateBond2", "compounding", omitted, "EUR", 2, 200, "annual", "seven", omitted, 99, omitted,
           "TARGET");
    // One settlement day would lead to 14 March. The issue date, 17 March, comes later and becomes
    // the settlement date.
    create("ztZeroCouponBond", "zero", omitted, "USD", 1, "TARGET", 200, sunday, "Preceding", 102, spot);
    create("ztFloatingRateBond", "floater", omitted, "EUR", 2, omitted, omitted, "semiannual", omitted, omitted,
           "Actual/360", omitted, omitted, "euribor");
    create("ztBTP", "btp", omitted, sunday, 0.0475);
    create("ztBTP2", "named", "Issue#2020", sunday, 0.0475, 100.5, lastCoupon, lastCoupon + 1);
    create("ztCCTEU", "cct", omitted, sunday, 0.008, "curve", spot);
    // What the bonds are built from, such as curve, index, schedules, rate and leg, is listed
    // along with them. The checks that follow ask the reloaded objects, so a term lost on the way
    // shows as a wrong description or figure.
    saveAndReload(*this, column({"curve", "euribor", "annual", "semiannual", "seven", "leg", "bond", "onLeg",
                                 "compounding", "zero", "floater", "btp", "named", "cct"}));

    // A generated description has the class, the maturity and a summary of the coupon: several
    // rates give STEP, a single one its percentage, a spread its basis points. The maturity is the
    // unadjusted Sunday even where payment moves. A description passed in replaces all of it, as
    // for `named`.
    const std::pair<const char*, const char*> descriptions[] = {
        {"bond", "FixedRateBond 2015-11-20 STEP"},
        {"onLeg", "Bond 2015-11-20"},
        {"compounding", "FixedRateBond 2015-11-20 7%"},
        {"zero", "ZeroCouponBond 2020-05-17"},
        {"floater", "FloatingRateBond 2015-09-17 Euribor6M Actual/360 step spread"},
        {"btp", "BTP 2020-05-17 4.75%"},
        {"named", "Issue#2020"},
        {"cct", "CCTEU 2020-05-17 80bp"}};
    for (const auto& [id, description] : descriptions)
        EXPECT_EQ(call("ztBondDescription", id), description);

    // Three days from today is Sunday, 16 March: without a calendar, settlement days are plain
    // days. The redemption is the last flow of the leg, 55, and not the face amount of 50.
    expectFigures("ztBond", "onLeg", {{"SettlementDate", today + 3}, {"Notional", 50}, {"RedemptionAmount", 55}});
    expectFigures("ztBond", "compounding", {{"NextCashFlowAmount", 14.245}, {"RedemptionAmount", 198}});
    expectFigures("ztBond", "zero",
                  {{"SettlementDate", spot}, {"RedemptionDate", sunday - 2}, {"RedemptionAmount", 204}});
    expectFigures("ztBond", "named",
                  {{"StartDate", lastCoupon}, {"IssueDate", lastCoupon + 1}, {"RedemptionAmount", 100.5}});
    // The BTP also settles after three days, but business days: 14, 17 and 18 March.
    expectFigures("ztBond", "btp", {{"SettlementDate", spot + 1}, {"RedemptionDate", sunday + 1}});
    EXPECT_EQ(call("ztBondFlowAnalysis", "cct").at(1, spread), 0.008);
    EXPECT_EQ(call("ztBondCurrency", "cct"), "EUR");
    EXPECT_CELL_FAILS(call("ztBondCurrency", "onLeg"), "the bond has no currency");
    EXPECT_CELL_FAILS(
        call("ztFixedRateBond2", "bad", omitted, "EUR", 2, 100, "annual", omitted, omitted, 100, omitted, "TARGET"),
        "argument 'Coupons': none given");
}

// One bond engine values bonds of every kind, on coupons fixed, floating and on swap rates, with no coupon or on a
// leg of flows, each as on an engine of its own, in either order: its value and its prices.
TEST_F(BondCells, AnEngineSharedByBondsOfEachKindValuesEachAsAlone) {
    createCouponPricers();
    create("ztLeg", "leg", column({5, 55}), column({nextCoupon, maturity}));
    // An empty id lets `create` choose one and return it, so both kinds can be built from the same
    // terms without a clash. The pricer has to be set before the bond is valued, as its coupons
    // have no rate without one.
    const auto floating = [&](const char* constructor, const char* index, const char* pricer) {
        const std::string id = create(constructor, "", omitted, "EUR", 2, "Preceding", 500, "semiannual", 1, true,
                                      "30/360 (Bond Basis)", 0.005, 1, index, 0.0025, 0.05, 99, today);
        call("ztBondSetCouponPricers", id, pricer);
        return id;
    };
    const int sunday = serial(2020, 5, 17);
    // Each pair is a label and the id of the bond. Most bonds are made while the list is built, in
    // the order of its entries.
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"fixed", "bond"},
        {"on a leg", create("ztBond", "", omitted, omitted, omitted, omitted, 50, omitted, omitted, "leg")},
        {"zero", create("ztZeroCouponBond", "", omitted, "USD", 1, "TARGET", 200, sunday, "Preceding", 102)},
        {"floating", floating("ztFloatingRateBond", "euribor", "iborPricer")},
        {"cms", floating("ztCmsRateBond", "swapRate", "cmsPricer")},
        {"btp", create("ztBTP", "", omitted, sunday, 0.0475)},
        {"cct", create("ztCCTEU", "", omitted, sunday, 0.008, "curve", spot)},
    };
    // The helper is given a way to make engines and not an engine, since it needs fresh ones to
    // value a bond alone. The fixture's "engine" takes no part.
    expectEachAsAloneOnOneEngine(
        kinds, [&] { return create("ztBondEngine", "", "curve"); },
        [&](const std::string& bond) {
            // Two figures, because they reach the engine by different functions: the value at the
            // evaluation date and the price at settlement.
            return std::vector<Value>{call("ztInstrumentNPV", bond), call("ztBondCleanPrice", bond)};
        });
}

TEST_F(BondCells, TermsThatNoBondHasAreRefused) {
    // The arguments of the fixture's own bond with three terms left open. Each row that uses it
    // changes one of them to a bad value, so the refusal can come from nothing else.
    const auto fixed = [](double face, double redemption, const Value& issue) {
        return std::vector<Value>{
            "bad",       omitted,    "GBP", 2,       face, "annual", row({0.04, 0.06}), "30/360 (Bond Basis)",
            "Preceding", redemption, issue, "TARGET"};
    };
    create("ztLeg", "leg", column({5, 55}), column({nextCoupon, maturity}));
    create("ztInterestRate", "seven", 0.07, "30/360 (Bond Basis)", "Compounded", "Semiannual");
    // Face amounts must be above zero, and zero itself is tried as well as negative ones. The
    // redemption may not be negative. An issue date after the maturity is refused, and for a
    // zero-coupon bond also one on the maturity date.
    expectRefusals({
        {"ztFixedRateBond", fixed(0, 101, omitted), "argument 'FaceAmount': 0 is not positive"},
        {"ztFixedRateBond", fixed(-100, 101, omitted), "argument 'FaceAmount': -100 is not positive"},
        {"ztFixedRateBond", fixed(1000, -100, omitted), "redemption (-100) must not be negative"},
        {"ztFixedRateBond", fixed(1000, 101, serial(2023, 1, 2)),
         "argument 'IssueDate': January 2nd, 2023 is after the maturity date, November 20th, 2015"},
        {"ztFixedRateBond2",
         {"bad", omitted, "EUR", 2, 200, "annual", "seven", omitted, -1, omitted, "TARGET"},
         "redemption (-1) must not be negative"},
        {"ztFixedRateBond2",
         {"bad", omitted, "EUR", 2, 0, "annual", "seven", omitted, 99, omitted, "TARGET"},
         "argument 'FaceAmount': 0 is not positive"},
        {"ztZeroCouponBond",
         {"bad", omitted, "USD", 1, "TARGET", -200, maturity},
         "argument 'FaceAmount': -200 is not positive"},
        {"ztZeroCouponBond",
         {"bad", omitted, "USD", 1, "TARGET", 200, maturity, omitted, 102, maturity},
         "argument 'Maturity' or 'IssueDate': November 20th, 2015 is on the maturity date, November 20th, 2015: it "
         "must be before it"},
        {"ztFloatingRateBond",
         {"bad", omitted, "EUR", 2, omitted, -1, "semiannual", omitted, omitted, "Actual/360", omitted, omitted,
          "euribor"},
         "argument 'FaceAmount': -1 is not positive"},
        {"ztBond",
         {"bad", omitted, omitted, omitted, omitted, 0, omitted, omitted, "leg"},
         "argument 'FaceAmount': 0 is not positive"},
    });

    // A negative coupon is still a bond: 1,000 that pays 1 % a year to its holder's debit and is repaid at par.
    create("ztFixedRateBond", "negative", omitted, "GBP", 2, 1000, "annual", -0.01, "30/360 (Bond Basis)", "Preceding",
           100, omitted, "TARGET");
    // The sign is kept: 1 % of 1,000 gives a payment of -10, while the redemption stays at 1,000.
    expectFigures("ztBond", "negative", {{"NextCashFlowAmount", -10}, {"RedemptionAmount", 1000}});
}

TEST_F(BondCells, FloatingBondsTakeTheirTermsAndPricers) {
    createCouponPricers();

    // Both kinds of bond go through the same steps. Each has its own index and pricer, and the
    // other kind's pricer serves as the wrong one.
    const struct {
        const char *constructor, *index, *pricer, *wrongPricer;
    } kinds[] = {{"ztFloatingRateBond", "euribor", "iborPricer", "cmsPricer"},
                 {"ztCmsRateBond", "swapRate", "cmsPricer", "iborPricer"}};
    for (const auto& kind : kinds) {
        // The `true` after the one fixing day sets the fixing in arrears. The gearing is 10, and
        // the cap of 1.2 % is far below ten times a rate near 3 %, which the last check of the
        // loop needs.
        const std::string id = create(kind.constructor, "", omitted, "EUR", 2, "Preceding", 500, "semiannual", 1, true,
                                      "30/360 (Bond Basis)", 0.005, 10, kind.index, 0.0025, 0.012, 99, today);
        const Value flows = call("ztBondFlowAnalysis", id);
        // The first period runs from 17 March to 17 September 2014. Fixed in arrears, one business
        // day before its end, it has the fixing date 16 September. Fixed in advance, the date
        // would fall in March.
        const std::pair<Column, Value> terms[] = {{nominal, 500},
                                                  {fixingDays, 1},
                                                  {fixingDate, serial(2014, 9, 16)},
                                                  {dayCounter, "30/360 (Bond Basis)"},
                                                  {floor, 0.005},
                                                  {gearing, 10},
                                                  {spread, 0.0025},
                                                  {cap, 0.012}};
        for (const auto& [column, expected] : terms)
            EXPECT_EQ(flows.at(1, column), expected) << kind.constructor << column;
        // 99 % of the face amount of 500.
        EXPECT_EQ(call("ztBondRedemptionAmount", id), 495);
        EXPECT_TRUE(call("ztBondDescription", id).text().ends_with(" 25bp"));

        // The terms above could be read without a pricer, a rate can't. So this check has to come
        // before a pricer is set.
        EXPECT_CELL_FAILS(call("ztBondNextCouponRate", id), "pricer not set");
        // The wrong pricer is refused when it is set, not later when a rate is asked. The right
        // one is then accepted by the same bond.
        EXPECT_CELL_FAILS(call("ztBondSetCouponPricer", id, kind.wrongPricer), "pricer not compatible");
        EXPECT_CELL_FAILS(call("ztBondSetCouponPricers", id), "argument 'FloatingRateCouponPricer': none given");
        EXPECT_EQ(call("ztBondSetCouponPricers", id, kind.pricer), true);
        // Geared tenfold, the coupon is all but certain to be capped.
        EXPECT_CELLS_NEAR(call("ztBondNextCouponRate", id), {0.012}, 1e-6);
    }
}

TEST_F(BondCells, APricerSetFromCellsReachesABondPricedBefore) {
    // Makes two pricers, `lowPricer` and `highPricer`, that differ in volatility alone: 10 % and
    // 40 %.
    for (const auto& [id, volatility] : {std::pair{"low", 0.1}, {"high", 0.4}}) {
        create("ztConstantOptionletVolatility", id, 0, "TARGET", "Following", volatility);
        create("ztIborCouponPricer", std::string(id) + "Pricer", id, "IborByBlack");
    }
    // Coupons with a floor of 2 % and a cap of 3.5 %. Without these options the volatility would
    // not matter to the value, and a change of pricer would go unseen.
    const auto floater = [&](const std::string& pricer) {
        const std::string id = create("ztFloatingRateBond", "", omitted, "EUR", 2, "Following", 100, "semiannual", 2,
                                      false, "Actual/360", 0.02, 1, "euribor", 0.001, 0.035, 100, today);
        call("ztInstrumentSetPricingEngine", id, "engine");
        EXPECT_EQ(call("ztBondSetCouponPricer", id, pricer), true);
        return id;
    };
    const std::string priced = floater("lowPricer");
    // The value is asked before the pricer changes, so that a result is already held by the bond.
    // The second answer shows whether it is worked out anew.
    const double before = call("ztInstrumentNPV", priced).number();
    EXPECT_EQ(call("ztBondSetCouponPricer", priced, "highPricer"), true);
    const double after = call("ztInstrumentNPV", priced).number();
    // The holder owns the floor and has given away the cap. Net of the spread they lie at 1.9 %
    // and 3.4 %, and forward rates near 3 % are closer to the cap, so more volatility lowers the
    // value.
    EXPECT_LT(after, before - 0.01);
    // Exact equality with a bond that had only the second pricer: nothing of the first may remain.
    EXPECT_EQ(after, call("ztInstrumentNPV", floater("highPricer")).number());
}

/// Either setter gives every coupon a pricer, so the last call is all that a book keeps: a pricer that was replaced and
/// then deleted is not missed by a load in a new process.
// A setting that names a group follows the group's members, as it follows the pricers that it names directly.
TEST_F(BondCells, PricersSetThroughAGroupFollowTheGroupsMembers) {
    create("ztConstantOptionletVolatility", "low", 0, "TARGET", "Following", 0.1);
    create("ztConstantOptionletVolatility", "high", 0, "TARGET", "Following", 0.4);
    create("ztIborCouponPricer", "kept", "low", "IborByBlack");
    // A group of one pricer. The bond will name the group, not the pricer.
    create("rvGroup", "pricers", column({"kept"}));
    // `pricers` may be the id of a group or of a single pricer, as the same setter accepts both.
    // The answer is the clean price with that setting.
    const auto floater = [&](const std::string& id, const std::string& pricers) {
        create("ztFloatingRateBond", id, omitted, "EUR", 2, "Following", 100, "semiannual", 2, false, "Actual/360",
               0.02, 1, "euribor", 0.001, 0.035, 100, today);
        call("ztInstrumentSetPricingEngine", id, "engine");
        EXPECT_EQ(call("ztBondSetCouponPricers", id, pricers), true);
        return call("ztBondCleanPrice", id).number();
    };
    const double before = floater("grouped", "pricers");

    // The pricer is created again under the same id, now on 40 % volatility. Neither the group nor
    // the bond `grouped` is touched afterwards.
    create("ztIborCouponPricer", "kept", "high", "IborByBlack", false, omitted, true);
    const double fresh = floater("direct", "kept");
    // A guard for the next check: if both volatilities gave the same price, the equality below
    // would hold without the group being followed.
    EXPECT_GT(std::fabs(fresh - before), 1e-3);
    EXPECT_EQ(call("ztBondCleanPrice", "grouped").number(), fresh);
}

TEST_F(BondCells, APricerReplacedAndDeletedIsNotMissedByALoad) {
    create("ztConstantOptionletVolatility", "low", 0, "TARGET", "Following", 0.1);
    create("ztConstantOptionletVolatility", "high", 0, "TARGET", "Following", 0.4);
    create("ztIborCouponPricer", "kept", "low", "IborByBlack");
    create("ztIborCouponPricer", "replaced", "high", "IborByBlack");
    const auto floater = [&](const std::string& id) {
        create("ztFloatingRateBond", id, omitted, "EUR", 2, "Following", 100, "semiannual", 2, false, "Actual/360",
               0.02, 1, "euribor", 0.001, 0.035, 100, today);
        call("ztInstrumentSetPricingEngine", id, "engine");
    };
    // A reference bond that has known only the pricer `kept`. Its price is what the others must
    // give after loading.
    floater("fresh");
    call("ztBondSetCouponPricer", "fresh", "kept");
    const double price = call("ztBondCleanPrice", "fresh").number();

    // Both orders of the two setters, since each must replace what the other has set. The list
    // setter gets a column and the single one plain text.
    const struct {
        const char *id, *first, *last;
        Value lastPricer;
    } orders[] = {{"listLast", "ztBondSetCouponPricer", "ztBondSetCouponPricers", column({"kept"})},
                  {"listFirst", "ztBondSetCouponPricers", "ztBondSetCouponPricer", "kept"}};
    for (const auto& [id, first, last, lastPricer] : orders) {
        floater(id);
        EXPECT_EQ(call(first, id, "replaced"), true);
        EXPECT_EQ(call(last, id, lastPricer), true);
    }
    // Deleted only now, when both bonds have moved on to `kept`. A setting that still named it
    // could not be applied on loading.
    call("rvRepositoryDeleteObject", "replaced");
    const ScratchFolder folder;
    // Eight objects, the number that the load must return. `high`, `replaced` and `fresh` are left
    // out, so the book has to do without them.
    call("rvObjectSave", column({"curve", "engine", "euribor", "semiannual", "low", "kept", "listLast", "listFirst"}),
         folder.file("book.xml"));

    // After a restart the evaluation date must be set again, before the load and the prices that
    // depend on it.
    restart();
    call("ztSettingsSetEvaluationDate", today);
    EXPECT_EQ(call("rvObjectLoad", folder.path()).size(), 8u);
    // `price` was taken before the restart, so the loaded bonds are compared with a figure that
    // doesn't come from the book.
    for (const auto& order : orders)
        EXPECT_EQ(call("ztBondCleanPrice", order.id), price) << order.id;

    // A book saved when both calls were kept.
    const std::string xml = folder.contents("book.xml");
    // Finds the count of the first recorded call list, then its first item. A search that starts
    // from npos gives npos again, so the one assertion below covers a failure at each step.
    const std::size_t calls = xml.find("<count>1</count>", xml.find("<first>UserCalls</first>"));
    const std::size_t first = xml.find("<item>", calls);
    ASSERT_NE(first, std::string::npos);
    // Puts a call that names the deleted pricer ahead of the one in the book and raises the count
    // to 2. The insertion comes first because it lies further back: the text before it doesn't
    // move, and `calls` still points at the count, whose 16 characters are then replaced.
    folder.write("book.xml",
                 std::string(xml)
                     .insert(first, "<item><which>5</which><value><count>2</count><item_version>0</item_version>"
                                    "<item><which>2</which><value>ztBondSetCouponPricer</value></item>"
                                    "<item><which>2</which><value>replaced</value></item></value></item>")
                     .replace(calls, 16, "<count>2</count>"));
    restart();
    call("ztSettingsSetEvaluationDate", today);
    EXPECT_EQ(call("rvObjectLoad", folder.path()).size(), 8u);
    // The later of the two recorded calls decides, so the earlier one with its deleted pricer must
    // not stop the bond from loading or change its price.
    EXPECT_EQ(call("ztBondCleanPrice", "listLast"), price);
}

/// A rebuild applies each setting on its own: a bond whose engine is gone keeps its pricer.
TEST_F(BondCells, ARebuiltBondWhoseEngineIsGoneKeepsItsPricer) {
    create("ztConstantOptionletVolatility", "vol", 0, "TARGET", "Following", 0.2);
    create("ztIborCouponPricer", "pricer", "vol", "IborByBlack");
    create("ztBondEngine", "doomed", "curve");
    // Called from cell A1 both times. The second call makes the schedule again in the same cell,
    // which causes the bond built on it to be rebuilt.
    const auto schedule = [&] { callFrom("A1", "ztSchedule", "dates", spot, serial(2015, 9, 17), "6M", "TARGET"); };
    schedule();
    create("ztFloatingRateBond", "fb", omitted, "EUR", 2, "Following", 100, "dates", 2, false, "Actual/360", 0.02, 1,
           "euribor", 0.001, 0.035, 100, today);
    call("ztInstrumentSetPricingEngine", "fb", "doomed");
    call("ztBondSetCouponPricer", "fb", "pricer");
    const Value rate = call("ztBondNextCouponRate", "fb");
    // Needed for the comparison below, where two equal errors would otherwise pass as equal rates.
    ASSERT_TRUE(rate.isNumber()) << rate;

    // The deletion must come before the second `schedule()`, so that the bond is rebuilt at a
    // moment when its engine can't be found.
    call("rvRepositoryDeleteObject", "doomed");
    schedule();
    // The rate needs the pricer but no engine, so it shows that the pricer was set again. The
    // value, which needs the engine, fails.
    EXPECT_EQ(call("ztBondNextCouponRate", "fb"), rate);
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "fb"), "");
}

TEST_F(BondCells, ListsAreFilteredSearchedAndSorted) {
    // `twin` shares its maturity with the fixture's bond, to test ties. `late` matures a day after
    // them and `due` on the settlement date.
    for (const auto& [id, date] : {std::pair{"late", maturity + 1}, {"twin", maturity}, {"due", spot}})
        create("ztZeroCouponBond", id, omitted, "EUR", 2, "TARGET", omitted, date);
    // An id may be written with its `#0000` ending, and the answers give it without.
    const Value bonds = column({"late", "twin#0000", "due", "bond"});
    // The two with equal maturities keep the order of the list: `twin` stays ahead of `bond`,
    // which an order by id would reverse.
    EXPECT_EQ(call("ztBondMaturitySort", bonds), column({"due", "twin", "bond", "late"}));
    // `due` is dropped although its maturity, 17 March, is still ahead of the evaluation date. The
    // others keep their order.
    EXPECT_EQ(call("ztBondAlive", bonds), column({"late", "twin", "bond"}));
    // On 20 November 2015 none is left, not even `late`, and an empty selection answers #N/A.
    EXPECT_EQ(call("ztBondAlive", bonds, maturity), Error::NA);
    // Two bonds mature on this date, and the first in the list is the answer.
    EXPECT_EQ(call("ztBondMaturityLookup", bonds, maturity), "twin");
    EXPECT_EQ(call("ztBondMaturityLookup", bonds, today), "");
}

TEST_F(BondCells, ABondThatHelpsToFitItsOwnCurveKeepsItsEngine) {
    create("ztSimpleQuote", "price", 103, 0);
    // Made from cell A1 so that later calls from that cell replace it.
    callFrom("A1", "ztSchedule", "own", lastCoupon, maturity, "1Y", "NullCalendar").text();
    create("ztFixedRateBond", "benchmark", omitted, "EUR", 2, 100, "own", 0.05, "Actual/360", omitted, omitted, omitted,
           "TARGET");
    // From here a circle is closed: the helper uses the bond, the curve the helper, the engine the
    // curve, and the bond is then given that engine. A rebuild that followed these links without
    // end would never answer.
    create("ztBondHelper", "helper", "price", "benchmark");
    create("ztPiecewiseYieldCurve", "fitted", 0, "TARGET", "helper");
    create("ztBondEngine", "onFitted", "fitted");
    call("ztInstrumentSetPricingEngine", "benchmark", "onFitted");
    // The curve was fitted to this bond at 103, so pricing the bond on it must give 103 back.
    EXPECT_CELLS_NEAR(call("ztBondCleanPrice", "benchmark"), {103}, 1e-9);

    // A new schedule rebuilds all four, whichever of them is asked for first.
    int end = maturity;
    // Each pass starts the rebuild from another object of the circle: the bond, the helper, the
    // curve and at last the engine, which is reached through a different bond.
    for (const char* first :
         {R"(ztBondMaturityDate("benchmark"))", R"(ztRateHelperLatestDate("helper"))",
          R"(ztTermStructureMaxDate("fitted"))", R"(ztInstrumentSetPricingEngine("bond", "onFitted"))"}) {
        // A new end date on each pass, since an object left over from the pass before would still
        // show the old one. Steps of a week keep it on a Friday, so no adjustment blurs the
        // comparison.
        end += 7;
        callFrom("A1", "ztSchedule", "own", lastCoupon, end, "1Y", "NullCalendar").text();
        // This has to be the first question after the new schedule: a call to another object would
        // already have rebuilt part of the circle.
        EXPECT_FALSE(eval(first).isError()) << first;
        EXPECT_EQ(call("ztRateHelperLatestDate", "helper"), end);
        EXPECT_CELLS_NEAR(call("ztBondCleanPrice", "benchmark"), {103}, 1e-9) << first;
    }

    saveAndReload(*this, column({"price", "own", "benchmark", "helper", "fitted", "onFitted"}));
    // Changed after the reload, to show that quote, helper, curve, engine and bond are connected
    // again and not merely restored with old values.
    call("ztSimpleQuoteSetValue", "price", 101);
    EXPECT_CELLS_NEAR(call("ztBondCleanPrice", "benchmark"), {101}, 1e-9);
    EXPECT_EQ(call("ztRateHelperQuoteName", "helper"), "price");
    EXPECT_CELL_FAILS(call("ztRateHelperRate", "helper"),
                      "argument 'RateHelper': a bond helper's quote is a clean price, not a rate");
}

TEST_F(BondCells, AFixedRateHelperFitsTheBondOfItsTerms) {
    // The price is the one at a flat 4 %, so the curve fitted to it must be flat at 4 %. One
    // settlement day would lead to 14 March; the issue date moves settlement to 17 March, the day
    // that `cleanPrice` discounts from.
    create("ztFixedRateBondHelper", "helper", cleanPrice(0.04), 1, 1000, "annual", row({0.04, 0.06}),
           "30/360 (Bond Basis)", "Preceding", 101, spot);
    // One helper gives one node. Log-linear discount factors between today and that node mean a
    // constant rate, which is why the factor at one year is known exactly.
    create("ztPiecewiseYieldCurve", "fitted", 0, "TARGET", "helper", omitted, omitted, omitted, omitted, "Discount",
           "LogLinear");
    EXPECT_CELLS_NEAR(call("ztYieldTSDiscount", "fitted", today + 365), {std::exp(-0.04)}, 1e-11);
    // Its quote is a price, which the curve fitted to it gives back, and no rate.
    EXPECT_NEAR(call("ztRateHelperImpliedQuote", "helper").number(), cleanPrice(0.04), 1e-9);
    EXPECT_CELL_FAILS(call("ztRateHelperRate", "helper"),
                      "argument 'RateHelper': a bond helper's quote is a clean price, not a rate");
}

TEST_F(BondCells, AssetSwapsTellTheirLegsAndFairValues) {
    create("ztDiscountingSwapEngine", "swapEngine", "curve");
    // The argument for paying the bond's coupons is left out and answers false below. The swap
    // exchanges the bond at par, with its price of 102 settled by a payment up front.
    create("ztAssetSwap", "par", omitted, "bond", 102, "euribor", omitted, omitted, "Actual/360");
    call("ztInstrumentSetPricingEngine", "par", "swapEngine");
    // What the bond is worth on the curve above the price paid: about 105.67 - 102 = 3.67 per 100.
    const double gap = cleanPrice(0.03) - 102;
    const double bps = call("ztAssetSwapFloatingLegBPS", "par").number();
    // The gap is made good in three ways: by the price itself, by a repayment below 100 (about
    // 3.67 / 0.951 = 3.86 less), or by a spread. In the spread, 1e-3 is 10 for a nominal of 1,000
    // quoted per 100, times the basis point behind `bps`; `discount(today)` brings the gap from
    // spot to today.
    expectFigures("ztAssetSwap", "par",
                  {{"FairCleanPrice", cleanPrice(0.03)},
                   {"FairNonParRepayment", 100 - gap / discount(maturity)},
                   {"FairSpread", -1e-3 * gap / discount(today) / bps}});
    EXPECT_EQ(call("ztAssetSwapParSwap", "par"), true);
    EXPECT_EQ(call("ztAssetSwapPayBondCoupon", "par"), false);
    // The first floating flow is the payment up front: the full price, 102 + 1.95, above par is
    // 3.95 per 100, or 39.5 on 1,000.
    EXPECT_NEAR(call("ztAssetSwapFloatingLegAnalysis", "par").at(1, amount).number(), 10 * (2 + accrued), 1e-11);
    // A floating schedule given by hand must reach the bond's maturity. This one ends in September
    // 2015, two months short of it.
    EXPECT_CELL_FAILS(call("ztAssetSwap", "bad", true, "bond", 102, "euribor", 0, "semiannual", "Actual/360"),
                      "adjusted schedule end date (September 17th, 2015)");

    // The other form: not a par swap, with a repayment of 97, a gearing of 1.5 and a deal that
    // ends at the November 2014 coupon, a year before the bond matures.
    create("ztAssetSwap2", "market", false, "bond", 102, 97, 1.5, "euribor", 0.004, omitted, nextCoupon, true);
    EXPECT_EQ(call("ztAssetSwapParSwap", "market"), false);
    EXPECT_EQ(call("ztAssetSwapPayBondCoupon", "market"), true);
    const Value floating = call("ztAssetSwapFloatingLegAnalysis", "market");
    // In a swap that is not at par the floating leg runs on the full price paid: 10 * 103.95 =
    // 1,039.5 instead of 1,000.
    EXPECT_NEAR(floating.at(1, nominal).number(), 10 * (102 + accrued), 1e-11);
    EXPECT_EQ(floating.at(1, gearing), 1.5);
    EXPECT_EQ(floating.at(1, spread), 0.004);
    const Value fixed = call("ztAssetSwapBondLegAnalysis", "market");
    // The bond leg ends with the deal: its third row is the agreed repayment, 97 % of 1,000, on
    // the deal's last day and not the bond's redemption of 1,010.
    EXPECT_EQ(fixed.at(3, payDate), nextCoupon);
    EXPECT_EQ(fixed.at(3, amount), 970);
}

// One discounting engine values asset swaps of either kind beside plain swaps, each as on an engine of its own, in
// either order: its value and each leg's.
TEST_F(BondCells, AnEngineSharedByAssetSwapsAndSwapsValuesEachAsAlone) {
    // The plain swap is created with an engine of its own, since its constructor asks for one. The
    // comparison then gives it others.
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"par", create("ztAssetSwap", "", omitted, "bond", 102, "euribor", omitted, omitted, "Actual/360")},
        {"market",
         create("ztAssetSwap2", "", false, "bond", 102, 97, 1.5, "euribor", 0.004, omitted, nextCoupon, true)},
        {"vanilla", create("ztMakeVanillaSwap", "", "2Y", "euribor", 0.02, "0D", omitted, omitted,
                           create("ztDiscountingSwapEngine", "", "curve"))},
    };
    expectEachAsAloneOnOneEngine(
        kinds, [&] { return create("ztDiscountingSwapEngine", "", "curve"); },
        [&](const std::string& swap) {
            // One leg is asked for its value and the other for its basis point value, so that
            // results of both legs and of both kinds are covered.
            return std::vector<Value>{call("ztInstrumentNPV", swap), call("ztSwapLegNPV", swap, 0),
                                      call("ztSwapLegBPS", swap, 1)};
        });
}

TEST_F(BondCells, TheRendistatoFollowsItsPrices) {
    // Both bonds pay on 18 March and 18 September, and a BTP settles on 18 March here. Nothing is
    // accrued on that day, which keeps the yields below simple.
    create("ztBTP", "short", omitted, serial(2014, 9, 18), 0.02);
    create("ztBTP", "long", omitted, serial(2016, 3, 18), 0.04);
    create("ztSimpleQuote", "price", 95, 0);
    create("ztSimpleQuote", "negative", -95, 0);
    // A price may be a number or the id of a quote. The second is a quote, so that the whole chain
    // can be moved by changing it.
    create("ztRendistatoBasket", "basket", column({"short", "long"}), column({10, 30}), column({100, "price"}));
    // The basket above with the second outstanding and the second price left open, so that each
    // row below has one bad entry, in element 2.
    const auto basket = [](const Value& outstanding, const Value& price) {
        return std::vector<Value>{"basket", column({"short", "long"}), column({10, outstanding}), column({100, price})};
    };
    // Not-a-number is refused as an outstanding and as a price, and prices must be above zero. A
    // quote is held to the same rule through the value it has.
    expectRefusals({
        {"ztRendistatoBasket", basket(std::nan(""), "price"),
         "argument 'Outstandings': not a number in row 2, column 1"},
        {"ztRendistatoBasket", basket(30, std::nan("")), "not a number"},
        {"ztRendistatoBasket", basket(30, -101), "argument 'Prices': -101 is not positive in element 2"},
        {"ztRendistatoBasket", basket(30, 0), "argument 'Prices': 0 is not positive in element 2"},
        {"ztRendistatoBasket", basket(30, "negative"), "argument 'Prices'"},
    });
    create("ztRendistatoCalculator", "calculator", "basket", "euribor", "curve");
    create("ztRendistatoEquivalentSwapLengthQuote", "length", "calculator");
    create("ztRendistatoEquivalentSwapSpreadQuote", "spread", "calculator");
    expectFigures("ztRendistatoBasket", "basket", {{"Size", 2}, {"Outstanding", 40}});
    EXPECT_CELLS_NEAR(call("ztRendistatoBasketOutstandings", "basket"), {10, 30}, 0);
    // Weights go by outstandings alone: 10 / 40 and 30 / 40. Weighting by market value at a price
    // of 95 would give about 0.26 and 0.74.
    EXPECT_CELLS_NEAR(call("ztRendistatoBasketWeights", "basket"), {0.25, 0.75}, 0);
    // At 95 the long bond yields far more than the swap rate. With the price at 100 the same quote
    // must fall to about 0.49 %, as checked below.
    EXPECT_GT(call("ztQuoteValue", "spread").number(), 0.02);

    // At par on a coupon date, a bond yields its coupon.
    call("ztSimpleQuoteSetValue", "price", 100);
    const auto list = [&](const std::string& name) { return call("ztRendistatoCalculator" + name, "calculator"); };
    // Modified durations at yearly yields of 1.01 * 1.01 - 1 = 2.01 % and 1.02 * 1.02 - 1 = 4.04
    // %. The short bond has one payment left, in half a year: 0.5 / 1.0201 = 0.49. The long one
    // has four half-yearly coupons at par, which comes to about 1.87.
    const double durations[] = {0.5 / 1.0201, 1.02 / 0.04 * (1 - std::pow(1.02, -4)) / 1.0404};
    EXPECT_CELLS_NEAR(list("Yields"), {0.0201, 0.0404}, 1e-10);
    EXPECT_CELLS_NEAR(list("Durations"), {durations[0], durations[1]}, 1e-9);
    const double yield = 0.25 * 0.0201 + 0.75 * 0.0404;
    // The par rate of a one-year swap with one yearly payment on the flat curve: 3.0455 %.
    const double swapRate = std::exp(0.03) - 1;
    // The basket's duration is about 1.52. It lies between those of the one-year and the two-year
    // swap, about 0.97 and 1.91, and the shorter swap is taken although the longer one is nearer.
    expectFigures("ztRendistatoCalculator", "calculator",
                  {{"Yield", yield},
                   {"Duration", 0.25 * durations[0] + 0.75 * durations[1]},
                   {"EquivalentSwapLength", 1},
                   {"EquivalentSwapRate", swapRate},
                   {"EquivalentSwapYield", swapRate},
                   {"EquivalentSwapDuration", std::exp(-0.03)},
                   {"EquivalentSwapSpread", yield - swapRate}},
                  1e-9);
    // The two quotes are views of the calculator, so they must have followed the new price without
    // being created again.
    EXPECT_CELLS_NEAR(call("ztQuoteValue", "spread"), {yield - swapRate}, 1e-9);
    EXPECT_EQ(call("ztQuoteValue", "length"), 1);
    EXPECT_EQ(list("SwapLengths").numbers().back(), 15);
    EXPECT_EQ(list("SwapRates").numbers().back(), 3.4028234663852886e38);
    EXPECT_EQ(list("SwapYields").numbers().back(), 0.05);
    EXPECT_NEAR(list("SwapDurations").numbers().front(), std::exp(-0.03), 1e-9);
    EXPECT_CELL_FAILS(call("ztRendistatoBasket", "bad", "bond", 1, 100),
                      "argument 'BTPs': 'bond' is an object of class FixedRateBond; it must be an object of class BTP");
}

} // namespace

namespace {

/// A bond or leg figure from a yield or z-spread, by the arguments that come before DayCounter, Compounding and
/// Frequency.
struct YieldFigure {
    const char* function;
    // Ends where the day counter would come, so that the same three arguments can be added to each
    // function's list.
    std::vector<Value> leading;
};

} // namespace

// A compounded yield or spread needs periods a year: NoFrequency and Once are refused by name, under both compounding
// rules that compound, and read by no other rule, which answers as with any frequency.
TEST_F(BondCells, ACompoundedYieldRefusesAFrequencyWithoutPeriods) {
    // A single payment of 121, so the leg's yield has one solution and can be found from its value
    // alone.
    create("ztLeg", "zero", 121, serial(2016, 1, 1));
    const double price = cleanPrice(0.03);
    const std::vector<YieldFigure> figures{
        {"ztBondCleanPriceFromYield", {"bond", 0.03}},
        {"ztBondBpsFromYield", {"bond", 0.03}},
        {"ztBondConvexityFromYield", {"bond", 0.03}},
        {"ztBondDurationFromYield", {"bond", 0.03}},
        {"ztBondYieldFromCleanPrice", {"bond", price}},
        {"ztBondCleanPriceFromZSpread", {"bond", "curve", 0.01}},
        {"ztBondZSpreadFromCleanPrice", {"bond", price, "curve"}},
        {"ztLegNPVFromYield", {"zero", 0.03}},
        {"ztLegBPSFromYield", {"zero", 0.03}},
        {"ztLegConvexity", {"zero", 0.03}},
        {"ztLegBasisPointValue", {"zero", 0.03}},
        {"ztLegYieldValueBasisPoint", {"zero", 0.03}},
        {"ztLegDuration", {"zero", 0.03}},
        {"ztLegYield", {"zero", 100}},
        {"ztLegNPVFromZSpread", {"zero", "curve", 0.01}},
        {"ztLegZSpread", {"zero", 100, "curve"}},
    };
    for (const auto& [function, leading] : figures) {
        // Works on a copy of the leading arguments, as these serve again for each pair of
        // compounding and frequency.
        const auto with = [&](const char* compounding, const char* frequency) {
            std::vector<Value> arguments = leading;
            arguments.insert(arguments.end(), {"Actual/365 (Fixed)", compounding, frequency});
            return callWith(function, arguments);
        };
        for (const char* compounding : {"Compounded", "SimpleThenCompounded"})
            for (const char* frequency : {"NoFrequency", "Once"})
                EXPECT_CELL_FAILS(with(compounding, frequency),
                                  std::string("argument 'Frequency': ") + frequency +
                                      " has no periods a year for a compounded rate; give one such as Annual")
                    << function << " " << compounding;
        for (const char* rule : {"Continuous", "Simple"}) {
            const Value annual = with(rule, "Annual");
            // Without this the checks below would also pass if all three calls failed with the
            // same error.
            ASSERT_TRUE(annual.isNumber()) << function << " " << rule;
            EXPECT_EQ(with(rule, "NoFrequency"), annual) << function << " " << rule;
            EXPECT_EQ(with(rule, "Once"), annual) << function << " " << rule;
        }
    }
}

// A search from the Guess that fails where the search from the default guess finds the figure fails by the Guess: a
// rate with no discount factor (-1 and below under annual compounding), or one so far off that the search steps past
// every rate that has one. A target that no guess reaches is still the target's fault.
TEST_F(BondCells, ASearchThatFailsFromTheGuessAloneNamesTheGuess) {
    create("ztLeg", "zero", 121, serial(2016, 1, 1));
    const double price = cleanPrice(0.03);
    const struct {
        const char* function;
        std::vector<Value> leading; ///< Up to the Guess.
        std::size_t guessAt;        ///< The Guess's place among the arguments.
        const char* target;
        // A target for which a solution exists, so that a failure can only come from the guess.
        double reached;
        const char* sought;
        // For a yield, -1 and -2 leave no discount factor, while 100 and 1e308 are far off. The
        // z-spreads are tried with the far ones.
        std::vector<double> guesses;
    } searches[] = {
        {"ztBondYieldFromCleanPrice", {"bond", price}, 8, "CleanPrice", price, "yield", {-1, -2, 100, 1e308}},
        {"ztLegYield",
         {"zero", 100, "Actual/365 (Fixed)", "Compounded"},
         10,
         "NPV",
         100,
         "yield",
         {-1, -2, 100, 1e308}},
        {"ztBondZSpreadFromCleanPrice", {"bond", price, "curve"}, 9, "CleanPrice", price, "z-spread", {100, 1e308}},
        {"ztLegZSpread", {"zero", 100, "curve", omitted, "Compounded"}, 11, "NPV", 100, "z-spread", {100, 1e308}},
    };
    for (const auto& search : searches) {
        // The target is put in place 1, the places up to the guess are filled as omitted, and the
        // guess is added at the end. For the bond's yield, two leading arguments grow to eight and
        // the guess lands at index 8. `guessAt` must not be smaller than the leading list, or
        // `resize` would cut it.
        const auto from = [&](Value target, Value guess) {
            std::vector<Value> arguments = search.leading;
            arguments[1] = target;
            arguments.resize(search.guessAt, omitted);
            arguments.push_back(guess);
            return callWith(search.function, arguments);
        };
        // The default guess finds the figure, which gives the solution to compare with and proves
        // that one exists.
        const Value usual = from(search.reached, omitted);
        ASSERT_TRUE(usual.isNumber()) << search.function;
        // A guess close by must lead to the same solution: the argument is used and not simply
        // refused.
        EXPECT_CELLS_NEAR(from(search.reached, usual.number() + 0.01), {usual.number()}, 1e-10) << search.function;
        for (const double guess : search.guesses) {
            std::ostringstream refusal;
            // The expected text stops before the value of the default guess, so the test doesn't
            // depend on it.
            refusal << "argument 'Guess': no " << search.sought << " found for " << search.reached
                    << " from the Guess, " << guess << ", though one is found from the default guess, ";
            EXPECT_CELL_FAILS(from(search.reached, guess), refusal.str()) << search.function << " " << guess;
        }
        // A negative target has no solution from any guess. Even with a bad guess in the call, the
        // message must then name the target.
        EXPECT_CELL_FAILS(from(-5.0, search.guesses.front()), std::string("argument '") + search.target + "': ")
            << search.function;
    }
}
