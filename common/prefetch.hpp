#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Common {

/// Prefetching: asking the processor for memory some time before it is used, without waiting for it, so that several
/// waits for memory overlap rather than follow one another. It changes nothing but when memory arrives. It pays only
/// for memory that is likely cold and whose address is known well before it is written, as when a book's objects end
/// long after they were last used; elsewhere it costs instructions and cache. It belongs with the code that owns the
/// memory, and stays only where a benchmark shows its gain.
///
/// Measured on deleting 10,000 swaps from cells (December 2026, a loaded machine, fastest of six interleaved runs, two
/// rounds): a flow block asks for its slots when it ends, and a swap built for a book, made through
/// `PrefetchingAllocator`, for its own memory. With both, the deletion took 32.5 and 32.9 ms; with neither, 34.7 and
/// 39.5 ms; with either alone, in between.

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

/// The standard allocator, except that it asks for all of an object's memory before it ends the object: for an object
/// that mostly ends long after it was last used, whose parts would otherwise wait for memory one after another as each
/// of them ends. Made by `allocate_shared`, an object ends through its allocator, and so through this.
template <class T>
class PrefetchingAllocator : public std::allocator<T> {
public:
    template <class U>
    struct rebind {
        using other = PrefetchingAllocator<U>;
    };

    PrefetchingAllocator() noexcept = default;
    template <class U>
    PrefetchingAllocator(const PrefetchingAllocator<U>&) noexcept {}

    template <class U>
    void destroy(U* object) noexcept {
        prefetchForWriting(object, sizeof(U));
        object->~U();
    }
};

} // namespace Common
