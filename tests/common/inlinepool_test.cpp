#include "common/inlinepool.hpp"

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

/// Counts the lives of its kind, and fails to be built on request.
struct Tracked {
    static inline int alive = 0;
    static inline int built = 0;
    static inline int failAt = -1; ///< The number of the building that throws.

    explicit Tracked(int v) : value(v) {
        if (built == failAt)
            throw std::runtime_error("refused");
        ++built;
        ++alive;
    }
    Tracked(const Tracked&) = delete;
    ~Tracked() { --alive; }

    int value;
};

class InlinePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tracked::alive = Tracked::built = 0;
        Tracked::failAt = -1;
    }
    void TearDown() override { EXPECT_EQ(Tracked::alive, 0); }
};

using Pool = InlinePool<Tracked, 2>;

std::multiset<int> valuesIn(const Pool& pool) {
    std::multiset<int> values;
    pool.forEach([&](const Tracked& element) { values.insert(element.value); });
    return values;
}

TEST_F(InlinePoolTest, ElementsNeverMoveAndEachEndsOnce) {
    // Within the inline places, into the first block, and over several blocks.
    for (const int count : {1, 2, 3, 6, 7, 100}) {
        {
            Pool pool;
            std::vector<Tracked*> addresses;
            for (int i = 0; i < count; ++i)
                addresses.push_back(&pool.emplace(i));
            EXPECT_EQ(pool.size(), static_cast<std::size_t>(count));
            EXPECT_EQ(Tracked::alive, count);
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(addresses[i]->value, i) << count;
            const auto inPool = [&](const Tracked* element) {
                const auto address = reinterpret_cast<std::uintptr_t>(element);
                const auto start = reinterpret_cast<std::uintptr_t>(&pool);
                return address >= start && address < start + sizeof pool;
            };
            EXPECT_EQ(std::ranges::count_if(addresses, inPool), std::min(count, 2))
                << "the first two are held in the pool itself";
            // Erasing every other one ends exactly those, and leaves the rest where they were.
            for (int i = 0; i < count; i += 2)
                pool.erase(*addresses[i]);
            EXPECT_EQ(Tracked::alive, count / 2);
            std::multiset<int> odd;
            for (int i = 1; i < count; i += 2) {
                odd.insert(i);
                EXPECT_EQ(addresses[i]->value, i);
            }
            EXPECT_EQ(valuesIn(pool), odd);
        }
        EXPECT_EQ(Tracked::alive, 0) << "the pool ends what it still holds";
    }
}

TEST_F(InlinePoolTest, FreedPlacesAreTakenAgainBeforeTheHeap) {
    Pool pool;
    Tracked& first = pool.emplace(1);
    Tracked& second = pool.emplace(2);
    pool.erase(first);
    EXPECT_EQ(&pool.emplace(3), &first);
    std::vector<Tracked*> many;
    for (int i = 0; i < 50; ++i)
        many.push_back(&pool.emplace(i));
    for (Tracked* element : many)
        pool.erase(*element);
    // The places freed last are taken first, and no new block is needed for as many again.
    std::set<Tracked*> again;
    for (int i = 0; i < 50; ++i)
        again.insert(&pool.emplace(i));
    EXPECT_EQ(again, std::set<Tracked*>(many.begin(), many.end()));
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
        Tracked::failAt = failing;
        EXPECT_THROW(pool.emplace(-1), std::runtime_error);
        EXPECT_EQ(pool.size(), static_cast<std::size_t>(failing));
        EXPECT_EQ(Tracked::alive, failing);
        Tracked::failAt = -1;
        Tracked& next = pool.emplace(failing);
        EXPECT_EQ(next.value, failing);
        EXPECT_EQ(valuesIn(pool).size(), static_cast<std::size_t>(failing + 1));
    }
}

TEST_F(InlinePoolTest, AVisitMayBuildAndErase) {
    Pool pool;
    std::vector<Tracked*> elements;
    for (int i = 0; i < 10; ++i)
        elements.push_back(&pool.emplace(i));
    // An element erased before its turn is skipped; of those built meanwhile, the two in the places freed before are
    // not seen, and the eighteen in the places after are.
    std::vector<int> seen;
    bool built = false;
    pool.forEach([&](Tracked& element) {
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
    pool.forEach([&](Tracked& element) { pool.erase(element); });
    EXPECT_TRUE(pool.empty());
}

} // namespace
} // namespace Common
