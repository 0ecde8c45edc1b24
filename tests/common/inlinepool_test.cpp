#include "common/inlinepool.hpp"
#include "tests/common/counted.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <set>
#include <stdexcept>
#include <vector>

namespace Common {
namespace {

using Testing::Counted;

class InlinePoolTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::reset(); }
    void TearDown() override { EXPECT_EQ(Counted::live, 0); }
};

using Pool = InlinePool<Counted, 2>;

std::multiset<int> valuesIn(const Pool& pool) {
    std::multiset<int> values;
    pool.forEach([&](const Counted& element) { values.insert(element.value); });
    return values;
}

TEST_F(InlinePoolTest, ElementsNeverMoveAndEachEndsOnce) {
    // Within the inline places, into the first block, and over several blocks.
    for (const int count : {1, 2, 3, 6, 7, 100}) {
        {
            Pool pool;
            std::vector<Counted*> addresses;
            for (int i = 0; i < count; ++i)
                addresses.push_back(&pool.emplace(i));
            EXPECT_EQ(pool.size(), static_cast<std::size_t>(count));
            EXPECT_EQ(Counted::live, count);
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(addresses[i]->value, i) << count;
            const auto inPool = [&](const Counted* element) {
                const auto address = reinterpret_cast<std::uintptr_t>(element);
                const auto start = reinterpret_cast<std::uintptr_t>(&pool);
                return address >= start && address < start + sizeof pool;
            };
            EXPECT_EQ(std::ranges::count_if(addresses, inPool), std::min(count, 2))
                << "the first two are held in the pool itself";
            // Erasing every other one ends exactly those, and leaves the rest where they were.
            for (int i = 0; i < count; i += 2)
                pool.erase(*addresses[i]);
            EXPECT_EQ(Counted::live, count / 2);
            std::multiset<int> odd;
            for (int i = 1; i < count; i += 2) {
                odd.insert(i);
                EXPECT_EQ(addresses[i]->value, i);
            }
            EXPECT_EQ(valuesIn(pool), odd);
        }
        EXPECT_EQ(Counted::live, 0) << "the pool ends what it still holds";
    }
}

TEST_F(InlinePoolTest, FreedPlacesAreTakenAgainBeforeTheHeap) {
    Pool pool;
    Counted& first = pool.emplace(1);
    Counted& second = pool.emplace(2);
    pool.erase(first);
    EXPECT_EQ(&pool.emplace(3), &first);
    std::vector<Counted*> many;
    for (int i = 0; i < 50; ++i)
        many.push_back(&pool.emplace(i));
    for (Counted* element : many)
        pool.erase(*element);
    // The places freed last are taken first, and no new block is needed for as many again.
    std::set<Counted*> again;
    for (int i = 0; i < 50; ++i)
        again.insert(&pool.emplace(i));
    EXPECT_EQ(again, std::set<Counted*>(many.begin(), many.end()));
    EXPECT_EQ(pool.size(), 52u);
    EXPECT_EQ(second.value, 2);
}

TEST_F(InlinePoolTest, AFailureToBuildChangesNothing) {
    // The failure comes in an inline place, and in the first place of a new block.
    for (const int failing : {1, 2, 6}) {
        SetUp();
        Pool pool;
        for (int i = 0; i < failing; ++i)
            pool.emplace(i);
        Counted::failAt = failing;
        EXPECT_THROW(pool.emplace(-1), std::runtime_error);
        EXPECT_EQ(pool.size(), static_cast<std::size_t>(failing));
        EXPECT_EQ(Counted::live, failing);
        Counted::failAt.reset();
        Counted& next = pool.emplace(failing);
        EXPECT_EQ(next.value, failing);
        EXPECT_EQ(valuesIn(pool).size(), static_cast<std::size_t>(failing + 1));
    }
}

TEST_F(InlinePoolTest, AVisitMayBuildAndErase) {
    Pool pool;
    std::vector<Counted*> elements;
    for (int i = 0; i < 10; ++i)
        elements.push_back(&pool.emplace(i));
    // An element erased before its turn is skipped; of those built meanwhile, the two in the places freed before are
    // not seen, and the eighteen in the places after are.
    std::vector<int> seen;
    bool built = false;
    pool.forEach([&](Counted& element) {
        seen.push_back(element.value);
        if (element.value == 0) {
            pool.erase(*elements[1]);
            pool.erase(element);
        }
        if (element.value == 5 && !built) {
            built = true;
            for (int i = 0; i < 20; ++i)
                pool.emplace(100 + i);
        }
    });
    EXPECT_EQ(std::ranges::count(seen, 1), 0);
    EXPECT_EQ(std::ranges::count_if(seen, [](int v) { return v >= 100; }), 18);
    EXPECT_EQ(pool.size(), 28u);
    pool.forEach([&](Counted& element) { pool.erase(element); });
    EXPECT_TRUE(pool.empty());
}

TEST_F(InlinePoolTest, APoolThatEmptiesVisitsFewPlacesAgain) {
    // However the elements go, even during a visit, the next visit gives the empty blocks back first.
    enum class Order { Forward, Backward, DuringAVisit };
    for (const Order order : {Order::Forward, Order::Backward, Order::DuringAVisit}) {
        Pool pool;
        std::vector<Counted*> elements;
        for (int i = 0; i < 10'000; ++i)
            elements.push_back(&pool.emplace(i));
        ASSERT_GE(pool.capacity(), 10'000u);
        if (order == Order::DuringAVisit) {
            // A visit within it, with most blocks empty, must free none that it is reading.
            pool.forEach([&](Counted& element) {
                const int value = element.value;
                pool.erase(element);
                if (value % 1'000 == 999) {
                    EXPECT_EQ(valuesIn(pool).size(), pool.size());
                }
            });
        } else {
            if (order == Order::Backward)
                std::ranges::reverse(elements);
            for (Counted* element : elements)
                pool.erase(*element);
        }
        EXPECT_TRUE(valuesIn(pool).empty());
        EXPECT_EQ(pool.capacity(), 2u);
        // The places freed are off the chain: the pool grows again as new.
        for (int i = 0; i < 7; ++i)
            pool.emplace(i);
        EXPECT_EQ(valuesIn(pool), (std::multiset<int>{0, 1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(pool.capacity(), 14u);
    }
}

TEST_F(InlinePoolTest, ABlockInUseOrNeededSoonStays) {
    // 2 inline places, then blocks of 4 and 8.
    Pool pool;
    std::vector<Counted*> elements;
    for (int i = 0; i < 7; ++i)
        elements.push_back(&pool.emplace(i));
    ASSERT_EQ(pool.capacity(), 14u);
    // To and fro across the edge of the block of 8: it stays while the pool holds more than half of the 6 before it.
    pool.erase(*elements[6]);
    EXPECT_EQ(valuesIn(pool).size(), 6u);
    EXPECT_EQ(pool.capacity(), 14u);
    elements[6] = &pool.emplace(6);
    // An element in the last block keeps it however few the others are.
    for (int i = 0; i < 6; ++i)
        pool.erase(*elements[i]);
    EXPECT_EQ(valuesIn(pool), (std::multiset<int>{6}));
    EXPECT_EQ(pool.capacity(), 14u);
    // Once it is empty, both blocks go.
    pool.erase(*elements[6]);
    EXPECT_TRUE(valuesIn(pool).empty());
    EXPECT_EQ(pool.capacity(), 2u);
}

} // namespace
} // namespace Common
