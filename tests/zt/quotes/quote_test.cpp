/*
 * Tests quotes that derive their value from other quotes, from indexes or from option prices, and
 * the finite-difference sensitivities obtained by shifting quotes. The tests share a fixture in
 * which one rate quote drives a flat curve and the curve drives a Euribor index, so changing that
 * quote reaches whatever is built on top. Most tests build a derived quote, change an input or
 * move the evaluation date, and compare the new value with a closed form. Listeners count
 * notifications, and the failure checks match part of the error message.
 */
#include "tests/support/closedforms.hpp"
#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/experimental/risk/sensitivityanalysis.hpp"
#include "zt/indexes/ibor/euribor.hpp"
#include "zt/indexes/namedswapindex.hpp"
#include "zt/instruments/instrument.hpp"
#include "zt/instruments/option.hpp"
#include "zt/quotes/futuresconvadjustmentquote.hpp"
#include "zt/quotes/impliedstddevquote.hpp"
#include "zt/quotes/indexquotes.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <cmath>

using namespace Zantor;
using Testing::Listener;

namespace {

class Quotes : public Testing::MarketTest {
protected:
    static boost::shared_ptr<SimpleQuote> quote(Real value) { return boost::make_shared<SimpleQuote>(value); }

    // Members are initialised in the order of declaration, so the rate must precede the curve and
    // the curve the index.
    const boost::shared_ptr<SimpleQuote> rate = quote(0.03);
    const Handle<YieldTermStructure> curve{boost::make_shared<FlatForward>(today, Handle<Quote>(rate), Actual360())};
    const boost::shared_ptr<IborIndex> euribor = boost::make_shared<Euribor>(3 * Months, curve);
};

/// Worth the square of a quote, which must not exceed 10.
class Square : public Instrument {
public:
    // Registering is what makes a shifted quote reach the instrument; without it, a cached value
    // could survive the shift.
    explicit Square(const boost::shared_ptr<Quote>& quote) : quote_(quote) { registerWith(quote); }
    bool isExpired() const override { return false; }

private:
    void performCalculations() const override {
        // The limit lets a large enough shift make a valuation fail halfway through an analysis.
        ZT_REQUIRE(quote_->value() <= 10.0, "too high");
        NPV_ = quote_->value() * quote_->value();
    }

    boost::shared_ptr<Quote> quote_;
};

} // namespace

TEST_F(Quotes, SimpleQuoteNotifiesOnlyOfChanges) {
    Listener listener(rate);
    EXPECT_EQ(rate->setValue(0.03), 0.0);
    EXPECT_EQ(listener.heard(), 0);
    EXPECT_EQ(rate->setValue(0.05), 0.05 - 0.03);
    rate->reset();
    rate->reset();
    // The two notifications come from the change to 0.05 and the first reset. Setting the value
    // already held and resetting an empty quote are silent.
    EXPECT_EQ(listener.heard(), 2);
    EXPECT_FAILS(rate->value(), "invalid SimpleQuote");
}

TEST_F(Quotes, CompositeNeedsBothElements) {
    const auto difference =
        boost::make_shared<CompositeQuote>(makeQuoteHandle(0.05), Handle<Quote>(rate), std::minus());
    Listener listener(difference);
    EXPECT_EQ(difference->value(), 0.05 - 0.03);
    rate->reset();
    EXPECT_EQ(listener.heard(), 1);
    EXPECT_FAILS(difference->value(), "invalid CompositeQuote");
    // An empty handle makes the composite invalid, and asking for its validity doesn't throw.
    EXPECT_FALSE(CompositeQuote({}, makeQuoteHandle(1.0), std::plus()).isValid());
}

TEST_F(Quotes, AChainOfCompositesIsReadInOnePass) {
    /// One, and counts how often it is asked.
    class Counted : public Quote {
    public:
        // The counter is mutable because both queries are const; each call counts once, whichever
        // query it is.
        Real value() const override { return ++asked, 1.0; }
        bool isValid() const override { return ++asked, true; }
        mutable int asked = 0;
    };
    // Link i adds i to the one below.
    constexpr int length = 300;
    const auto base = boost::make_shared<Counted>();
    const auto middle = quote(150.0);
    Handle<Quote> top(base);
    for (int i = 1; i <= length; ++i)
        top = Handle<Quote>(boost::make_shared<CompositeQuote>(
            top, i == 150 ? Handle<Quote>(middle) : makeQuoteHandle(i), std::plus()));
    EXPECT_EQ(top->value(), 1 + length * (length + 1) / 2);
    // One question is for validity and one for the value. If each of the 300 links checked
    // everything below it again before reading, the count would grow with the length of the chain.
    EXPECT_EQ(base->asked, 2);

    middle->reset();
    EXPECT_FALSE(top->isValid());
    EXPECT_FAILS(top->value(), "invalid CompositeQuote");
    middle->setValue(-150.0);
    // Link 150 now adds -150 instead of 150, so the sum drops by 300, from 45151 to 44851. This
    // also shows that the chain recovers after its middle was invalid.
    EXPECT_EQ(top->value(), 1 + length * (length + 1) / 2 - 300);
}

TEST_F(Quotes, QuoteRelinkedIntoItselfFailsUntilItIsLinkedElsewhere) {
    RelinkableHandle<Quote> input;
    const auto sum = boost::make_shared<CompositeQuote>(input, makeQuoteHandle(1.0), std::plus());
    // Linking the sum to its own input is accepted; the loop is reported only when the value is
    // read.
    input.linkTo(sum);
    EXPECT_FAILS(sum->value(), "quote is defined in terms of itself");
    input.linkTo(rate);
    EXPECT_EQ(sum->value(), 1.03);
}

TEST_F(Quotes, LastFixingIgnoresRejectedDatesAndForecastsFutureOnes) {
    const LastFixingQuote last(euribor);
    EXPECT_FAILS(last.value(), "Euribor3M Actual/360 has no fixing");
    EXPECT_FAILS(euribor->addFixings(std::vector{today - 6, today - 5}, std::vector{0.01, 0.02}), "invalid fixing");
    // The batch was rejected for one of its dates, and the other date's fixing isn't visible
    // either.
    EXPECT_FAILS(last.value(), "Euribor3M Actual/360 has no fixing");
    euribor->addFixings(std::vector{today - 7, today - 6}, std::vector{0.02, 0.01});
    EXPECT_EQ(last.referenceDate(), today - 6);
    // The later date wins, whatever the size of the fixings: 0.01 at today - 6, not 0.02 at today
    // - 7.
    EXPECT_EQ(last.value(), 0.01);

    // A fixing stored for tomorrow moves the last fixing date into the future, where the value is
    // forecast from the curve and the stored 0.02 isn't used.
    euribor->addFixing(today + 1, 0.02);
    // The simple rate over 92 days that grows as much as 3% compounded continuously.
    const Rate forecast = std::expm1(0.03 * 92 / 360) * 360 / 92;
    EXPECT_NEAR(last.value(), forecast, 1e-14);
    EXPECT_NEAR(ForwardValueQuote(euribor, today + 1).value(), forecast, 1e-14);
}

TEST_F(Quotes, ForwardSwapRollsWithTheEvaluationDate) {
    const auto index = makeSwapIndex(SwapIndexFamily::EuriborSwapIsdaFixA, 1 * Years, curve, curve);
    // An empty spread handle is accepted, and the quote stays valid with it.
    const auto forward = boost::make_shared<ForwardSwapQuote>(index, Handle<Quote>(), 1 * Years);
    Listener listener(forward);
    EXPECT_NEAR(forward->value(), std::expm1(0.03 * 366 / 360), 1e-14); // 17 March 2015 to 17 March 2016

    moveTo(Date(13, March, 2015));
    EXPECT_GT(listener.heard(), 0);
    // The swap now runs from 17 March 2016 to 17 March 2017, which doesn't contain 29 February,
    // hence 365 days instead of 366.
    EXPECT_NEAR(forward->value(), std::expm1(0.03 * 365 / 360), 1e-14);

    // Without interest the floating leg pays just its spread, on Actual/360.
    rate->setValue(0.0);
    EXPECT_NEAR(ForwardSwapQuote(index, makeQuoteHandle(0.001), 1 * Years).value(), 0.001 * 365 / 360, 1e-14);
    EXPECT_TRUE(forward->isValid());
    rate->reset();
    EXPECT_FALSE(forward->isValid());
}

TEST_F(Quotes, ConvexityAdjustmentDecaysWithTheEvaluationDate) {
    const auto bias = boost::make_shared<FuturesConvAdjustmentQuote>(euribor, "H6", makeQuoteHandle(94.0),
                                                                     makeQuoteHandle(0.01), makeQuoteHandle(0.0));
    EXPECT_EQ(bias->immDate(), Date(16, March, 2016));
    // Ho and Lee: (1 − e^(−z)) · (futures rate + 1/τ), with z = σ²·τ·t·(τ + t/2).
    const auto expected = [](Integer daysToStart) {
        const Time t = daysToStart / 360.0;
        const Time tau = 92 / 360.0;
        // The 1e-4 is the squared volatility of 0.01, and 0.06 is the rate implied by the futures
        // price, (100 - 94) / 100.
        return -std::expm1(-1e-4 * tau * t * (tau + t / 2)) * (0.06 + 1 / tau);
    };
    EXPECT_NEAR(bias->value(), expected(734), 1e-14);
    Listener listener(bias);
    moveTo(today + 364);
    EXPECT_EQ(listener.heard(), 1);
    // Moving 364 days ahead leaves 734 - 364 = 370 days to the start.
    EXPECT_NEAR(bias->value(), expected(370), 1e-14);
}

TEST_F(Quotes, ImpliedStdDevFailsWhereNoneGivesThePriceAndRecovers) {
    const auto price = quote(nullReal);
    const auto implied =
        boost::make_shared<ImpliedStdDevQuote>(Option::Call, makeQuoteHandle(100.0), Handle<Quote>(price), 110.0);
    Listener listener(implied);
    EXPECT_FALSE(implied->isValid());
    EXPECT_FAILS(implied->value(), "invalid SimpleQuote");
    for (const Real stdDev : {0.2, 0.3}) {
        // A call is worth less than its forward, whatever the volatility.
        price->setValue(500.0);
        EXPECT_FAILS(implied->value(), "root not bracketed");
        // Asking again must fail again: a failed solve may not leave behind a result that the
        // second call would return.
        EXPECT_FAILS(implied->value(), "root not bracketed");
        price->setValue(Testing::black(1.0, 100.0, 110.0, stdDev));
        EXPECT_NEAR(implied->value(), stdDev, 1e-6);
    }
    // A put below what exercising pays.
    const ImpliedStdDevQuote put(Option::Put, makeQuoteHandle(100.0), makeQuoteHandle(5.0), 110.0);
    // Parity turns the put into a call worth 5 + 100 - 110 = -5.
    EXPECT_FAILS(put.value(), "negative Call price (-5) implied by put-call parity");
    // Each of the two passes changes the price twice, and each change is heard even when the
    // calculation before it failed.
    EXPECT_EQ(listener.heard(), 4);
}

TEST_F(Quotes, EurodollarQuoteInvertsTheOutOfTheMoneyOption) {
    const auto futures = quote(95.0);
    const auto call = quote(nullReal);
    // The options are on the futures price, but the model works on the rate, 100 minus the price.
    // A put struck at 94 is thus a call on the rate struck at 6, with the forward at 5. It is out
    // of the money, so the missing call price doesn't matter.
    const EurodollarFuturesImpliedStdDevQuote implied(Handle<Quote>(futures), Handle<Quote>(call),
                                                      makeQuoteHandle(Testing::black(1.0, 5.0, 6.0, 0.2)), 94.0);
    EXPECT_TRUE(implied.isValid());
    EXPECT_NEAR(implied.value(), 0.2, 1e-6);

    // The forward rate is now 7, above the strike of 6, so the call price is the one needed, and
    // it is still null.
    futures->setValue(93.0);
    EXPECT_FALSE(implied.isValid());
    call->setValue(50.0);
    // A call on the futures is a put on the rate, which can't be worth more than its strike of 6.
    EXPECT_ANY_THROW(implied.value());
    // Parity gives the put on the rate as the call less the forward plus the strike, that is, less
    // 7 - 6 = 1.
    call->setValue(Testing::black(1.0, 7.0, 6.0, 0.3) - 1.0);
    EXPECT_NEAR(implied.value(), 0.3, 1e-6);
}

TEST_F(Quotes, PortfolioBucketsAreFiniteDifferencesAndRestoreTheQuotes) {
    const auto x = quote(3.0);
    const auto y = quote(5.0);
    const std::vector<boost::shared_ptr<Instrument>> book{boost::make_shared<Square>(x), boost::make_shared<Square>(y)};
    using Bucket = Handle<SimpleQuote>;
    const std::vector<std::vector<Bucket>> buckets{{Bucket(x), Bucket(quote(nullReal))}, {Bucket(y)}};

    const auto centered = bucketAnalysis(buckets, book, {2.0, -1.0}, 0.5, Centered);
    // Two units of (3.5² - 2.5²) / (2 · 0.5) = 6 each.
    EXPECT_EQ(centered[0][0].delta, 12.0);
    // Two units of (3.5² - 2 · 3² + 2.5²) / 0.5² = 2 each.
    EXPECT_EQ(centered[0][0].gamma, 4.0);
    // A quote without a value can't be shifted, and here gives a zero; the analysis of parameters
    // below gives null instead.
    EXPECT_EQ(centered[0][1].delta, 0.0);
    EXPECT_EQ(centered[1][0].delta, -10.0);
    // A single quantity of 1 is accepted for the whole book, while a single 2 is refused below.
    // The second delta is (5.5² - 5²) / 0.5 = 10.5.
    const auto oneSided = bucketAnalysis(buckets, book, {1.0}, 0.5, OneSide);
    EXPECT_EQ(oneSided[1][0].delta, 10.5);
    EXPECT_EQ(oneSided[1][0].gamma, nullReal);

    // With no instruments the result is zero, and even a zero shift passes.
    EXPECT_EQ(bucketAnalysis(buckets, {}, {}, 0.0, Centered)[1][0].delta, 0.0);
    EXPECT_FAILS(bucketAnalysis(buckets, book, {}, 0.0, Centered), "zero shift not allowed");
    EXPECT_FAILS(bucketAnalysis(buckets, book, {2.0}, 0.5, Centered), "instruments (2) and quantities (1)");
    // Shifting 3 by 6 gives 9, which is allowed, but 5 becomes 11 and the instrument throws.
    EXPECT_FAILS(bucketAnalysis(buckets, book, {}, 6.0, Centered), "too high");
    // The sum 9 + 25 shows that both quotes got their values back although the analysis before it
    // threw.
    EXPECT_EQ(aggregateNPV(book, {}), 34.0);
}

TEST_F(Quotes, ParameterBucketsAreNullWhereAValueIsMissing) {
    const auto x = quote(3.0);
    const Handle<Quote> product(
        boost::make_shared<CompositeQuote>(Handle<Quote>(x), makeQuoteHandle(7.0), std::multiplies()));
    const std::vector parameters{product, makeQuoteHandle(nullReal)};
    using Bucket = Handle<SimpleQuote>;

    const auto rows = bucketAnalysis(std::vector{Bucket(quote(nullReal)), Bucket(x)}, parameters, 0.5, Centered);
    EXPECT_EQ(rows[0][0].delta, nullReal);
    // Rows follow the shifted quotes and columns the parameters: (7 · 3.5 - 7 · 2.5) / (2 · 0.5) =
    // 7.
    EXPECT_EQ(rows[1][0].delta, 7.0);
    EXPECT_EQ(rows[1][1].delta, nullReal);
    EXPECT_EQ(bucketAnalysis(Bucket(x), parameters, 0.5, OneSide)[0].delta, 7.0);
    EXPECT_EQ(x->value(), 3.0);
    EXPECT_FAILS(bucketAnalysis(Bucket(x), {}, 0.5, OneSide), "empty parameters vector");
}
