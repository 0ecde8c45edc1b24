/*
 * Prices caps and floors on Euribor coupons with the Black engine, plain or displaced, and with
 * the Hull-White engine, and holds the values against closed forms worked out by hand or against
 * identities such as cap less floor equals swap. A test takes a leg from the fixture, hands it
 * with a strike and an engine to a helper that returns the instrument, then reads its value or its
 * results per caplet. Strikes given to an instrument apply to the whole coupon, so the formulas
 * first turn them into strikes on the fixing.
 */
#include "tests/support/capmarket.hpp"
#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/iborcoupon.hpp"
#include "zt/cashflows/iborcouponpricer.hpp"
#include "zt/instruments/makecapfloor.hpp"
#include "zt/models/shortrate/hullwhite.hpp"
#include "zt/models/shortrate/vasicek.hpp"
#include "zt/pricingengines/capfloor/analyticcapfloorengine.hpp"
#include "zt/pricingengines/capfloor/blackcapfloorengine.hpp"
#include "zt/termstructures/volatility/optionlet/constantoptionletvolatility.hpp"
#include "zt/time/calendars/nullcalendar.hpp"

#include <cmath>
#include <numbers>

using namespace Zantor;

namespace {

using Engine = boost::shared_ptr<PricingEngine>;

// Standard normal distribution function. Going through erfc keeps the precision of small lower
// tails, which 0.5 * (1 + erf) would lose to cancellation.
Real cdf(Real x) {
    return 0.5 * std::erfc(-x / std::numbers::sqrt2);
}

class Caps : public Testing::CapMarketTest {
protected:
    Schedule semiannual(Date start, Period length) const {
        return {
            start, start + length, 6 * Months, calendar, ModifiedFollowing, ModifiedFollowing, DateGeneration::Backward,
            false};
    }
    // Returns the builder, not a finished leg, so that a test can still chain gearings, spreads or
    // arrears before the conversion to Leg makes the coupons.
    IborLeg leg(Date start, Period length) const {
        IborLeg builder(semiannual(start, length), euribor);
        return builder.withNotionals(100.0).withPaymentDayCounter(Actual360());
    }

    // The displacement is added to forward and strike alike, so Black's formula still works for a
    // negative strike as long as strike plus displacement is positive.
    Engine black(Volatility volatility, Real displacement = 0.0) const {
        return boost::make_shared<BlackCapFloorEngine>(curve, volatility, dayCounter, displacement);
    }
    // Mean reversion 0.1 and volatility 0.01 are repeated in the closed form of the first test, so
    // change them together.
    Engine hullWhite() const {
        return boost::make_shared<AnalyticCapFloorEngine>(boost::make_shared<HullWhite>(curve, 0.1, 0.01));
    }

    // The instrument shares the engine by pointer, so instruments priced in turn on one engine
    // overwrite its arguments and results.
    static CapFloor priced(CapFloor::Type type, const Leg& coupons, Rate strike, const Engine& engine) {
        CapFloor instrument(type, coupons, {strike});
        instrument.setPricingEngine(engine);
        return instrument;
    }

    const Date inAYear{17, March, 2015};
    const Date lastJanuary{15, January, 2014};
    const Date lastFixing{13, January, 2014};
};

TEST_F(Caps, ACapletHasItsClosedForms) {
    // A coupon of 2L + 0.01 capped at 0.07 is two caplets on L struck at (0.07 - 0.01) / 2 = 0.03,
    // hence the factor 200 = 100 * 2 in the formulas below.
    const Leg coupon = leg(inAYear, 6 * Months).withGearings(2.0).withSpreads(0.01);
    const Date end(17, September, 2015);
    const Real tau = 184 / 360.0, atStart = curve->discount(inAYear), atEnd = curve->discount(end);
    const Rate forward = (atStart / atEnd - 1.0) / tau, strike = (0.07 - 0.01) / 2.0;

    for (const Real shift : {0.0, 0.02}) {
        const Real stdDev = 0.2; // The fixing is 365 days away.
        const Real d1 = std::log((forward + shift) / (strike + shift)) / stdDev + stdDev / 2.0;
        const Real expected = 200.0 * tau * atEnd * ((forward + shift) * cdf(d1) - (strike + shift) * cdf(d1 - stdDev));
        const CapFloor cap = priced(CapFloor::Cap, coupon, 0.07, black(0.2, shift));
        EXPECT_NEAR(cap.NPV(), expected, 1e-13);
        EXPECT_NEAR(cap.result<std::vector<Real>>("optionletsStdDev")[0], stdDev, 1e-15);
        EXPECT_NEAR(cap.result<std::vector<Real>>("optionletsAtmForward")[0], forward, 1e-15);
    }

    // Jamshidian's put on the bond of the period.
    const Time start = 369 / 365.0, term = 184 / 365.0;
    // Standard deviation of the bond's price: the rate's volatility times the bond's sensitivity
    // over the period, times the root of the variance gathered up to the period's start. These
    // times count 365 days to a year, while the coupon accrues over 360.
    const Real sigma = 0.01 * (1.0 - std::exp(-0.1 * term)) / 0.1 * std::sqrt((1.0 - std::exp(-0.2 * start)) / 0.2);
    // A caplet paying tau * (L - K) at the end is worth 1 - (1 + K * tau) * P at the start when
    // that is positive, so it is a put struck at 1 on 1 + K * tau bonds.
    const Real bonds = (1.0 + strike * tau) * atEnd, h = std::log(bonds / atStart) / sigma + sigma / 2.0;
    EXPECT_NEAR(priced(CapFloor::Cap, coupon, 0.07, hullWhite()).NPV(),
                200.0 * (atStart * cdf(sigma - h) - bonds * cdf(-h)), 1e-12);
}

TEST_F(Caps, CapLessFloorIsASwapAndACollar) {
    // The first coupon is already set at 1.5 * 0.09 + 0.002 = 0.137, above the 0.05 strike, so the
    // identity also covers a caplet with no optionality left.
    euribor->addFixing(lastFixing, 0.09);
    const Leg floating = leg(lastJanuary, 5 * Years).withGearings(1.5).withSpreads(0.002);
    // bps is the value of one basis point on the leg, so 1e4 times it is the annuity, and the
    // result is the leg less fixed payments at the strike.
    const auto swapValue = [&](Rate strike) {
        return CashFlows::npv(floating, *curve, false) - strike * 1e4 * CashFlows::bps(floating, *curve, false);
    };

    for (const Engine& engine : {black(0.25), black(0.25, 0.01), hullWhite()}) {
        const CapFloor cap = priced(CapFloor::Cap, floating, 0.05, engine);
        EXPECT_NEAR(cap.NPV() - priced(CapFloor::Floor, floating, 0.05, engine).NPV(), swapValue(0.05), 1e-11);
        EXPECT_NEAR(swapValue(cap.atmRate(*curve)), 0.0, 1e-12);

        // A floor of 0.02 on the fixing is 0.002 + 1.5 * 0.02 = 0.032 on the coupon. This has to
        // run before the arguments are filled by hand, since pricing the floor on the shared
        // engine overwrites them.
        const Real collar = cap.NPV() - priced(CapFloor::Floor, floating, 0.002 + 1.5 * 0.02, engine).NPV();
        auto& terms = dynamic_cast<CapFloor::arguments&>(*engine->getArguments());
        cap.setupArguments(&terms);
        // The constructor with one list of strikes refuses a collar, so the cap's terms are turned
        // into one inside the engine's arguments. There floorRate is a strike on the fixing, with
        // gearing and spread already taken out.
        terms.type = CapFloor::Collar;
        for (CapFloor::Optionlet& optionlet : terms.optionlets)
            optionlet.floorRate = 0.02;
        engine->calculate();
        EXPECT_NEAR(dynamic_cast<const Instrument::results&>(*engine->getResults()).value, collar, 1e-12);
    }
}

TEST_F(Caps, VegaIsTheSlopeAndTheImpliedVolatilityTheInput) {
    const Leg floating = leg(inAYear, 10 * Years);
    for (const auto type : {CapFloor::Cap, CapFloor::Floor}) {
        const auto valueAt = [&](Volatility sigma) { return priced(type, floating, 0.04, black(sigma)).NPV(); };
        // A central difference over a width of 2e-5, so vega is per unit of volatility and not per
        // percentage point.
        EXPECT_NEAR(priced(type, floating, 0.04, black(0.3)).result<Real>("vega"),
                    (valueAt(0.30001) - valueAt(0.29999)) / 2e-5, 1e-6);

        // The target comes from Black's formula while the instrument holds a Hull-White engine, so
        // recovering 0.3 shows that the search does not price with the engine set on it.
        const CapFloor underAModel = priced(type, floating, 0.04, hullWhite());
        EXPECT_NEAR(underAModel.impliedVolatility(valueAt(0.3), curve, 0.1, 1e-10, 100), 0.3, 1e-9);
        // The floor can pay at most 0.04 a year on 100 for ten years, about 40 before discounting,
        // so no volatility reaches 1000.
        EXPECT_FAILS(underAModel.impliedVolatility(1000.0, curve, 0.1, 1e-6, 100), "root not bracketed");
    }
}

TEST_F(Caps, FixedCouponsAreIntrinsicAndPaidOnesWorthNothing) {
    euribor->addFixing(lastFixing, 0.05);
    const Leg floating = leg(lastJanuary, 1 * Years);
    const Date firstPayment(15, July, 2014);
    const CapFloor cap = priced(CapFloor::Cap, floating, 0.03, black(0.2));
    // The rate is set, so the caplet is its discounted payoff, 100 * (0.05 - 0.03) = 2.0 a year
    // over 181 days. Volatility has no part in it, hence the vega of exactly zero below.
    EXPECT_NEAR(cap.result<std::vector<Real>>("optionletsPrice")[0], 2.0 * 181 / 360 * curve->discount(firstPayment),
                1e-14);
    EXPECT_EQ(cap.result<std::vector<Real>>("optionletsVega")[0], 0.0);

    // The curve stays where it was, before the first payment.
    euribor->addFixing(Date(11, July, 2014), 0.04);
    // With the first payment gone, only the second caplet is left, fixed at 0.04: 100 * (0.04 -
    // 0.03) = 1.0 a year over 184 days.
    moveTo(firstPayment + 1);
    const Real lastCaplet = 1.0 * 184 / 360 * curve->discount(Date(15, January, 2015));
    EXPECT_NEAR(cap.NPV(), lastCaplet, 1e-14);
    // Puts a paid coupon beside one that starts next year; the paid one has to add exactly nothing
    // under the model either.
    const Leg firstAndLater{floating[0], Leg(leg(inAYear, 6 * Months))[0]};
    EXPECT_EQ(priced(CapFloor::Cap, firstAndLater, 0.03, hullWhite()).NPV(),
              priced(CapFloor::Cap, {firstAndLater[1]}, 0.03, hullWhite()).NPV());

    moveTo(Date(15, January, 2015));
    EXPECT_EQ(cap.NPV(), 0.0);
    EXPECT_FAILS(cap.impliedVolatility(0.1, curve, 0.1, 1e-6, 100), "instrument expired");
}

// A cap at K on the coupon gL + s with g < 0 is |g| puts on the fixing L struck at (s − K)/|g|, a floor as many calls:
// long options both, never worth less than nothing, and a cap less a floor is still the swap.
TEST_F(Caps, UnderANegativeGearingACapIsPutsOnTheFixing) {
    const Rate strike = 0.02;
    // Black's formula by hand, with a strike at or below −shift sure to end in the money as a call.
    const auto optionlet = [](OptionType side, Rate forward, Rate onFixing, Real stdDev, Real shift) {
        // The logarithm below needs a positive shifted strike. With gearing -1, spread 0 and shift
        // 0.01 the strike is -0.02 and the shifted one -0.01, so the call is worth forward + 0.02
        // and the put nothing.
        if (onFixing + shift <= 0.0)
            return side == OptionType::Call ? forward - onFixing : 0.0;
        const Real d1 = std::log((forward + shift) / (onFixing + shift)) / stdDev + stdDev / 2.0;
        const Real call = (forward + shift) * cdf(d1) - (onFixing + shift) * cdf(d1 - stdDev);
        return side == OptionType::Call ? call : call - (forward - onFixing);
    };
    const struct {
        Real gearing;
        Spread spread;
    } cases[] = {{-1.0, 0.0},
                 {-0.5, 0.0},
                 {-1.0, 0.05},
                 {-0.5, 0.05},
                 {-2.0, -0.01},
                 {1.5, 0.002},
                 // A strike on the fixing of -2, below -1/τ, which the rate of a half-year period never reaches.
                 {-0.01, 0.0}};
    for (const auto& [gearing, spread] : cases) {
        const Leg geared = leg(inAYear, 2 * Years).withGearings(gearing).withSpreads(spread);
        const auto swapValue =
            CashFlows::npv(geared, *curve, false) - strike * 1e4 * CashFlows::bps(geared, *curve, false);
        for (const Real shift : {0.0, 0.01}) {
            Real cap = 0.0, floor = 0.0;
            for (const auto& flow : geared) {
                const auto& coupon = dynamic_cast<const IborCoupon&>(*flow);
                const Real size = 100.0 * std::fabs(gearing) * coupon.accrualPeriod() * curve->discount(coupon.date());
                const Real stdDev = 0.2 * std::sqrt(dayCounter.yearFraction(today, coupon.fixingDate()));
                // Dividing by a negative gearing turns the inequality round: with gearing -1 and
                // spread 0.05, a cap at 0.02 pays when the fixing is below 0.03.
                const Rate onFixing = (strike - spread) / gearing, forward = coupon.indexFixing();
                const OptionType capSide = gearing < 0.0 ? OptionType::Put : OptionType::Call;
                const OptionType floorSide = gearing < 0.0 ? OptionType::Call : OptionType::Put;
                cap += size * optionlet(capSide, forward, onFixing, stdDev, shift);
                floor += size * optionlet(floorSide, forward, onFixing, stdDev, shift);
            }
            const Real capValue = priced(CapFloor::Cap, geared, strike, black(0.2, shift)).NPV();
            const Real floorValue = priced(CapFloor::Floor, geared, strike, black(0.2, shift)).NPV();
            EXPECT_NEAR(capValue, cap, 1e-13) << gearing << " " << spread << " " << shift;
            EXPECT_NEAR(floorValue, floor, 1e-13) << gearing << " " << spread << " " << shift;
            EXPECT_GE(capValue, 0.0);
            EXPECT_GE(floorValue, 0.0);
            EXPECT_NEAR(capValue - floorValue, swapValue, 1e-12) << gearing << " " << spread << " " << shift;
        }
        // The coupons themselves bounded, priced by their Black pricer, pay the plain rate less the caplet or plus the
        // floorlet.
        const auto pricer = boost::make_shared<BlackIborCouponPricer>(Handle<OptionletVolatilityStructure>(
            boost::make_shared<ConstantOptionletVolatility>(0, NullCalendar(), Following, 0.2, dayCounter)));
        const auto bounded = [&](IborLeg builder) {
            const Leg coupons = builder;
            setCouponPricer(coupons, pricer);
            return CashFlows::npv(coupons, *curve, false);
        };
        // Kept without bounds and copied for each use, so that the cap of the first check is not
        // carried into the floor of the second.
        const IborLeg terms = leg(inAYear, 2 * Years).withGearings(gearing).withSpreads(spread);
        const Real plain = CashFlows::npv(geared, *curve, false);
        EXPECT_NEAR(bounded(IborLeg(terms).withCaps(strike)),
                    plain - priced(CapFloor::Cap, geared, strike, black(0.2)).NPV(), 1e-12)
            << gearing << " " << spread;
        EXPECT_NEAR(bounded(IborLeg(terms).withFloors(strike)),
                    plain + priced(CapFloor::Floor, geared, strike, black(0.2)).NPV(), 1e-12)
            << gearing << " " << spread;

        // For gearing -0.01 the strike on the fixing is -2, and over 184 days 1 + K * tau is 1 - 2
        // * 184 / 360, about -0.02. The bond formula has no logarithm to take there, yet the signs
        // and the parity have to hold.
        const Real capValue = priced(CapFloor::Cap, geared, strike, hullWhite()).NPV();
        const Real floorValue = priced(CapFloor::Floor, geared, strike, hullWhite()).NPV();
        EXPECT_GE(capValue, 0.0) << gearing << " " << spread;
        EXPECT_GE(floorValue, 0.0) << gearing << " " << spread;
        EXPECT_NEAR(capValue - floorValue, swapValue, 1e-11) << gearing << " " << spread;
    }
}

TEST_F(Caps, TheBuilderDropsASpotCapletAndStrikesAtTheMoney) {
    // With no strike given, the builder takes the at-the-money rate, at which cap and floor are
    // worth the same. Of ten half-year periods the one starting at spot is dropped, which leaves
    // nine.
    const CapFloor spot = MakeCapFloor(CapFloor::Cap, 5 * Years, euribor).withPricingEngine(black(0.2));
    const CapFloor floor = MakeCapFloor(CapFloor::Floor, 5 * Years, euribor).withPricingEngine(black(0.2));
    EXPECT_EQ(spot.floatingLeg().size(), 9u);
    EXPECT_EQ(spot.startDate(), Date(17, September, 2014));
    EXPECT_NEAR(spot.NPV(), floor.NPV(), 1e-15);

    // A forward start keeps all ten caplets, and with the strike given no engine is needed until
    // the value is asked for.
    const CapFloor forward = MakeCapFloor(CapFloor::Cap, 5 * Years, euribor, 0.03, 1 * Months);
    EXPECT_EQ(forward.capRates(), std::vector(10, 0.03));
    EXPECT_FAILS(forward.NPV(), "null pricing engine");
    EXPECT_FAILS(
        boost::shared_ptr<CapFloor>(MakeCapFloor(CapFloor::Cap, 5 * Years, euribor).withPricingEngine(hullWhite())),
        "cannot calculate ATM without a BlackCapFloorEngine");
}

TEST_F(Caps, WhatCannotBePricedIsRefused) {
    const Leg plain = leg(inAYear, 1 * Years);
    EXPECT_FAILS(CapFloor(CapFloor::Collar, plain, {}), "no strikes given");
    EXPECT_FAILS(CapFloor(CapFloor::Collar, plain, {0.03}), "only Cap/Floor types allowed");
    EXPECT_FAILS(CapFloor(CapFloor::Cap, {}, {0.03}).finalFloatingCoupon(), "empty leg");

    const Leg fixed = leg(inAYear, 1 * Years).withGearings(0.0);
    EXPECT_FAILS(priced(CapFloor::Cap, fixed, 0.03, black(0.2)).NPV(), "non-FloatingRateCoupon given");

    const Leg inArrears = leg(lastJanuary, 1 * Years).inArrears();
    // The first period began in January, before the market's date, but in arrears its rate is not
    // yet set, so it is still an option while the time to its start is negative.
    setCouponPricer(inArrears,
                    boost::make_shared<BlackIborCouponPricer>(Handle<OptionletVolatilityStructure>(
                        boost::make_shared<ConstantOptionletVolatility>(0, calendar, Following, 0.2, dayCounter))));
    EXPECT_FAILS(priced(CapFloor::Cap, inArrears, 0.03, hullWhite()).NPV(), "negative option time");

    // Vasicek is not fitted to a curve as Hull-White is, so the engine has to be handed one.
    const auto vasicek = boost::make_shared<Vasicek>(0.03, 0.1, 0.04, 0.01);
    EXPECT_FAILS(priced(CapFloor::Cap, plain, 0.03, boost::make_shared<AnalyticCapFloorEngine>(vasicek)).NPV(),
                 "empty Handle");
    EXPECT_GT(priced(CapFloor::Cap, plain, 0.03, boost::make_shared<AnalyticCapFloorEngine>(vasicek, curve)).NPV(),
              0.0);
}

} // namespace
