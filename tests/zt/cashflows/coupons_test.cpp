/*
 * Tests fixed, Ibor and overnight coupons, the legs built from them and the pricers they use,
 * mostly against closed-form values. The shared fixture builds a flat curve at 3%, indexes that
 * forecast on it, a Black pricer on a flat volatility, and a four-period schedule whose first Ibor
 * fixing falls on the evaluation date. A leg builder turns a schedule and lists of terms into
 * coupons; a pricer is then attached where bounds or arrears fixing call for one, and rates are
 * read back. Coupons tell of changes through a notifier that those of one leg can share, so
 * listeners register with the notifier and not with the coupon. Tests that move the evaluation
 * date, store fixings or change a quote midway depend on the order of their steps.
 */
#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/fixedratecoupon.hpp"
#include "zt/cashflows/iborcoupon.hpp"
#include "zt/cashflows/iborcouponpricer.hpp"
#include "zt/cashflows/legoperations.hpp"
#include "zt/cashflows/overnightindexedcoupon.hpp"
#include "zt/cashflows/simplecashflow.hpp"
#include "zt/indexes/ibor/euribor.hpp"
#include "zt/indexes/ibor/overnight.hpp"
#include "zt/indexes/ibor/proxyibor.hpp"
#include "zt/instruments/vanillaswap.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/volatility/optionlet/constantoptionletvolatility.hpp"
#include "zt/termstructures/volatility/optionlet/strippedoptionlet.hpp"
#include "zt/termstructures/volatility/optionlet/strippedoptionletadapter.hpp"
#include "zt/termstructures/volatility/smilesection.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/termstructures/yield/piecewiseyieldcurve.hpp"
#include "zt/termstructures/yield/swaphelpers.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualactual.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <cmath>

namespace Zantor {
namespace {

using boost::make_shared;
using boost::shared_ptr;

// Gives a cash flow as the coupon type a test expects. A flow of another type throws
// std::bad_cast, so the cast is itself a check. The result is a bare reference: something else
// must keep the flow alive while it is used.
template <class T = FloatingRateCoupon>
T& as(const shared_ptr<CashFlow>& flow) {
    return dynamic_cast<T&>(*flow);
}

// The one convention serves both the inner dates and the end date, so under the default an end
// that falls on a holiday is moved. Tests that need a weekend end pass Unadjusted.
Schedule scheduleOf(Date start, Date end, Period tenor, BusinessDayConvention convention = ModifiedFollowing,
                    DateGeneration::Rule rule = DateGeneration::Backward) {
    return {start, end, tenor, TARGET(), convention, convention, rule, false};
}

class Coupons : public Testing::MarketTest {
protected:
    // Restates the fixture's curve in closed form, so that expected values do not come from the
    // curve under test. It is 1 at today.
    Real discount(Date date) const { return std::exp(-0.03 * (date - today) / 365.0); }
    // Returns the builder, not a leg, so that a test can add terms first. Each conversion to Leg
    // makes new coupons.
    IborLeg iborLeg() const { return IborLeg(semiannual, euribor).withNotionals(100.0); }
    // The leg is copied but its coupons are shared pointers, so the pricer is also set on the
    // coupons the caller holds.
    Leg priced(Leg leg) const {
        setCouponPricer(leg, pricer);
        return leg;
    }

    // The members below are initialised in the order they are declared, and later ones use earlier
    // ones: the curve comes before the indexes, the quote before the volatility and the pricer,
    // and the spot date before the schedule.
    const Handle<YieldTermStructure> curve{make_shared<FlatForward>(today, 0.03, Actual365Fixed())};
    const shared_ptr<IborIndex> euribor = make_shared<Euribor6M>(curve);
    const shared_ptr<OvernightIndex> eonia = make_shared<Eonia>(curve);
    // Kept apart from the volatility built on it so that a test can move the quote and see the
    // change reach coupons already priced.
    const shared_ptr<SimpleQuote> sigma = make_shared<SimpleQuote>(0.2);
    const Handle<OptionletVolatilityStructure> volatility{
        make_shared<ConstantOptionletVolatility>(0, TARGET(), Following, Handle<Quote>(sigma), Actual365Fixed())};
    const shared_ptr<IborCouponPricer> pricer = make_shared<BlackIborCouponPricer>(volatility);
    const Date spot{17, March, 2014};
    // Runs over 17 March and 17 September from 2014 to 2016, giving periods of 184, 181, 184 and
    // 182 days. The expected values below use these counts.
    const Schedule semiannual = scheduleOf(spot, spot + 2 * Years, 6 * Months);
};

TEST_F(Coupons, OnlyAFlowDueOnTheReferenceDateListensToTheFlags) {
    const SimpleCashFlow flow(1.0, today);
    // Before or after its date a flow is settled by the dates alone, so each flag here is the one
    // that would give the opposite answer if it were heeded.
    EXPECT_FALSE(flow.hasOccurred(today - 1, false));
    EXPECT_TRUE(flow.hasOccurred(today + 1, true));
    EXPECT_FALSE(flow.hasOccurred(today, true));
    EXPECT_TRUE(flow.hasOccurred());

    // Once set, this outranks the explicit false as long as the reference date is the evaluation
    // date. With the evaluation date moved back a day, the same call heeds its own argument again.
    Settings::instance().includeTodaysCashFlows() = true;
    EXPECT_FALSE(flow.hasOccurred(today, false));
    moveTo(today - 1);
    EXPECT_TRUE(flow.hasOccurred(today, false)) << "the override holds on the evaluation date only";

    EXPECT_FAILS(SimpleCashFlow(nullReal, Date()), "null date SimpleCashFlow");
    EXPECT_FAILS(SimpleCashFlow(nullReal, today), "null amount SimpleCashFlow");
}

// A coupon gives back its dates as they were given, at the ends of the span of dates, and its reference period as its
// accrual period where none was given.
TEST_F(Coupons, ACouponGivesBackItsDatesAsTheyWereGiven) {
    const Date first = Date::minDate();
    const Date last = Date::maxDate();
    // Offsets of a day or two keep the accrual dates apart from the reference dates, and the
    // ex-coupon date apart from the rest, so that a mix-up between them would show.
    const CouponPeriod given{.paymentDate = last,
                             .nominal = 100.0,
                             .accrualStartDate = first,
                             .accrualEndDate = last - 1,
                             .refPeriodStart = first + 1,
                             .refPeriodEnd = last,
                             .exCouponDate = last - 2};
    const FixedRateCoupon coupon(given, 0.01, Actual365Fixed());
    const CouponPeriod kept = coupon.period();
    EXPECT_EQ(kept.paymentDate, given.paymentDate);
    EXPECT_EQ(kept.nominal, given.nominal);
    EXPECT_EQ(kept.accrualStartDate, given.accrualStartDate);
    EXPECT_EQ(kept.accrualEndDate, given.accrualEndDate);
    EXPECT_EQ(kept.refPeriodStart, given.refPeriodStart);
    EXPECT_EQ(kept.refPeriodEnd, given.refPeriodEnd);
    EXPECT_EQ(coupon.exCouponDate(), given.exCouponDate);
    EXPECT_EQ(coupon.date(), last);

    const FixedRateCoupon plain(
        {.paymentDate = last, .nominal = 1.0, .accrualStartDate = first, .accrualEndDate = last}, 0.01,
        Actual365Fixed());
    EXPECT_EQ(plain.referencePeriodStart(), first);
    EXPECT_EQ(plain.referencePeriodEnd(), last);
    EXPECT_TRUE(plain.exCouponDate().isNull());
}

TEST_F(Coupons, FixedLegRepeatsShortListsAndMeasuresStubsAgainstAWholePeriod) {
    // The dates are 15 April 2014, 15 July 2014, 15 January 2015, 15 July 2015 and 15 September
    // 2015: a short period at either end and two whole ones between.
    const Schedule schedule(Date(15, April, 2014), Date(15, September, 2015), 6 * Months, TARGET(), Unadjusted,
                            Unadjusted, DateGeneration::Backward, false, Date(), Date(15, July, 2015));
    const Leg leg = FixedRateLeg(schedule)
                        .withNotionals({100.0, 50.0})
                        .withCouponRates({0.02, 0.04, 0.06}, ActualActual(ActualActual::ISMA));
    // The last notional and the last rate repeat once their lists run out. A whole period earns
    // half the yearly rate. The first stub earns 91 of the 181 days from 15 January to 15 July
    // 2014, the last 62 of the 184 days from 15 July 2015 to 15 January 2016.
    const Real expected[] = {100 * 0.01 * 91 / 181, 50 * 0.02, 50 * 0.03, 50 * 0.03 * 62 / 184};
    ASSERT_EQ(leg.size(), 4u);
    for (Size i = 0; i < leg.size(); ++i)
        EXPECT_NEAR(leg[i]->amount(), expected[i], 1e-13) << i;

    // A schedule that is a single stub could be completed on either side. The fixed leg reaches
    // back six months from the end, to 15 January, while the floating leg reaches forward from the
    // start, to 15 October.
    const Schedule stub = scheduleOf(Date(15, April, 2014), Date(15, July, 2014), 6 * Months);
    const Leg fixed = FixedRateLeg(stub).withNotionals(1.0).withCouponRates(0.02, Actual360());
    const Leg floating = IborLeg(stub, euribor).withNotionals(1.0);
    EXPECT_EQ(as<Coupon>(fixed[0]).referencePeriodStart(), Date(15, January, 2014));
    EXPECT_EQ(as<Coupon>(fixed[0]).referencePeriodEnd(), Date(15, July, 2014));
    EXPECT_EQ(as<Coupon>(floating[0]).referencePeriodEnd(), Date(15, October, 2014));

    EXPECT_FAILS(Leg(FixedRateLeg(stub)), "no coupon rates given");
    EXPECT_FAILS(Leg(FixedRateLeg(stub).withCouponRates(0.02, Actual360())), "no notional given");
    EXPECT_FAILS(Leg(FixedRateLeg(Schedule()).withNotionals(1.0).withCouponRates(0.02, Actual360())), "two dates");
}

TEST_F(Coupons, AFixedLegWithoutAPaymentCalendarPaysOnTheSchedulesCalendar) {
    // Ends on a Saturday, paid on the Monday after.
    const Schedule schedule = scheduleOf(Date(14, June, 2013), Date(14, June, 2014), 1 * Years, Unadjusted);
    // No payment calendar is named here, and an empty one is passed below. Both must fall back on
    // the schedule's calendar, or the payment would stay on the Saturday.
    const Leg fromTerms = fixedRateLeg(
        schedule, {.notionals = {360.0}, .couponRates = {FixedRateLegTerms::couponRate(0.1, Actual360())}});
    const Leg emptyCalendar =
        FixedRateLeg(schedule).withPaymentCalendar(Calendar()).withNotionals(360.0).withCouponRates(0.1, Actual360());
    for (const Leg* leg : {&fromTerms, &emptyCalendar}) {
        ASSERT_EQ(leg->size(), 1u);
        EXPECT_EQ(leg->front()->date(), Date(16, June, 2014));
        // 365 days at 10% on 360 over a 360-day year: 360 × 0.1 × 365 / 360 = 36.5. The accrual
        // still ends on the Saturday, so the two days to payment earn nothing.
        EXPECT_NEAR(leg->front()->amount(), 36.5, 1e-12) << "simply compounded";
    }
}

TEST_F(Coupons, AccruedInterestTurnsNegativeExCouponAndEndsAtZero) {
    const Date start(14, June, 2013);
    const Date end(14, June, 2014); // A Saturday: paid on the 16th, ex from the 9th.
    const auto builder = FixedRateLeg(scheduleOf(start, end, 1 * Years, Unadjusted))
                             .withNotionals(360.0)
                             .withCouponRates(0.1, Actual360());
    const Leg plain = builder;
    // Works on a copy of the builder, which leaves the terms of the plain leg as they were. Five
    // business days back from Monday the 16th is Monday the 9th, which is end - 5.
    const Leg ex = FixedRateLeg(builder).withExCouponPeriod(5 * Days, TARGET(), Preceding);

    // Interest grows by 0.1 a day. On the ex date 360 days have accrued, and the holder without
    // the coupon owes the rest: 36.0 - 36.5 = -0.5. The plain coupon keeps its full 36.5 from the
    // accrual end to the payment date, end + 2, and drops to zero the day after.
    const struct {
        Date date;
        Real plain, ex;
    } cases[] = {{start, 0.0, 0.0},    {end - 6, 35.9, 35.9}, {end - 5, 36.0, -0.5}, {end, 36.5, 0.0},
                 {end + 1, 36.5, 0.0}, {end + 2, 36.5, 0.0},  {end + 3, 0.0, 0.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(as<Coupon>(plain[0]).accruedAmount(c.date), c.plain, 1e-12) << c.date;
        EXPECT_NEAR(as<Coupon>(ex[0]).accruedAmount(c.date), c.ex, 1e-12) << c.date;
    }
    // From the ex date the coupon no longer counts towards the value for a buyer, yet it is still
    // the next flow to be paid and is reported in full.
    EXPECT_EQ(CashFlows::npv(ex, *curve, true, end - 5), 0.0);
    EXPECT_NEAR(CashFlows::nextCashFlowAmount(ex, true, end - 5), 36.5, 1e-12);
}

TEST_F(Coupons, AFloatingLegOnItsOwnCurveIsWorthTheDifferenceOfTwoDiscountFactors) {
    // Counting back from 20 May 2024 leaves a short first period, from 17 March to 20 May 2014.
    const Schedule withStub = scheduleOf(spot, Date(20, May, 2024), 6 * Months);
    // A coupon that forecasts over its own accrual period and pays at the end of it is worth
    // D(start) - D(end) per unit, so the sum telescopes. A stub forecast over a full six months
    // would break the equality.
    const Real expected = 100.0 * (discount(spot) - discount(withStub.endDate()));
    EXPECT_NEAR(CashFlows::npv(IborLeg(withStub, euribor).withNotionals(100.0), *curve, false), expected, 1e-12);
    EXPECT_NEAR(CashFlows::npv(OvernightLeg(withStub, eonia).withNotionals(100.0), *curve, false), expected, 1e-12);
}

TEST_F(Coupons, IborFixingIsStoredInThePastForecastInTheFutureAndEitherToday) {
    const Leg leg = iborLeg().withGearings(2.0).withSpreads(0.001);
    const FloatingRateCoupon& coupon = as(leg[0]);
    ASSERT_EQ(coupon.fixingDate(), today);
    // With no fixing stored for today the index forecasts on the curve, here over 184 days. The
    // gearing and the spread belong to the coupon's rate and are not in this figure.
    EXPECT_NEAR(coupon.indexFixing(), std::expm1(0.03 * 184 / 365) * 360 / 184, 1e-14);

    // Under this setting a fixing due today must be stored, so the same coupon now fails where it
    // forecast before.
    Settings::instance().enforcesTodaysHistoricFixings() = true;
    EXPECT_FAILS(coupon.rate(), "Missing Euribor6M Actual/360 fixing for March 13th, 2014");
    Settings::instance().enforcesTodaysHistoricFixings() = false;

    Testing::Listener listener(notifierOf(leg[0]));
    // The fixing date now lies in the past, where the curve is no substitute for a stored fixing.
    // The listener shows that a move of the evaluation date reaches the coupon's notifier.
    moveTo(today + 1);
    EXPECT_GT(listener.heard(), 0);
    EXPECT_FAILS(coupon.rate(), "Missing Euribor6M");

    moveTo(today);
    euribor->addFixing(today, 0.01);
    // Once stored, today's fixing replaces the forecast: 2 × 0.01 + 0.001 = 0.021. In the next
    // check 36 days of 360 have accrued, a tenth of a year.
    EXPECT_NEAR(coupon.amount(), 100 * 0.021 * 184 / 360, 1e-14);
    EXPECT_NEAR(coupon.accruedAmount(spot + 36), 100 * 0.021 * 0.1, 1e-14);
    EXPECT_NEAR(coupon.convexityAdjustment(), 0.0, 1e-17);
}

TEST_F(Coupons, ALegOnAProxyIndexForecastsAsTheProxyDoesOnTheCurveOfItsIndex) {
    const auto gearing = make_shared<SimpleQuote>(2.0);
    const auto proxyOf = [&](const shared_ptr<IborIndex>& underlying) {
        return make_shared<ProxyIbor>("Proxy", 6 * Months, 2, EURCurrency(), TARGET(), ModifiedFollowing, true,
                                      Actual360(), Handle<Quote>(gearing), underlying, makeQuoteHandle(0.001));
    };
    const Leg leg = IborLeg(semiannual, proxyOf(euribor)).withNotionals(100.0);
    // The periods are those of Euribor6M from each fixing: 2 × the forward on the flat curve + 0.001.
    const Integer days[] = {184, 181, 184, 182};
    ASSERT_EQ(leg.size(), 4u);
    // The leg is not rebuilt for the second gearing: its coupons must follow the quote inside the
    // proxy.
    for (Real g : {2.0, 0.5}) {
        gearing->setValue(g);
        Real npv = 0.0;
        for (Size i = 0; i < leg.size(); ++i) {
            const Rate expected = g * std::expm1(0.03 * days[i] / 365) * 360 / days[i] + 0.001;
            EXPECT_NEAR(as(leg[i]).rate(), expected, 1e-14) << i;
            npv += 100.0 * expected * days[i] / 360 * discount(leg[i]->date());
        }
        EXPECT_NEAR(CashFlows::npv(leg, *curve, false), npv, 1e-12);
    }

    // The proxy has no curve of its own, so the failure must name the underlying index in both
    // cases. The second coupon is read because its fixing lies in the future and has to be
    // forecast.
    const shared_ptr<IborIndex> curveless = make_shared<Euribor6M>();
    for (const shared_ptr<IborIndex>& index : {curveless, shared_ptr<IborIndex>(proxyOf(curveless))}) {
        const Leg unpriced = IborLeg(semiannual, index).withNotionals(1.0);
        EXPECT_FAILS(as(unpriced[1]).rate(), "null term structure set to this instance of Euribor6M Actual/360");
    }
}

TEST_F(Coupons, InArrearsNeedsAVolatilityAndEarnsAConvexityCorrection) {
    const Leg leg = iborLeg().inArrears();
    const FloatingRateCoupon& coupon = as(leg[0]);
    // A plain leg can be priced as built, but one in arrears gets no pricer by default. A pricer
    // without a volatility is accepted when set and fails only when the rate is asked.
    EXPECT_FAILS(coupon.rate(), "pricer not set");
    setCouponPricer(leg, make_shared<BlackIborCouponPricer>());
    EXPECT_FAILS(coupon.rate(), "missing optionlet volatility");

    setCouponPricer(leg, pricer);
    // Two business days before the period ends on 17 September. The index then runs over the
    // following 181 days, not over the coupon's own 184.
    ASSERT_EQ(coupon.fixingDate(), Date(15, September, 2014));
    const Time term = 181.0 / 360;
    const Rate forward = std::expm1(0.03 * 181 / 365) / term;
    EXPECT_NEAR(coupon.indexFixing(), forward, 1e-14);
    // The correction is F² σ² t τ / (1 + F τ), with σ² = 0.04 and the 186 days from today to the
    // fixing as t. With F near 0.0298 it comes to about 0.000009.
    EXPECT_NEAR(coupon.convexityAdjustment(), forward * forward * 0.04 * 186 / 365 * term / (1 + forward * term),
                1e-15);
}

// Built on the record of a coupon that is not in arrears, a coupon in arrears takes a record of its own terms, in the
// same group: it fixes at the end of its period and hears what the other hears.
TEST_F(Coupons, ACouponInArrearsOnTheRecordOfOneThatIsNotIsInArrears) {
    const Leg leg = iborLeg();
    const auto& advance = as<IborCoupon>(leg[0]);
    // A copy is changed, so the coupon it came from keeps its own terms, as the checks on it below
    // confirm.
    FloatingRateTerms terms = advance.terms();
    terms.inArrears = true;
    const IborCoupon arrears(advance.period(), euribor, terms);
    EXPECT_TRUE(arrears.isInArrears());
    EXPECT_FALSE(advance.isInArrears());
    EXPECT_EQ(arrears.fixingDate(), Date(15, September, 2014));
    EXPECT_EQ(advance.fixingDate(), Date(13, March, 2014));
    EXPECT_EQ(arrears.notifier(), advance.notifier());
    EXPECT_NE(&arrears.common(), &advance.common());
}

// Rests on min(R, K) + max(R, K) = R + K, which holds whatever the volatility. Under the negative
// gearing a cap on the coupon acts as a floor on the index, and the other way round, so both signs
// are run.
TEST_F(Coupons, CappedPlusFlooredAtOneLevelIsPlainPlusThatLevel) {
    for (const Real gearing : {1.5, -0.5}) {
        const IborLeg geared = iborLeg().withGearings(gearing).withSpreads(0.04);
        // Puts the strike on the index at 0.028 for either gearing: 1.5 gives a level of 0.082 and
        // -0.5 gives 0.026.
        const Rate level = gearing * 0.028 + 0.04;
        const Leg plain = geared;
        const Leg capped = priced(IborLeg(geared).withCaps(level));
        const Leg floored = priced(IborLeg(geared).withFloors(level));
        const Leg pinned = priced(IborLeg(geared).withCaps(level).withFloors(level));
        for (Size i = 0; i < plain.size(); ++i) {
            EXPECT_NEAR(as(capped[i]).rate() + as(floored[i]).rate(), as(plain[i]).rate() + level, 1e-14);
            // An option is worth at least what it would pay at the forward, so a capped rate
            // cannot exceed the lower of the cap and the plain rate.
            EXPECT_LE(as(capped[i]).rate(), std::min(level, as(plain[i]).rate()) + 1e-16);
            EXPECT_NEAR(as(pinned[i]).rate(), level, 1e-14);
        }
        EXPECT_FAILS(Leg(IborLeg(geared).withCaps(0.03).withFloors(0.05)),
                     "cap level (0.03) less than floor level (0.05)");
    }
}

// The forward stays positive under the lognormal law, so that a bound that the spread puts below zero on the index
// binds always, as a cap, or never, as a floor: a floor at zero over a positive spread is worth nothing.
TEST_F(Coupons, ABoundBelowZeroOnTheIndexBindsAlwaysOrNever) {
    const IborLeg spread = iborLeg().withSpreads(0.01);
    const Leg plain = spread;
    const Leg floored = priced(IborLeg(spread).withFloors(0.0));
    const Leg capped = priced(IborLeg(spread).withCaps(0.0));
    for (Size i = 0; i < plain.size(); ++i) {
        // Exact equality: the floor's strike on the index is 0.0 - 0.01 = -0.01, which a positive
        // forward never reaches, so nothing at all may be added to the plain rate.
        EXPECT_EQ(as(floored[i]).rate(), as(plain[i]).rate());
        EXPECT_NEAR(as(capped[i]).rate(), 0.0, 1e-16);
    }
}

// A bound at the spread strikes the index at zero, where the volatility plays no part: a smile quoted only above zero
// prices it, as it does a bound below the spread.
TEST_F(Coupons, ABoundAtZeroOnTheIndexAsksNoVolatility) {
    const std::vector<Date> dates{today + 1 * Years, today + 2 * Years, today + 3 * Years};
    // Both strikes, 0.01 and 0.02, are quoted at the three expiries, so the strikes tested here, 0
    // and -0.001, lie below the quoted range.
    const QuoteRows rows(dates.size(), makeQuoteHandles({0.3, 0.25}));
    const Handle<OptionletVolatilityStructure> smile(
        make_shared<StrippedOptionletAdapter>(boost::make_shared<StrippedOptionlet>(
            0, TARGET(), Following, euribor, dates, std::vector<Rate>{0.01, 0.02}, rows, Actual365Fixed())));
    const shared_ptr<IborCouponPricer> smiled = make_shared<BlackIborCouponPricer>(smile);
    const IborLeg spread = iborLeg().withSpreads(0.01);
    const Leg plain = spread;
    for (const Rate below : {0.0, 1e-3}) {
        Leg floored = IborLeg(spread).withFloors(0.01 - below);
        Leg capped = IborLeg(spread).withCaps(0.01 - below);
        setCouponPricer(floored, smiled);
        setCouponPricer(capped, smiled);
        for (Size i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(as(floored[i]).rate(), as(plain[i]).rate()) << below;
            EXPECT_NEAR(as(capped[i]).rate(), 0.01 - below, 1e-16) << below;
        }
    }
    // Above zero the smile is asked, and refuses a strike it does not quote.
    Leg above = IborLeg(spread).withFloors(0.015);
    setCouponPricer(above, smiled);
    EXPECT_FAILS(as(above[1]).rate(), "outside the curve domain");
}

TEST_F(Coupons, AnAtTheMoneyCapletIsBlacksAndFollowsTheVolatility) {
    // The temporary leg lasts until the end of the statement, which is as long as the reference
    // into it is used.
    const Rate forward = as(Leg(iborLeg())[3]).indexFixing();
    // The null entry leaves the first coupon without a cap, and the last entry repeats for the
    // other three. The cap equals the forward of the fourth coupon, so that one is exactly at the
    // money.
    const Leg leg = priced(iborLeg().withCaps({nullReal, forward}));
    const FloatingRateCoupon& coupon = as<CappedFlooredIborCoupon>(leg[3]);
    EXPECT_TRUE(boost::dynamic_pointer_cast<IborCoupon>(leg[0]));

    Testing::Listener listener(notifierOf(leg[3]));
    sigma->setValue(0.3);
    EXPECT_GT(listener.heard(), 0);
    const Real stdDev = 0.3 * std::sqrt((coupon.fixingDate() - today) / 365.0);
    // At the money Black's formula reduces to F (2 N(s / 2) - 1), which is F erf(s / √8) with s
    // the standard deviation to the fixing.
    const Rate caplet = forward * std::erf(stdDev / std::sqrt(8.0));
    EXPECT_NEAR(coupon.rate(), forward - caplet, 1e-14);
    // The call names no coupon: it relies on the rate just read, which left the pricer set up for
    // this one. The price is per unit of notional, discounted from the payment date.
    EXPECT_NEAR(pricer->capletPrice(forward), caplet * coupon.accrualPeriod() * discount(coupon.date()), 1e-14);
    EXPECT_NEAR(volatility->smileSection(coupon.fixingDate())->variance(0.05), stdDev * stdDev, 1e-14);
}

TEST_F(Coupons, AZeroGearingPaysTheBoundedSpreadInTheIndexsDayCount) {
    // The lists repeat their last entry, so the second and third coupons have zero gearing. A
    // spread of 0.02 is cut to the cap of 0.015, and one of 0.005 is raised to the floor of 0.01.
    // With no index left in them they are built as fixed coupons, and no pricer is set.
    const Leg leg = iborLeg().withGearings({1.0, 0.0}).withSpreads({0.0, 0.02, 0.005}).withFloors(0.01).withCaps(0.015);
    EXPECT_NEAR(as<FixedRateCoupon>(leg[1]).amount(), 100 * 0.015 * 181 / 360, 1e-13);
    EXPECT_EQ(as<FixedRateCoupon>(leg[2]).rate(), 0.01);
}

TEST_F(Coupons, ACouponOfAMixedLegOutlivesItsLegWithItsTermsIntact) {
    // Plain, spread-only, capped and plain again: three kinds of coupon in one leg.
    const auto shareOwner = [](const shared_ptr<CashFlow>& a, const shared_ptr<CashFlow>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    };
    // Declared outside the inner block so that they outlive the leg. What they point at must stay
    // valid through their own share of ownership.
    shared_ptr<CashFlow> last, capped;
    Real lastAmount = 0.0, cappedAmount = 0.0;
    {
        const Leg leg = priced(iborLeg().withGearings({1.0, 0.0, 1.0}).withCaps({nullReal, nullReal, 0.05, nullReal}));
        EXPECT_TRUE(shareOwner(leg[0], leg[1]) && shareOwner(leg[0], leg[3]));
        EXPECT_NO_THROW(as<FixedRateCoupon>(leg[1]));
        EXPECT_NO_THROW(as<CappedFlooredIborCoupon>(leg[2]));
        last = leg[3];
        capped = leg[2];
        lastAmount = last->amount();
        cappedAmount = capped->amount();
    }
    // The amounts are asked for again after the leg is gone, so a coupon that borrowed its terms
    // from the leg would fail here.
    EXPECT_EQ(last->amount(), lastAmount);
    EXPECT_EQ(capped->amount(), cappedAmount);
    EXPECT_EQ(as(last).accrualEndDate(), semiannual.endDate());
}

TEST_F(Coupons, FloatingLegChecksItsListsAndCanPayEverythingAtTheEnd) {
    const std::vector<Real> five(5, 1.0);
    EXPECT_FAILS(Leg(IborLeg(semiannual, euribor)), "no notional given");
    EXPECT_FAILS(Leg(iborLeg().withNotionals(five)), "too many nominals (5), only 4 required");
    EXPECT_FAILS(Leg(iborLeg().withFloors(five)), "too many floors (5), only 4 required");
    EXPECT_FAILS(Leg(iborLeg().inArrears().withZeroPayments()), "in-arrears and zero features are not compatible");

    // Six entries for four periods raise no error here, unlike the surplus notionals and floors
    // above. The first coupon takes the leading 0 and so fixes on the day it starts.
    const Leg zero = iborLeg().withZeroPayments().withFixingDays({0, 1, 1, 1, 1, 1});
    EXPECT_EQ(zero.front()->date(), semiannual.endDate());
    EXPECT_EQ(as(zero[0]).fixingDate(), spot);
}

TEST_F(Coupons, PricersAreDealtOutInOrderToTheCouponsThatTakeThem) {
    Leg leg = iborLeg();
    leg.push_back(make_shared<SimpleCashFlow>(1.0, spot));
    leg.push_back(Leg(OvernightLeg(semiannual, eonia).withNotionals(1.0)).front());
    const auto other = make_shared<BlackIborCouponPricer>();
    // The last pricer repeats for the Ibor coupons left over, so the fourth has the second pricer.
    // The simple flow at position 4 is passed over, and the overnight coupon at position 5 is left
    // without one.
    setCouponPricers(leg, {other, pricer});
    EXPECT_EQ(as(leg[0]).pricer(), other);
    EXPECT_EQ(as(leg[3]).pricer(), pricer);
    EXPECT_FALSE(as(leg[5]).pricer());

    EXPECT_FAILS(setCouponPricer(leg, nullptr), "pricer not compatible with Ibor coupon");
    EXPECT_FAILS(setCouponPricers({}, {pricer}), "no cashflows");
    EXPECT_FAILS(setCouponPricers(leg, {}), "no pricers given");
    // The list is checked against the size of the leg: more pricers than flows is an error, while
    // fewer is not.
    EXPECT_FAILS(setCouponPricers({leg[0]}, {other, pricer}),
                 "mismatch between leg size (1) and number of pricers (2)");
}

TEST_F(Coupons, APricerChangeTellsEveryNotifierThoughTheObserversOfOneFail) {
    // An observer that throws when told, to show what becomes of the notifications still due after
    // it.
    struct Failing : Observer {
        void update() override { ZT_FAIL("stale"); }
    } failing;
    Leg leg = iborLeg();
    const Leg other = iborLeg();
    // Joins two legs built separately, whose coupons therefore hang on two notifiers. The
    // assertion below guards this, since with a single notifier the test would show nothing.
    leg.insert(leg.end(), other.begin(), other.end());
    failing.registerWith(notifierOf(leg.front()));
    Testing::Listener listener(notifierOf(leg.back()));
    ASSERT_NE(notifierOf(leg.front()), notifierOf(leg.back()));

    // The error is passed on only after the work is done: the last coupon has its new pricer and
    // the second notifier has spoken. It speaks once, not once for each of its four coupons.
    EXPECT_FAILS(setCouponPricer(leg, pricer), "stale");
    EXPECT_EQ(listener.heard(), 1);
    EXPECT_EQ(as(leg.back()).pricer(), pricer);
    EXPECT_FAILS(as(leg.front()).setPricer(nullptr), "stale");
}

// Turns the question whether registering with a pointer to T compiles into a value, so that a call
// that must not compile can still be tested.
template <class T>
concept canRegisterWith = requires(Observer& observer, const shared_ptr<T>& pointer) {
    observer.registerWith(pointer);
};

TEST_F(Coupons, RegisteringWithACouponInsteadOfItsNotifierFails) {
    // Through the coupon's own types it does not compile; through a cash flow or a coupon it fails and changes nothing.
    static_assert(!canRegisterWith<IborCoupon> && !canRegisterWith<FloatingRateCoupon>);
    static_assert(canRegisterWith<CashFlow> && canRegisterWith<FixedRateCoupon>);
    Leg leg = iborLeg();
    Testing::Listener listener(notifierOf(leg.front()));
    const shared_ptr<Coupon> coupon = boost::dynamic_pointer_cast<Coupon>(leg.back());
    // The static type here is CashFlow, so only a check at run time can tell that this flow does
    // not notify.
    EXPECT_FAILS(listener.registerWith(leg.front()), "never notifies: register with its notifier");
    EXPECT_FAILS(listener.registerWith(coupon), "never notifies: register with its notifier");
    // A fixed coupon is no concern: it never changes.
    const Leg fixed = FixedRateLeg(semiannual).withNotionals(100.0).withCouponRates(0.02, Actual360());
    EXPECT_TRUE(listener.registerWith(fixed.front()));

    setCouponPricer(leg, pricer);
    // A single notification, from the one registration that succeeded: the refused ones left
    // nothing behind.
    EXPECT_EQ(listener.heard(), 1);
}

TEST_F(Coupons, TheRateOfAPlainCouponLeavesItsPricerAsItWas) {
    // All plain Ibor legs share one pricer, which may be set up for a coupon when another is priced.
    const Leg leg = iborLeg();
    FloatingRateCouponPricer& shared = *as(leg[1]).pricer();
    // Sets the pricer up for the second coupon by hand. Reading the third must not replace that
    // state; their periods of 181 and 184 days give different rates, so a change would show.
    shared.initialize(as(leg[1]));
    const Rate first = shared.swapletRate();
    const Real firstPrice = shared.swapletPrice();
    EXPECT_NE(as(leg[2]).rate(), first);
    EXPECT_EQ(shared.swapletRate(), first);
    EXPECT_EQ(shared.swapletPrice(), firstPrice);
    EXPECT_EQ(first, as(leg[1]).rate());
}

TEST_F(Coupons, APricerMayAlsoServeTheHelpersOfTheCurveItReads) {
    const auto helper = boost::make_shared<SwapRateHelper>(
        makeQuoteHandle(0.02), SwapConventions{2 * Years, TARGET(), Annual, Following, Actual360()}, *euribor);
    // The swap inside the curve's helper now uses the pricer that also serves the leg read from
    // the curve.
    setCouponPricer(helper->swap()->floatingLeg(), pricer);
    const Handle<YieldTermStructure> fitted(boost::make_shared<PiecewiseYieldCurve>(
        YieldCurveTraits::Discount, LogLinear(), today, PiecewiseYieldCurve::Helpers{helper}, Actual360()));
    const Leg leg = priced(IborLeg(semiannual, make_shared<Euribor6M>(fitted)).withNotionals(1.0).withSpreads(0.01));

    // If this call is the first to need the curve, the fit reprices the helper's swap through the
    // same pricer in the middle of it. The rate must still be this coupon's own, its fixing plus
    // 0.01, as the next line checks against the curve once fitted.
    const Rate whileFitting = as(leg[1]).rate();
    EXPECT_NEAR(whileFitting, as(leg[1]).indexFixing() + 0.01, 1e-16);
}

TEST_F(Coupons, ASeasonedOvernightCouponCompoundsItsFixingsAndForecastsTheRest) {
    const Date thursday(6, March, 2014);
    const Date end(18, March, 2014);
    const OvernightIndexedCoupon coupon({end, 100.0, thursday, end}, eonia, 2.0, 0.001);
    // Turns compound growth over the coupon's 12 days into a yearly rate, then applies the gearing
    // of 2 and the spread of 0.001.
    const auto rateOf = [](Real growth) { return 2.0 * (growth - 1.0) * 360 / 12 + 0.001; };
    EXPECT_EQ(coupon.fixingDate(), end - 1);
    EXPECT_FAILS(coupon.rate(), "Missing EoniaON Actual/360 fixing for March 6th, 2014");

    Real growth = 1.0;
    // Stores a fixing and compounds it into the expected growth. The nights count the days until
    // the next business day, so the Friday fixings of the 7th and the 14th each earn three.
    const auto fix = [&](Integer day, Rate rate, Integer nights) {
        eonia->addFixing(Date(day, March, 2014), rate);
        growth *= 1.0 + rate * nights / 360;
    };
    fix(6, 0.010, 1);
    fix(7, 0.020, 3);
    fix(10, 0.015, 1);
    fix(11, 0.012, 1);
    fix(12, 0.011, 1);
    // Fixings are stored up to the 12th, so the curve covers the rest from today, where the
    // discount factor is 1. Once today's fixing is in, the forecast starts a day later.
    EXPECT_NEAR(coupon.rate(), rateOf(growth / discount(end)), 1e-13);
    fix(13, 0.05, 1);
    EXPECT_NEAR(coupon.rate(), rateOf(growth * discount(today + 1) / discount(end)), 1e-13);

    // Another index object without a curve. It finds the fixings stored through the first one and
    // fails only at the part still to be forecast.
    const OvernightIndexedCoupon curveless({end, 100.0, thursday, end}, make_shared<Eonia>(), 2.0, 0.001);
    EXPECT_FAILS(curveless.rate(), "null term structure set to this instance of EoniaON");
    fix(14, 0.03, 3);
    fix(17, 0.04, 1);
    // At the end date the whole period is in the past and its fixings are stored, so the coupon
    // needs no curve. The nights add up to 12: 1 + 3 + 1 + 1 + 1 + 1 + 3 + 1.
    moveTo(end);
    EXPECT_NEAR(curveless.rate(), rateOf(growth), 1e-13);

    // The period runs from Saturday the 15th to Sunday the 16th, with no business day in it to fix
    // on.
    EXPECT_FAILS(OvernightIndexedCoupon({end, 1.0, today + 2, today + 3}, eonia), "degenerate schedule");
}

TEST_F(Coupons, AnOvernightIndexWithALagFixesBeforeEachNight) {
    const auto lagged = make_shared<OvernightIndex>("Lagged", 1, EURCurrency(), TARGET(), Actual360());
    const Date monday(10, March, 2014);
    // With a lag of one day Monday night earns Friday's fixing and Tuesday night earns Monday's.
    // Over 360 days these are 0.036 / 360 = 0.0001 and 0.072 / 360 = 0.0002 a night.
    lagged->addFixing(monday - 3, 0.036);
    lagged->addFixing(monday, 0.072);
    const OvernightIndexedCoupon coupon({monday + 2, 1.0, monday, monday + 2}, lagged);
    EXPECT_NEAR(coupon.amount(), 1.0001 * 1.0002 - 1.0, 1e-15);
    // The coupon reports its last fixing, which with the lag is Monday's although the last night
    // starts on Tuesday.
    EXPECT_EQ(coupon.fixingDate(), monday);
}

} // namespace
} // namespace Zantor
