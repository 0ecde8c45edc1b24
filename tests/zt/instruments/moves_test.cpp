/*
 * Tests how changes in a market reach instruments that keep their last value. The fixture holds
 * the quotes, handles and index together with the current engine curve and pricers, and its
 * factory methods read them at the time of the call. A move that swaps an engine or a pricer
 * therefore has to change both the built instruments and the fixture, or the two sides would no
 * longer describe the same trade. The remaining tests count what the notifier shared by a leg's
 * coupons passes on.
 */
#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/cashflows/cappedflooredcoupon.hpp"
#include "zt/cashflows/fixedratecoupon.hpp"
#include "zt/cashflows/iborcoupon.hpp"
#include "zt/cashflows/iborcouponpricer.hpp"
#include "zt/cashflows/legoperations.hpp"
#include "zt/cashflows/rangeaccrualcoupon.hpp"
#include "zt/indexes/ibor/euribor.hpp"
#include "zt/instruments/bonds/floatingratebond.hpp"
#include "zt/instruments/capfloor.hpp"
#include "zt/instruments/swap.hpp"
#include "zt/pricingengines/bond/discountingbondengine.hpp"
#include "zt/pricingengines/capfloor/blackcapfloorengine.hpp"
#include "zt/pricingengines/swap/discountingswapengine.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/volatility/optionlet/constantoptionletvolatility.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <cmath>
#include <functional>

namespace Zantor {
namespace {

using boost::shared_ptr;
using Pricers = std::vector<shared_ptr<FloatingRateCouponPricer>>;

/// A swap, a capped and floored floater and a cap, built once; after each move of their market they must answer as
/// twins built after it do.
class Moves : public Testing::MarketTest {
protected:
    // Wraps the rate in a quote of its own, so a curve made this way for a relink is out of reach
    // of the fixture's quotes.
    shared_ptr<YieldTermStructure> flat(Rate rate) const { return flat(boost::make_shared<SimpleQuote>(rate)); }
    // Anchored to the fixture's date and not to the evaluation date, so moving the latter leaves
    // the curve where it is.
    shared_ptr<YieldTermStructure> flat(const shared_ptr<SimpleQuote>& rate) const {
        return boost::make_shared<FlatForward>(today, Handle<Quote>(rate), Actual365Fixed());
    }
    // The volatility goes in through its quote, so a later setValue reaches coupons that already
    // hold the pricer.
    static shared_ptr<FloatingRateCouponPricer> pricer(const shared_ptr<SimpleQuote>& volatility) {
        return boost::make_shared<BlackIborCouponPricer>(
            Handle<OptionletVolatilityStructure>(boost::make_shared<ConstantOptionletVolatility>(
                0, TARGET(), Following, Handle<Quote>(volatility), Actual365Fixed())));
    }

    IborLeg floating() const { return IborLeg(schedule, euribor).withNotionals(100.0); }
    Leg plain() const { return floating(); }

    /// Pays a plain leg with its own pricer, receives one in arrears with `swapPricers`.
    shared_ptr<Swap> swap() const {
        const Leg inArrears = floating().withSpreads(0.001).inArrears();
        // Pricers are given to the coupons in turn and the last one serves all that remain, so a
        // list of one covers the whole leg.
        setCouponPricers(inArrears, swapPricers);
        auto swap = boost::make_shared<Swap>(plain(), inArrears);
        swap->setPricingEngine(engines()[0]);
        return swap;
    }
    shared_ptr<Bond> bond() const {
        auto bond = boost::make_shared<FloatingRateBond>(
            BondTerms{.settlementDays = 2}, schedule, euribor,
            FloatingBondCoupons{.caps = {0.035}, .floors = {0.0, 0.01, 0.02, 0.015}});
        setCouponPricers(bond->cashflows(), bondPricers);
        bond->setPricingEngine(engines()[1]);
        return bond;
    }
    shared_ptr<CapFloor> cap() const {
        auto cap = boost::make_shared<CapFloor>(CapFloor::Cap, plain(), std::vector{0.03});
        cap->setPricingEngine(engines()[2]);
        return cap;
    }
    // Makes new engines at each call, in the order swap, bond, cap. The first test indexes this
    // list and its built instruments together, so the two orders must agree.
    std::vector<shared_ptr<PricingEngine>> engines() const {
        return {boost::make_shared<DiscountingSwapEngine>(engineCurve),
                boost::make_shared<DiscountingBondEngine>(engineCurve),
                boost::make_shared<BlackCapFloorEngine>(engineCurve, Handle<Quote>(volatility), Actual365Fixed())};
    }

    const Schedule schedule{Date(17, March, 2014), Date(17, March, 2019),    6 * Months, TARGET(), ModifiedFollowing,
                            ModifiedFollowing,     DateGeneration::Backward, false};
    // Declaration order matters from here on: the handles are made from these quotes, the index
    // from the forecasting handle, and the engine curve from the discounting one.
    const shared_ptr<SimpleQuote> forecastRate = boost::make_shared<SimpleQuote>(0.03);
    const shared_ptr<SimpleQuote> discountRate = boost::make_shared<SimpleQuote>(0.025);
    const shared_ptr<SimpleQuote> volatility = boost::make_shared<SimpleQuote>(0.2);
    RelinkableHandle<YieldTermStructure> forecasting{flat(forecastRate)};
    RelinkableHandle<YieldTermStructure> discounting{flat(discountRate)};
    const shared_ptr<IborIndex> euribor = boost::make_shared<Euribor6M>(forecasting);

    // What the twins are built with: each move that changes them changes the instruments alike.
    Handle<YieldTermStructure> engineCurve = discounting;
    Pricers swapPricers{pricer(volatility)};
    // Copies the pointers and not the pricers, so swap and bond start on the same pricer.
    Pricers bondPricers = swapPricers;
};

TEST_F(Moves, AnInstrumentAnswersAsATwinBuiltAfterEachMove) {
    const auto swap = this->swap();
    const auto bond = this->bond();
    const auto cap = this->cap();
    const std::vector<shared_ptr<Instrument>> built{swap, bond, cap};
    // Callables and not instruments, because a twin has to be built after the move, from the
    // fixture as the move left it.
    const std::function<shared_ptr<Instrument>()> twins[] = {[&] { return this->swap(); }, [&] { return this->bond(); },
                                                             [&] { return this->cap(); }};
    const auto newVolatility = boost::make_shared<SimpleQuote>(0.1);
    const auto otherVolatility = boost::make_shared<SimpleQuote>(0.5);

    // The moves run in this order and add up. Later ones rely on pricers that earlier ones put in
    // place, so check those before reordering or dropping one.
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"forecast quote", [&] { forecastRate->setValue(0.035); }},
        {"discount quote", [&] { discountRate->setValue(0.03); }},
        {"volatility quote", [&] { volatility->setValue(0.3); }},
        {"relinked forecasting handle", [&] { forecasting.linkTo(flat(0.02)); }},
        {"relinked discounting handle", [&] { discounting.linkTo(flat(0.04)); }},
        {"today's fixing", [&] { euribor->addFixing(today, 0.05); }},
        {"evaluation date", [&] { moveTo(today + 1); }},
        {"new engines",
         [&] {
             // Replaced before engines() is called, because that reads it. From here on the
             // instruments discount at a flat 0.01 and no longer follow the discounting handle.
             engineCurve = Handle<YieldTermStructure>(flat(0.01));
             for (Size i = 0; i < built.size(); ++i)
                 built[i]->setPricingEngine(engines()[i]);
         }},
        {"new pricer for the legs",
         [&] {
             swapPricers = bondPricers = {pricer(newVolatility)};
             setCouponPricer(swap->leg(1), swapPricers[0]);
             setCouponPricer(bond->cashflows(), bondPricers[0]);
         }},
        {"volatility of the new pricer", [&] { newVolatility->setValue(0.15); }},
        {"new pricer for one capped coupon",
         [&] {
             // The third entry is for cash flow 2, and the fourth, being the last, serves coupon 3
             // and all later ones. The list feeds the twin; the next line makes the same change to
             // the bond already built.
             bondPricers = {swapPricers[0], swapPricers[0], pricer(otherVolatility), swapPricers[0]};
             boost::dynamic_pointer_cast<FloatingRateCoupon>(bond->cashflows()[2])->setPricer(bondPricers[2]);
         }},
        {"new pricer for one in-arrears coupon, whose leg shares a record",
         [&] {
             const auto legs = swapPricers[0];
             // The fifth entry is needed so that the coupons after number 3 go back to the legs'
             // pricer instead of repeating the other one.
             swapPricers = {legs, legs, legs, bondPricers[2], legs};
             boost::dynamic_pointer_cast<FloatingRateCoupon>(swap->leg(1)[3])->setPricer(swapPricers[3]);
         }},
        {"volatility of those coupons' pricer", [&] { otherVolatility->setValue(0.6); }},
        {"volatility of the legs' pricer again", [&] { newVolatility->setValue(0.2); }},
        {"a past fixing, seen from later", [&] {
             // By 15 October the period from 17 September is under way, and its rate was set on 15
             // September. The fixing is stored before anything is valued at the new date.
             moveTo(Date(15, October, 2014));
             euribor->addFixing(Date(15, September, 2014), 0.045);
         }}};

    for (const auto& [name, move] : moves) {
        std::vector<Real> before;
        // Valuing first gives each instrument a stored value, so one that misses the notification
        // would answer with it and differ from its twin.
        for (const auto& instrument : built)
            before.push_back(instrument->NPV());
        move();
        bool changed = false;
        for (Size i = 0; i < built.size(); ++i) {
            const Real expected = twins[i]()->NPV();
            // The tolerance is relative for values above 1 in size and absolute below, so it does
            // not shrink to nothing near zero.
            EXPECT_NEAR(built[i]->NPV(), expected, 1e-12 * std::max(1.0, std::abs(expected))) << name << ' ' << i;
            // One changed value is enough, since a move need not touch all three. If none changed,
            // agreement with the twins would prove nothing.
            changed = changed || built[i]->NPV() != before[i];
        }
        EXPECT_TRUE(changed) << name;
    }
}

TEST_F(Moves, ALegIsHeardOnceAndItsPricersWhileItsCouponsUseThem) {
    const auto first = boost::make_shared<SimpleQuote>(0.2);
    const auto second = boost::make_shared<SimpleQuote>(0.3);
    const Pricers pricers{pricer(first), pricer(second)};
    const Leg leg = floating().inArrears();
    const auto coupon = [&](Size i) { return boost::dynamic_pointer_cast<FloatingRateCoupon>(leg[i]); };
    setCouponPricer(leg, pricers[0]);
    const Swap swap(leg, Leg());
    const auto notifier = notifierOf(leg.front());
    EXPECT_EQ(notifierOf(leg.back()), notifier);
    // heard() gives the notifications since it was last asked and starts again from zero, so each
    // call below covers only the steps since the one before.
    Testing::Listener listener(notifier);
    for (Size i = 1; i < leg.size(); ++i)
        EXPECT_EQ(coupon(i)->terms().common, coupon(0)->terms().common) << i;

    forecastRate->setValue(0.04);
    EXPECT_EQ(listener.heard(), 1);
    // Coupon 0 takes the first pricer and the others the second, which splits the shared record in
    // two. The whole change is heard once, not once per coupon.
    setCouponPricers(leg, pricers);
    EXPECT_EQ(listener.heard(), 1);
    EXPECT_NE(coupon(1)->terms().common, coupon(0)->terms().common);
    EXPECT_EQ(coupon(1)->terms().common, coupon(leg.size() - 1)->terms().common);
    first->setValue(0.25);
    EXPECT_EQ(listener.heard(), 1);
    second->setValue(0.35);
    EXPECT_EQ(listener.heard(), 1);
    setCouponPricer(leg, pricers[1]);
    // Drops the notification of the pricer change, so that the next count covers the quote alone.
    listener.heard();
    // No coupon of the leg uses the first pricer any more, so its volatility has to pass unheard.
    first->setValue(0.3);
    EXPECT_EQ(listener.heard(), 0);
    second->setValue(0.4);
    EXPECT_EQ(listener.heard(), 1);

    // A coupon built on one of the leg hears what that one hears.
    const auto underlying = boost::dynamic_pointer_cast<FloatingRateCoupon>(leg[1]);
    const auto capped = boost::make_shared<CappedFlooredCoupon>(underlying, 0.05);
    Testing::Listener cappedListener(notifierOf(capped));
    underlying->setPricer(pricers[0]);
    EXPECT_EQ(cappedListener.heard(), 1);
    first->setValue(0.35);
    EXPECT_EQ(cappedListener.heard(), 1);
    // Counts the new pricer of the underlying coupon and then the move of its volatility, as this
    // listener was not asked in between.
    EXPECT_EQ(listener.heard(), 2);
    EXPECT_FALSE(notifierOf(boost::make_shared<FixedRateCoupon>(leg[0]->asCoupon()->period(), 0.01, Actual365Fixed())));

    // A change that one coupon refuses reaches none of them.
    const CouponPeriod period = leg[0]->asCoupon()->period();
    // Copies pointers, so these are the coupons of the leg itself. The one that refuses comes
    // last, where setting pricers one by one would already have changed the rest.
    Leg refusing = leg;
    refusing.push_back(boost::make_shared<RangeAccrualFloatersCoupon>(
        period, euribor, FloatingRateTerms{}, Schedule({period.accrualStartDate, period.accrualEndDate}), 0.0, 1.0));
    EXPECT_FAILS(setCouponPricer(refusing, pricers[1]), "pricer not compatible with range-accrual coupon");
    EXPECT_FAILS(setCouponPricers(refusing, pricers), "pricer not compatible with range-accrual coupon");
    // As left above: coupon 1 had taken the first pricer on its own, and coupon 2 still has the
    // second.
    EXPECT_EQ(coupon(1)->pricer(), pricers[0]);
    EXPECT_EQ(coupon(2)->pricer(), pricers[1]);
    EXPECT_EQ(listener.heard(), 0);
}

TEST_F(Moves, ALegsNotifierOutlivesTheLegAndStillTellsOfItsIndex) {
    shared_ptr<Observable> notifier;
    {
        const Leg leg = plain();
        // Only the notifier is kept beyond this block, so its link to the index must not depend on
        // the leg staying alive.
        notifier = notifierOf(leg.front());
        EXPECT_EQ(notifierOf(leg.back()), notifier);
    }
    Testing::Listener listener(notifier);
    forecastRate->setValue(0.04);
    EXPECT_EQ(listener.heard(), 1);
}

} // namespace
} // namespace Zantor
