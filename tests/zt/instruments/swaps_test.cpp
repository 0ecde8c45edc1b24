#include "common/prefetchahead.hpp"
#include "tests/support/expectations.hpp"
#include "tests/support/linesasked.hpp"
#include "tests/support/market.hpp"
#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/couponpricer.hpp"
#include "zt/cashflows/iborcouponpricer.hpp"
#include "zt/cashflows/legoperations.hpp"
#include "zt/cashflows/simplecashflow.hpp"
#include "zt/experimental/risk/sensitivityanalysis.hpp"
#include "zt/indexes/ibor/euribor.hpp"
#include "zt/indexes/ibor/overnight.hpp"
#include "zt/instruments/forwardrateagreement.hpp"
#include "zt/instruments/makeois.hpp"
#include "zt/instruments/makevanillaswap.hpp"
#include "zt/instruments/option.hpp"
#include "zt/pricingengines/swap/discountingswapengine.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/termstructures/yield/interpolatedyieldcurve.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Zantor {
namespace {

using boost::make_shared;
using boost::shared_ptr;

class CountingEngine : public Swap::engine {
public:
    void calculate() const override {
        ++runs;
        ZT_REQUIRE(!broken, "broken engine");
        results_.value = 7.0;
        results_.additionalResults()["vega"] = 0.5;
        results_.legFigures.assign(legFigures.begin(), legFigures.end());
    }

    mutable int runs = 0;
    bool broken = false;
    /// The leg figures that it gives.
    std::vector<Swap::LegFigures> legFigures;
};

class Swaps : public Testing::MarketTest {
protected:
    Real discount(Date date) const { return std::exp(-0.03 * (date - today) / 365.0); }
    static Leg payment(Real amount, Date date) { return {make_shared<SimpleCashFlow>(amount, date)}; }

    const shared_ptr<SimpleQuote> rate = make_shared<SimpleQuote>(0.03);
    const Handle<YieldTermStructure> curve{make_shared<FlatForward>(today, Handle<Quote>(rate), Actual365Fixed())};
    const Handle<YieldTermStructure> otherCurve{make_shared<FlatForward>(today, 0.01, Actual365Fixed())};
    const shared_ptr<IborIndex> euribor = make_shared<Euribor6M>(curve);
    const shared_ptr<OvernightIndex> eonia = make_shared<Eonia>(curve);
    const Date spot{17, March, 2014};
};

TEST_F(Swaps, AnInstrumentRunsItsEngineOncePerChange) {
    const auto swap = boost::make_shared<Swap>(payment(1.0, spot), Leg());
    EXPECT_FAILS(swap->NPV(), "null pricing engine");

    const auto engine = make_shared<CountingEngine>();
    swap->setPricingEngine(engine);
    EXPECT_EQ(swap->NPV(), 7.0);
    EXPECT_EQ(swap->result<Real>("vega"), 0.5);
    EXPECT_EQ(swap->legNPV(0), nullReal);
    EXPECT_FAILS(swap->result<Real>("Vega"), "Vega not provided");
    EXPECT_FAILS(swap->errorEstimate(), "error estimate not provided");
    EXPECT_EQ(engine->runs, 1);

    Testing::Listener listener(swap);
    engine->broken = true;
    engine->update();
    engine->update();
    EXPECT_EQ(listener.heard(), 1);
    EXPECT_FAILS(swap->NPV(), "broken engine");
    engine->broken = false;
    EXPECT_EQ(swap->NPV(), 7.0);
    EXPECT_EQ(engine->runs, 3);
    // An engine that gives no additional results leaves none of the last.
    swap->setPricingEngine(make_shared<DiscountingSwapEngine>(curve));
    EXPECT_NEAR(swap->NPV(), -discount(spot), 1e-15);
    EXPECT_FAILS(swap->result<Real>("vega"), "vega not provided");
}

// A long notification asks for each observer that passes the news on from the word before its `Observer` side, where
// it reads its own observers first: the last word of its `Observable` side, which is to lie there, in an engine, an
// instrument and a leg's notifier alike.
TEST_F(Swaps, TheRelaysOfANotificationKeepTheirObserversJustBeforeTheirObserverSide) {
    const auto observersBefore = [](const auto& relay) {
        const auto* const observable = reinterpret_cast<const char*>(static_cast<const Observable*>(&relay));
        const auto* const observer = reinterpret_cast<const char*>(static_cast<const Observer*>(&relay));
        return observer == observable + sizeof(Observable);
    };
    EXPECT_TRUE(observersBefore(*DiscountingSwapEngine::make(curve)));
    EXPECT_TRUE(observersBefore(*shared_ptr<VanillaSwap>(MakeVanillaSwap(5 * Years, euribor, 0.02))));
    EXPECT_TRUE(observersBefore(Swap(payment(1.0, spot), Leg())));
    EXPECT_TRUE(observersBefore(CouponNotifier()));
}

// Whether a swap has been valued before or not, or its coupons have taken another pricer since, which makes its leg's
// record anew, the sum is that of each swap alone, and a swap without an engine fails as it would; so too in a book
// large enough to be valued asking for memory ahead.
TEST_F(Swaps, ABookIsWorthItsSwapsOneByOne) {
    std::vector<shared_ptr<Instrument>> swaps;
    for (Integer years : {2, 5, 7, 10, 3})
        swaps.push_back(shared_ptr<VanillaSwap>(MakeVanillaSwap(years * Years, euribor, 0.02)));
    swaps.push_back(boost::make_shared<Swap>(payment(1.0, spot), payment(2.0, spot + 1)));
    swaps.back()->setPricingEngine(make_shared<DiscountingSwapEngine>(curve));
    for (const Size copies : {1, 400}) {
        std::vector<shared_ptr<Instrument>> book;
        for (Size k = 0; k < copies; ++k)
            book.insert(book.end(), swaps.begin(), swaps.end());
        static_cast<void>(book[3]->NPV());
        setCouponPricer(boost::static_pointer_cast<Swap>(swaps[3])->leg(1), make_shared<BlackIborCouponPricer>());
        rate->setValue(rate->value() + 0.001);
        const Real sum = aggregateNPV(book, {});
        Real alone = 0.0;
        for (const auto& swap : book)
            alone += swap->NPV();
        EXPECT_EQ(sum, alone) << book.size();
        book.insert(book.end() - 2, boost::make_shared<Swap>(payment(1.0, spot), Leg()));
        EXPECT_FAILS(aggregateNPV(book, {}), "null pricing engine");
    }
}

// The start of the line that holds `byte`.
std::uintptr_t lineOf(const void* byte) {
    return reinterpret_cast<std::uintptr_t>(byte) & ~(Common::cacheLineBytes - 1);
}

// Whether every byte of the `bytes` from `start` lies in a line that `reads` names.
bool named(const Common::LinesRead& reads, const void* start, std::size_t bytes) {
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    for (std::uintptr_t byte = first; byte < first + bytes; ++byte) {
        bool found = false;
        for (std::size_t k = 0; k < reads.size(); ++k)
            found =
                found || (byte >= reads[k].first && byte < reads[k].first + reads[k].lines * Common::cacheLineBytes);
        if (!found)
            return false;
    }
    return true;
}

// What a leg's record names for a loop that asks ahead holds every column that its valuation reads; for a mixed leg,
// the kinds of its flows too.
TEST_F(Swaps, ARecordNamesTheMemoryThatItsValuationReads) {
    const auto swap = shared_ptr<VanillaSwap>(MakeVanillaSwap(10 * Years, euribor, 0.02));
    Leg mixed = swap->leg(0);
    mixed.push_back(make_shared<SimpleCashFlow>(5.0, spot + 4000));
    const auto mixedRecord = LegRecord::make(mixed);
    ASSERT_EQ(mixedRecord->shape(), LegRecord::Shape::Mixed);
    for (const auto& record : {swap->legRecord(0), swap->legRecord(1), mixedRecord}) {
        const Common::LinesRead& reads = record->reads();
        EXPECT_TRUE(named(reads, record->payments().data(), record->payments().size_bytes()));
        EXPECT_TRUE(named(reads, record->amounts().data(), record->amounts().size_bytes()));
        const auto annuities = record->columns().annuities.elements();
        EXPECT_TRUE(named(reads, annuities.data(), annuities.size_bytes()));
        if (record->shape() == LegRecord::Shape::Mixed) {
            EXPECT_TRUE(named(reads, record->flows().data(), record->flows().size_bytes()));
        }
    }
    EXPECT_EQ(swap->legRecord(1)->runs().size(), 1u);
}

// Of a leg's head, a valuation of a vanilla leg reads one line, which holds the plan and the places of the columns that
// either shape reads, and the record names that line and no other line of the head; a leg that keeps a column of
// another place (the rates of a spread) names that place too, which lies in the line before. The columns start a line.
TEST_F(Swaps, AValuationOfALegOfOneShapeReadsOneLineOfItsRecordsHead) {
    std::vector<shared_ptr<VanillaSwap>> swaps;
    for (Integer k = 0; k < 8; ++k)
        swaps.push_back(shared_ptr<VanillaSwap>(
            MakeVanillaSwap((2 + k) * Years, euribor, 0.02).withFloatingLegSpread(k % 2 == 0 ? 0.0 : 0.001)));
    for (Integer k = 0; k < 8; ++k) {
        for (Size leg : {0u, 1u}) {
            const LegRecord& record = *swaps[k]->legRecord(leg);
            ASSERT_NE(record.shape(), LegRecord::Shape::Mixed);
            const LegRecord::Columns& places = record.columns();
            const auto* valued = reinterpret_cast<const char*>(&places.runs);
            const auto* plan = reinterpret_cast<const char*>(&record.plan());
            EXPECT_EQ(lineOf(valued), reinterpret_cast<std::uintptr_t>(valued)) << k << leg;
            EXPECT_LT(plan + sizeof(LegRecord::Plan), valued + Common::cacheLineBytes) << k << leg;
            // The columns start the line after the head's end and what the block keeps after it.
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(places.notifiers.data()),
                      lineOf(valued) + 2 * Common::cacheLineBytes)
                << k << leg;
            const Common::LinesRead& reads = record.reads();
            EXPECT_TRUE(named(reads, valued, Common::cacheLineBytes)) << k << leg;
            EXPECT_FALSE(named(reads, valued + Common::cacheLineBytes, 1)) << k << leg;
            EXPECT_EQ(named(reads, &places.notifiers, 1), places.rates.size() > 0) << k << leg;
        }
    }
}

// A book's swaps make known the chain through which a loop over the book asks ahead for their memory, and their
// discounting engines and their floating legs' notifiers, which tell a single swap, the chain through which a long
// notification asks for them: without it each is asked for its own bytes only.
TEST_F(Swaps, TheObjectsOfABookMakeTheirChainsAheadKnown) {
    const auto swap = shared_ptr<VanillaSwap>(MakeVanillaSwap(5 * Years, euribor, 0.02));
    swap->setPricingEngine(make_shared<DiscountingSwapEngine>(curve));
    EXPECT_NE(Common::ChainsAhead<Instrument>::of(*swap), nullptr);
    EXPECT_NE(Common::ChainsAhead<Observer>::of(DiscountingSwapEngine(curve)), nullptr);
    const auto notifier = boost::dynamic_pointer_cast<Observer>(notifierOf(swap->leg(1).front()));
    ASSERT_TRUE(notifier);
    EXPECT_NE(Common::ChainsAhead<Observer>::of(*notifier), nullptr);
    EXPECT_EQ(Common::ChainsAhead<Observer>::of(*swap), nullptr);
}

using Testing::linesAsked;
using Testing::recordLine;

enum class LinesOf { swap, others };

// The lines, each once and in increasing order, that the first step of `swap`'s chain asks for: those that hold bytes
// of the swap itself, or all others.
std::vector<std::uintptr_t> linesOfObjectsAsked(const VanillaSwap& swap, LinesOf which) {
    linesAsked.clear();
    Common::MemoryAheadThrough<&recordLine> ahead;
    swap.askMemoryOfObjects(ahead);
    const auto start = reinterpret_cast<std::uintptr_t>(&swap);
    std::vector<std::uintptr_t> lines;
    std::ranges::copy_if(linesAsked, std::back_inserter(lines), [&](std::uintptr_t line) {
        const bool ofSwap = line + Common::cacheLineBytes > start && line < start + sizeof(VanillaSwap);
        return ofSwap == (which == LinesOf::swap);
    });
    return Testing::eachLineOnce(std::move(lines));
}

// The first step of a swap's chain asks for its engine's records and the half line after them, where the discounting
// engine keeps its curve and dates, and for no line beyond, where the next engine of a book begins: asked for the
// records alone, a book's engines would wait for those fields at every valuation.
TEST_F(Swaps, ASwapAsksForItsEngineAndNoLineBeyond) {
    const auto swap = shared_ptr<VanillaSwap>(MakeVanillaSwap(5 * Years, euribor, 0.02));
    constexpr std::uintptr_t line = Common::cacheLineBytes;
    // Engines made one after another from their slab, each kept, so that they lie at several places of a line.
    std::vector<shared_ptr<DiscountingSwapEngine>> engines;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const auto& engine = engines.emplace_back(DiscountingSwapEngine::make(curve));
        swap->setPricingEngine(engine);
        const auto start = reinterpret_cast<std::uintptr_t>(engine.get());
        std::vector<std::uintptr_t> expected;
        for (std::uintptr_t address = start & ~(line - 1); address < start + sizeof(DiscountingSwapEngine);
             address += line)
            expected.push_back(address);
        // The swap's own lines apart.
        EXPECT_EQ(linesOfObjectsAsked(*swap, LinesOf::others), expected);
    }
}

#if defined(__linux__)
// A swap hands an engine that holds its terms from the valuation before nothing to write: a line written to, even with
// what it held, is written back to memory, for each engine of a book at every valuation. Arguments on a page that may
// only be read take the same terms again, and another swap's terms in full.
TEST_F(Swaps, TermsHandedOverAgainWriteNothing) {
    const auto swap = shared_ptr<VanillaSwap>(MakeVanillaSwap(5 * Years, euribor, 0.02));
    const auto other = shared_ptr<VanillaSwap>(MakeVanillaSwap(7 * Years, euribor, 0.03));
    const auto pageBytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* page = mmap(nullptr, pageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    auto* terms = ::new (page) Swap::arguments;
    swap->setupArguments(terms);
    ASSERT_EQ(mprotect(page, pageBytes, PROT_READ), 0);
    EXPECT_EXIT(
        {
            swap->setupArguments(terms);
            std::exit(terms->legs.size() == 2 && terms->legs[1].record == swap->legRecord(1).get() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    ASSERT_EQ(mprotect(page, pageBytes, PROT_READ | PROT_WRITE), 0);
    other->setupArguments(terms);
    for (Size j = 0; j < 2; ++j) {
        const Swap::LegArguments& leg = terms->legs[j];
        EXPECT_EQ(leg.record, other->legRecord(j).get());
        EXPECT_EQ(leg.payer, j == 0 ? -1.0 : 1.0);
        EXPECT_EQ(leg.maturityDate, CashFlows::maturityDate(other->leg(j)));
        EXPECT_TRUE(leg.recordFoundCurrent);
    }
    terms->~arguments();
    munmap(page, pageBytes);
}
#endif

// Of the swap itself, its chain asks for the lines after those of the instrument, which the loop over a book asks for,
// up to the one that ends what its legs' records read, as a vanilla swap's name it, and for none after: its
// registrations, what its class adds and its observers are read by building, inspecting and notifying it, and at
// 10,000 swaps every line asked for takes its share of the memory's bandwidth.
TEST_F(Swaps, ASwapAsksForItsOwnBytesUpToItsLegsReads) {
    const auto swap = shared_ptr<VanillaSwap>(MakeVanillaSwap(5 * Years, euribor, 0.02));
    swap->setPricingEngine(make_shared<DiscountingSwapEngine>(curve));
    static_cast<void>(swap->NPV());
    constexpr std::uintptr_t line = Common::cacheLineBytes;
    const auto start = reinterpret_cast<std::uintptr_t>(swap.get());
    // The floating leg names its notifier's version, its coupons' record, its head's line and its columns; the fixed
    // leg its head's line and its columns.
    ASSERT_EQ(swap->legsRead().size(), 6u);
    const auto readsEnd = reinterpret_cast<std::uintptr_t>(&swap->legsRead()) + 6 * sizeof(std::uintptr_t);
    std::vector<std::uintptr_t> expected;
    for (std::uintptr_t address = ((start + sizeof(Instrument) - 1) & ~(line - 1)) + line; address < readsEnd;
         address += line)
        expected.push_back(address);
    EXPECT_EQ(linesOfObjectsAsked(*swap, LinesOf::swap), expected);
}

// What a valuation reads of a book's swap lies in six lines of its place: the instrument's bytes, which the loop over
// the book asks for, and the rest up to what its legs' records read, which its chain asks for; its legs' flows, which
// only building, inspecting and making a record read, lie beyond. After a move it changes two lines of the swap, the
// instrument's and its legs' figures. A notification reads its observers in the line of its `Observer` side. Of its
// engine, a valuation writes three lines: the flags of the legs' records found current, in the line of the results'
// value, and the results. At 10,000 swaps each line is one more that waits on memory, and each written one more that
// goes back to it.
TEST_F(Swaps, ABooksSwapIsReadInSixLinesAndWrittenInTwoAndItsEngineInThree) {
    constexpr std::uintptr_t line = Common::cacheLineBytes;
    // Each kept, so that they lie at several places of their slabs.
    std::vector<shared_ptr<VanillaSwap>> swaps;
    std::vector<shared_ptr<DiscountingSwapEngine>> engines;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const auto& swap = swaps.emplace_back(MakeVanillaSwap((5 + k) * Years, euribor, 0.02));
        const auto& engine = engines.emplace_back(DiscountingSwapEngine::make(curve));
        swap->setPricingEngine(engine);
        static_cast<void>(swap->NPV());
        const auto start = reinterpret_cast<std::uintptr_t>(swap.get());
        std::set<std::uintptr_t> read;
        for (std::uintptr_t address = lineOf(swap.get()); address < start + sizeof(Instrument); address += line)
            read.insert(address);
        for (const std::uintptr_t address : linesOfObjectsAsked(*swap, LinesOf::swap))
            read.insert(address);
        EXPECT_EQ(read.size(), 6u);
        EXPECT_GT(lineOf(&swap->leg(0)), *read.rbegin());
        const auto* const observer = reinterpret_cast<const char*>(static_cast<const Observer*>(swap.get()));
        EXPECT_EQ(lineOf(observer - sizeof(std::uintptr_t)), lineOf(observer));

        const auto* const bytes = reinterpret_cast<const unsigned char*>(swap.get());
        rate->setValue(rate->value() + 0.001);
        const std::vector<unsigned char> before(bytes, bytes + sizeof(VanillaSwap));
        static_cast<void>(swap->NPV());
        std::set<std::uintptr_t> changed;
        for (std::size_t at = 0; at < sizeof(VanillaSwap); ++at)
            if (bytes[at] != before[at])
                changed.insert(lineOf(bytes + at));
        EXPECT_EQ(changed.size(), 2u);

        const auto& arguments = dynamic_cast<const Swap::arguments&>(*engine->getArguments());
        const auto& results = dynamic_cast<const Swap::results&>(*engine->getResults());
        ASSERT_EQ(results.legFigures.size(), 2u);
        const std::set<std::uintptr_t> written = {lineOf(&arguments.legs[0].recordFoundCurrent),
                                                  lineOf(&arguments.legs[1].recordFoundCurrent),
                                                  lineOf(&results.value),
                                                  lineOf(&results.valuationDate),
                                                  lineOf(results.legFigures.data()),
                                                  lineOf(&results.legFigures[1].endDiscount),
                                                  lineOf(&results.npvDateDiscount)};
        EXPECT_EQ(written.size(), 3u);
    }
}

// The objects of a book made one after another lie side by side in the slab of their size, each a place apart, as a
// repricing and a notification of the book read them: the swaps, their engines, their legs' records, and their
// floating coupons' records and notifiers. From the general heap they would lie among the coupons built with them.
TEST_F(Swaps, TheObjectsOfABookLieSideBySide) {
    const auto address = [](const void* object) { return reinterpret_cast<std::uintptr_t>(object); };
    std::map<std::string, std::vector<std::uintptr_t>> made;
    std::vector<shared_ptr<VanillaSwap>> swaps;
    for (Integer k = 0; k < 16; ++k) {
        swaps.push_back(shared_ptr<VanillaSwap>(
            MakeVanillaSwap(10 * Years, euribor, 0.02 + 0.001 * k).withEffectiveDate(spot + k)));
        const auto engine = DiscountingSwapEngine::make(curve);
        swaps.back()->setPricingEngine(engine);
        static_cast<void>(swaps.back()->NPV());
        const auto& coupon = dynamic_cast<const FloatingRateCoupon&>(*swaps.back()->leg(1).front());
        made["swap"].push_back(address(swaps.back().get()));
        made["engine"].push_back(address(engine.get()));
        made["fixed leg's record"].push_back(address(swaps.back()->legRecord(0).get()));
        made["coupons' record"].push_back(address(&coupon.common()));
        made["notifier"].push_back(address(notifierOf(swaps.back()->leg(1).front()).get()));
    }
    for (const auto& [what, addresses] : made) {
        // Places follow one another at one step, a chunk's end aside.
        std::map<std::intptr_t, int> steps;
        for (std::size_t k = 1; k < addresses.size(); ++k)
            ++steps[static_cast<std::intptr_t>(addresses[k] - addresses[k - 1])];
        const auto mostCommon = std::ranges::max_element(steps, {}, [](const auto& step) { return step.second; });
        EXPECT_GE(mostCommon->second, 14) << what;
        EXPECT_GT(mostCommon->first, 0) << what;
        EXPECT_LE(mostCommon->first, 1024) << what;
    }
}

/// The Black pricer, counting the coupons that ask it for their rate or set it up.
class AskedPricer : public IborCouponPricer {
public:
    void initialize(const FloatingRateCoupon& coupon) override {
        ++asked;
        black_.initialize(coupon);
    }
    Rate rate(const FloatingRateCoupon& coupon) override {
        ++asked;
        return black_.rate(coupon);
    }
    const InterestRateIndex* paysFixingsOf(const FloatingCouponCommon& record) const override {
        return black_.paysFixingsOf(record);
    }
    Rate swapletRate() const override { return black_.swapletRate(); }
    Rate capletRate(Rate effectiveCap) const override { return black_.capletRate(effectiveCap); }
    Rate floorletRate(Rate effectiveFloor) const override { return black_.floorletRate(effectiveFloor); }

    int asked = 0;

private:
    Real annuity() const override { return black_.swapletPrice() / black_.swapletRate(); }

    BlackIborCouponPricer black_;
};

// A leg valued from its record applies the formula of a pricer that pays its index's fixings in its kernels, and asks
// the pricer for no coupon, before a move and after it; its coupons asked one by one each ask it.
TEST_F(Swaps, TheKernelsAskAPricerThatPaysTheIndexsFixingsForNoCoupon) {
    const auto swap = shared_ptr<VanillaSwap>(MakeVanillaSwap(10 * Years, euribor, 0.02));
    swap->setPricingEngine(make_shared<DiscountingSwapEngine>(curve));
    const auto pricer = make_shared<AskedPricer>();
    setCouponPricer(swap->leg(1), pricer);
    for (const Real move : {0.0, 0.001}) {
        rate->setValue(rate->value() + move);
        EXPECT_TRUE(std::isfinite(swap->NPV()));
        EXPECT_EQ(pricer->asked, 0) << move;
    }
    for (const auto& flow : swap->leg(1))
        static_cast<void>(flow->amount());
    EXPECT_EQ(pricer->asked, static_cast<int>(swap->leg(1).size()));
}

// A swap keeps in one list what its legs' records read, leg after leg, for a loop that asks for it ahead: named when
// the records are made, and named anew once a coupon has taken another pricer and a leg's record is made anew.
TEST_F(Swaps, ASwapKeepsWhatItsLegsRecordsReadInOneList) {
    const auto stretchesOf = [](const auto& reads) {
        std::vector<std::pair<std::uintptr_t, std::size_t>> stretches;
        for (std::size_t k = 0; k < reads.size(); ++k)
            stretches.emplace_back(reads[k].first, reads[k].lines);
        return stretches;
    };
    const auto swap = shared_ptr<VanillaSwap>(MakeVanillaSwap(10 * Years, euribor, 0.02));
    swap->setPricingEngine(make_shared<DiscountingSwapEngine>(curve));
    for (const bool newPricer : {false, true}) {
        if (newPricer)
            setCouponPricer(swap->leg(1), make_shared<BlackIborCouponPricer>());
        static_cast<void>(swap->NPV());
        Common::LinesReadUpTo<2 * Common::LinesRead::capacity> both;
        both.append(swap->legRecord(0)->reads());
        both.append(swap->legRecord(1)->reads());
        EXPECT_EQ(stretchesOf(swap->legsRead()), stretchesOf(both)) << newPricer;
        EXPECT_GT(swap->legsRead().size(), swap->legRecord(0)->reads().size());
    }
}

// A swap's last step leaves what its legs' records read to be asked for within the next valuation that a loop over a
// book hands out, which the discounting engine asks for once it has valued a leg: each line once, in the order that
// the records name them. Another engine asks for none, and leaves them to the loop.
TEST_F(Swaps, WhatItsLegsRecordsReadIsAskedForWithinTheNextValuation) {
    const auto swap = shared_ptr<VanillaSwap>(MakeVanillaSwap(10 * Years, euribor, 0.02));
    swap->setPricingEngine(make_shared<DiscountingSwapEngine>(curve));
    static_cast<void>(swap->NPV());
    linesAsked.clear();
    swap->legsRead().ask<&recordLine>();
    const std::vector<std::uintptr_t> named = linesAsked;
    ASSERT_FALSE(named.empty());
    // The swap that the loop values next.
    const auto next = shared_ptr<VanillaSwap>(MakeVanillaSwap(5 * Years, euribor, 0.03));
    for (const bool discounting : {true, false}) {
        SCOPED_TRACE(discounting);
        if (discounting)
            next->setPricingEngine(make_shared<DiscountingSwapEngine>(curve));
        else
            next->setPricingEngine(make_shared<CountingEngine>());
        linesAsked.clear();
        Common::MemoryAheadThrough<&recordLine> ahead;
        swap->askMemoryOfRecords(ahead);
        EXPECT_TRUE(linesAsked.empty());
        next->recalculate();
        EXPECT_EQ(linesAsked, discounting ? named : std::vector<std::uintptr_t>{});
        Common::askWhatIsLeft();
        EXPECT_EQ(linesAsked, named);
    }
}

// Of the floating coupons' record of each run, a leg's record names the line that holds the fixing days, the arrears,
// the index and the pricer, which its valuation reads, and none other of the record: the records of swaps made one
// after another lie side by side in their slab, each in a place of whole lines, and what is read fills one line of it.
TEST_F(Swaps, ARecordNamesOfEachRunsCouponRecordOneLineWhichHoldsWhatItsValuationReads) {
    std::vector<shared_ptr<VanillaSwap>> swaps;
    for (Integer k = 0; k < 16; ++k) {
        swaps.push_back(shared_ptr<VanillaSwap>(MakeVanillaSwap((2 + k) * Years, euribor, 0.02)));
        const LegRecord& record = *swaps.back()->legRecord(1);
        ASSERT_EQ(record.runs().size(), 1u);
        const FloatingCouponCommon* coupons = record.runs()[0].record;
        const auto* start = reinterpret_cast<const char*>(coupons);
        const auto* readStart = reinterpret_cast<const char*>(&coupons->fixingDays);
        const auto* readEnd = reinterpret_cast<const char*>(&coupons->pricer + 1);
        ASSERT_LT(reinterpret_cast<const char*>(&coupons->index), readEnd);
        ASSERT_LT(readStart, reinterpret_cast<const char*>(&coupons->index));
        EXPECT_EQ(lineOf(readStart), lineOf(readEnd - 1)) << k;
        const Common::LinesRead& reads = record.reads();
        EXPECT_TRUE(named(reads, readStart, static_cast<std::size_t>(readEnd - readStart))) << k;
        EXPECT_FALSE(named(reads, start, 1)) << k;
        EXPECT_FALSE(named(reads, reinterpret_cast<const void*>(lineOf(readEnd - 1) + Common::cacheLineBytes), 1)) << k;
    }
}

/// Values a vanilla swap at its nominal × its type, from the terms that only vanilla swaps give.
class VanillaTermsEngine : public GenericEngine<VanillaSwap::arguments, Swap::results> {
public:
    void calculate() const override { results_.value = arguments_.nominal * static_cast<Real>(arguments_.type); }
};

class OptionEngine : public GenericEngine<Option::arguments, Instrument::results> {
public:
    void calculate() const override {}
};

// The engine's records are typed when the engine is set: a swap moved to an engine of another family fails when it is
// valued and is valued again once it is moved back, a vanilla swap gives its own terms to an engine that takes them
// and not to one that does not, and a record of another engine that is handed to it is filled all the same.
TEST_F(Swaps, FillTheRecordsOfWhicheverEngineTheyAreGiven) {
    const auto swap = shared_ptr<VanillaSwap>(MakeVanillaSwap(5 * Years, euribor, 0.02).withNominal(100.0));
    swap->setPricingEngine(make_shared<VanillaTermsEngine>());
    EXPECT_EQ(swap->NPV(), 100.0 * static_cast<Real>(swap->type()));
    swap->setPricingEngine(make_shared<OptionEngine>());
    EXPECT_FAILS(swap->NPV(), "wrong argument type");
    swap->setPricingEngine(make_shared<DiscountingSwapEngine>(curve));
    EXPECT_EQ(swap->NPV(), swap->legNPV(0) + swap->legNPV(1));

    const VanillaTermsEngine other;
    swap->setupArguments(other.getArguments());
    const auto& terms = dynamic_cast<const VanillaSwap::arguments&>(*other.getArguments());
    EXPECT_EQ(terms.nominal, 100.0);
    EXPECT_EQ(terms.legs.size(), 2u);
    EXPECT_EQ(terms.legs[1].record, swap->legRecord(1).get());
}

// A swap hands its engine records that it has just found current, which the engine takes at its word for that
// valuation alone: valued again on the same arguments once a coupon has taken another pricer, it refuses the record
// that was left behind, and the swap valued again hands over a new one.
TEST_F(Swaps, AnEngineTakesTheSwapsWordThatARecordIsCurrentForOneValuation) {
    const auto swap = shared_ptr<VanillaSwap>(MakeVanillaSwap(5 * Years, euribor, 0.02));
    const auto engine = make_shared<DiscountingSwapEngine>(curve);
    swap->setPricingEngine(engine);
    const Real value = swap->NPV();
    const auto& record = dynamic_cast<const Swap::results&>(*engine->getResults());
    engine->reset();
    engine->calculate();
    EXPECT_EQ(record.value, value);
    setCouponPricer(swap->floatingLeg(), make_shared<BlackIborCouponPricer>());
    engine->reset();
    EXPECT_FAILS(engine->calculate(),
                 "2nd leg: the record of the leg is out of date: a coupon has taken another pricer");
    EXPECT_EQ(swap->NPV(), value);
}

// The figures of each leg are taken as the engine gives them, a figure that it does not give being null, and all are
// null when it gives none; figures for another number of legs are refused.
TEST_F(Swaps, AnEngineMayGiveSomeLegFiguresAndNotOthers) {
    Swap swap(payment(1.0, spot), payment(3.0, spot));
    const auto engine = make_shared<CountingEngine>();
    swap.setPricingEngine(engine);
    engine->legFigures = {{.npv = -1.0}, {.npv = 3.0}};
    engine->update();
    EXPECT_EQ(swap.legNPV(0), -1.0);
    EXPECT_EQ(swap.legNPV(1), 3.0);
    EXPECT_EQ(swap.legBPS(1), nullReal);

    engine->legFigures = {{.bps = 0.5}, {.npv = 2.0, .bps = 0.25}};
    engine->update();
    EXPECT_EQ(swap.legNPV(0), nullReal);
    EXPECT_EQ(swap.legBPS(0), 0.5);
    EXPECT_EQ(swap.legNPV(1), 2.0);
    EXPECT_EQ(swap.legBPS(1), 0.25);

    for (const std::size_t legs : {1, 3}) {
        SCOPED_TRACE(legs);
        engine->legFigures.assign(legs, {.npv = 2.0});
        engine->update();
        EXPECT_FAILS(swap.NPV(), "wrong number of leg figures returned");
        // The figures of the last valuation that failed are not kept.
        EXPECT_FAILS(swap.legNPV(1), "wrong number of leg figures returned");
    }
    engine->legFigures.clear();
    engine->update();
    EXPECT_EQ(swap.NPV(), 7.0);
    EXPECT_EQ(swap.legNPV(0), nullReal);
    EXPECT_EQ(swap.legBPS(1), nullReal);
}

TEST_F(Swaps, AnExpiredSwapIsWorthNothingUntilTheDateMovesBack) {
    Swap swap(payment(1.0, spot), payment(3.0, spot));
    swap.setPricingEngine(make_shared<DiscountingSwapEngine>(curve));
    moveTo(spot);
    EXPECT_EQ(swap.NPV(), 0.0);
    EXPECT_EQ(swap.legNPV(1), 0.0);
    EXPECT_FAILS(swap.valuationDate(), "valuation date not provided");
    // On the date of the last payment, the settings decide.
    Settings::instance().includeTodaysCashFlows() = true;
    EXPECT_FALSE(swap.isExpired());
    Settings::instance().includeTodaysCashFlows() = false;
    EXPECT_TRUE(swap.isExpired());
    moveTo(today);
    EXPECT_NEAR(swap.NPV(), 2.0 * discount(spot), 1e-15);
}

TEST_F(Swaps, TheEngineSignsTheLegsAndHonoursItsDates) {
    const Date later = today + 365;
    Swap swap({payment(1.0, spot), payment(10.0, later), {}}, {false, true, false});
    const auto engine = make_shared<DiscountingSwapEngine>(curve, true, spot, later);
    swap.setPricingEngine(engine);
    EXPECT_NEAR(swap.NPV(), discount(spot) / discount(later) - 10.0, 1e-14);
    EXPECT_EQ(swap.valuationDate(), later);
    // The factors at each leg's start and maturity, null for an empty leg, and at the valuation date.
    const auto& record = dynamic_cast<const Swap::results&>(*engine->getResults());
    const std::vector<Real> expected{discount(spot), discount(later), nullReal};
    ASSERT_EQ(record.legFigures.size(), 3U);
    for (Size j = 0; j < 3; ++j) {
        EXPECT_NEAR(record.legFigures[j].startDiscount, expected[j], 1e-15) << j;
        EXPECT_NEAR(record.legFigures[j].endDiscount, expected[j], 1e-15) << j;
    }
    EXPECT_NEAR(record.npvDateDiscount, discount(later), 1e-15);
    swap.setPricingEngine(make_shared<DiscountingSwapEngine>(curve, false, spot));
    EXPECT_NEAR(swap.NPV(), -10.0 * discount(later), 1e-14);

    swap.setPricingEngine(make_shared<DiscountingSwapEngine>(curve, false, today - 1));
    EXPECT_FAILS(swap.NPV(), "settlement date (March 12th, 2014) before discount curve reference date (March 13th");
    swap.setPricingEngine(make_shared<DiscountingSwapEngine>(Handle<YieldTermStructure>()));
    EXPECT_FAILS(swap.NPV(), "discounting term structure handle is empty");
    EXPECT_FAILS(swap.legBPS(3), "the swap has no leg 3: its 3 are numbered from 0");
    EXPECT_FAILS(swap.startDate(), "empty leg");
    EXPECT_FAILS(Swap({Leg(), Leg()}, std::vector{true}), "size mismatch between payer (1) and legs (2)");
}

// An engine shared by swaps of three legs and of two values each on its own legs, whichever it valued before.
TEST_F(Swaps, AnEngineSharedBySwapsOfOtherLegCountsValuesEachOnItsOwnLegs) {
    const Date later = today + 365;
    const auto engine = make_shared<DiscountingSwapEngine>(curve);
    Swap three({payment(1.0, spot), payment(10.0, later), payment(100.0, later)}, {false, true, false});
    Swap two(payment(2.0, spot), payment(20.0, later));
    three.setPricingEngine(engine);
    two.setPricingEngine(engine);
    for (int round = 0; round < 2; ++round) {
        three.recalculate();
        EXPECT_NEAR(three.NPV(), discount(spot) - 10.0 * discount(later) + 100.0 * discount(later), 1e-13);
        EXPECT_NEAR(three.legNPV(2), 100.0 * discount(later), 1e-13);
        two.recalculate();
        EXPECT_NEAR(two.NPV(), -2.0 * discount(spot) + 20.0 * discount(later), 1e-13);
        EXPECT_NEAR(two.legNPV(0), -2.0 * discount(spot), 1e-14);
        EXPECT_NEAR(two.legNPV(1), 20.0 * discount(later), 1e-13);
        EXPECT_EQ(dynamic_cast<const Swap::results&>(*engine->getResults()).legFigures.size(), 2U);
    }
}

// A leg that started before the reference date has no factor at its start; a leg that pays on a date that the curve
// does not reach fails, and so does one whose ends lie there although no flow is discounted, each naming its leg.
TEST_F(Swaps, TheEngineDiscountsTheEndsOfALegThatLieAheadOnTheCurve) {
    const Date end = today + 2 * Years;
    const Handle<YieldTermStructure> shortCurve(boost::make_shared<InterpolatedDiscountCurve>(
        std::vector{today, end}, std::vector{1.0, 0.94}, Actual365Fixed()));
    const auto shortDiscount = [&](Date date) { return std::pow(0.94, (date - today) / Real(end - today)); };
    const shared_ptr<VanillaSwap> seasoned =
        MakeVanillaSwap(2 * Years, euribor, 0.02).withEffectiveDate(today - 100).withNominal(100.0);
    Swap swap(seasoned->fixedLeg(), payment(10.0, spot));
    const auto engine = make_shared<DiscountingSwapEngine>(shortCurve);
    swap.setPricingEngine(engine);
    const Leg& fixed = seasoned->fixedLeg();
    ASSERT_LT(swap.startDate(), today);
    Real fixedValue = 0.0;
    for (const auto& flow : fixed)
        if (flow->date() > today)
            fixedValue += flow->amount() * shortDiscount(flow->date());
    EXPECT_NEAR(swap.NPV(), 10.0 * shortDiscount(spot) - fixedValue, 1e-12);
    const Date fixedEnd = fixed.back()->date();
    const auto& record = dynamic_cast<const Swap::results&>(*engine->getResults());
    EXPECT_EQ(record.legFigures[0].startDiscount, nullReal);
    EXPECT_NEAR(record.legFigures[0].endDiscount, shortDiscount(fixedEnd), 1e-15);
    EXPECT_NEAR(record.legFigures[1].startDiscount, shortDiscount(spot), 1e-15);
    EXPECT_NEAR(record.legFigures[1].endDiscount, shortDiscount(spot), 1e-15);

    const Date beyond = end + 10;
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        const std::string failure =
            std::string(first ? "1st" : "2nd") + " leg: time (2.03014) is past max curve time (2.00274)";
        Swap late(first ? payment(1.0, beyond) : payment(1.0, spot), first ? payment(1.0, spot) : payment(1.0, beyond));
        late.setPricingEngine(engine);
        EXPECT_FAILS(late.NPV(), failure);
        // Settled after the payment, the leg discounts no flow, but its start and maturity are still asked.
        late.setPricingEngine(make_shared<DiscountingSwapEngine>(shortCurve, false, beyond + 1, today));
        EXPECT_FAILS(late.NPV(), failure);
    }
}

TEST_F(Swaps, TheFairRateIsTheFloatingLegOverTheAnnuity) {
    const shared_ptr<VanillaSwap> swap = MakeVanillaSwap(2 * Years, euribor, 0.02).withNominal(1e6);
    const Date end = spot + 2 * Years;
    const Real annuity = 1e6 * (discount(spot + 1 * Years) + discount(end));
    const Real floating = 1e6 * (discount(spot) - discount(end));
    EXPECT_NEAR(swap->fixedLegBPS(), -1e-4 * annuity, 1e-10);
    EXPECT_NEAR(swap->floatingLegNPV(), floating, 1e-8);
    EXPECT_NEAR(swap->NPV(), floating - 0.02 * annuity, 1e-8);
    EXPECT_NEAR(swap->fairRate(), floating / annuity, 1e-14);

    const VanillaSwap atFairSpread =
        MakeVanillaSwap(2 * Years, euribor, 0.02).withFloatingLegSpread(swap->fairSpread());
    EXPECT_NEAR(atFairSpread.NPV(), 0.0, 1e-15);
}

TEST_F(Swaps, TheLegsOfASwapOutliveItIntact) {
    Leg fixed, floating;
    {
        const shared_ptr<VanillaSwap> swap = MakeVanillaSwap(2 * Years, euribor, 0.02).withNominal(1e6);
        fixed = swap->fixedLeg();
        floating = swap->floatingLeg();
    }
    const Date end = spot + 2 * Years;
    EXPECT_NEAR(CashFlows::npv(fixed, *curve, false), 0.02 * 1e6 * (discount(spot + 1 * Years) + discount(end)), 1e-8);
    EXPECT_NEAR(CashFlows::npv(floating, *curve, false), 1e6 * (discount(spot) - discount(end)), 1e-8);
}

TEST_F(Swaps, TheBuilderStrikesAtTheMoneyUnderItsOwnEngine) {
    auto builder = MakeVanillaSwap(10 * Years, euribor, nullReal, 1 * Years)
                       .withType(VanillaSwap::Receiver)
                       .withFloatingLegSpread(0.002)
                       .withDiscountingTermStructure(otherCurve);
    const shared_ptr<VanillaSwap> swap = builder;
    EXPECT_NEAR(swap->NPV(), 0.0, 1e-15);
    EXPECT_GT(swap->fixedLegNPV(), 0.0);
    EXPECT_EQ(swap->startDate(), Date(17, March, 2015));

    rate->setValue(0.04);
    EXPECT_LT(swap->NPV(), 0.0);
    EXPECT_NEAR(swap->fairRate(), VanillaSwap(builder).fixedRate(), 1e-14);

    const auto curveless = make_shared<Euribor6M>();
    EXPECT_FAILS(VanillaSwap(MakeVanillaSwap(1 * Years, curveless)),
                 "null term structure set to this instance of Euribor6M");
    const VanillaSwap unpriceable = MakeVanillaSwap(1 * Years, curveless, 0.02).withDiscountingTermStructure(curve);
    EXPECT_FAILS(unpriceable.NPV(), "2nd leg: null term structure set to this instance of Euribor6M Actual/360");
}

TEST_F(Swaps, TheBuilderFollowsTheCurrencyAndTheSignOfTheForwardStart) {
    const auto sterling = make_shared<IborIndex>("Gbp", 3 * Months, 0, GBPCurrency(), TARGET(), ModifiedFollowing,
                                                 false, Actual365Fixed());
    const VanillaSwap swap = MakeVanillaSwap(2 * Years, sterling, 0.02, -4 * Days);
    EXPECT_EQ(swap.startDate(), Date(7, March, 2014));
    EXPECT_EQ(swap.fixedLeg().size(), 4u);
    EXPECT_EQ(swap.floatingLeg().size(), 8u);
    EXPECT_EQ(swap.fixedDayCount(), Actual365Fixed());
}

TEST_F(Swaps, FairValuesFailRatherThanDivideByZero) {
    const VanillaSwap empty = MakeVanillaSwap(1 * Years, euribor, 0.02).withNominal(0.0);
    EXPECT_FAILS(empty.fairRate(), "result not available");

    const shared_ptr<OvernightIndexedSwap> ois = MakeOIS(1 * Weeks, eonia, 0.02);
    moveTo(today + 28);
    EXPECT_EQ(ois->overnightLegBPS(), 0.0);
    EXPECT_FAILS(ois->fairRate(), "result not available");
    EXPECT_FAILS(ois->fairSpread(), "result not available");
}

TEST_F(Swaps, AnOvernightSwapIsStruckOnTheForwardingCurveWhateverItDiscountsOn) {
    const shared_ptr<OvernightIndexedSwap> swap = MakeOIS(18 * Months, eonia).withDiscountingTermStructure(otherCurve);
    const Date first = spot + 1 * Years;
    const Date end = spot + 18 * Months;
    EXPECT_EQ(swap->fixedLeg().front()->date(), first);
    const Real annuity = (discount(first) * 365 + discount(end) * 184) / 360;
    EXPECT_NEAR(swap->fixedRate(), (discount(spot) - discount(end)) / annuity, 1e-14);
    EXPECT_GT(std::fabs(swap->NPV()), 1e-8);
}

TEST_F(Swaps, AnOvernightSwapKeepsToMonthEndsFromOneMonthToTwoYears) {
    const auto maturity = [&](Period tenor) {
        const shared_ptr<OvernightIndexedSwap> swap =
            MakeOIS(tenor, eonia, 0.02).withEffectiveDate(Date(28, February, 2014));
        return swap->maturityDate();
    };
    EXPECT_EQ(maturity(1 * Weeks), Date(7, March, 2014));
    EXPECT_EQ(maturity(1 * Months), Date(31, March, 2014));
    EXPECT_EQ(maturity(2 * Years), Date(29, February, 2016));
    EXPECT_EQ(maturity(25 * Months), Date(29, March, 2016)); // The 28th is Easter Monday.
}

TEST_F(Swaps, AnFraIsWorthTheDiscountedDifferenceOfInterest) {
    const Date start(17, June, 2014);
    const Date end(17, December, 2014);
    const Time t = 183.0 / 360;
    const ForwardRateAgreement bought(start, end, Position::Long, 0.02, 1e6, euribor, otherCurve);
    const ForwardRateAgreement sold(start, end, Position::Short, 0.02, 1e6, euribor, otherCurve);
    for (const Rate level : {0.03, 0.05}) {
        rate->setValue(level);
        const Rate forward = std::expm1(level * 183 / 365) / t;
        const DiscountFactor p = std::exp(-0.01 * (end - today) / 365);
        EXPECT_NEAR(bought.NPV(), p * 1e6 * (forward - 0.02) * t, 1e-8);
        EXPECT_EQ(sold.NPV(), -bought.NPV());
        EXPECT_NEAR(bought.spotValue(), p * 1e6 * (1 + forward * t), 1e-8);
    }

    moveTo(Date(13, June, 2014));
    euribor->addFixing(Date(13, June, 2014), 0.04);
    EXPECT_EQ(bought.NPV(), 0.0);
    EXPECT_EQ(bought.forwardRate().rate(), 0.04);
    EXPECT_NEAR(bought.forwardValue(), 1e6 * (1 + 0.04 * t), 1e-8);

    EXPECT_FAILS(ForwardRateAgreement(start, end, Position::Long, 0.02, 0.0, euribor, curve),
                 "notionalAmount must be positive");
    EXPECT_FAILS(ForwardRateAgreement(spot, end, Position::Long, 0.02, 1.0, euribor, curve), "Missing Euribor6M");
}

} // namespace
} // namespace Zantor
