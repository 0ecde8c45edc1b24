#include "common/slab.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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

// Of another size than any other type of this test: 32 places a chunk.
struct Wide {
    unsigned char bytes[2032];
};

std::uintptr_t regionOf(const void* place) {
    return address(place) & ~(Slab::regionBytes - 1);
}

// Whether the system still maps the page at `at`.
bool mapped(std::uintptr_t at) {
#if defined(__linux__)
    unsigned char resident = 0;
    return ::mincore(reinterpret_cast<void*>(at), 1, &resident) == 0 || errno != ENOMEM;
#else
    (void)at;
    return true;
#endif
}

// Another size again, of 63 places a chunk.
struct Narrow {
    unsigned char bytes[1024 - 32];
};

// Past its first chunks, which come from the heap, a slab takes its chunks from regions aligned to their size, which
// every slab shares; a chunk given back is taken again before any other, whichever slab takes it; a region whose
// chunks are all free goes back to the system, but for one kept while other regions hold chunks, and that one goes
// back once none does, though slabs still hold their chunks from the heap, as a market outlives its book.
TEST(Slab, TakesChunksPastTheFirstFromRegionsThatEverySlabSharesAndGivesFreeRegionsBack) {
#if defined(__linux__)
    constexpr std::size_t regions = 2;
#else
    constexpr std::size_t regions = 0; // the heap gives every chunk
#endif
    ASSERT_EQ(Slab::regions(), 0u);
    Slab& wide = Slab::of<sizeof(Wide)>();
    Slab& narrow = Slab::of<sizeof(Narrow)>();
    const auto fillChunk = [](Slab& slab) {
        std::vector<void*> places;
        for (std::size_t i = 0; i < (Slab::chunkBytes - 64) / slab.placeBytes(); ++i)
            places.push_back(slab.allocate());
        return places;
    };
    const auto freeChunk = [](Slab& slab, const std::vector<void*>& places) {
        for (void* place : places)
            slab.deallocate(place);
    };
    // The wide slab's chunks from the heap, a full region, and one chunk of a second; the narrow slab's chunks from
    // the heap, and one from the second region.
    std::vector<std::vector<void*>> chunks;
    for (std::size_t c = 0; c < Slab::chunksFromHeap + Slab::chunksPerRegion + 1; ++c)
        chunks.push_back(fillChunk(wide));
    std::vector<std::vector<void*>> narrowChunks;
    for (std::size_t c = 0; c < Slab::chunksFromHeap + 1; ++c)
        narrowChunks.push_back(fillChunk(narrow));
    EXPECT_EQ(wide.chunks(), chunks.size());
    EXPECT_EQ(Slab::regions(), regions);
    const std::uintptr_t first = regionOf(chunks[Slab::chunksFromHeap][0]);
    const std::uintptr_t second = regionOf(chunks.back()[0]);
    if (regions) {
        for (std::size_t c = Slab::chunksFromHeap; c < Slab::chunksFromHeap + Slab::chunksPerRegion; ++c)
            EXPECT_EQ(regionOf(chunks[c].back()), first) << c;
        EXPECT_NE(second, first);
        EXPECT_EQ(regionOf(narrowChunks.back()[0]), second);
    }

    // A chunk of the full region, emptied, is the next one taken, by whichever slab.
    std::vector<void*>& middle = chunks[Slab::chunksFromHeap + 5];
    const std::uintptr_t chunkAt = address(middle[0]);
    freeChunk(wide, middle);
    middle.clear();
    EXPECT_EQ(Slab::regions(), regions);
    narrowChunks.push_back(fillChunk(narrow));
    EXPECT_EQ(address(narrowChunks.back()[0]), regions ? chunkAt : address(narrowChunks.back()[0]));
    freeChunk(narrow, narrowChunks.back());
    narrowChunks.pop_back();
    middle = fillChunk(wide);
    EXPECT_EQ(address(middle[0]), regions ? chunkAt : address(middle[0]));
    freeChunk(narrow, narrowChunks.back());
    narrowChunks.pop_back();

    // The objects of a chunk at a region's edge, made and freed again and again, keep that region while another holds
    // chunks, and are made at the same places.
    const std::uintptr_t edgeAt = address(chunks.back()[0]);
    for (int cycle = 0; cycle < 3; ++cycle) {
        freeChunk(wide, chunks.back());
        EXPECT_EQ(Slab::regions(), regions) << cycle;
        EXPECT_TRUE(mapped(second)) << cycle;
        chunks.back() = fillChunk(wide);
        EXPECT_EQ(address(chunks.back()[0]), edgeAt) << cycle;
    }

    // Once no region holds a chunk, none is kept, though both slabs hold their chunks from the heap.
    freeChunk(wide, chunks.back());
    chunks.pop_back();
    for (std::size_t c = Slab::chunksFromHeap; c < chunks.size(); ++c)
        freeChunk(wide, chunks[c]);
    EXPECT_EQ(wide.chunks(), Slab::chunksFromHeap);
    EXPECT_EQ(narrow.chunks(), Slab::chunksFromHeap);
    EXPECT_EQ(Slab::regions(), 0u);
    EXPECT_FALSE(regions && (mapped(first) || mapped(second)));
    for (std::size_t c = 0; c < Slab::chunksFromHeap; ++c) {
        freeChunk(wide, chunks[c]);
        freeChunk(narrow, narrowChunks[c]);
    }
    EXPECT_EQ(wide.chunks(), 0u);
    EXPECT_EQ(narrow.chunks(), 0u);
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

// A shared object in a place of whole lines starts as far into a line as every other, which the layouts that say in
// which lines of its place a field lies count on, whatever its size.
TEST(Slab, SharedObjectsOfWholeLinesStartAsFarIntoALine) {
    const auto offsetInLine = [](const void* object) { return address(object) % Slab::lineBytes; };
    std::vector<boost::shared_ptr<Counted>> counted;
    std::vector<boost::shared_ptr<Record>> records;
    for (int i = 0; i < 5; ++i) {
        counted.push_back(makeSlabShared<Counted, true>(i));
        records.push_back(makeSlabShared<Record, true>());
        EXPECT_EQ(offsetInLine(counted.back().get()), slabSharedOffset) << i;
        EXPECT_EQ(offsetInLine(records.back().get()), slabSharedOffset) << i;
    }
}

// A block of a size known only at run time takes the smallest place of whole lines that holds it, from the start of a
// line; what no place holds comes from the heap, and goes back there.
TEST(Slab, BlocksOfSizesKnownAtRunTimeTakePlacesOfWholeLines) {
    for (const auto& [bytes, place] : {std::pair<std::size_t, std::size_t>{1, 64},
                                       {64, 64},
                                       {65, 128},
                                       {1000, 1024},
                                       {Slab::largestPlace, Slab::largestPlace}}) {
        const Slab* const slab = Slab::ofLines(bytes);
        ASSERT_NE(slab, nullptr) << bytes;
        EXPECT_EQ(slab->placeBytes(), place) << bytes;
    }
    EXPECT_EQ(Slab::ofLines(0), nullptr);
    EXPECT_EQ(Slab::ofLines(Slab::largestPlace + 1), nullptr);

    Slab& slab = *Slab::ofLines(3 * 64 + 8);
    const std::size_t chunks = slab.chunks();
    std::vector<void*> blocks;
    for (int i = 0; i < 3; ++i)
        blocks.push_back(SlabBlocks::allocate(3 * 64 + 8));
    for (void* block : blocks)
        EXPECT_EQ(address(block) % Slab::lineBytes, 0u);
    EXPECT_EQ(address(blocks[1]), address(blocks[0]) + 4 * 64);
    EXPECT_EQ(address(blocks[2]), address(blocks[1]) + 4 * 64);
    for (void* block : blocks)
        SlabBlocks::deallocate(block, 3 * 64 + 8);
    EXPECT_EQ(slab.chunks(), chunks);

    void* const large = SlabBlocks::allocate(Slab::largestPlace + 1);
    static_cast<unsigned char*>(large)[Slab::largestPlace] = 1;
    SlabBlocks::deallocate(large, Slab::largestPlace + 1);
}

} // namespace
} // namespace Common
