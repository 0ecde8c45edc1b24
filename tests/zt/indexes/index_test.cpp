/*
 * Checks how interest rate indexes find a fixing, which dates they accept and which conventions
 * the ready-made ones carry. The fixture builds an index on a flat curve held by a relinkable
 * handle, and forecasts are compared with closed forms worked out from the same flat rate. A
 * fixing dated before today comes from a history that indexes share by name, while a future one is
 * forecast from the curve. Listeners count notifications, so several tests also check that a
 * change of quote, curve, history or date reaches the objects that depend on it.
 */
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

// The messages expected below put today at Thursday 13 March 2014, which makes today - 5 Saturday
// 8 March. Members are initialised in the order they are declared, so the curve has to stay above
// the index built on it.
class Indexes : public Testing::MarketTest {
protected:
    boost::shared_ptr<YieldTermStructure> flat(Rate rate) const {
        return boost::make_shared<FlatForward>(today, rate, Actual360());
    }

    RelinkableHandle<YieldTermStructure> curve{flat(0.03)};
    const boost::shared_ptr<IborIndex> euribor = boost::make_shared<Euribor6M>(curve);
    const Date saturday = today - 5;
};

// Growth over the period is exp(rate × t), and the simple rate that pays as much is (growth − 1) /
// t: 3 % over 184 days gives t = 0.5111 and about 3.023 %. expm1 keeps the digits that would be
// lost by subtracting 1 from a number close to 1. The day count must not be zero, since t is the
// divisor.
Rate simpleRate(Rate continuousRate, Integer days) {
    const Time t = days / 360.0;
    return std::expm1(continuousRate * t) / t;
}

// One string holds the conventions, so a single comparison checks them together. The last part is
// added when the flag is set, so an expected text without it also checks that the flag is off.
std::string describe(const IborIndex& index) {
    std::ostringstream text;
    text << index.name() << "; " << index.currency() << "; " << index.fixingDays() << "; "
         << index.businessDayConvention() << (index.endOfMonth() ? "; end of month" : "");
    return text.str();
}

// The floating index is given by its name, which already tells family, tenor and day count.
std::string describe(const SwapIndex& index) {
    std::ostringstream text;
    text << index.name() << "; " << index.fixingDays() << "; " << index.fixingCalendar() << "; "
         << index.fixedLegTenor() << "; " << index.iborIndex()->name();
    return text.str();
}

} // namespace

TEST_F(Indexes, FixingIsStoredInThePastAndForecastInTheFuture) {
    // Two business days after Thursday 13 March pass over the weekend to Monday 17 March, where
    // the interest period starts.
    const Rate forecast = simpleRate(0.03, 184); // 17 March to 17 September
    EXPECT_NEAR(euribor->fixing(today), forecast, 1e-14);
    // A past date does not fall back on the curve: without a stored fixing it fails.
    EXPECT_FAILS(euribor->fixing(today - 1), "Missing Euribor6M Actual/360 fixing for March 12th, 2014");
    EXPECT_FAILS(euribor->fixing(saturday), "Fixing date March 8th, 2014 is not valid");
    EXPECT_FAILS(euribor->valueDate(saturday), "March 8th, 2014 is not a valid fixing date");
    // With this set, today is treated like a past date, so the forecast that answered above is
    // refused until a fixing is stored.
    Settings::instance().enforcesTodaysHistoricFixings() = true;
    EXPECT_FAILS(euribor->fixing(today), "Missing");

    euribor->addFixings(std::vector{today - 1, today, today + 1}, std::vector{0.01, 0.02, 0.04});
    EXPECT_EQ(euribor->fixing(today - 1), 0.01);
    EXPECT_EQ(euribor->fixing(today), 0.02);
    EXPECT_NEAR(euribor->fixing(today, true), forecast, 1e-14);
    // The 0.04 stored for tomorrow is ignored: a future date is forecast whatever the history
    // holds.
    EXPECT_NEAR(euribor->fixing(today + 1), forecast, 1e-14);

    // The clone has an empty curve handle but the same name, so it still finds today's stored
    // fixing and fails where a forecast is needed.
    const auto withoutCurve = euribor->clone({});
    EXPECT_EQ(withoutCurve->fixing(today), 0.02);
    EXPECT_FAILS(withoutCurve->fixing(today + 1), "null term structure set to this instance of Euribor6M Actual/360");
}

// Each refused batch opens with an entry that would be accepted by itself, so code that stored
// entries while still checking them would leave a trace in the history.
TEST_F(Indexes, RejectedFixingsChangeNothing) {
    Listener listener(euribor);
    euribor->addFixing(saturday - 1, 0.01);
    const std::vector<Real> before{0.01};
    // The first row forces overwriting, which does not excuse an invalid date. The third repeats a
    // date inside the batch, so duplicates must be looked for among the new entries as well as the
    // stored ones.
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
    // The one notification comes from the first addFixing; the four refused batches send none.
    EXPECT_EQ(listener.heard(), 1);

    // A value within rounding of the stored one is the same fixing; a forced one replaces it, the later of two wins.
    euribor->addFixings(std::vector{saturday - 1, today}, std::vector{std::nextafter(0.01, 1.0), 0.03});
    euribor->addFixings(std::vector{today, today}, std::vector{0.04, 0.05}, true);
    // The comparison is exact, so it also shows that 0.01 was kept and not replaced by its
    // neighbour one rounding step up.
    EXPECT_EQ(euribor->timeSeries().values(), (std::vector{0.01, 0.05}));
    EXPECT_EQ(listener.heard(), 2);
}

// Both indexes have the same name apart from case, although currency and fixing days differ, so
// the name without regard to case decides which history is used. Clearing must empty that history
// for both and leave them joined, as the second fixing shows.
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
    // The five are two added fixings, one clearing, the new curve and the new date.
    EXPECT_EQ(listener.heard(), 5);
}

TEST_F(Indexes, NamedIborIndexesHaveTheirMarketConventions) {
    const auto libor = [](const char* code, Period tenor) {
        return describe(*LiborFamily(Currency(code)).index(tenor));
    };
    // The number of settlement days picks the tenor in the name: 1 gives TN, 2 gives SN and 3
    // gives 1D.
    const auto daily = [](const char* code, Natural days) {
        return describe(*LiborFamily(Currency(code)).dailyIndex(days));
    };
    // Tenors are normalised in the name: 7 days print as 1W and 12 months as 1Y, so the next name
    // is Euribor365 followed by 1Y. The cases of days or weeks roll by Following, while those of
    // months or a year use Modified Following and keep to the month end.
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
    // A Friday that is a holiday in the United States but not in London: the three-month index can
    // fix on it, the daily one cannot.
    const Date independenceDay(4, July, 2014);
    const auto dollar = LiborFamily(USDCurrency()).index(3 * Months)->clone(curve);
    EXPECT_TRUE(dollar->isValidFixingDate(independenceDay));
    EXPECT_FALSE(LiborFamily(USDCurrency()).dailyIndex(0)->isValidFixingDate(independenceDay));
    // Two London days after 2 July give 4 July, which the home calendar moves to Monday 7 July.
    // From 3 July the count passes the weekend and reaches the 7th directly.
    EXPECT_EQ(dollar->valueDate(independenceDay - 2), Date(7, July, 2014));
    EXPECT_EQ(dollar->valueDate(independenceDay - 1), Date(7, July, 2014));
    EXPECT_EQ(dollar->maturityDate(Date(4, April, 2014)), Date(7, July, 2014));

    // A Thursday on which TARGET is closed and London is open. The euro index counts its two days
    // on TARGET, so a fixing on 29 April settles on 2 May, with 30 April as the first day.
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
    // One notification each for the gearing, the spread and the underlying fixing, after which the
    // proxy gives 2 × 0.01 + 0.001 = 0.021.
    EXPECT_EQ(listener.heard(), 3);
    EXPECT_NEAR(proxy->fixing(today), 0.021, 1e-16);
}

TEST_F(Indexes, BmaFixesOncePerWeek) {
    const auto bma = boost::make_shared<BMAIndex>(curve);
    std::vector<Date> fixingDates;
    for (Date date(16, December, 2013); date < Date(13, January, 2014); ++date)
        if (bma->isValidFixingDate(date))
            fixingDates.push_back(date);
    // Fixings fall on Wednesdays; 25 December and 1 January are Wednesdays and holidays, so those
    // two weeks fix on Thursday.
    EXPECT_EQ(fixingDates,
              (std::vector<Date>{{18, December, 2013}, {26, December, 2013}, {2, January, 2014}, {8, January, 2014}}));

    EXPECT_EQ(bma->maturityDate(today), today + 7);
    // Growth runs on the curve's Actual/360 but is annualised over 7 / 365, so simpleRate, which
    // uses 360 for both, would not do.
    EXPECT_NEAR(bma->fixing(today + 6), std::expm1(0.03 * 7 / 360) * 365 / 7, 1e-13);

    Listener listener(bma);
    // The fixing is stored through a temporary index without a curve, and still reaches the
    // listener on the other one through the shared history.
    BMAIndex().addFixing(today - 1, 0.001);
    EXPECT_EQ(listener.heard(), 1);
    EXPECT_EQ(bma->fixing(today - 1), 0.001);
    EXPECT_FAILS(BMAIndex().fixing(today + 6), "null term structure set to this instance of BMA");
}

TEST_F(Indexes, SwapIndexFixesAtTheParRate) {
    // Two annual 30/360 coupons from 17 March 2014, against a floating leg worth P(start) − P(end).
    const auto discount = [](Integer days) { return std::exp(-0.03 * days / 360); };
    // Discounting from the start date instead of today is enough, because the common factor
    // P(start) cancels. The second year contains 29 February 2016, hence 731 days; the rate comes
    // to about 3.09 %.
    const Rate par = (1.0 - discount(731)) / (discount(365) + discount(731));

    RelinkableHandle<YieldTermStructure> discounting;
    const auto index = makeSwapIndex(SwapIndexFamily::EuriborSwapIsdaFixA, 2 * Years, curve, discounting);
    // An explicit but empty discounting handle is an error until it is linked; the index does not
    // discount on its forecasting curve instead.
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
    // The five-year index has no discounting curve and its floating index no forecasting curve.
    // Cloning first changes the tenor, then supplies one curve for both uses, which leads to the
    // same par rate.
    const auto clone = selfDiscounted.clone(2 * Years)->clone(curve);
    EXPECT_FALSE(clone->exogenousDiscount());
    EXPECT_NEAR(clone->fixing(today), par, 1e-14);
    // Having once been given a discounting handle, even an empty one, the index keeps it through a
    // later clone that names just a forecasting curve.
    EXPECT_FAILS(clone->clone(curve, {})->clone(curve)->fixing(today), "discounting term structure handle is empty");
}

TEST_F(Indexes, NamedSwapIndexesHaveTheirMarketConventions) {
    using enum SwapIndexFamily;
    // Sterling appears twice because its terms change with length: one year pays annually against
    // three months, two years pays every six months against six months.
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
    // A year may have 365 or 366 days, so 365 days cannot be ranked against it and the terms that
    // depend on length cannot be chosen.
    EXPECT_FAILS(makeSwapIndex(EuriborSwapIfrFix, 365 * Days), "undecidable comparison between");
}
