#include "common/prefetch.hpp"
#include "tests/common/counted.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace Common {
namespace {

TEST(Prefetch, TheLinesAskedForAreThoseThatHoldTheBytes) {
    alignas(cacheLineBytes) static std::array<unsigned char, 4 * cacheLineBytes> memory{};
    const auto line = reinterpret_cast<std::uintptr_t>(memory.data());
    const struct {
        std::size_t offset;
        std::size_t bytes;
        std::size_t lineOfFirst;
        std::size_t count;
    } cases[] = {
        {0, 0, 0, 0},  {5, 0, 0, 0},  {0, 1, 0, 1},   {0, 64, 0, 1},
        {1, 64, 0, 2}, {63, 2, 0, 2}, {64, 64, 1, 1}, {65, 190, 1, 3},
    };
    for (const auto& [offset, bytes, lineOfFirst, count] : cases) {
        const CacheLines lines = cacheLinesOf(memory.data() + offset, bytes);
        EXPECT_EQ(lines.first, line + lineOfFirst * cacheLineBytes) << offset << " " << bytes;
        EXPECT_EQ(lines.count, count) << offset << " " << bytes;
        // Asking changes nothing, wherever the bytes lie.
        prefetchForWriting(memory.data() + offset, bytes);
    }
    prefetchForWriting(nullptr, 1000);
    EXPECT_EQ(memory, (std::array<unsigned char, 4 * cacheLineBytes>{}));
}

TEST(Prefetch, AnObjectFromThePrefetchingAllocatorEndsOnceWithItsLastOwner) {
    using Testing::Counted;
    Counted::reset();
    {
        auto first = std::allocate_shared<Counted>(PrefetchingAllocator<Counted>(), 1);
        auto second = std::allocate_shared<Counted>(PrefetchingAllocator<Counted>(), 2);
        const auto alsoSecond = second;
        EXPECT_EQ(Counted::live, 2);
        second.reset();
        EXPECT_EQ(Counted::live, 2);
        EXPECT_EQ(first->value + alsoSecond->value, 3);
    }
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(Counted::built, 2);
}

} // namespace
} // namespace Common
