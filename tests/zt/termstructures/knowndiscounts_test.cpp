#include "zt/termstructures/knowndiscounts.hpp"
#include "zt/termstructures/yield/interpolatedyieldcurve.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Zantor {
namespace {

/// A state of a curve: a version of its factors and one of its dates.
struct State {
    std::uint64_t version;
    std::uint64_t dates;
};

constexpr State first{1, 1};
constexpr State moved{2, 1};
constexpr State redated{1, 2};

const Date day(13, March, 2014);

/// What a table should find at a date in a state: the factor, or nothing.
struct Expected {
    Date date;
    State state;
    std::optional<DiscountFactor> factor;
};

/// A batch of `dates` computed in `state` as a curve computes one: each marked pending at the place that a lookup
/// gives, then each factor stored at its place. Gives the slots that the lookups found before the marks.
std::vector<std::uint32_t> computeBatch(KnownDiscounts& table, const std::vector<Date>& dates, State state,
                                        DiscountFactor from) {
    KnownDiscounts::View view = table.view(state.version, state.dates);
    std::vector<KnownDiscounts::Place> places;
    std::vector<DiscountFactor> factors;
    std::vector<std::uint32_t> slots;
    for (Date date : dates) {
        std::uint32_t slot = 0;
        KnownDiscounts::Place found{};
        EXPECT_EQ(view.find(date, slot, found), nullptr);
        slots.push_back(slot);
        places.push_back(table.markPending(view, found, date, static_cast<std::uint32_t>(places.size()), state.version,
                                           state.dates));
        factors.push_back(from + 0.01 * static_cast<Real>(factors.size()));
    }
    KnownDiscounts::Keeper keeper = table.keeper(state.version, state.dates);
    for (Size j = 0; j < places.size(); ++j)
        keeper.keep(places[j], factors[j], [&] { return dates[j]; });
    return slots;
}

// What the table finds after each history of stores: the factors of its present state and nothing else, whichever
// pages they fall in (the first, one before it, one far after, those of the first and the last dates there are), and
// nothing of a state that it left, even when it comes back to that state's versions; a version of zero keeps nothing.
TEST(KnownDiscounts, FindsTheFactorsOfItsPresentStateAndNothingElse) {
    struct Case {
        const char* history;
        std::function<void(KnownDiscounts&)> stores;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {"nothing kept", [](KnownDiscounts&) {}, {{day, first, std::nullopt}, {day, {0, 0}, std::nullopt}}},
        {"one date",
         [](KnownDiscounts& table) { table.store(day, 0.9, first.version, first.dates); },
         {{day, first, 0.9},
          {day + 1, first, std::nullopt},
          {day - 1, first, std::nullopt},
          {day, moved, std::nullopt},
          {day, redated, std::nullopt},
          {day, {0, 1}, std::nullopt}}},
        {"dates before, within and long after the first page, and dates of no page",
         [](KnownDiscounts& table) {
             for (const auto& [date, factor] : {std::pair{day, 0.9}, {day - 200, 0.99}, {day + 20000, 0.4}})
                 table.store(date, factor, first.version, first.dates);
         },
         {{day, first, 0.9},
          {day - 200, first, 0.99},
          {day + 20000, first, 0.4},
          {day + 10000, first, std::nullopt},
          {day - 10000, first, std::nullopt},
          {day + 40000, first, std::nullopt},
          {Date::minDate(), first, std::nullopt},
          {Date::maxDate(), first, std::nullopt}}},
        {"the first and the last dates there are",
         [](KnownDiscounts& table) {
             table.store(Date::maxDate(), 0.05, first.version, first.dates);
             table.store(Date::minDate(), 0.95, first.version, first.dates);
         },
         {{Date::minDate(), first, 0.95},
          {Date::maxDate(), first, 0.05},
          {Date::minDate() + 1, first, std::nullopt},
          {Date::maxDate() - 1, first, std::nullopt},
          {day, first, std::nullopt}}},
        {"a move",
         [](KnownDiscounts& table) {
             table.store(day, 0.9, first.version, first.dates);
             table.store(day + 1, 0.8, moved.version, moved.dates);
         },
         {{day, moved, std::nullopt}, {day + 1, moved, 0.8}, {day + 1, first, std::nullopt}}},
        {"a move and back to the first versions",
         [](KnownDiscounts& table) {
             table.store(day, 0.9, first.version, first.dates);
             table.store(day + 1, 0.8, moved.version, moved.dates);
             table.store(day + 2, 0.7, first.version, first.dates);
         },
         {{day, first, std::nullopt}, {day + 1, first, std::nullopt}, {day + 2, first, 0.7}}},
        {"new dates",
         [](KnownDiscounts& table) {
             table.store(day, 0.9, first.version, first.dates);
             table.store(day + 1, 0.8, redated.version, redated.dates);
         },
         {{day, redated, std::nullopt}, {day + 1, redated, 0.8}}},
        {"a batch",
         [](KnownDiscounts& table) {
             computeBatch(table, {day + 5, day + 300, day - 64}, first, 0.5);
         },
         {{day + 5, first, 0.5}, {day + 300, first, 0.51}, {day - 64, first, 0.52}, {day + 6, first, std::nullopt}}},
        {"a batch over a kept date, then a move",
         [](KnownDiscounts& table) {
             table.store(day, 0.9, first.version, first.dates);
             computeBatch(table, {day + 5}, moved, 0.5);
         },
         {{day, moved, std::nullopt}, {day + 5, moved, 0.5}, {day + 5, first, std::nullopt}}},
    };
    for (const Case& c : cases) {
        KnownDiscounts table;
        c.stores(table);
        for (const Expected& e : c.expected) {
            SCOPED_TRACE(testing::Message()
                         << c.history << ": " << e.date << " in " << e.state.version << "/" << e.state.dates);
            const DiscountFactor* found = table.find(e.date, e.state.version, e.state.dates);
            ASSERT_EQ(found != nullptr, e.factor.has_value());
            if (found) {
                EXPECT_EQ(*found, *e.factor);
            }
            EXPECT_EQ(table.view(e.state.version, e.state.dates).find(e.date), found);
        }
    }
}

// A date marked pending is not found as kept; a lookup in the same state gives its slot until a factor is stored for
// it, and a slot of nothing after a move. A batch's place left null is stored by its date. A lookup that notes no slot
// gives a pending date's place as another lookup does.
TEST(KnownDiscounts, APendingDateGivesItsSlotUntilItsFactorIsStored) {
    KnownDiscounts table;
    table.store(day + 1, 0.95, first.version, first.dates);
    KnownDiscounts::View view = table.view(first.version, first.dates);
    std::uint32_t slot = 0;
    KnownDiscounts::Place place{};
    ASSERT_EQ(view.find(day, slot, place), nullptr);
    EXPECT_EQ(slot, KnownDiscounts::noSlot);
    const KnownDiscounts::Place marked = table.markPending(view, place, day, 7, first.version, first.dates);
    EXPECT_EQ(view.find(day), nullptr);
    ASSERT_EQ(view.find(day, slot, place), nullptr);
    EXPECT_EQ(slot, 7u);
    KnownDiscounts::Place placeAlone{};
    ASSERT_EQ(view.find(day, placeAlone), nullptr);
    EXPECT_EQ(placeAlone.page, marked.page);
    EXPECT_EQ(placeAlone.day, marked.day);
    ASSERT_NE(view.find(day + 1, slot, place), nullptr);
    EXPECT_EQ(*view.find(day + 1), 0.95);

    const KnownDiscounts::Place places[] = {marked, KnownDiscounts::Place{}};
    const Date dates[] = {day, day + 900};
    const DiscountFactor factors[] = {0.97, 0.6};
    KnownDiscounts::Keeper keeper = table.keeper(first.version, first.dates);
    for (Size j = 0; j < std::size(places); ++j)
        keeper.keep(places[j], factors[j], [&] { return dates[j]; });
    EXPECT_EQ(*table.find(day, first.version, first.dates), 0.97);
    EXPECT_EQ(*table.find(day + 900, first.version, first.dates), 0.6);

    table.store(day + 2, 0.9, moved.version, moved.dates);
    EXPECT_EQ(computeBatch(table, {day, day}, moved, 0.5), (std::vector<std::uint32_t>{KnownDiscounts::noSlot, 0}));
}

// With keeping off, a curve made then computes every factor, which are those of a curve that keeps them, bit for bit,
// and never says it is known to be up to date.
TEST(KnownDiscounts, ACurveMadeWhileKeepingIsOffGivesTheSameFactors) {
    const auto make = [] {
        return InterpolatedYieldCurve(YieldCurveTraits::Discount, LogLinear(),
                                      std::vector{day, day + 400, day + 4000, day + 9000},
                                      std::vector{1.0, 0.98, 0.8, 0.6}, Actual365Fixed());
    };
    const InterpolatedYieldCurve keeping = make();
    const bool before = KnownDiscounts::keeping();
    const InterpolatedYieldCurve computing = [&] {
        const KnownDiscounts::KeepingWhile off(false);
        return make();
    }();
    ASSERT_EQ(KnownDiscounts::keeping(), before);
    std::vector<Date> dates;
    for (Integer i = 0; i < 300; ++i)
        dates.push_back(day + (i * 37) % 9000);
    for (int round = 0; round < 2; ++round) {
        std::vector<DiscountFactor> kept(dates.size()), computed(dates.size());
        keeping.discounts(dates, kept);
        computing.discounts(dates, computed);
        for (Size i = 0; i < dates.size(); ++i) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(kept[i]), std::bit_cast<std::uint64_t>(computed[i])) << i;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(keeping.discount(dates[i])),
                      std::bit_cast<std::uint64_t>(computing.discount(dates[i])));
        }
    }
    EXPECT_TRUE(keeping.isKnownUpToDate());
    EXPECT_FALSE(computing.isKnownUpToDate());
}

} // namespace
} // namespace Zantor
