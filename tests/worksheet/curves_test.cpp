#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <random>

using namespace Testing;
using std::exp;

namespace {

const int today = serial(2014, 3, 13);

class CurveCells : public WorksheetTest {
protected:
    CurveCells() { call("ztSettingsSetEvaluationDate", today); }

    double discount(const std::string& curve, const Value& date) {
        return call("ztYieldTSDiscount", curve, date).number();
    }

    /// Saves the objects, deletes everything and loads them again.
    void reload(const Value& ids) {
        const ScratchFolder folder;
        ASSERT_EQ(call("rvObjectSave", ids, folder.file("curves.xml"), true), static_cast<int>(ids.size()));
        call("rvRepositoryDeleteAllObjects");
        const Value loaded = call("rvObjectLoad", folder.path());
        ASSERT_EQ(loaded, ids) << loaded.message();
    }

    /// At the times 0, 1 and 3.
    const Value nodeDates = column({today, today + 365, today + 1095});
};

TEST_F(CurveCells, EveryKindOfYieldCurveDiscountsAsByHandBeforeAndAfterALoad) {
    create("ztDiscountCurve", "discounts", nodeDates, column({1, 0.81, 0.64}));
    create("ztForwardCurve", "forwards", nodeDates, column({0.01, 0.02, 0.04}));
    create("ztZeroCurve", "zeros", nodeDates, column({0.01, 0.02, 0.06}), "Actual/360");
    create("ztInterpolatedYieldCurve", "jumping", nodeDates, column({0.01, 0.02, 0.04}), "TARGET", omitted, 0.9,
           omitted, "forwardrate", "forwardflat");
    create("ztFlatForward", "flat", 2, "TARGET", 0.05, "Actual/360", "Compounded", "Semiannual");
    create("ztRelinkableHandleYieldTermStructure", "handle", "discounts");
    create("ztForwardSpreadedTermStructure", "spreaded", "handle", 0.01);
    create("ztImpliedTermStructure", "implied", "handle", today + 365);

    const std::pair<const char*, double> expected[] = {
        {"discounts", 0.72},
        {"forwards", exp(-0.06)},
        {"zeros", exp(-0.04 * 730 / 360)},
        {"jumping", 0.9 * exp(-0.03)},
        {"flat", std::pow(1.025, -2.0 * 726 / 360)},
        {"handle", 0.72},
        {"spreaded", 0.72 * exp(-0.02)},
        {"implied", 0.72 / 0.81},
    };
    std::vector<Value> ids;
    for (const auto& [curve, factor] : expected) {
        EXPECT_NEAR(discount(curve, today + 730), factor, 1e-14) << curve;
        ids.push_back(curve);
    }
    reload(column(ids));
    for (const auto& [curve, factor] : expected)
        EXPECT_NEAR(discount(curve, today + 730), factor, 1e-14) << curve;

    EXPECT_EQ(call("ztInterpolatedYieldCurveDates", "jumping"), nodeDates);
    EXPECT_EQ(call("ztInterpolatedYieldCurveTimes", "jumping"), column({0, 1, 3}));
    EXPECT_EQ(call("ztInterpolatedYieldCurveData", "jumping"), column({0.01, 0.02, 0.04}));
    EXPECT_CELLS_NEAR(call("ztInterpolatedYieldCurveJumpDates", "jumping"), {1.0 * serial(2014, 12, 31)}, 0);
    EXPECT_CELLS_NEAR(call("ztInterpolatedYieldCurveJumpTimes", "jumping"), {293.0 / 365}, 1e-15);
    EXPECT_CELL_FAILS(
        call("ztInterpolatedYieldCurveData", "discounts"),
        "'discounts' is an object of class DiscountCurve; it must be an object of class InterpolatedYieldCurve");
}

// A simple rate r grows one unit to 1 + r·t, which for a negative rate is no longer positive after −1/r years.
TEST_F(CurveCells, ASimpleRateHasNoDiscountFactorWhereItsGrowthIsNotPositive) {
    create("ztFlatForward", "simple", 0, "TARGET", -0.5, "Actual/365 (Fixed)", "Simple", "Annual");
    EXPECT_EQ(discount("simple", today + 365), 2.0);
    EXPECT_NEAR(discount("simple", today + 700), 1 / (1 - 350 / 365.0), 1e-12);
    EXPECT_CELL_FAILS(call("ztYieldTSDiscount", "simple", today + 730), "has a compound factor of 0");
    EXPECT_CELL_FAILS(call("ztYieldTSDiscount", "simple", serial(2016, 3, 14)),
                      "rate (-0.5) over 2.00548 years has a compound factor of -0.00273973");
    EXPECT_CELL_FAILS(call("ztYieldTSDiscount", "simple", serial(2050, 3, 14)), "1 + r t must be positive");

    create("ztInterestRate", "rate", -0.01, "Actual/365 (Fixed)", "Simple", "Annual");
    EXPECT_NEAR(call("ztInterestRateDiscountFactor", "rate", today, today + 18250).number(), 2.0, 1e-12);
    EXPECT_CELL_FAILS(call("ztInterestRateDiscountFactor", "rate", today, today + 36500 + 365),
                      "rate (-0.01) over 101 years");
}

TEST_F(CurveCells, InspectorsReadACurveOrTheTargetOfAHandle) {
    create("ztFlatForward", "flat", 2, "TARGET", 0.05, "Actual/360");
    create("ztRelinkableHandleYieldTermStructure", "h", "flat");
    const int spot = today + 4;
    EXPECT_EQ(call("ztTermStructureCalendar", "h"), "TARGET");
    EXPECT_EQ(call("ztTermStructureDayCounter", "h"), "Actual/360");
    EXPECT_EQ(call("ztTermStructureReferenceDate", "h"), spot);
    EXPECT_EQ(call("ztTermStructureSettlementDays", "h"), 2);
    EXPECT_EQ(call("ztTermStructureMaxDate", "h"), serial(2199, 12, 31));
    EXPECT_EQ(call("ztTermStructureTimeFromReference", "h", column({spot - 90, spot + 180})), column({-0.25, 0.5}));

    EXPECT_CELLS_NEAR(call("ztYieldTSZeroRate", "h", column({spot, "1Y"}), "Actual/365 (Fixed)"),
                      {0.05, 0.05 * 365 / 360}, 1e-11);
    EXPECT_CELLS_NEAR(call("ztYieldTSForwardRate", "h", spot + 10, spot + 190, "Actual/360"), {2 * std::expm1(0.025)},
                      1e-14);
    EXPECT_CELLS_NEAR(call("ztYieldTSForwardRate2", "h", spot, "3M", "Actual/360", "Compounded", "Monthly"),
                      {12 * std::expm1(0.05 / 12)}, 1e-14);
    // A forward starts on the reference date or after it, and ends on its start, where it is the instantaneous
    // forward, or after it.
    EXPECT_CELLS_NEAR(call("ztYieldTSForwardRate", "h", spot + 10, spot + 10, "Actual/360", "Continuous"), {0.05},
                      1e-9);
    for (const auto& [start, end, refused] :
         {std::tuple{spot - 1, spot + 10, "argument 'D1': "}, {spot + 10, spot + 9, "argument 'D2': "}}) {
        const Value forward = call("ztYieldTSForwardRate", "h", start, end, "Actual/360");
        EXPECT_CELL_FAILS(forward, refused);
        EXPECT_CELL_FAILS(forward, start < spot ? "is before the reference date, " : "is before D1, ");
    }

    create("ztDiscountCurve", "short", nodeDates, column({1, 0.81, 0.64}));
    const Value factors = call("ztYieldTSDiscount", "short", column({today, "4Y"}));
    EXPECT_EQ(factors, column({1, Error::Num}));
    EXPECT_CELL_FAILS(factors, "argument 'DfDates': March 13th, 2018 is after the last date of the structure");
    EXPECT_CELLS_NEAR(call("ztYieldTSDiscount", "short", today + 1460, true), {0.64 * 8 / 9}, 1e-14);
}

TEST_F(CurveCells, ConstructorsNameWhatIsWrong) {
    const Value data = column({1, 0.9, 0.8});
    const auto interpolated = [&](const Value& dates, const char* traits, const char* interpolator) {
        return call("ztInterpolatedYieldCurve", "c", dates, data, "TARGET", omitted, omitted, omitted, traits,
                    interpolator);
    };
    EXPECT_CELL_FAILS(call("ztDiscountCurve", "c", omitted, data),
                      "argument 'CurveDates': none given: it is omitted or empty");
    EXPECT_CELL_FAILS(call("ztDiscountCurve", "c", nodeDates),
                      "argument 'CurveDiscounts': none given: it is omitted or empty");
    EXPECT_CELL_FAILS(call("ztZeroCurve", "c", nodeDates, column({0.01, 0.02})),
                      "argument 'CurveYields': 2 given, where CurveDates has 3: they must match");
    EXPECT_CELL_FAILS(interpolated(omitted, "Discount", "Linear"), "argument 'Dates': 0 given: at least 2 are needed");
    EXPECT_CELL_FAILS(interpolated(column({today, today + 365}), "Discount", "Linear"),
                      "argument 'Data': 3 given, where Dates has 2: they must match");
    EXPECT_CELL_FAILS(interpolated(nodeDates, "Zero", "Cubic"),
                      "argument 'TraitsID': 'Zero' is not among the texts of InterpolatedYieldCurve Traits");
    EXPECT_CELL_FAILS(
        interpolated(nodeDates, "ZeroYield", "Cubic"),
        "argument 'InterpolatorID': 'Cubic' is not among the texts of InterpolatedYieldCurve Interpolator");
    EXPECT_CELL_FAILS(call("ztPiecewiseYieldCurve", "c", 0, "TARGET"),
                      "argument 'RateHelpers': none given: it is omitted or empty");
    EXPECT_CELL_FAILS(
        eval(R"(ztPiecewiseYieldCurve("c", 0, "TARGET", , , , , , "ZeroRates"))"),
        "argument 'TraitsID': 'ZeroRates' is not among the texts of YieldTermStructure (first of a pair)");
    EXPECT_CELL_FAILS(call("ztFuturesRateHelper", "f", 99, "M4", "", 0),
                      "argument 'IborIndex': none given: it is omitted or empty");
    EXPECT_CELL_FAILS(call("ztHazardRateCurve", "c", nodeDates, column({0.01, 0.02})),
                      "argument 'CurveRates': 2 given, where CurveDates has 3: they must match");
}

// A value that is not a number may also be refused where the cells are read; its node is named either way.
TEST_F(CurveCells, NodesThatNoCurveHasAreRefusedByTheirNumber) {
    const double nan = std::nan("");
    const auto nodes = [&](const char* function, double first, double second, double third, const char* message) {
        return Refusal{function, {"c", nodeDates, column({first, second, third})}, message};
    };
    expectRefusals({
        nodes("ztZeroCurve", 0.01, nan, 0.02, "not a number"),
        nodes("ztForwardCurve", nan, 0.01, 0.02, "not a number"),
        nodes("ztDiscountCurve", 1, 0.9, nan, "not a number"),
        nodes("ztDiscountCurve", 1, 0, 0.5, "argument 'CurveDiscounts': 0 is not positive in element 2"),
        nodes("ztDiscountCurve", 1, 0.9, -0.5, "argument 'CurveDiscounts': -0.5 is not positive in element 3"),
        {"ztInterpolatedYieldCurve",
         {"c", nodeDates, column({0.01, 0.02, nan}), "TARGET", omitted, omitted, omitted, "ZeroYield", "Linear"},
         "not a number"},
    });
}

TEST_F(CurveCells, ACompoundedRateMustMakeMoneyGrow) {
    const auto flat = [](double rate, const char* compounding, const char* frequency) {
        return std::vector<Value>{"flat", 0, "TARGET", rate, "Actual/365 (Fixed)", compounding, frequency};
    };
    create("ztSimpleQuote", "level", 0.02);
    create("ztFlatForward", "quoted", 0, "TARGET", "level", "Actual/365 (Fixed)", "Compounded", "Quarterly");
    expectRefusals({
        {"ztFlatForward", flat(-1.5, "Compounded", "Annual"),
         "rate (-1.5) compounded Annual has a growth factor 1 + r/f of -0.5, which must be positive"},
        {"ztFlatForward", flat(-1, "Compounded", "Annual"), "growth factor 1 + r/f of 0,"},
        {"ztFlatForward", flat(-2, "SimpleThenCompounded", "Semiannual"), "growth factor 1 + r/f of 0,"},
        {"ztFlatForward", flat(0.05, "Compounded", "NoFrequency"),
         "argument 'Frequency': NoFrequency has no periods a year for a compounded rate; give one such as Annual"},
        {"ztFlatForward", flat(0.05, "SimpleThenCompounded", "Once"),
         "argument 'Frequency': Once has no periods a year for a compounded rate; give one such as Annual"},
        {"ztInterestRate",
         {"r", 0.05, "Actual/365 (Fixed)", "Compounded", "Once"},
         "argument 'Frequency': Once has no periods a year for a compounded rate; give one such as Annual"},
        {"ztInterestRate", {"r", -1.5, "Actual/365 (Fixed)", "Compounded", "Annual"}, "rate (-1.5) compounded Annual"},
        {"ztInterestRate", {"r", -12, "Actual/365 (Fixed)", "Compounded", "Monthly"}, "of 0, which must be positive"},
    });

    // Each period of a year discounts by its own growth factor, whatever the sign of the rate.
    const struct {
        double rate;
        const char* compounding;
        const char* frequency;
        double oneYear;
    } accepted[] = {
        {-0.005, "Compounded", "Annual", 1 / 0.995},
        {-1.9, "Compounded", "Semiannual", 1 / (0.05 * 0.05)},
        {-5, "Continuous", "Annual", exp(5.0)},
    };
    for (const auto& [rate, compounding, frequency, oneYear] : accepted) {
        SCOPED_TRACE(rate);
        const std::string flat =
            create("ztFlatForward", "", 0, "TARGET", rate, "Actual/365 (Fixed)", compounding, frequency);
        EXPECT_NEAR(discount(flat, today + 365) / oneYear, 1, 1e-14);
    }

    // A quote that moves later fails where the curve is read.
    call("ztSimpleQuoteSetValue", "level", -4.0);
    EXPECT_CELL_FAILS(call("ztYieldTSDiscount", "quoted", today + 365), "rate (-4) compounded Quarterly");
    call("ztSimpleQuoteSetValue", "level", -0.04);
    EXPECT_NEAR(discount("quoted", today + 365), std::pow(0.99, -4), 1e-14);
}

// Two helpers that fix a curve at one date refuse it where it is made, naming both; helpers that meet there only
// once the evaluation date moves refuse its questions so, and the curve answers again when the date moves back.
TEST_F(CurveCells, TwoHelpersOnOnePillarAreRefusedByName) {
    run(R"(e6 = ztEuribor("e6", "6M")
           d1 = ztDepositRateHelper("d1", 0.004, e6)
           d2 = ztDepositRateHelper("d2", 0.0041, e6)
           bond = ztZeroCouponBond("bond", , "EUR", 2, "TARGET", 100, 41900)
           price = ztSimpleQuote("price", 99.8)
           h = ztBondHelper("h", price, bond)
           flat = ztFlatForward("flat", 0, "TARGET", 0.01)
           cds1 = ztSpreadCdsHelper("cds1", 0.01, "2Y", 1, "TARGET", "Quarterly", "Following", "TwentiethIMM",
                                    "Actual/360", 0.4, flat)
           cds2 = ztSpreadCdsHelper("cds2", 0.011, "2Y", 1, "TARGET", "Quarterly", "Following", "TwentiethIMM",
                                    "Actual/360", 0.4, flat))");
    const std::string sameDay = "more than one instrument with maturity September 17th, 2014: 'd1' and 'd2'";
    EXPECT_CELL_FAILS(call("ztPiecewiseYieldCurve", "c", 0, "TARGET", column({"d1", "d2", "h"})),
                      "argument 'RateHelpers': " + sameDay);
    EXPECT_CELL_FAILS(call("ztPiecewiseFlatForwardCurve", "c", omitted, column({"h", "d1", "d2"})),
                      "argument 'RateHelpers': " + sameDay);
    // Two years of protection end on the twentieth of March 2016, a Sunday, and so on the Monday.
    EXPECT_CELL_FAILS(call("ztPiecewiseFlatHazardRateCurve", "c", omitted, column({"cds1", "cds2"})),
                      "argument 'Helpers': more than one instrument with maturity March 21st, 2016: 'cds1' and "
                      "'cds2'");

    // The deposit's six months from spot end on the bond's maturity one day later.
    ASSERT_FALSE(call("ztPiecewiseYieldCurve", "moving", 0, "TARGET", column({"d1", "h"})).failed());
    const double before = discount("moving", 41800);
    call("ztSettingsSetEvaluationDate", today + 1);
    EXPECT_CELL_FAILS(call("ztYieldTSDiscount", "moving", 41800),
                      "more than one instrument with maturity September 18th, 2014: 'd1' and 'h'");
    call("ztSettingsSetEvaluationDate", today);
    EXPECT_EQ(discount("moving", 41800), before);
}

// Two helpers on one pillar are named in the order given wherever the others stand: a sort of the helpers by pillar
// that is not stable reorders equal pillars once it has enough others to sort, as a curve of thirty swaps gives it.
TEST_F(CurveCells, TwoHelpersOnOnePillarAreNamedInTheOrderGivenAmongManyOthers) {
    // From the spot of 30 January 2014, a month and four weeks both end on 3 March.
    call("ztSettingsSetEvaluationDate", serial(2014, 1, 30));
    run(R"(A1 = ztDepositRateHelper2("d1", 0.002, "1M", 2, "TARGET", "Modified Following", FALSE, "Actual/360")
           A2 = ztDepositRateHelper2("d2", 0.0021, "4W", 2, "TARGET", "Modified Following", FALSE, "Actual/360")
           A3 = ztEuribor("e6", "6M"))");
    std::vector<std::string> swaps;
    for (int years = 1; years <= 30; ++years) {
        swaps.push_back("s" + std::to_string(years));
        call("ztSwapRateHelper2", swaps.back(), 0.01 + 0.0001 * years, std::to_string(years) + "Y", "TARGET", "Annual",
             "Unadjusted", "30/360", "e6", 0, "0D");
    }
    std::mt19937 shuffling(20140130);
    for (int shuffle = 0; shuffle < 40; ++shuffle) {
        std::vector<std::string> given = swaps;
        std::ranges::shuffle(given, shuffling);
        // The first deposit given at one place among the swaps, the second at a later one.
        const auto at = [&](std::size_t from) {
            return std::uniform_int_distribution<std::size_t>(from, given.size())(shuffling);
        };
        const bool monthFirst = shuffle % 2 == 0;
        const std::size_t first = at(0);
        given.insert(given.begin() + static_cast<std::ptrdiff_t>(first), monthFirst ? "d1" : "d2");
        given.insert(given.begin() + static_cast<std::ptrdiff_t>(at(first + 1)), monthFirst ? "d2" : "d1");
        EXPECT_CELL_FAILS(call("ztPiecewiseYieldCurve", "c", 0, "TARGET", column(given)),
                          std::string("argument 'RateHelpers': more than one instrument with maturity March 3rd, "
                                      "2014: ") +
                              (monthFirst ? "'d1' and 'd2'" : "'d2' and 'd1'"))
            << shuffle;
    }
}

// Helpers that come to share a pillar when the evaluation date moves are named in the order given, whatever order
// their dates took on the day the curve was fitted before: on its questions after the move and after a quote moves, on
// its rebuild once its helpers are stored again, on a book loaded on either day, and on a curve made on the day.
TEST_F(CurveCells, HelpersThatComeToShareAPillarAreNamedInTheOrderGiven) {
    // Four weeks from spot end before a month from it, on 13 January and 13 March 2014, but on the same day, 3 March,
    // from the spot of 30 January. Protection of 23 months ends on 21 December 2015 when bought on 13 January, a
    // quarter before that of 2 years, and on the same twentieth of March 2016, a Sunday, when bought on 13 March.
    const char* helpers = R"(q1 = ztSimpleQuote("q1", 0.002)
        A1 = ztDepositRateHelper2("d1", q1, "1M", 2, "TARGET", "Modified Following", FALSE, "Actual/360")
        A2 = ztDepositRateHelper2("d2", 0.0021, "4W", 2, "TARGET", "Modified Following", FALSE, "Actual/360")
        A3 = ztEuribor("e6", "6M")
        A4 = ztSwapRateHelper2("sh", 0.01, "5Y", "TARGET", "Annual", "Unadjusted", "30/360", A3, 0, "0D")
        A5 = ztFlatForward("flat", 0, "TARGET", 0.01)
        s1 = ztSimpleQuote("s1", 0.01)
        A6 = ztSpreadCdsHelper("cds1", s1, "2Y", 1, "TARGET", "Quarterly", "Following", "TwentiethIMM", "Actual/360",
                               0.4, A5)
        A7 = ztSpreadCdsHelper("cds2", 0.011, "23M", 1, "TARGET", "Quarterly", "Following", "TwentiethIMM",
                               "Actual/360", 0.4, A5))";
    const Value book = column({"q1", "d1", "d2", "e6", "sh", "flat", "s1", "cds1", "cds2", "c"});
    const struct {
        const char* constructor;
        std::vector<Value> arguments; ///< The helpers in the order of their names.
        const char* argument;         ///< That gives them.
        const char* question;
        int fitted, met;
        std::string meeting;
    } curves[] = {
        {"ztPiecewiseYieldCurve",
         {"c", 0, "TARGET", column({"d1", "d2", "sh"})},
         "RateHelpers",
         "ztYieldTSDiscount",
         today,
         serial(2014, 1, 30),
         "March 3rd, 2014: 'd1' and 'd2'"},
        // Its reference date stays where it was made, before the helpers meet.
        {"ztPiecewiseFlatForwardCurve",
         {"c", omitted, column({"d1", "d2", "sh"})},
         "RateHelpers",
         "ztYieldTSDiscount",
         serial(2014, 1, 13),
         serial(2014, 1, 30),
         "March 3rd, 2014: 'd1' and 'd2'"},
        {"ztPiecewiseFlatHazardRateCurve",
         {"c", omitted, column({"cds1", "cds2"})},
         "Helpers",
         "ztDefaultTSDefaultProbability",
         serial(2014, 1, 13),
         today,
         "March 21st, 2016: 'cds1' and 'cds2'"},
    };
    const Value asked = serial(2014, 9, 1);
    for (const auto& [constructor, arguments, argument, question, fitted, met, meeting] : curves) {
        SCOPED_TRACE(constructor);
        call("rvRepositoryDeleteAllObjects");
        call("ztSettingsSetEvaluationDate", met);
        run(helpers);
        const std::string refusal = "more than one instrument with maturity " + meeting,
                          ofArgument = std::string("argument '") + argument + "': " + refusal;
        EXPECT_CELL_FAILS(callWith(constructor, arguments), ofArgument);

        // Fitted with the helpers in the order of their dates on that day, which is not the order given.
        call("ztSettingsSetEvaluationDate", fitted);
        ASSERT_FALSE(callWith(constructor, arguments).failed());
        const double answer = call(question, "c", asked).number();
        call("ztSettingsSetEvaluationDate", met);
        EXPECT_CELL_FAILS(call(question, "c", asked), refusal);
        for (const char* quote : {"q1", "s1"})
            call("ztSimpleQuoteSetValue", quote, 0.005);
        EXPECT_CELL_FAILS(call(question, "c", asked), refusal);
        run(helpers);
        EXPECT_CELL_FAILS(call(question, "c", asked), ofArgument + " - unable to rebuild 'c'");

        // A book saved where the curve answers, loaded there and moved; and loaded where the helpers meet.
        call("ztSettingsSetEvaluationDate", fitted);
        reload(book);
        EXPECT_EQ(call(question, "c", asked).number(), answer);
        call("ztSettingsSetEvaluationDate", met);
        EXPECT_CELL_FAILS(call(question, "c", asked), refusal);
        const ScratchFolder folder;
        ASSERT_EQ(call("rvObjectSave", book, folder.file("curve.xml"), true), static_cast<int>(book.size()));
        call("rvRepositoryDeleteAllObjects");
        EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path()), "object 'c': " + ofArgument);
    }
}

/// One helper from each constructor, in A1:A11 by maturity.
class RateHelperCells : public CurveCells {
protected:
    RateHelperCells() {
        run(R"x(
            B1 = ztSimpleQuote("quote", 0.010, 0)
            B2 = ztEuribor("Euribor3M", "3M")
            B3 = ztEonia("eonia")
            B4 = ztFlatForward("funding", 0, "TARGET", 0.08)
            B5 = ztEuriborSwapIsdaFixA("index5Y", "5Y")
            A1 = ztDepositRateHelper2("depo2", 0.009, "2W", 1, "TARGET", "Following", FALSE, "Actual/365 (Fixed)")
            A2 = ztDepositRateHelper("depo", B1, B2)
            A3 = ztFuturesRateHelper("futures", 98.9, "M4", , 0.0001)
            A4 = ztFraRateHelper("fra", 0.012, "6M", B2)
            A5 = ztFuturesRateHelper3("futures3", 98.7, "Z4", , , 0)
            A6 = ztFraRateHelper2("fra2", 0.014, "1Y", 4, 3, "TARGET", "Preceding", FALSE, "Actual/360")
            A7 = ztFuturesRateHelper2("futures2", 98.5, "N5", 6, "TARGET", , , , 0.0002)
            A8 = ztDatedOISRateHelper("dated", "1Y", "30M", 0.016, B3, B4)
            A9 = ztOISRateHelper("ois", 1, "4Y", 0.02, B3, B4)
            A10 = ztSwapRateHelper("swap", 0.025, B5, 0.001, "18M")
            A11 = ztSwapRateHelper2("swap2", 0.03, "10Y", "TARGET", "Semiannual", "Unadjusted", "Actual/360", B2, 0,
                                    "0D", B4)
            C1 = ztPiecewiseYieldCurve("curve", 0, "TARGET", A1:A11, , 0.9999, 42004))x");
    }
};

TEST_F(RateHelperCells, EachHelperHasItsDatesAndIsRepricedByTheCurve) {
    struct Row {
        const char* id;
        int earliest, latest;
        double quote, rate;
    };
    const Row rows[] = {
        {"depo2", serial(2014, 3, 14), serial(2014, 3, 28), 0.009, 0.009},
        {"depo", serial(2014, 3, 17), serial(2014, 6, 17), 0.01, 0.01},
        {"futures", serial(2014, 6, 18), serial(2014, 9, 18), 98.9, 0.0109},
        {"fra", serial(2014, 9, 17), serial(2014, 12, 17), 0.012, 0.012},
        {"futures3", serial(2014, 12, 17), serial(2015, 3, 18), 98.7, 0.013},
        {"fra2", serial(2015, 3, 18), serial(2015, 7, 17), 0.014, 0.014},
        {"futures2", serial(2015, 7, 15), serial(2016, 1, 15), 98.5, 0.0148},
        {"dated", serial(2015, 3, 13), serial(2016, 9, 13), 0.016, 0.016},
        {"ois", serial(2014, 3, 14), serial(2018, 3, 14), 0.02, 0.02},
        {"swap", serial(2015, 9, 17), serial(2020, 9, 17), 0.025, 0.025},
        {"swap2", serial(2014, 3, 17), serial(2024, 3, 18), 0.03, 0.03},
    };
    // Nothing has asked the curve yet.
    EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", "depo"), {0.01}, 1e-9);
    const Value pillars = call("ztPiecewiseYieldCurveDates", "curve");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(pillars.at(&row - rows + 1), row.latest);
        EXPECT_EQ(call("ztRateHelperEarliestDate", row.id), row.earliest);
        EXPECT_EQ(call("ztRateHelperLatestDate", row.id), row.latest);
        EXPECT_EQ(call("ztRateHelperQuoteValue", row.id), row.quote);
        EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", row.id), {row.quote}, 1e-9);
        EXPECT_CELLS_NEAR(call("ztRateHelperQuoteError", row.id), {0.0}, 1e-9);
        EXPECT_CELLS_NEAR(call("ztRateHelperRate", row.id), {row.rate}, 1e-15);
    }
    EXPECT_EQ(call("ztRateHelperQuoteName", "depo"), "quote");
    EXPECT_EQ(call("ztRateHelperQuoteName", "ois"), "");
    EXPECT_EQ(call("ztRateHelperQuoteIsValid", "depo"), 1);
    EXPECT_EQ(call("ztFuturesRateHelperConvexityAdjustment", "futures2"), 0.0002);
    EXPECT_EQ(call("ztSwapRateHelperSpread", "swap"), 0.001);
    EXPECT_EQ(call("ztSwapRateHelperForwardStart", "swap"), "1Y6M");
    EXPECT_CELLS_NEAR(call("ztPiecewiseYieldCurveJumpDates", "curve"), {42004}, 0);
    EXPECT_CELLS_NEAR(call("ztPiecewiseYieldCurveJumpTimes", "curve"), {293.0 / 365}, 1e-15);
    EXPECT_EQ(call("ztPiecewiseYieldCurveTimes", "curve").at(1), 15.0 / 365);

    call("rvRepositoryDeleteObject", "curve");
    EXPECT_CELL_FAILS(call("ztRateHelperImpliedQuote", "swap"), "term structure not set: the helper is in no curve");
}

TEST_F(RateHelperCells, AHelperAnswersOnTheCurveOfTheBookWhicheverCellIsCalculatedFirst) {
    // The quote moves, and Excel calculates the helper's cell and then the helper's implied quote, before the curve's
    // cell; or the implied quote first. Either way the curve, fitted afresh, reprices the new quote.
    run(R"(B1 = ztSimpleQuote("quote", 0.011, 0)
           A2 = ztDepositRateHelper("depo", B1, B2))");
    EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", "depo"), {0.011}, 1e-9);
    run(R"(B1 = ztSimpleQuote("quote", 0.012, 0))");
    EXPECT_CELLS_NEAR(call("ztRateHelperQuoteError", "depo"), {0.0}, 1e-9);
    EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", "depo"), {0.012}, 1e-9);

    // A curve that cannot be rebuilt says why, and holds the helper in no curve, as the book entered afresh, whose
    // curve cell would refuse the quote among its helpers.
    run(R"(A4 = ztSimpleQuote("fra", 0.012, 0)
           B1 = ztSimpleQuote("quote", 0.013, 0))");
    EXPECT_CELL_FAILS(call("ztYieldTSDiscount", "curve", today + 365), "'fra' is an object of class SimpleQuote");
    EXPECT_CELL_FAILS(call("ztRateHelperImpliedQuote", "depo"), "term structure not set: the helper is in no curve");
    EXPECT_CELL_FAILS(call("ztRateHelperImpliedQuote", create("ztDepositRateHelper", "alone", 0.01, "Euribor3M")),
                      "term structure not set: the helper is in no curve");
}

// Helpers shared by two curves answer on the latest, whichever curve was asked last: its quotes when it fits them, its
// failure when it cannot.
TEST_F(RateHelperCells, AHelperSharedByTwoCurvesAnswersOnTheLatest) {
    run(R"(D1 = ztDepositRateHelper2("d", 0.0022, "6M", 2, "TARGET", "Modified Following", TRUE, "Actual/360")
           D2 = ztSwapRateHelper("s", 0.03, B5, 0)
           E1 = ztPiecewiseYieldCurve("old", 0, "TARGET", D1:D2, , , , , "Discount", "BackwardFlat")
           E2 = ztPiecewiseYieldCurve("new", 0, "TARGET", D1:D2, , , , , "Discount", "LogLinear"))");
    EXPECT_CELL_FAILS(call("ztYieldTSDiscount", "old", today + 365), "root not bracketed");
    EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", "d"), {0.0022}, 1e-9);
    EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", "s"), {0.03}, 1e-9);

    // The reverse: a curve that cannot fit after one that did.
    run(R"(E3 = ztPiecewiseYieldCurve("fits", 0, "TARGET", D1:D2, , , , , "Discount", "LogLinear"))");
    EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", "d"), {0.0022}, 1e-9);
    run(R"(E4 = ztPiecewiseYieldCurve("fails", 0, "TARGET", D1:D2, , , , , "Discount", "BackwardFlat"))");
    EXPECT_CELL_FAILS(call("ztRateHelperImpliedQuote", "d"), "root not bracketed");
}

// A helper stored again, from another cell, as another class and back, or by a load, answers on the curve stored last
// of the two built on it, as the same book entered afresh: its new quote where that curve fits it, that curve's failure
// where it cannot, whichever of the two was asked first.
TEST_F(RateHelperCells, AHelperStoredAgainAnswersOnTheCurveStoredLast) {
    const ScratchFolder folder;
    const std::string helper = R"(ztDepositRateHelper2("d", 0.0025, "6M", 2, "TARGET", "Modified Following", TRUE,
                                                       "Actual/360", , , TRUE))";
    run("F1 = " + helper);
    ASSERT_EQ(call("rvObjectSave", "d", folder.file("d.xml"), true), 1);
    const struct {
        const char* path;
        const char* cells;
    } paths[] = {
        {"from another cell", "F2 = "},
        {"as a quote and back", "F3 = ztSimpleQuote(\"d\", 1, 0, , , TRUE)\nF4 = "},
        {"by a load", ""},
    };
    const char* const fits = R"(ztPiecewiseYieldCurve("FITS", 0, "TARGET", D1:D2, , , , , "Discount", "LogLinear"))";
    const char* const fails =
        R"(ztPiecewiseYieldCurve("FAILS", 0, "TARGET", D1:D2, , , , , "Discount", "BackwardFlat"))";
    for (const bool fitsLast : {true, false}) {
        for (const auto& [path, cells] : paths) {
            for (const char* askedFirst : {"", "fits", "fails"}) {
                SCOPED_TRACE(std::string(path) + (fitsLast ? ", the fitting curve last" : ", the failing curve last") +
                             ", asked first: " + askedFirst);
                restart();
                call("ztSettingsSetEvaluationDate", today);
                run(R"(D1 = ztDepositRateHelper2("d", 0.0022, "6M", 2, "TARGET", "Modified Following", TRUE, "Actual/360")
                       B5 = ztEuriborSwapIsdaFixA("index5Y", "5Y")
                       D2 = ztSwapRateHelper("s", 0.03, B5, 0))");
                run(std::string("E1 = ") + (fitsLast ? fails : fits) + "\nE2 = " + (fitsLast ? fits : fails));
                call("ztRateHelperImpliedQuote", "d");
                if (*cells)
                    run(cells + helper);
                else
                    ASSERT_FALSE(call("rvObjectLoad", folder.path(), "d\\.xml", false, true).failed());
                if (*askedFirst)
                    call("ztYieldTSDiscount", askedFirst, today + 365);
                if (fitsLast)
                    EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", "d"), {0.0025}, 1e-9);
                else
                    EXPECT_CELL_FAILS(call("ztRateHelperImpliedQuote", "d"), "root not bracketed");
            }
        }
    }
}

// A swap helper whose forward start is omitted or blank starts at the spot date, as for "0D".
TEST_F(RateHelperCells, ASwapHelperWithoutAForwardStartStartsAtTheSpotDate) {
    const auto helper2 = [](const Value& start) {
        return std::vector<Value>{"",           0.03,         "10Y",       "TARGET", "Semiannual",
                                  "Unadjusted", "Actual/360", "Euribor3M", 0,        start};
    };
    for (const Value& start : {Value(omitted), Value(blank)}) {
        SCOPED_TRACE(start);
        const std::string onIndex = callWith("ztSwapRateHelper", {"", 0.025, "index5Y", 0.001, start}).text();
        const std::string onTerms = callWith("ztSwapRateHelper2", helper2(start)).text();
        // 17 March 2019 is a Sunday.
        EXPECT_EQ(call("ztRateHelperEarliestDate", onIndex), serial(2014, 3, 17));
        EXPECT_EQ(call("ztRateHelperLatestDate", onIndex), serial(2019, 3, 18));
        EXPECT_EQ(call("ztRateHelperEarliestDate", onTerms), call("ztRateHelperEarliestDate", "swap2"));
        EXPECT_EQ(call("ztRateHelperLatestDate", onTerms), call("ztRateHelperLatestDate", "swap2"));
        EXPECT_EQ(call("ztSwapRateHelperForwardStart", onTerms), "0D");
    }
}

// A helper counted from today is dealt on the next business day when today is none: it starts two TARGET days after
// that day and fixes on it, so that its own index, which holds no fixings, never asks for one before today. The
// overnight swap is dealt so too, and fixes daily from its start.
TEST_F(CurveCells, HelpersDealtOnAWeekendOrHolidayStartOnTheNextSpotDateAndAreRepriced) {
    struct Row {
        const char* day;
        int today;
        int spot, depositEnd, sixMonthEnd, swapEnd, oisEnd;
    };
    const Row rows[] = {
        {"a Friday", serial(2027, 1, 8), serial(2027, 1, 12), serial(2027, 2, 12), serial(2027, 7, 12),
         serial(2029, 1, 12), serial(2028, 1, 12)},
        // Dealt on Monday 11 January; 13 February and 13 January 2029 are Saturdays.
        {"a Saturday", serial(2027, 1, 9), serial(2027, 1, 13), serial(2027, 2, 15), serial(2027, 7, 13),
         serial(2029, 1, 15), serial(2028, 1, 13)},
        {"a Sunday", serial(2027, 1, 10), serial(2027, 1, 13), serial(2027, 2, 15), serial(2027, 7, 13),
         serial(2029, 1, 15), serial(2028, 1, 13)},
        // Dealt on Monday 28 December; 30 January is a Saturday, and the month ends first. The fixed leg of the swap
        // ends unadjusted on Saturday 30 December 2028, after its floating leg.
        {"Christmas Day", serial(2026, 12, 25), serial(2026, 12, 30), serial(2027, 1, 29), serial(2027, 6, 30),
         serial(2028, 12, 30), serial(2027, 12, 30)},
        // Dealt on Monday 4 January; 6 February and 6 January 2029 are Saturdays.
        {"New Year's Day", serial(2027, 1, 1), serial(2027, 1, 6), serial(2027, 2, 8), serial(2027, 7, 6),
         serial(2029, 1, 8), serial(2028, 1, 6)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.day);
        call("rvRepositoryDeleteAllObjects");
        call("ztSettingsSetEvaluationDate", row.today);
        run(R"x(
            B1 = ztSimpleQuote("q", 2%)
            B2 = ztRelinkableHandleYieldTermStructure("forwarding")
            B3 = ztEuribor("e6", "6M", B2)
            B4 = ztEonia("eonia", B2)
            A1 = ztDepositRateHelper2("deposit", B1, "1M", 2, "TARGET", "ModifiedFollowing", FALSE, "Actual/360")
            A2 = ztDepositRateHelper("onIndex", B1, B3)
            A3 = ztFraRateHelper2("fra", B1, "0D", 6, 2, "TARGET", "ModifiedFollowing", TRUE, "Actual/360")
            A4 = ztFraRateHelper("fraOnIndex", B1, "0D", B3)
            A5 = ztSwapRateHelper2("swap", B1, "2Y", "TARGET", "Annual", "Unadjusted", "30/360", B3, 0)
            A6 = ztOISRateHelper("ois", 2, "1Y", B1, B4))x");
        const struct {
            const char* id;
            int earliest, latest;
        } helpers[] = {
            {"deposit", row.spot, row.depositEnd}, {"onIndex", row.spot, row.sixMonthEnd},
            {"fra", row.spot, row.sixMonthEnd},    {"fraOnIndex", row.spot, row.sixMonthEnd},
            {"swap", row.spot, row.swapEnd},       {"ois", row.spot, row.oisEnd},
        };
        for (const auto& helper : helpers) {
            SCOPED_TRACE(helper.id);
            EXPECT_EQ(call("ztRateHelperEarliestDate", helper.id), helper.earliest);
            EXPECT_EQ(call("ztRateHelperLatestDate", helper.id), helper.latest);
            const std::string curve = std::string(helper.id) + "Curve";
            call("ztPiecewiseYieldCurve", curve, 0, "TARGET", helper.id);
            EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", helper.id), {0.02}, 1e-12);
        }
    }
    // Moved to a Saturday, the helpers of the last book lay themselves out as if made on it.
    call("ztSettingsSetEvaluationDate", rows[1].today);
    EXPECT_EQ(call("ztRateHelperEarliestDate", "deposit"), rows[1].spot);
    EXPECT_EQ(call("ztRateHelperLatestDate", "swap"), rows[1].swapEnd);
    for (const char* helper : {"deposit", "fraOnIndex", "swap"})
        EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", helper), {0.02}, 1e-12) << helper;

    // A swap whose legs keep another calendar than its index's fixings deals on the index's business days: on
    // Monday 2 January 2023, a holiday in London only, it is dealt that day and starts two London days on, on
    // Wednesday 4 January, as on any open day; it fixes on 2 January, today.
    call("rvRepositoryDeleteAllObjects");
    call("ztSettingsSetEvaluationDate", serial(2023, 1, 2));
    run(R"x(
        B1 = ztSimpleQuote("q", 2%)
        B2 = ztRelinkableHandleYieldTermStructure("forwarding")
        B3 = ztEuribor("e6", "6M", B2)
        A1 = ztSwapRateHelper2("london", B1, "2Y", "UK settlement", "Annual", "Unadjusted", "30/360", B3, 0))x");
    EXPECT_EQ(call("ztRateHelperEarliestDate", "london"), serial(2023, 1, 4));
    call("ztPiecewiseYieldCurve", "londonCurve", 0, "TARGET", "london");
    EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", "london"), {0.02}, 1e-12);
}

// A swap helper whose legs keep TARGET while its dollar index fixes on US days: where the legs end on a US holiday, the
// last coupon forecasts over the index's period to the next US day, and the helper's node is there, the latest date
// that its value reads, so that the curve gives back every quote to its accuracy. On 16 February 2010 the swaps start
// on Thursday the 18th; the 7-year one ends on Monday 20 February 2017, Presidents' Day, and its last coupon forecasts
// from Wednesday 16 November 2016 to Tuesday the 21st. On 1 July 2013 they start on 3 July; the 7-year one ends on
// Friday 3 July 2020, when Independence Day is kept, and its last coupon forecasts to Monday 6 July. The other swaps
// end on US business days, where their legs do.
TEST_F(CurveCells, ASwapHelperWhoseIndexFixesOnOtherDaysThanItsLegsIsRepricedByItsCurve) {
    const struct {
        int today;
        int latest5Y, latest7Y, latest10Y;
    } days[] = {
        {serial(2010, 2, 16), serial(2015, 2, 18), serial(2017, 2, 21), serial(2020, 2, 18)},
        {serial(2013, 7, 1), serial(2018, 7, 3), serial(2020, 7, 6), serial(2023, 7, 3)},
    };
    for (const auto& day : days) {
        SCOPED_TRACE(day.today);
        call("rvRepositoryDeleteAllObjects");
        call("ztSettingsSetEvaluationDate", day.today);
        run(R"x(
            B1 = ztRelinkableHandleYieldTermStructure("h", "")
            B2 = ztIborIndex("u3", "IxU", "3M", 2, "USD", "US settlement", "MF", FALSE, "Actual/360", B1)
            A1 = ztDepositRateHelper("d", 0.0105, B2)
            A2 = ztSwapRateHelper2("s5", 0.016, "5Y", "TARGET", "Semiannual", "MF", "30/360 (Bond Basis)", B2, 0, "0D")
            A3 = ztSwapRateHelper2("s7", 0.018, "7Y", "TARGET", "Semiannual", "MF", "30/360 (Bond Basis)", B2, 0, "0D")
            A4 = ztSwapRateHelper2("s10", 0.02, "10Y", "TARGET", "Semiannual", "MF", "30/360 (Bond Basis)", B2, 0, "0D")
            C1 = ztPiecewiseYieldCurve("c", 0, "TARGET", A1:A4, "Actual/365 (Fixed)", , , 1e-14, "Discount", "LogLinear")
            C2 = ztRelinkableHandleLinkTo(B1, C1))x");
        EXPECT_EQ(call("ztRateHelperLatestDate", "s5"), day.latest5Y);
        EXPECT_EQ(call("ztRateHelperLatestDate", "s7"), day.latest7Y);
        EXPECT_EQ(call("ztRateHelperLatestDate", "s10"), day.latest10Y);
        const std::pair<const char*, double> quotes[] = {{"d", 0.0105}, {"s5", 0.016}, {"s7", 0.018}, {"s10", 0.02}};
        for (const auto& [helper, quote] : quotes)
            EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", helper), {quote}, 1e-14) << helper;
    }
}

// A swap helper whose legs' calendar is open where its index's is closed could lay out a swap whose first coupon fixes
// on the business day before today, for which no fixing is stored, and the whole curve failed ("Missing IxU3M
// Actual/360 fixing for October 9th, 2014"). Such a swap now starts on the first business day of the legs from which
// it fixes on or after today, the index's spot date or the next day the legs keep open. On Friday 10 October 2014,
// before Columbus Day, a dollar index on TARGET or UK legs counts its spot date on the legs to Tuesday the 14th, which
// fixes on the 9th: the swap starts on Wednesday the 15th and fixes today. On Wednesday 30 April 2014, before the
// first of May, a euro index on UK legs would fix on the 29th for Friday 2 May: it starts on Tuesday the 6th, after the
// UK's bank holiday. On Thursday 17 April 2014, before Easter, a euro index on US legs would fix on the 16th for Easter
// Monday: it starts on Wednesday the 23rd. The days beside them lay out as before: on the 9th and 14th of October the
// swaps start on the 13th, which fixes today, and the 16th; on the 29th of April and the 2nd of May on 1 and 7 May; on
// the 16th and 22nd of April on 18 and 24 April.
TEST_F(CurveCells, ASwapHelperNeverFixesBeforeTodayWhereItsLegsKeepOtherDaysThanItsIndex) {
    const struct {
        const char* currency;
        const char* indexCalendar;
        const char* legsCalendar;
        int today;
        int start;
    } days[] = {
        {"USD", "US settlement", "TARGET", serial(2014, 10, 9), serial(2014, 10, 13)},
        {"USD", "US settlement", "TARGET", serial(2014, 10, 10), serial(2014, 10, 15)},
        {"USD", "US settlement", "UK settlement", serial(2014, 10, 10), serial(2014, 10, 15)},
        {"USD", "US settlement", "TARGET", serial(2014, 10, 14), serial(2014, 10, 16)},
        {"EUR", "TARGET", "UK settlement", serial(2014, 4, 29), serial(2014, 5, 1)},
        {"EUR", "TARGET", "UK settlement", serial(2014, 4, 30), serial(2014, 5, 6)},
        {"EUR", "TARGET", "UK settlement", serial(2014, 5, 2), serial(2014, 5, 7)},
        {"EUR", "TARGET", "US settlement", serial(2014, 4, 16), serial(2014, 4, 18)},
        {"EUR", "TARGET", "US settlement", serial(2014, 4, 17), serial(2014, 4, 23)},
        {"EUR", "TARGET", "US settlement", serial(2014, 4, 22), serial(2014, 4, 24)},
    };
    for (const auto& day : days) {
        SCOPED_TRACE(testing::Message() << day.currency << " on " << day.legsCalendar << ", " << day.today);
        call("rvRepositoryDeleteAllObjects");
        call("ztSettingsSetEvaluationDate", day.today);
        call("ztRelinkableHandleYieldTermStructure", "h", "");
        call("ztIborIndex", "ix", "Ix", "3M", 2, day.currency, day.indexCalendar, "MF", false, "Actual/360", "h");
        call("ztDepositRateHelper", "d", 0.0105, "ix");
        for (const char* tenor : {"2Y", "5Y"})
            call("ztSwapRateHelper2", tenor, 0.016, tenor, day.legsCalendar, "Semiannual", "MF", "30/360 (Bond Basis)",
                 "ix", 0, "0D");
        call("ztPiecewiseYieldCurve", "c", 0, day.legsCalendar, column({"d", "2Y", "5Y"}), "Actual/365 (Fixed)",
             omitted, omitted, 1e-14, "Discount", "LogLinear");
        call("ztRelinkableHandleLinkTo", "h", "c");
        for (const char* tenor : {"2Y", "5Y"}) {
            EXPECT_EQ(call("ztRateHelperEarliestDate", tenor), day.start) << tenor;
            EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", tenor), {0.016}, 1e-14) << tenor;
        }
    }
}

// The accuracy bounds each node's error; one coarser than a basis point stops the root search at its first guess.
TEST_F(RateHelperCells, ABootstrapRefusesAnAccuracyThatCannotFitItsQuotes) {
    const auto piecewise = [](const Value& accuracy) {
        return std::vector<Value>{"curve", 0, "TARGET", "depo", omitted, omitted, omitted, accuracy};
    };
    const char* refused = "argument 'Accuracy'";
    expectRefusals({
        {"ztPiecewiseYieldCurve", piecewise(0),
         "argument 'Accuracy': 0 is not an accuracy: it must be positive and at most 0.0001"},
        {"ztPiecewiseYieldCurve", piecewise(-1e-8), refused},
        {"ztPiecewiseYieldCurve", piecewise(1e12), "argument 'Accuracy': 1e+12 is not an accuracy"},
        {"ztPiecewiseYieldCurve", piecewise(1.1e-4), refused},
        {"ztPiecewiseFlatForwardCurve", {"fixed", omitted, "depo", omitted, 1e12}, refused},
        {"ztPiecewiseFlatForwardCurve", {"fixed", omitted, "depo", omitted, 0}, refused},
    });

    // The 3M deposit at 1 %, Actual/360 from 17 March to 17 June 2014, within the coarsest accuracy taken.
    create("ztPiecewiseYieldCurve", "coarse", 0, "TARGET", "depo", omitted, omitted, omitted, 1e-4);
    const Value factors = call("ztYieldTSDiscount", "coarse", column({serial(2014, 3, 17), serial(2014, 6, 17)}));
    EXPECT_NEAR(factors.at(1).number() / factors.at(0).number(), 1 / (1 + 0.01 * 92 / 360), 1e-4);
}

// A helper that would start before its spot date, or last no time, is refused when built, not by a fit far away.
TEST_F(RateHelperCells, HelpersRefuseTenorsThatGoBackOrLastNoTime) {
    const auto fra2 = [](const Value& start, int months) {
        return std::vector<Value>{"bad", 0.014, start, months, 3, "TARGET", "Preceding", false, "Actual/360"};
    };
    expectRefusals({
        {"ztFraRateHelper", {"bad", 0.00425, "-6M", "Euribor3M"}, "argument 'PeriodToStart': -6M is negative"},
        {"ztFraRateHelper2", fra2("-9M", 4), "argument 'PeriodToStart': -9M is negative"},
        {"ztFraRateHelper2", fra2("1Y", 0), "argument 'LengthInMonths': 0 is not positive"},
        {"ztFuturesRateHelper2", {"bad", 98.5, "N5", 0}, "argument 'LengthInMonths': 0 is not positive"},
        {"ztDepositRateHelper2",
         {"bad", 0.009, "0D", 1, "TARGET", "Following", false, "Actual/365 (Fixed)"},
         "argument 'Tenor': 0D is not positive"},
        {"ztSwapRateHelper", {"bad", 0.025, "index5Y", 0.001, "-1M"}, "argument 'ForwardStart': -1M is negative"},
        {"ztOISRateHelper", {"bad", 1, "-4Y", 0.02, "eonia"}, "argument 'Tenor': -4Y is not positive"},
    });
    // At the spot date a FRA starts now, and is no refusal.
    create("ztFraRateHelper", "spot", 0.00425, "0D", "Euribor3M");
}

// A spread of more than 10,000 basis points is refused where the helper is built; read from a quote, it fails the
// helper's questions by name while the quote holds it, and they answer again when it moves back.
TEST_F(RateHelperCells, ASwapHelperRefusesASpreadThatNoMarketQuotes) {
    const std::vector<Value> onTerms{"bad",        0.03,         "10Y",       "TARGET", "Semiannual",
                                     "Unadjusted", "Actual/360", "Euribor3M", -1.5,     "0D"};
    expectRefusals({
        {"ztSwapRateHelper", {"bad", 0.025, "index5Y", 1e308, "18M"}, "argument 'Spread': 1e+308 is no spread"},
        {"ztSwapRateHelper2", onTerms, "argument 'Spread': -1.5 is no spread over a rate"},
    });
    create("ztSwapRateHelper", "edge", 0.025, "index5Y", -1.0, "18M");
    run(R"(A20 = ztSimpleQuote("sq", 0.001)
           A21 = ztSwapRateHelper("quoted", 0.025, "index5Y", A20, "18M"))");
    run(R"(A22 = ztSimpleQuoteSetValue("sq", 1e308))");
    EXPECT_CELL_FAILS(call("ztSwapRateHelperSpread", "quoted"), "argument 'Spread'");
    run(R"(A22 = ztSimpleQuoteSetValue("sq", 0.001))");
    EXPECT_EQ(call("ztSwapRateHelperSpread", "quoted"), 0.001);
}

TEST_F(CurveCells, ASwapFittedOnItsOwnDayCountRepricesAsAnIndependentSwap) {
    // A ten-year swap that pays 3 % semiannually on Actual/360 against 6-month Euribor, from the spot date.
    run(R"(index = ztEuribor("Euribor6M", "6M")
           helper = ztSwapRateHelper2("helper", 3%, "10Y", "TARGET", "Semiannual", "Unadjusted", "Actual/360", index, 0,
                                      "0D")
           curve = ztPiecewiseYieldCurve("curve", 0, "TARGET", helper)
           forecast = ztEuribor("forecast", "6M", curve)
           fixed = ztSchedule("fixed", 41715, 45368, "6M", "TARGET", "Unadjusted", "Unadjusted")
           floating = ztSchedule("floating", 41715, 45368, "6M", "TARGET", "Modified Following", "Modified Following")
           swap = ztVanillaSwap("swap", "Payer", 100, fixed, 3%, "Actual/360", floating, forecast, 0, "Actual/360",
                                "Modified Following")
           priced = ztInstrumentSetPricingEngine(swap, ztDiscountingSwapEngine("engine", curve)))");
    EXPECT_CELLS_NEAR(call("ztVanillaSwapFairRate", "swap"), {0.03}, 1e-12);
}

TEST_F(RateHelperCells, OvernightHelpersDiscountOnTheCurveGiven) {
    run(R"(D1 = ztPiecewiseYieldCurve("overnight", 0, "TARGET", {"depo"; "dated"; "ois"}))");
    const Value before = call("ztPiecewiseYieldCurveData", "overnight");
    run(R"(B4 = ztFlatForward("funding", 0, "TARGET", 0.5))");
    const Value after = call("ztPiecewiseYieldCurveData", "overnight");
    EXPECT_EQ(after.at(1), before.at(1));
    for (int node : {2, 3})
        EXPECT_GT(std::fabs(after.at(node).number() - before.at(node).number()), 1e-6);
}

TEST_F(RateHelperCells, ACurveSurvivesALoadAndFollowsAReplacedQuote) {
    const Value factors = call("ztPiecewiseYieldCurveData", "curve");
    reload(column({"quote", "Euribor3M", "eonia", "funding", "index5Y", "depo2", "depo", "futures", "fra", "futures3",
                   "fra2", "futures2", "dated", "ois", "swap", "swap2", "curve"}));
    EXPECT_EQ(call("ztPiecewiseYieldCurveData", "curve"), factors);

    create("ztSimpleQuote", "quote", 0.02, 0, false, omitted, true);
    EXPECT_CELLS_NEAR(call("ztYieldTSForwardRate2", "curve", today + 4, "3M", "Actual/360"), {0.02}, 1e-10);
}

// A curve built on a group of helpers, even a group of groups, follows each member as it follows a helper named
// directly: the same book built afresh with the helpers listed answers alike after every move, from a cell or a load.
TEST_F(RateHelperCells, ACurveOnAGroupFollowsTheGroupsMembers) {
    run(R"(C1 = rvRepositoryDeleteObject("curve")
           D1 = rvGroup("short", A1:A5)
           D2 = rvGroup("helpers", {"short"; "fra2"; "futures2"; "dated"; "ois"; "swap"; "swap2"})
           D3 = ztPiecewiseYieldCurve("grouped", 0, "TARGET", D2, , 0.9999, 42004))");
    const Value date = serial(2016, 3, 14);
    const double before = discount("grouped", date);
    const auto expectAsAFreshBook = [&] {
        create("ztPiecewiseYieldCurve", "direct", 0, "TARGET",
               column({"depo2", "depo", "futures", "fra", "futures3", "fra2", "futures2", "dated", "ois", "swap",
                       "swap2"}),
               omitted, 0.9999, 42004);
        const double fresh = discount("direct", date);
        EXPECT_EQ(discount("grouped", date), fresh);
        EXPECT_EQ(call("ztPiecewiseYieldCurveData", "grouped"), call("ztPiecewiseYieldCurveData", "direct"));
        call("rvRepositoryDeleteObject", "direct");
        return fresh;
    };

    // The quote under a helper of the inner group moves, and the helper's cell is calculated again.
    run(R"(B1 = ztSimpleQuote("quote", 0.02, 0)
           A2 = ztDepositRateHelper("depo", B1, B2))");
    EXPECT_LT(expectAsAFreshBook(), before - 1e-4);
    // The helper belongs to the curve built on it through the groups, and is repriced by it.
    EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", "depo"), {0.02}, 1e-9);
    // A helper of the outer group stored again from its cell.
    run(R"(A10 = ztSwapRateHelper("swap", 0.035, B5, 0.001, "18M"))");
    expectAsAFreshBook();
    EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", "swap"), {0.035}, 1e-9);

    // A loaded book follows its members as well.
    reload(column({"quote", "Euribor3M", "eonia", "funding", "index5Y", "depo2", "depo", "futures", "fra", "futures3",
                   "fra2", "futures2", "dated", "ois", "swap", "swap2", "short", "helpers", "grouped"}));
    create("ztSimpleQuote", "quote", 0.015, 0, false, omitted, true);
    expectAsAFreshBook();
    EXPECT_CELLS_NEAR(call("ztRateHelperImpliedQuote", "depo"), {0.015}, 1e-9);
}

TEST_F(RateHelperCells, EveryInterpolatorFitsZeroYieldsInItsOwnWay) {
    // Sixteen, and two more names of two of them.
    const Value interpolators = call("rvEnumeratedType", "enum ZantorAddin::InterpolatedYieldCurve::Interpolator");
    ASSERT_EQ(interpolators.size(), 18u);
    EXPECT_EQ(call("rvEnumeratedPair", "class Zantor::YieldTermStructure").size(), 4u * 18u);
    for (const Value& interpolator : interpolators.elements()) {
        callFrom("D1", "ztPiecewiseYieldCurve", "zeros", 0, "TARGET", reference("A1:A11"), omitted, omitted, omitted,
                 omitted, "zeroyield", interpolator);
        EXPECT_CELLS_NEAR(call("ztYieldTSForwardRate2", "zeros", serial(2014, 9, 17), "3M", "Actual/360"), {0.012},
                          1e-9)
            << interpolator.text();
    }
}

// The help of the curve names its traits and interpolators so; each builds the curve of the text it stands for.
TEST_F(RateHelperCells, TheTextsThatTheHelpNamesBuildTheCurvesTheyMean) {
    const auto zeroRates = [&](const char* traits, const char* interpolator) {
        callFrom("D1", "ztPiecewiseYieldCurve", "zeros", 0, "TARGET", reference("A1:A11"), omitted, omitted, omitted,
                 omitted, traits, interpolator);
        return call("ztYieldTSZeroRate", "zeros", column({serial(2014, 9, 1), serial(2019, 6, 3)}),
                    "Actual/365 (Fixed)");
    };
    const Value cubic = zeroRates("ZeroYield", "CubicNaturalSpline");
    const Value logCubic = zeroRates("ZeroYield", "LogCubicNaturalSpline");
    EXPECT_NE(cubic, logCubic);
    EXPECT_EQ(zeroRates("ZeroRate", "CubicSpline"), cubic);
    EXPECT_EQ(zeroRates("zerorate", "LOGCUBIC"), logCubic);
}

TEST_F(RateHelperCells, SelectionReturnsIdentifiersInOrderOfMaturity) {
    run("D1:D7 = {1; 1; 1; 2; 1; 1; 1}");
    EXPECT_EQ(eval("ztRateHelperSelection(A1:A7, D1:D7, 1, 0, , , 1)"),
              column({"depo2", "depo", "futures", "fra", "fra2"}));
    EXPECT_EQ(eval("ztRateHelperSelection(A1:A7, D1:D7, -1, -1, 98, , 92)"),
              column({"depo", "fra", "fra2", "futures2"}));
    // A roll beyond the span of dates moves no date: it discards every future.
    EXPECT_EQ(eval("ztRateHelperSelection(A1:A7, D1:D7, -1, -1, 109574, , 92)"), column({"depo", "fra", "fra2"}));
    EXPECT_CELL_FAILS(eval("ztRateHelperSelection(, , 1, 0, , , 1)"),
                      "argument 'RateHelpers': none given: it is omitted or empty");
    EXPECT_CELL_FAILS(eval("ztRateHelperSelection(A1:A7, 1, 1, 0, , , 1)"),
                      "one Priority is needed for each of the 7 RateHelpers, not 1");
    EXPECT_CELL_FAILS(eval("ztRateHelperSelection(A1:A7, D1:D7, 1, 0, , , {1; 2})"),
                      "MinDistance needs one distance for all RateHelpers or one for each of the 7, not 2");
    EXPECT_CELL_FAILS(eval("ztRateHelperSelection(A1:A7, D1:D7, 1, 0)"),
                      "argument 'MinDistance': none given: it is omitted or empty");
}

TEST_F(RateHelperCells, AFlatForwardCurveWithoutReferenceDateStaysOnTheDayItWasBuilt) {
    run(R"(D1 = ztPiecewiseFlatForwardCurve("fixed", , A1:A11))");
    call("ztSettingsSetEvaluationDate", today + 1);
    EXPECT_EQ(call("ztTermStructureReferenceDate", "fixed"), today);
    EXPECT_CELLS_NEAR(call("ztYieldTSForwardRate2", "fixed", today + 5, "3M", "Actual/360"), {0.01}, 1e-10);
}

// An implied curve stands on its base from its own reference date on. A base that begins later, by a relinking of the
// handle or a move of the evaluation date, implies nothing there, and each discount says why; the curve answers again
// once the base begins in time.
TEST_F(CurveCells, AnImpliedCurveBeforeItsBaseBeginsSaysSoByName) {
    create("ztDiscountCurve", "early", nodeDates, column({1, 0.81, 0.64}));
    create("ztDiscountCurve", "late", column({today + 365, today + 1095}), column({1, 0.8}));
    create("ztFlatForward", "flat", 0, "TARGET", 0.02, "Actual/365 (Fixed)");
    create("ztRelinkableHandleYieldTermStructure", "handle", "early");
    create("ztImpliedTermStructure", "implied", "handle", today + 365);
    create("ztImpliedTermStructure", "onFlat", "flat", today + 10);
    EXPECT_NEAR(discount("implied", today + 730), 0.72 / 0.81, 1e-14);

    call("ztRelinkableHandleLinkTo", "handle", "late");
    EXPECT_NEAR(discount("implied", today + 730), std::sqrt(0.8), 1e-14);
    create("ztImpliedTermStructure", "before", "handle", today + 300);
    EXPECT_CELL_FAILS(call("ztYieldTSDiscount", "before", today + 730),
                      "the implied curve's reference date, January 7th, 2015, is before that of its base curve, March "
                      "13th, 2015, where the base begins");
    call("ztRelinkableHandleLinkTo", "handle", "early");
    EXPECT_NEAR(discount("before", today + 730), 0.72 / std::pow(0.81, 300.0 / 365), 1e-14);

    EXPECT_NEAR(discount("onFlat", today + 375), exp(-0.02 * 365 / 365), 1e-15);
    call("ztSettingsSetEvaluationDate", today + 20);
    EXPECT_CELL_FAILS(call("ztYieldTSDiscount", "onFlat", today + 375),
                      "the implied curve's reference date, March 23rd, 2014, is before that of its base curve, April "
                      "2nd, 2014");
}

using CreditCells = CurveCells;

TEST_F(CreditCells, DefaultProbabilitiesFollowFromHazardRates) {
    create("ztFlatHazardRate", "flat", 2, "TARGET", 0.02, "Actual/360");
    create("ztHazardRateCurve", "steps", nodeDates, column({0.01, 0.03, 0.05}));
    create("ztRelinkableHandleDefaultProbabilityTermStructure", "handle", "steps");
    reload(column({"flat", "steps", "handle"}));

    EXPECT_CELLS_NEAR(call("ztDefaultTSDefaultProbability", "flat", today + 364), {1 - exp(-0.02)}, 1e-15);
    EXPECT_CELLS_NEAR(call("ztDefaultTSDefaultProbability", "steps", column({today, today + 1460}), true),
                      {0, 1 - exp(-0.18)}, 1e-15);
    EXPECT_CELL_FAILS(call("ztDefaultTSDefaultProbability", "steps", "4Y"),
                      "argument 'Dates': March 13th, 2018 is after the last date of the structure");
}

// The probabilities are asked of a curve itself. A handle on one, which the engines take, is refused by name whatever
// it is linked to, as one on a yield curve is.
TEST_F(CreditCells, DefaultProbabilitiesAreAskedOfACurveAndNotOfAHandle) {
    run(R"s(
        A1 = ztFlatForward("riskless", 0, "TARGET", 0.03)
        A2 = ztFlatHazardRate("flat", 0, "TARGET", 0.02, "Actual/365 (Fixed)")
        A3 = ztRelinkableHandleDefaultProbabilityTermStructure("h", A2)
        A4 = ztSpreadCdsHelper("2Y", 0.012, "2Y", 1, "TARGET", "Quarterly", "Following", "TwentiethIMM",
                               "Actual/360", 0.35, A1)
        A5 = ztPiecewiseFlatHazardRateCurve("steps", , A4)
        A6 = ztRelinkableHandleYieldTermStructure("riskless handle", A1)
        A7 = ztRelinkableHandleYieldTermStructure("empty handle"))s");
    const auto refused = [](const std::string& handle, const std::string& link) {
        return "argument 'ObjectId': '" + handle + "' is a relinkable handle " + link +
               "; it must be an object of class DefaultProbabilityTermStructure, not a handle";
    };
    EXPECT_CELL_FAILS(call("ztDefaultTSDefaultProbability", "h", "1Y"),
                      refused("h", "linked to 'flat', an object of class FlatHazardRate"));
    call("ztRelinkableHandleLinkTo", "h", "steps");
    EXPECT_CELL_FAILS(call("ztDefaultTSDefaultProbability", "h", "1Y"),
                      refused("h", "linked to 'steps', an object of class PiecewiseFlatHazardRateCurve"));
    EXPECT_CELL_FAILS(call("ztDefaultTSDefaultProbability", "riskless handle", "1Y"),
                      refused("riskless handle", "linked to 'riskless', an object of class FlatForward"));
    EXPECT_CELL_FAILS(call("ztDefaultTSDefaultProbability", "empty handle", "1Y"),
                      refused("empty handle", "for objects of class YieldTermStructure, linked to nothing"));

    EXPECT_CELLS_NEAR(call("ztDefaultTSDefaultProbability", "flat", "1Y"), {1 - exp(-0.02)}, 1e-15);
    // By the credit triangle, a hazard rate near the spread, paid on Actual/360, over the loss given default.
    EXPECT_CELLS_NEAR(call("ztDefaultTSDefaultProbability", "steps", "1Y"), {1 - exp(-0.012 * 365 / 360 / 0.65)}, 3e-4);
}

TEST_F(CreditCells, RefusesRecoveriesAndHazardRatesThatNoCreditHas) {
    const double nan = std::nan("");
    run(R"(A1 = ztFlatForward("riskless", 0, "TARGET", 0.03)
           A2 = ztFlatHazardRate("flat", 2, "TARGET", 0.02, "Actual/360"))");
    const auto spreadHelper = [](const Value& recovery, const Value& settlementDays = 1) {
        return std::vector<Value>{"2Y",        0.012,          "2Y",         settlementDays, "TARGET",   "Quarterly",
                                  "Following", "TwentiethIMM", "Actual/360", recovery,       "riskless", false};
    };
    const auto upfrontHelper = [](const Value& settlementDays, const Value& upfrontDays) {
        return std::vector<Value>{"5Y",        0.04,      0.01,         "5Y", settlementDays, "TARGET",   "Semiannual",
                                  "Preceding", "Forward", "Actual/360", 0.4,  "riskless",     upfrontDays};
    };
    expectRefusals({
        {"ztSpreadCdsHelper", spreadHelper(0.4, -1), "'SettlementDays': negative value (-1) not allowed"},
        {"ztUpfrontCdsHelper", upfrontHelper(-1, 3), "'SettlementDays': negative value (-1) not allowed"},
        {"ztUpfrontCdsHelper", upfrontHelper(1, -1), "'UpfrontSettlementDays': negative value (-1) not allowed"},
        {"ztSpreadCdsHelper", spreadHelper(1.5), "argument 'RecoveryRate': 1.5 is outside [0;1]"},
        {"ztSpreadCdsHelper", spreadHelper(nan), "argument 'RecoveryRate': not a number"},
        {"ztUpfrontCdsHelper",
         {"5Y", 0.04, 0.01, "5Y", 1, "TARGET", "Semiannual", "Preceding", "Forward", "Actual/360", -0.1, "riskless", 3},
         "argument 'RecoveryRate': -0.1 is outside [0;1]"},
        {"ztMidPointCdsEngine", {"engine", "flat", 1.5, "riskless"}, "argument 'RecoveryRate': 1.5 is outside [0;1]"},
        {"ztHazardRateCurve",
         {"steps", nodeDates, column({nan, 0.03, 0.05})},
         "'CurveRates': not a number in row 1, column 1"},
        {"ztHazardRateCurve",
         {"steps", nodeDates, column({-0.01, 0.03, 0.05})},
         "argument 'CurveRates': -0.01 is negative in element 1"},
        {"ztHazardRateCurve",
         {"steps", nodeDates, column({0.01, HUGE_VAL, 0.05})},
         "'CurveRates': not finite (inf) in row 2, column 1"},
        {"ztFlatHazardRate", {"flat", 2, "TARGET", nan, "Actual/360"}, "argument 'Rate': not a number"},
        {"ztFlatHazardRate", {"flat", 2, "TARGET", -0.02, "Actual/360"}, "argument 'Rate': -0.02 is negative"},
    });
    EXPECT_CELLS_NEAR(call("ztDefaultTSDefaultProbability", "flat", today + 364), {1 - exp(-0.02)}, 1e-15);

    // A quote that moves below zero fails where the curve is used, until it comes back; a curve built on it meanwhile
    // is stored.
    run(R"(B1 = ztSimpleQuote("hazard", 0.02)
           B2 = ztFlatHazardRate("quoted", 2, "TARGET", B1, "Actual/360"))");
    call("ztSimpleQuoteSetValue", "hazard", -0.02);
    const char* refused = "argument 'Rate', read from quote 'hazard': -0.02 is negative";
    EXPECT_CELL_FAILS(call("ztDefaultTSDefaultProbability", "quoted", today + 364), refused);
    create("ztFlatHazardRate", "other", 2, "TARGET", "hazard", "Actual/360");
    EXPECT_CELL_FAILS(call("ztDefaultTSDefaultProbability", "other", today + 364), refused);
    call("ztSimpleQuoteSetValue", "hazard", 0);
    EXPECT_CELLS_NEAR(call("ztDefaultTSDefaultProbability", "quoted", today + 364), {0}, 1e-15);
}

// An upfront left out is paid on the evaluation date, as books and sheets written before it had a default rely on.
TEST_F(CreditCells, AnUpfrontHelperWithoutUpfrontSettlementDaysPaysItToday) {
    run(R"(
        A1 = ztFlatForward("riskless", 0, "TARGET", 0.03)
        A2 = ztUpfrontCdsHelper("omitted", 0.04, 0.01, "5Y", 0, "TARGET", "Semiannual", "Preceding", "Forward",
                                "Actual/360", 0.35, A1)
        A3 = ztUpfrontCdsHelper("zero", 0.04, 0.01, "5Y", 0, "TARGET", "Semiannual", "Preceding", "Forward",
                                "Actual/360", 0.35, A1, 0)
        A4 = ztUpfrontCdsHelper("three", 0.04, 0.01, "5Y", 0, "TARGET", "Semiannual", "Preceding", "Forward",
                                "Actual/360", 0.35, A1, 3)
        B2 = ztPiecewiseFlatHazardRateCurve("fromOmitted", , A2)
        B3 = ztPiecewiseFlatHazardRateCurve("fromZero", , A3)
        B4 = ztPiecewiseFlatHazardRateCurve("fromThree", , A4))");
    const Value zeroDays = call("ztDefaultTSDefaultProbability", "fromZero", "5Y");
    EXPECT_NE(zeroDays, call("ztDefaultTSDefaultProbability", "fromThree", "5Y"));
    EXPECT_EQ(call("ztDefaultTSDefaultProbability", "fromOmitted", "5Y"), zeroDays);
    reload(column({"riskless", "omitted", "fromOmitted"}));
    EXPECT_EQ(call("ztDefaultTSDefaultProbability", "fromOmitted", "5Y"), zeroDays);
}

// The mid-point engine takes a period's default on the whole day in its middle, rounded down: a period of 61 days
// from 14 March 2014 defaults 30 days in, and the claim is discounted from there.
TEST_F(CreditCells, TheMidPointEngineDefaultsOnTheMiddleDayOfAPeriod) {
    run(R"s(
        A1 = ztFlatForward("riskless", 0, "NullCalendar", 0.03, "Actual/365 (Fixed)")
        A2 = ztHazardRateCurve("hazard", {41711; 45000}, {0.02; 0.02}, "Actual/365 (Fixed)")
        A3 = ztMidPointCdsEngine("engine", A2, 0.35, A1)
        A4 = ztSchedule("months", 41712, 41773, "2M")
        A5 = ztCreditDefaultSwap("bought", , 1e6, 0, 0, A4, "Unadjusted", "Actual/360")
        B1 = ztInstrumentSetPricingEngine(A5, A3))s");
    const auto survival = [](int days) { return std::exp(-0.02 * days / 365); };
    const double claim = 1e6 * (1 - 0.35) * (survival(1) - survival(62)) * std::exp(-0.03 * 31 / 365);
    EXPECT_CELLS_NEAR(call("ztInstrumentNPV", "bought"), {claim}, 1e-9);
}

// One mid-point engine values swaps bought and sold, with and without an upfront, settling the accrual or not, on
// the default day or the period's end, each as on an engine of its own, in either order.
TEST_F(CreditCells, AnEngineSharedBySwapsOfEachKindValuesEachAsAlone) {
    run(R"s(
        A1 = ztFlatForward("riskless", 0, "TARGET", 0.03)
        A2 = ztHazardRateCurve("hazard", {41711; 45000}, {0.02; 0.03}, "Actual/365 (Fixed)")
        A3 = ztSchedule("quarters", 41712, "2Y", "3M", "TARGET", "Following", "Unadjusted", "TwentiethIMM")
        A4 = ztSchedule("halves", 41712, "5Y", "6M", "TARGET", "Preceding", "Unadjusted", "Forward"))s");
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"bought", create("ztCreditDefaultSwap", "", omitted, 1e6, 0, 0.012, "quarters", omitted, "Actual/360")},
        {"sold upfront", create("ztCreditDefaultSwap", "", "seller", 2e6, 0.04, 0.01, "halves", "Preceding",
                                "Actual/360", false, false, 41712, 41716)},
        {"no accrual", create("ztCreditDefaultSwap", "", omitted, 5e5, 0.02, 0.03, "quarters", "Unadjusted",
                              "Actual/365 (Fixed)", false, true, 41711)},
    };
    expectEachAsAloneOnOneEngine(kinds, [&] { return create("ztMidPointCdsEngine", "", "hazard", 0.35, "riskless"); });
}

TEST_F(CreditCells, QuotedSwapsAreWorthNothingOnTheirCurveBeforeAndAfterALoad) {
    run(R"(
        A1 = ztFlatForward("riskless", 0, "TARGET", 0.03)
        A2 = ztSimpleQuote("spread", 0.012, 0)
        A3 = ztSpreadCdsHelper("2Y", A2, "2Y", 1, "TARGET", "Quarterly", "Following", "TwentiethIMM", "Actual/360",
                               0.35, A1, FALSE)
        A4 = ztUpfrontCdsHelper("5Y", 0.04, 0.01, "5Y", 1, "TARGET", "Semiannual", "Preceding", "Forward",
                                "Actual/360", 0.35, A1, 3, , FALSE)
        A5 = ztPiecewiseFlatHazardRateCurve("curve", , A3:A4)
        A6 = ztMidPointCdsEngine("engine", A5, 0.35, A1)
        A7 = ztSchedule("quarters", 41712, "2Y", "3M", "TARGET", "Following", "Unadjusted", "TwentiethIMM")
        A8 = ztSchedule("halves", 41712, "5Y", "6M", "TARGET", "Preceding", "Unadjusted", "Forward")
        A9 = ztCreditDefaultSwap("bought", , 1e6, 0, 0.012, A7, , "Actual/360", FALSE)
        A10 = ztCreditDefaultSwap("sold", "seller", 1e6, 0.04, 0.01, A8, "Preceding", "Actual/360", , FALSE, 41712,
                                  41716)
        B1 = ztInstrumentSetPricingEngine(A9, A6)
        B2 = ztInstrumentSetPricingEngine(A10, A6))");
    reload(column({"riskless", "spread", "2Y", "5Y", "curve", "engine", "quarters", "halves", "bought", "sold"}));
    EXPECT_CELLS_NEAR(call("ztInstrumentNPV", "bought"), {0.0}, 1e-4);
    EXPECT_CELLS_NEAR(call("ztInstrumentNPV", "sold"), {0.0}, 1e-4);

    // Ten basis points on a million for two years, less discounting and defaults.
    call("ztSimpleQuoteSetValue", "spread", 0.013);
    EXPECT_CELLS_NEAR(call("ztInstrumentNPV", "bought"), {1950.0}, 50.0);
    EXPECT_CELLS_NEAR(call("ztInstrumentNPV", "sold"), {0.0}, 1e-4);
}

} // namespace

// Every pair of the curve's choices on the book of eleven helpers: each fits every quote, is refused when built, or
// fails at its first question naming the helper that it cannot fit.
TEST_F(RateHelperCells, EveryPairOfTraitsAndInterpolatorFitsTheBookOrSaysWhyNot) {
    const std::string logarithmic = ": a logarithmic interpolation of forward rates gives no discount factors";
    const std::string unfittable = "1st iteration: failed at ";
    const std::map<std::string, std::string> failing = {
        {"ForwardRate | LogLinear", logarithmic},
        {"ForwardRate | LogCubic", logarithmic},
        {"ForwardRate | LogCubicNaturalSpline", logarithmic},
        {"ForwardRate | MonotonicLogCubicNaturalSpline", logarithmic},
        {"ForwardRate | KrugerLogCubic", logarithmic},
        {"ForwardRate | FritschButlandLogCubic", logarithmic},
        {"ForwardRate | LogParabolic", logarithmic},
        {"ForwardRate | MonotonicLogParabolic", logarithmic},
        {"ForwardRate | ForwardFlat",
         ": a forward rate that holds after its node leaves the quote that ends there unmoved"},
        // These depend on the quotes: a helper that starts after the reference date, or a long swap.
        {"Discount | BackwardFlat", unfittable + "1st alive instrument"},
        {"ForwardRate | CubicNaturalSpline", unfittable + "11th alive instrument"},
        {"ForwardRate | CubicSpline", unfittable + "11th alive instrument"},
        {"ForwardRate | MonotonicCubicNaturalSpline", unfittable + "11th alive instrument"},
        {"ForwardRate | FritschButlandCubic", unfittable + "11th alive instrument"},
        {"ForwardRate | Parabolic", unfittable + "11th alive instrument"},
        {"ForwardRate | MonotonicParabolic", unfittable + "11th alive instrument"},
    };
    const Value pairs = call("rvEnumeratedPair", "class Zantor::YieldTermStructure");
    ASSERT_EQ(pairs.size(), 4u * 18u);
    for (const Value& pair : pairs.elements()) {
        const std::string text = pair.text();
        SCOPED_TRACE(text);
        const std::size_t bar = text.find(" | ");
        const std::string traits = text.substr(0, bar), interpolator = text.substr(bar + 3);
        const Value built = callFrom("D1", "ztPiecewiseYieldCurve", "pair", 0, "TARGET", reference("A1:A11"), omitted,
                                     omitted, omitted, omitted, traits, interpolator);
        const auto expected = failing.find(text);
        if (expected != failing.end() && expected->second.starts_with(": ")) {
            EXPECT_CELL_FAILS(built, "argument 'InterpolatorID': a curve of TraitsID " + traits +
                                         " cannot be bootstrapped with " + interpolator + expected->second);
            continue;
        }
        ASSERT_FALSE(built.failed()) << built.message();
        for (const char* helper :
             {"depo2", "depo", "futures", "fra", "futures3", "fra2", "futures2", "dated", "ois", "swap", "swap2"}) {
            const Value error = call("ztRateHelperQuoteError", helper);
            if (expected != failing.end()) {
                EXPECT_NE(error.message().find(expected->second), std::string::npos) << error.message();
                break;
            }
            EXPECT_CELLS_NEAR(error, {0.0}, 1e-9) << helper;
        }
    }

    // The README's list of the pairs that cannot be bootstrapped names each of them.
    std::ifstream file(sourcePath("README.md"), std::ios::binary);
    const std::string readme{std::istreambuf_iterator<char>(file), {}};
    const std::size_t start = readme.find("\n- Some pairs of curve traits");
    ASSERT_NE(start, std::string::npos);
    const std::string listed = readme.substr(start, readme.find("\n- ", start + 1) - start);
    for (const auto& [pair, reason] : failing)
        EXPECT_NE(listed.find("`" + pair.substr(pair.find(" | ") + 3) + "`"), std::string::npos) << pair;
}

// On stepwise discount factors a rate fits where it starts at the reference date or at a node that an earlier rate
// fixed; the book above fails at its first deposit, which starts at the spot date.
TEST_F(CurveCells, StepwiseDiscountFactorsFitRatesThatStartAtTheReferenceDate) {
    run(R"x(
        A1 = ztDepositRateHelper2("d1", 0.01, "3M", 0, "TARGET", "Following", FALSE, "Actual/360")
        A2 = ztDepositRateHelper2("d2", 0.012, "6M", 0, "TARGET", "Following", FALSE, "Actual/360")
        A3 = ztDepositRateHelper2("d3", 0.014, "1Y", 0, "TARGET", "Following", FALSE, "Actual/360")
        C1 = ztPiecewiseYieldCurve("curve", 0, "TARGET", A1:A3, , , , , "Discount", "BackwardFlat"))x");
    for (const char* helper : {"d1", "d2", "d3"})
        EXPECT_CELLS_NEAR(call("ztRateHelperQuoteError", helper), {0.0}, 1e-12) << helper;
}

namespace {

/// A question of a structure past its last node, and what it answers with extrapolation allowed.
struct PastTheEnd {
    const char* formula; ///< With %s where the flag goes.
    double extrapolated;
    const char* refusal; ///< What it says without extrapolation.
};

} // namespace

// Past the last node a structure answers by its own rule where the call allows it, and else refuses the argument by
// name: a curve of discounts at 1 and 0.97 and 0.94 after one and two years, log-linear, goes on at the last slope;
// hazard rates of 2 % and 3 % held backward go on at 3 %; a swaption matrix up to 5Y by 5Y.
TEST_F(CurveCells, PastItsLastNodeTrueGoesOnByTheStructuresRuleAndFalseRefusesByName) {
    run(R"sheet(today = ztSettingsSetEvaluationDate(41711);
y = ztInterpolatedYieldCurve("y", {41711, 42076, 42441}, {1, 0.97, 0.94}, "TARGET", "Actual/365 (Fixed)", , , "Discount", "LogLinear");
h = ztHazardRateCurve("h", {41711, 42076, 42441}, {0.01, 0.02, 0.03}, "Actual/365 (Fixed)");
m = ztSwaptionVTSMatrix("m", "TARGET", "Following", {"1Y", "5Y"}, {"1Y", "5Y"}, {0.2, 0.22; 0.24, 0.26}, "Actual/365 (Fixed)");
)sheet");
    const double t = (43000.0 - 41711.0) / 365.0;
    const double discount = 0.94 * std::pow(0.94 / 0.97, t - 2.0);
    const char* const pastCurve = "September 22nd, 2017 is after the last date of the structure, March 12th, 2016, and "
                                  "extrapolation is not allowed";
    const std::string dates = std::string("argument 'Dates': ") + pastCurve;
    const std::string dfDates = std::string("argument 'DfDates': ") + pastCurve;
    const PastTheEnd cases[] = {
        {R"f(ztYieldTSDiscount("y", 43000, %s))f", discount, dfDates.c_str()},
        {R"f(ztYieldTSZeroRate("y", 43000, "Actual/365 (Fixed)", "Continuous", "Annual", %s))f",
         -std::log(discount) / t, dates.c_str()},
        {R"f(ztDefaultTSDefaultProbability("h", 43000, %s))f", 1.0 - std::exp(-(0.02 + 0.03 * (t - 1.0))),
         dates.c_str()},
        // Linear in the option time, between 0.2 at 1Y and 0.24 at 5Y, from 13 March 2014 to 2015, 2019 and 2024.
        {R"f(ztSwaptionVTSVolatility2("m", "10Y", "1Y", 0.03, %s))f", 0.2 + 0.04 * (3653.0 - 365) / (1826 - 365),
         "argument 'OptionTenor': March 13th, 2024 is after the last date of the structure"},
        // Linear in the swap's length, between 0.2 at 1Y and 0.22 at 5Y.
        {R"f(ztSwaptionVTSVolatility2("m", "1Y", "10Y", 0.03, %s))f", 0.2 + 0.02 / 4 * 9,
         "argument 'SwapTenor': 10Y is past the structure's longest swap tenor, 5Y, and extrapolation is not allowed"},
    };
    for (const auto& [formula, extrapolated, refusal] : cases) {
        const auto with = [&](const char* flag) {
            std::string text = formula;
            text.replace(text.find("%s"), 2, flag);
            return eval(text);
        };
        EXPECT_CELLS_NEAR(with("TRUE"), {extrapolated}, 2e-12) << formula;
        EXPECT_CELL_FAILS(with("FALSE"), refusal) << formula;
    }
}

// Before its reference date a curve has no time to answer at: the date is refused by name, as a forward's first date
// is.
TEST_F(CurveCells, BeforeItsReferenceDateACurveRefusesTheDateByName) {
    run(R"sheet(c = ztFlatForward("c", 0, "TARGET", 0.03, "Actual/365 (Fixed)")
           h = ztFlatHazardRate("h", 0, "TARGET", 0.01, "Actual/365 (Fixed)"))sheet");
    const std::string before = " May 24th, 2002 is before the reference date, March 13th, 2014";
    expectRefusals({
        {"ztYieldTSDiscount", {"c", 37400}, "argument 'DfDates':" + before},
        {"ztYieldTSZeroRate", {"c", 37400, "Actual/365 (Fixed)"}, "argument 'Dates':" + before},
        {"ztYieldTSForwardRate", {"c", 37400, 41800, "Actual/365 (Fixed)"}, "argument 'D1':" + before},
        {"ztDefaultTSDefaultProbability", {"h", 37400}, "argument 'Dates':" + before},
    });
}

namespace {

/// The usual loop: a FRA on a 6-month index that forecasts from a handle, a curve on the FRA and on a deposit of a
/// month from today, the handle linked to it. From a date late in December 2199 the FRA cannot start, and the deposit
/// starts but cannot end.
void buildFraLoop(WorksheetTest& sheet) {
    sheet.run(R"(
        A1 = ztRelinkableHandleYieldTermStructure("forwarding")
        A2 = ztEuribor("Euribor6M", "6M", "forwarding")
        A3 = ztFraRateHelper("fra", 0.00425, "6M", "Euribor6M")
        A4 = ztDepositRateHelper2("deposit", 0.004, "1M", 0, "TARGET", "Modified Following", FALSE, "Actual/360")
        A5 = ztPiecewiseYieldCurve("curve", 0, "TARGET", A3:A4)
        A6 = ztRelinkableHandleLinkTo("forwarding", "curve")
        A7 = ztCapFloorTermVolCurve("atm", 0, "TARGET", "Following", {"1Y"; "2Y"}, {0.2; 0.25}))");
}

/// What the loop and a volatility curve beside it answer: their dates, the helpers', a discount factor, a forecast
/// fixing and a volatility between two tenors.
std::vector<Value> fraLoopAnswers(WorksheetTest& sheet) {
    const Value reference = sheet.call("ztTermStructureReferenceDate", "curve");
    const double later = reference.number() + 300;
    return {sheet.call("ztSettingsEvaluationDate"),
            reference,
            sheet.call("ztTermStructureMaxDate", "curve"),
            sheet.call("ztRateHelperEarliestDate", "fra"),
            sheet.call("ztRateHelperLatestDate", "fra"),
            sheet.call("ztRateHelperEarliestDate", "deposit"),
            sheet.call("ztRateHelperLatestDate", "deposit"),
            sheet.call("ztRateHelperImpliedQuote", "fra"),
            sheet.call("ztYieldTSDiscount", "curve", later),
            sheet.call("ztIndexFixing", "Euribor6M", reference),
            sheet.call("ztTermStructureMaxDate", "atm"),
            sheet.call("ztCapFloorTermVTSVolatility2", "atm", "18M", 0.02)};
}

} // namespace

// A date on which an object that follows the evaluation date cannot stand is refused, and the book stands where it
// stood: each answer is that of a book made afresh on the date as it was, a fixed date or today's.
TEST_F(CurveCells, ARefusedEvaluationDateLeavesEveryObjectOnTheDateAsItWas) {
    const int lastDay = serial(2199, 12, 20);
    for (const bool fixed : {true, false}) {
        SCOPED_TRACE(fixed ? "a fixed date" : "today's date");
        restart();
        if (fixed)
            call("ztSettingsSetEvaluationDate", today);
        buildFraLoop(*this);
        const std::vector<Value> before = fraLoopAnswers(*this);
        for (const Value& answer : before)
            ASSERT_TRUE(answer.isNumber()) << answer.message();
        // From Thursday 13 March 2014 to a month on, Sunday 13 April, which rolls to the Monday.
        if (fixed) {
            EXPECT_EQ(std::vector(before.begin() + 5, before.begin() + 7),
                      (std::vector<Value>{serial(2014, 3, 13), serial(2014, 4, 14)}));
        }
        EXPECT_CELL_FAILS(call("ztSettingsSetEvaluationDate", lastDay),
                          std::string("argument 'EvalDate': December 20th, 2199 is refused, and the date stays ") +
                              (fixed ? "March 13th, 2014" : "today's date") +
                              ": the instrument of a helper, laid out from the evaluation date, December 20th, 2199, "
                              "reaches past the last date, December 31st, 2199");
        EXPECT_EQ(fraLoopAnswers(*this), before);

        restart();
        if (fixed)
            call("ztSettingsSetEvaluationDate", today);
        buildFraLoop(*this);
        EXPECT_EQ(fraLoopAnswers(*this), before);
    }
    // The refusal holds nothing back: the next date is taken, and the book moves to it.
    call("ztSettingsSetEvaluationDate", today + 7);
    EXPECT_EQ(call("ztTermStructureReferenceDate", "curve"), today + 7);
}
