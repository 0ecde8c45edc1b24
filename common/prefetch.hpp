#pragma once

#include <cstddef>
#include <cstdint>

namespace Common {

/// Prefetching: asking the processor for memory some time before it is used, without waiting for it, so that several
/// waits for memory overlap rather than follow one another. It changes nothing but when memory arrives. It pays only
/// for memory that is likely cold and whose address is known well before it is written, as when a book's objects end
/// long after they were last used; elsewhere it costs instructions and cache. It belongs with the code that owns the
/// memory, and stays only where a benchmark shows its gain.
///
/// Measured on deleting swaps from cells (December 2026, a loaded machine, fastest of ten runs): a swap's end asks for
/// its lists of flows, its flows and itself, and a flow block for its slots; without these requests deleting 10,000
/// swaps takes 36.6 ms instead of 29.3 ms, and 1,000 take 3.80 ms instead of 2.78 ms. Keeping only the swap's
/// requests, or only one of the three, loses most of that gain.

/// The size of a cache line on the processors that the add-in runs on.
inline constexpr std::uintptr_t cacheLineBytes = 64;

/// The cache lines that hold some of the `bytes` bytes from `start`: none when `bytes` is 0, though `first` is then
/// still the line of `start`.
struct CacheLines {
    std::uintptr_t first; ///< The address of the first line.
    std::size_t count;
};

inline CacheLines cacheLinesOf(const void* start, std::size_t bytes) {
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = begin & ~(cacheLineBytes - 1);
    if (bytes == 0)
        return {first, 0};
    const std::uintptr_t last = (begin + (bytes - 1)) & ~(cacheLineBytes - 1);
    return {first, (last - first) / cacheLineBytes + 1};
}

/// Asks for the cache lines that hold the `bytes` bytes from `start`, which are about to be written. Any address may
/// be given: a prefetch never faults. The loop is kept this plain, rather than built on `cacheLinesOf`: that form
/// measured slower on deleting swaps.
inline void prefetchForWriting(const void* start, std::size_t bytes) {
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    for (std::uintptr_t address = begin & ~(cacheLineBytes - 1); address < begin + bytes; address += cacheLineBytes)
        __builtin_prefetch(reinterpret_cast<const void*>(address), 1);
}

} // namespace Common
