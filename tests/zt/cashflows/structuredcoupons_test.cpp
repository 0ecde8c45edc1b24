// CMS, digital and range-accrual coupons.

#include "tests/support/closedforms.hpp"
#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/cashflows/cmscoupon.hpp"
#include "zt/cashflows/conundrumpricer.hpp"
#include "zt/cashflows/digitalleg.hpp"
#include "zt/cashflows/iborcoupon.hpp"
#include "zt/cashflows/iborcouponpricer.hpp"
#include "zt/cashflows/rangeaccrualcoupon.hpp"
#include "zt/cashflows/rangeaccrualpricer.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/math/distributions/standardnormal.hpp"
#include "zt/math/integrals/integrator.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/volatility/optionlet/constantoptionletvolatility.hpp"
#include "zt/termstructures/volatility/sabrsmilesection.hpp"
#include "zt/termstructures/volatility/swaption/swaptionconstantvol.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolcube1.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/calendars/nullcalendar.hpp"
#include "zt/time/daycounters/thirty360.hpp"

#include <cmath>
#include <limits>

using namespace Zantor;
using boost::make_shared;
using boost::shared_ptr;

namespace {

/// No holidays, no fixing lags and 30/360, so that all times are round numbers. Rates are 4 % a year, volatilities 20
/// %.
class PlainMarket : public Testing::MarketTest {
protected:
    /// The quarter that starts in five years.
    CouponPeriod quarter() const { return {start + 3 * Months, 100.0, start, start + 3 * Months}; }

    // The zero is the settlement lag, so the swap starts on its fixing date. Forecasts come from
    // `ibor`, hence from `curve`, and move with the `yield` quote.
    shared_ptr<SwapIndex> swapIndex(Period tenor, Period fixedTenor = 1 * Years) const {
        return make_shared<SwapIndex>("Cms", tenor, 0, EURCurrency(), calendar, fixedTenor, Unadjusted, dayCounter,
                                      ibor);
    }

    Schedule schedule(Date from, Date to, Period tenor) const {
        return MakeSchedule().from(from).to(to).withTenor(tenor).withCalendar(calendar);
    }

    // The order of declaration matters, because members are initialised in it: `curve` reads
    // `yield` and `dayCounter`, `ibor` reads `curve`, and the derived fixtures build on all of
    // them.
    const NullCalendar calendar;
    const Thirty360 dayCounter{Thirty360::BondBasis};
    const Date start = today + 5 * Years;
    // Kept as quotes, not plain numbers, so that a test can move the market under objects that
    // already exist.
    const shared_ptr<SimpleQuote> yield = make_shared<SimpleQuote>(0.04);
    const shared_ptr<SimpleQuote> volatility = make_shared<SimpleQuote>(0.2);
    const Handle<YieldTermStructure> curve{
        make_shared<FlatForward>(today, Handle<Quote>(yield), dayCounter, Compounded, Annual)};
    const shared_ptr<IborIndex> ibor =
        make_shared<IborIndex>("Ibor", 3 * Months, 0, EURCurrency(), calendar, Unadjusted, false, dayCounter, curve);
    // The simple three-month rate implied by 4 % compounded annually: 4 · (1.04^0.25 − 1) = 3.9414
    // %. It is computed once and does not follow `yield`, so it holds only while the quote stays
    // at 0.04.
    const Rate forward = 4.0 * (std::pow(1.04, 0.25) - 1.0);
};

// Prices coupons on the ten-year swap rate, fixed in five years and paid a quarter later. The
// analytic and the numeric pricer are built from the same volatility, model and mean reversion, so
// that their results can be set against the same closed forms and integrals.
class CmsCoupons : public PlainMarket {
protected:
    using Model = GFunctionFactory::YieldCurveModel;

    shared_ptr<HaganPricer> analytic(Model model = Model::Standard) const {
        return make_shared<AnalyticHaganPricer>(swaptionVolatility, model, meanReversion);
    }
    shared_ptr<NumericHaganPricer> numeric(Model model = Model::Standard, Rate lowerLimit = 0.0) const {
        return make_shared<NumericHaganPricer>(swaptionVolatility, model, meanReversion, lowerLimit);
    }
    // Builds a new coupon for each call, so nothing carries over between calls except the state of
    // the pricer and of the market. A null cap or floor means that there is none.
    Rate rate(const shared_ptr<HaganPricer>& pricer, const FloatingRateTerms& terms = {}, Rate cap = nullReal,
              Rate floor = nullReal) const {
        CappedFlooredCmsCoupon coupon(quarter(), tenYears, terms, cap, floor);
        coupon.offerPricer(pricer);
        return coupon.rate();
    }

    /// The rate of a coupon on the ten-year swap rate paid `delay` years after its fixing in five years, with the
    /// standard model's G(x) = x (1 + x)^−delay / (1 − (1 + x)^−10) on the flat curve: the numeric pricer's is the
    /// expectation of x·G(x)/G(F) over the lognormal rate, the analytic pricer's its first order in G, F +
    /// G′(F)/G(F)·F² (e^σ²T − 1).
    static std::pair<Rate, Rate> replicatedRates(Time delay) {
        // The discount factor to the payment over the annuity of ten yearly payments, both at the
        // flat yield x. The annuity is (1 − (1 + x)^−10) / x, which puts x in the numerator.
        const auto g = [delay](Rate x) { return x * std::pow(1 + x, -delay) / (1 - std::pow(1 + x, -10)); };
        // Weights the excess over the forward, not the rate itself, and the forward is added back
        // unweighted below. Weighting x throughout would differ by F · (E[G(x)]/G(F) − 1). The
        // exponent uses σ²T = 0.2² · 5 = 0.2, and the −0.1 is half of that, which keeps the mean
        // of x at 4 %.
        const auto weightedExcess = [&](Real z) {
            const Rate x = 0.04 * std::exp(0.2 * std::sqrt(5.0) * z - 0.1);
            return (x - 0.04) * g(x) / g(0.04) * normalPdf(z);
        };
        // For a delay of 0.25 this is 1/0.04 − 0.25/1.04 − 20.02 ≈ 4.738. Times 0.04² · (e^0.2 −
        // 1) ≈ 3.542e-4 it gives the 16.78 basis points of the analytic adjustment. The pair
        // returned holds the linear rate first, then the replicated one.
        const Real relativeSlope = (g(0.04 + 1e-6) - g(0.04 - 1e-6)) / 2e-6 / g(0.04);
        return {0.04 + relativeSlope * 0.04 * 0.04 * std::expm1(0.2),
                0.04 + SegmentIntegral(400)(weightedExcess, -8.0, 8.0)};
    }

    static constexpr Model models[] = {Model::Standard, Model::ExactYield, Model::ParallelShifts,
                                       Model::NonParallelShifts};
    // Shared by the coupons of a test, so a fixing added to it is seen by those built later.
    const shared_ptr<SwapIndex> tenYears = swapIndex(10 * Years);
    const Handle<Quote> meanReversion = makeQuoteHandle(0.05);
    // Linked to the `volatility` quote: setting the quote moves every pricer that holds this
    // handle.
    const Handle<SwaptionVolatilityStructure> swaptionVolatility{
        make_shared<ConstantSwaptionVolatility>(0, calendar, Unadjusted, Handle<Quote>(volatility), dayCounter)};
};

TEST_F(CmsCoupons, GIsTheDiscountFactorOverTheAnnuityAndHasExactDerivatives) {
    // Half-yearly over 18 months: paid half a period after the start, at a flat yield of 6 %.
    const CmsCoupon shortCoupon(quarter(), swapIndex(18 * Months, 6 * Months));
    // Three half-yearly payments at 3 % a period: 0.5 · 2.8286 ≈ 1.4143, so each model should
    // return about 0.9853 / 1.4143 ≈ 0.6967.
    const Real annuity = 0.5 * (1 / 1.03 + 1 / std::pow(1.03, 2) + 1 / std::pow(1.03, 3));
    // The mean-reversion handle is left empty, which the three models tried here accept. They
    // agree because a parallel shift of a flat curve is again a flat curve, now at 6 %.
    const auto atSixPercent = [&](Model model) {
        return (*GFunctionFactory::create(model, shortCoupon, {}))(0.06).value;
    };
    EXPECT_NEAR(atSixPercent(Model::Standard), 1 / std::sqrt(1.03) / annuity, 1e-13);
    EXPECT_NEAR(atSixPercent(Model::ExactYield), 1 / std::sqrt(1.03) / annuity, 1e-13);
    EXPECT_NEAR(atSixPercent(Model::ParallelShifts), 1 / std::sqrt(1.03) / annuity, 1e-13);

    // A shift of 1 % that mean reversion damps.
    const CmsCoupon coupon(quarter(), tenYears);
    // Discount factors seen from the start of the swap. Damping turns the shift over t years from
    // 0.01 · t into 0.01 · (1 − e^(−0.05t)) / 0.05: over ten years 0.0787 instead of 0.1.
    const auto discount = [](Time t) {
        return std::pow(1.04, -t) * std::exp(-0.01 * (1 - std::exp(-0.05 * t)) / 0.05);
    };
    Real shiftedAnnuity = 0.0;
    for (int year = 1; year <= 10; ++year)
        shiftedAnnuity += discount(year);
    const auto damped = GFunctionFactory::create(Model::NonParallelShifts, coupon, meanReversion);
    // The argument is the par swap rate of the shifted curve. The model gets only this rate, so it
    // must recover the shift of 1 % from it before it can return the matching discount factor over
    // annuity.
    EXPECT_NEAR((*damped)((1 - discount(10)) / shiftedAnnuity).value, discount(0.25) / shiftedAnnuity, 1e-13);
    EXPECT_FAILS((*damped)(1e12), "meanReversion: 0.05, swapRateValue: 0.04, swapStartTime: 5, shapedPaymentTime: ");

    for (const Model model : models) {
        const auto g = GFunctionFactory::create(model, coupon, meanReversion);
        // Each analytic derivative is compared with a central difference one order below it.
        // Taking the ratio makes the tolerance relative, which suits values of very different size
        // from 0.5 % to 60 %, but it needs derivatives that are not zero. The step of 1e-5 keeps
        // the lowest rate positive.
        for (const Rate x : {0.005, 0.04, 0.6}) {
            const auto above = (*g)(x + 1e-5), below = (*g)(x - 1e-5);
            EXPECT_NEAR((above.value - below.value) / 2e-5 / (*g)(x).firstDerivative, 1.0, 1e-6) << model;
            EXPECT_NEAR((above.firstDerivative - below.firstDerivative) / 2e-5 / (*g)(x).secondDerivative, 1.0, 1e-6)
                << model;
        }
    }
}

TEST_F(CmsCoupons, ConvexityAdjustmentsAreReplicatedWhateverTheLowerLimit) {
    // 16.78 and 17.25 basis points.
    const auto [linear, replicated] = replicatedRates(0.25);
    EXPECT_NEAR(rate(analytic()), linear, 1e-9);
    EXPECT_NEAR(rate(numeric()), replicated, 2e-7);
    // Starting the integration at 0.1 % leaves out almost nothing: that rate lies (ln(0.001/0.04)
    // + 0.1) / 0.447 ≈ −8 standard deviations from the centre.
    EXPECT_NEAR(rate(numeric(Model::Standard, 0.001)), rate(numeric()), 1e-8);

    const auto pricer = numeric();
    // Read before and again after pricing: one pricer serves many coupons, so a pricing must not
    // leave the limit changed.
    EXPECT_EQ(pricer->upperLimit(), 1.0);
    EXPECT_NEAR(rate(pricer, {.gearing = -2.0, .spread = 0.1}), 0.1 - 2 * rate(numeric()), 1e-15);
    EXPECT_EQ(pricer->upperLimit(), 1.0);

    const CmsCoupon coupon(quarter(), tenYears);
    // The pricer works on the coupon it was last initialised with, so this has to precede direct
    // calls such as `swapletPrice`. That price is per unit of nominal: the rate times the accrual
    // of 0.25, discounted over 5.25 years.
    pricer->initialize(coupon);
    EXPECT_NEAR(pricer->swapletPrice(), rate(numeric()) * 0.25 * std::pow(1.04, -5.25), 1e-15);
}

TEST_F(CmsCoupons, OptionsAreExpectationsOverTheLognormalSwapRate) {
    const CmsCoupon coupon(quarter(), tenYears);
    // The reciprocal of G at the forward: 8.1109 · 1.0099 ≈ 8.1908. It scales G′ into the relative
    // slope that the linear weight needs.
    const Real annuityOverDiscount = (1 - std::pow(1.04, -10)) / 0.04 * std::pow(1.04, 0.25);
    for (const Model model : models) {
        const auto g = GFunctionFactory::create(model, coupon, meanReversion);
        const auto atForward = (*g)(0.04);
        for (const bool isLinear : {true, false}) {
            const shared_ptr<HaganPricer> pricer = isLinear ? analytic(model) : numeric(model);
            pricer->initialize(coupon);
            for (const Rate strike : {0.02, 0.07}) {
                const auto expectation = [&](Real sign) {
                    const auto weightedPayoff = [&](Real z) {
                        const Rate x = 0.04 * std::exp(0.2 * std::sqrt(5.0) * z - 0.1);
                        // The analytic pricer follows the tangent of G at the forward, the numeric
                        // one G itself, so each is held to its own weight. Both weights are 1 at x
                        // = 4 %.
                        const Real weight = isLinear ? 1 + atForward.firstDerivative * (x - 0.04) * annuityOverDiscount
                                                     : (*g)(x).value / atForward.value;
                        return std::max(sign * (x - strike), 0.0) * weight * normalPdf(z);
                    };
                    // Ten times as many segments as for the swaplet, because the payoff has a kink
                    // at the strike, which need not fall on a node of the grid.
                    return SegmentIntegral(4000)(weightedPayoff, -8.0, 8.0);
                };
                EXPECT_NEAR(pricer->capletRate(strike), expectation(1.0), 2e-7) << model << isLinear << strike;
                EXPECT_NEAR(pricer->floorletRate(strike), expectation(-1.0), 2e-7) << model << isLinear << strike;
            }
        }
    }
}

TEST_F(CmsCoupons, ALatePaymentLowersTheRateAlikeInAllModelsOfAFlatCurve) {
    // Paid twenty years after the fixing, so that G falls with the rate.
    const auto [linear, replicated] = replicatedRates(20);

    // The relative slope of G is now 25 − 20/1.04 − 20.02 ≈ −14.25, which takes about 50 basis
    // points off: the linear rate is near 3.495 %.
    CmsCoupon coupon({start + 20 * Years, 100.0, start, start + 3 * Months}, tenYears);
    // The model with non-parallel shifts is left out: its damped shifts turn the flat curve into
    // one that is not flat, so its G is not the closed form used here.
    for (const Model model : {Model::Standard, Model::ExactYield, Model::ParallelShifts}) {
        coupon.offerPricer(analytic(model));
        EXPECT_NEAR(coupon.rate(), linear, 1e-9) << model;
        coupon.offerPricer(numeric(model));
        EXPECT_NEAR(coupon.rate(), replicated, 2e-7) << model;
    }
}

TEST_F(CmsCoupons, BoundsAtTheEdgesOfTheModel) {
    // The numeric pricer is converted explicitly because the elements of a braced list in a
    // range-for must share one type.
    for (const auto& pricer : {analytic(), shared_ptr<HaganPricer>(numeric())}) {
        // The cap applies to the whole coupon, so the strike on the swap rate is 1.5 % − 2 % =
        // −0.5 %. The lognormal rate is always above that, and the coupon always pays its cap.
        EXPECT_NEAR(rate(pricer, {.spread = 0.02}, 0.015), 0.015, 1e-15) << "a cap below the spread is the rate";
        // A cap at 200 % and a floor at zero must add nothing at all, hence the exact comparison.
        EXPECT_EQ(rate(pricer, {}, 2.0, 0.0), rate(pricer));
        EXPECT_NEAR(rate(pricer, {}, 1.9), rate(pricer), 1e-12);
        // Without volatility the swap rate is certain to be 4 % and there is no convexity
        // adjustment, so the cap and floor act on the plain forward.
        volatility->setValue(0.0);
        EXPECT_NEAR(rate(pricer, {}, 0.04, 0.03), 0.04, 1e-15);
        EXPECT_NEAR(rate(pricer, {}, 0.03), 0.03, 2e-7);
        // Both pricers read the same quote, so it must be restored before the next turn of the
        // loop.
        volatility->setValue(0.2);
    }
}

/// A SABR cube over the flat 20 %: a skew that falls by three points from 1 % below the money to 1 % above it, fitted
/// with β = 0.5.
class CmsCouponsOnASmile : public CmsCoupons {
protected:
    // The cube has two option tenors and two swap tenors, so it takes four rows, one for each
    // pair. All four are alike, which gives the whole cube one skew.
    static QuoteRows rows(std::initializer_list<Real> values) {
        return QuoteRows(4, makeQuoteHandles(std::vector<Real>(values)));
    }

    // The spreads over the flat 20 % make the volatility 22.5 % at 1 % below the money and 19.5 %
    // at 1 % above it. Of the four SABR starting values only the second, β, is flagged as fixed;
    // the others are free to move in the fit.
    const Handle<SwaptionVolatilityStructure> cube{
        make_shared<SwaptionVolCube1>(SwaptionCubeMarket{swaptionVolatility,
                                                         {1 * Years, 10 * Years},
                                                         {2 * Years, 10 * Years},
                                                         {-0.01, 0.0, 0.01},
                                                         rows({0.025, 0.0, -0.005}),
                                                         tenYears,
                                                         swapIndex(2 * Years)},
                                      SabrCubeCalibration{rows({0.04, 0.5, 0.4, 0.0}), {false, true, false, false}})};
};

TEST_F(CmsCouponsOnASmile, AreStaticReplicationsOfTheSwaptionsOnTheSmile) {
    const CmsCoupon coupon(quarter(), tenYears);
    const auto smile = cube->smileSection(coupon.fixingDate(), 10 * Years);
    const Rate forward = 0.04;
    // Swaptions over the annuity, each at its own volatility on the smile.
    const auto swaption = [&](Real sign, Rate strike) {
        return Testing::black(sign, forward, strike, std::sqrt(smile->variance(strike)));
    };
    // The standard model's G on the flat curve, paid a quarter after the fixing, and its derivatives.
    const auto g = [](Rate x) { return x * std::pow(1 + x, -0.25) / (1 - std::pow(1 + x, -10)); };
    // The step is wider than the 1e-6 used elsewhere because the curvature divides by its square:
    // rounding of about 1e-17 in G becomes 1e-9 with this step, but would become 1e-5 with the
    // smaller one.
    const auto slope = [&](Rate x) { return (g(x + 1e-4) - g(x - 1e-4)) / 2e-4; };
    const auto curvature = [&](Rate x) { return (g(x + 1e-4) - 2 * g(x) + g(x - 1e-4)) / 1e-8; };

    // Carr and Madan: a payoff h(x) with h(K) = 0 is worth h′(K) swaptions struck at K and h″(x)dx struck at each x
    // beyond, here for h(x) = (x − K)⁺·G(x)/G(F). Calls end where the pricer ends them, eight deviations above F.
    const Rate upper = forward * std::exp(8 * std::sqrt(smile->variance(forward)));
    const auto replicated = [&](Real sign, Rate strike) {
        // This is h″(x) = 2G′(x) + (x − K) · G″(x). For a floorlet h is (K − x) · G(x), which
        // flips the sign of h″, while the swaptions struck at K keep the weight G(K) in both
        // cases.
        const auto weighted = [&](Rate x) {
            return sign * (2 * slope(x) + curvature(x) * (x - strike)) * swaption(sign, x);
        };
        // Caplets take the strikes above K and floorlets those below. The lower end is 1e-6 and
        // not zero because G as written is 0/0 there.
        const Real beyond =
            sign > 0 ? SegmentIntegral(20000)(weighted, strike, upper) : SegmentIntegral(20000)(weighted, 1e-6, strike);
        return (g(strike) * swaption(sign, strike) + beyond) / g(forward);
    };
    const auto pricer = make_shared<NumericHaganPricer>(cube, Model::Standard, meanReversion);
    pricer->initialize(coupon);
    for (const Rate strike : {0.02, 0.04, 0.07}) {
        EXPECT_NEAR(pricer->capletRate(strike), replicated(1, strike), 2e-8) << strike;
        EXPECT_NEAR(pricer->floorletRate(strike), replicated(-1, strike), 2e-8) << strike;
    }
    EXPECT_EQ(pricer->upperLimit(), 1.0);
    // Parity at the money: the rate is F plus what it gains above F less what it loses below, each
    // weighted by G.
    const Rate swaplet = forward + replicated(1, forward) - replicated(-1, forward);
    EXPECT_NEAR(pricer->swapletRate(), swaplet, 2e-8);
    EXPECT_GT(swaplet - rate(numeric()), 5e-4) << "the skew adds five basis points to the flat smile's adjustment";

    // Cap less floor is the swaplet, which is priced by parity at the money, less the strike, but for the drift of
    // E[G(S)] from G(F) that the model of the curve leaves: (F − K)·(E[G(S)]/G(F) − 1), with E[G(S)] = G(F) + ∫G″(x)
    // times the swaptions out of the money. The drift is 0.2 % here, a basis point at a strike of 10 %.
    const auto outOfTheMoney = [&](Rate x) { return curvature(x) * swaption(x < forward ? -1 : 1, x); };
    const Real drift =
        (SegmentIntegral(20000)(outOfTheMoney, 1e-6, forward) + SegmentIntegral(20000)(outOfTheMoney, forward, upper)) /
        g(forward);
    for (const Rate strike : {0.01, 0.03, 0.05, 0.1})
        EXPECT_NEAR(pricer->capletRate(strike) - pricer->floorletRate(strike),
                    pricer->swapletRate() - strike + (forward - strike) * drift, 1e-9)
            << strike;
}

TEST_F(CmsCouponsOnASmile, AnalyticallyPriceEachStrikeOnTheSmileAndAdjustAtTheMoney) {
    const CmsCoupon coupon(quarter(), tenYears);
    const auto smile = cube->smileSection(coupon.fixingDate(), 10 * Years);
    const Rate forward = 0.04;
    // The standard model's G on the flat curve, paid a quarter after the fixing: G′(F)/G(F) is G′(F)·A/P.
    const auto g = [](Rate x) { return x * std::pow(1 + x, -0.25) / (1 - std::pow(1 + x, -10)); };
    // About 4.738 here. It multiplies the convexity term, so it shifts both caplets and floorlets.
    const Real weight = (g(forward + 1e-6) - g(forward - 1e-6)) / 2e-6 / g(forward);

    // The swaption at the strike's own volatility, and G′ times E[(x − F)·payoff] over the rate lognormal at the money.
    const Real atmVariance = smile->variance(forward);
    // The smile enters twice, in different ways: the Black price takes the volatility at the
    // strike, but the correction takes the volatility at the money whatever the strike. Using the
    // strike's own variance in the integral would not match the pricer.
    const auto expected = [&](Real sign, Rate strike) {
        const auto weightedPayoff = [&](Real z) {
            const Rate x = forward * std::exp(std::sqrt(atmVariance) * z - 0.5 * atmVariance);
            return (x - forward) * std::max(sign * (x - strike), 0.0) * normalPdf(z);
        };
        return Testing::black(sign, forward, strike, std::sqrt(smile->variance(strike))) +
               weight * SegmentIntegral(4000)(weightedPayoff, -8.0, 8.0);
    };
    const auto pricer = make_shared<AnalyticHaganPricer>(cube, Model::Standard, meanReversion);
    pricer->initialize(coupon);
    for (const Rate strike : {0.02, 0.07}) {
        EXPECT_NEAR(pricer->capletRate(strike), expected(1, strike), 1e-8) << strike;
        EXPECT_NEAR(pricer->floorletRate(strike), expected(-1, strike), 1e-8) << strike;
    }
}

TEST_F(CmsCoupons, FollowTheMarketUntilTheyFix) {
    // The other three models also price with an empty mean-reversion handle, so this is the one on
    // which changing the mean reversion can be expected to show.
    const auto pricer = analytic(Model::NonParallelShifts);
    const auto coupon = make_shared<CmsCoupon>(quarter(), tenYears);
    EXPECT_FAILS(coupon->rate(), "pricer not set");
    EXPECT_FAILS(coupon->offerPricer(make_shared<BlackIborCouponPricer>()), "pricer not compatible with CMS coupon");
    EXPECT_FAILS(pricer->initialize(IborCoupon(quarter(), ibor)), "CMS coupon needed");
    coupon->offerPricer(pricer);

    Testing::Listener listener(coupon->notifier());
    // The changes add up: each starts from the market that the one before it left behind. The
    // yield therefore stays at 5 % to the end of the test, which is where the 0.05 expected on the
    // fixing date comes from.
    const std::function<void()> changes[] = {[&] { yield->setValue(0.05); }, [&] { volatility->setValue(0.3); },
                                             [&] { pricer->setMeanReversion(makeQuoteHandle(0.2)); },
                                             [&] { moveTo(today + 1 * Years); }};
    for (const auto& change : changes) {
        // Asking for the rate first gives the coupon a result that the change must then
        // invalidate.
        const Rate before = coupon->rate();
        change();
        EXPECT_GT(listener.heard(), 0);
        EXPECT_NE(coupon->rate(), before);
        // A new coupon on a new index has no earlier results to reuse, so exact equality shows
        // that the old coupon was repriced in full and not merely changed.
        CmsCoupon fresh(quarter(), swapIndex(10 * Years));
        fresh.setPricer(pricer);
        EXPECT_EQ(coupon->rate(), fresh.rate());
    }

    // On the fixing date without a stored fixing the rate is still forecast, with no time left for
    // a convexity adjustment. From the next day on a fixing is required, and its absence is an
    // error.
    moveTo(start);
    EXPECT_NEAR(coupon->rate(), 0.05, 1e-14);
    moveTo(start + 1);
    EXPECT_FAILS(coupon->rate(), "Missing");
    tenYears->addFixing(start, 0.031);
    // Twice the fixing is 6.2 %: the first coupon is cut to its cap of 6 %, the second lifted to
    // its floor of 7 %.
    EXPECT_NEAR(rate(pricer, {.gearing = 2.0}, 0.06), 0.06, 1e-16);
    EXPECT_NEAR(rate(pricer, {.gearing = 2.0}, 0.08, 0.07), 0.07, 1e-16);
}

class DigitalCoupons : public PlainMarket {
protected:
    /// What the options add to the rate.
    Rate added(const DigitalOption& call, const DigitalOption& put, Replication::Type type = Replication::Central,
               const FloatingRateTerms& terms = {}) const {
        // The underlying coupon is priced through the digital one: the pricer is offered only to
        // the latter, and the difference of the two rates isolates the options.
        DigitalCoupon coupon(make_shared<IborCoupon>(quarter(), ibor, terms), call, put, DigitalReplication(type));
        coupon.offerPricer(pricer);
        return coupon.rate() - coupon.underlying()->rate();
    }

    const shared_ptr<IborCouponPricer> pricer = make_shared<BlackIborCouponPricer>(Handle<OptionletVolatilityStructure>(
        make_shared<ConstantOptionletVolatility>(0, calendar, Unadjusted, 0.2, dayCounter)));
};

TEST_F(DigitalCoupons, AreWorthTheBlackDigitalsAndLieBetweenTheirReplications) {
    const Real stdDev = 0.2 * std::sqrt(5.0);
    // With the forward at 3.941 % and the strike at 4.5 %, d1 ≈ −0.073 and d2 = d1 − 0.447 ≈
    // −0.520. The fixing ends above the strike with probability 0.30, so the cash call is worth
    // about 0.02 · 0.30 = 0.6 %.
    const Real d1 = std::log(forward / 0.045) / stdDev + stdDev / 2;
    const Probability above = normalCdf(d1 - stdDev);
    for (const auto position : {Position::Long, Position::Short}) {
        const Real sign = position == Position::Long ? 1.0 : -1.0;
        const DigitalOption cash{.strike = 0.045, .position = position, .cashRate = 0.02};
        // Without a cash rate the option pays the fixing itself, which is why its value uses d1
        // and the forward in place of d2 and the cash rate.
        const DigitalOption asset{.strike = 0.045, .position = position};
        const struct {
            DigitalOption call, put;
            Rate value;
        } cases[] = {{cash, {}, 0.02 * above},
                     {{}, cash, 0.02 * (1 - above)},
                     {asset, {}, forward * normalCdf(d1)},
                     {{}, asset, forward * normalCdf(-d1)}};
        for (const auto& [call, put, value] : cases) {
            EXPECT_NEAR(added(call, put), sign * value, 1e-7);
            // The bounds hold for the signed value: for a short position too, the sub-replication
            // lies below and the super-replication above. The options' side has to be taken into
            // account when the spread is placed, not after.
            EXPECT_LT(added(call, put, Replication::Sub), sign * value - 1e-6);
            EXPECT_GT(added(call, put, Replication::Super), sign * value + 1e-6);
        }
    }
    // Replicated over a gap h, the digital is off by its truncation, of order h², and by the rounding of the two rates,
    // about ε/h of the cash rate: sound down to the finest gap that a cell takes, ε^(2/3), and noise near ε.
    const auto replicated = [&](Real gap) {
        DigitalCoupon coupon(make_shared<IborCoupon>(quarter(), ibor, FloatingRateTerms{}),
                             {.strike = 0.045, .position = Position::Long, .cashRate = 0.02}, {},
                             DigitalReplication(Replication::Central, gap));
        coupon.offerPricer(pricer);
        return coupon.rate() - coupon.underlying()->rate();
    };
    // The second term of the tolerance grows as the gap shrinks: about 4e-10 at 1e-7, but 1e-6 at
    // 3.7e-11, where rounding outweighs truncation.
    for (const Real gap : {1e-7, 1e-9, 3.7e-11})
        EXPECT_NEAR(replicated(gap), 0.02 * above, 1e-11 + 0.02 * 8 * std::numeric_limits<Real>::epsilon() / gap)
            << gap;
    EXPECT_GT(std::fabs(replicated(4.5e-16) - 0.02 * above), 1e-6);
    // 10 % − 2 × fixing exceeds 1 % when the fixing is below 4.5 %.
    EXPECT_NEAR(added({.strike = 0.01, .cashRate = 0.02}, {}, Replication::Central, {.gearing = -2.0, .spread = 0.1}),
                0.02 * (1 - above), 1e-8);
}

TEST_F(DigitalCoupons, PayOffOnceTheFixingIsKnown) {
    moveTo(start);
    const DigitalOption atForward{.strike = forward, .cashRate = 0.02};
    EXPECT_NEAR(added(atForward, {}), 0.01, 1e-10) << "without a fixing today, the spread pays half";

    ibor->addFixing(start, 0.03);
    // A fixing equal to the strike pays neither the call nor the put unless `includesAtm` is set.
    EXPECT_EQ(added({.strike = 0.03}, {.strike = 0.03}), 0.0);
    EXPECT_NEAR(added({.strike = 0.03, .includesAtm = true}, {.strike = 0.02}), 0.03, 1e-16);
    // The call at 4 % is out of the money. The short put is struck at the fixing and includes it,
    // so it costs its cash rate of 2 %.
    EXPECT_NEAR(added({.strike = 0.04}, {0.03, Position::Short, true, 0.02}), -0.02, 1e-16);
    moveTo(start + 1);
    // The short cash call is just in the money and costs 2 %, the long put pays the fixing of 3 %:
    // 1 % in all.
    EXPECT_NEAR(added({0.02999, Position::Short, false, 0.02}, {.strike = 0.03001}), 0.01, 1e-16);
}

TEST_F(DigitalCoupons, RefuseSenselessTerms) {
    // A null strike means that there is no option, so a cash rate alone is contradictory and is
    // refused.
    EXPECT_FAILS(added({.cashRate = 0.01}, {}), "Call Cash rate non allowed if call strike is null");
    EXPECT_FAILS(added({}, {.cashRate = 0.01}), "Put Cash rate non allowed if put strike is null");
    EXPECT_FAILS(added({.strike = -0.01}, {}), "negative call strike not allowed");
    EXPECT_FAILS(added({.strike = 0.0}, {}), "call strike < eps/2");
    EXPECT_FAILS(added({}, {.strike = -0.01}), "negative put strike not allowed");

    DigitalIborLeg leg(schedule(start, start + 3 * Months, 3 * Months), ibor);
    // A gap of zero is accepted when the replication is constructed; the error comes only when the
    // leg is turned into coupons.
    leg.withNotionals(1.0).withReplication(DigitalReplication(Replication::Sub, 0.0));
    EXPECT_FAILS(Leg(leg), "Non positive epsilon not allowed");
    // The schedule has a single period, so one strike is the most it can use. The gap is still
    // zero here, which shows that the number of strikes is checked first.
    EXPECT_FAILS(Leg(leg.withPuts({.strikes = {0.01, 0.02}})), "too many put rates (2), only 1 required");
}

class RangeAccruals : public PlainMarket {
protected:
    // Two flags of the pricer are derived from this: whether it uses the smile at all and, if so,
    // whether it prices digitals by call spreads. The enumerators also serve as labels in failure
    // messages.
    enum Mode { WithoutSmile, ByCorrection, ByCallSpread };

    /// Observed after one month and after two.
    RangeAccrualFloatersCoupon coupon(Rate lower, Rate upper, Mode mode = WithoutSmile) const {
        RangeAccrualFloatersCoupon result(quarter(), ibor, {.gearing = 2.0, .spread = 0.001},
                                          schedule(start, start + 3 * Months, 1 * Months), lower, upper);
        result.offerPricer(make_shared<RangeAccrualPricerByBgm>(0.9, startSmile, endSmile, mode != WithoutSmile,
                                                                mode == ByCallSpread));
        return result;
    }

    // Not const, unlike the market above: tests replace the sections, and `coupon` reads them when
    // it is called, so a replacement must come before the coupon is built. They belong to the
    // start and the end of the accrual period, at 5 and 5.25 years.
    shared_ptr<SmileSection> startSmile = make_shared<FlatSmileSection>(5.0, 0.2, dayCounter);
    shared_ptr<SmileSection> endSmile = make_shared<FlatSmileSection>(5.25, 0.3, dayCounter);
};

TEST_F(RangeAccruals, AllModesGiveTheSumByHandOnFlatSmiles) {
    Real share = 0.0;
    // The share of the quarter that has passed at each of the two observations.
    for (const Real p : {1 / 3.0, 2 / 3.0}) {
        // The volatility of the observed rate lies between the 20 % of the start and the 30 % of
        // the end, in proportion to p.
        const Volatility own = (1 - p) * 0.2 + p * 0.3;
        const Real covariance = 0.9 * 0.2 * 0.3;
        const Real q = p * 0.25 * forward / (1 + 0.25 * forward);
        // The yearly drift up to the start of the quarter. The last term and the halves below
        // belong to the logarithm, and q is the weight of the part of the accrual still
        // discounted.
        const Real early = q * ((1 - p) * covariance + p * 0.09) + (1 - p) * 0.04 + p * covariance - own * own / 2;
        const Real drift = 5 * early + p * 0.25 * (q - 0.5) * 0.09;
        // Five years at the blended volatility, then p of a quarter at 30 %. For p = 1/3 this is 5
        // · 0.2333² + 0.0075 ≈ 0.2797.
        const Real variance = 5 * own * own + p * 0.25 * 0.09;
        const auto above = [&](Rate strike) {
            return normalCdf((std::log(forward / strike) + drift - variance / 2) / std::sqrt(variance));
        };
        // The chance of lying between the triggers is the difference of two digitals, averaged
        // over the two dates.
        share += (above(0.03) - above(0.05)) / 2;
    }
    for (const Mode mode : {WithoutSmile, ByCorrection, ByCallSpread}) {
        // Only the geared forward is scaled by the share of days in range; the spread is paid in
        // full, which is why a range that is never met below still leaves 0.1 %.
        EXPECT_NEAR(coupon(0.03, 0.05, mode).rate(), 2 * forward * share + 0.001, 1e-9) << mode;

        const Real plain = 100 * 0.25 * (2 * forward + 0.001) * std::pow(1.04, -5.25);
        EXPECT_NEAR(coupon(0.03, 0.05).priceWithoutOptionality(curve), plain, 1e-12);
        // With a lower trigger of zero and an upper one that is out of reach or null, every
        // observation counts and the coupon is worth as much as one without a range.
        for (const Rate unreachable : {10.0, 1e30, nullReal})
            EXPECT_NEAR(coupon(0.0, unreachable, mode).price(curve), plain, 1e-12) << mode << unreachable;
        for (const Rate tiny : {1e-6, 2e-6, 3e-6})
            EXPECT_NEAR(coupon(0.0, tiny, mode).rate(), 0.001, 1e-9) << mode << tiny;
    }
}

TEST_F(RangeAccruals, ASkewRaisesTheDigitalByEitherMethod) {
    startSmile = endSmile = make_shared<SabrSmileSection>(5.0, forward, SabrParameters{0.04, 0.5, 0.3, -0.3});
    const Rate corrected = coupon(0.035, nullReal, ByCorrection).rate();
    EXPECT_NEAR(coupon(0.035, nullReal, ByCallSpread).rate(), corrected, 1e-8);
    // Volatility that falls with the strike makes a call spread, and so the digital, dearer. Half
    // a percent of rate is about six points of the share in range, since the full rate is twice
    // 3.94 %.
    EXPECT_GT(corrected, coupon(0.035, nullReal).rate() + 0.005);

    const auto observed = make_shared<RangeAccrualFloatersCoupon>(coupon(0.03, 0.05));
    Testing::Listener listener(observed->notifier());
    // One section serves as both start and end smile here, yet the coupon must pass on exactly one
    // notification.
    endSmile->notifyObservers();
    EXPECT_EQ(listener.heard(), 1);
}

TEST_F(RangeAccruals, RefuseWhatCannotBePriced) {
    EXPECT_FAILS(coupon(0.03, 0.03), "lowerTrigger_>=upperTrigger");
    const auto over = [&](const Schedule& observations) {
        return make_shared<RangeAccrualFloatersCoupon>(quarter(), ibor, FloatingRateTerms{}, observations, 0.0, 1.0);
    };
    EXPECT_FAILS(over(Schedule({start + 1, start + 3 * Months})), "incompatible start date");
    EXPECT_FAILS(over(Schedule({start, start + 2 * Months})), "incompatible end date");

    // With only the two ends of the period there is nothing between them to observe. The coupon
    // can still be built and given a pricer; it fails when its rate is asked for.
    const auto unobserved = over(Schedule({start, start + 3 * Months}));
    EXPECT_FAILS(unobserved->offerPricer(make_shared<BlackIborCouponPricer>()), "not compatible with range-accrual");
    unobserved->offerPricer(coupon(0.0, 1.0).pricer());
    EXPECT_FAILS(unobserved->rate(), "no observation dates");
    EXPECT_FAILS(unobserved->pricer()->capletRate(0.05), "RangeAccrualPricer::capletRate not implemented");

    // Above 5 % the volatility rises by 5 points for each point of strike, so steeply that a call at 10 % gains more
    // from its volatility than it loses from its strike: no law of the rate prices so, and the digital is refused at
    // the trigger that meets the smile there.
    class Steep : public SmileSection {
    public:
        Steep() : SmileSection(5.0) {}
        Rate minStrike() const override { return 0.0; }
        Rate maxStrike() const override { return maxReal; }
        Rate atmLevel() const override { return nullReal; }

    private:
        // The volatility is flat at 20 % up to a strike of 5 % and reaches 0.2 + 5 · 0.05 = 45 %
        // at 10 %.
        Volatility volatilityImpl(Rate strike) const override { return 0.2 + 5.0 * std::max(strike - 0.05, 0.0); }
    };
    startSmile = endSmile = make_shared<Steep>();
    EXPECT_FAILS(coupon(0.03, 0.1, ByCallSpread).rate(),
                 "the upper trigger (0.1) of the range-accrual coupon cannot be priced: the smiles price a call on the "
                 "rate struck 5e-09 above it dearer than one struck as far below");
    // The error names the trigger at fault, here the lower one. The last case has both triggers on
    // the flat part of the smile and is priced, so the steep part matters only when a trigger
    // meets it.
    EXPECT_FAILS(coupon(0.1, 0.2, ByCallSpread).rate(), "the lower trigger (0.1) of the range-accrual coupon");
    EXPECT_GT(coupon(0.01, 0.04, ByCallSpread).rate(), 0.0);
}

} // namespace
