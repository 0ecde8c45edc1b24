#include "common/slab.hpp"

#include <mutex>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Common {

namespace {

/// `Slab::regionBytes` of memory aligned to its size, which the system is asked to back with huge pages; null where
/// the system gives no such memory, or none is left.
void* mapRegion() noexcept {
#if defined(__linux__)
    // Twice the size, so that an aligned region lies within; what lies beyond it is given back at once.
    constexpr std::size_t bytes = 2 * Slab::regionBytes;
    void* const mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + Slab::regionBytes - 1) & ~(Slab::regionBytes - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::uintptr_t end = aligned + Slab::regionBytes; end < start + bytes)
        ::munmap(reinterpret_cast<void*>(end), start + bytes - end);
    void* const region = reinterpret_cast<void*>(aligned);
    ::madvise(region, Slab::regionBytes, MADV_HUGEPAGE); // only a wish: without it the region has small pages
    return region;
#else
    return nullptr;
#endif
}

void unmapRegion(void* region) noexcept {
#if defined(__linux__)
    ::munmap(region, Slab::regionBytes);
#else
    (void)region;
#endif
}

} // namespace

struct Slab::Region {
    unsigned char* memory = nullptr;
    Region* before = nullptr; ///< Among the regions with a free chunk.
    Region* after = nullptr;
    void* freed = nullptr; ///< The chunks given back, the last first; each holds the next.
    std::size_t neverUsed = 0;
    std::size_t used = 0;
};

/// The regions that every slab takes its chunks from, under a lock of their own, which a slab takes under its own.
class Slab::Regions {
public:
    /// Never destroyed, as the slabs are not.
    static Regions& shared() noexcept {
        alignas(Regions) static unsigned char storage[sizeof(Regions)];
        static Regions* const regions = ::new (static_cast<void*>(storage)) Regions;
        return *regions;
    }

    /// A chunk's memory, and its region: from a region with a free chunk, else the kept one, else a new one; null
    /// where the system gives no region.
    void* take(Region*& region) noexcept {
        const std::lock_guard lock(mutex_);
        region = withRoom_;
        if (!region && spare_) {
            region = std::exchange(spare_, nullptr);
            link(withRoom_, *region);
        }
        if (!region) {
            void* const memory = mapRegion();
            if (!memory)
                return nullptr;
            region = new (std::nothrow) Region;
            if (!region) {
                unmapRegion(memory);
                return nullptr;
            }
            region->memory = static_cast<unsigned char*>(memory);
            link(withRoom_, *region);
            ++held_;
        }
        void* block = nullptr;
        if (region->freed) {
            block = region->freed;
            region->freed = *static_cast<void**>(block);
        } else {
            block = region->memory + region->neverUsed++ * chunkBytes;
        }
        if (region->used++ == 0)
            ++inUse_;
        if (region->used == chunksPerRegion)
            unlink(withRoom_, *region);
        return block;
    }

    void giveBack(void* block, Region& region) noexcept {
        const std::lock_guard lock(mutex_);
        *static_cast<void**>(block) = region.freed;
        region.freed = block;
        if (region.used-- == chunksPerRegion)
            link(withRoom_, region);
        if (region.used > 0)
            return;
        unlink(withRoom_, region);
        if (--inUse_ == 0) {
            unmap(region);
            if (spare_)
                unmap(*std::exchange(spare_, nullptr));
        } else if (spare_) {
            unmap(region);
        } else {
            // Kept, and taken again from its start, in the order of its addresses, once no other region has room.
            region.freed = nullptr;
            region.neverUsed = 0;
            spare_ = &region;
        }
    }

    std::size_t held() noexcept {
        const std::lock_guard lock(mutex_);
        return held_;
    }

private:
    void unmap(Region& region) noexcept {
        // Its chunks' places were poisoned; the memory that the system may map here next is not.
        ZT_SLAB_UNPOISON(region.memory, regionBytes);
        unmapRegion(region.memory);
        delete &region;
        --held_;
    }

    std::mutex mutex_;
    Region* withRoom_ = nullptr;
    Region* spare_ = nullptr; ///< A region whose chunks are all free, kept while other regions hold chunks.
    std::size_t held_ = 0;    ///< The regions mapped, the kept one included.
    std::size_t inUse_ = 0;   ///< The regions that hold a chunk.
};

std::size_t Slab::regions() noexcept {
    return Regions::shared().held();
}

Slab::Chunk* Slab::makeChunk() {
    Region* region = nullptr;
    void* block = chunks_ >= chunksFromHeap ? Regions::shared().take(region) : nullptr;
    if (!block)
        block = ::operator new (chunkBytes, std::align_val_t{chunkBytes});
    Chunk* const chunk = ::new (block) Chunk;
    chunk->capacity = (chunkBytes - Chunk::headBytes) / placeBytes_;
    chunk->region = region;
    ZT_SLAB_POISON(chunk->places(), chunkBytes - Chunk::headBytes);
    ++chunks_;
    return chunk;
}

void Slab::destroy(Chunk& chunk) noexcept {
    Region* const region = chunk.region;
    chunk.~Chunk();
    --chunks_;
    if (region) {
        Regions::shared().giveBack(&chunk, *region); // its places stay poisoned while the region holds it
    } else {
        ZT_SLAB_UNPOISON(chunk.places(), chunkBytes - Chunk::headBytes);
        ::operator delete (static_cast<void*>(&chunk), std::align_val_t{chunkBytes});
    }
}

} // namespace Common
