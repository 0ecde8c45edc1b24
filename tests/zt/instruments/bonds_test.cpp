/*
 * Prices bonds, asset swaps and a basket of Italian government bonds, and compares the results
 * with figures worked out by hand from a flat curve. One rate quote drives that curve, which feeds
 * both the bond engine and the floating index, so setting the quote or moving the date must be
 * felt in the values that follow. The asset swap and basket fixtures build on the bond fixture and
 * reuse its quote, curve and index. Expected values that read the quote have to be computed while
 * it holds the rate they are meant for.
 */
#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/iborcoupon.hpp"
#include "zt/cashflows/iborcouponpricer.hpp"
#include "zt/cashflows/simplecashflow.hpp"
#include "zt/indexes/ibor/euribor.hpp"
#include "zt/instruments/assetswap.hpp"
#include "zt/instruments/bonds/btp.hpp"
#include "zt/instruments/bonds/rendistato.hpp"
#include "zt/instruments/bonds/zerocouponbond.hpp"
#include "zt/pricingengines/bond/bondfunctions.hpp"
#include "zt/pricingengines/bond/discountingbondengine.hpp"
#include "zt/pricingengines/swap/discountingswapengine.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/volatility/optionlet/constantoptionletvolatility.hpp"
#include "zt/termstructures/yield/bondhelpers.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/termstructures/yield/piecewiseyieldcurve.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/calendars/nullcalendar.hpp"
#include "zt/time/daycounters/actualactual.hpp"
#include "zt/time/daycounters/actualfixed.hpp"
#include "zt/time/daycounters/thirty360.hpp"

#include <cmath>

namespace {

using namespace Zantor;
using boost::shared_ptr;

// On 30/360 a whole year between like dates counts as exactly 1, which keeps annual coupons at
// round amounts such as 5.0 or 6.0.
const DayCounter bondBasis = Thirty360(Thirty360::BondBasis);

// Dates are laid out backward from the end, so a broken period falls at the start. The default
// calendar has no holidays, which leaves the dates where they are; with another calendar they roll
// to the following business day.
Schedule every(Period tenor, Date start, Date end, const Calendar& calendar = NullCalendar()) {
    return {start, end, tenor, calendar, Following, Following, DateGeneration::Backward, false};
}

// These flows carry an amount and a date but no nominal or accrual period, so a bond made from
// them cannot work out its notional from its leg.
Leg legOfAmounts(std::initializer_list<std::pair<Real, Date>> payments) {
    Leg leg;
    for (const auto& [amount, date] : payments)
        leg.push_back(boost::make_shared<SimpleCashFlow>(amount, date));
    return leg;
}

/// A flat curve at 3 %, and a bond of 1,000,000 with five coupons of 5 % to come, each on 20 June.
struct Bonds : Testing::MarketTest {
    // The engine and the bond are members declared further down, but members are initialised
    // before this body runs, so both exist here.
    Bonds() { seasoned->setPricingEngine(engine); }

    // The quote is read on each call, so the result follows rate->setValue.
    DiscountFactor discount(Date date) const { return std::exp(-rate->value() * (date - today) / 365.0); }

    /// What the seasoned bond's flows are worth today, per 100.
    Real seasonedValue() const {
        Real value = 100.0 * discount(maturity);
        // Dates are used as they stand, weekends included: 20 June 2015 is a Saturday, but the
        // bond pays unadjusted.
        for (Integer year = 2014; year <= 2018; ++year)
            value += 5.0 * discount(Date(20, June, year));
        return value;
    }

    // Two TARGET business days after Thursday 13 March, which is where the seasoned bond settles.
    const Date spot{17, March, 2014};
    const Date maturity{20, June, 2018};
    // From 20 June 2013 to 17 March 2014 there are 8 months and 27 days, or 267 days on 30/360,
    // giving about 3.708 per 100.
    const Real seasonedAccrued = 5.0 * 267 / 360;

    const shared_ptr<SimpleQuote> rate = boost::make_shared<SimpleQuote>(0.03);
    // A reference date given as 0 days from the evaluation date makes this curve move with moveTo,
    // unlike one built on a fixed date. It takes the quote at construction, so the quote must be
    // declared first.
    const shared_ptr<YieldTermStructure> flat =
        boost::make_shared<FlatForward>(0, TARGET(), Handle<Quote>(rate), Actual365Fixed());
    const Handle<YieldTermStructure> curve{flat};
    const shared_ptr<PricingEngine> engine = boost::make_shared<DiscountingBondEngine>(curve);
    const shared_ptr<Euribor> euribor = boost::make_shared<Euribor6M>(curve);
    const shared_ptr<Bond> seasoned = boost::make_shared<FixedRateBond>(
        BondTerms{.settlementDays = 2, .faceAmount = 1.0e6, .paymentConvention = Unadjusted},
        every(1 * Years, Date(20, June, 2012), maturity), std::vector{0.05}, bondBasis, TARGET());
};

// The nominals cover three of the four years, and the last one, 40, carries on into the fourth.
// The step of 1e-14 is taken as rounding, not as a change of notional, so three distinct levels
// remain: 100, 40 and 0.
TEST_F(Bonds, TheNotionalFollowsTheCouponsNominals) {
    const Schedule schedule = every(1 * Years, today, today + 4 * Years);
    const auto couponsOn = [&](std::vector<Real> nominals) -> Leg {
        return FixedRateLeg(schedule).withNotionals(nominals).withCouponRates(0.06, bondBasis);
    };
    const Bond bond(0, NullCalendar(), Date(), couponsOn({100.0, 100.0 + 1e-14, 40.0}));

    EXPECT_EQ(bond.notionals(), (std::vector{100.0, 40.0, 0.0}));
    EXPECT_EQ(bond.notional(schedule[2] - 1), 100.0);
    // On the repayment date itself the reduced notional already applies.
    EXPECT_EQ(bond.notional(schedule[2]), 40.0);
    EXPECT_FALSE(bond.isTradable(schedule[4]));
    // The drop from 100 to 40 adds a repayment of 60 right after the second coupon, and the last
    // 40 follows the fourth.
    const Real amounts[] = {6.0, 6.0, 60.0, 2.4, 2.4, 40.0};
    ASSERT_EQ(bond.cashflows().size(), std::size(amounts));
    for (Size i = 0; i < std::size(amounts); ++i)
        EXPECT_NEAR(bond.cashflows()[i]->amount(), amounts[i], 1e-12) << i;
    // Half a year at 6 % on the remaining 40 is 1.2, quoted per 100 of that notional as 3.0.
    EXPECT_NEAR(bond.accruedAmount(schedule[2] + 6 * Months), 3.0, 1e-12);

    EXPECT_FAILS(bond.redemption(), "multiple redemption cash flows given");
    EXPECT_FAILS(Bond(0, NullCalendar(), Date(), couponsOn({40.0, 100.0})), "increasing coupon notionals");
    // The issue date equals the first payment date here, and equality is already refused.
    EXPECT_FAILS(Bond(0, NullCalendar(), schedule[1], couponsOn({100.0})), "must be earlier than first payment date");
    EXPECT_FAILS(Bond(0, NullCalendar(), Date(), legOfAmounts({{1.0, spot}})), "no coupons provided");
}

TEST_F(Bonds, ACompleteLegKeepsItsLastFlowAsTheRedemption) {
    // The leg is given out of date order. Its last flow, 50 after 30 days, stays last as the
    // redemption although it is paid first, while the other two are sorted, so the flow of 1.0
    // comes to the front. Maturity is the latest date found, 90 days out, and settlement waits for
    // the issue date.
    const Bond bond(2, TARGET(), 50.0, Date(), today + 20,
                    legOfAmounts({{2.0, today + 90}, {1.0, today + 60}, {50.0, today + 30}}));
    EXPECT_EQ(bond.cashflows().front()->amount(), 1.0);
    EXPECT_EQ(bond.redemption()->amount(), 50.0);
    EXPECT_EQ(bond.maturityDate(), today + 90);
    EXPECT_EQ(bond.settlementDate(), today + 20);

    // A bond without flows can be built and is worth zero even with no engine set, but whatever
    // needs a flow to work on, such as a price, a helper or an asset swap, refuses it.
    const Bond empty(2, TARGET(), 50.0, maturity, Date(), Leg());
    EXPECT_EQ(empty.NPV(), 0.0);
    EXPECT_FAILS(empty.cleanPrice(), "bond with no cashflows!");
    EXPECT_FAILS(BondHelper(makeQuoteHandle(100.0), empty), "bond with no cashflows!");
    EXPECT_FAILS(AssetSwap(true, boost::make_shared<Bond>(empty), 100.0, 100.0, 1.0, euribor, 0.0, {}, Date(), false),
                 "empty bond leg");
}

TEST_F(Bonds, AParBondHasTheTextbookFigures) {
    // The face of 250 shows that the figures below are per 100 and do not grow with the amount.
    const FixedRateBond bond({.faceAmount = 250.0}, every(1 * Years, today, today + 10 * Years), {0.05}, bondBasis);
    const InterestRate yield(0.05, bondBasis, Compounded, Annual);
    EXPECT_NEAR(BondFunctions::cleanPrice(bond, yield), 100.0, 1e-11);
    // For a par bond this is 1.05 / 0.05 × (1 − 1.05^-10) = 8.107822 years. Dividing by 1.05 gives
    // the modified figure, 7.721735, which is also the annuity, so one basis point on 100 is worth
    // 0.07721735.
    EXPECT_NEAR(BondFunctions::duration(bond, yield, Duration::Macaulay), 8.107822, 1e-6);
    EXPECT_NEAR(BondFunctions::duration(bond, yield, Duration::Modified), 7.721735, 1e-6);
    EXPECT_NEAR(BondFunctions::convexity(bond, yield), 74.99768, 1e-5);
    EXPECT_NEAR(BondFunctions::bps(bond, yield), 0.07721735, 1e-8);
}

TEST_F(Bonds, PricesAreForwardToSettlementAndPerHundred) {
    // NPV is a cash amount as of today, on a face of 1,000,000 and so 10,000 times the value per
    // 100. A price is per 100 as of settlement, hence the division by the discount to spot, and is
    // clean once accrued interest is taken off.
    const Real clean = seasonedValue() / discount(spot) - seasonedAccrued;
    EXPECT_NEAR(seasoned->NPV(), 1.0e4 * seasonedValue(), 1e-8);
    EXPECT_NEAR(seasoned->cleanPrice(), clean, 1e-11);
    EXPECT_NEAR(BondFunctions::cleanPrice(*seasoned, *flat), clean, 1e-11);
    // With no price given, this is the coupon rate that reproduces the curve's own price, so the
    // bond's 5 % comes back.
    EXPECT_NEAR(BondFunctions::atmRate(*seasoned, *flat), 0.05, 1e-14);

    // Below a flat curve, the continuous yield is the curve's rate plus the z-spread.
    rate->setValue(0.042);
    const Real cheap = seasonedValue() / discount(spot) - seasonedAccrued;
    EXPECT_NEAR(seasoned->cleanPrice(), cheap, 1e-11);
    // The rate goes back to 3 % before the spread is solved: the price was made at 4.2 %, and the
    // gap of 1.2 % must come out as the z-spread.
    rate->setValue(0.03);
    EXPECT_NEAR(BondFunctions::yield(*seasoned, cheap, Actual365Fixed(), Continuous, Annual), 0.042, 1e-10);
    EXPECT_NEAR(BondFunctions::zSpread(*seasoned, cheap, flat, Continuous, Annual), 0.012, 1e-10);
    EXPECT_NEAR(BondFunctions::cleanPrice(*seasoned, flat, 0.012, Continuous, Annual), cheap, 1e-10);
}

TEST_F(Bonds, AFlowOnTheSettlementDateIsTheSellers) {
    const Date sunday(16, March, 2014);
    // The bond matures on a Sunday and pays on Monday 17 March, which is also its settlement date.
    // The redemption is per 100 of face, so the payment is 200 × 1.015 = 203.
    ZeroCouponBond zero({.settlementDays = 2, .faceAmount = 200.0, .redemption = 101.5}, TARGET(), sunday);
    EXPECT_EQ(zero.maturityDate(), sunday);
    // The payment on the settlement date does not go to the buyer, which leaves a price of zero,
    // while figures that need a tradable bond fail.
    EXPECT_EQ(zero.cleanPrice(), 0.0);
    EXPECT_FAILS(BondFunctions::accruedAmount(zero), "non tradable at March 17th, 2014 (maturity being March 16th");
    EXPECT_FAILS(BondFunctions::cleanPrice(zero, *flat), "2014 settlement date (maturity being");

    zero.setPricingEngine(boost::make_shared<DiscountingBondEngine>(curve, true));
    EXPECT_NEAR(zero.NPV(), 203.0 * discount(spot), 1e-12);
    EXPECT_EQ(zero.settlementValue(), 0.0);
    // On the payment day the two engines part: the one built with true still counts the flow due
    // that day, the default one leaves it out.
    moveTo(spot);
    EXPECT_EQ(zero.NPV(), 203.0);
    zero.setPricingEngine(engine);
    EXPECT_EQ(zero.NPV(), 0.0);
    zero.setPricingEngine(boost::make_shared<DiscountingBondEngine>(Handle<YieldTermStructure>()));
    EXPECT_FAILS(zero.NPV(), "discounting term structure handle is empty");
}

TEST_F(Bonds, AnExCouponBondAccruesBackwards) {
    const FixedRateBond bond({}, every(1 * Years, Date(19, March, 2013), Date(19, March, 2015)), {0.06}, bondBasis,
                             Calendar(), {.period = 7 * Days, .calendar = NullCalendar()});
    // Going ex seven days before 19 March means 12 March, which is past. The coming coupon stays
    // with the seller, so the buyer is owed the six days left in the period: −6 × 6 / 360 = −0.1.
    // The clean price then counts just the payment of March 2015 and rises by that 0.1.
    EXPECT_NEAR(bond.accruedAmount(), -0.1, 1e-12);
    EXPECT_NEAR(BondFunctions::cleanPrice(bond, *flat), 106.0 * discount(Date(19, March, 2015)) + 0.1, 1e-11);
}

TEST_F(Bonds, AFloaterIsWorthParAndFollowsItsCoupons) {
    const Schedule schedule = every(6 * Months, spot, spot + 3 * Years, TARGET());
    // This curve has its own fixed 3 %, apart from the rate quote, so raising the quote later
    // lifts the forecast coupons but not the discounting.
    const auto discounting = boost::make_shared<DiscountingBondEngine>(
        Handle<YieldTermStructure>(boost::make_shared<FlatForward>(today, 0.03, Actual365Fixed())));
    FloatingRateBond plain({.settlementDays = 2}, schedule, euribor);
    // A leg holds shared pointers, so this bond and the plain one pay through the same coupon
    // objects.
    Bond onLeg(2, TARGET(), 100.0, Date(), Date(), plain.cashflows());
    FloatingRateBond capped({.settlementDays = 2}, schedule, euribor, {.caps = {0.035}});
    for (Bond* bond : std::initializer_list<Bond*>{&plain, &onLeg, &capped})
        bond->setPricingEngine(discounting);
    EXPECT_NEAR(plain.cleanPrice(), 100.0, 1e-11);
    EXPECT_NEAR(onLeg.cleanPrice(), 100.0, 1e-11);

    EXPECT_FAILS(capped.cleanPrice(), "pricer not set");
    // At almost no volatility a 3.5 % cap above forward rates near 3 % costs nothing, and the
    // capped bond is worth par. At 30 % the cap given away to the issuer has a value, which lowers
    // the price.
    const auto volatility = boost::make_shared<SimpleQuote>(1e-4);
    const Handle<OptionletVolatilityStructure> surface(boost::make_shared<ConstantOptionletVolatility>(
        0, TARGET(), Following, Handle<Quote>(volatility), Actual365Fixed()));
    setCouponPricer(capped.cashflows(), boost::make_shared<BlackIborCouponPricer>(surface));
    EXPECT_NEAR(capped.cleanPrice(), 100.0, 1e-11);
    volatility->setValue(0.3);
    EXPECT_LT(capped.cleanPrice(), 99.5);

    rate->setValue(0.04);
    // One point more of coupon for three years, discounted at an unchanged 3 %, adds a little
    // under 3 to the price.
    EXPECT_GT(onLeg.cleanPrice(), 102.5);
    EXPECT_EQ(onLeg.cleanPrice(), plain.cleanPrice());

    // Each bond keeps one record of its flows between valuations, and makes it again once its coupons take another
    // pricer, after which it is valued as a bond built with that pricer.
    const LegRecord& kept = plain.cashflowRecord();
    EXPECT_EQ(&plain.cashflowRecord(), &kept);
    setCouponPricer(plain.cashflows(), boost::make_shared<BlackIborCouponPricer>(surface));
    // The old record is examined before the next call to cashflowRecord, which makes a new one;
    // the reference is not used after that.
    EXPECT_FALSE(kept.isCurrent());
    EXPECT_TRUE(plain.cashflowRecord().isCurrent());
    FloatingRateBond fresh({.settlementDays = 2}, schedule, euribor);
    setCouponPricer(fresh.cashflows(), boost::make_shared<BlackIborCouponPricer>(surface));
    fresh.setPricingEngine(discounting);
    EXPECT_EQ(plain.cleanPrice(), fresh.cleanPrice());
    // This local curve hides the fixture member of the same name and stays at 3 %, while the
    // fixture's quote now stands at 4 %.
    const FlatForward flat(today, 0.03, Actual365Fixed());
    EXPECT_EQ(BondFunctions::bps(plain, flat, spot),
              CashFlows::bps(fresh.cashflows(), flat, false, spot) * 100.0 / fresh.notional(spot));
}

TEST_F(Bonds, ACurveFittedToBondsRepricesThem) {
    const auto price = boost::make_shared<SimpleQuote>(104.0);
    // 14 March 2015 is a Saturday, so the payment falls on Monday 16 March, and that is the
    // helper's latest date.
    const auto zero =
        boost::make_shared<ZeroCouponBond>(BondTerms{.settlementDays = 2}, TARGET(), Date(14, March, 2015));
    // Starting a week after spot, the first coupon fixes on 20 March, so moving the date to 17
    // March below does not call for a stored fixing.
    const auto floater = boost::make_shared<FloatingRateBond>(
        BondTerms{.settlementDays = 2}, every(6 * Months, spot + 7, spot + 7 * Years, TARGET()), euribor);
    const auto zeroHelper = boost::make_shared<BondHelper>(makeQuoteHandle(98.0), *zero);
    EXPECT_EQ(zeroHelper->earliestDate(), spot);
    EXPECT_EQ(zeroHelper->latestDate(), Date(16, March, 2015));
    const PiecewiseYieldCurve::Helpers helpers{zeroHelper,
                                               boost::make_shared<BondHelper>(Handle<Quote>(price), *seasoned),
                                               boost::make_shared<BondHelper>(makeQuoteHandle(97.0), *floater)};
    // Its reference date is fixed, so it hears of a new day only from its helpers.
    const Handle<YieldTermStructure> fitted(boost::make_shared<PiecewiseYieldCurve>(
        YieldCurveTraits::Discount, LogLinear(), today, helpers, Actual365Fixed()));
    for (Bond* bond : std::initializer_list<Bond*>{zero.get(), seasoned.get(), floater.get()})
        bond->setPricingEngine(boost::make_shared<DiscountingBondEngine>(fitted));

    // The price quote is read when the lambda runs, so the target follows its changes. The calls
    // below come after a new price, a new forecasting rate and a new date, and each of these must
    // make the curve fit itself again.
    const auto expectRepriced = [&] {
        EXPECT_NEAR(zero->cleanPrice(), 98.0, 1e-9);
        EXPECT_NEAR(seasoned->cleanPrice(), price->value(), 1e-9);
        EXPECT_NEAR(floater->cleanPrice(), 97.0, 1e-9);
    };
    expectRepriced();
    price->setValue(106.0);
    expectRepriced();
    rate->setValue(0.035);
    expectRepriced();
    moveTo(spot);
    expectRepriced();
}

/// Asset swaps on the seasoned bond, whose market price is 104.
struct AssetSwaps : Bonds {
    // Prices and the repayment are per 100 of notional. A null end date lets the swap run to the
    // bond's maturity.
    struct Deal {
        bool par;
        bool payBond;
        Date end;
        Real price = 104.0;
        Spread spread = 0.002;
        Real repayment = 98.0;
    };

    // The swap is taken by value, so the engine is set on the copy that is returned.
    AssetSwap priced(AssetSwap swap) const {
        swap.setPricingEngine(boost::make_shared<DiscountingSwapEngine>(curve));
        return swap;
    }
    AssetSwap toMaturity(bool par, const Schedule& schedule = Schedule()) const {
        return priced({false, seasoned, 104.0, euribor, 0.002, schedule, Actual360(), par});
    }
    AssetSwap swapOf(const Deal& deal) const {
        return priced({deal.par, seasoned, deal.price, deal.repayment, 1.1, euribor, deal.spread, DayCounter(),
                       deal.end, deal.payBond});
    }
};

TEST_F(AssetSwaps, TheFairSpreadAmortisesTheGapToTheModelPrice) {
    // The par case below passes no schedule and must arrive at these same dates; the other one is
    // given them explicitly.
    const Schedule schedule = every(6 * Months, spot, maturity, TARGET());
    Real annuity = 0.0;
    for (Size i = 1; i < schedule.size(); ++i)
        annuity += 100.0 * (schedule[i] - schedule[i - 1]) / 360.0 * discount(schedule[i]);
    const Real dirty = 104.0 + seasonedAccrued;
    // The spread pays out, over the floating coupons, what the model value exceeds the market's
    // dirty price by. Both are taken as of today, so the dirty price is discounted from spot.
    const Spread parSpread = (seasonedValue() - dirty * discount(spot)) / annuity;

    EXPECT_NEAR(toMaturity(true).fairSpread(), parSpread, 1e-12);
    // One basis point on 1,000,000 is 0.0001 × 10,000 = 1 times the annuity per 100, so the two
    // numbers coincide. The sign is negative because this side receives the bond and pays
    // floating.
    EXPECT_NEAR(toMaturity(true).floatingLegBPS(), -annuity, 1e-9);
    // Outside a par swap the floating leg runs on the dirty price, about 107.71, instead of 100,
    // so the same value needs a spread smaller by 100 / 107.71.
    EXPECT_NEAR(toMaturity(false, schedule).fairSpread(), parSpread * 100.0 / dirty, 1e-12);
}

TEST_F(AssetSwaps, AtEachFairValueTheSwapIsWorthNothing) {
    for (const Deal& deal : {Deal{true, true, Date()}, Deal{true, false, Date(3, December, 2016)},
                             Deal{false, true, Date(20, June, 2016)}, Deal{false, false, Date()}}) {
        const AssetSwap swap = swapOf(deal);
        // Guards the test itself: a swap that started near zero would make the checks below pass
        // without showing anything.
        EXPECT_GT(std::fabs(swap.NPV()), 100.0);
        // Each copy changes a single term to its fair value and keeps the other two, so the three
        // answers are tested independently.
        Deal atSpread = deal, atPrice = deal, atRepayment = deal;
        atSpread.spread = swap.fairSpread();
        atPrice.price = swap.fairCleanPrice();
        atRepayment.repayment = swap.fairNonParRepayment();
        for (const Deal& fair : {atSpread, atPrice, atRepayment})
            EXPECT_NEAR(swapOf(fair).NPV(), 0.0, 1e-6);
    }
}

TEST_F(AssetSwaps, AnEarlyEndPaysAccruedInterestAndTheRepaymentOnTheNotional) {
    const Leg leg = swapOf({true, false, Date(3, December, 2016)}).bondLeg();
    // Three coupons up to June 2016, then the interest accrued since, then the repayment. Interest
    // runs 5 months and 13 days to 3 December, 163 days, although that is a Saturday and the
    // repayment is made on Monday the 5th. The repayment is 98 % of 1,000,000.
    ASSERT_EQ(leg.size(), 5u);
    EXPECT_NEAR(leg[3]->amount(), 5.0e4 * 163 / 360, 1e-8);
    EXPECT_NEAR(leg[4]->amount(), 9.8e5, 1e-8);
    EXPECT_EQ(leg[4]->date(), Date(5, December, 2016));

    EXPECT_FAILS(swapOf({true, false, maturity + 1}), "cannot be later than (adjusted) bond maturity June 20th, 2018");
    EXPECT_FAILS(swapOf({true, false, spot}), "must be later than swap start date March 17th, 2014");
    EXPECT_FAILS(toMaturity(true, every(6 * Months, spot, maturity + 1)), "must be equal to adjusted bond maturity");
}

TEST_F(AssetSwaps, FairValuesFailOnceTheirPaymentsArePast) {
    for (const bool par : {true, false}) {
        // The previous round ends after maturity, so the date has to be set back before the next
        // swap is built.
        moveTo(today);
        const AssetSwap swap = toMaturity(par);
        // The first floating coupon starts on 17 March and fixes today; once the date has moved
        // on, its fixing must be in the history. The second round stores the same value again,
        // which is not a conflict.
        euribor->addFixing(today, 0.03);
        moveTo(spot + 1);
        // The price was settled on the start date, so a day later there is nothing left to solve
        // for, while the spread still has coupons to come.
        EXPECT_FAILS(swap.fairCleanPrice(), "fair clean price not available for seasoned deal");
        EXPECT_NO_THROW(swap.fairSpread());
        moveTo(maturity + 1);
        EXPECT_FAILS(swap.fairCleanPrice(), "fair clean price not available");
        EXPECT_FAILS(swap.fairSpread(), "fair spread not available");
        EXPECT_FAILS(swap.fairNonParRepayment(), "fair non par repayment not available for expired leg");
    }
}

/// Two BTPs that are on a coupon date when they settle, so that at par they yield their coupons.
struct Rendistato : Bonds {
    // The first bond is quoted at a constant 100; the second goes through the relinkable handle,
    // so tests can change its price or replace the quote itself.
    shared_ptr<RendistatoCalculator> calculatorOn(std::vector<Real> outstandings) const {
        return boost::make_shared<RendistatoCalculator>(
            boost::make_shared<RendistatoBasket>(btps, outstandings,
                                                 std::vector{makeQuoteHandle(100.0), Handle<Quote>(price)}),
            euribor, curve);
    }

    // Settlement comes three business days after 13 March, on 18 March, which is a coupon date for
    // both bonds, so nothing has accrued.
    const std::vector<shared_ptr<BTP>> btps{boost::make_shared<BTP>(Date(18, September, 2014), 0.02),
                                            boost::make_shared<BTP>(Date(18, March, 2024), 0.045)};
    const shared_ptr<SimpleQuote> longPrice = boost::make_shared<SimpleQuote>(100.0);
    RelinkableHandle<Quote> price{longPrice};
};

TEST_F(Rendistato, AccruedInterestIsQuotedToFiveDecimals) {
    const BTP btp(Date(1, September, 2024), 0.0375);
    EXPECT_DOUBLE_EQ(btp.accruedAmount(), 0.17323); // 3.75 / 2 × 17 / 184 = 0.1732337
    // The general function does not round; the five decimals belong to the bond's own
    // accruedAmount.
    EXPECT_NEAR(BondFunctions::accruedAmount(btp), 1.875 * 17 / 184, 1e-13);

    // The coupon running since 1 November fixed two business days earlier, at 0.35 %, and the
    // spread of 1.8 % makes it 2.15 %. Counted to today there are 132 days, and 2.15 × 132 / 360
    // rounds to 0.78833.
    euribor->addFixing(Date(30, October, 2013), 0.0035);
    EXPECT_DOUBLE_EQ(CCTEU(Date(1, November, 2018), 0.018, curve).accruedAmount(), 0.80625); // 2.15 × 135 / 360
    EXPECT_DOUBLE_EQ(CCTEU(Date(1, November, 2018), 0.018, curve).accruedAmount(today), 0.78833);
}

TEST_F(Rendistato, TheBasketAveragesItsBondsAndFindsTheSwapJustShorter) {
    const auto calculator = calculatorOn({10.0, 30.0});
    // Half-yearly coupons of 1 % and 2.25 % compound to annual yields of about 2.01 % and 4.55 %.
    // The amounts 10 and 30 give the weights 0.25 and 0.75 used below.
    const Rate shortYield = 1.01 * 1.01 - 1.0, longYield = 1.0225 * 1.0225 - 1.0;
    const Time shortDuration = 0.5 / (1.0 + shortYield);
    // The par-bond formula gives (1.0225 / 0.0225) × (1 − 1.0225^-20) half-years, halved here by
    // writing 0.045. Dividing by one plus the annual yield makes it a modified duration of about
    // 7.81.
    const Time longDuration = 1.0225 / 0.045 * (1.0 - std::pow(1.0225, -20)) / (1.0 + longYield);
    EXPECT_NEAR(calculator->yields()[0], shortYield, 1e-10);
    EXPECT_NEAR(calculator->durations()[0], shortDuration, 1e-10);
    // Some of the long bond's payments fall on weekends.
    EXPECT_NEAR(calculator->yield(), 0.25 * shortYield + 0.75 * longYield, 1e-5);
    EXPECT_NEAR(calculator->duration(), 0.25 * shortDuration + 0.75 * longDuration, 1e-3);

    // The basket's duration is 5.97; at 3.05 % those of par bonds of six and seven years are 5.41 and 6.22.
    const Rate parRate = std::exp(0.03) - 1.0;
    EXPECT_EQ(calculator->equivalentSwapLength(), 6.0);
    EXPECT_NEAR(calculator->equivalentSwapRate(), parRate, 5e-5);
    EXPECT_NEAR(calculator->equivalentSwapYield(), parRate, 5e-5);
    // A par bond's modified duration equals its annuity, (1 − P) / rate, with P = exp(−0.03 × 6)
    // at six years: 0.1647 / 0.03045 = 5.41.
    EXPECT_NEAR(calculator->equivalentSwapDuration(), (1.0 - std::exp(-0.18)) / parRate, 5e-3);
    // With the long bond weighted at zero the duration is about 0.49, shorter than that of a
    // one-year swap, and the answer stops at one year.
    EXPECT_EQ(calculatorOn({1.0, 0.0})->equivalentSwapLength(), 1.0);
    rate->setValue(0.2);
    // At 20 % a par swap's duration stays below 1 / 0.2214 = 4.5 however long it is, so the
    // basket's 5.97 is out of reach and the longest length, 15, is given. The basket itself keeps
    // its value, since its bonds are priced by quotes.
    EXPECT_EQ(calculator->equivalentSwapLength(), 15.0);
}

TEST_F(Rendistato, TheCalculatorAnswersAsANewOneWould) {
    const auto calculator = calculatorOn({10.0, 30.0});
    // The new calculator reads the same quotes on the same date, so exact equality shows that the
    // old one has kept nothing from before a change.
    const auto expectAsNew = [&] {
        const auto fresh = calculatorOn({10.0, 30.0});
        EXPECT_EQ(calculator->yields(), fresh->yields());
        EXPECT_EQ(calculator->swapRates(), fresh->swapRates());
        EXPECT_EQ(calculator->swapYields(), fresh->swapYields());
        EXPECT_EQ(calculator->swapDurations(), fresh->swapDurations());
    };
    EXPECT_NE(calculator->swapRates()[6], nullReal);
    longPrice->setValue(50.0);
    // A price of 50 raises the long bond's yield and shortens the basket, and the entry must go
    // back to null instead of keeping the rate found earlier.
    EXPECT_EQ(calculator->swapRates()[6], nullReal);
    expectAsNew();
    moveTo(today + 2 * Months);
    expectAsNew();
}

TEST_F(Rendistato, TheQuotesNotifyEvenWhileInvalid) {
    const auto calculator = calculatorOn({10.0, 30.0});
    const auto spread = boost::make_shared<RendistatoEquivalentSwapSpreadQuote>(calculator);
    Testing::Listener listener(spread);
    EXPECT_EQ(spread->value(), calculator->yield() - calculator->equivalentSwapRate());

    // A negative price makes the calculation fail. The failure must not silence later
    // notifications, or a listener would not learn that the quote has become valid again at 99.
    longPrice->setValue(-5.0);
    EXPECT_GT(listener.heard(), 0);
    EXPECT_FALSE(spread->isValid());
    longPrice->setValue(99.0);
    EXPECT_GT(listener.heard(), 0);
    EXPECT_TRUE(spread->isValid());

    // The basket now takes a price that is computed from the basket itself. The calculator has to
    // notice this and fail, since otherwise the calls would go round without end.
    price.linkTo(spread);
    EXPECT_FAILS(calculator->yield(), "depends on its own results");
    // Takes the loop apart again, so that the price no longer leads back to the spread.
    price.linkTo(longPrice);
}

TEST_F(Rendistato, ABasketNeedsAnAmountAndAPriceForEachBond) {
    EXPECT_FAILS(RendistatoBasket({}, {}, {}), "empty RendistatoCalculator Basket");
    EXPECT_FAILS(calculatorOn({1.0}), "mismatch between number of BTPs (2) and number of outstandings (1)");
    EXPECT_FAILS(RendistatoBasket(btps, {1.0, 1.0}, {}), "BTPs (2) and number of clean prices quotes (0)");
    EXPECT_FAILS(calculatorOn({1.0, -1.0}), "negative outstanding for 2nd bond, maturity March 18th, 2024");
    // A zero amount for one bond is accepted elsewhere in these tests; it is the total, by which
    // the weights are formed, that must be positive.
    EXPECT_FAILS(calculatorOn({0.0, 0.0}), "total outstanding (0) must be positive");

    // A price that the quote has when the basket is built; one that it takes later fails where it is read.
    const std::pair<Real, const char*> prices[] = {
        {std::nan(""), "clean price for 2nd bond, maturity March 18th, 2024, is not a number"},
        {-101.0, "clean price (-101) for 2nd bond, maturity March 18th, 2024, must be positive and finite"},
        {0.0, "clean price (0) for 2nd bond"},
        {HUGE_VAL, "clean price (inf) for 2nd bond"},
    };
    for (const auto& [value, message] : prices) {
        longPrice->setValue(value);
        EXPECT_FAILS(calculatorOn({1.0, 1.0}), message);
    }
    // A null value stands for a quote that has no price yet, so the basket can still be built and
    // wait for one, unlike the bad numbers above.
    longPrice->setValue(nullReal);
    EXPECT_NO_THROW(calculatorOn({1.0, 1.0}));
}

} // namespace
