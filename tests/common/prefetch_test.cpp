/*
 * Checks that prefetching acts only as a hint, which neither alters the bytes named nor faults on
 * a null address.
 */
#include "common/prefetch.hpp"

#include <gtest/gtest.h>

#include <array>

namespace Common {
namespace {

TEST(Prefetch, AskingForMemoryChangesNothingWhereverTheBytesLie) {
    alignas(cacheLineBytes) static std::array<unsigned char, 4 * cacheLineBytes> memory{};
    // Empty ranges, and ranges that start or end off a line's edge; {65, 190} stops before offset
    // 255.
    const struct {
        std::size_t offset;
        std::size_t bytes;
    } cases[] = {{0, 0}, {5, 0}, {0, 1}, {0, 64}, {1, 64}, {63, 2}, {64, 64}, {65, 190}};
    for (const auto& [offset, bytes] : cases) {
        prefetchForWriting(memory.data() + offset, bytes);
        prefetchForReading(memory.data() + offset, bytes);
    }
    prefetchForWriting(nullptr, 1000);
    prefetchForReading(nullptr, 1000);
    EXPECT_EQ(memory, (std::array<unsigned char, 4 * cacheLineBytes>{}));
}

} // namespace
} // namespace Common
