#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/termstructures/yield/impliedtermstructure.hpp"
#include "zt/termstructures/yield/interpolatedyieldcurve.hpp"
#include "zt/termstructures/yield/spreadedcurves.hpp"
#include "zt/time/daycounters/actualfixed.hpp"
#include "zt/time/daycounters/thirty360.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace {

using namespace Zantor;
using enum YieldCurveTraits;
using std::exp;

struct InterpolatedCurves : Testing::MarketTest {
    /// At the times 0, 1 and 3.
    const std::vector<Date> dates{today, today + 365, today + 3 * 365};
    const Actual365Fixed dayCounter;
};

TEST_F(InterpolatedCurves, DiscountBetweenAndBeyondTheirNodesAsWorkedByHand) {
    struct Case {
        YieldCurveTraits traits;
        Interpolator interpolator;
        std::vector<Real> data;
        DiscountFactor atTwo;
        DiscountFactor atFour;
    };
    const Case cases[] = {
        {Discount, Linear(), {1.0, 0.9, 0.8}, 0.85, 0.8 * exp(-0.05 / 0.8)},
        {Discount, LogLinear(), {1.0, 0.81, 0.64}, 0.72, 0.64 * 8.0 / 9.0},
        {Discount, BackwardFlat(), {1.0, 0.9, 0.8}, 0.8, 0.8},
        {Discount, ForwardFlat(), {1.0, 0.9, 0.8}, 0.9, 0.8},
        {ZeroYield, Linear(), {0.01, 0.02, 0.04}, exp(-0.06), exp(-0.12 - 0.07)},
        {ZeroYield, ForwardFlat(), {0.01, -0.02, 0.04}, exp(0.04), exp(-0.16)},
        {ForwardRate, BackwardFlat(), {0.01, 0.02, 0.04}, exp(-0.06), exp(-0.14)},
        {ForwardRate, ForwardFlat(), {0.01, 0.02, 0.04}, exp(-0.03), exp(-0.09)},
        {ForwardRate, Cubic(), {0.01, 0.02, 0.04}, exp(-0.04), exp(-0.075 - 0.04)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        const InterpolatedYieldCurve curve(c.traits, c.interpolator, dates, c.data, dayCounter);
        EXPECT_EQ(curve.discount(today), 1.0);
        EXPECT_NEAR(curve.discount(2.0), c.atTwo, 1e-14);
        EXPECT_NEAR(curve.discount(4.0, true), c.atFour, 1e-14);
        EXPECT_FAILS(curve.discount(4.0), "time (4) is past max curve time (3)");
    }
}

// A curve that says it is flat in time is priced on one rate by the finite-difference grids, so that it must be one
// whose forward rate is the same everywhere: equal cubic nodes can still bend between the nodes, and simple interest
// has a forward rate that falls with time.
TEST_F(InterpolatedCurves, SayWhetherTheirForwardRateIsTheSameAtEveryTime) {
    struct Case {
        YieldCurveTraits traits;
        Interpolator interpolator;
        std::vector<Real> data;
        bool flat;
    };
    // A spline that leaves its first node with a slope.
    const Interpolator bending(Interpolator::Scheme::Cubic,
                               {.leftCondition = CubicInterpolation::FirstDerivative, .leftValue = 0.01});
    const Case cases[] = {
        {ZeroYield, Linear(), {0.03, 0.03, 0.03}, true},
        {ZeroYield, ForwardFlat(), {0.03, 0.03, 0.03}, true},
        {ForwardRate, BackwardFlat(), {0.03, 0.03, 0.03}, true},
        {ZeroYield, Linear(), {0.03, 0.03, 0.0300001}, false},
        {ForwardRate, BackwardFlat(), {0.02, 0.03, 0.03}, false},
        {ZeroYield, bending, {0.03, 0.03, 0.03}, false},
        {Discount, LogLinear(), {1.0, exp(-0.03), exp(-0.09)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(InterpolatedYieldCurve(c.traits, c.interpolator, dates, c.data, dayCounter).isFlatInTime(), c.flat);
    }
    EXPECT_FALSE(InterpolatedYieldCurve(ZeroYield, Linear(), dates, {0.03, 0.03, 0.03}, dayCounter, {},
                                        {makeQuoteHandle(0.99)}, {today + 100})
                     .isFlatInTime());
    for (const auto& [compounding, flat] :
         {std::pair{Continuous, true}, {Compounded, true}, {Simple, false}, {SimpleThenCompounded, false}})
        EXPECT_EQ(FlatForward(today, 0.03, dayCounter, compounding, Quarterly).isFlatInTime(), flat) << compounding;
}

TEST_F(InterpolatedCurves, RefuseBadNodes) {
    EXPECT_FAILS(InterpolatedZeroCurve({}, {}, dayCounter), "not enough input dates given");
    EXPECT_FAILS(InterpolatedZeroCurve({today}, {0.01, 0.02}, dayCounter), "not enough input dates given");
    EXPECT_FAILS(InterpolatedZeroCurve(dates, {0.01, 0.02}, dayCounter), "dates/data count mismatch");
    EXPECT_FAILS(InterpolatedZeroCurve({today, today - 1}, {0.01, 0.02}, dayCounter),
                 "invalid date (March 12th, 2014, vs March 13th, 2014)");
    EXPECT_FAILS(
        InterpolatedZeroCurve({today, today + 17, today + 18}, {0.01, 0.02, 0.03}, Thirty360(Thirty360::European)),
        "two dates correspond to the same time");
    EXPECT_FAILS(InterpolatedDiscountCurve(dates, {0.999, 0.9, 0.8}, dayCounter), "the first discount must be == 1.0");
    EXPECT_FAILS(InterpolatedDiscountCurve(dates, {1.0, 0.9, 0.0}, dayCounter), "negative discount");

    // Counted from 1, as the cells of a range.
    const double nan = std::nan(""), inf = HUGE_VAL;
    const std::tuple<YieldCurveTraits, std::vector<Real>, const char*> nodes[] = {
        {ZeroYield, {0.01, nan, 0.02}, "zero rate 2 is not a number"},
        {ZeroYield, {0.01, 0.02, -inf}, "zero rate 3 is not finite"},
        {ForwardRate, {nan, 0.01, 0.02}, "forward rate 1 is not a number"},
        {ForwardRate, {0.01, inf, 0.02}, "forward rate 2 is not finite"},
        {Discount, {nan, 0.9, 0.8}, "discount 1 is not a number"},
        {Discount, {1.0, 0.9, nan}, "discount 3 is not a number"},
        {Discount, {1.0, inf, 0.8}, "discount 2 is not finite"},
        {Discount, {1.0, 0.9, -0.5}, "negative discount (-0.5) at node 3"},
    };
    for (const auto& [traits, data, message] : nodes)
        EXPECT_FAILS(InterpolatedYieldCurve(traits, Linear(), dates, data, dayCounter), message);
    EXPECT_FAILS(InterpolatedYieldCurve(ZeroYield, LogLinear(), dates, {0.01, -0.01, 0.02}, dayCounter),
                 "invalid value (-0.01) at index 1");
    EXPECT_FAILS(InterpolatedYieldCurve(ForwardRate, LogLinear(), dates, {0.01, 0.01, 0.02}, dayCounter).discount(1.0),
                 "LogInterpolation primitive not implemented");
}

TEST_F(InterpolatedCurves, DiscountsAtManyDatesAreBitForBitThoseAtEach) {
    const std::vector<Date> nodes{today, today + 30, today + 200, today + 365, today + 800, today + 3 * 365};
    const std::vector<Real> discounts{1.0, 0.998, 0.985, 0.97, 0.93, 0.9};
    const std::vector<Real> rates{0.01, 0.012, 0.02, 0.022, 0.03, 0.028};
    std::vector<boost::shared_ptr<YieldTermStructure>> curves{
        boost::make_shared<InterpolatedYieldCurve>(Discount, LogLinear(), nodes, discounts, dayCounter),
        boost::make_shared<InterpolatedYieldCurve>(Discount, LogCubic(), nodes, discounts, dayCounter),
        boost::make_shared<InterpolatedYieldCurve>(Discount, Linear(), nodes, discounts, dayCounter),
        boost::make_shared<InterpolatedYieldCurve>(ZeroYield, Linear(), nodes, rates, dayCounter),
        boost::make_shared<InterpolatedYieldCurve>(ZeroYield, Cubic(), nodes, rates, dayCounter),
        boost::make_shared<InterpolatedYieldCurve>(ForwardRate, BackwardFlat(), nodes, rates, dayCounter),
        boost::make_shared<InterpolatedYieldCurve>(Discount, LogLinear(), nodes, discounts, dayCounter, Calendar(),
                                                   std::vector{makeQuoteHandle(0.99)}, std::vector{today + 100}),
        boost::make_shared<FlatForward>(today, 0.03, dayCounter),
    };
    curves.push_back(boost::make_shared<InterpolatedDiscountCurve>(nodes, discounts, dayCounter));
    curves.back()->enableExtrapolation();
    // Increasing, with repeats and nodes, then out of order; the last two lie past the end.
    std::vector<Date> asked{today,       today + 1,    today + 30, today + 31, today + 31,  today + 364,
                            today + 700, today + 1095, today + 40, today + 10, today + 1094};
    for (Integer day = 2; day < 1095; day += 13)
        asked.push_back(today + day);
    asked.push_back(today + 1200);
    asked.push_back(today + 1100);

    for (Size k = 0; k < curves.size(); ++k) {
        SCOPED_TRACE(k);
        const YieldTermStructure& curve = *curves[k];
        const bool endless = k + 1 == curves.size() || curve.maxDate() == Date::maxDate();
        const auto within = std::span(asked).first(asked.size() - (endless ? 0 : 2));
        std::vector<DiscountFactor> together(within.size());
        // Once with nothing kept, and once with all kept. Asked by time, the curve computes the factor afresh.
        for (int round = 0; round < 2; ++round) {
            curve.discounts(within, together);
            for (Size i = 0; i < within.size(); ++i)
                EXPECT_EQ(together[i], curve.discount(curve.timeFromReference(within[i]))) << within[i];
        }
        std::vector<DiscountFactor> room(asked.size());
        if (!endless) {
            EXPECT_FAILS(curve.discounts(asked, room), "time (3.28767) is past max curve time (3)");
        }
        const std::vector before{today + 5, today - 1};
        EXPECT_FAILS(curve.discounts(before, room), "cannot give 2 discounts in room for");
        EXPECT_FAILS(curve.discounts(before, std::span(room).first(2)), "negative time (-0.00273973) given");
    }
}

/// Log-linear discount factors that count the times at which they are computed. A curve that keeps nothing tells no
/// version.
class CountingCurve : public InterpolatedYieldCurve {
public:
    CountingCurve(const std::vector<Date>& dates, const std::vector<DiscountFactor>& discounts,
                  const DayCounter& dayCounter, bool keeps)
        : InterpolatedYieldCurve(Discount, LogLinear(), dates, discounts, dayCounter), keeps_(keeps) {
        enableExtrapolation();
    }

    /// Puts the discount factors in a new state.
    void moveLastNode(DiscountFactor discount) {
        const Size last = dates().size() - 1;
        nodes_.setValues(last, last, discount);
    }
    /// How many times each time was computed since the last call.
    std::map<Time, int> computed() { return std::exchange(computed_, {}); }

protected:
    DiscountFactor discountImpl(Time t) const override {
        ++computed_[t];
        return InterpolatedYieldCurve::discountImpl(t);
    }
    void discountsImpl(std::span<const Time> times, std::span<DiscountFactor> results) const override {
        for (Time t : times)
            ++computed_[t];
        InterpolatedYieldCurve::discountsImpl(times, results);
    }
    std::uint64_t discountVersion() const override { return keeps_ ? InterpolatedYieldCurve::discountVersion() : 0; }

private:
    bool keeps_;
    mutable std::map<Time, int> computed_;
};

// However it is asked, a curve computes each date's discount factor within its range once in each state: after a move
// of its nodes, and after its dates are invalidated, which may move its reference date. What lies beyond the range is
// computed at each ask. The factors are those of a curve that keeps nothing, bit for bit.
TEST_F(InterpolatedCurves, ComputeEachDatesDiscountOncePerState) {
    const std::vector<Date> nodes{today, today + 365, today + 5 * 365, today + 30 * 365};
    const std::vector<DiscountFactor> discounts{1.0, 0.98, 0.88, 0.45};
    CountingCurve keeping(nodes, discounts, dayCounter, true);
    CountingCurve plain(nodes, discounts, dayCounter, false);
    // Far apart, on pages of the table before and after the first asked, then pairs 512 days apart, neighbours across
    // the edge of a page, the last node and a date past it.
    const Date edge(256 * (today.serialNumber() / 256 + 1));
    const std::vector<Date> spread{today + 29 * 365, today,    today + 1,   today + 513, today + 1025,
                                   today + 5000,     edge - 1, edge + 1000, edge,        nodes.back(),
                                   nodes.back() + 10};
    // Repeated within batches and across them.
    std::vector<Date> asked;
    for (Size k = 0; k < 150; ++k)
        asked.push_back(spread[k * 7 % spread.size()]);

    using Ask = std::function<std::vector<Real>(const YieldTermStructure&)>;
    const std::pair<const char*, Ask> ways[] = {
        // Into a table already in the state: one date, then all with those past the end last, so that the first batch
        // meets pages not yet made (on the first change) and repeats before them.
        {"discounts, one date first",
         [&](const YieldTermStructure& curve) {
             std::vector<Date> ordered = asked;
             std::ranges::stable_partition(ordered, [&](Date date) { return date <= curve.maxDate(); });
             std::vector<Real> results(ordered.size());
             curve.discounts(std::span(ordered).first(1), std::span(results).first(1));
             curve.discounts(ordered, results);
             return results;
         }},
        {"discount",
         [&](const YieldTermStructure& curve) {
             std::vector<Real> results;
             for (Date date : asked)
                 results.push_back(curve.discount(date));
             return results;
         }},
        {"discountRatio",
         [&](const YieldTermStructure& curve) {
             std::vector<Real> results;
             for (Size k = 0; k + 1 < asked.size(); ++k)
                 results.push_back(curve.discountRatio(asked[k], asked[k + 1]));
             return results;
         }},
        {"discounts",
         [&](const YieldTermStructure& curve) {
             std::vector<Real> results(asked.size());
             curve.discounts(asked, results);
             return results;
         }},
        // The dates within the range in increasing order, as a leg asks its payment dates, and at once again, so that
        // the first batch repeats each of the new dates that it took in order.
        {"discounts, increasing then again",
         [&](const YieldTermStructure& curve) {
             std::vector<Date> increasing = spread;
             std::erase_if(increasing, [&](Date date) { return date > curve.maxDate(); });
             std::ranges::sort(increasing);
             std::vector<Date> ordered = increasing;
             ordered.insert(ordered.end(), increasing.begin(), increasing.end());
             ordered.insert(ordered.end(), asked.begin(), asked.end());
             std::vector<Real> results(ordered.size());
             curve.discounts(ordered, results);
             return results;
         }},
    };
    DiscountFactor last = discounts.back();
    const std::pair<const char*, std::function<void(CountingCurve&)>> changes[] = {
        {"nodes moved", [&](CountingCurve& curve) { curve.moveLastNode(last); }},
        {"dates invalidated", [](CountingCurve& curve) { curve.update(); }},
    };
    for (const auto& [name, ask] : ways) {
        for (const auto& [changed, change] : changes) {
            SCOPED_TRACE(std::string(name) + ", " + changed);
            last -= 0.01;
            change(keeping);
            change(plain);
            for (int round = 0; round < 2; ++round)
                EXPECT_EQ(ask(keeping), ask(plain));
            std::map<Time, int> expected = plain.computed();
            ASSERT_EQ(expected.size(), spread.size());
            for (auto& [time, count] : expected)
                if (time <= keeping.maxTime())
                    count = 1;
            EXPECT_EQ(keeping.computed(), expected);
        }
    }
}

struct DerivedCurves : InterpolatedCurves {
    RelinkableHandle<YieldTermStructure> base;
    const boost::shared_ptr<SimpleQuote> spread = boost::make_shared<SimpleQuote>(0.01);
};

TEST_F(DerivedCurves, FollowTheirBaseCurveAndSpread) {
    const auto spreaded = boost::make_shared<ForwardSpreadedTermStructure>(base, Handle<Quote>(spread));
    const ZeroSpreadedTermStructure annuallySpreaded(base, Handle<Quote>(spread), Compounded, Annual);
    const ImpliedTermStructure implied(base, today + 365);
    Testing::Listener listener(spreaded);
    EXPECT_FAILS(spreaded->discount(1.0), "empty Handle cannot be dereferenced");

    base.linkTo(boost::make_shared<InterpolatedDiscountCurve>(dates, std::vector{1.0, 0.81, 0.64}, dayCounter));
    EXPECT_EQ(listener.heard(), 1);
    EXPECT_NEAR(spreaded->discount(2.0), 0.72 * exp(-0.02), 1e-14);
    EXPECT_NEAR(implied.discount(1.0), 0.72 / 0.81, 1e-14);
    EXPECT_EQ(implied.maxTime(), 2.0);
    EXPECT_FAILS(spreaded->discount(3.5), "past max curve time");

    base.linkTo(boost::make_shared<FlatForward>(today + 730, 0.05, Actual360(), Compounded, Annual));
    spread->setValue(0.02);
    EXPECT_EQ(listener.heard(), 2);
    EXPECT_EQ(spreaded->referenceDate(), today + 730);
    EXPECT_NEAR(annuallySpreaded.discount(today + 730 + 720), 1.0 / (1.07 * 1.07), 1e-14);
    EXPECT_FAILS(implied.discount(1.0), "the implied curve's reference date, March 13th, 2015, is before that of its "
                                        "base curve, March 12th, 2016");
}

TEST_F(DerivedCurves, FailWhenLinkedToThemselves) {
    const auto spreaded = boost::make_shared<ForwardSpreadedTermStructure>(base, Handle<Quote>(spread));
    base.linkTo(spreaded);
    EXPECT_FAILS(spreaded->discount(today), "term structure is defined in terms of itself");

    base.linkTo(boost::make_shared<FlatForward>(today, 0.05, dayCounter));
    EXPECT_NEAR(spreaded->discount(1.0), exp(-0.06), 1e-14);
}

} // namespace
