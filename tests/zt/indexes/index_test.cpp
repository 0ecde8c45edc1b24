#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/indexes/bmaindex.hpp"
#include "zt/indexes/ibor/euribor.hpp"
#include "zt/indexes/ibor/libor.hpp"
#include "zt/indexes/ibor/overnight.hpp"
#include "zt/indexes/ibor/proxyibor.hpp"
#include "zt/indexes/namedswapindex.hpp"
#include "zt/instruments/vanillaswap.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/termstructures/yield/interpolatedyieldcurve.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <cmath>
#include <sstream>

using namespace Zantor;
using Testing::Listener;

namespace {

class Indexes : public Testing::MarketTest {
protected:
    boost::shared_ptr<YieldTermStructure> flat(Rate rate) const {
        return boost::make_shared<FlatForward>(today, rate, Actual360());
    }

    /// A business day on or before two days before `start`.
    static Date fixingBefore(Date start) { return TARGET().adjust(start - 2, Preceding); }
    /// `count` periods of 91 days that follow one another from two days after today, as along a leg.
    std::vector<IborIndex::Forecast> periodsFromSpot(Integer count) const {
        const Date start = today + 2;
        std::vector<IborIndex::Forecast> forecasts;
        for (Integer i = 0; i < count; ++i)
            forecasts.push_back({fixingBefore(start + 91 * i), start + 91 * i, start + 91 * (i + 1), 91 / 360.0});
        return forecasts;
    }

    RelinkableHandle<YieldTermStructure> curve{flat(0.03)};
    const boost::shared_ptr<IborIndex> euribor = boost::make_shared<Euribor6M>(curve);
    const Date saturday = today - 5;
};

/// Forecasts laid out in the two columns that a batch reads.
struct ForecastColumns {
    explicit ForecastColumns(std::span<const IborForecast> forecasts) {
        for (const IborForecast& forecast : forecasts) {
            dates.push_back({forecast.fixingDate, forecast.start, forecast.end});
            times.push_back(forecast.time);
        }
    }
    operator IborForecasts() const { return {dates, times}; }

    std::vector<IborForecastDates> dates;
    std::vector<Time> times;
};

Rate simpleRate(Rate continuousRate, Integer days) {
    const Time t = days / 360.0;
    return std::expm1(continuousRate * t) / t;
}

std::string describe(const IborIndex& index) {
    std::ostringstream text;
    text << index.name() << "; " << index.currency() << "; " << index.fixingDays() << "; "
         << index.businessDayConvention() << (index.endOfMonth() ? "; end of month" : "");
    return text.str();
}

std::string describe(const SwapIndex& index) {
    std::ostringstream text;
    text << index.name() << "; " << index.fixingDays() << "; " << index.fixingCalendar() << "; "
         << index.fixedLegTenor() << "; " << index.iborIndex()->name();
    return text.str();
}

} // namespace

TEST_F(Indexes, FixingIsStoredInThePastAndForecastInTheFuture) {
    const Rate forecast = simpleRate(0.03, 184); // 17 March to 17 September
    EXPECT_NEAR(euribor->fixing(today), forecast, 1e-14);
    EXPECT_FAILS(euribor->fixing(today - 1), "Missing Euribor6M Actual/360 fixing for March 12th, 2014");
    EXPECT_FAILS(euribor->fixing(saturday), "Fixing date March 8th, 2014 is not valid");
    EXPECT_FAILS(euribor->valueDate(saturday), "March 8th, 2014 is not a valid fixing date");
    Settings::instance().enforcesTodaysHistoricFixings() = true;
    EXPECT_FAILS(euribor->fixing(today), "Missing");

    euribor->addFixings(std::vector{today - 1, today, today + 1}, std::vector{0.01, 0.02, 0.04});
    EXPECT_EQ(euribor->fixing(today - 1), 0.01);
    EXPECT_EQ(euribor->fixing(today), 0.02);
    EXPECT_NEAR(euribor->fixing(today, true), forecast, 1e-14);
    EXPECT_NEAR(euribor->fixing(today + 1), forecast, 1e-14);

    const auto withoutCurve = euribor->clone({});
    EXPECT_EQ(withoutCurve->fixing(today), 0.02);
    EXPECT_FAILS(withoutCurve->fixing(today + 1), "null term structure set to this instance of Euribor6M Actual/360");
}

TEST_F(Indexes, RejectedFixingsChangeNothing) {
    Listener listener(euribor);
    euribor->addFixing(saturday - 1, 0.01);
    const std::vector<Real> before{0.01};
    const struct {
        std::vector<Date> dates;
        std::vector<Real> values;
        bool forceOverwrite;
        const char* message;
    } refused[] = {
        {{saturday - 1, saturday, today - 1},
         {0.05, 0.0123, 0.02},
         true,
         "At least one invalid fixing provided: Saturday March 8th, 2014, 0.0123"},
        {{today - 1, saturday - 1},
         {0.02, 0.03},
         false,
         "At least one duplicated fixing provided: March 7th, 2014, 0.03 while 0.01 value is already present"},
        {{today - 1, today - 1},
         {0.02, 0.03},
         false,
         "At least one duplicated fixing provided: March 12th, 2014, 0.03 while 0.02 value is already present"},
        {{today - 1, Date()}, {0.02, 0.03}, false, ""},
    };
    for (const auto& [dates, values, force, message] : refused) {
        SCOPED_TRACE(message);
        EXPECT_FAILS(euribor->addFixings(dates, values, force), message);
        EXPECT_EQ(euribor->timeSeries().dates(), std::vector{saturday - 1});
        EXPECT_EQ(euribor->timeSeries().values(), before);
    }
    EXPECT_EQ(listener.heard(), 1);

    // A value within rounding of the stored one is the same fixing; a forced one replaces it, the later of two wins.
    euribor->addFixings(std::vector{saturday - 1, today}, std::vector{std::nextafter(0.01, 1.0), 0.03});
    euribor->addFixings(std::vector{today, today}, std::vector{0.04, 0.05}, true);
    EXPECT_EQ(euribor->timeSeries().values(), (std::vector{0.01, 0.05}));
    EXPECT_EQ(listener.heard(), 2);
}

TEST_F(Indexes, IndexesOfOneNameKeepSharingFixingsAfterAClear) {
    IborIndex shouting("EURIBOR", 6 * Months, 0, USDCurrency(), TARGET(), Following, false, Actual360());
    Listener listener(euribor);
    shouting.addFixing(today - 1, 0.01);
    EXPECT_EQ(euribor->fixing(today - 1), 0.01);
    shouting.clearFixings();
    EXPECT_TRUE(euribor->timeSeries().empty());
    shouting.addFixing(today - 1, 0.02);
    EXPECT_EQ(euribor->fixing(today - 1), 0.02);
    curve.linkTo(flat(0.04));
    moveTo(today + 1);
    EXPECT_EQ(listener.heard(), 5);
}

TEST_F(Indexes, NamedIborIndexesHaveTheirMarketConventions) {
    const auto libor = [](const char* code, Period tenor) {
        return describe(*LiborFamily(Currency(code)).index(tenor));
    };
    const auto daily = [](const char* code, Natural days) {
        return describe(*LiborFamily(Currency(code)).dailyIndex(days));
    };
    EXPECT_EQ(describe(Euribor(7 * Days)), "Euribor1W Actual/360; EUR; 2; Following");
    EXPECT_EQ(describe(Euribor365(12 * Months)),
              "Euribor3651Y Actual/365 (Fixed); EUR; 2; Modified Following; end of month");
    EXPECT_EQ(describe(Eonia()), "EoniaON Actual/360; EUR; 0; Following");
    EXPECT_EQ(describe(Sonia()), "SoniaON Actual/365 (Fixed); GBP; 0; Following");
    EXPECT_EQ(libor("EUR", 2 * Weeks), "EURLibor2W Actual/360; EUR; 2; Following");
    EXPECT_EQ(libor("GBP", 3 * Months), "GBPLibor3M Actual/365 (Fixed); GBP; 0; Modified Following; end of month");
    EXPECT_EQ(libor("JPY", 1 * Weeks), "JPYLibor1W Actual/360; JPY; 2; Following");
    EXPECT_EQ(daily("EUR", 1), "EURLiborTN Actual/360; EUR; 1; Following");
    EXPECT_EQ(daily("USD", 2), "USDLiborSN Actual/360; USD; 2; Following");
    EXPECT_EQ(daily("CHF", 3), "CHFLibor1D Actual/360; CHF; 3; Following");

    EXPECT_FAILS(Euribor(10 * Days), "for daily tenors (1W3D) dedicated DailyTenor constructor must be used");
    EXPECT_FAILS(Libor("X", 3 * Months, 2, EURCurrency(), TARGET(), Actual360()), "dedicated EurLibor constructor");
    EXPECT_FAILS(libor("AUD", 3 * Months), "Unhandled currency AUD");
}

TEST_F(Indexes, LiborFixesInLondonAndSettlesAtHome) {
    const Date independenceDay(4, July, 2014);
    const auto dollar = LiborFamily(USDCurrency()).index(3 * Months)->clone(curve);
    EXPECT_TRUE(dollar->isValidFixingDate(independenceDay));
    EXPECT_FALSE(LiborFamily(USDCurrency()).dailyIndex(0)->isValidFixingDate(independenceDay));
    EXPECT_EQ(dollar->valueDate(independenceDay - 2), Date(7, July, 2014));
    EXPECT_EQ(dollar->valueDate(independenceDay - 1), Date(7, July, 2014));
    EXPECT_EQ(dollar->maturityDate(Date(4, April, 2014)), Date(7, July, 2014));

    const Date labourDay(1, May, 2014);
    const EURLibor euro(1 * Months);
    EXPECT_EQ(euro.valueDate(labourDay), Date(5, May, 2014));
    EXPECT_EQ(euro.valueDate(labourDay - 2), Date(2, May, 2014));
    EXPECT_EQ(euro.maturityDate(Date(1, April, 2014)), Date(2, May, 2014));
    EXPECT_EQ(euro.clone(curve)->valueDate(labourDay - 2), labourDay);
    EXPECT_FAILS(euro.valueDate(saturday), "Fixing date March 8th, 2014 is not valid");
}

TEST_F(Indexes, ProxyFollowsGearingAndSpread) {
    const auto gearing = boost::make_shared<SimpleQuote>(1.0);
    const auto spread = boost::make_shared<SimpleQuote>(0.0);
    const auto proxy =
        boost::make_shared<ProxyIbor>("Proxy", 6 * Months, 2, EURCurrency(), TARGET(), Following, false, Actual360(),
                                      Handle<Quote>(gearing), euribor, Handle<Quote>(spread));
    Listener listener(proxy);
    gearing->setValue(2.0);
    spread->setValue(0.001);
    euribor->addFixing(today, 0.01);
    EXPECT_EQ(listener.heard(), 3);
    EXPECT_NEAR(proxy->fixing(today), 0.021, 1e-16);
}

TEST_F(Indexes, ABatchOfForecastsGivesEachFixingWhatItWouldAlone) {
    // Periods that follow one another, as along a leg, more than a batch holds, and others that do not: two of one
    // fixing with periods of their own, one that starts where another started, a long one between them.
    std::vector<IborIndex::Forecast> forecasts = periodsFromSpot(70);
    const Date once = fixingBefore(today + 32);
    forecasts.push_back({once, today + 32, today + 95, 63 / 360.0});
    forecasts.push_back({once, today + 32, today + 214, 182 / 360.0});
    forecasts.push_back({once, today + 32, today + 3000, 2968 / 360.0});
    forecasts.push_back({once, today + 214, today + 32 + 1000, 818 / 360.0});
    curve.linkTo(boost::make_shared<InterpolatedDiscountCurve>(
        std::vector{today, today + 400, today + 4000, today + 9000}, std::vector{1.0, 0.98, 0.8, 0.6}, Actual360()));
    const auto proxy =
        boost::make_shared<ProxyIbor>("Proxy", 6 * Months, 2, EURCurrency(), TARGET(), Following, false, Actual360(),
                                      makeQuoteHandle(2.0), euribor, makeQuoteHandle(0.001));
    for (const IborIndex* index :
         {static_cast<const IborIndex*>(euribor.get()), static_cast<const IborIndex*>(proxy.get())}) {
        std::vector<Rate> batch(forecasts.size());
        index->forecastFixings(ForecastColumns(forecasts), batch);
        for (Size i = 0; i < forecasts.size(); ++i) {
            const IborIndex::Forecast& f = forecasts[i];
            EXPECT_EQ(batch[i], index->forecastFixing(f.fixingDate, f.start, f.end, f.time))
                << index->name() << " " << i;
        }
    }
    // Euribor's is the simple rate over the period given.
    std::vector<Rate> batch(forecasts.size());
    euribor->forecastFixings(ForecastColumns(forecasts), batch);
    const Real growth = curve->discount(today + 32) / curve->discount(today + 3000);
    EXPECT_NEAR(batch[72], (growth - 1.0) / (2968 / 360.0), 1e-15);
    std::vector<Rate> tooFew(2);
    EXPECT_FAILS(euribor->forecastFixings(ForecastColumns(forecasts), tooFew),
                 "cannot give 74 forecasts in room for 2");
    const ForecastColumns columns(forecasts);
    EXPECT_FAILS(IborForecasts(columns.dates, std::span(columns.times).first(3)),
                 "cannot match 3 forecast times with 74 forecasts");
}

// Factors that a caller has read go with the forecasts at their places: one of the forecasting curve serves where its
// date is the end of its forecast's period or the start of the next, and no other does. The wrong factors here are
// at dates that no period ends on, or on another curve, or for a proxy index, which forecasts otherwise.
TEST_F(Indexes, ABatchOfForecastsTakesOnlyTheFactorsOfItsCurveThatFitItsPeriods) {
    std::vector<IborIndex::Forecast> forecasts = periodsFromSpot(140);
    forecasts.push_back({fixingBefore(today + 32), today + 32, today + 214, 182 / 360.0});
    curve.linkTo(boost::make_shared<InterpolatedDiscountCurve>(
        std::vector{today, today + 400, today + 4000, today + 16000}, std::vector{1.0, 0.98, 0.8, 0.4}, Actual360()));
    const auto proxy =
        boost::make_shared<ProxyIbor>("Proxy", 6 * Months, 2, EURCurrency(), TARGET(), Following, false, Actual360(),
                                      makeQuoteHandle(2.0), euribor, makeQuoteHandle(0.001));
    // Every third date, or the 100th alone, is a day past its period's end, with a factor that is far off.
    std::vector<Date> dates[2];
    std::vector<DiscountFactor> read[2];
    for (Size i = 0; i < forecasts.size(); ++i) {
        for (Size k = 0; k < 2; ++k) {
            const bool off = k == 0 ? i % 3 == 1 : i == 100;
            dates[k].push_back(forecasts[i].end + (off ? 1 : 0));
            read[k].push_back(off ? 0.5 : curve->discount(dates[k].back()));
        }
    }
    const auto other = flat(0.03);
    const std::vector<DiscountFactor> wrong(forecasts.size(), 0.5);
    // At the ends of the periods, and along them but for the last, which the caller then does not say: two periods at a
    // time, and a last one alone when they are odd in number.
    std::vector<Date> ends;
    std::vector<DiscountFactor> atEnds;
    for (const IborIndex::Forecast& forecast : forecasts) {
        ends.push_back(forecast.end);
        atEnds.push_back(curve->discount(forecast.end));
    }
    const ReadDiscounts cases[] = {
        {curve.currentLink().get(), dates[0], read[0]},
        {curve.currentLink().get(), dates[1], read[1]},
        {curve.currentLink().get(), ends, atEnds},
        {curve.currentLink().get(), std::span(ends).first(140), std::span(atEnds).first(140), true},
        {curve.currentLink().get(), std::span(ends).first(139), std::span(atEnds).first(139), true},
        {curve.currentLink().get(), std::span(ends).first(1), std::span(atEnds).first(1), true},
        {other.get(), dates[0], wrong},
        {},
    };
    for (const IborIndex* index :
         {static_cast<const IborIndex*>(euribor.get()), static_cast<const IborIndex*>(proxy.get())}) {
        for (Size c = 0; c < std::size(cases); ++c) {
            const auto some = std::span(forecasts).first(cases[c].curve ? cases[c].dates.size() : forecasts.size());
            std::vector<Rate> batch(some.size());
            index->forecastFixings(ForecastColumns(some), batch, cases[c]);
            for (Size i = 0; i < some.size(); ++i) {
                const IborIndex::Forecast& f = some[i];
                EXPECT_EQ(batch[i], index->forecastFixing(f.fixingDate, f.start, f.end, f.time))
                    << index->name() << " " << c << " " << i;
            }
        }
    }
    // The proxy's forecasts are its own: twice Euribor's over the index's tenor, and a spread.
    std::vector<Rate> batch(forecasts.size());
    proxy->forecastFixings(ForecastColumns(forecasts), batch, cases[0]);
    EXPECT_EQ(batch[5], 2.0 * euribor->fixing(forecasts[5].fixingDate) + 0.001);
    std::vector<Rate> results(forecasts.size());
    EXPECT_FAILS(euribor->forecastFixings(ForecastColumns(forecasts), results,
                                          {cases[0].curve, std::span(dates[0]).first(3), read[0]}),
                 "cannot match 3 discount factors with 141 forecasts");
}

#ifndef NDEBUG
// A caller that vouches that its factors go along the periods spares the batch comparing them; a debug build checks
// the word where it is taken, for a period that ends off its factor's date and for one that starts off the end of the
// one before it.
TEST_F(Indexes, ABatchChecksInDebugBuildsThatItsPeriodsGoAlongAsItsCallerSays) {
    const std::vector<IborIndex::Forecast> along = periodsFromSpot(6);
    std::vector<Date> ends;
    std::vector<DiscountFactor> atEnds;
    for (const IborIndex::Forecast& forecast : along) {
        ends.push_back(forecast.end);
        atEnds.push_back(curve->discount(forecast.end));
    }
    std::vector<Rate> batch(along.size());
    euribor->forecastFixings(ForecastColumns(along), batch, {curve.currentLink().get(), ends, atEnds, true});
    EXPECT_EQ(batch[3], euribor->forecastFixing(along[3].fixingDate, along[3].start, along[3].end, along[3].time));
    std::vector<Date> offEnd = ends;
    offEnd[4] += 1;
    std::vector<IborIndex::Forecast> offStart = along;
    offStart[2].start -= 1;
    const std::pair<std::vector<IborIndex::Forecast>, std::vector<Date>> wrong[] = {{along, offEnd}, {offStart, ends}};
    for (const auto& [forecasts, dates] : wrong)
        EXPECT_DEATH(euribor->forecastFixings(ForecastColumns(forecasts), batch,
                                              {curve.currentLink().get(), dates, atEnds, true}),
                     "the forecast periods go along the factors read");
}
#endif

TEST_F(Indexes, BmaFixesOncePerWeek) {
    const auto bma = boost::make_shared<BMAIndex>(curve);
    std::vector<Date> fixingDates;
    for (Date date(16, December, 2013); date < Date(13, January, 2014); ++date)
        if (bma->isValidFixingDate(date))
            fixingDates.push_back(date);
    EXPECT_EQ(fixingDates,
              (std::vector<Date>{{18, December, 2013}, {26, December, 2013}, {2, January, 2014}, {8, January, 2014}}));

    EXPECT_EQ(bma->maturityDate(today), today + 7);
    EXPECT_NEAR(bma->fixing(today + 6), std::expm1(0.03 * 7 / 360) * 365 / 7, 1e-13);

    Listener listener(bma);
    BMAIndex().addFixing(today - 1, 0.001);
    EXPECT_EQ(listener.heard(), 1);
    EXPECT_EQ(bma->fixing(today - 1), 0.001);
    EXPECT_FAILS(BMAIndex().fixing(today + 6), "null term structure set to this instance of BMA");
}

TEST_F(Indexes, SwapIndexFixesAtTheParRate) {
    // Two annual 30/360 coupons from 17 March 2014, against a floating leg worth P(start) − P(end).
    const auto discount = [](Integer days) { return std::exp(-0.03 * days / 360); };
    const Rate par = (1.0 - discount(731)) / (discount(365) + discount(731));

    RelinkableHandle<YieldTermStructure> discounting;
    const auto index = makeSwapIndex(SwapIndexFamily::EuriborSwapIsdaFixA, 2 * Years, curve, discounting);
    EXPECT_FAILS(index->fixing(today), "discounting term structure handle is empty");
    Listener listener(index);
    discounting.linkTo(flat(0.03));
    EXPECT_EQ(listener.heard(), 1);
    EXPECT_NEAR(index->fixing(today), par, 1e-14);
    EXPECT_EQ(index->maturityDate(today + 4), Date(17, March, 2016));
    EXPECT_EQ(index->underlyingSwap(today), index->underlyingSwap(today));
    EXPECT_FAILS(index->underlyingSwap(Date()), "null fixing date");

    const SwapIndex selfDiscounted("Own", 5 * Years, 2, EURCurrency(), TARGET(), 1 * Years, ModifiedFollowing,
                                   index->dayCounter(), euribor->clone({}));
    const auto clone = selfDiscounted.clone(2 * Years)->clone(curve);
    EXPECT_FALSE(clone->exogenousDiscount());
    EXPECT_NEAR(clone->fixing(today), par, 1e-14);
    EXPECT_FAILS(clone->clone(curve, {})->clone(curve)->fixing(today), "discounting term structure handle is empty");
}

TEST_F(Indexes, NamedSwapIndexesHaveTheirMarketConventions) {
    using enum SwapIndexFamily;
    const struct {
        SwapIndexFamily family;
        Integer years;
        const char* terms;
    } cases[] = {
        {EuriborSwapIsdaFixB, 1, "EuriborSwapIsdaFixB1Y 30/360 (Bond Basis); 2; TARGET; 1Y; Euribor3M Actual/360"},
        {EurLiborSwapIfrFix, 2, "EurLiborSwapIfrFix2Y 30/360 (Bond Basis); 2; TARGET; 1Y; EURLibor6M Actual/360"},
        {ChfLiborSwapIsdaFix, 5, "ChfLiborSwapIsdaFix5Y 30/360 (Bond Basis); 2; TARGET; 1Y; CHFLibor6M Actual/360"},
        {GbpLiborSwapIsdaFix, 1,
         "GbpLiborSwapIsdaFix1Y Actual/365 (Fixed); 0; London stock exchange; 1Y; GBPLibor3M Actual/365 (Fixed)"},
        {GbpLiborSwapIsdaFix, 2,
         "GbpLiborSwapIsdaFix2Y Actual/365 (Fixed); 0; London stock exchange; 6M; GBPLibor6M Actual/365 (Fixed)"},
        {JpyLiborSwapIsdaFixPm, 1,
         "JpyLiborSwapIsdaFixPm1Y Actual/Actual (ISDA); 2; TARGET; 6M; JPYLibor6M Actual/360"},
        {UsdLiborSwapIsdaFixAm, 10,
         "UsdLiborSwapIsdaFixAm10Y 30/360 (Bond Basis); 2; US government bond market; 6M; USDLibor3M Actual/360"},
    };
    for (const auto& [family, years, terms] : cases)
        EXPECT_EQ(describe(*makeSwapIndex(family, years * Years)), terms);
    EXPECT_FAILS(makeSwapIndex(EuriborSwapIfrFix, 365 * Days), "undecidable comparison between");
}
