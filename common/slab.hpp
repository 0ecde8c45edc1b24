#pragma once

// Slab allocation: objects of one size that are made by the thousand and visited one after the other, kept side by
// side. A book's swaps, their engines and their legs' notifiers are each small, but each is made among the much larger
// objects built with it (a swap after its coupons), so that from the general heap they lie kilobytes apart, and a
// move of the market, which visits them all in the order in which they were made, touches a page of memory for each:
// beyond a few thousand, the processor then waits at each for the translation of its page's address as well as for
// its bytes. A slab keeps the objects of one size class in chunks of 64 KiB, filled in the order of making, so that
// what is made one after the other lies one after the other, a few dozen to a page.
//
// Past its first four chunks, which come from the general heap, a slab takes its chunks from regions of 2 MiB aligned
// to their size, which on Linux the system is asked to back with huge pages (transparent huge pages): a pass over the
// objects of 10,000 swaps then crosses a page for every 2 MiB rather than every 4 KiB, and neither waits for the
// translation of each page's address nor has the processor's prefetchers stop at each page's end. Every slab takes
// its chunks from the same regions, so that the memory held beyond what the objects fill is at most one region's
// rest, not one for each size of object (a book's records come in dozens of sizes); a slab of few objects takes no
// region, so that a small workbook faults in no huge page; where the system gives no such region (Windows, whose
// large pages need a privilege that users lack), every chunk comes from the heap.
//
// A freed place is taken again before the rest of its chunk, the last freed first, and a region's free chunk before a
// new one; a chunk that empties goes back to the heap, or to its region, at once. A region whose chunks are all free
// goes back to the system, except one that is kept while other regions hold chunks, so that making and freeing an
// object at a region's edge, again and again, does not map and unmap 2 MiB each time; once no region holds a chunk the
// kept one goes back too, so that the regions hold nothing once a book's objects are gone, though its market lives.
// Each size class has one slab, shared by every type of that size and every thread; slabs and regions are never
// destroyed, so that objects may still be freed while statics end. Objects larger than a few kilobytes, or aligned
// beyond 16 bytes, come from the general heap.
//
// Blocks whose sizes are known only when they are made, such as a leg's record with its columns, come from slabs of
// places of whole cache lines (`Slab::ofLines`, `SlabBlocks`): a few dozen sizes, each filled in the order of making,
// so that the records of a book lie side by side, size by size, each from the start of a line.
//
//     auto swap = Common::makeSlabShared<VanillaSwap>(...);

#include <boost/smart_ptr/make_shared_object.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZT_SLAB_POISON(address, bytes) ASAN_POISON_MEMORY_REGION(address, bytes)
#define ZT_SLAB_UNPOISON(address, bytes) ASAN_UNPOISON_MEMORY_REGION(address, bytes)
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define ZT_SLAB_POISON(address, bytes) ASAN_POISON_MEMORY_REGION(address, bytes)
#define ZT_SLAB_UNPOISON(address, bytes) ASAN_UNPOISON_MEMORY_REGION(address, bytes)
#endif
#endif
#ifndef ZT_SLAB_POISON
#define ZT_SLAB_POISON(address, bytes) ((void)(address), (void)(bytes))
#define ZT_SLAB_UNPOISON(address, bytes) ((void)(address), (void)(bytes))
#endif

namespace Common {

/// The places of one size, in chunks aligned to their size, so that a place leads back to its chunk at no cost. Taking
/// and freeing a place cost a constant, under the slab's lock.
class Slab {
public:
    static constexpr std::size_t chunkBytes = std::size_t{64} << 10;
    /// The regions that chunks come from past a slab's first `chunksFromHeap`: aligned to their size.
    static constexpr std::size_t regionBytes = std::size_t{2} << 20;
    static constexpr std::size_t chunksPerRegion = regionBytes / chunkBytes;
    static constexpr std::size_t chunksFromHeap = 4;
    /// The sizes of places are multiples of this, which is also their alignment.
    static constexpr std::size_t granule = 16;
    /// The largest place: a chunk holds at least fifteen.
    static constexpr std::size_t largestPlace = 4096;

    explicit Slab(std::size_t placeBytes) noexcept : placeBytes_(placeBytes) {}
    Slab(const Slab&) = delete;
    Slab& operator=(const Slab&) = delete;

    /// The slab of places of `PlaceBytes`, a multiple of `granule` up to `largestPlace`; never destroyed, and in
    /// static storage rather than on the heap, where only the statics of an unloaded add-in would lead to it.
    template <std::size_t PlaceBytes>
    static Slab& of() {
        static_assert(PlaceBytes % granule == 0 && PlaceBytes > 0 && PlaceBytes <= largestPlace);
        alignas(Slab) static unsigned char storage[sizeof(Slab)];
        static Slab* const slab = ::new (static_cast<void*>(storage)) Slab(PlaceBytes);
        return *slab;
    }

    /// The places of the slabs for blocks of sizes known only at run time are multiples of this, the size of a cache
    /// line, and so is their alignment.
    static constexpr std::size_t lineBytes = 64;

    /// The slab of the smallest places of whole lines that hold `bytes`; null for no bytes or more than
    /// `largestPlace`, which the general heap is to give. Never destroyed, like those of `of`.
    static Slab* ofLines(std::size_t bytes) noexcept {
        constexpr std::size_t sizes = largestPlace / lineBytes;
        alignas(Slab) static unsigned char storage[sizes][sizeof(Slab)];
        static const std::array<Slab*, sizes> slabs = [] {
            std::array<Slab*, sizes> made{};
            for (std::size_t k = 0; k < sizes; ++k)
                made[k] = ::new (static_cast<void*>(storage[k])) Slab((k + 1) * lineBytes);
            return made;
        }();
        return bytes == 0 || bytes > largestPlace ? nullptr : slabs[(bytes - 1) / lineBytes];
    }

    /// A place of `placeBytes()`; fails with `std::bad_alloc` when no chunk can be had.
    void* allocate() {
        const std::lock_guard lock(mutex_);
        Chunk* chunk = withRoom_;
        if (!chunk) {
            chunk = makeChunk();
            link(withRoom_, *chunk);
        }
        void* place = nullptr;
        if (chunk->freed) {
            place = chunk->freed;
            ZT_SLAB_UNPOISON(place, placeBytes_);
            chunk->freed = *static_cast<void**>(place);
        } else {
            place = chunk->places() + chunk->neverUsed++ * placeBytes_;
            ZT_SLAB_UNPOISON(place, placeBytes_);
        }
        if (++chunk->live == chunk->capacity)
            unlink(withRoom_, *chunk);
        return place;
    }

    /// Gives back a place that `allocate` gave.
    void deallocate(void* place) noexcept {
        const std::lock_guard lock(mutex_);
        Chunk& chunk = chunkOf(place);
        *static_cast<void**>(place) = chunk.freed;
        chunk.freed = place;
        ZT_SLAB_POISON(place, placeBytes_);
        if (chunk.live-- == chunk.capacity)
            link(withRoom_, chunk);
        if (chunk.live == 0) {
            unlink(withRoom_, chunk);
            destroy(chunk);
        }
    }

    std::size_t placeBytes() const noexcept { return placeBytes_; }
    /// The chunks that the slab holds now, for tests.
    std::size_t chunks() const {
        const std::lock_guard lock(mutex_);
        return chunks_;
    }
    /// The regions that the slabs hold now, the kept empty one included, for tests.
    static std::size_t regions() noexcept;

private:
    struct Region;
    class Regions;
    struct Chunk {
        Chunk* before = nullptr; ///< Among the chunks with room.
        Chunk* after = nullptr;
        void* freed = nullptr; ///< The places freed, the last first; each holds the next.
        std::size_t neverUsed = 0;
        std::size_t live = 0;
        std::size_t capacity = 0;
        Region* region = nullptr; ///< Null for a chunk from the heap.

        static constexpr std::size_t headBytes = 64;
        unsigned char* places() noexcept { return reinterpret_cast<unsigned char*>(this) + headBytes; }
    };
    static_assert(sizeof(Chunk) <= Chunk::headBytes);
    static_assert(Chunk::headBytes % lineBytes == 0, "places of whole lines start at a line");

    static Chunk& chunkOf(void* place) noexcept {
        return *reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(place) & ~(chunkBytes - 1));
    }

    /// A chunk from the regions once the slab holds `chunksFromHeap`, else from the heap; fails with
    /// `std::bad_alloc` when neither gives one.
    Chunk* makeChunk();
    void destroy(Chunk& chunk) noexcept;

    /// Puts `node` (a chunk or a region) first in the list that begins at `first`, so that freed places are taken
    /// again before new ones.
    template <class Node>
    static void link(Node*& first, Node& node) noexcept {
        node.before = nullptr;
        node.after = first;
        if (first)
            first->before = &node;
        first = &node;
    }
    template <class Node>
    static void unlink(Node*& first, Node& node) noexcept {
        if (node.before)
            node.before->after = node.after;
        else
            first = node.after;
        if (node.after)
            node.after->before = node.before;
        node.before = node.after = nullptr;
    }

    const std::size_t placeBytes_;
    mutable std::mutex mutex_;
    Chunk* withRoom_ = nullptr;
    std::size_t chunks_ = 0;
};

/// An allocator whose single objects come from the slab of their size, for `boost::allocate_shared` and the standard
/// containers; arrays, and objects too large or too aligned for a slab, come from the general heap. With `wholeLines`,
/// from the slab of whole lines that holds them, each from the start of a line.
template <class T, bool wholeLines = false>
class SlabAllocator {
public:
    using value_type = T;
    template <class U>
    struct rebind {
        using other = SlabAllocator<U, wholeLines>;
    };

    SlabAllocator() noexcept = default;
    template <class U>
    SlabAllocator(const SlabAllocator<U, wholeLines>&) noexcept {}

    T* allocate(std::size_t count) {
        if constexpr (slabbed) {
            if (count == 1)
                return static_cast<T*>(slab().allocate());
        }
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* object, std::size_t count) noexcept {
        if constexpr (slabbed) {
            if (count == 1)
                return slab().deallocate(object);
        }
        std::allocator<T>().deallocate(object, count);
    }

    template <class U>
    bool operator==(const SlabAllocator<U, wholeLines>&) const noexcept {
        return true;
    }

private:
    static Slab& slab() noexcept {
        if constexpr (wholeLines)
            return *Slab::ofLines(placeBytes);
        else
            return Slab::of<placeBytes>();
    }

    static constexpr std::size_t placeBytes = (sizeof(T) + Slab::granule - 1) / Slab::granule * Slab::granule;
    static constexpr bool slabbed = placeBytes <= Slab::largestPlace && alignof(T) <= Slab::granule;
};

/// Where `Common::TrailingArrays::makeShared` takes a block of a size known only at run time: from the slab of whole
/// lines that holds it, or from the general heap beyond the largest place.
struct SlabBlocks {
    static void* allocate(std::size_t bytes) {
        Slab* const slab = Slab::ofLines(bytes);
        return slab ? slab->allocate() : ::operator new(bytes);
    }
    /// `bytes` as given to `allocate`.
    static void deallocate(void* block, std::size_t bytes) noexcept {
        if (Slab* const slab = Slab::ofLines(bytes))
            slab->deallocate(block);
        else
            ::operator delete(block);
    }
};

/// `boost::make_shared` with the object and its count of owners in one place of a slab; with `wholeLines`, of whole
/// lines, for an object whose hand layout puts what its users read in one line of its block, or in the fewest.
template <class T, bool wholeLines = false, class... Args>
boost::shared_ptr<T> makeSlabShared(Args&&... args) {
    return boost::allocate_shared<T>(SlabAllocator<T, wholeLines>(), std::forward<Args>(args)...);
}

/// How far into its place `makeSlabShared` puts the object, after the count of its owners: in a place of whole lines,
/// as far into a line, so that a hand layout can say in which lines of its place each field lies.
inline constexpr std::size_t slabSharedOffset = 24;

} // namespace Common
