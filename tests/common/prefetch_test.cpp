#include "common/prefetch.hpp"

#include <gtest/gtest.h>

#include <array>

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

} // namespace
} // namespace Common
