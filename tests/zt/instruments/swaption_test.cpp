/*
 * Prices European swaptions with a Black engine and compares the results with closed forms, parity
 * relations and freshly built copies. The fixture wires one set of market data: a forecast quote
 * drives the swap index, a fixed 2% curve discounts, and a volatility quote feeds the engine that
 * its factory method attaches to each swaption. Keeping forecasting at 4% and discounting at 2%
 * makes a mix-up of the two curves show in the numbers. Tests then change quotes, the engine or
 * the evaluation date and read the results again.
 */
#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/cashflows/cashflows.hpp"
#include "zt/indexes/namedswapindex.hpp"
#include "zt/instruments/exercise.hpp"
#include "zt/instruments/makeswaption.hpp"
#include "zt/instruments/makevanillaswap.hpp"
#include "zt/math/distributions/standardnormal.hpp"
#include "zt/pricingengines/swap/discountingswapengine.hpp"
#include "zt/pricingengines/swaption/blackswaptionengine.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <cmath>

using namespace Zantor;

namespace {

// GoogleTest constructs this fixture anew for each test, so a bumped quote or a replaced engine
// does not leak into the next one.
class Swaptions : public Testing::MarketTest {
protected:
    // The curve holds the quote's handle, not a number, so a later setValue on the quote reaches
    // whatever is priced from the curve.
    Handle<YieldTermStructure> flat(const Handle<Quote>& rate) const {
        return Handle<YieldTermStructure>(boost::make_shared<FlatForward>(today, rate, Actual365Fixed()));
    }

    /// On a swap that pays its fixed rate on 17 March 2016 and 2017, for a year of 30/360 each.
    boost::shared_ptr<Swaption> make(VanillaSwap::Type type, Rate strike, Spread spread = 0.0,
                                     Settlement::Type settlement = Settlement::Physical) const {
        auto swaption = boost::make_shared<Swaption>(
            index->swapBuilder(expiry, strike).withType(type).withNominal(100.0).withFloatingLegSpread(spread),
            boost::make_shared<EuropeanExercise>(expiry), settlement);
        // The engine is read at the time of the call: replacing the member affects swaptions made
        // afterwards, while earlier ones keep theirs.
        swaption->setPricingEngine(engine);
        return swaption;
    }

    // The members below initialise in declaration order and use one another, so their order
    // matters. 365 days are exactly one year of Actual365Fixed, which makes the standard deviation
    // to expiry equal to the volatility, 0.2.
    const Date expiry = today + 365;
    const boost::shared_ptr<SimpleQuote> forecast = boost::make_shared<SimpleQuote>(0.04);
    const boost::shared_ptr<SimpleQuote> volatility = boost::make_shared<SimpleQuote>(0.2);
    const Handle<YieldTermStructure> discounting = flat(makeQuoteHandle(0.02));
    const boost::shared_ptr<SwapIndex> index =
        makeSwapIndex(SwapIndexFamily::EuriborSwapIsdaFixA, 2 * Years, flat(Handle<Quote>(forecast)), discounting);
    // Not const, unlike its neighbours, because a test swaps in another engine before calling make
    // again.
    boost::shared_ptr<PricingEngine> engine =
        boost::make_shared<BlackSwaptionEngine>(discounting, Handle<Quote>(volatility), Actual365Fixed());
};

TEST_F(Swaptions, AtTheMoneyTheyAreWorthBlacksClosedForm) {
    const Rate forward = index->fixing(expiry);
    // Both accrual periods are one full year, so the annuity is just the nominal times the sum of
    // the two discount factors.
    const Real annuity =
        100.0 * (discounting->discount(Date(17, March, 2016)) + discounting->discount(Date(17, March, 2017)));
    const auto payer = make(VanillaSwap::Payer, forward);
    // At the money d1 = 0.2 / 2 = 0.1 and d2 = -0.1, so N(d1) - N(d2) becomes 2 N(0.1) - 1. With
    // one year to expiry, the square root of time drops out of the vega below.
    EXPECT_NEAR(payer->NPV(), annuity * forward * (2 * normalCdf(0.1) - 1), 1e-13);
    EXPECT_NEAR(payer->result<Real>("vega"), annuity * forward * normalPdf(0.1), 1e-13);
    EXPECT_EQ(payer->result<Real>("swapLength"), 2.0);

    // From today to the two payments there are 724 and 1,084 days of 30/360.
    const Real cashAnnuity = 100.0 * (std::pow(1 + forward, -724 / 360.0) + std::pow(1 + forward, -1084 / 360.0));
    // Payer and receiver are worth the same at the money, so the cash-settled receiver can be
    // checked against the physical payer with only the annuity exchanged.
    const auto cash = make(VanillaSwap::Receiver, forward, 0.0, Settlement::Cash);
    EXPECT_NEAR(cash->NPV(), payer->NPV() * cashAnnuity / annuity, 1e-13);
    // Discounted at the forward as on the flat curve of it, to the bit.
    const VanillaSwap& swap = *cash->underlyingSwap();
    const FlatForward atForward(today, cash->result<Real>("atmForward"), swap.fixedDayCount(), Compounded, Annual);
    EXPECT_EQ(cash->result<Real>("annuity"),
              std::abs(CashFlows::bps(swap.fixedLeg(), atForward, false, today) / basisPoint));

    // A displacement of 0.01 shifts forward and strike alike. At the money the value is
    // proportional to the shifted forward, hence the ratio.
    engine = boost::make_shared<BlackSwaptionEngine>(discounting, Handle<Quote>(volatility), Actual365Fixed(), 0.01);
    EXPECT_NEAR(make(VanillaSwap::Payer, forward)->NPV(), payer->NPV() * (forward + 0.01) / forward, 1e-13);
}

TEST_F(Swaptions, PayerLessReceiverIsTheSwapAndPricesGiveTheVolatilityBack) {
    // With a floating spread the reported forward still has to be the plain index fixing, while
    // parity with the swap, which does include the spread, must hold too.
    for (const Spread spread : {0.0, 0.005}) {
        const auto payer = make(VanillaSwap::Payer, 0.05, spread), receiver = make(VanillaSwap::Receiver, 0.05, spread);
        // The factory sets an engine on the swaption only; the swap needs its own before its NPV
        // can be asked for.
        payer->underlyingSwap()->setPricingEngine(boost::make_shared<DiscountingSwapEngine>(discounting));
        EXPECT_NEAR(payer->NPV() - receiver->NPV(), payer->underlyingSwap()->NPV(), 1e-12);
        EXPECT_NEAR(payer->result<Real>("atmForward"), index->fixing(expiry), 1e-15);
        EXPECT_NEAR(receiver->impliedVolatility(receiver->NPV(), discounting, 0.1, 1e-10, 100), 0.2, 1e-10);
    }
    const auto swaption = make(VanillaSwap::Payer, 0.05);
    // A Black payer is worth less than annuity times forward, here below 8, so no volatility
    // reaches 100.
    EXPECT_FAILS(swaption->impliedVolatility(100.0, discounting, 0.1, 1e-6, 100), "root not bracketed");
    EXPECT_FAILS(swaption->impliedVolatility(1.0, {}, 0.1, 1e-6, 100), "discounting term structure handle is empty");
    // Comes last because the checks above need a live option; past expiry the value is zero and
    // there is no volatility to solve for.
    moveTo(expiry + 1);
    EXPECT_EQ(swaption->NPV(), 0.0);
    EXPECT_FAILS(swaption->impliedVolatility(1.0, discounting, 0.1, 1e-6, 100), "instrument expired");
}

TEST_F(Swaptions, TheyFollowTheForecastAndTheVolatility) {
    const auto swaption = make(VanillaSwap::Payer, 0.04);
    for (const auto& quote : {forecast, volatility, forecast}) {
        // Pricing before the bump leaves a computed value behind, so a missed notification would
        // show up as an unchanged NPV. The new swaption then confirms that the whole value was
        // refreshed, to the bit.
        const Real before = swaption->NPV();
        quote->setValue(quote->value() + 0.01);
        EXPECT_GT(swaption->NPV(), before);
        EXPECT_EQ(swaption->NPV(), make(VanillaSwap::Payer, 0.04)->NPV());
    }
}

// Without a strike the swaption is struck at the index's fixing, which discounts on the index's own curve: the
// underlying swap is worth nothing there, and an engine set on it leaves the fixing as it was.
TEST_F(Swaptions, TheBuilderStrikesAtTheIndexsOwnFixingAndLeavesTheIndexAlone) {
    const Rate fixing = index->fixing(expiry);
    const boost::shared_ptr<Swaption> swaption = MakeSwaption(index, 1 * Years).withPricingEngine(engine);
    EXPECT_EQ(swaption->exercise()->lastDate(), expiry);
    EXPECT_EQ(swaption->underlyingSwap()->maturityDate(), Date(17, March, 2017));
    EXPECT_EQ(swaption->underlyingSwap()->fixedRate(), fixing);
    swaption->underlyingSwap()->setPricingEngine(boost::make_shared<DiscountingSwapEngine>(discounting));
    EXPECT_NEAR(swaption->underlyingSwap()->NPV(), 0.0, 1e-15);
    EXPECT_NEAR(swaption->result<Real>("atmForward"), fixing, 1e-15);

    // Discounting at 4% instead of 2% moves the fair rate by more than a basis point, so the final
    // comparison would notice if this engine had reached the swap behind the index's fixing.
    const boost::shared_ptr<VanillaSwap> own = index->makeUnderlyingSwap(expiry);
    own->setPricingEngine(boost::make_shared<DiscountingSwapEngine>(index->forwardingTermStructure()));
    EXPECT_GT(std::abs(own->fairRate() - fixing), 1e-4);
    EXPECT_EQ(index->fixing(expiry), fixing);

    // Construction succeeds without a curve; the error comes at the conversion to a pointer, when
    // the missing strike has to be taken from the fixing.
    const MakeSwaption withoutCurve(makeSwapIndex(SwapIndexFamily::EuriborSwapIsdaFixA, 2 * Years), 1 * Years);
    EXPECT_FAILS(boost::shared_ptr<Swaption>(withoutCurve), "null term structure set to this instance of");
}

} // namespace
