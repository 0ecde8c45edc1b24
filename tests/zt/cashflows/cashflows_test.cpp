#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/fixedratecoupon.hpp"
#include "zt/cashflows/simplecashflow.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/daycounters/thirty360.hpp"

#include <cmath>

namespace Zantor {
namespace {

using boost::make_shared;

class LegAnalytics : public Testing::MarketTest {
protected:
    /// Annual coupons on 100, and the 100 back.
    Leg bondPaying(Rate coupon, Integer years) const {
        const Schedule schedule = MakeSchedule().from(today).to(today + years * Years).withFrequency(Annual);
        Leg leg = FixedRateLeg(schedule).withNotionals(100.0).withCouponRates(coupon, thirty360);
        leg.push_back(make_shared<Redemption>(100.0, schedule.endDate()));
        return leg;
    }

    const DayCounter thirty360 = Thirty360(Thirty360::BondBasis);
    const Leg bond = bondPaying(0.05, 10);
    const InterestRate fivePercent{0.05, thirty360, Compounded, Annual};
    const boost::shared_ptr<YieldTermStructure> curve = make_shared<FlatForward>(today, 0.05, thirty360, Compounded);
    const Date maturity = today + 10 * Years;
};

TEST_F(LegAnalytics, APaymentIsAllFlowsOfOneDate) {
    EXPECT_EQ(CashFlows::nextCashFlowDate(bond, true, maturity), maturity);
    EXPECT_NEAR(CashFlows::nextCashFlowAmount(bond, true, maturity), 105.0, 1e-12);
    EXPECT_NEAR(CashFlows::accruedAmount(bond, true, maturity), 5.0, 1e-12);
    EXPECT_NEAR(CashFlows::previousCashFlowAmount(bond, true, maturity), 5.0, 1e-12);
    EXPECT_FALSE(CashFlows::isExpired(bond, true, maturity));

    EXPECT_EQ(CashFlows::nextCashFlowDate(bond, false, maturity), Date());
    EXPECT_EQ(CashFlows::nominal(bond, false, maturity), 0.0);
    EXPECT_EQ(CashFlows::nextCouponRate(bond, false, maturity), 0.0);
    EXPECT_NEAR(CashFlows::previousCashFlowAmount(bond, false, maturity), 105.0, 1e-12);
    EXPECT_EQ(CashFlows::previousCouponRate(bond, false, maturity), 0.05);
    EXPECT_TRUE(CashFlows::isExpired(bond, false, maturity));
}

TEST_F(LegAnalytics, OnlyLikeCouponsAddTheirRates) {
    EXPECT_DOUBLE_EQ(CashFlows::nextCouponRate({bond[0], bondPaying(0.01, 1)[0]}, true), 0.06);

    CouponPeriod smaller = bond[0]->asCoupon()->period();
    smaller.nominal = 50.0;
    EXPECT_FAILS(CashFlows::nextCouponRate({bond[0], make_shared<FixedRateCoupon>(smaller, 0.01, thirty360)}, true),
                 "cannot aggregate two different coupons on March 13th, 2015");
    EXPECT_FAILS(CashFlows::nextCouponRate({bond.back()}, true), "no coupon paid at cashflow date March 13th, 2024");
}

TEST_F(LegAnalytics, AParBondHasItsTextbookFigures) {
    const Real annuity = (1.0 - std::pow(1.05, -10)) / 0.05;
    EXPECT_NEAR(CashFlows::npv(bond, *curve, false), 100.0, 1e-11);
    EXPECT_NEAR(CashFlows::npv(bond, *curve, false, today, today + 1 * Years), 105.0, 1e-11);
    EXPECT_NEAR(CashFlows::npv(bond, fivePercent, false), 100.0, 1e-11);
    EXPECT_NEAR(CashFlows::bps(bond, *curve, false), 0.01 * annuity, 1e-13);
    EXPECT_NEAR(CashFlows::bps(bond, fivePercent, false), 0.01 * annuity, 1e-13);
    EXPECT_NEAR(CashFlows::atmRate(bond, *curve, false), 0.05, 1e-14);
    EXPECT_NEAR(CashFlows::atmRate(bond, *curve, false, today, today, 100.0 + annuity), 0.06, 1e-14);

    EXPECT_NEAR(CashFlows::duration(bond, fivePercent, Duration::Simple, false), 8.107822, 1e-6);
    EXPECT_NEAR(CashFlows::duration(bond, fivePercent, Duration::Macaulay, false), 8.107822, 1e-6);
    EXPECT_NEAR(CashFlows::duration(bond, fivePercent, Duration::Modified, false), 7.721735, 1e-6);
    EXPECT_NEAR(CashFlows::convexity(bond, fivePercent, false), 74.99768, 1e-5);
    EXPECT_NEAR(CashFlows::basisPointValue(bond, fivePercent, false), -0.07721735 + 0.5 * 74.99768e-8, 1e-8);
    EXPECT_NEAR(CashFlows::yieldValueBasisPoint(bond, fivePercent, false), -0.01 / 772.1735, 1e-12);
}

TEST_F(LegAnalytics, DurationAndConvexityAreDerivativesOfTheDiscountFactor) {
    for (const Compounding compounding : {Simple, Compounded, Continuous, SimpleThenCompounded}) {
        for (const Integer months : {3, 40}) {
            const Leg flow{make_shared<SimpleCashFlow>(1.0, today + months * Months)};
            const auto at = [&](Rate y) { return InterestRate(y, thirty360, compounding, Semiannual); };
            const auto value = [&](Rate y) { return at(y).discountFactor(months / 12.0); };
            const Real h = 1e-4;
            EXPECT_NEAR(CashFlows::duration(flow, at(0.04), Duration::Modified, false),
                        (value(0.04 - h) - value(0.04 + h)) / (2 * h * value(0.04)), 1e-6);
            EXPECT_NEAR(CashFlows::convexity(flow, at(0.04), false),
                        (value(0.04 - h) - 2 * value(0.04) + value(0.04 + h)) / (h * h * value(0.04)), 1e-5);
        }
    }
}

TEST_F(LegAnalytics, ASimpleYieldCompoundsFromFlowToFlowInTheValueButNotInTheDuration) {
    const Leg leg = bondPaying(0.1, 2);
    const InterestRate simple(0.1, thirty360, Simple, Annual);
    EXPECT_NEAR(CashFlows::npv(leg, simple, false), 100.0, 1e-12);
    EXPECT_NEAR(CashFlows::duration(leg, simple, Duration::Simple, false),
                (10 / 1.1 + 2 * 110 / 1.2) / (10 / 1.1 + 110 / 1.2), 1e-14);
}

TEST_F(LegAnalytics, YieldAndZSpreadInvertTheirPricesBetweenCouponDates) {
    const Date settlement = today + 500;
    for (const Compounding compounding : {Simple, Compounded, Continuous, SimpleThenCompounded}) {
        for (const Rate rate : {-0.004, 0.0731}) {
            const Real price =
                CashFlows::npv(bond, InterestRate(rate, thirty360, compounding, Quarterly), false, settlement);
            // Twenty evaluations would not do for a search that mostly bisects.
            for (const Rate guess : {0.05, 0.0, -0.01})
                EXPECT_NEAR(CashFlows::yield(bond, price, thirty360, compounding, Quarterly, false, settlement, Date(),
                                             1e-10, 20, guess),
                            rate, 1e-10);

            const Real spreaded = CashFlows::npv(bond, curve, rate, compounding, Quarterly, false, settlement);
            EXPECT_NEAR(CashFlows::zSpread(bond, spreaded, curve, compounding, Quarterly, false, settlement), rate,
                        1e-9);
        }
    }
    EXPECT_NEAR(CashFlows::npv(bondPaying(0.07, 10), curve, 0.02, Compounded, Annual, false), 100.0, 1e-11);
}

TEST_F(LegAnalytics, RefusesWhatHasNoAnswer) {
    const Date late = today + 2 * Years;
    EXPECT_FAILS(CashFlows::startDate({}), "empty leg");
    EXPECT_FAILS(CashFlows::atmRate({bond.back()}, *curve, false, today, today, 1.0), "null bps: impossible atm rate");
    EXPECT_FAILS(CashFlows::npv(bond, fivePercent, false, today, late), "d1 (March 13th, 2016) later than d2");
    EXPECT_FAILS(CashFlows::convexity(bond, fivePercent, false, today, late), "negative time");
    EXPECT_FAILS(CashFlows::duration(bond, {0.05, thirty360, Continuous, Annual}, Duration::Macaulay, false),
                 "compounded rate required");
    EXPECT_FAILS(CashFlows::yieldValueBasisPoint(bond, fivePercent, false, maturity), "not available");
    for (const Real price : {0.0, -1.0})
        EXPECT_FAILS(CashFlows::yield(bond, price, thirty360, Compounded, Annual, false), "due to their sign");
    EXPECT_FAILS(CashFlows::zSpread({}, 1.0, curve, Continuous, Annual, false), "unable to bracket root in 100");
    EXPECT_FAILS(CashFlows::zSpread({}, 1.0, curve, Continuous, Annual, false, today, today, 1e-10, Size(1) << 60),
                 "unable to bracket root")
        << "a hopeless search must end whatever its budget";
}

} // namespace
} // namespace Zantor
