#include "tests/support/expectations.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

using namespace Testing;

namespace {

constexpr double nullReal = 3.4028234663852886e38;
constexpr double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();

/// Thursday 13 March 2014, with a flat curve of 3 %, continuous on Actual/360, and a six-month Euribor on it.
class MarketCells : public WorksheetTest {
protected:
    MarketCells() {
        call("ztSettingsSetEvaluationDate", today);
        run(R"(rate = ztSimpleQuote("rate", 3%, 0)
               curve = ztFlatForward("curve", 0, "TARGET", rate, "Actual/360", "Continuous")
               euribor = ztEuribor("euribor", "6M", curve))");
    }

    /// Saves the objects, forgets everything, the fixings of `index` included, and loads them again.
    void reload(const std::string& ids, const std::string& index) {
        ASSERT_FALSE(call("rvObjectSave", ids, folder.file("market.xml"), true).failed());
        call("ztIndexClearFixings", index);
        call("rvRepositoryDeleteAllObjects");
        const Value loaded = call("rvObjectLoad", folder.path(), "market.xml");
        ASSERT_FALSE(loaded.failed()) << loaded;
    }

    Value history(const std::string& index) {
        return call("ztTimeSeriesValues", create("ztTimeSeriesFromIndex", "", index));
    }

    static double simpleRate(int days) { return std::expm1(0.03 * days / 360) * 360 / days; }

    const int today = serial(2014, 3, 13);
    const int saturday = today - 5;
    ScratchFolder folder;
};

TEST_F(MarketCells, EveryConstructorBuildsItsIndexAndLoadsItAgain) {
    const struct {
        const char* formula;
        const char* name;
    } cases[] = {
        {R"(ztBMAIndex("i"))", "BMA"},
        {R"(ztEonia("i", "curve"))", "EoniaON Actual/360"},
        {R"(ztSonia("i"))", "SoniaON Actual/365 (Fixed)"},
        {R"(ztEuribor("i", "sw"))", "Euribor1W Actual/360"},
        {R"(ztEuribor365("i", "12m"))", "Euribor3651Y Actual/365 (Fixed)"},
        {R"(ztLibor("i", "usd", "on"))", "USDLiborON Actual/360"},
        {R"(ztLibor("i", "EUR", "Tn"))", "EURLiborTN Actual/360"},
        {R"(ztLibor("i", "JPY", "SN"))", "JPYLiborSN Actual/360"},
        {R"(ztLibor("i", "GBP", "sw"))", "GBPLibor1W Actual/365 (Fixed)"},
        {R"(ztOvernightIndex("i", "Tois", 1, "CHF", "TARGET", "Actual/360"))", "ToisTN Actual/360"},
        {R"(ztProxyIbor("i", "P", "14D", 2, "EUR", "TARGET", "F", FALSE, "Actual/360", 1, "euribor", 0))",
         "P2W Actual/360"},
        {R"(ztEuriborSwap("i", , "2Y"))", "EuriborSwapIsdaFixA2Y 30/360 (Bond Basis)"},
        {R"(ztEuriborSwap("i", "IfrFix", "2Y"))", "EuriborSwapIfrFix2Y 30/360 (Bond Basis)"},
        {R"(ztEuriborSwapIsdaFixA("i", "24M"))", "EuriborSwapIsdaFixA2Y 30/360 (Bond Basis)"},
        {R"(ztLiborSwap("i", "EUR", "IsdaFixB", "5Y"))", "EurLiborSwapIsdaFixB5Y 30/360 (Bond Basis)"},
        {R"(ztLiborSwap("i", "USD", , "5Y"))", "UsdLiborSwapIsdaFixAm5Y 30/360 (Bond Basis)"},
        {R"(ztLiborSwap("i", "JPY", "IsdaFixPm", "5Y"))", "JpyLiborSwapIsdaFixPm5Y Actual/Actual (ISDA)"},
        {R"(ztLiborSwap("i", "GBP", , "5Y"))", "GbpLiborSwapIsdaFix5Y Actual/365 (Fixed)"},
    };
    for (const auto& [formula, name] : cases) {
        SCOPED_TRACE(formula);
        ASSERT_FALSE(eval(formula).failed());
        EXPECT_EQ(call("ztIndexAddFixings", "i", today - 1, 0.01), true);
        reload("rate,curve,euribor,i", "i");
        EXPECT_EQ(call("ztIndexName", "i"), name);
        EXPECT_EQ(call("ztIndexFixing", "i", today - 1), 0.01);
        call("ztIndexClearFixings", "i");
        call("rvRepositoryDeleteObject", "i");
    }
}

TEST_F(MarketCells, UnpublishedIndexesAreRefused) {
    EXPECT_CELL_FAILS(call("ztLibor", "", "USD", "1d"), "1D is ambigous: please specify ON, TN, or SN");
    EXPECT_CELL_FAILS(call("ztLibor", "", "AUD", "3M"),
                      "argument 'Currency': no Libor is published in AUD: one in EUR, USD, GBP, CHF or JPY is needed");
    EXPECT_CELL_FAILS(call("ztLibor", "", "NoCurrency", "3M"), "argument 'Currency': it names no currency");
    EXPECT_CELL_FAILS(call("ztEuriborSwap", "", "IsdaFixAm", "5Y"),
                      "argument 'FixingType': Euribor Swap IsdaFixAm is not defined");
    EXPECT_CELL_FAILS(call("ztEuriborSwap", "", "Noon", "5Y"),
                      "argument 'FixingType': 'Noon' is not among the texts of SwapIndex FixingType");
    // Where the currency decides, the refusal names the argument as well.
    EXPECT_CELL_FAILS(call("ztLiborSwap", "", "GBP", "IsdaFixA", "5Y"),
                      "argument 'FixingType': GBP Libor Swap IsdaFixA is not defined");
    EXPECT_CELL_FAILS(call("ztLiborSwap", "", "USD", "IsdaFixA", "5Y"),
                      "argument 'FixingType': USD Libor Swap IsdaFixA is not defined: FixingType must be one of "
                      "IsdaFixAm, IsdaFixPm");
    EXPECT_CELL_FAILS(call("ztLiborSwap", "", "NoCurrency", "Isda", "5Y"), "argument 'Currency': it names no currency");
    // The fixing types that a market publishes are named; Isda is GBP's and CHF's.
    EXPECT_CELL_FAILS(call("ztLiborSwap", "", "USD", "Isda", "5Y"),
                      "USD Libor Swap Isda is not defined: FixingType must be one of IsdaFixAm, IsdaFixPm");
    EXPECT_CELL_FAILS(call("ztEuriborSwap", "", "Isda", "5Y"),
                      "Euribor Swap Isda is not defined: FixingType must be one of IsdaFixA, IsdaFixB, IfrFix");
    EXPECT_EQ(call("ztLiborSwap", "chfSwap", "CHF", "Isda", "5Y"), "chfSwap#0000");
    EXPECT_CELL_FAILS(call("ztLiborSwap", "", "AUD", omitted, "5Y"),
                      "argument 'Currency': no Libor is published in AUD");
}

TEST_F(MarketCells, IndexesWithoutATenorAreRefusedWhenBuilt) {
    expectRefusals({
        {"ztEuribor", {"euribor", "0M", "curve"}, "tenor (0M) must be positive"},
        {"ztEuribor", {"i", "-6M"}, "tenor (-6M) must be positive"},
        {"ztEuribor365", {"i", "0D"}, "tenor (0D) must be positive"},
        {"ztEuribor", {"i"}, "argument 'Tenor': none given: it is omitted or empty"},
        {"ztEuribor365", {"i", ""}, "argument 'Tenor': none given: it is omitted or empty"},
        {"ztIborIndex", {"i", "Ibor", "-1Y", 2, "EUR", "TARGET", "MF", false, "Actual/360"}, "tenor (-1Y) must be"},
        {"ztProxyIbor", {"i", "P", "0W", 2, "EUR", "TARGET", "F", false, "Actual/360", 1, "euribor", 0}, "tenor (0W)"},
        {"ztEuriborSwapIsdaFixA", {"i", "-1Y"}, "tenor (-1Y) must be positive"},
        {"ztEuriborSwapIsdaFixA", {"i", "0D"}, "tenor (0D) must be positive"},
        {"ztEuriborSwap", {"i", omitted, "0Y"}, "tenor (0Y) must be positive"},
        {"ztEuriborSwap", {"i", "IfrFix", "-5Y"}, "tenor (-5Y) must be positive"},
        {"ztLiborSwap", {"i", "USD", omitted, "0D"}, "tenor (0D) must be positive"},
        {"ztLiborSwap", {"i", "GBP", omitted, "-1Y"}, "tenor (-1Y) must be positive"},
        {"ztSwapIndex", {"i", "S", "-5Y", 2, "EUR", "TARGET", "1Y", "MF", "30/360", "euribor"}, "tenor (-5Y) must be"},
        {"ztSwapIndex", {"i", "S", "0Y", 2, "EUR", "TARGET", "1Y", "MF", "30/360", "euribor"}, "tenor (0Y) must be"},
        {"ztSwapIndex",
         {"i", "S", "5Y", 2, "EUR", "TARGET", "-1Y", "MF", "30/360", "euribor"},
         "argument 'FixedLegTenor': -1Y is not positive"},
        {"ztSwapIndex",
         {"i", "S", "5Y", 2, "EUR", "TARGET", "0D", "MF", "30/360", "euribor"},
         "argument 'FixedLegTenor': 0D is not positive"},
    });
    EXPECT_EQ(call("ztIndexName", "euribor"), "Euribor6M Actual/360");
}

TEST_F(MarketCells, ASwapIndexWithoutADiscountingCurveDiscountsOnItsForwardingCurve) {
    run(R"(other = ztFlatForward("other", 0, "TARGET", 5%, "Actual/360", "Continuous")
           unlinked = ztRelinkableHandleYieldTermStructure("unlinked"))");
    const int fixingDay = today + 7;
    const std::vector<Value> swapIndex = {"S", "5Y", 2, "EUR", "TARGET", "1Y", "MF", "30/360", "euribor"};
    const struct {
        const char* function;
        std::vector<Value> arguments;
    } cases[] = {
        {"ztSwapIndex", swapIndex},
        {"ztEuriborSwap", {omitted, "5Y", "curve"}},
        {"ztEuriborSwapIsdaFixA", {"5Y", "curve"}},
        {"ztLiborSwap", {"EUR", omitted, "5Y", "curve"}},
    };
    for (const auto& [function, arguments] : cases) {
        SCOPED_TRACE(function);
        const auto fixingWith = [&](const std::vector<Value>& discounting) {
            call("rvRepositoryDeleteObject", "i");
            std::vector<Value> all = {"i"};
            all.insert(all.end(), arguments.begin(), arguments.end());
            all.insert(all.end(), discounting.begin(), discounting.end());
            const Value built = callWith(function, all);
            EXPECT_FALSE(built.failed()) << built;
            return call("ztIndexFixing", "i", fixingDay);
        };
        const Value onItsOwnCurve = fixingWith({"curve"});
        ASSERT_FALSE(onItsOwnCurve.failed()) << onItsOwnCurve;
        EXPECT_EQ(fixingWith({}), onItsOwnCurve);
        reload("rate,curve,euribor,other,unlinked,i", "i");
        EXPECT_EQ(call("ztIndexFixing", "i", fixingDay), onItsOwnCurve);
        EXPECT_NE(fixingWith({"other"}), onItsOwnCurve);
        // A handle given but linked to nothing is a discounting curve still to come, not an omitted one.
        EXPECT_CELL_FAILS(fixingWith({"unlinked"}), "discounting term structure handle is empty");
    }
}

TEST_F(MarketCells, InspectorsGiveBackTheConventions) {
    run(R"sheet(ibor = ztIborIndex("ibor", "Mibor", "18M", 1, "INR", "TARGET", "Preceding", TRUE, "Actual/360")
        swap = ztSwapIndex("swap", "Cms", "2Y", 3, "NoCurrency", "TARGET", "6M", "Unadjusted", "Actual/360", ibor))sheet");
    const std::tuple<const char*, const char*, Value> cases[] = {
        {"ztIndexFixingCalendar", "ibor", "TARGET"},
        {"ztInterestRateIndexFamilyName", "ibor", "Mibor"},
        {"ztInterestRateIndexTenor", "ibor", "1Y6M"},
        {"ztInterestRateIndexFixingDays", "ibor", 1},
        {"ztInterestRateIndexCurrency", "ibor", "INR"},
        {"ztInterestRateIndexDayCounter", "ibor", "Actual/360"},
        {"ztIborIndexBusinessDayConv", "ibor", "Preceding"},
        {"ztIborIndexEndOfMonth", "ibor", true},
        {"ztInterestRateIndexCurrency", "swap", "null currency"},
        {"ztInterestRateIndexTenor", "swap", "2Y"},
        {"ztSwapIndexFixedLegTenor", "swap", "6M"},
        {"ztSwapIndexFixedLegBDC", "swap", "Unadjusted"},
    };
    for (const auto& [function, id, expected] : cases)
        EXPECT_EQ(call(function, id), expected) << function;
    EXPECT_CELL_FAILS(call("ztIborIndexEndOfMonth", "swap"), "it must be an object of class IborIndex");

    EXPECT_EQ(call("ztIndexIsValidFixingDate", "ibor", row({today, saturday})), row({true, false}));
    EXPECT_EQ(call("ztInterestRateIndexFixingDate", "ibor", today), today - 1);
    EXPECT_EQ(call("ztInterestRateIndexMaturity", "ibor", today), serial(2015, 9, 11));
    EXPECT_EQ(call("ztInterestRateIndexValueDate", "ibor", column({today + 1, saturday})),
              column({today + 4, Error::Num}));
}

TEST_F(MarketCells, BlankFixingsAreSkippedAndNegativeOnesKept) {
    const Value dates = column({today - 2, today - 1, today});
    EXPECT_CELL_FAILS(call("ztIndexAddFixings", "euribor", dates, column({0.01, 0.02})),
                      "FixingDates gives 3 dates and FixingValues 2 values: one value is needed for each date");
    EXPECT_CELL_FAILS(call("ztIndexAddFixings", "euribor", dates, column({0.01, infinity, 0.03})),
                      "argument 'FixingValues': not finite (inf) in row 2, column 1");
    EXPECT_EQ(call("ztIndexAddFixings", "euribor", dates, column({0, nullReal, -0.02})), true);
    EXPECT_EQ(call("ztIndexFixing", "euribor", dates), column({Error::Num, Error::Num, -0.02}));
    call("ztIndexClearFixings", "euribor");
    EXPECT_EQ(call("ztIndexAddFixings", "euribor", dates, column({0, nullReal, 0.02})), true);
    EXPECT_CELLS_NEAR(call("ztIndexFixing", "euribor", today, true), {simpleRate(184)}, 1e-14);

    EXPECT_CELL_FAILS(call("ztIndexAddFixings", "euribor", today, 0.04),
                      "argument 'FixingDates': March 13th, 2014 in element 1 has a fixing already, 0.02, other than "
                      "0.04: give ForceOverwrite TRUE to replace it");
    EXPECT_EQ(call("ztIndexAddFixings", "euribor", today, 0.04, true), true);
    EXPECT_EQ(call("ztIndexFixing", "euribor", today), 0.04);
}

/// A Euribor leg of 2015 to 2022 seasoned in the years of rates below zero, seen on Friday 13 November 2020 on a flat
/// curve of -0.5 %, continuous on Actual/365: its current coupon pays its negative fixing, the rest their forecasts,
/// and the fixings come back as given from a series and from a file.
TEST_F(MarketCells, ALegSeasonedOnNegativeFixingsIsWorthItsSumOfFlows) {
    const int evaluation = serial(2020, 11, 13);
    call("ztSettingsSetEvaluationDate", evaluation);
    run(R"s(low = ztFlatForward("low", 0, "TARGET", -0.5%, "Actual/365 (Fixed)")
           e6 = ztEuribor("e6", "6M", low)
           dates = ztSchedule("dates", 42171, 44728, "6M", "TARGET", "Modified Following", "Modified Following")
           leg = ztIborLeg("leg", "Modified Following", 100, dates, 2, FALSE, "Actual/360", , 1, e6))s");
    // Two TARGET days before each start: 16 June and 16 December, 18 December in 2017.
    const Value fixingDates =
        column({serial(2015, 6, 12), serial(2015, 12, 14), serial(2016, 6, 14), serial(2016, 12, 14),
                serial(2017, 6, 14), serial(2017, 12, 14), serial(2018, 6, 14), serial(2018, 12, 14),
                serial(2019, 6, 14), serial(2019, 12, 12), serial(2020, 6, 12)});
    const Value fixings = column(
        {0.00051, -0.00041, -0.00162, -0.00221, -0.00264, -0.00271, -0.00268, -0.00237, -0.00291, -0.00336, -0.00155});
    EXPECT_EQ(call("ztIndexAddFixings", "e6", fixingDates, fixings), true);
    EXPECT_EQ(call("ztIndexFixing", "e6", fixingDates), fixings);

    // The coupon from 16 June to 16 December 2020 fixed at -0.155 %; the three after it forecast on the curve, each
    // over its own accrual period, which is the index's.
    const double r = -0.005;
    const auto discount = [&](int date) { return std::exp(-r * (date - evaluation) / 365.0); };
    const int ends[] = {serial(2020, 12, 16), serial(2021, 6, 16), serial(2021, 12, 16), serial(2022, 6, 16)};
    double sum = 100 * -0.00155 * (ends[0] - serial(2020, 6, 16)) / 360 * discount(ends[0]);
    for (int i = 1; i < 4; ++i)
        sum += 100 * std::expm1(r * (ends[i] - ends[i - 1]) / 365.0) * discount(ends[i]);
    EXPECT_CELLS_NEAR(call("ztLegNPV", "leg", "low"), {sum}, 1e-13);

    const std::string series = create("ztTimeSeries", "", fixingDates, fixings);
    EXPECT_EQ(call("ztTimeSeriesValue", series, serial(2020, 6, 12)), -0.00155);
    call("ztIndexClearFixings", "e6");
    EXPECT_EQ(call("ztIndexAddFixings2", "e6", series), true);
    reload("low,e6,dates,leg", "e6");
    EXPECT_EQ(call("ztIndexFixing", "e6", fixingDates), fixings);
    EXPECT_CELLS_NEAR(call("ztLegNPV", "leg", "low"), {sum}, 1e-13);
}

/// A series reads a date given twice by its values, whatever their sign: the same value twice is one value, two values
/// are refused by their elements, and 0 or a blank beside a value stands for none.
TEST_F(MarketCells, ASeriesTakesADateGivenTwiceOnlyWithOneValueOfEitherSign) {
    const Value dates = column({today - 1, today, today - 1});
    const struct {
        std::vector<double> values;
        const char* refusal;
    } cases[] = {
        {{-0.001, 0.002, -0.001}, nullptr},
        {{-0.001, 0.002, 0}, nullptr},
        {{nullReal, 0.002, -0.001}, nullptr},
        {{-0.001, 0.002, -0.002}, "with the values -0.001 and -0.002"},
        {{-0.001, 0.002, 0.001}, "with the values -0.001 and 0.001"},
        {{0.001, 0.002, -0.001}, "with the values 0.001 and -0.001"},
    };
    for (const auto& [values, refusal] : cases) {
        const Value series = call("ztTimeSeries", "", dates, column(values));
        if (refusal) {
            EXPECT_CELL_FAILS(series, std::string("argument 'Dates': March 12th, 2014 is given twice, in elements 1 "
                                                  "and 3, ") +
                                          refusal + ": each must have one value");
            continue;
        }
        const double kept = values[0] == nullReal ? values[2] : values[0];
        EXPECT_EQ(call("ztTimeSeriesValue", series.text(), dates), column({kept, 0.002, kept}));
    }
}

/// A negative fixing reaches the index as given on every road by which fixings come in: from cells, through a series
/// built from cells, on an index saved and loaded again, and through a series saved and loaded again. A 0 among them
/// stands for none.
TEST_F(MarketCells, EveryRoadForFixingsKeepsTheSignOfANegativeOne) {
    const Value dates = column({today - 3, today - 2, today - 1});
    const Value values = column({-0.003, 0, -0.00015});
    const struct {
        const char* road;
        std::function<void()> enter;
    } cases[] = {
        {"cells", [&] { call("ztIndexAddFixings", "euribor", dates, values); }},
        {"series", [&] { call("ztIndexAddFixings2", "euribor", create("ztTimeSeries", "series", dates, values)); }},
        {"saved index",
         [&] {
             call("ztIndexAddFixings", "euribor", dates, values);
             reload("rate,curve,euribor", "euribor");
         }},
        {"saved series",
         [&] {
             create("ztTimeSeries", "series", dates, values);
             reload("rate,curve,euribor,series", "euribor");
             EXPECT_EQ(call("ztTimeSeriesValues", "series"), column({-0.003, -0.00015}));
             call("ztIndexAddFixings2", "euribor", "series");
         }},
    };
    for (const auto& [road, enter] : cases) {
        SCOPED_TRACE(road);
        enter();
        EXPECT_EQ(call("ztIndexFixing", "euribor", dates), column({-0.003, Error::Num, -0.00015}));
        EXPECT_CELLS_NEAR(history("euribor"), {-0.003, -0.00015}, 0.0);
        call("ztIndexClearFixings", "euribor");
        call("rvRepositoryDeleteObject", "series");
    }
}

TEST_F(MarketCells, SavedIndexHoldsTheFixingsThatWereInUse) {
    const std::string all = "rate,curve,euribor";
    call("ztIndexAddFixings", "euribor", today - 2, 0.01);
    reload(all, "euribor");
    EXPECT_CELLS_NEAR(history("euribor"), {0.01}, 0.0);

    create("ztTimeSeries", "series", today - 1, 0.02);
    EXPECT_EQ(call("ztIndexAddFixings2", "euribor", row({"series", "rate"})), row({true, Error::Num}));
    EXPECT_CELL_FAILS(call("ztIndexAddFixings2", "euribor", 5),
                      "argument 'TimeSeriesID': cannot read a number as the identifier of a TimeSeries");
    EXPECT_CELL_FAILS(call("ztIndexAddFixings2", "euribor", ""), "argument 'TimeSeriesID': none given");
    reload(all, "euribor");
    EXPECT_CELLS_NEAR(history("euribor"), {0.01, 0.02}, 0.0);

    // A rebuild leaves alone what another object of the same name has stored since.
    call("ztIndexAddFixings", create("ztEuribor", "", "6M"), today - 1, 0.05, true);
    create("ztSimpleQuote", "rate", 0.04, 0, omitted, omitted, true);
    EXPECT_EQ(call("ztIndexFixing", "euribor", today - 1), 0.05);

    call("ztIndexClearFixings", "euribor");
    reload(all, "euribor");
    EXPECT_EQ(history("euribor"), Error::NA);
}

/// Two objects of one name, as every dual-curve book has, share its fixings: a book brings back those that were live
/// when it was saved, whichever object changed them last and in whatever order the file lists them, and takes away
/// none that were entered since.
TEST_F(MarketCells, ABookBringsBackTheFixingsThatWereLiveWhenItWasSaved) {
    run(R"(other = ztFlatForward("other", 0, "TARGET", 2%, "Actual/360", "Continuous")
           dual = ztEuribor("dual", "6M", other))");
    const Value days = row({today - 2, today - 1});
    call("ztIndexAddFixings", "euribor", days, row({0.01, 0.02}));
    call("ztIndexClearFixings", "dual");
    call("ztIndexAddFixings", "dual", today - 1, 0.03);
    for (const char* ids : {"rate,curve,euribor,other,dual", "other,dual,rate,curve,euribor"}) {
        SCOPED_TRACE(ids);
        reload(ids, "euribor");
        EXPECT_EQ(call("ztIndexFixing", "euribor", days), row({Error::Num, 0.03}));
    }

    // In the same process, a fixing changed after saving is set back, and one added since stays.
    ASSERT_FALSE(call("rvObjectSave", "euribor,rate,curve", folder.file("market.xml"), true).failed());
    call("ztIndexAddFixings", "dual", row({today - 3, today - 1}), row({0.04, 0.05}), true);
    EXPECT_EQ(call("rvObjectLoad", folder.path(), "market.xml", false, true), column({"euribor", "rate", "curve"}));
    EXPECT_EQ(call("ztIndexFixing", "euribor", row({today - 3, today - 1})), row({0.04, 0.03}));
}

/// Each load adds what it brings, replacing the fixings of the same dates: the market file after the book, or
/// yesterday's book over this morning's fixings, loses none.
TEST_F(MarketCells, ALoadAddsTheFixingsItBringsAndRemovesNone) {
    call("ztIndexAddFixings", create("ztEuribor", "other", "6M"), today - 1, 0.09);
    ASSERT_FALSE(call("rvObjectSave", "other", folder.file("other.xml")).failed());
    call("ztIndexClearFixings", "other");
    call("rvRepositoryDeleteObject", "other");

    const Value days = row({today - 3, today - 2, today - 1});
    call("ztIndexAddFixings", "euribor", days, row({0.01, 0.02, 0.03}));
    EXPECT_EQ(call("rvObjectLoad", folder.path(), "other.xml"), "other");
    EXPECT_EQ(call("ztIndexFixing", "euribor", days), row({0.01, 0.02, 0.09}));

    ASSERT_FALSE(call("rvObjectSave", "rate,curve,euribor", folder.file("book.xml")).failed());
    call("ztIndexAddFixings", "euribor", row({today - 6, today}), row({0.04, 0.05}));
    ASSERT_FALSE(call("rvObjectLoad", folder.path(), "book.xml", false, true).failed());
    EXPECT_EQ(call("ztIndexFixing", "euribor", row({today - 6, today - 3, today - 1, today})),
              row({0.04, 0.01, 0.09, 0.05}));
}

/// Fixings entered through an object that is no longer there are saved with every index of their name.
TEST_F(MarketCells, ASavedIndexCarriesTheFixingsOfItsNameWhoeverEnteredThem) {
    call("ztIndexAddFixings", create("ztEuribor", "helper", "6M"), today - 2, 0.02);
    call("rvRepositoryDeleteObject", "helper");
    // From VBA through the book's own index, whose cell then recalculates.
    callFromVba("ztIndexAddFixings", "euribor", today - 1, 0.03);
    create("ztEuribor", "euribor", "6M", "curve", omitted, omitted, true);
    // A save that is refused brings no object up to date.
    folder.write("book.xml", "");
    const Value properties = call("rvObjectPropertyNames", "euribor");
    EXPECT_CELL_FAILS(call("rvObjectSave", "euribor", folder.file("book.xml"), false), "Overwrite=FALSE");
    EXPECT_EQ(call("rvObjectPropertyNames", "euribor"), properties);
    ASSERT_FALSE(call("rvObjectSave", "rate,curve,euribor", folder.file("book.xml"), true).failed());

    restart();
    call("ztSettingsSetEvaluationDate", today);
    EXPECT_EQ(call("rvObjectLoad", folder.path(), "book.xml"), column({"rate", "curve", "euribor"}));
    EXPECT_EQ(call("ztIndexFixing", "euribor", row({today - 2, today - 1})), row({0.02, 0.03}));
}

constexpr const char* givenTwice = "argument 'FixingDates': March 12th, 2014 is given twice, in elements 1 and 2, "
                                   "with the values 0.001 and 0.002: each must have one value";

/// A refused call stores none of its fixings and replaces none.
TEST_F(MarketCells, ARefusedFixingCallChangesNothing) {
    call("ztIndexAddFixings", "euribor", row({today - 3, today - 2}), row({0.01, 0.02}));
    const Value before = history("euribor");
    const struct {
        Value dates, values;
        bool forceOverwrite;
        const char* message;
    } refusals[] = {
        {column({today - 10, saturday}), column({0.03, 0.04}), false,
         "argument 'FixingDates': Saturday March 8th, 2014 in element 2 is not a business day of the index's fixing "
         "calendar, TARGET"},
        {column({today - 3, saturday}), column({0.05, 0.04}), true, "March 8th, 2014 in element 2 is not a business"},
        {column({today - 1, today - 2}), column({0.03, 0.05}), false,
         "argument 'FixingDates': March 11th, 2014 in element 2 has a fixing already, 0.02, other than 0.05: give "
         "ForceOverwrite TRUE to replace it"},
        {today - 1, infinity, false, "inf"},
        {column({today - 1, today}), column({0.03, nan}), false, "not a number"},
        // Overwriting concerns what is stored, not two values in one call.
        {column({today - 1, today - 1}), column({0.001, 0.002}), true, givenTwice},
        {column({today - 1, today - 1}), column({0.001, 0.002}), false, givenTwice},
    };
    for (const auto& [dates, values, force, message] : refusals) {
        SCOPED_TRACE(message);
        EXPECT_CELL_FAILS(call("ztIndexAddFixings", "euribor", dates, values, force), message);
        EXPECT_EQ(history("euribor"), before);
    }
    // A series is judged by the same rules, and named.
    create("ztTimeSeries", "closed", column({today - 10, saturday}), column({0.03, 0.04}));
    create("ztTimeSeries", "clash", column({today - 10, today - 2}), column({0.03, 0.05}));
    EXPECT_CELL_FAILS(call("ztIndexAddFixings2", "euribor", "closed", true),
                      "argument 'TimeSeriesID': Saturday March 8th, 2014 of the series 'closed' is not a business day "
                      "of the index's fixing calendar, TARGET");
    EXPECT_CELL_FAILS(call("ztIndexAddFixings2", "euribor", "clash"),
                      "argument 'TimeSeriesID': March 11th, 2014 of the series 'clash' has a fixing already, 0.02, "
                      "other than 0.05: give ForceOverwrite TRUE to replace it");
    EXPECT_EQ(history("euribor"), before);
}

/// A value that is not finite is refused, and the quote keeps its own: its curve answers as before, and the next
/// setting succeeds.
TEST_F(MarketCells, AQuoteRefusesANumberThatIsNotFinite) {
    const Value discount = call("ztYieldTSDiscount", "curve", today + 360);
    EXPECT_CELLS_NEAR(discount, {std::exp(-0.03)}, 1e-15);
    for (const double value : {nan, infinity, -infinity}) {
        SCOPED_TRACE(value);
        EXPECT_CELL_FAILS(call("ztSimpleQuoteSetValue", "rate", value), std::isnan(value) ? "not a number" : "inf");
        EXPECT_EQ(call("ztQuoteValue", "rate"), 0.03);
        EXPECT_EQ(call("ztYieldTSDiscount", "curve", today + 360), discount);
    }
    EXPECT_EQ(call("ztSimpleQuoteSetValue", "rate", 0.04), 0.04 - 0.03);
    EXPECT_CELLS_NEAR(call("ztYieldTSDiscount", "curve", today + 360), {std::exp(-0.04)}, 1e-15);
    // Without a quote to set, nothing is set.
    EXPECT_CELL_FAILS(call("ztSimpleQuoteSetValue", omitted, 0.05),
                      "argument 'ObjectId': none given: it is omitted or empty");
    EXPECT_EQ(call("ztQuoteValue", "rate"), 0.04);
    EXPECT_CELLS_NEAR(call("ztYieldTSDiscount", "curve", today + 360), {std::exp(-0.04)}, 1e-15);

    // A change too large for a number is refused as well, rather than made and then reported as a failure.
    create("ztSimpleQuote", "huge", -1e308, 0);
    EXPECT_CELL_FAILS(call("ztSimpleQuoteSetValue", "huge", 1e308), "is not a finite number");
    EXPECT_EQ(call("ztQuoteValue", "huge"), -1e308);
}

// One date given twice with one value stands once, whether or not the call overwrites; with two it is refused, and so
// is a book that records it so: its load fails naming the index, the list and the elements, stores nothing of the
// index, and leaves the fixings of its name and the index that stood as they were, also those that an earlier file of
// the load brought.
TEST_F(MarketCells, AFixingDateGivenTwiceHasOneValue) {
    for (const bool force : {false, true}) {
        EXPECT_EQ(call("ztIndexAddFixings", "euribor", column({today - 1, today - 2, today - 1}),
                       column({0.001, 0.003, 0.001}), force),
                  true);
        EXPECT_EQ(history("euribor"), column({0.003, 0.001}));
    }

    // The third date made the second's, 11 March twice.
    call("ztIndexClearFixings", "euribor");
    call("ztIndexAddFixings", "euribor", column({today - 3, today - 2, today - 1}), column({0.001, 0.002, 0.003}));
    call("rvObjectSave", "euribor", folder.file("twice.xml"));
    std::string xml = folder.contents("twice.xml");
    const std::string later = "<value>" + std::to_string(today - 1) + "</value>";
    folder.write("twice.xml",
                 xml.replace(xml.find(later), later.size(), "<value>" + std::to_string(today - 2) + "</value>"));
    // A file read before it, of another index of the same name with a fixing of its own.
    create("ztEuribor", "other", "6M", "curve");
    call("ztIndexAddFixings", "other", today - 7, 0.004);
    call("rvObjectSave", "other", folder.file("a.xml"));

    // The cell shows the first 255 characters, the log the whole.
    const std::string refusal = "twice.xml: Error processing item 0: object 'euribor': argument 'IndexFixingDates': "
                                "March 11th, 2014 is given twice, in elements 2 and 3, with the values 0.002 and";
    call("rvLogSetFile", folder.file("log"));
    const Value cell = call("rvObjectCallerAddress", "euribor");
    const struct {
        const char* path;
        Value held; ///< The fixings of the name before the load.
        const char* pattern;
    } cases[] = {
        {"over the index, its fixings cleared", Error::NA, "twice\\.xml"},
        {"over the index, holding a fixing", column({0.005}), "twice\\.xml"},
        {"after a file that brings a fixing of the name", column({0.005}), "(a|twice)\\.xml"},
    };
    for (const auto& [path, held, pattern] : cases) {
        SCOPED_TRACE(path);
        call("ztIndexClearFixings", "euribor");
        if (!held.isError())
            call("ztIndexAddFixings", "euribor", today - 6, 0.005);
        EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), pattern, false, true), refusal);
        EXPECT_EQ(history("euribor"), held);
        EXPECT_EQ(call("rvObjectCallerAddress", "euribor"), cell);
    }
    call("rvRepositoryDeleteObject", "euribor");
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "twice\\.xml"), refusal);
    EXPECT_EQ(call("rvObjectExists", "euribor"), false);
    EXPECT_NE(folder.contents("log").find(refusal + " 0.003: each must have one value"), std::string::npos);
}

std::string element(int value) {
    return "<value>" + std::to_string(value) + "</value>";
}

// A book whose index records fixings that the setter would refuse, on a day when the index does not fix (a holiday
// added since the save, or a date edited by hand) or in one of its two lists alone, is refused at that index, naming
// the list, the element and the date: the load stores nothing of it, and the fixings of its name stand as they did,
// also one on a day that the holiday closed since, and none of those that an earlier file of the load brought.
TEST_F(MarketCells, ABookOfFixingsThatTheSetterWouldRefuseIsRefusedAtItsIndex) {
    const Value days = column({today - 3, today - 2, today - 1}), fixings = column({0.001, 0.002, 0.003});
    call("ztIndexAddFixings", "euribor", days, fixings);
    ASSERT_EQ(call("rvObjectSave", "euribor", folder.file("book.xml")), 1);
    const std::string saved = folder.contents("book.xml");
    // A file read before it, of another index of the same name with a fixing of its own.
    create("ztEuribor", "other", "6M", "curve");
    call("ztIndexClearFixings", "other");
    call("ztIndexAddFixings", "other", today - 7, 0.004);
    ASSERT_EQ(call("rvObjectSave", "other", folder.file("a.xml")), 1);
    call("ztIndexClearFixings", "other");
    call("ztIndexAddFixings", "euribor", days, fixings);
    call("rvLogSetFile", folder.file("log"));

    const std::string closed = " is not a business day of the index's fixing calendar, TARGET";
    const struct {
        const char* spoiling;
        bool holiday;
        std::function<void()> spoil, mend;
        std::string refusal;
    } cases[] = {
        {"a holiday added since the save", true, [] {}, [] {},
         "argument 'IndexFixingDates': Tuesday March 11th, 2014 in element 2" + closed},
        {"a date edited to a Saturday", false,
         [&] { folder.write("book.xml", replaced(saved, element(today - 1), element(saturday))); },
         [&] { folder.write("book.xml", saved); },
         "argument 'IndexFixingDates': Saturday March 8th, 2014 in element 3" + closed},
        {"the rates left out", false,
         [&] { folder.write("book.xml", replaced(saved, "IndexFixingRates", "IndexMislaid")); },
         [&] { folder.write("book.xml", saved); },
         "argument 'IndexFixingRates': none is recorded, where IndexFixingDates records 3: a book records both lists "
         "or neither"},
        {"the dates left out", false,
         [&] { folder.write("book.xml", replaced(saved, "IndexFixingDates", "IndexMislaid")); },
         [&] { folder.write("book.xml", saved); },
         "argument 'IndexFixingDates': none is recorded, where IndexFixingRates records 3: a book records both lists "
         "or neither"},
    };
    for (const auto& [spoiling, holiday, spoil, mend, refusal] : cases) {
        SCOPED_TRACE(spoiling);
        const Value cell = call("rvObjectCallerAddress", "euribor");
        spoil();
        if (holiday) {
            ASSERT_EQ(call("ztCalendarAddHoliday", "TARGET", today - 2), true);
        }
        // The cell shows the first 255 characters, the log the whole.
        const std::string failure = "object 'euribor': " + refusal.substr(0, 60);
        EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "(a|book)\\.xml", false, true), failure);
        EXPECT_NE(folder.contents("log").find("book.xml: Error processing item 0: object 'euribor': " + refusal),
                  std::string::npos);
        EXPECT_EQ(call("ztTimeSeriesValues", create("ztTimeSeriesFromIndex", "", "euribor")), fixings);
        EXPECT_EQ(call("rvObjectCallerAddress", "euribor"), cell);
        call("rvRepositoryDeleteObject", "euribor");
        EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "book\\.xml"), failure);
        EXPECT_EQ(call("rvObjectExists", "euribor"), false);
        if (holiday) {
            ASSERT_EQ(call("ztCalendarRemoveHoliday", "TARGET", today - 2), true);
        }
        mend();
        EXPECT_EQ(call("rvObjectLoad", folder.path(), "book\\.xml"), "euribor");
        EXPECT_EQ(history("euribor"), fixings);
    }
}

// A 0 among fixings stands for none, as a blank cell does, on a day when the index does not fix as well: a cell and
// a book take the fixings beside it.
TEST_F(MarketCells, AZeroStandsForNoFixingOnADayWhenTheIndexDoesNotFixToo) {
    EXPECT_EQ(call("ztIndexAddFixings", "euribor", column({today - 7, saturday}), column({0.002, 0})), true);
    EXPECT_EQ(history("euribor"), column({0.002}));
    call("ztIndexAddFixings", "euribor", today - 6, 0.25);
    ASSERT_EQ(call("rvObjectSave", "euribor", folder.file("book.xml")), 1);
    const std::string saved = folder.contents("book.xml");
    folder.write("book.xml", replaced(replaced(saved, element(today - 6), element(saturday)), "<value>0.25</value>",
                                      "<value>0</value>"));
    call("ztIndexClearFixings", "euribor");
    EXPECT_EQ(call("rvObjectLoad", folder.path(), "book\\.xml", false, true), "euribor");
    EXPECT_EQ(history("euribor"), column({0.002}));
}

TEST_F(MarketCells, TimeSeriesIsSortedAndUnchangedByQueries) {
    const std::string series = create("ztTimeSeries", "", row({today + 2, today + 1, today}), row({1.3, 0, 1.1}));
    EXPECT_EQ(call("ztTimeSeriesValue", series, row({today, today + 1})), row({1.1, Error::Num}));
    EXPECT_CELL_FAILS(call("ztTimeSeriesValue", series, today + 1),
                      "argument 'Dates': the series holds no value at March 14th, 2014");
    EXPECT_EQ(call("ztTimeSeriesSize", series), 2);
    EXPECT_EQ(call("ztTimeSeriesEmpty", series), false);
    EXPECT_EQ(call("ztTimeSeriesDates", series), column({today, today + 2}));
    EXPECT_EQ(call("ztTimeSeriesValues", series), column({1.1, 1.3}));
    EXPECT_EQ(call("ztTimeSeriesFirstDate", series), today);
    EXPECT_EQ(call("ztTimeSeriesLastDate", series), today + 2);
    EXPECT_CELL_FAILS(call("ztTimeSeriesFirstDate", create("ztTimeSeries", "")), "empty timeseries");
    EXPECT_CELL_FAILS(call("ztTimeSeries", "", today), "unmatched size between dates (1) and values(0)");

    // A date given twice keeps no value of the two; given twice with one value, or with a blank, it holds that one.
    EXPECT_CELL_FAILS(call("ztTimeSeries", "", column({today, today + 1, today}), column({1, 3, 2})),
                      "argument 'Dates': March 13th, 2014 is given twice, in elements 1 and 3, with the values 1 and "
                      "2: each must have one value");
    for (const Value& values : {column({1.5, 1.5}), column({0, 1.5}), column({1.5, nullReal})}) {
        SCOPED_TRACE(values);
        EXPECT_EQ(call("ztTimeSeriesValues", create("ztTimeSeries", "", column({today, today}), values)), 1.5);
    }
}

TEST_F(MarketCells, MidPricesTreatOmittedPricesAsMissing) {
    EXPECT_EQ(call("ztMidEquivalent", omitted, Error::NA, 97, 98), 97);
    // The mid where Bid and Ask are both given, else the first of Bid, Ask, Last and Close that is above 0.
    const std::pair<std::vector<Value>, double> fallbacks[] = {
        {{100, 102, 99, 98}, 101}, {{0, 102, 99, 98}, 102}, {{100, 0, 99, 98}, 100},
        {{-1, 0, 99, 98}, 99},     {{0, 0, 0, 98}, 98},
    };
    for (const auto& [prices, expected] : fallbacks)
        EXPECT_EQ(callWith("ztMidEquivalent", prices), expected) << prices[0].number() << " " << prices[1].number();
    EXPECT_CELL_FAILS(call("ztMidEquivalent", 0, 0, 0, 0), "all input prices are invalid");
    EXPECT_EQ(call("ztMidSafe", 100, 102), 101);
    EXPECT_CELL_FAILS(call("ztMidSafe", 100), "invalid ask price");
    EXPECT_EQ(call("rvEnumeratedType", "enum Zantor::PriceType").rows(), 7u);
}

TEST_F(MarketCells, SimpleQuoteIsSavedAsItStands) {
    run(R"(withdrawn = ztSimpleQuote("withdrawn", 5, 0.5)
           spread = ztCompositeQuote("spread", rate, 0.25, "-"))");
    EXPECT_EQ(call("ztSimpleQuoteSetValue", "rate"), Error::NA);
    EXPECT_EQ(call("ztSimpleQuoteSetValue", "rate", 1), Error::NA);
    EXPECT_EQ(call("ztSimpleQuoteSetValue", "rate", 3), 2);
    call("ztSimpleQuoteSetTickValue", "withdrawn", 0.125);
    call("ztSimpleQuoteReset", "withdrawn");

    reload("rate,withdrawn,spread", "euribor");
    EXPECT_EQ(call("ztQuoteValue", "spread"), 2.75);
    EXPECT_EQ(call("ztQuoteIsValid", "withdrawn"), false);
    EXPECT_EQ(call("ztSimpleQuoteTickValue", "withdrawn"), 0.125);
    EXPECT_CELL_FAILS(call("ztCompositeQuote", "", 1, 2, "*"), "argument 'Operator': '*' must be + or -");

    // A tick is a size.
    expectRefusals({{"ztSimpleQuote", {"ticked", 5, -1}, "tick value (-1) must not be negative"}});
    EXPECT_CELL_FAILS(call("ztSimpleQuoteSetTickValue", "withdrawn", -1), "tick value (-1) must not be negative");
    EXPECT_EQ(call("ztSimpleQuoteTickValue", "withdrawn"), 0.125);
    EXPECT_EQ(call("ztSimpleQuoteSetTickValue", "withdrawn", 0), true);

    // A file is refused a negative tick as a cell is.
    ASSERT_EQ(call("rvObjectSave", "withdrawn", folder.file("tick.xml"), true), 1);
    std::string xml = folder.contents("tick.xml");
    const std::string tick = "<TickValue>0</TickValue>";
    ASSERT_NE(xml.find(tick), std::string::npos) << xml;
    folder.write("tick.xml", xml.replace(xml.find(tick), tick.size(), "<TickValue>-1</TickValue>"));
    call("rvRepositoryDeleteAllObjects");
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "tick.xml"),
                      "tick.xml: Error processing item 0: object 'withdrawn': argument 'TickValue': tick value (-1) "
                      "must not be negative");
    EXPECT_EQ(call("rvObjectExists", "withdrawn"), false);
}

TEST_F(MarketCells, DerivedQuotesReadTheirInputs) {
    call("ztIndexAddFixings", "euribor", today - 1, 0.01);
    // At the money, both options are worth F · (2·N(σ√T / 2) − 1).
    setCell("A1", 4.0 * std::erf(0.1 / std::sqrt(2.0)));
    run(R"(last = ztLastFixingQuote("last", euribor)
           handle = ztRelinkableHandleQuote("handle", last)
           forward = ztForwardValueQuote("forward", euribor, "1D")
           cms = ztEuriborSwap("cms", , "1Y", curve, curve)
           swap = ztForwardSwapQuote("swap", cms, 0, "1Y")
           bias = ztFuturesConvAdjustmentQuote("bias", euribor, "H6", 94, 0.01, 0.03)
           black = ztImpliedStdDevQuote("black", "put", 4, A1, 4)
           futures = ztEurodollarFuturesImpliedStdDevQuote("futures", 96, A1, 50, 96, 0.5, 1e-10))");
    reload("rate,curve,euribor,last,handle,forward,cms,swap,bias,black,futures", "euribor");

    EXPECT_EQ(call("ztQuoteValue", "last"), 0.01);
    EXPECT_EQ(call("ztLastFixingQuoteReferenceDate", "handle"), today - 1);
    EXPECT_CELLS_NEAR(call("ztQuoteValue", "forward"), {simpleRate(184)}, 1e-14);
    EXPECT_CELLS_NEAR(call("ztQuoteValue", "swap"), {std::expm1(0.03 * 366 / 360)}, 1e-14);
    EXPECT_CELLS_NEAR(call("ztQuoteValue", "black"), {0.2}, 1e-6);
    EXPECT_CELLS_NEAR(call("ztQuoteValue", "futures"), {0.2}, 1e-10);
    EXPECT_EQ(call("ztFuturesConvAdjustmentQuoteImmDate", "bias"), serial(2016, 3, 16));
    EXPECT_EQ(call("ztFuturesConvAdjustmentQuoteFuturesValue", "bias"), 94);
    EXPECT_EQ(call("ztFuturesConvAdjustmentQuoteVolatility", "bias"), 0.01);
    EXPECT_EQ(call("ztFuturesConvAdjustmentQuoteMeanReversion", "bias"), 0.03);
    EXPECT_CELL_FAILS(
        call("ztLastFixingQuoteReferenceDate", "bias"),
        "'bias' is an object of class FuturesConvAdjustmentQuote; it must be an object of class LastFixingQuote");
    // Past the index's curve the quote says which fixing it stands for.
    create("ztForwardValueQuote", "far", "euribor", serial(2199, 8, 1));
    EXPECT_CELL_FAILS(call("ztQuoteValue", "far"), "the fixing of August 1st, 2199 cannot be forecast: ");
    // A day on which the index never fixes is refused where it is given, not by every reading of the quote.
    expectRefusals({{"ztFuturesConvAdjustmentQuote",
                     {"negative", "euribor", "H6", 94, -0.01, 0.03},
                     "argument 'Volatility': -0.01 is negative"},
                    {"ztForwardValueQuote",
                     {"sunday", "euribor", today + 3},
                     "argument 'FixingDate': Sunday March 16th, 2014 is not a business day of the index's fixing "
                     "calendar, TARGET"}});
}

// The Hull-White adjustment of a future measures its times on the index's day counter, Actual/360 for the Euribor:
// 370 days to the IMM date of H5, 18 March 2015, and 184 more to the end of the index's six months. Without mean
// reversion the adjustment is (1 - exp(-sigma^2 (t P^2 + P t^2 / 2))) (r + 1/P), with P = T - t.
TEST_F(MarketCells, AFuturesAdjustmentCountsTimeOnTheIndexDayCounter) {
    create("ztFuturesConvAdjustmentQuote", "adjustment", "euribor", "H5", 97, 0.01, 0);
    EXPECT_EQ(call("ztFuturesConvAdjustmentQuoteImmDate", "adjustment"), serial(2015, 3, 18));
    const double t = 370 / 360.0, period = 184 / 360.0, sigma = 0.01;
    const double exponent = sigma * sigma * (t * period * period + period * t * t / 2);
    EXPECT_CELLS_NEAR(call("ztQuoteValue", "adjustment"), {-std::expm1(-exponent) * (0.03 + 1 / period)}, 1e-17);
}

TEST_F(MarketCells, AnImpliedStdDevFailsWhereNoneGivesThePrice) {
    create("ztSimpleQuote", "price", 500, 0);
    create("ztImpliedStdDevQuote", "implied", "call", 100, "price", 100);
    // A call is worth less than its forward, whatever the volatility.
    EXPECT_CELL_FAILS(call("ztQuoteValue", "implied"), "root not bracketed");
    // At the money it is worth F · erf(σ√T / √8).
    call("ztSimpleQuoteSetValue", "price", 100 * std::erf(0.2 / std::sqrt(8.0)));
    EXPECT_CELLS_NEAR(call("ztQuoteValue", "implied"), {0.2}, 1e-6);
    call("ztSimpleQuoteSetValue", "price", 500);
    EXPECT_CELL_FAILS(call("ztQuoteValue", "implied"), "root not bracketed");
}

// A search runs strictly inside its range, and starts from a guess there; an end that gives the price answers whatever
// the guess. At the money a call is worth F · erf(s / √8), which reaches F, 100, at the end of the range, s = 24.
TEST_F(MarketCells, AnImpliedStdDevStartsFromAGuessInsideItsRange) {
    const double price = 100 * std::erf(0.2 / std::sqrt(8.0));
    // An option out of the money worth nothing has no deviation, and one worth its forward the largest.
    EXPECT_EQ(call("ztBlackFormulaImpliedStdDev", "Call", 110, 100, 0, 1, 0, 0), 0);
    EXPECT_EQ(call("ztBlackFormulaImpliedStdDev", "Call", 100, 100, 100, 1, 0, 30), 24);
    EXPECT_CELLS_NEAR(call("ztBlackFormulaImpliedStdDev", "Call", 100, 100, price, 1, 0, 0.05), {0.2}, 1e-6);
    expectRefusals({
        {"ztBlackFormulaImpliedStdDev",
         {"Call", 100, 100, price, 1, 0, 30},
         "argument 'Guess': 30 is not inside the search range: it must be above 0 and below 24"},
    });
    // A quote that answered at the end of the range searches from its own guess for the next price.
    create("ztSimpleQuote", "price", 100, 0);
    create("ztImpliedStdDevQuote", "implied", "call", 100, "price", 100, 0.3);
    EXPECT_EQ(call("ztQuoteValue", "implied"), 24);
    call("ztSimpleQuoteSetValue", "price", price);
    EXPECT_CELLS_NEAR(call("ztQuoteValue", "implied"), {0.2}, 1e-6);

    // A quote's Guess outside the range is made, answers at an end whatever the guess, and is refused by name where a
    // search has to start from it. The futures' options at the money on a rate of 4 are worth 4 · erf(s / √8).
    create("ztSimpleQuote", "futuresPrice", 4, 0);
    for (const double guess : {0.0, 24.0, 30.0}) {
        call("ztSimpleQuoteSetValue", "price", 100);
        call("ztSimpleQuoteSetValue", "futuresPrice", 4);
        const std::string given = create("ztImpliedStdDevQuote", "given" + std::to_string(guess), "call", 100, "price",
                                         100, guess),
                          futures = create("ztEurodollarFuturesImpliedStdDevQuote", "futures" + std::to_string(guess),
                                           96, "futuresPrice", "futuresPrice", 96, guess);
        EXPECT_EQ(call("ztQuoteValue", given), 24) << guess;
        EXPECT_EQ(call("ztQuoteValue", futures), 24) << guess;
        call("ztSimpleQuoteSetValue", "price", price);
        call("ztSimpleQuoteSetValue", "futuresPrice", price / 25);
        std::ostringstream refusal;
        refusal << "argument 'Guess': " << guess << " is not inside the search range: it must be above 0 and below 24";
        EXPECT_CELL_FAILS(call("ztQuoteValue", given), refusal.str());
        EXPECT_CELL_FAILS(call("ztQuoteValue", futures), refusal.str());
    }
}

// A root search stops once its bracket is narrower than the accuracy: one of 1 answers about its first guess.
TEST_F(MarketCells, AnImpliedStdDevRefusesAnAccuracyThatCannotFindIt) {
    create("ztSimpleQuote", "price", 100 * std::erf(0.2 / std::sqrt(8.0)), 0);
    const auto implied = [](const Value& accuracy) {
        return std::vector<Value>{"implied", "call", 100, "price", 100, 0.3, accuracy};
    };
    const auto futures = [](const Value& accuracy) {
        return std::vector<Value>{"futures", 96, "price", "price", 96, 0.3, accuracy};
    };
    expectRefusals({
        {"ztImpliedStdDevQuote", implied(0), "argument 'Accuracy': 0 is not an accuracy: it must be positive"},
        {"ztImpliedStdDevQuote", implied(-1e-8), "argument 'Accuracy': -1e-08 is not an accuracy"},
        {"ztImpliedStdDevQuote", implied(1), "argument 'Accuracy': 1 is not an accuracy"},
        {"ztImpliedStdDevQuote", implied(1e12), "at most 0.0001"},
        {"ztEurodollarFuturesImpliedStdDevQuote", futures(0), "argument 'Accuracy': 0 is not an accuracy"},
        {"ztEurodollarFuturesImpliedStdDevQuote", futures(1.1e-4), "argument 'Accuracy': 0.00011 is not"},
        {"ztBlackFormulaImpliedStdDev", {"Call", 100, 100, 7.9655675, 1, 0, 0.3, 0}, "argument 'Accuracy'"},
        {"ztBlackFormulaImpliedStdDev", {"Call", 100, 100, 7.9655675, 1, 0, 0.3, 1e12}, "argument 'Accuracy'"},
    });
    // At the money the call is worth F · erf(s / √8), here with s = 0.2.
    create("ztImpliedStdDevQuote", "coarsest", "call", 100, "price", 100, 0.3, 1e-4);
    EXPECT_CELLS_NEAR(call("ztQuoteValue", "coarsest"), {0.2}, 1e-4);
}

TEST_F(MarketCells, PortfolioBucketsEqualBumpAndReprice) {
    create("ztFRA", "fra", today + 186, serial(2015, 3, 16), "Long", 0.02, 1e6, "euribor", "curve");
    const auto npvAt = [&](double rate) {
        call("ztSimpleQuoteSetValue", "rate", rate);
        return call("ztInstrumentNPV", "fra").number();
    };
    const double up = npvAt(0.0301);
    const double down = npvAt(0.0299);
    const double base = npvAt(0.03);

    const Value buckets = call("ztBucketAnalysis", row({0.5, "rate"}), column({"fra", "fra"}), column({3, -1}));
    EXPECT_EQ(buckets.columns(), 2);
    EXPECT_CELLS_NEAR(buckets, {0.0, 2 * (up - down) / 0.0002}, 1e-4);
    EXPECT_CELLS_NEAR(call("ztBucketAnalysis", "rate", "fra", omitted, omitted, "oneside"), {(up - base) / 0.0001},
                      1e-4);
    EXPECT_EQ(call("ztInstrumentNPV", "fra"), base);
    EXPECT_CELL_FAILS(call("ztBucketAnalysis"), "argument 'SimpleQuote': none given");
    EXPECT_CELL_FAILS(call("ztBucketAnalysis", "rate", omitted, omitted, 1e-4, "Centered"),
                      "argument 'Instruments': none given: it is omitted or empty");
}

TEST_F(MarketCells, ParameterBucketsHaveOneRowPerQuote) {
    run(R"(x = ztSimpleQuote("x", 1, 0)
           y = ztSimpleQuote("y", 2, 0)
           void = ztSimpleQuote("void", , 0)
           handle = ztRelinkableHandleQuote("handle", y)
           gap = ztCompositeQuote("gap", x, y, "-"))");
    EXPECT_EQ(call("ztBucketAnalysisDelta", "y", row({"gap", "void"}), 0.5), column({-1, nullReal}));
    EXPECT_EQ(call("ztBucketAnalysisDelta2", row({"x", "handle"}), row({"gap", "y", 7}), 0.5),
              table({{1, 0, 0}, {-1, 1, 0}}));
    EXPECT_CELL_FAILS(call("ztBucketAnalysisDelta", "handle", "gap"),
                      "argument 'SimpleQuote': 'handle' is a relinkable handle linked to 'y', an object of class "
                      "SimpleQuote; it must be an object of class SimpleQuote, not a handle");
    EXPECT_CELL_FAILS(call("ztBucketAnalysisDelta2", "gap", "x"), "empty Handle cannot be dereferenced");
}

} // namespace
