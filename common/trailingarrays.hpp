#pragma once

// Trailing arrays: one allocation that holds a head object, the count of its owners and arrays whose lengths are
// known only at run time, instead of an allocation for the head and one for each array. It exists for objects that
// are made by the thousand and own a few short lists: a value object with its arguments and its precedents, a leg's
// block of coupons. Each then costs one call to the allocator, one count of owners and no pointer between its parts,
// which for a book of swaps, its coupons in blocks, is memory saved against a shared allocation per coupon: the table
// of figures in docs/speed.md gives what a book of 10,000 takes (`buildSwapsFromCells/10000`).
//
//     return Common::TrailingArrays(Common::arrayOf<std::string>(names.size(), copyName))
//         .makeShared<Record>(otherArguments...);
//
// The arrays are built first, each in order from its first element, and handed to the head's constructor, as
// `TrailingArray`s, before its other arguments; the head keeps them as members. An exception from an element or from
// the head destroys what was built and releases the block, so nothing leaks.
//
// Invariant: every element of a `TrailingArray` is alive, in the block, while the head that holds it is; the head
// dies when its last owner goes, and its arrays with it. A weak owner keeps only the memory.
//
// Layout: the head sits, as `boost::allocate_shared` places it, in the block with the count of owners; the arrays
// follow in the order given, each aligned for its elements. The memory comes from the global `operator new` and goes
// back through the unsized `operator delete`, which every compiler declares, unless the block's maker names another
// source (`makeShared<Head, Blocks>`), such as the slabs of common/slab.hpp.

#include <boost/smart_ptr/make_shared_object.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Common {

/// One array of a block, owned by the head that it was handed to: it destroys its elements and never frees memory,
/// which belongs to the block. It must therefore not outlive the head. Moving it leaves an empty array. `name`, where
/// given, is the head's member that the array is for (`namedArrayOf`), so that a head whose arrays share a type of
/// element takes each only in its own place.
template <class T, auto name = nullptr>
class TrailingArray {
public:
    TrailingArray() = default;
    TrailingArray(TrailingArray&& other) noexcept
        : first_(std::exchange(other.first_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    /// The same elements, no longer named.
    template <auto otherName>
    requires(name == nullptr && otherName != nullptr) TrailingArray(TrailingArray<T, otherName>&& other)
    noexcept : first_(other.first_), size_(other.size_) {
        other.first_ = nullptr;
        other.size_ = 0;
    }
    TrailingArray& operator=(TrailingArray&&) = delete;
    ~TrailingArray() { std::destroy_n(first_, size_); }

    std::span<T> elements() const { return {first_, size_}; }
    T* data() const { return first_; }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) const { return first_[i]; }

private:
    template <class...>
    friend class TrailingArrays;
    template <class, auto>
    friend class TrailingArray;

    TrailingArray(T* first, std::size_t size) noexcept : first_(first), size_(size) {}

    T* first_ = nullptr;
    std::size_t size_ = 0;
};

/// An array of a block, of elements that need no destruction, held in 8 bytes rather than 16: its elements' distance
/// from itself and their number, for heads that hold many short arrays and are read by the thousand, where the head's
/// every byte counts. It is built in the head from the `TrailingArray` that the head was handed, whose elements lie
/// after it in the same block, and is neither copied nor moved.
template <class T>
class CompactArray {
    static_assert(std::is_trivially_destructible_v<T>, "a compact array destroys no element");

public:
    /// Fails with `std::length_error` beyond 4 GiB.
    template <auto name>
    CompactArray(
        TrailingArray<T, name>&& array) { // NOLINT(google-explicit-constructor): built from the head's arguments
        const auto here = reinterpret_cast<std::uintptr_t>(this);
        const auto first = reinterpret_cast<std::uintptr_t>(array.data());
        if (first < here || first - here > limit || array.size() > limit)
            throw std::length_error("an array too far or too long for a compact array");
        distance_ = static_cast<std::uint32_t>(first - here);
        size_ = static_cast<std::uint32_t>(array.size());
    }
    CompactArray(const CompactArray&) = delete;
    CompactArray& operator=(const CompactArray&) = delete;

    /// Found from this object's address as a number: the elements lie beyond this object, in the same block.
    const T* data() const noexcept {
        return std::launder(reinterpret_cast<const T*>(reinterpret_cast<std::uintptr_t>(this) + distance_));
    }
    std::size_t size() const noexcept { return size_; }
    std::span<const T> elements() const noexcept { return {data(), size()}; }
    const T& operator[](std::size_t i) const noexcept { return data()[i]; }

private:
    static constexpr std::uintptr_t limit = 0xFFFFFFFFu;

    std::uint32_t distance_ = 0;
    std::uint32_t size_ = 0;
};

/// What `uninitialisedArrayOf` asks for: elements left as default-initialisation leaves them.
struct Uninitialised {};

/// The description of one array: `count` elements of `T`, element `i` built from `make(i)`, aligned for `T` and at
/// least to `alignment`, handed to the head as a `TrailingArray<T, name>`.
template <class T, class Make, auto name = nullptr>
struct ArrayOf {
    using Element = T;
    static constexpr auto member = name;
    std::size_t count;
    Make make;
    std::size_t alignment = alignof(T);
};

template <class T, class Make>
ArrayOf<T, Make> arrayOf(std::size_t count, Make make) {
    return {count, std::move(make)};
}

/// The same, for the head's member `name` (a pointer to a member of the head or of a part of it), which a head takes
/// as a `TrailingArray<T, name>`: arrays given in another order than the head takes them do not compile.
template <auto name, class T, class Make>
ArrayOf<T, Make, name> namedArrayOf(std::size_t count, Make make) {
    return {count, std::move(make)};
}

/// Storage for other objects to be built in later: `count` elements of a trivial `T` (such as `std::byte`) that are
/// not written, the first aligned to `alignment`, which may be at most what the global `operator new` gives.
template <class T>
ArrayOf<T, Uninitialised> uninitialisedArrayOf(std::size_t count, std::size_t alignment = alignof(T)) {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
    return {count, {}, std::max(alignment, alignof(T))};
}

/// Where a block comes from unless its maker says otherwise: the general heap. A source of blocks has the same two
/// functions, or a `deallocate` that is also given the bytes that `allocate` was asked for, which the block then
/// keeps.
struct HeapBlocks {
    static void* allocate(std::size_t bytes) { return ::operator new(bytes); }
    static void deallocate(void* block) noexcept { ::operator delete(block); }
};

/// The arrays of one block, before it is made.
template <class... Arrays>
class TrailingArrays {
public:
    explicit TrailingArrays(Arrays... arrays) : arrays_(std::move(arrays)...) {
        std::size_t end = 0;
        std::size_t i = 0;
        const auto place = [&](const auto& array) {
            using T = typename std::remove_cvref_t<decltype(array)>::Element;
            static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the global operator new aligns no further");
            if (array.alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__ || (array.alignment & (array.alignment - 1)) != 0)
                throw std::invalid_argument("an array's alignment must be a power of two that operator new gives");
            // An array never needs more bytes than can be counted: a count that overflows fails as `new T[n]` would.
            if (array.count > (static_cast<std::size_t>(-1) / 2 - end) / sizeof(T))
                throw std::bad_array_new_length();
            alignment_ = std::max(alignment_, array.alignment);
            end = roundUp(end, array.alignment);
            offsets_[i++] = end;
            end += array.count * sizeof(T);
        };
        std::apply([&](const auto&... array) { (place(array), ...); }, arrays_);
        bytes_ = end;
    }

    /// The head, made as `Head(TrailingArray<T>..., args...)`, and its arrays in one block from `Blocks`, owned as a
    /// whole. The head is final: the arrays lie after it, and its compact arrays find them by their distance from
    /// themselves, which a class derived from the head, larger than it, would put in the wrong place.
    template <class Head, class Blocks = HeapBlocks, class... Args>
    boost::shared_ptr<Head> makeShared(Args&&... args) {
        static_assert(std::is_final_v<Head>, "the head of trailing arrays must be final");
        static_assert(alignof(Head) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the global operator new aligns no further");
        if (toldSizeBy<Blocks> && !BlockSize::fits(bytes_))
            throw std::bad_array_new_length();
        ArrayStorage storage{bytes_, alignment_};
        return boost::allocate_shared<Head>(Allocator<Head, Blocks>(storage), Build{this, &storage},
                                            std::forward<Args>(args)...);
    }

private:
    static std::size_t roundUp(std::size_t bytes, std::size_t alignment) {
        return (bytes + alignment - 1) / alignment * alignment;
    }

    /// Where the arrays go: the bytes after the head and its count of owners; `start` is set when the block is
    /// allocated.
    struct ArrayStorage {
        std::size_t bytes;
        std::size_t alignment;
        std::byte* start = nullptr;
    };

    /// Whether a source is told the size of the block that it gets back, which the block then keeps.
    template <class Blocks>
    static constexpr bool toldSizeBy = requires(void* block, std::size_t bytes) {
        Blocks::deallocate(block, bytes);
    };

    /// The size of a block's storage, which the block keeps where its source is to be told it: twice, in the copies of
    /// its allocator that `boost::allocate_shared` keeps between the head and the arrays, so in 8 bytes, which the
    /// storage of any block that its source can give fits (`fits`).
    struct BlockSize {
        static bool fits(std::size_t bytes) { return bytes <= 0xFFFFFFFFu; }
        std::uint32_t bytes = 0;
        std::uint32_t alignment = 1;
    };
    static_assert(sizeof(BlockSize) == 8, "a block's size is kept in one word");
    struct NoBlockSize {};

    /// What the allocator turns into the arrays, once the storage exists, just before the head is built.
    struct Build {
        TrailingArrays* arrays;
        const ArrayStorage* storage;
    };

    /// Builds the `I`th array in the storage; on an exception the elements built so far are destroyed.
    template <std::size_t I>
    auto build(std::byte* start) {
        auto& array = std::get<I>(arrays_);
        using T = typename std::remove_cvref_t<decltype(array)>::Element;
        T* const first = static_cast<T*>(static_cast<void*>(start + offsets_[I]));
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(array.make)>, Uninitialised>) {
            std::uninitialized_default_construct_n(first, array.count);
        } else {
            std::size_t built = 0;
            try {
                for (; built < array.count; ++built)
                    ::new (static_cast<void*>(first + built)) T(array.make(built));
            } catch (...) {
                std::destroy_n(first, built);
                throw;
            }
        }
        return TrailingArray<T, std::remove_cvref_t<decltype(array)>::member>(first, array.count);
    }

    /// Builds the arrays, in order, and then the head from them; an exception destroys the arrays already built.
    template <class Head, class... Args>
    void construct(Head* head, const ArrayStorage& storage, Args&&... args) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            // A braced list builds its elements from left to right.
            std::tuple<TrailingArray<typename Arrays::Element, Arrays::member>...> built{build<I>(storage.start)...};
            ::new (static_cast<void*>(head)) Head(std::move(std::get<I>(built))..., std::forward<Args>(args)...);
        }
        (std::index_sequence_for<Arrays...>());
    }

    /// Gives `boost::allocate_shared` its one allocation, the object with its count of owners followed by the storage,
    /// and builds the head through `construct`, which is how `allocate_shared` builds its object. The storage's start
    /// is left in the `ArrayStorage`, which is read only while the block is made; the copy that the block keeps for
    /// giving it back knows its size where its source is to be told it.
    template <class T, class Blocks>
    class Allocator {
    public:
        using value_type = T;
        template <class U>
        struct rebind {
            using other = Allocator<U, Blocks>;
        };

        explicit Allocator(ArrayStorage& storage) noexcept : storage_(&storage) {
            if constexpr (toldSize)
                size_ = {static_cast<std::uint32_t>(storage.bytes), static_cast<std::uint32_t>(storage.alignment)};
        }
        template <class U>
        Allocator(const Allocator<U, Blocks>& other) noexcept : storage_(other.storage_), size_(other.size_) {}

        T* allocate(std::size_t count) {
            if (count != 1)
                throw std::bad_alloc();
            const std::size_t head = roundUp(sizeof(T), storage_->alignment);
            auto* const block = static_cast<std::byte*>(Blocks::allocate(head + storage_->bytes));
            storage_->start = block + head;
            return static_cast<T*>(static_cast<void*>(block));
        }
        void deallocate(T* block, std::size_t) noexcept {
            if constexpr (toldSize)
                Blocks::deallocate(static_cast<void*>(block), roundUp(sizeof(T), size_.alignment) + size_.bytes);
            else
                Blocks::deallocate(static_cast<void*>(block));
        }

        template <class Head, class... Args>
        void construct(Head* head, Build build, Args&&... args) {
            build.arrays->construct(head, *build.storage, std::forward<Args>(args)...);
        }

        template <class U>
        bool operator==(const Allocator<U, Blocks>&) const noexcept {
            return true;
        }

    private:
        template <class, class>
        friend class Allocator;

        static constexpr bool toldSize = toldSizeBy<Blocks>;

        ArrayStorage* storage_; ///< Only while the block is made.
        [[no_unique_address]] std::conditional_t<toldSize, BlockSize, NoBlockSize> size_{};
    };

    std::tuple<Arrays...> arrays_;
    std::array<std::size_t, sizeof...(Arrays)> offsets_{}; ///< Where each array begins in the storage.
    std::size_t bytes_ = 0;
    std::size_t alignment_ = 1;
};

} // namespace Common
