#pragma once

#include "common/prefetch.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Testing {

/// The lines that `recordLine`, a test's request for memory (`Common::MemoryAheadThrough<&recordLine>`), is asked
/// for, in the order asked.
inline std::vector<std::uintptr_t> linesAsked;

inline void recordLine(std::uintptr_t address) {
    linesAsked.push_back(address & ~(Common::cacheLineBytes - 1));
}

/// `lines` each once, in increasing order.
inline std::vector<std::uintptr_t> eachLineOnce(std::vector<std::uintptr_t> lines) {
    std::ranges::sort(lines);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

} // namespace Testing
