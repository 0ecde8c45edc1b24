#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/couponpricer.hpp"
#include "zt/cashflows/fixedratecoupon.hpp"
#include "zt/cashflows/iborcoupon.hpp"
#include "zt/cashflows/iborcouponpricer.hpp"
#include "zt/cashflows/legkernel.hpp"
#include "zt/cashflows/legrecord.hpp"
#include "zt/cashflows/legvaluation.hpp"
#include "zt/cashflows/overnightindexedcoupon.hpp"
#include "zt/cashflows/simplecashflow.hpp"
#include "zt/indexes/ibor/euribor.hpp"
#include "zt/indexes/ibor/overnight.hpp"
#include "zt/indexes/ibor/proxyibor.hpp"
#include "zt/indexes/indexmanager.hpp"
#include "zt/instruments/swap.hpp"
#include "zt/pricingengines/swap/discountingswapengine.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/volatility/optionlet/constantoptionletvolatility.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/termstructures/yield/interpolatedyieldcurve.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/calendars/nullcalendar.hpp"
#include "zt/time/daycounters/actualactual.hpp"
#include "zt/time/daycounters/actualfixed.hpp"
#include "zt/time/daycounters/thirty360.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace Zantor {

// The copy of its notifier that a kept record holds beside it.
struct KeptNotifierCopy {
    static LegRecord::Notifier& of(const KeptLegRecord& kept) { return kept.notifier_; }
};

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

// A leg's value reads the curves up to its last payment, or later where an index that keeps other business days than
// the leg forecasts past it: a dollar index on a TARGET schedule that ends on Presidents' Day, Monday 20 February 2017,
// forecasts its last coupon, the flow that reads latest, from Wednesday 16 November 2016 to the next US day, the 21st,
// and a capped coupon reads what its own coupon reads. A fixed leg that ends unadjusted on Sunday 19 February 2017 and
// pays on the Friday before is read up to the Friday.
TEST_F(LegAnalytics, ALegIsReadUpToItsLastPaymentOrTheEndOfItsLastForecast) {
    const Date end{20, February, 2017}, nextUsDay{21, February, 2017};
    const Schedule quarterly(Date(18, February, 2010), end, 3 * Months, TARGET(), ModifiedFollowing, ModifiedFollowing,
                             DateGeneration::Backward, false);
    const auto dollar = make_shared<IborIndex>("IxU", 3 * Months, 2, USDCurrency(), UnitedStates(), ModifiedFollowing,
                                               false, Actual360());
    const Leg floating = IborLeg(quarterly, dollar).withNotionals(100.0);
    EXPECT_EQ(floating.back()->date(), end);
    EXPECT_EQ(CashFlows::latestDateRead(floating), nextUsDay);
    EXPECT_EQ(floating.back()->latestDateRead(), nextUsDay);
    const Leg capped = IborLeg(quarterly, dollar).withNotionals(100.0).withCaps(0.03);
    EXPECT_EQ(CashFlows::latestDateRead(capped), nextUsDay);
    EXPECT_EQ(capped.back()->latestDateRead(), nextUsDay);

    const Date sunday{19, February, 2017};
    const Schedule annual(Date(19, February, 2010), sunday, 1 * Years, TARGET(), Unadjusted, Unadjusted,
                          DateGeneration::Backward, false);
    const Leg fixed =
        FixedRateLeg(annual).withNotionals(100.0).withCouponRates(0.02, thirty360).withPaymentAdjustment(Preceding);
    EXPECT_EQ(CashFlows::maturityDate(fixed), sunday);
    EXPECT_EQ(CashFlows::latestDateRead(fixed), Date(17, February, 2017));
    EXPECT_FAILS(CashFlows::latestDateRead({}), "empty leg");
}

/// A leg of Ibor coupons that have fixed, fix today and are forecast, with a capped coupon, one in arrears, an
/// overnight coupon, one with a pricer of its own, a fixed coupon and a redemption among them: more flows than are
/// valued together.
class FloatingLegValue : public Testing::MarketTest {
protected:
    FloatingLegValue() {
        const Date spot{17, March, 2014};
        const Schedule quarterly(spot - 1 * Years, spot + 20 * Years, 3 * Months, TARGET(), ModifiedFollowing,
                                 ModifiedFollowing, DateGeneration::Backward, false);
        leg = IborLeg(quarterly, euribor).withNotionals(100.0).withGearings(1.5).withSpreads(0.001);
        const Leg capped = IborLeg(quarterly, euribor).withNotionals(100.0).withCaps(0.03);
        setCouponPricer(capped, withVolatility);
        leg.insert(leg.begin() + 40, capped[40]);
        const Leg inArrears = IborLeg(quarterly, euribor).withNotionals(100.0).inArrears();
        setCouponPricer(inArrears, withVolatility);
        leg.insert(leg.begin() + 30, inArrears[29]);
        const auto* neighbour = leg[10]->asCoupon();
        leg.insert(leg.begin() + 10,
                   make_shared<OvernightIndexedCoupon>(neighbour->period(), make_shared<Eonia>(curve), 1.2, 0.0005));
        dynamic_cast<FloatingRateCoupon&>(*leg[50]).setPricer(make_shared<BlackIborCouponPricer>());
        leg.insert(leg.begin() + 70, bondPaying(today, 0.02)[0]);
        leg.push_back(make_shared<Redemption>(100.0, quarterly.endDate()));
        for (const auto& flow : leg)
            if (const auto* coupon = dynamic_cast<const FloatingRateCoupon*>(flow.get());
                coupon && coupon->fixingDate() < today)
                euribor->addFixing(coupon->fixingDate(), 0.002 + 0.0001 * (coupon->fixingDate() - today) / 30);
    }

    static Leg bondPaying(Date start, Rate coupon) {
        return FixedRateLeg(MakeSchedule().from(start).to(start + 20 * Years).withFrequency(Annual))
            .withNotionals(100.0)
            .withCouponRates(coupon, Thirty360(Thirty360::BondBasis));
    }

    /// Each flow of `flows` that a buyer at `settlement` gets, its amount and discount factor asked for in turn.
    std::pair<Real, Real> valueAndAnnuityFlowByFlow(const Leg& flows, Date settlement, bool includeSettlement) const {
        Real value = 0.0;
        Real annuity = 0.0;
        for (const auto& flow : flows) {
            if (flow->hasOccurred(settlement, includeSettlement))
                continue;
            const Real amount = flow->amount();
            const DiscountFactor discount = curve->discount(flow->date());
            value += amount * discount;
            if (const Coupon* coupon = flow->asCoupon())
                annuity += coupon->nominal() * coupon->accrualPeriod() * discount;
        }
        return {value, annuity};
    }

    /// A log-linear curve of discount factors to 25 years that has been asked nothing yet.
    boost::shared_ptr<YieldTermStructure> freshCurve() const {
        return boost::make_shared<InterpolatedYieldCurve>(
            YieldCurveTraits::Discount, LogLinear(),
            std::vector{today, today + 1 * Years, today + 2 * Years, today + 4 * Years, today + 10 * Years,
                        today + 25 * Years},
            std::vector{1.0, 0.97, 0.93, 0.86, 0.71, 0.45}, Actual365Fixed());
    }

    /// Which of a leg's payments the curve was asked for before a valuation, by their places among its `size`.
    static const std::vector<std::function<bool(Size, Size)>>& paymentsAskedBefore() {
        static const std::vector<std::function<bool(Size, Size)>> patterns = {
            [](Size, Size) { return false; },        [](Size, Size) { return true; },
            [](Size i, Size) { return i > 0; },      [](Size i, Size) { return i < 3; },
            [](Size i, Size) { return i != 5; },     [](Size i, Size) { return i % 2 == 0; },
            [](Size i, Size) { return i % 2 == 1; }, [](Size i, Size size) { return i + 1 < size; },
        };
        return patterns;
    }

    /// Links `curve` to a fresh curve and asks it for the factor at each payment of `flows` that `asked` picks, and
    /// at `firstStart` with the first payment where it is not before today.
    void linkFreshCurveAsked(const Leg& flows, const std::function<bool(Size, Size)>& asked, Date firstStart = Date()) {
        curve.linkTo(freshCurve());
        if (firstStart >= today && asked(0, flows.size()))
            curve->discount(firstStart);
        for (Size i = 0; i < flows.size(); ++i)
            if (asked(i, flows.size()))
                curve->discount(flows[i]->date());
    }
    /// The same for the fixture's leg, from today.
    std::pair<Real, Real> valueAndAnnuityFlowByFlow() const { return valueAndAnnuityFlowByFlow(leg, today, false); }
    /// The kernel of `record`'s shape, with nothing to fall back on, gives `value` and `annuity`, bit for bit, from
    /// `settlement`, whichever sums are wanted.
    void expectKernelSums(const LegRecord& record, bool includeSettlement, Date settlement, Real value,
                          Real annuity) const {
        const detail::LegValuation valuation(includeSettlement, settlement, today);
        EXPECT_EQ(kernelSums<LegSum::Value>(record, *curve, valuation).value, value);
        EXPECT_EQ(kernelSums<LegSum::Annuity>(record, *curve, valuation).annuity, annuity);
        const DiscountedSums both = kernelSums<LegSum::Both>(record, *curve, valuation);
        EXPECT_EQ(both.value, value);
        EXPECT_EQ(both.annuity, annuity);
    }

    /// A leg's figures from `record` through the public valuation and through its shape's kernel are those of its
    /// flows `flows` one by one, bit for bit, from `settlement`.
    void expectFiguresOfItsFlows(const Leg& flows, const LegRecord& record, Date settlement, bool include) const {
        SCOPED_TRACE(testing::Message() << settlement << " " << include);
        const auto [value, annuity] = valueAndAnnuityFlowByFlow(flows, settlement, include);
        Real npv = 0.0;
        Real bps = 0.0;
        CashFlows::npvbps(record, *curve, include, settlement, today, npv, bps);
        EXPECT_EQ(npv, value);
        EXPECT_EQ(bps, basisPoint * annuity);
        EXPECT_EQ(CashFlows::bps(record, *curve, include, settlement, today), basisPoint * annuity);
        expectKernelSums(record, include, settlement, value, annuity);
    }

    /// Quarterly Ibor coupons on 100 for five years from a month after today.
    Leg fiveYearsQuarterly() const {
        return IborLeg(MakeSchedule().from(today + 1 * Months).to(today + 5 * Years).withFrequency(Quarterly), euribor)
            .withNotionals(100.0);
    }

    RelinkableHandle<YieldTermStructure> curve;
    const boost::shared_ptr<IborIndex> euribor = make_shared<Euribor>(3 * Months, curve);
    const boost::shared_ptr<BlackIborCouponPricer> withVolatility =
        make_shared<BlackIborCouponPricer>(Handle<OptionletVolatilityStructure>(
            make_shared<ConstantOptionletVolatility>(0, TARGET(), Following, 0.2, Actual365Fixed())));
    Leg leg;
};

TEST_F(FloatingLegValue, IsBitForBitTheSumOfEachFlowDiscounted) {
    std::vector<Date> nodes{today};
    std::vector<Real> discounts{1.0};
    std::vector<Real> yields{0.01};
    for (Integer years = 1; years <= 25; years += 3) {
        nodes.push_back(today + years * Years);
        discounts.push_back(std::exp(-0.02 * years - 0.0005 * years * years));
        yields.push_back(0.01 + 0.002 * std::sqrt(years));
    }
    using enum YieldCurveTraits;
    const boost::shared_ptr<YieldTermStructure> curves[] = {
        boost::make_shared<InterpolatedYieldCurve>(Discount, LogLinear(), nodes, discounts, Actual365Fixed()),
        boost::make_shared<InterpolatedYieldCurve>(Discount, LogCubic(), nodes, discounts, Actual365Fixed()),
        boost::make_shared<InterpolatedYieldCurve>(ZeroYield, Linear(), nodes, yields, Actual365Fixed()),
        boost::make_shared<InterpolatedYieldCurve>(ForwardRate, BackwardFlat(), nodes, yields, Actual365Fixed()),
        make_shared<FlatForward>(today, 0.03, Actual360()),
    };
    // One record of the leg serves every valuation that follows, whatever the curve and the fixings.
    const auto record = LegRecord::make(leg);
    for (const bool fixedToday : {false, true}) {
        if (fixedToday)
            euribor->addFixing(today, 0.0025);
        for (Size k = 0; k < std::size(curves); ++k) {
            SCOPED_TRACE(k);
            curve.linkTo(curves[k]);
            const auto [value, annuity] = valueAndAnnuityFlowByFlow();
            Real npv = 0.0;
            Real bps = 0.0;
            CashFlows::npvbps(leg, *curve, false, today, today, npv, bps);
            EXPECT_EQ(npv, value);
            EXPECT_EQ(bps, basisPoint * annuity);
            EXPECT_EQ(CashFlows::npv(leg, *curve, false), value);
            EXPECT_EQ(CashFlows::bps(leg, *curve, false), basisPoint * annuity);
            ASSERT_TRUE(record->isCurrent());
            CashFlows::npvbps(*record, *curve, false, today, today, npv, bps);
            EXPECT_EQ(npv, value);
            EXPECT_EQ(bps, basisPoint * annuity);
            for (const Real target : {nullReal, 250.0})
                EXPECT_EQ(CashFlows::atmRate(leg, *curve, false, today, today, target),
                          CashFlows::atmRate(*record, *curve, false, today, today, target));
            expectKernelSums(*record, false, today, value, annuity);
        }
    }
}

// A leg whose flows are all of one kind is valued from the dates as its record keeps them: the same, bit for bit, from
// before its first payment, between payments, on one, and after the last.
TEST_F(FloatingLegValue, ALegOfOneKindIsTheSumOfEachFlowDiscountedFromAnySettlementDate) {
    curve.linkTo(boost::make_shared<InterpolatedYieldCurve>(YieldCurveTraits::Discount, LogLinear(),
                                                            std::vector{today, today + 10 * Years, today + 25 * Years},
                                                            std::vector{1.0, 0.8, 0.55}, Actual365Fixed()));
    const Schedule quarterly(today - 1 * Years, today + 20 * Years, 3 * Months, TARGET(), ModifiedFollowing,
                             ModifiedFollowing, DateGeneration::Backward, false);
    const Leg floating = IborLeg(quarterly, euribor).withNotionals(100.0).withGearings(1.5).withSpreads(0.001);
    for (const auto& flow : floating)
        if (const auto& coupon = dynamic_cast<const FloatingRateCoupon&>(*flow); coupon.fixingDate() < today)
            euribor->addFixing(coupon.fixingDate(), 0.002);
    // Coupons that pay their fixings as they are leave the record without rates, and a gearing or a spread alone
    // keeps them; coupons on one nominal leave it without nominals and without annuities, and an amortising leg keeps
    // both; coupons that accrue with their index's day count leave it without the times of their forecast periods,
    // and another day count keeps them. Swaplets keep no amounts, and a fixed leg at one rate that rate alone.
    const Leg plain = IborLeg(quarterly, euribor).withNotionals(100.0);
    const Leg spreadOnly = IborLeg(quarterly, euribor).withNotionals(100.0).withSpreads(0.001);
    const Leg gearedOnly = IborLeg(quarterly, euribor).withNotionals(100.0).withGearings(1.5);
    const Leg amortising = IborLeg(quarterly, euribor).withNotionals({100.0, 90.0, 80.0, 70.0});
    const Leg thirty360 =
        IborLeg(quarterly, euribor).withNotionals(100.0).withPaymentDayCounter(Thirty360(Thirty360::BondBasis));
    const Leg fixed = bondPaying(today - 1 * Years, 0.02);
    const Date paid = fixed[3]->date();
    struct Case {
        Leg leg;
        LegRecord::Shape shape;
        bool keepsRates;
        bool keepsNominals;
        bool keepsAnnuities;
        bool keepsTimes;
    };
    for (const auto& [one, shape, keepsRates, keepsNominals, keepsAnnuities, keepsTimes] :
         {Case{floating, LegRecord::Shape::Swaplets, true, false, false, false},
          Case{plain, LegRecord::Shape::Swaplets, false, false, false, false},
          Case{spreadOnly, LegRecord::Shape::Swaplets, true, false, false, false},
          Case{gearedOnly, LegRecord::Shape::Swaplets, true, false, false, false},
          Case{amortising, LegRecord::Shape::Swaplets, false, true, true, false},
          Case{thirty360, LegRecord::Shape::Swaplets, false, false, false, true},
          Case{fixed, LegRecord::Shape::Fixed, false, false, false, false}}) {
        const auto record = LegRecord::make(one);
        ASSERT_EQ(record->shape(), shape);
        const LegRecord::Plan& plan = record->plan();
        const LegRecord::Columns& columns = record->columns();
        EXPECT_EQ(plan.keepsRates, keepsRates);
        EXPECT_EQ(columns.rates.size(), keepsRates ? one.size() : 0);
        EXPECT_EQ(columns.nominals.size(), keepsNominals ? one.size() : 0);
        ASSERT_EQ(plan.keepsAnnuities, keepsAnnuities);
        ASSERT_EQ(columns.annuities.size(), keepsAnnuities ? one.size() : 0);
        EXPECT_EQ(record->amounts().size(), shape == LegRecord::Shape::Fixed ? 1 : 0);
        EXPECT_EQ(plan.keepsForecastTimes, keepsTimes);
        EXPECT_EQ(columns.forecastTimes.size(), keepsTimes ? one.size() : 0);
        for (Size i = 0; i < record->swapletCount(); ++i)
            EXPECT_EQ(keepsTimes ? columns.forecastTimes[i] : columns.accrualPeriods[i],
                      dynamic_cast<const FloatingRateCoupon&>(*one[i]).swaplet()->fixing.time)
                << i;
        for (Size i = 0; i < one.size(); ++i) {
            const auto& coupon = dynamic_cast<const Coupon&>(*one[i]);
            const Real annuity =
                keepsAnnuities ? columns.annuities[i] : record->oneNominal() * columns.accrualPeriods[i];
            EXPECT_EQ(annuity, coupon.nominal() * coupon.accrualPeriod()) << i;
        }
        for (const auto& [settlement, include] : {std::pair{today, false},
                                                  {today + 45, false},
                                                  {paid, false},
                                                  {paid, true},
                                                  {one.back()->date(), true},
                                                  {today + 30 * Years, false}})
            expectFiguresOfItsFlows(one, *record, settlement, include);
    }
}

// A leg that keeps no rates pays each fixing as a gearing of 1 and a spread of +0 would, bit for bit, even a stored
// fixing of −0, and a spread of −0, which keeps the sign of such a fixing, keeps the rates.
TEST_F(FloatingLegValue, ALegWithoutRatesPaysEachFixingBitForBitAsItsCouponWould) {
    curve.linkTo(make_shared<FlatForward>(today, 0.03, Actual365Fixed()));
    const Schedule quarterly(today - 1 * Years, today + 2 * Years, 3 * Months, TARGET(), ModifiedFollowing,
                             ModifiedFollowing, DateGeneration::Backward, false);
    const Leg plain = IborLeg(quarterly, euribor).withNotionals(100.0);
    const Leg minusZero = IborLeg(quarterly, euribor).withNotionals(100.0).withSpreads(-0.0);
    for (const auto& flow : plain)
        if (const auto& coupon = dynamic_cast<const FloatingRateCoupon&>(*flow); coupon.fixingDate() < today)
            euribor->addFixing(coupon.fixingDate(), -0.0);
    for (const auto& [one, keepsRates] : {std::pair{plain, false}, {minusZero, true}}) {
        const auto record = LegRecord::make(one);
        EXPECT_EQ(record->plan().keepsRates, keepsRates);
        // Kept, each coupon's terms are its own: a gearing of 1, and a spread of −0.
        for (const SwapletRate& rate : record->columns().rates.elements()) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(rate.gearing), std::bit_cast<std::uint64_t>(1.0));
            EXPECT_TRUE(std::signbit(rate.spread));
        }
        const auto [value, annuity] = valueAndAnnuityFlowByFlow(one, today, false);
        expectKernelSums(*record, false, today, value, annuity);
    }
}

// The forecasts of a leg of one kind take the discount factors read at its payment dates only where they are the
// forecasting curve's, and the coupon that fixes today joins them only where its fixing is forecast: the value is the
// flows' sum, bit for bit, on one curve or two, through a proxy index, from spot or seasoned, with today's fixing
// stored or not, and with the setting that enforces it; a failure is the one that the flows meet in turn.
TEST_F(FloatingLegValue, ALegOfOneKindForecastsAsItsFlowsWouldAloneWhateverItsCurvesAndFixings) {
    curve.linkTo(boost::make_shared<InterpolatedYieldCurve>(YieldCurveTraits::Discount, LogLinear(),
                                                            std::vector{today, today + 10 * Years, today + 25 * Years},
                                                            std::vector{1.0, 0.8, 0.55}, Actual365Fixed()));
    const Handle<YieldTermStructure> forecasting(make_shared<FlatForward>(today, 0.05, Actual365Fixed()));
    const auto onItsOwnCurve = make_shared<Euribor>(3 * Months, forecasting);
    const auto proxy = make_shared<ProxyIbor>("Proxy", 3 * Months, 2, EURCurrency(), TARGET(), ModifiedFollowing, false,
                                              Actual360(), makeQuoteHandle(2.0), euribor, makeQuoteHandle(0.001));
    const Date spot = euribor->valueDate(today);
    // From spot, seasoned, and on a schedule without holidays, where a coupon whose period ends on a weekend is paid
    // then while its forecast runs to the next business day.
    struct Schedules {
        Date start;
        Calendar calendar;
        BusinessDayConvention convention;
    };
    const Schedules schedules[] = {{spot, TARGET(), ModifiedFollowing},
                                   {spot - 1 * Years, TARGET(), ModifiedFollowing},
                                   {spot, NullCalendar(), Unadjusted}};
    for (const auto& index : std::vector<boost::shared_ptr<IborIndex>>{euribor, onItsOwnCurve, proxy}) {
        for (const auto& [start, calendar, convention] : schedules) {
            const Leg floating = IborLeg(Schedule(start, start + 20 * Years, 3 * Months, calendar, convention,
                                                  convention, DateGeneration::Backward, false),
                                         index)
                                     .withNotionals(100.0)
                                     .withGearings(1.5)
                                     .withSpreads(0.001);
            const auto record = LegRecord::make(floating);
            ASSERT_EQ(record->shape(), LegRecord::Shape::Swaplets);
            EXPECT_EQ(record->plan().forecastsAlongPayments, calendar == TARGET());
            for (const bool stored : {false, true}) {
                IndexManager::instance().clearHistories();
                for (const auto& flow : floating)
                    if (const auto& coupon = dynamic_cast<const FloatingRateCoupon&>(*flow);
                        coupon.fixingDate() < today || (stored && coupon.fixingDate() == today))
                        index->addFixing(coupon.fixingDate(), 0.002 + 0.0001 * (coupon.fixingDate() - today) / 30);
                // A proxy's forecast of today's fixing is geared on Euribor's.
                if (stored && index == proxy)
                    euribor->addFixing(today, 0.0025);
                for (const bool enforced : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << index->name() << " " << start << " " << stored << " " << enforced);
                    Settings::instance().enforcesTodaysHistoricFixings() = enforced;
                    std::string failure;
                    std::pair<Real, Real> byFlow;
                    try {
                        byFlow = valueAndAnnuityFlowByFlow(floating, today, false);
                    } catch (const Error& e) {
                        failure = e.what();
                    }
                    // Both legs fix today, and fail where that fixing must be stored and is not.
                    ASSERT_EQ(failure.empty(), stored || !enforced) << failure;
                    Real npv = 0.0;
                    Real bps = 0.0;
                    if (!failure.empty()) {
                        EXPECT_FAILS(CashFlows::npvbps(*record, *curve, false, today, today, npv, bps), failure);
                        continue;
                    }
                    CashFlows::npvbps(*record, *curve, false, today, today, npv, bps);
                    EXPECT_EQ(npv, byFlow.first);
                    EXPECT_EQ(bps, basisPoint * byFlow.second);
                    expectKernelSums(*record, false, today, byFlow.first, byFlow.second);
                    EXPECT_EQ(CashFlows::npv(floating, *curve, false), byFlow.first);
                }
                Settings::instance().enforcesTodaysHistoricFixings() = false;
            }
        }
    }
    // On its own flat curve, the index's coupons from spot forecast (exp(0.05 × days / 365) − 1) × 360 / days, the
    // first too when no fixing is stored for today.
    IndexManager::instance().clearHistories();
    const Leg fromSpot = IborLeg(Schedule(spot, spot + 5 * Years, 3 * Months, TARGET(), ModifiedFollowing,
                                          ModifiedFollowing, DateGeneration::Backward, false),
                                 onItsOwnCurve)
                             .withNotionals(100.0);
    Real byHand = 0.0;
    for (const auto& flow : fromSpot) {
        const auto& coupon = dynamic_cast<const IborCoupon&>(*flow);
        const Real days = coupon.fixingEndDate() - coupon.fixingValueDate();
        byHand += 100.0 * std::expm1(0.05 * days / 365) * 360 / days * coupon.accrualPeriod() *
                  curve->discount(coupon.date());
    }
    Real npv = 0.0;
    Real bps = 0.0;
    CashFlows::npvbps(*LegRecord::make(fromSpot), *curve, false, today, today, npv, bps);
    EXPECT_NEAR(npv, byHand, 1e-11);
}

/// Pays the forecast and a percent more, coupon by coupon: a pricer with no way of its own to value many coupons.
class ForecastAndAPercent final : public IborCouponPricer {
public:
    void initialize(const FloatingRateCoupon& coupon) override { coupon_ = &coupon; }
    Rate swapletRate() const override { return coupon_->gearing() * coupon_->indexFixing() + coupon_->spread() + 0.01; }
    Rate capletRate(Rate) const override { ZT_FAIL("no caplets"); }
    Rate floorletRate(Rate) const override { ZT_FAIL("no floorlets"); }

private:
    Real annuity() const override { return 0.0; }

    const FloatingRateCoupon* coupon_ = nullptr;
};

// A kernel finds each payment's factor among those that the curve keeps as it reaches it, and from the first that
// is not kept takes the rest from the curve at once: whichever of a leg's dates the curve was asked before, the leg is
// worth, bit for bit, what its flows are on a curve that was asked nothing.
TEST_F(FloatingLegValue, ALegIsTheSumOfItsFlowsWhicheverOfItsFactorsTheCurveKeeps) {
    const Date spot = euribor->valueDate(today);
    // Along the payments from spot, and seasoned, its first coupon fixed; an odd count of coupons; fixed coupons.
    const auto quarterlyFrom = [&](Date start, Period length) {
        return IborLeg(Schedule(start, start + length, 3 * Months, TARGET(), ModifiedFollowing, ModifiedFollowing,
                                DateGeneration::Backward, false),
                       euribor)
            .withNotionals(100.0);
    };
    const Leg legs[] = {quarterlyFrom(spot, 5 * Years), quarterlyFrom(spot - 2 * Months, 5 * Years),
                        quarterlyFrom(spot, 27 * Months), bondPaying(today, 0.02)};
    for (const Leg& flows : legs)
        for (const auto& flow : flows)
            if (const auto* coupon = dynamic_cast<const FloatingRateCoupon*>(flow.get());
                coupon && coupon->fixingDate() < today)
                euribor->addFixing(coupon->fixingDate(), 0.0021);
    for (Size l = 0; l < std::size(legs); ++l) {
        const Leg& flows = legs[l];
        const auto record = LegRecord::make(flows);
        ASSERT_NE(record->shape(), LegRecord::Shape::Mixed);
        ASSERT_TRUE(l == 3 || record->plan().forecastsAlongPayments);
        curve.linkTo(freshCurve());
        const auto [value, annuity] = valueAndAnnuityFlowByFlow(flows, today, false);
        const detail::LegValuation valuation(false, today, today);
        // Each of the sums on a curve of its own, so that each meets the factors as the curve was asked.
        const std::function<std::pair<Real, Real>()> sums[] = {
            [&] {
                return std::pair{kernelSums<LegSum::Value>(*record, *curve, valuation).value, annuity};
            },
            [&] {
                return std::pair{value, kernelSums<LegSum::Annuity>(*record, *curve, valuation).annuity};
            },
            [&] {
                const DiscountedSums both = kernelSums<LegSum::Both>(*record, *curve, valuation);
                return std::pair{both.value, both.annuity};
            },
        };
        for (Size a = 0; a < paymentsAskedBefore().size(); ++a) {
            for (Size w = 0; w < std::size(sums); ++w) {
                SCOPED_TRACE(testing::Message() << "leg " << l << ", asked " << a << ", sums " << w);
                linkFreshCurveAsked(flows, paymentsAskedBefore()[a]);
                EXPECT_EQ(sums[w](), std::pair(value, annuity));
                // Then the curve keeps them all.
                EXPECT_EQ(sums[w](), std::pair(value, annuity));
            }
        }
    }
}

/// Sets whether the passes of swaplets along their payments and of fixed coupons at one rate run in their copies for
/// AVX, the swaplets four at a time, or in the others, until it ends.
class PassesWithAvx {
public:
    explicit PassesWithAvx(bool with) : before_(detail::passesWithAvx) { detail::passesWithAvx = with; }
    ~PassesWithAvx() { detail::passesWithAvx = before_; }
    PassesWithAvx(const PassesWithAvx&) = delete;
    PassesWithAvx& operator=(const PassesWithAvx&) = delete;

private:
    bool before_;
};

/// Legs of 1 to 9 coupons forecast along their payments, from spot and seasoned (the first coupon fixed, so that the
/// pass forecasts 0 to 8), on terms that leave the record without rates, nominals and forecast times or keep each: so
/// that the pass meets every tail of one to three swaplets after its groups, whichever columns it reads.
class FloatingLegAlongPayments : public FloatingLegValue {
protected:
    /// The sums of each leg, whichever of its dates the curve was asked before, are its flows' bit for bit, the pass
    /// taking its swaplets four at a time or two.
    void expectEachLegWorthItsFlows(bool fourAtATime) {
        const PassesWithAvx way(fourAtATime);
        const Date spot = euribor->valueDate(today);
        const auto quarterlyFrom = [&](Date start, Integer coupons) {
            return IborLeg(Schedule(start, start + 3 * coupons * Months, 3 * Months, TARGET(), ModifiedFollowing,
                                    ModifiedFollowing, DateGeneration::Backward, false),
                           euribor);
        };
        // Amortising, a nominal for each coupon.
        const auto amortising = [](Integer coupons) {
            std::vector<Real> nominals;
            for (Integer i = 0; i < coupons; ++i)
                nominals.push_back(100.0 - 10.0 * i);
            return nominals;
        };
        const std::function<Leg(IborLeg, Integer)> terms[] = {
            [](IborLeg leg, Integer) { return leg.withNotionals(100.0); },
            [](IborLeg leg, Integer) { return leg.withNotionals(100.0).withGearings(1.5).withSpreads(0.001); },
            [&](IborLeg leg, Integer coupons) { return leg.withNotionals(amortising(coupons)).withSpreads(-0.002); },
            [](IborLeg leg, Integer) {
                return leg.withNotionals(100.0).withPaymentDayCounter(Thirty360(Thirty360::BondBasis));
            },
        };
        const detail::LegValuation valuation(false, today, today);
        for (const Date start : {spot, spot - 2 * Months}) {
            for (Integer coupons = 1; coupons <= 9; ++coupons) {
                for (Size t = 0; t < std::size(terms); ++t) {
                    const Leg flows = terms[t](quarterlyFrom(start, coupons), coupons);
                    for (const auto& flow : flows)
                        if (const auto& coupon = dynamic_cast<const FloatingRateCoupon&>(*flow);
                            coupon.fixingDate() < today)
                            euribor->addFixing(coupon.fixingDate(), 0.0021, true);
                    const auto record = LegRecord::make(flows);
                    ASSERT_EQ(record->shape(), LegRecord::Shape::Swaplets);
                    ASSERT_TRUE(record->plan().forecastsAlongPayments);
                    curve.linkTo(freshCurve());
                    const auto [value, annuity] = valueAndAnnuityFlowByFlow(flows, today, false);
                    const Date firstStart = dynamic_cast<const Coupon&>(*flows.front()).accrualStartDate();
                    // The start of the first period, where it is forecast, is asked with the first payment.
                    for (Size a = 0; a < paymentsAskedBefore().size(); ++a) {
                        SCOPED_TRACE(testing::Message()
                                     << start << ", " << coupons << " coupons, terms " << t << ", asked " << a);
                        linkFreshCurveAsked(flows, paymentsAskedBefore()[a], firstStart);
                        EXPECT_EQ(kernelSums<LegSum::Value>(*record, *curve, valuation).value, value);
                        linkFreshCurveAsked(flows, paymentsAskedBefore()[a], firstStart);
                        const DiscountedSums both = kernelSums<LegSum::Both>(*record, *curve, valuation);
                        EXPECT_EQ(both.value, value);
                        EXPECT_EQ(both.annuity, annuity);
                    }
                }
            }
        }
    }
};

TEST_F(FloatingLegAlongPayments, TwoSwapletsAtATimeAreWorthTheirFlows) {
    expectEachLegWorthItsFlows(false);
}

TEST_F(FloatingLegAlongPayments, FourSwapletsAtATimeAreWorthTheirFlows) {
    if (!detail::processorDividesFourAtOnce())
        SKIP_FOR_WANT_OF("the processor has no registers of 256 bits (AVX)");
    expectEachLegWorthItsFlows(true);
}

// The program takes the pass four swaplets at a time from its start wherever the processor has AVX, as the system
// says of the processor, and two at a time elsewhere.
TEST(SwapletsAlongPayments, AreTakenFourAtATimeWhereTheProcessorHasAvx) {
    std::ifstream processor("/proc/cpuinfo");
    std::string line;
    while (std::getline(processor, line) && !line.starts_with("flags"))
        ;
    if (line.empty())
        SKIP_FOR_WANT_OF("the system says nothing of the processor's instructions");
    const bool avx = (line + " ").find(" avx ") != std::string::npos;
    EXPECT_EQ(detail::processorDividesFourAtOnce(), avx);
    EXPECT_EQ(detail::passesWithAvx, avx);
}

/// Pays a cent more than its rate.
class ACentMore final : public FixedRateCoupon {
public:
    using FixedRateCoupon::FixedRateCoupon;
    Real amount() const override { return FixedRateCoupon::amount() + 0.01; }
};

// A fixed leg on one nominal at one simply compounded rate keeps its accrual periods and that rate rather than its
// amounts and annuities, and its kernel works out each coupon's amount as the coupon does, bit for bit, whatever the
// day count, the rate (negative, zero and tiny ones too), the nominal and the length: on factors of 1, a leg of seven
// copies of a coupon, which the pass takes in three pairs and one alone, is worth its amount added seven times. A
// leg whose amounts do not all follow so keeps them. Each is worth its flows, bit for bit, from any settlement date,
// whichever of its factors the curve keeps, whether the pass runs in its copy for AVX or in the other.
TEST_F(FloatingLegValue, AFixedLegAtOneSimpleRateWorksOutEachAmountAsItsCouponDoes) {
    const auto fixedLeg = [&](Date start, Period length, Frequency frequency) {
        return FixedRateLeg(MakeSchedule().from(start).to(start + length).withFrequency(frequency).backwards());
    };
    struct Case {
        Leg leg;
        bool ofOneRate;
    };
    const Leg annual = fixedLeg(today, 24 * Years, Annual).withNotionals(100.0).withCouponRates(0.02, Thirty360());
    Leg centMore = annual;
    const auto& third = dynamic_cast<const Coupon&>(*annual[3]);
    centMore[3] = make_shared<ACentMore>(third.period(), 0.02, Thirty360());
    Leg redeemed = annual;
    redeemed.push_back(make_shared<Redemption>(100.0, annual.back()->date()));
    const Case cases[] = {
        {annual, true},
        {fixedLeg(today + 17, 10 * Years + 2 * Months, Semiannual)
             .withNotionals(1.0e7)
             .withCouponRates(-0.0045, Actual360()),
         true},
        {fixedLeg(today + 3, 5 * Years, Quarterly).withNotionals(2.5e6).withCouponRates(1.0e-10, Actual365Fixed()),
         true},
        {fixedLeg(today + 1, 1 * Years + 1 * Months, Monthly)
             .withNotionals(1.0)
             .withCouponRates(0.0375, ActualActual(ActualActual::ISDA)),
         true},
        {fixedLeg(today + 40, 7 * Years, Semiannual)
             .withNotionals(3.7e7)
             .withCouponRates(0.051, ActualActual(ActualActual::ISMA)),
         true},
        {fixedLeg(today, 5 * Years, Annual).withNotionals(100.0).withCouponRates(0.0, Thirty360()), true},
        {fixedLeg(today, 20 * Years, Annual)
             .withNotionals(100.0)
             .withCouponRates(0.02, Actual365Fixed(), Compounded, Semiannual),
         false},
        {fixedLeg(today, 5 * Years, Annual).withNotionals({100.0, 90.0}).withCouponRates(0.02, Thirty360()), false},
        {fixedLeg(today, 5 * Years, Annual)
             .withCouponRates(std::vector<Rate>{0.02, 0.03}, Thirty360())
             .withNotionals(100.0),
         false},
        {centMore, false},
        {redeemed, false},
    };
    // Factors of 1, which the curve keeps once asked, so that the second valuation takes the pass's groups.
    const auto unit = boost::make_shared<InterpolatedYieldCurve>(YieldCurveTraits::Discount, LogLinear(),
                                                                 std::vector{today, today + 40 * Years},
                                                                 std::vector{1.0, 1.0}, Actual365Fixed());
    const auto sloped = boost::make_shared<InterpolatedYieldCurve>(
        YieldCurveTraits::Discount, LogLinear(), std::vector{today, today + 10 * Years, today + 35 * Years},
        std::vector{1.0, 0.8, 0.4}, Actual365Fixed());
    const detail::LegValuation fromToday(false, today, today);
    for (Size c = 0; c < std::size(cases) * 2; ++c) {
        const bool avx = c % 2 == 1;
        if (avx && !detail::processorDividesFourAtOnce())
            continue;
        SCOPED_TRACE(testing::Message() << "leg " << c / 2 << (avx ? ", the pass for AVX" : ", the other pass"));
        const PassesWithAvx withAvx(avx);
        const Case& at = cases[c / 2];
        const Leg& one = at.leg;
        const auto record = LegRecord::make(one);
        const LegRecord::Plan& plan = record->plan();
        const LegRecord::Columns& columns = record->columns();
        ASSERT_EQ(plan.amountsOfOneRate, at.ofOneRate);
        EXPECT_EQ(record->amounts().size(), at.ofOneRate ? 1 : one.size());
        EXPECT_EQ(columns.annuities.size(), at.ofOneRate ? 0 : one.size());
        EXPECT_EQ(columns.accrualPeriods.size(), at.ofOneRate ? one.size() : 0);
        if (at.ofOneRate) {
            curve.linkTo(unit);
            for (const auto& flow : one) {
                const auto& coupon = dynamic_cast<const Coupon&>(*flow);
                const Real amount = flow->amount();
                const Real annuity = coupon.nominal() * coupon.accrualPeriod();
                Real amounts = 0.0;
                Real annuities = 0.0;
                for (int copy = 0; copy < 7; ++copy) {
                    amounts += amount;
                    annuities += annuity;
                }
                const auto copies = LegRecord::make(Leg(7, flow));
                for (const char* factors : {"asked", "kept"}) {
                    const DiscountedSums sums = kernelSums<LegSum::Both>(*copies, *curve, fromToday);
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(sums.value), std::bit_cast<std::uint64_t>(amounts))
                        << coupon.date() << ", factors " << factors;
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(sums.annuity), std::bit_cast<std::uint64_t>(annuities))
                        << coupon.date() << ", factors " << factors;
                }
            }
            // Whichever of its factors the curve keeps before, the pass takes them as they are and asks for the rest.
            curve.linkTo(freshCurve());
            const auto [value, annuity] = valueAndAnnuityFlowByFlow(one, today, false);
            for (Size a = 0; a < paymentsAskedBefore().size(); ++a) {
                SCOPED_TRACE(testing::Message() << "asked " << a);
                linkFreshCurveAsked(one, paymentsAskedBefore()[a]);
                const DiscountedSums both = kernelSums<LegSum::Both>(*record, *curve, fromToday);
                EXPECT_EQ(std::pair(both.value, both.annuity), std::pair(value, annuity));
                // The annuity alone, as a swap's fixed leg is asked for it, takes the same pass.
                linkFreshCurveAsked(one, paymentsAskedBefore()[a]);
                EXPECT_EQ(kernelSums<LegSum::Annuity>(*record, *curve, fromToday).annuity, annuity);
            }
        }
        curve.linkTo(sloped);
        const Date paid = one[3]->date();
        for (const auto& [settlement, include] :
             {std::pair{today, false}, {today + 45, false}, {paid, false}, {paid, true}, {one.back()->date(), false}})
            expectFiguresOfItsFlows(one, *record, settlement, include);
    }
}

// A pricer that values each coupon its own way, in arrears or of a kind of its own, leaves the kernel of a leg of one
// shape to ask each coupon for its amount: the sums are the flows', seasoned and from spot.
TEST_F(FloatingLegValue, ALegWhosePricerValuesEachCouponAloneIsTheSumOfItsFlows) {
    curve.linkTo(make_shared<FlatForward>(today, 0.03, Actual360()));
    const Schedule quarterly(today - 1 * Years, today + 10 * Years, 3 * Months, TARGET(), ModifiedFollowing,
                             ModifiedFollowing, DateGeneration::Backward, false);
    const Leg inArrears = IborLeg(quarterly, euribor).withNotionals(100.0).withSpreads(0.001).inArrears();
    setCouponPricer(inArrears, withVolatility);
    const Leg percentMore = IborLeg(quarterly, euribor).withNotionals(100.0);
    setCouponPricer(percentMore, make_shared<ForecastAndAPercent>());
    for (const Leg& one : {inArrears, percentMore}) {
        for (const auto& flow : one)
            if (const auto& coupon = dynamic_cast<const FloatingRateCoupon&>(*flow); coupon.fixingDate() < today)
                euribor->addFixing(coupon.fixingDate(), 0.002 + 0.0001 * (coupon.fixingDate() - today) / 30, true);
        const auto record = LegRecord::make(one);
        ASSERT_EQ(record->shape(), LegRecord::Shape::Swaplets);
        const auto [value, annuity] = valueAndAnnuityFlowByFlow(one, today, false);
        expectKernelSums(*record, false, today, value, annuity);
    }
}

TEST_F(FloatingLegValue, ASwapValuesItsLegOnTheCouponsPricersAfterAChangeOfPricer) {
    curve.linkTo(make_shared<FlatForward>(today, 0.03, Actual360()));
    Swap swap(bondPaying(today, 0.02), leg);
    swap.setPricingEngine(make_shared<DiscountingSwapEngine>(curve));
    EXPECT_EQ(swap.legNPV(1), valueAndAnnuityFlowByFlow().first);

    // Each plain coupon now pays a percent more, coupon by coupon; the capped coupon and the fixed flows pay as they
    // did.
    const Real before = valueAndAnnuityFlowByFlow().first;
    const auto record = LegRecord::make(leg);
    const auto percentMore = make_shared<ForecastAndAPercent>();
    for (const auto& flow : leg)
        if (auto* coupon = dynamic_cast<IborCoupon*>(flow.get()))
            coupon->setPricer(percentMore);
    EXPECT_FALSE(record->isCurrent());
    const Real after = valueAndAnnuityFlowByFlow().first;
    ASSERT_GT(after, before + 1.0);
    EXPECT_EQ(swap.legNPV(1), after);

    for (const auto& flow : leg)
        if (auto* coupon = dynamic_cast<IborCoupon*>(flow.get()))
            coupon->setPricer(withVolatility);
    EXPECT_EQ(swap.legNPV(1), before);
}

// Each coupon of a leg of several gearings and spreads, −0 among them, pays on its own terms, which the coupons of one
// gearing and one spread share a record of: flow by flow, through the leg's record and through a swap, worked out by
// hand from the coupons' fixings, before and after a change of pricers.
TEST_F(FloatingLegValue, ACouponPaysItsOwnGearingAndSpreadWhereItsLegHasSeveral) {
    const auto flat = make_shared<FlatForward>(today, 0.03, Actual365Fixed());
    curve.linkTo(flat);
    const Schedule quarterly(today + 1 * Months, today + 1 * Months + 2 * Years, 3 * Months, TARGET(),
                             ModifiedFollowing, ModifiedFollowing, DateGeneration::Backward, false);
    const std::vector<Real> gearings{1.5, 1.5, 1.5, 2.0, 1.0, 1.0, 1.0, 0.5};
    const std::vector<Spread> spreads{0.001, 0.001, 0.002, 0.002, -0.0, 0.0, -0.0, -0.001};
    const Leg leg = IborLeg(quarterly, euribor).withNotionals(100.0).withGearings(gearings).withSpreads(spreads);
    ASSERT_EQ(leg.size(), gearings.size());
    const auto coupon = [&](Size i) -> const FloatingRateCoupon& { return dynamic_cast<FloatingRateCoupon&>(*leg[i]); };
    const auto byHand = [&](Rate added) {
        Real value = 0.0;
        for (Size i = 0; i < leg.size(); ++i) {
            const Rate rate = gearings[i] * coupon(i).indexFixing() + spreads[i] + added;
            value += rate * coupon(i).accrualPeriod() * 100.0 * flat->discount(leg[i]->date());
        }
        return value;
    };
    Swap swap(bondPaying(today, 0.02), leg);
    swap.setPricingEngine(make_shared<DiscountingSwapEngine>(curve));
    const auto expectOwnTerms = [&](Rate added, const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
        for (Size i = 0; i < leg.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(coupon(i).gearing()), std::bit_cast<std::uint64_t>(gearings[i]));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(coupon(i).spread()), std::bit_cast<std::uint64_t>(spreads[i]));
            EXPECT_EQ(coupon(i).pricer(), pricer);
            EXPECT_EQ(coupon(i).notifier(), coupon(0).notifier());
        }
        // One record for each gearing and spread, −0 apart from +0.
        EXPECT_EQ(&coupon(0).common(), &coupon(1).common());
        EXPECT_EQ(&coupon(4).common(), &coupon(6).common());
        EXPECT_NE(&coupon(1).common(), &coupon(2).common());
        EXPECT_NE(&coupon(2).common(), &coupon(3).common());
        EXPECT_NE(&coupon(4).common(), &coupon(5).common());
        const Real value = byHand(added);
        EXPECT_EQ(CashFlows::npv(leg, *curve, false), value);
        const auto record = LegRecord::make(leg);
        EXPECT_EQ(record->shape(), LegRecord::Shape::Swaplets);
        const auto [flowByFlow, annuity] = valueAndAnnuityFlowByFlow(leg, today, false);
        EXPECT_EQ(flowByFlow, value);
        expectKernelSums(*record, false, today, value, annuity);
        EXPECT_EQ(swap.legNPV(1), value);
    };
    {
        SCOPED_TRACE("the leg's own pricer");
        expectOwnTerms(0.0, coupon(0).pricer());
    }
    {
        SCOPED_TRACE("another pricer for the whole leg");
        const auto percentMore = make_shared<ForecastAndAPercent>();
        setCouponPricer(leg, percentMore);
        expectOwnTerms(0.01, percentMore);
    }

    // The coupons of a leg of one gearing and one spread share one record.
    const Leg one = IborLeg(quarterly, euribor).withNotionals(100.0).withGearings(1.5).withSpreads(-0.0);
    for (const auto& flow : one) {
        const auto& each = dynamic_cast<const FloatingRateCoupon&>(*flow);
        EXPECT_EQ(&each.common(), &dynamic_cast<const FloatingRateCoupon&>(*one.front()).common());
        EXPECT_TRUE(std::signbit(each.spread()));
    }
}

// Coupons of several gearings and spreads that take pricers one by one, alternating, keep their own terms: the leg is
// worth the sum worked out by hand from each coupon's formula, through the kernel and through a swap; a copy pays as
// its original does, and a coupon made on another's terms with a spread of its own pays that spread and leaves the
// other's as it was.
TEST_F(FloatingLegValue, ACouponKeepsItsOwnGearingAndSpreadUnderPricersOfItsOwnCopiesAndOthersTerms) {
    const auto flat = make_shared<FlatForward>(today, 0.03, Actual365Fixed());
    curve.linkTo(flat);
    const Schedule quarterly(today + 1 * Months, today + 1 * Months + 3 * Years, 3 * Months, TARGET(),
                             ModifiedFollowing, ModifiedFollowing, DateGeneration::Backward, false);
    const std::vector<Real> gearings{1.5, 1.5, 2.0, 1.0, 1.0, 0.5, 0.5, 1.0, 1.0, 3.0, 3.0, 1.0};
    const std::vector<Spread> spreads{0.001, 0.002, 0.002, -0.0, 0.0, -0.001, -0.001, 0.0, 0.004, 0.0, 0.0, 0.001};
    const Leg leg = IborLeg(quarterly, euribor).withNotionals(100.0).withGearings(gearings).withSpreads(spreads);
    ASSERT_EQ(leg.size(), gearings.size());
    // Every third coupon forecasts, the others add a percent.
    const auto black = make_shared<BlackIborCouponPricer>();
    const auto percentMore = make_shared<ForecastAndAPercent>();
    std::vector<boost::shared_ptr<FloatingRateCouponPricer>> pricers;
    for (Size i = 0; i < leg.size(); ++i)
        pricers.push_back(i % 3 == 0 ? boost::shared_ptr<FloatingRateCouponPricer>(black) : percentMore);
    setCouponPricers(leg, pricers);
    const auto coupon = [&](Size i) -> const IborCoupon& { return dynamic_cast<const IborCoupon&>(*leg[i]); };
    Real byHand = 0.0;
    for (Size i = 0; i < leg.size(); ++i) {
        const Rate rate = gearings[i] * coupon(i).indexFixing() + spreads[i] + (i % 3 == 0 ? 0.0 : 0.01);
        byHand += rate * coupon(i).accrualPeriod() * 100.0 * flat->discount(leg[i]->date());
    }
    EXPECT_EQ(LegRecord::make(leg)->shape(), LegRecord::Shape::Mixed);
    EXPECT_EQ(CashFlows::npv(leg, *curve, false), byHand);
    Swap swap(bondPaying(today, 0.02), leg);
    swap.setPricingEngine(make_shared<DiscountingSwapEngine>(curve));
    EXPECT_EQ(swap.legNPV(1), byHand);

    for (Size i = 0; i < leg.size(); ++i) {
        SCOPED_TRACE(i);
        const IborCoupon copy(coupon(i));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(copy.gearing()), std::bit_cast<std::uint64_t>(gearings[i]));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(copy.spread()), std::bit_cast<std::uint64_t>(spreads[i]));
        EXPECT_EQ(copy.amount(), coupon(i).amount());
    }
    FloatingRateTerms terms = coupon(2).terms();
    terms.spread = 0.0123;
    const IborCoupon other(coupon(2).period(), euribor, terms);
    EXPECT_EQ(other.notifier(), coupon(2).notifier());
    EXPECT_EQ(other.rate(), 2.0 * other.indexFixing() + 0.0123 + 0.01);
    EXPECT_EQ(coupon(2).spread(), 0.002);
    EXPECT_EQ(CashFlows::npv(leg, *curve, false), byHand);
}

TEST_F(FloatingLegValue, ALegOfTwoIndexesOnTwoCurvesIsWorthItsTwoParts) {
    curve.linkTo(make_shared<FlatForward>(today, 0.03, Actual360()));
    const auto other = make_shared<Euribor>(
        6 * Months, Handle<YieldTermStructure>(make_shared<FlatForward>(today, 0.05, Actual365Fixed())));
    const Schedule semiannual(today + 4, today + 20 * Years, 6 * Months, TARGET(), ModifiedFollowing, ModifiedFollowing,
                              DateGeneration::Backward, false);
    const Leg first = IborLeg(semiannual, euribor).withNotionals(100.0).withSpreads(0.002);
    const Leg second = IborLeg(semiannual, other).withNotionals(50.0).withGearings(2.0);
    // The coupons of the two indexes take turns, so that each stretch on one index is a single coupon.
    Leg both;
    for (Size i = 0; i < first.size(); ++i) {
        both.push_back(first[i]);
        both.push_back(second[i]);
    }
    leg = both;
    const Real value = valueAndAnnuityFlowByFlow().first;
    EXPECT_EQ(CashFlows::npv(*LegRecord::make(both), *curve, false), value);
    EXPECT_EQ(CashFlows::npv(both, *curve, false), value);
    EXPECT_NEAR(value, CashFlows::npv(first, *curve, false) + CashFlows::npv(second, *curve, false),
                1e-13 * std::abs(value));
    // The second index forecasts on its own curve: 2 × its forward, (exp(0.05 × days / 365) − 1) × 360 / days.
    Real secondByHand = 0.0;
    for (const auto& flow : second) {
        const auto& coupon = dynamic_cast<const IborCoupon&>(*flow);
        const Real days = coupon.fixingEndDate() - coupon.fixingValueDate();
        const Rate forward = std::expm1(0.05 * days / 365) * 360 / days;
        secondByHand += 50.0 * 2.0 * forward * coupon.accrualPeriod() * curve->discount(coupon.date());
    }
    EXPECT_NEAR(CashFlows::npv(second, *curve, false), secondByHand, 1e-11);
}

// A record that a change of pricers has left behind is refused, whether the coupons' old record died with the change
// or still lives through a coupon that kept it.
TEST_F(FloatingLegValue, ARecordLeftBehindByAChangeOfPricerIsRefused) {
    curve.linkTo(make_shared<FlatForward>(today, 0.03, Actual360()));
    for (const bool oneKeepsIt : {false, true}) {
        SCOPED_TRACE(oneKeepsIt);
        const Leg plain = fiveYearsQuarterly();
        setCouponPricer(plain, make_shared<BlackIborCouponPricer>());
        const auto record = LegRecord::make(plain);
        const Leg changed(plain.begin() + (oneKeepsIt ? 1 : 0), plain.end());
        setCouponPricer(changed, make_shared<ForecastAndAPercent>());
        EXPECT_FALSE(record->isCurrent());
        Real npv = 0.0;
        Real bps = 0.0;
        EXPECT_FAILS(CashFlows::npvbps(*record, *curve, false, today, today, npv, bps),
                     "the record of the leg is out of date: a coupon has taken another pricer");
        EXPECT_FAILS(CashFlows::bps(*record, *curve, false),
                     "the record of the leg is out of date: a coupon has taken another pricer");
    }
}

// A record reaches its flows through the leg's entries. A holder copied after it has valued its leg, whose first
// holder then takes other flows into the same entries, values its own leg: it makes its own record of its own entries,
// and does not read the first holder's, where the fixings of the past would be asked of the other flows.
TEST_F(FloatingLegValue, ACopiedHolderValuesItsOwnLegsEntries) {
    curve.linkTo(make_shared<FlatForward>(today, 0.03, Actual360()));
    const auto sixMonths = make_shared<Euribor>(6 * Months, curve);
    const auto seasoned = [&](const boost::shared_ptr<IborIndex>& index, Rate fixing) {
        const Leg flows =
            IborLeg(MakeSchedule().from(today - 1 * Years).to(today + 5 * Years).withFrequency(Quarterly), index)
                .withNotionals(100.0);
        for (const auto& flow : flows)
            if (const Date fixingDate = dynamic_cast<const FloatingRateCoupon&>(*flow).fixingDate(); fixingDate < today)
                index->addFixing(fixingDate, fixing, true);
        return flows;
    };
    struct Holder {
        Leg flows;
        KeptLegRecord kept;
    };
    Holder first{seasoned(euribor, 0.01), {}};
    const Real value = CashFlows::npv(first.kept.of(first.flows), *curve, false);
    EXPECT_EQ(value, CashFlows::npv(first.flows, *curve, false));
    const Holder copy = first;
    const Leg other = seasoned(sixMonths, 0.05);
    first.flows.assign(other.begin(), other.end());
    first.kept.reset();
    EXPECT_EQ(CashFlows::npv(copy.kept.of(copy.flows), *curve, false), value);
    EXPECT_NE(CashFlows::npv(first.kept.of(first.flows), *curve, false), value);
}

/// An Ibor coupon that fixes a percent above its index: its rate is no forecast of the index.
class FixingAndAPercent final : public IborCoupon {
public:
    using IborCoupon::IborCoupon;
    Rate indexFixing() const override { return IborCoupon::indexFixing() + 0.01; }
};

TEST_F(FloatingLegValue, ACouponOfADerivedClassIsAskedForItsAmount) {
    curve.linkTo(make_shared<FlatForward>(today, 0.03, Actual360()));
    const Leg plain = fiveYearsQuarterly();
    leg.clear();
    for (const auto& flow : plain) {
        const auto& coupon = dynamic_cast<const IborCoupon&>(*flow);
        leg.push_back(make_shared<FixingAndAPercent>(coupon.period(), euribor, coupon.terms()));
    }
    setCouponPricer(leg, make_shared<BlackIborCouponPricer>());
    const Real value = valueAndAnnuityFlowByFlow().first;
    EXPECT_GT(value, CashFlows::npv(plain, *curve, false) + 4.0);
    EXPECT_EQ(CashFlows::npv(*LegRecord::make(leg), *curve, false), value);
    EXPECT_EQ(CashFlows::npv(leg, *curve, false), value);
}

TEST_F(FloatingLegValue, ReportsTheFirstFailureThatItsFlowsMeetInTurn) {
    curve.linkTo(make_shared<FlatForward>(today, 0.03, Actual360()));
    IndexManager::instance().clearHistories();
    const auto record = LegRecord::make(leg);
    EXPECT_FAILS(CashFlows::npv(*record, *curve, false), "Missing Euribor3M Actual/360 fixing for December 13th, 2013");
    EXPECT_FAILS(CashFlows::npv(leg, *curve, false), "Missing Euribor3M Actual/360 fixing for December 13th, 2013");

    // Forecasts and discount factors that a short curve cannot give: the first that a flow asks for is reported.
    euribor->addFixing(Date(13, December, 2013), 0.002);
    curve.linkTo(boost::make_shared<InterpolatedDiscountCurve>(std::vector{today, today + 5 * Years + 10},
                                                               std::vector{1.0, 0.9}, Actual365Fixed()));
    std::string flowByFlow;
    try {
        valueAndAnnuityFlowByFlow();
    } catch (const Error& e) {
        flowByFlow = e.what();
    }
    EXPECT_EQ(flowByFlow, "time (5.26575) is past max curve time (5.03014)");
    EXPECT_FAILS(CashFlows::npv(*record, *curve, false), flowByFlow);
    EXPECT_FAILS(CashFlows::npv(leg, *curve, false), flowByFlow);
}

/// Each of `flows` that a buyer today gets, as `amountOf` gives it, discounted on `discounting`, and its nominal ×
/// accrual period discounted: worked out from the terms, and not asked of the flows.
template <class AmountOf>
std::pair<Real, Real> byHand(const Leg& flows, const YieldTermStructure& discounting, Date today, AmountOf amountOf) {
    Real value = 0.0;
    Real annuity = 0.0;
    for (Size i = 0; i < flows.size(); ++i) {
        const auto& coupon = dynamic_cast<const Coupon&>(*flows[i]);
        const auto [amount, nominalPeriod] = amountOf(i, coupon);
        if (coupon.date() <= today || (!coupon.exCouponDate().isNull() && coupon.exCouponDate() <= today))
            continue;
        value += amount * discounting.discount(coupon.date());
        annuity += nominalPeriod * discounting.discount(coupon.date());
    }
    return {value, annuity};
}

/// Whether the leg's value and annuity, through its flows and through its record, are `expected`.
void expectWorth(const Leg& leg, const YieldTermStructure& discounting, std::pair<Real, Real> expected) {
    const auto record = LegRecord::make(leg);
    for (const bool byRecord : {false, true}) {
        SCOPED_TRACE(byRecord ? "record" : "flows");
        Real npv = 0.0;
        Real bps = 0.0;
        if (byRecord)
            CashFlows::npvbps(*record, discounting, false, Date(), Date(), npv, bps);
        else
            CashFlows::npvbps(leg, discounting, false, Date(), Date(), npv, bps);
        EXPECT_NEAR(npv, expected.first, 1e-12 * std::abs(expected.first) + 1e-14);
        EXPECT_NEAR(bps, basisPoint * expected.second, 1e-12 * basisPoint * std::abs(expected.second));
    }
}

// Legs whose value a record could get wrong while looking like one of a single kind, each worked out from its terms:
// coupons in whose fixings a past one follows one to come, coupons that trade ex-coupon, an amortising leg with a
// spread, and a proxy index, geared on an index of another curve.
TEST_F(FloatingLegValue, ALegIsWorthItsTermsWorkedOutByHand) {
    const auto flat = make_shared<FlatForward>(today, 0.03, Actual365Fixed());
    curve.linkTo(flat);
    const auto simpleForward = [&](const YieldTermStructure& on, Date start, Date end) {
        return (on.discount(start) / on.discount(end) - 1.0) / Actual360().yearFraction(start, end);
    };
    const auto forecast = [&](Size, const Coupon& coupon) {
        const auto& ibor = dynamic_cast<const IborCoupon&>(coupon);
        const Rate fixing = simpleForward(*flat, ibor.fixingValueDate(), ibor.fixingEndDate());
        return std::pair{100.0 * fixing * coupon.accrualPeriod(), 100.0 * coupon.accrualPeriod()};
    };
    {
        SCOPED_TRACE("a fixing to come, then one of the past");
        // Two coupons of one leg, in the other order: the one that fixes in three months first, then the one that
        // fixed yesterday, whose forecast period, from tomorrow, the curve could give.
        const Leg seasoned =
            IborLeg(MakeSchedule().from(today + 1).to(today + 1 + 6 * Months).withFrequency(Quarterly), euribor)
                .withNotionals(100.0);
        ASSERT_EQ(seasoned.size(), 2u);
        const Leg turned{seasoned[1], seasoned[0]};
        const auto& fixed = dynamic_cast<const IborCoupon&>(*seasoned[0]);
        ASSERT_LT(fixed.fixingDate(), today);
        euribor->addFixing(fixed.fixingDate(), 0.01);
        expectWorth(turned, *flat, byHand(turned, *flat, today, [&](Size i, const Coupon& coupon) {
                        return i == 0
                                   ? forecast(i, coupon)
                                   : std::pair{100.0 * 0.01 * coupon.accrualPeriod(), 100.0 * coupon.accrualPeriod()};
                    }));
    }
    {
        SCOPED_TRACE("a gap between two coupons");
        // Quarterly coupons from spot without the second: the third's forecast starts where the second's ended, not at
        // the payment before it.
        const Leg quarterly = IborLeg(MakeSchedule()
                                          .from(euribor->valueDate(today))
                                          .to(euribor->valueDate(today) + 1 * Years)
                                          .withFrequency(Quarterly)
                                          .withCalendar(TARGET())
                                          .withConvention(ModifiedFollowing),
                                      euribor)
                                  .withNotionals(100.0);
        ASSERT_EQ(quarterly.size(), 4u);
        const Leg gapped{quarterly[0], quarterly[2], quarterly[3]};
        expectWorth(gapped, *flat, byHand(gapped, *flat, today, forecast));
    }
    {
        SCOPED_TRACE("ex-coupon");
        // Annual coupons of 5 % on 100 over whole years of 30/360, each trading ex-coupon 10 days before it is paid:
        // the first, paid in 5 days, is already ex-coupon.
        const Schedule annual(today + 5 - 1 * Years, today + 5 + 2 * Years, 1 * Years, NullCalendar(), Unadjusted,
                              Unadjusted, DateGeneration::Forward, false);
        const Leg fixed = FixedRateLeg(annual)
                              .withNotionals(100.0)
                              .withCouponRates(0.05, Thirty360(Thirty360::BondBasis))
                              .withExCouponPeriod(10 * Days, NullCalendar(), Unadjusted, false);
        ASSERT_EQ(fixed.size(), 3u);
        const Real paid = 5.0 * (flat->discount(today + 5 + 1 * Years) + flat->discount(today + 5 + 2 * Years));
        expectWorth(fixed, *flat, {paid, paid / 0.05});
    }
    {
        SCOPED_TRACE("out of the order of payments, settled between them");
        // Annual coupons of 2 % on 100, the last first, settled after the first is paid: 2 at each later date.
        const Leg annual = bondPaying(today - 6 * Months, 0.02);
        const Leg turned(annual.rbegin(), annual.rend());
        const Date settlement = annual[0]->date() + 1;
        Real later = 0.0;
        for (Size i = 1; i < annual.size(); ++i)
            later += 2.0 * flat->discount(annual[i]->date());
        const auto record = LegRecord::make(turned);
        for (const bool byRecord : {false, true}) {
            SCOPED_TRACE(byRecord ? "record" : "flows");
            const Real npv = byRecord ? CashFlows::npv(*record, *flat, false, settlement, today)
                                      : CashFlows::npv(turned, *flat, false, settlement, today);
            EXPECT_NEAR(npv, later, 1e-12 * later);
        }
    }
    {
        SCOPED_TRACE("amortising, with a spread");
        const std::vector<Real> nominals{100.0, 100.0, 40.0};
        const Leg amortising =
            IborLeg(MakeSchedule().from(today + 1 * Months).to(today + 10 * Months).withFrequency(Quarterly), euribor)
                .withNotionals(nominals)
                .withSpreads(0.002);
        ASSERT_EQ(amortising.size(), 3u);
        expectWorth(amortising, *flat, byHand(amortising, *flat, today, [&](Size i, const Coupon& coupon) {
                        const auto& ibor = dynamic_cast<const IborCoupon&>(coupon);
                        const Rate fixing = simpleForward(*flat, ibor.fixingValueDate(), ibor.fixingEndDate());
                        return std::pair{nominals[i] * (fixing + 0.002) * coupon.accrualPeriod(),
                                         nominals[i] * coupon.accrualPeriod()};
                    }));
    }
    {
        SCOPED_TRACE("a proxy index");
        // Twice Euribor's fixing and 0.1 %, where Euribor forecasts on a curve of 5 %, each over Euribor's own
        // period from its value date.
        const auto fivePercent = make_shared<FlatForward>(today, 0.05, Actual365Fixed());
        const auto underlying = make_shared<Euribor>(3 * Months, Handle<YieldTermStructure>(fivePercent));
        const auto proxy =
            make_shared<ProxyIbor>("Proxy", 3 * Months, 2, EURCurrency(), TARGET(), ModifiedFollowing, false,
                                   Actual360(), makeQuoteHandle(2.0), underlying, makeQuoteHandle(0.001));
        const Leg geared =
            IborLeg(MakeSchedule().from(today + 1 * Months).to(today + 3 * Years).withFrequency(Quarterly), proxy)
                .withNotionals(100.0);
        expectWorth(geared, *flat, byHand(geared, *flat, today, [&](Size, const Coupon& coupon) {
                        const Date start = underlying->valueDate(dynamic_cast<const IborCoupon&>(coupon).fixingDate());
                        const Rate fixing =
                            2.0 * simpleForward(*fivePercent, start, underlying->maturityDate(start)) + 0.001;
                        return std::pair{100.0 * fixing * coupon.accrualPeriod(), 100.0 * coupon.accrualPeriod()};
                    }));
    }
}

/// The text of the failure of `action`, or none.
template <class Action>
std::string failureOf(const Action& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

// At a flat yield, a leg's basis point is discounted as on the flat curve of that yield from the settlement date, bit
// for bit, from the leg's flows or its record, and fails where that curve fails.
TEST_F(FloatingLegValue, ABasisPointAtAYieldIsWorthWhatItIsOnTheFlatCurveOfThatYield) {
    const Leg fixed = bondPaying(today - 1 * Years, 0.02);
    const Date paid = fixed[3]->date();
    const DayCounter dayCounter = Actual365Fixed();
    for (const Leg& one : {leg, fixed}) {
        const auto record = LegRecord::make(one);
        for (const Compounding compounding : {Simple, Compounded, Continuous, SimpleThenCompounded}) {
            const InterestRate yield(0.031, dayCounter, compounding, Semiannual);
            struct Case {
                Date settlement;
                bool include;
                Date npvDate;
            };
            for (const auto& [settlement, include, npvDate] : {Case{today, false, Date()},
                                                               {today + 45, false, today + 400},
                                                               {paid, false, Date()},
                                                               {paid, true, paid + 10}}) {
                SCOPED_TRACE(testing::Message()
                             << one.size() << " " << compounding << " " << settlement << " " << include);
                const FlatForward flat(settlement, yield.rate(), dayCounter, compounding, yield.frequency());
                const Real onCurve = CashFlows::bps(one, flat, include, settlement, npvDate);
                EXPECT_EQ(CashFlows::bps(one, yield, include, settlement, npvDate), onCurve);
                EXPECT_EQ(CashFlows::bps(*record, yield, include, settlement, npvDate), onCurve);
            }
        }
        // A value date before the settlement date, a growth factor below zero, and a simple yield under which
        // 1 + r t reaches zero before the last flow.
        struct Failure {
            InterestRate yield;
            Date npvDate;
        };
        for (const auto& [yield, npvDate] : {Failure{{0.031, dayCounter, Compounded, Annual}, today - 10},
                                             {{-2.5, dayCounter, Compounded, Semiannual}, Date()},
                                             {{-0.1, dayCounter, Simple, Annual}, Date()}}) {
            const std::string onCurve = failureOf([&] {
                const FlatForward flat(today, yield.rate(), dayCounter, yield.compounding(), yield.frequency());
                CashFlows::bps(*record, flat, false, today, npvDate);
            });
            ASSERT_FALSE(onCurve.empty()) << yield.rate();
            EXPECT_EQ(failureOf([&] { CashFlows::bps(one, yield, false, today, npvDate); }), onCurve);
            EXPECT_EQ(failureOf([&] { CashFlows::bps(*record, yield, false, today, npvDate); }), onCurve);
        }
    }
}

// A kept record of one notifier finds itself current from the copy of the notifier kept beside it, the same notifier
// and version as the record's, and reads nothing of the record: a copy made stale makes the record not current though
// the record itself is. A record of several notifiers keeps no copy and asks the record.
TEST_F(FloatingLegValue, AKeptRecordOfOneNotifierIsFoundCurrentFromItsCopy) {
    const Schedule quarterly(today, today + 10 * Years, 3 * Months, TARGET(), ModifiedFollowing, ModifiedFollowing,
                             DateGeneration::Backward, false);
    const Leg plain = IborLeg(quarterly, euribor).withNotionals(100.0);
    KeptLegRecord kept;
    const LegRecord& record = kept.of(plain);
    ASSERT_EQ(record.columns().notifiers.size(), 1u);
    LegRecord::Notifier& copy = KeptNotifierCopy::of(kept);
    EXPECT_EQ(copy.notifier, record.columns().notifiers[0].notifier);
    EXPECT_EQ(copy.version, record.columns().notifiers[0].version);
    EXPECT_TRUE(kept.isCurrent());
    ++copy.version;
    EXPECT_TRUE(record.isCurrent());
    EXPECT_FALSE(kept.isCurrent());
    --copy.version;
    EXPECT_TRUE(kept.isCurrent());

    KeptLegRecord ofSeveral;
    ASSERT_GT(ofSeveral.of(leg).columns().notifiers.size(), 1u);
    EXPECT_EQ(KeptNotifierCopy::of(ofSeveral).notifier, nullptr);
    EXPECT_TRUE(ofSeveral.isCurrent());
}

} // namespace
} // namespace Zantor
