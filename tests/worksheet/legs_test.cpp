#include "tests/support/reload.hpp"
#include "tests/support/worksheet.hpp"

#include <cmath>

using namespace Testing;

namespace {

class LegCells : public WorksheetTest {
protected:
    LegCells() {
        call("ztSettingsSetEvaluationDate", today);
        create("ztFlatForward", "curve", 0, "TARGET", 0.03, "Actual/365 (Fixed)");
        create("ztEuribor", "euribor", "6M", "curve");
        // A first stub from 15 January 2014, then two whole periods.
        create("ztSchedule", "dates", start, end, "6M", "TARGET", "Unadjusted", "Unadjusted");
        create("ztFixedRateLeg", "fixed", omitted, column({360, 720}), "dates", column({0.01, 0.02}), "Actual/360");
    }

    double discount(int date) const { return std::exp(-0.03 * (date - today) / 365); }

    const int today = serial(2014, 3, 13);
    const int start = serial(2014, 1, 15);
    const int first = serial(2014, 6, 14);   ///< A Saturday.
    const int second = serial(2014, 12, 14); ///< A Sunday.
    const int end = serial(2015, 6, 14);     ///< A Sunday.
};

TEST_F(LegCells, AnInterestRateTellsItsTermsAndConverts) {
    create("ztInterestRate", "r", 0.06, "30/360 (Bond Basis)", "Compounded", "Semiannual");
    EXPECT_EQ(call("ztInterestRateRate", "r"), 0.06);
    EXPECT_EQ(call("ztInterestRateDayCounter", "r"), "30/360 (Bond Basis)");
    EXPECT_EQ(call("ztInterestRateCompounding", "r"), "1");
    EXPECT_EQ(call("ztInterestRateFrequency", "r"), "Semiannual");
    EXPECT_CELLS_NEAR(call("ztInterestRateCompoundFactor", "r", first, end), {1.0609}, 1e-15);
    EXPECT_CELLS_NEAR(call("ztInterestRateDiscountFactor", "r", first, end), {1 / 1.0609}, 1e-15);
    EXPECT_CELLS_NEAR(call("ztInterestRateEquivalentRate", "r", "Actual/360", "Simple", omitted, first, end),
                      {0.0609 * 360 / 365}, 1e-15);
    EXPECT_CELLS_NEAR(call("ztInterestRateImpliedRate", 1.01, "Actual/Actual (ISMA)", "Continuous", omitted, start,
                           first, serial(2013, 12, 14), first),
                      {std::log(1.01) / (0.5 * 150 / 182)}, 1e-15);
    EXPECT_CELL_FAILS(call("ztInterestRateCompoundFactor", "r", end, first),
                      "argument 'EndDate': June 14th, 2014 is before StartDate, ");
}

TEST_F(LegCells, InspectorsDescribeTheCurrentCoupon) {
    const struct {
        const char* function;
        double today, onFirstPayment;
    } cases[] = {{"ztLegNominal", 360, 720},
                 {"ztLegAccrualStartDate", 1.0 * start, 1.0 * first},
                 {"ztLegAccrualEndDate", 1.0 * first, 1.0 * second},
                 {"ztLegReferencePeriodStart", 1.0 * serial(2013, 12, 14), 1.0 * first},
                 {"ztLegReferencePeriodEnd", 1.0 * first, 1.0 * second},
                 {"ztLegAccrualDays", 150, 183},
                 {"ztLegAccrualPeriod", 150 / 360.0, 183 / 360.0},
                 {"ztLegAccruedDays", 57, 2},
                 {"ztLegAccruedPeriod", 57 / 360.0, 2 / 360.0},
                 {"ztLegAccruedAmount", 0.57, 0.08},
                 {"ztLegNextCashFlowDate", first + 2.0, second + 1.0},
                 {"ztLegNextCashFlowAmount", 1.5, 7.32},
                 {"ztLegNextCouponRate", 0.01, 0.02},
                 {"ztLegPreviousCashFlowAmount", 0, 1.5},
                 {"ztLegPreviousCouponRate", 0, 0.01}};
    for (const auto& c : cases) {
        EXPECT_CELLS_NEAR(call(c.function, "fixed"), {c.today}, 1e-12) << c.function;
        EXPECT_CELLS_NEAR(call(c.function, "fixed", false, first + 2), {c.onFirstPayment}, 1e-12) << c.function;
    }
    // Before the first payment there is no previous one, whose date is no date at all.
    EXPECT_CELL_FAILS(call("ztLegPreviousCashFlowDate", "fixed"), "argument 'SettlementDate': no date answers");
    // Past the last coupon there is none current.
    EXPECT_CELL_FAILS(call("ztLegAccrualStartDate", "fixed", false, end + 2),
                      "argument 'SettlementDate': no date answers June 16th, 2015: it lies beyond the dates");
    EXPECT_EQ(call("ztLegPreviousCashFlowDate", "fixed", false, first + 2), first + 2.0);
    EXPECT_EQ(call("ztLegStartDate", "fixed"), start);
    EXPECT_EQ(call("ztLegMaturityDate", "fixed"), end);
    EXPECT_EQ(call("ztLegIsExpired", "fixed", omitted, end + 1), false);
    EXPECT_EQ(call("ztLegIsExpired", "fixed", false, end + 1), true);
}

// A leg that pays coupons and, after them, a plain flow has no coupon current past its last one; it still pays coupons.
TEST_F(LegCells, PastItsCouponsALegWithAPlainFlowStillPaysCoupons) {
    create("ztLeg", "plain", column({100}), column({serial(2016, 1, 15)}));
    create("ztMultiPhaseLeg", "mixed", column({"fixed", "plain"}), true);
    EXPECT_CELL_FAILS(call("ztLegAccrualStartDate", "mixed", false, end + 2),
                      "argument 'SettlementDate': no date answers June 16th, 2015: it lies beyond the dates");
}

TEST_F(LegCells, ValuesOnACurveAndAtAYieldThatMatchesIt) {
    const int settlement = first + 2;
    const int npvDate = serial(2014, 9, 1);
    const double annuity = 2 * (183 * discount(second + 1) + 182 * discount(end + 1)) / discount(npvDate);
    const double npv = 0.02 * annuity;
    const auto near = [](const Value& value, double expected) { return cellsNear(value, {expected}, 1e-9); };
    const auto atYield = [&](const char* function, double yieldOrNpv) {
        return call(function, "fixed", yieldOrNpv, "Actual/365 (Fixed)", "Continuous", omitted, false, settlement,
                    npvDate);
    };

    create("ztRelinkableHandleYieldTermStructure", "handle", "curve");
    EXPECT_TRUE(near(call("ztLegNPV", "fixed", "handle", false, settlement, npvDate), npv));
    EXPECT_TRUE(near(call("ztLegBPS", "fixed", "handle", false, settlement, npvDate), 1e-4 * annuity));
    EXPECT_TRUE(near(call("ztLegAtmRate", "fixed", "handle", false, settlement, npvDate, 3 * npv), 0.06));
    EXPECT_TRUE(near(atYield("ztLegNPVFromYield", 0.03), npv));
    EXPECT_TRUE(near(atYield("ztLegBPSFromYield", 0.03), 1e-4 * annuity));
    EXPECT_TRUE(near(atYield("ztLegYield", npv), 0.03));

    const double wider = atYield("ztLegNPVFromYield", 0.045).number();
    EXPECT_TRUE(near(call("ztLegNPVFromZSpread", "fixed", "curve", 0.015, omitted, "Continuous", omitted, false,
                          settlement, npvDate),
                     wider));
    EXPECT_TRUE(near(
        call("ztLegZSpread", "fixed", wider, "curve", omitted, omitted, omitted, false, settlement, npvDate), 0.015));
    EXPECT_CELL_FAILS(call("ztLegZSpread", "fixed", wider, "handle"),
                      "argument 'DiscountCurve': 'handle' is a relinkable handle linked to 'curve', an object of class "
                      "FlatForward; it must be an object of class YieldTermStructure, not a handle");
}

// A yield discounts each flow still to come back to NpvDate: an NpvDate after one of them is refused by its name, by
// every measure at a yield alike, and one on the first flow's date is taken.
TEST_F(LegCells, AYieldMeasureRefusesAnNpvDateAfterAFlowStillToCome) {
    // On the first flow's date, as a sum by hand: the coupons of 150, 183 and 182 days, each discounted at 3 %
    // continuous over Actual/365 from that date.
    const double onFirst = 360 * 0.01 * 150 / 360 + 720 * 0.02 * 183 / 360 * std::exp(-0.03 * 182 / 365) +
                           720 * 0.02 * 182 / 360 * std::exp(-0.03 * 364 / 365);
    const auto measure = [&](const char* function, const Value& when) {
        const std::string_view name = function;
        const Value yieldOrNpv = name == "ztLegYield" ? onFirst : 0.03;
        if (name == "ztLegDuration")
            return call(function, "fixed", 0.03, "Actual/365 (Fixed)", "Continuous", omitted, omitted, false, today,
                        when);
        return call(function, "fixed", yieldOrNpv, "Actual/365 (Fixed)", "Continuous", omitted, false, today, when);
    };
    const std::string refusal = "argument 'NpvDate': September 1st, 2014 is after June 16th, 2014, the date of a flow "
                                "still to come at the settlement date, March 13th, 2014";
    for (const char* function : {"ztLegNPVFromYield", "ztLegBPSFromYield", "ztLegDuration", "ztLegConvexity",
                                 "ztLegBasisPointValue", "ztLegYieldValueBasisPoint", "ztLegYield"}) {
        EXPECT_CELL_FAILS(measure(function, serial(2014, 9, 1)), refusal) << function;
        EXPECT_FALSE(measure(function, first + 2).failed()) << function;
    }
    EXPECT_CELLS_NEAR(measure("ztLegNPVFromYield", first + 2), {onFirst}, 1e-12);
    EXPECT_CELLS_NEAR(measure("ztLegYield", first + 2), {0.03}, 1e-10);
}

TEST_F(LegCells, YieldRiskOfOnePaymentDefaultsToAnnualCompounding) {
    create("ztLeg", "zero", 121, serial(2016, 1, 1));
    call("ztSettingsSetEvaluationDate", serial(2014, 1, 1));
    EXPECT_CELLS_NEAR(call("ztLegNPVFromYield", "zero", 0.1), {100}, 1e-12);
    EXPECT_CELLS_NEAR(call("ztLegDuration", "zero", 0.1), {2 / 1.1}, 1e-14);
    EXPECT_CELLS_NEAR(call("ztLegDuration", "zero", 0.1, omitted, omitted, omitted, "Macaulay"), {2}, 1e-14);
    EXPECT_CELLS_NEAR(call("ztLegConvexity", "zero", 0.1), {6 / 1.21}, 1e-14);
    EXPECT_CELLS_NEAR(call("ztLegBasisPointValue", "zero", 0.1), {-0.02 / 1.1 + 3e-8 / 1.21}, 1e-14);
    EXPECT_CELLS_NEAR(call("ztLegYieldValueBasisPoint", "zero", 0.1), {-0.011 / 200}, 1e-14);
    // At a yield of a billion the payment is worth 121 / (1 + 1e9)^2: 0.01 more needs a move of the yield some 4e22
    // long, which no linear measure gives.
    EXPECT_CELL_FAILS(call("ztLegYieldValueBasisPoint", "zero", 1e9),
                      "argument 'Yield': no answer at 1e+09: the flows are worth so little there");
    // A leg has no payment after its last, nor any before its first.
    EXPECT_CELL_FAILS(call("ztLegNextCashFlowDate", "zero", true, serial(2016, 1, 2)),
                      "argument 'SettlementDate': no date answers January 2nd, 2016");
    EXPECT_CELL_FAILS(call("ztLegPreviousCashFlowDate", "zero"), "argument 'SettlementDate': no date answers");
    EXPECT_CELLS_NEAR(call("ztLegYield", "zero", 100, "Actual/Actual (ISDA)"), {std::log(1.1)}, 1e-10);

    // A compounded yield must make money grow over each period; a continuous one of any size does.
    EXPECT_CELL_FAILS(call("ztLegNPVFromYield", "zero", -1.5),
                      "yield (-1.5) compounded Annual has a growth factor 1 + r/f of -0.5, which must be positive");
    EXPECT_CELL_FAILS(call("ztLegDuration", "zero", -4, omitted, omitted, "Quarterly"), "of 0, which must be");
    EXPECT_CELLS_NEAR(call("ztLegNPVFromYield", "zero", -0.5, omitted, "Continuous"), {121 * std::exp(1.0)}, 1e-9);
}

// Each coupon is forecast on its own index's curve, whichever index the coupons before it in the leg have.
TEST_F(LegCells, ALegOfTwoIndexesOnTwoCurvesIsWorthTheSumOfItsPhases) {
    create("ztFlatForward", "lower", 0, "TARGET", 0.01, "Actual/365 (Fixed)");
    create("ztEuribor", "euribor3M", "3M", "lower");
    const int from = serial(2014, 6, 16), to = serial(2016, 6, 16);
    create("ztSchedule", "quarters", from, to, "3M", "TARGET", "Modified Following", "Modified Following");
    create("ztSchedule", "halves", from, to, "6M", "TARGET", "Modified Following", "Modified Following");
    create("ztIborLeg", "onLower", "Modified Following", 100, "quarters", 2, false, "Actual/360", omitted, 1,
           "euribor3M");
    create("ztIborLeg", "onCurve", "Modified Following", 100, "halves", 2, false, "Actual/360", omitted, 1, "euribor");
    const double phases = call("ztLegNPV", "onLower", "curve").number() + call("ztLegNPV", "onCurve", "curve").number();
    // Three against one percent over two years on 100: about four of difference.
    EXPECT_GT(call("ztLegNPV", "onCurve", "curve").number() - call("ztLegNPV", "onLower", "curve").number(), 3.5);
    for (const char* order : {"lowerFirst", "curveFirst"}) {
        const Value legs =
            order == std::string("lowerFirst") ? column({"onLower", "onCurve"}) : column({"onCurve", "onLower"});
        create("ztMultiPhaseLeg", order, legs, false);
        EXPECT_NEAR(call("ztLegNPV", order, "curve").number(), phases, 1e-12) << order;
    }
}

// A floating leg whose forecast periods follow one another is worth the nominal × the discounts at its ends; twice
// over, its coupons side by side, twice that: no coupon's period starts where the one before it, its twin, ended.
TEST_F(LegCells, ALegTakenTwiceIsWorthTwiceItsEnds) {
    const int from = serial(2014, 6, 16), to = serial(2016, 6, 16);
    create("ztSchedule", "halves", from, to, "6M", "TARGET", "Modified Following", "Modified Following");
    create("ztIborLeg", "la", "Modified Following", 100, "halves", 2, false, "Actual/360", omitted, 1, "euribor");
    const double once = 100 * (discount(from) - discount(to));
    EXPECT_NEAR(call("ztLegNPV", "la", "curve").number(), once, 1e-12);
    create("ztMultiPhaseLeg", "twice", column({"la", "la"}));
    EXPECT_NEAR(call("ztLegNPV", "twice", "curve").number(), 2 * once, 1e-12);
}

// Valued from a settlement date, a leg whose phases are left unsorted, the later first, counts only what is paid after
// it, as its phases do each.
TEST_F(LegCells, AnUnsortedLegCountsNoCouponPaidBeforeItsSettlement) {
    create("ztSchedule", "last", second, end, "6M", "TARGET", "Unadjusted", "Unadjusted");
    create("ztFixedRateLeg", "later", omitted, 1000, "last", 0.05, "Actual/360");
    create("ztMultiPhaseLeg", "unsorted", column({"later", "fixed"}), false);
    const int settlement = serial(2014, 9, 1);
    const double phases = call("ztLegNPV", "later", "curve", false, settlement).number() +
                          call("ztLegNPV", "fixed", "curve", false, settlement).number();
    EXPECT_NEAR(call("ztLegNPV", "unsorted", "curve", false, settlement).number(), phases, 1e-12);
}

// A fixed leg on one nominal whose coupons share a rate but for the last, or the first, is not at one rate: each
// coupon is worth its own rate's amount, discounted by hand, as the leg at one rate beside them is.
TEST_F(LegCells, AFixedLegWhoseLastCouponPaysAnotherRateIsWorthEachFlow) {
    // Four whole years of 30/360 from Sunday 15 June 2014, each paid on a business day.
    create("ztSchedule", "years", serial(2014, 6, 15), serial(2018, 6, 15), "1Y", "TARGET", "Unadjusted", "Unadjusted");
    const int payments[] = {serial(2015, 6, 15), serial(2016, 6, 15), serial(2017, 6, 15), serial(2018, 6, 15)};
    const struct {
        const char* leg;
        std::vector<double> rates;
    } cases[] = {
        {"lastApart", {0.02, 0.02, 0.02, 0.03}},
        {"firstApart", {0.03, 0.02, 0.02, 0.02}},
        {"oneRate", {0.02, 0.02, 0.02, 0.02}},
    };
    for (const auto& [leg, rates] : cases) {
        SCOPED_TRACE(leg);
        create("ztFixedRateLeg", leg, omitted, 1e6, "years", column(rates), "30/360 (Bond Basis)");
        double byHand = 0;
        for (std::size_t i = 0; i < rates.size(); ++i)
            byHand += 1e6 * rates[i] * discount(payments[i]);
        EXPECT_CELLS_NEAR(call("ztLegNPV", leg, "curve"), {byHand}, 1e-8);
    }
}

// At a flat yield a leg is worth what its flows are, in whatever order they are listed: each measure of the leg left
// unsorted is the one of the same flows sorted, and a continuous yield discounts each flow by e^(-yt).
TEST_F(LegCells, AnUnsortedLegAtAYieldIsWorthItsFlows) {
    const double amounts[] = {100, 50, 30};
    const int dates[] = {end, first, second};
    create("ztLeg", "unsorted", column({amounts[0], amounts[1], amounts[2]}), column({dates[0], dates[1], dates[2]}),
           false);
    create("ztLeg", "sorted", column({amounts[0], amounts[1], amounts[2]}), column({dates[0], dates[1], dates[2]}));
    create("ztSchedule", "last", second, end, "6M", "TARGET", "Unadjusted", "Unadjusted");
    create("ztFixedRateLeg", "later", omitted, 1000, "last", 0.05, "Actual/360");
    create("ztMultiPhaseLeg", "phasesUnsorted", column({"later", "fixed"}), false);
    create("ztMultiPhaseLeg", "phasesSorted", column({"later", "fixed"}), true);

    const double y = 0.04;
    double value = 0, byTime = 0, byTimeSquared = 0;
    for (int i = 0; i < 3; ++i) {
        const double t = (dates[i] - today) / 365.0, flow = amounts[i] * std::exp(-y * t);
        value += flow;
        byTime += flow * t;
        byTimeSquared += flow * t * t;
    }
    const double duration = byTime / value, convexity = byTimeSquared / value;
    const auto atYield = [&](const char* function, const std::string& leg, double yieldOrNpv,
                             const Value& compounding) {
        return call(function, leg, yieldOrNpv, "Actual/365 (Fixed)", compounding, "Annual");
    };
    const struct {
        const char* function;
        double argument;
        double expected;
    } measures[] = {
        {"ztLegNPVFromYield", y, value},
        {"ztLegYield", value, y},
        {"ztLegDuration", y, duration},
        {"ztLegConvexity", y, convexity},
        {"ztLegBasisPointValue", y, -duration * value * 1e-4 + 0.5 * convexity / 100 * value * 1e-8},
        {"ztLegYieldValueBasisPoint", y, 0.01 / (-duration * value)},
        {"ztLegBPSFromYield", y, 0.0},
    };
    for (const auto& [function, argument, expected] : measures) {
        EXPECT_CELLS_NEAR(atYield(function, "unsorted", argument, "Continuous"), {expected}, 1e-12) << function;
        for (const char* compounding : {"Simple", "Compounded", "Continuous"}) {
            const double npv = function == std::string("ztLegYield") ? value : argument;
            EXPECT_EQ(atYield(function, "unsorted", npv, compounding), atYield(function, "sorted", npv, compounding))
                << function << " " << compounding;
            const double phases = function == std::string("ztLegYield")
                                      ? atYield("ztLegNPVFromYield", "phasesSorted", y, compounding).number()
                                      : argument;
            EXPECT_EQ(atYield(function, "phasesUnsorted", phases, compounding),
                      atYield(function, "phasesSorted", phases, compounding))
                << function << " " << compounding;
        }
    }
    const double overCurve = call("ztLegNPVFromZSpread", "unsorted", "curve", 0.01, omitted, "Continuous").number();
    double spreadValue = 0;
    for (int i = 0; i < 3; ++i)
        spreadValue += amounts[i] * std::exp(-0.04 * (dates[i] - today) / 365.0);
    EXPECT_NEAR(overCurve, spreadValue, 1e-12);
    EXPECT_CELLS_NEAR(call("ztLegZSpread", "unsorted", spreadValue, "curve", omitted, "Continuous"), {0.01}, 1e-10);
}

// A leg left unsorted is asked about its next and previous payments by date, as the same flows sorted: a later phase
// listed first hides neither the coupon that runs now nor the one paid last.
TEST_F(LegCells, AnUnsortedLegTellsItsNextAndPreviousPaymentsByDate) {
    create("ztSchedule", "last", end, serial(2016, 6, 14), "6M", "TARGET", "Unadjusted", "Unadjusted");
    create("ztFixedRateLeg", "later", omitted, 1000, "last", 0.05, "Actual/360");
    create("ztMultiPhaseLeg", "unsorted", column({"later", "fixed"}), false);
    create("ztMultiPhaseLeg", "sorted", column({"later", "fixed"}), true);

    // Today the stub of 360 at 1 % runs from 15 January 2014 to 14 June 2014 (150 days), paid on Monday the 16th; on
    // 1 March 2016 the last phase's 1000 at 5 % runs from Monday 14 December 2015 (78 days before), after the coupon
    // of 183 days paid that day.
    const int inLastPhase = serial(2016, 3, 1);
    const struct {
        const char* function;
        int settlement;
        Value expected;
    } answers[] = {
        {"ztLegNextCashFlowDate", today, serial(2014, 6, 16)},
        {"ztLegNextCashFlowAmount", today, 360 * 0.01 * 150 / 360.0},
        {"ztLegNextCouponRate", today, 0.01},
        {"ztLegNominal", today, 360},
        {"ztLegAccrualStartDate", today, start},
        {"ztLegAccrualEndDate", today, first},
        {"ztLegAccrualDays", today, 150},
        {"ztLegAccruedDays", today, 57},
        {"ztLegAccruedAmount", today, 360 * 0.01 * 57 / 360.0},
        {"ztLegPreviousCashFlowDate", inLastPhase, serial(2015, 12, 14)},
        {"ztLegPreviousCashFlowAmount", inLastPhase, 1000 * 0.05 * 183 / 360.0},
        {"ztLegPreviousCouponRate", inLastPhase, 0.05},
        {"ztLegAccrualStartDate", inLastPhase, serial(2015, 12, 14)},
        {"ztLegAccruedAmount", inLastPhase, 1000 * 0.05 * 78 / 360.0},
    };
    for (const auto& [function, settlement, expected] : answers) {
        EXPECT_CELLS_NEAR(call(function, "unsorted", false, settlement), {expected.number()}, 1e-13) << function;
        EXPECT_EQ(call(function, "unsorted", false, settlement), call(function, "sorted", false, settlement))
            << function;
    }

    const char* inspectors[] = {"ztLegPreviousCashFlowDate",
                                "ztLegNextCashFlowDate",
                                "ztLegPreviousCashFlowAmount",
                                "ztLegNextCashFlowAmount",
                                "ztLegPreviousCouponRate",
                                "ztLegNextCouponRate",
                                "ztLegNominal",
                                "ztLegAccrualStartDate",
                                "ztLegAccrualEndDate",
                                "ztLegReferencePeriodStart",
                                "ztLegReferencePeriodEnd",
                                "ztLegAccrualPeriod",
                                "ztLegAccrualDays",
                                "ztLegAccruedPeriod",
                                "ztLegAccruedDays",
                                "ztLegAccruedAmount",
                                "ztLegIsExpired"};
    for (const int settlement : {today, first, serial(2014, 6, 16), end, serial(2015, 6, 15), inLastPhase,
                                 serial(2016, 6, 14), serial(2017, 1, 1)})
        for (const bool includeSettlement : {false, true})
            for (const char* function : inspectors)
                EXPECT_EQ(call(function, "unsorted", includeSettlement, settlement),
                          call(function, "sorted", includeSettlement, settlement))
                    << function << " " << settlement << " " << includeSettlement;
}

// A floating coupon's forecast period is fixed when the coupon is made, as its fixing and accrual dates are: a holiday
// added later to the index's calendar, on the first period's value date, moves nothing of a leg made before it.
TEST_F(LegCells, AHolidayAddedLaterMovesNoForecastPeriodOfAFloatingLeg) {
    // From Monday 16 June 2014, fixed two days before, to Tuesday 16 December: 183 days on the flat 3 %.
    const int valueDate = serial(2014, 6, 16), periodEnd = serial(2014, 12, 16);
    create("ztSchedule", "floating", valueDate, serial(2016, 6, 16), "6M", "TARGET", "Modified Following",
           "Modified Following");
    create("ztIborLeg", "ibor", "Modified Following", 100, "floating", 2, false, "Actual/360", omitted, 1, "euribor");
    const double days = periodEnd - valueDate, forecast = (std::exp(0.03 * days / 365) - 1) / (days / 360);
    const Value before = call("ztLegNextCouponRate", "ibor", false, today);
    EXPECT_CELLS_NEAR(before, {forecast}, 1e-15);

    EXPECT_EQ(call("ztCalendarAddHoliday", "TARGET", valueDate), true);
    const Value after = call("ztLegNextCouponRate", "ibor", false, today);
    const Value npv = call("ztLegNPV", "ibor", "curve");
    EXPECT_EQ(call("ztCalendarRemoveHoliday", "TARGET", valueDate), true);
    EXPECT_EQ(after, before);
    // The leg's first valuation came during the holiday; a leg made without it is worth the same.
    create("ztIborLeg", "fresh", "Modified Following", 100, "floating", 2, false, "Actual/360", omitted, 1, "euribor");
    EXPECT_EQ(npv, call("ztLegNPV", "fresh", "curve"));
}

TEST_F(LegCells, AmountsAndPhasesAreSortedStablyUnlessToldOtherwise) {
    const auto amounts = [&](const std::string& leg) {
        const Value flows = call("ztLegFlowAnalysis", leg);
        std::vector<double> result;
        for (std::size_t i = 1; i < flows.rows(); ++i)
            result.push_back(std::round(100 * flows.at(i, 1).number()) / 100);
        return result;
    };
    const Value dates = column({end, start, end});
    EXPECT_EQ(amounts(create("ztLeg", "sorted", column({3, 2, 1}), dates)), (std::vector<double>{2, 3, 1}));
    EXPECT_EQ(amounts(create("ztLeg", "typed", column({3, 2, 1}), dates, false)), (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(amounts(create("ztMultiPhaseLeg", "both", column({"fixed", "typed"}))),
              (std::vector<double>{2, 1.5, 7.32, 3, 1, 7.28}));
    EXPECT_EQ(amounts(create("ztLeg", "none")), std::vector<double>());
    EXPECT_CELL_FAILS(call("ztLeg", "bad", column({1, 2}), dates), "Dates (3) and amounts (2) must have the same size");

    create("ztInterestRate", "r", 0.21, "30/360 (Bond Basis)", "Compounded");
    create("ztFixedRateLeg2", "compounding", "Preceding", 100, "dates", "r");
    EXPECT_EQ(amounts("compounding").back(), 10);
    EXPECT_EQ(call("ztLegNextCashFlowDate", "compounding"), first - 1);
}

TEST_F(LegCells, TheFlowTableShowsWhatIsKnownOfEachCoupon) {
    create("ztIborLeg", "collared", "Preceding", 100, "dates", 1, false, "Actual/365 (Fixed)", 0.01, 2, "euribor",
           0.003, 0.05);
    const Value flows = call("ztLegFlowAnalysis", "collared");
    const auto rowOf = [](const Value& table, std::size_t i) {
        const auto cells = table.elements();
        return row(std::vector<Value>(cells.begin() + 20 * i, cells.begin() + 20 * (i + 1)));
    };
    const char* const na = "#N/A";
    ASSERT_EQ(flows.rows(), 4u);
    EXPECT_EQ(rowOf(flows, 0), row({"Payment Date",
                                    "Amount",
                                    "Nominal",
                                    "Accrual Start Date",
                                    "Accrual End Date",
                                    "Accrual Days",
                                    "Index",
                                    "Fixing Days",
                                    "Fixing Dates",
                                    "Day Counter",
                                    "Accrual Period",
                                    "Effective Rate",
                                    "Floor",
                                    "Gearing",
                                    "Index Fixing",
                                    "Conv. Adj.",
                                    "Spread",
                                    "Cap",
                                    "Call Digital Payoff",
                                    "Put Digital Payoff"}));
    EXPECT_EQ(rowOf(flows, 1), row({first - 1,
                                    na,
                                    100,
                                    start,
                                    first,
                                    150,
                                    "Euribor6M Actual/360",
                                    1,
                                    start - 1,
                                    "Actual/365 (Fixed)",
                                    150 / 365.0,
                                    na,
                                    0.01,
                                    2,
                                    na,
                                    na,
                                    0.003,
                                    0.05,
                                    na,
                                    na}));
    EXPECT_EQ(call("ztLegFlowAnalysis", "collared", first - 1).rows(), 3u);
}

TEST_F(LegCells, PricersSurviveALoadAndARebuild) {
    // The coupon has fixed, so its pricer needs no volatility.
    call("ztIndexAddFixings", "euribor", start - 2, 0.04);
    create("ztRelinkableHandleOptionletVolatilityStructure", "volatility");
    const std::string pricer = create("ztIborCouponPricer", "", "volatility", "iborbyblack");
    create("ztIborLeg", "capped", omitted, 100, "dates", omitted, omitted, "Actual/360", omitted, omitted, "euribor",
           omitted, 0.03125);
    EXPECT_CELL_FAILS(call("ztLegNextCouponRate", "capped"), "pricer not set");
    EXPECT_CELL_FAILS(call("ztLegSetCouponPricers", "capped"), "argument 'FloatingRateCouponPricer': none given");
    EXPECT_EQ(call("ztLegSetCouponPricers", "capped", pricer), true);
    EXPECT_EQ(call("ztLegNextCouponRate", "capped"), 0.03125);

    create("ztEuribor", "euribor", "6M", "curve", omitted, omitted, true);
    EXPECT_EQ(call("ztLegNextCouponRate", "capped"), 0.03125);

    saveAndReload(*this, column({"curve", "euribor", "dates", "capped", "volatility", pricer}));
    EXPECT_EQ(call("ztLegNextCouponRate", "capped"), 0.03125);
}

} // namespace
