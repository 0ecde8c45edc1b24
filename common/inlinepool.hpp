#pragma once

// Places for objects that must not move while they live, such as the nodes of intrusive lists, for holders that mostly
// keep very few of them: those few cost no allocation, and the holder stays small when it keeps none at all.
//
// The first `InlineCount` places are inside the pool; the others are in blocks from the heap, each one twice the size
// of the one before. The places that are free are chained, the last one freed first, so that taking and freeing a
// place cost the same however many the pool holds. A visit first gives the last block back to the heap while it is
// empty and the pool holds no more than half of the places before it: a pool that held many and then few visits few
// again, for the price of one visit of what it held, and one that goes to and fro across a block's edge, or fills and
// empties without being visited, does not allocate each time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Common {

/// Objects that never move from where they were built until they are erased. Building and erasing cost a constant;
/// visiting costs the capacity. `T` is of standard layout, so that an element leads back to its place at no cost.
template <class T, std::size_t InlineCount>
class InlinePool {
    static_assert(InlineCount > 0);

public:
    InlinePool() noexcept { chain(inline_, InlineCount); }
    InlinePool(const InlinePool&) = delete;
    InlinePool& operator=(const InlinePool&) = delete;
    ~InlinePool() {
        auto erase = [this](T& element) { this->erase(element); };
        visitAll(erase);
    }

    /// Builds a `T` in a free place; if that throws, or the pool cannot grow, nothing changes.
    template <class... Args>
    T& emplace(Args&&... args) {
        if (!free_)
            grow();
        Place& place = *free_;
        Place* const next = place.nextFree;
        ::new (static_cast<void*>(&place.element)) T(std::forward<Args>(args)...);
        place.used = true;
        free_ = next;
        ++size_;
        return place.element;
    }

    /// Ends an element of this pool and frees its place.
    void erase(T& element) noexcept {
        Place& place = placeOf(element);
        element.~T();
        place.used = false;
        place.nextFree = std::exchange(free_, &place);
        --size_;
    }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    /// The places that a visit reads: the inline ones and those of every block.
    std::size_t capacity() const noexcept { return (InlineCount << blockCount_ << 1) - InlineCount; }

    /// `visit(element)` for each element that the pool holds when its turn comes, in the order of the places: `visit`
    /// may build and erase elements meanwhile, and is then called for those built in places that it has yet to reach.
    template <class Visit>
    void forEach(Visit visit) {
        // No block is freed while another visit may be reading it.
        if (visits_ == 0)
            trim();
        struct Visiting {
            explicit Visiting(InlinePool& pool) noexcept : pool(pool) { ++pool.visits_; }
            Visiting(const Visiting&) = delete;
            ~Visiting() { --pool.visits_; }
            InlinePool& pool;
        } visiting(*this);
        visitAll(visit);
    }
    template <class Visit>
    void forEach(Visit visit) const {
        const_cast<InlinePool&>(*this).forEach([&visit](const T& element) { visit(element); });
    }

private:
    struct Place {
        Place() noexcept {}
        ~Place() {}

        union {
            T element;       ///< While `used`.
            Place* nextFree; ///< Otherwise.
        };
        bool used = false;
    };

    struct Block {
        explicit Block(std::size_t size) : places(std::make_unique<Place[]>(size)), count(size) {}

        bool holds(const Place& place) const noexcept {
            std::less<const Place*> before;
            return !before(&place, places.get()) && before(&place, places.get() + count);
        }

        std::unique_ptr<Place[]> places;
        std::size_t count;
        std::unique_ptr<Block> next;
    };

    /// A place and its element share their address: the element is a member of the union, which is the first member
    /// of a place of standard layout, so the three are pointer-interconvertible and the cast gives the place itself.
    static Place& placeOf(T& element) noexcept {
        static_assert(std::is_standard_layout_v<Place>, "an element is of standard layout");
        static_assert(offsetof(Place, element) == 0);
        return *reinterpret_cast<Place*>(std::addressof(element));
    }

    /// Puts the places on the chain of free ones so that the first is taken first.
    void chain(Place* places, std::size_t count) noexcept {
        for (std::size_t i = count; i-- > 0;)
            places[i].nextFree = std::exchange(free_, &places[i]);
    }

    /// Adds a block twice the size of the last one.
    void grow() {
        std::unique_ptr<Block>* last = &blocks_;
        std::size_t count = 2 * InlineCount;
        for (; *last; last = &(*last)->next)
            count = 2 * (*last)->count;
        *last = std::make_unique<Block>(count);
        chain((*last)->places.get(), count);
        ++blockCount_;
    }

    /// Frees the last block while it is empty and the pool holds no more than half of the places before it. It reads
    /// the places of the blocks it frees and the chain of free places, a few visits' worth at most.
    void trim() noexcept {
        while (blockCount_ > 0) {
            const std::size_t placesBefore = capacity() - (InlineCount << blockCount_);
            if (size_ > placesBefore / 2)
                return;
            std::unique_ptr<Block>* last = &blocks_;
            while ((*last)->next)
                last = &(*last)->next;
            const Block& block = **last;
            for (std::size_t i = 0; i < block.count; ++i)
                if (block.places[i].used)
                    return;
            for (Place** link = &free_; *link;) {
                if (block.holds(**link))
                    *link = (*link)->nextFree;
                else
                    link = &(*link)->nextFree;
            }
            last->reset();
            --blockCount_;
        }
    }

    template <class Visit>
    void visitAll(Visit& visit) {
        visitPlaces(inline_, InlineCount, visit);
        for (Block* block = blocks_.get(); block; block = block->next.get())
            visitPlaces(block->places.get(), block->count, visit);
    }

    template <class Visit>
    static void visitPlaces(Place* places, std::size_t count, Visit& visit) {
        for (std::size_t i = 0; i < count; ++i)
            if (places[i].used)
                visit(places[i].element);
    }

    Place inline_[InlineCount];
    std::unique_ptr<Block> blocks_;
    Place* free_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint16_t visits_ = 0;    ///< Visits in progress, one within another.
    std::uint8_t blockCount_ = 0; ///< The last block has `InlineCount << blockCount_` places.
};

} // namespace Common
