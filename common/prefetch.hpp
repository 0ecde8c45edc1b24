#pragma once

#include <cstddef>
#include <cstdint>

namespace Common {

/// Prefetching: asking the processor for memory some time before it is used, without waiting for it, so that several
/// waits for memory overlap rather than follow one another. It changes nothing but when memory arrives. It pays only
/// for memory that is likely cold and whose address is known well before it is used, as when a book's objects end long
/// after they were last used, or are valued one after the other; elsewhere it costs instructions and cache. It belongs
/// with the code that owns the memory, and stays only where a benchmark shows its gain: a leg's block of flows asks for
/// its slots when it ends, and a loop over a book asks for the memory of the instruments that it values next.

/// The size of a cache line on the processors that the add-in runs on.
inline constexpr std::uintptr_t cacheLineBytes = 64;

namespace detail {

/// Asks for the cache line that holds `address`, to be written if `forWriting`. On x86 the request is an instruction
/// that the compiler must keep: GCC deletes a loop of `__builtin_prefetch` as a loop without effect wherever it can
/// tell that the loop ends, as it can once the loop tests for no bytes, and then nothing is asked and nothing says so
/// (only the benchmark of a book too large for the caches shows it). Without an extension x86 has no request for
/// writing, and both are `prefetcht0`, as the builtin gives there. The address is handed over as a memory operand,
/// never read, so that requests at fixed distances from one address take an instruction each.
template <int forWriting>
void prefetchLine(std::uintptr_t address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*reinterpret_cast<const char*>(address)));
#else
    __builtin_prefetch(reinterpret_cast<const void*>(address), forWriting);
#endif
}

/// Asks for the cache lines that hold the `bytes` bytes from `start`, to be written if `forWriting`; none for no bytes.
template <int forWriting>
void prefetchLines(const void* start, std::size_t bytes) {
    if (bytes == 0)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    for (std::uintptr_t address = begin & ~(cacheLineBytes - 1); address < begin + bytes; address += cacheLineBytes)
        prefetchLine<forWriting>(address);
}

} // namespace detail

/// Asks for the cache lines that hold the `bytes` bytes from `start`, which are about to be written. Any address may
/// be given: a prefetch never faults.
inline void prefetchForWriting(const void* start, std::size_t bytes) {
    detail::prefetchLines<1>(start, bytes);
}

/// The same for bytes that are about to be read.
inline void prefetchForReading(const void* start, std::size_t bytes) {
    detail::prefetchLines<0>(start, bytes);
}

} // namespace Common
