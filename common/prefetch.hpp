#pragma once

#include <cstddef>
#include <cstdint>

namespace Common {

/// Asks for the cache lines that hold the `bytes` bytes from `start`, which are about to be written, without waiting
/// for them. It changes nothing but when memory arrives: it pays for memory that is likely cold and whose address is
/// known some time before it is used, so that several waits for memory overlap rather than follow one another.
inline void prefetchForWriting(const void* start, std::size_t bytes) {
    constexpr std::uintptr_t line = 64;
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    for (std::uintptr_t address = begin & ~(line - 1); address < begin + bytes; address += line)
        __builtin_prefetch(reinterpret_cast<const void*>(address), 1);
}

} // namespace Common
