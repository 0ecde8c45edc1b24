#include "common/slab.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Common {
namespace {

// Of a size that no other type of this test takes, so that its slab starts empty.
struct Record {
    unsigned char bytes[1008];
};
constexpr std::size_t placesPerChunk = (Slab::chunkBytes - 64) / sizeof(Record);

std::uintptr_t address(const void* place) {
    return reinterpret_cast<std::uintptr_t>(place);
}

// What is made one after the other lies one after the other, a chunk at a time; a freed place is taken again first,
// the last freed first; a chunk that empties goes back to the heap.
TEST(Slab, KeepsPlacesSideBySideInTheOrderOfMakingAndGivesEmptyChunksBack) {
    Slab& slab = Slab::of<sizeof(Record)>();
    ASSERT_EQ(slab.chunks(), 0u);
    std::vector<void*> places;
    for (std::size_t i = 0; i < 3 * placesPerChunk; ++i)
        places.push_back(slab.allocate());
    EXPECT_EQ(slab.chunks(), 3u);
    for (std::size_t i = 1; i < places.size(); ++i) {
        if (i % placesPerChunk != 0) {
            EXPECT_EQ(address(places[i]), address(places[i - 1]) + sizeof(Record)) << i;
        }
    }
    for (void* place : places)
        EXPECT_EQ(address(place) % Slab::granule, 0u);

    void* const first = places[5];
    void* const second = places[7];
    slab.deallocate(first);
    slab.deallocate(second);
    EXPECT_EQ(slab.allocate(), second);
    EXPECT_EQ(slab.allocate(), first);

    for (std::size_t i = 0; i < placesPerChunk; ++i)
        slab.deallocate(places[i]);
    EXPECT_EQ(slab.chunks(), 2u);
    for (std::size_t i = placesPerChunk; i < places.size(); ++i)
        slab.deallocate(places[i]);
    EXPECT_EQ(slab.chunks(), 0u);
    // And serves again.
    void* const again = slab.allocate();
    EXPECT_EQ(slab.chunks(), 1u);
    slab.deallocate(again);
    EXPECT_EQ(slab.chunks(), 0u);
}

struct Counted {
    static inline int alive = 0;
    explicit Counted(int value) : value(value) { ++alive; }
    ~Counted() { --alive; }
    int value;
    unsigned char padding[2000];
};

struct Large {
    unsigned char bytes[8192];
};

// A shared object sits with its count of owners in one place, and is destroyed and its place freed with its last
// owner; objects too large for a slab come from the heap.
TEST(Slab, MakesSharedObjectsInTheSlabOfTheirSize) {
    std::vector<boost::shared_ptr<Counted>> objects;
    for (int i = 0; i < 20; ++i)
        objects.push_back(makeSlabShared<Counted>(i));
    EXPECT_EQ(Counted::alive, 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(objects[i].get()->value, i); // through `get`: this test links no handler of Boost's assertions
    // Each is a place's size after the one before, within a chunk.
    std::vector<std::uintptr_t> addresses;
    for (const auto& object : objects)
        addresses.push_back(address(object.get()));
    EXPECT_TRUE(std::ranges::is_sorted(addresses));
    objects.clear();
    EXPECT_EQ(Counted::alive, 0);

    const auto large = makeSlabShared<Large>();
    large.get()->bytes[8191] = 1;
    EXPECT_EQ(large.get()->bytes[8191], 1);
}

} // namespace
} // namespace Common
