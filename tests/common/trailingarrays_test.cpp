/*
 * Builds head objects whose arrays share one reference-counted block with them, and checks the
 * order of building, lifetime, alignment and release of that block. A test describes its arrays
 * with `arrayOf` or a variant of it, gathers them in `TrailingArrays`, and calls `makeShared`,
 * which gives the head's constructor the arrays first and the call's own arguments after them.
 * Lifetimes are read from static counters and static lists of blocks, so what one test leaves
 * there is seen by the next unless it is reset. Failures are provoked in an element, in the head,
 * by an impossible count and by a refused alignment.
 */
#include "common/trailingarrays.hpp"
#include "tests/common/counted.hpp"

#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The pointers are read through `get`: this program links no handler of Boost's assertions.

namespace Common {
namespace {

using Testing::Counted;

// The counters of `Counted` are static and outlive a test, so they are reset before each one.
// `Head::live` is not reset here: it returns to zero only because each test lets its heads go
// before it ends.
class CountingElements : public testing::Test {
protected:
    void SetUp() override { Counted::reset(); }
};

/// A head with two arrays, which it keeps; it notes its own life, and may refuse to be built.
struct Head final {
    static inline int live = 0;

    Head(TrailingArray<Counted> first, TrailingArray<std::string> second, std::string name, bool fail)
        : first(std::move(first)), second(std::move(second)), name(std::move(name)) {
        // Throws before the count goes up: a constructor that throws gets no destructor call for
        // its object, so counting first would leave `live` one too high for good. The members
        // built above are still destroyed.
        if (fail)
            throw std::runtime_error("head failed");
        ++live;
    }
    ~Head() { --live; }

    TrailingArray<Counted> first;
    TrailingArray<std::string> second;
    std::string name;
};

// Element `i` of the first array holds `10 * i` and text `i` has `20 + i` characters, so a test
// can tell from a value which element it reads: 20 is the third, and 21 characters the second
// text.
boost::shared_ptr<Head> makeHead(std::size_t counted, std::size_t texts, bool failingHead = false) {
    return TrailingArrays(arrayOf<Counted>(counted, [](std::size_t i) { return Counted(10 * static_cast<int>(i)); }),
                          arrayOf<std::string>(texts, [](std::size_t i) { return std::string(i + 20, 'a'); }))
        .makeShared<Head>("head", failingHead);
}

TEST_F(CountingElements, TheElementsAreBuiltInOrderAndLiveAsLongAsTheHead) {
    auto head = makeHead(3, 2);
    ASSERT_EQ(Counted::live, 3);
    ASSERT_EQ(Head::live, 1);
    std::vector<int> values;
    for (const Counted& element : head.get()->first.elements())
        values.push_back(element.value);
    EXPECT_EQ(values, (std::vector<int>{0, 10, 20}));
    ASSERT_EQ(head.get()->second.size(), 2u);
    EXPECT_EQ(head.get()->second[1], std::string(21, 'a'));
    EXPECT_EQ(head.get()->name, "head");

    // Any owner keeps the whole block; a weak owner keeps none of its objects.
    const boost::shared_ptr<const Counted> element(head, &head.get()->first[2]);
    // The pointer above shares the head's count of owners while pointing at an element, so after
    // the reset below it is the one owner left. The weak pointer adds none, which lets it report
    // whether the head is still there.
    const boost::weak_ptr<Head> watcher = head;
    head.reset();
    EXPECT_EQ(Counted::live, 3);
    EXPECT_EQ(element.get()->value, 20);
    EXPECT_FALSE(watcher.expired());
    EXPECT_EQ(Counted::built, 3);
}

TEST_F(CountingElements, TheLastOwnerDestroysTheHeadAndEveryElement) {
    // Declared outside the inner scope so that it outlives the last owner and can be asked
    // afterwards.
    boost::weak_ptr<Head> watcher;
    {
        const auto head = makeHead(4, 3);
        watcher = head;
    }
    EXPECT_TRUE(watcher.expired());
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(Head::live, 0);
}

TEST_F(CountingElements, AFailureWhileBuildingDestroysWhatWasBuilt) {
    // Under the sanitizers, a block that is not released shows as a leak.
    const struct {
        // The index of the element that fails: of five, the first, one in the middle and the last.
        // With no value, every element is built and the failure is left to the head.
        std::optional<int> failingElement;
        bool failingHead;
        const char* message;
    } cases[] = {
        {0, false, "element failed"},
        {2, false, "element failed"},
        {4, false, "element failed"},
        {std::nullopt, true, "head failed"},
    };
    for (const auto& [failingElement, failingHead, message] : cases) {
        Counted::built = 0;
        Counted::failAt = failingElement;
        try {
            // The result is dropped: if nothing throws, the head dies at the end of this statement
            // and the next line reports the missing failure, without ending the loop.
            makeHead(5, 4, failingHead);
            ADD_FAILURE() << "no failure for " << message;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), message);
        }
        EXPECT_EQ(Counted::live, 0) << message;
        EXPECT_EQ(Head::live, 0) << message;
    }
}

TEST_F(CountingElements, ArraysMayBeEmpty) {
    const auto head = makeHead(0, 0);
    EXPECT_TRUE(head.get()->first.elements().empty());
    EXPECT_TRUE(head.get()->second.elements().empty());
    EXPECT_EQ(head.get()->name, "head");
}

TEST_F(CountingElements, ACountThatCannotBeAllocatedFailsBeforeAnythingIsBuilt) {
    // The count itself fits `std::size_t`, but the bytes do not: at 4 bytes an element and 64-bit
    // sizes, 2^63 - 1 elements would need 2^65 - 4 bytes. The exact exception type matters, since
    // a plain `std::bad_alloc` from a failed allocation would not satisfy the check.
    const auto make = [] {
        // Only one array comes from the block; the head's second parameter is filled by the empty
        // `TrailingArray` passed as an ordinary argument.
        return TrailingArrays(arrayOf<Counted>(std::numeric_limits<std::size_t>::max() / 2,
                                               [](std::size_t) { return Counted(0); }))
            .makeShared<Head>(TrailingArray<std::string>(), "head", false);
    };
    EXPECT_THROW(make(), std::bad_array_new_length);
    EXPECT_EQ(Counted::built, 0);
}

/// A head over arrays of differently aligned elements, each starting on a byte that its type does not align.
struct Mixed final {
    Mixed(TrailingArray<char> chars, TrailingArray<double> doubles, TrailingArray<std::byte> storage,
          TrailingArray<long double> wide)
        : chars(std::move(chars)), doubles(std::move(doubles)), storage(std::move(storage)), wide(std::move(wide)) {}

    TrailingArray<char> chars;
    TrailingArray<double> doubles;
    TrailingArray<std::byte> storage;
    TrailingArray<long double> wide;
};

bool alignedTo(const void* address, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(address) % alignment == 0;
}

TEST(TrailingArrays, EachArrayIsAlignedForItsElementsAndNoneOverlaps) {
    // Twenty lengths take the end of the chars through every remainder for alignments up to 16. If
    // the chars start on a multiple of 8, five of them end 5 bytes past it, and the doubles must
    // skip 3. The three bytes of storage likewise push the last array off its alignment.
    for (std::size_t chars = 0; chars < 20; ++chars) {
        const auto mixed = TrailingArrays(arrayOf<char>(chars, [](std::size_t) { return 'c'; }),
                                          arrayOf<double>(3, [](std::size_t i) { return 0.5 * i; }),
                                          uninitialisedArrayOf<std::byte>(3, alignof(void*)),
                                          arrayOf<long double>(2, [](std::size_t) { return 1.0L; }))
                               .makeShared<Mixed>();
        EXPECT_TRUE(alignedTo(mixed.get()->doubles.data(), alignof(double)));
        EXPECT_TRUE(alignedTo(mixed.get()->storage.data(), alignof(void*)));
        EXPECT_TRUE(alignedTo(mixed.get()->wide.data(), alignof(long double)));
        // Equality is allowed, as an array may start right where the one before ends. The casts
        // give both sides one type, and keep a failed check from printing the chars as a string
        // that has no terminator.
        EXPECT_LE(static_cast<const void*>(mixed.get()->chars.data() + chars),
                  static_cast<const void*>(mixed.get()->doubles.data()));
        EXPECT_LE(static_cast<const void*>(mixed.get()->doubles.data() + 3),
                  static_cast<const void*>(mixed.get()->storage.data()));
        EXPECT_LE(static_cast<const void*>(mixed.get()->storage.data() + 3),
                  static_cast<const void*>(mixed.get()->wide.data()));
        // Read once every array is built, so a later array written over this one would show. 0.5 *
        // 2 is exact in binary, so plain equality holds.
        EXPECT_EQ(mixed.get()->doubles[2], 1.0);
        EXPECT_EQ(mixed.get()->wide[1], 1.0L);
    }
}

/// A source of blocks that notes what it gives and what it is given back.
struct NotedBlocks {
    // Static because `makeShared` is given the source as a type, with no object to hold the notes.
    // The addresses are only compared once their blocks are gone, not followed.
    static inline std::vector<std::pair<void*, std::size_t>> given;
    static inline std::vector<std::pair<void*, std::size_t>> back;

    static void* allocate(std::size_t bytes) {
        void* const block = ::operator new(bytes);
        given.emplace_back(block, bytes);
        return block;
    }
    static void deallocate(void* block, std::size_t bytes) noexcept {
        back.emplace_back(block, bytes);
        ::operator delete(block);
    }
};

// A block from another source holds the head and every array, and goes back to that source, with the size it was
// asked for, when its last owner goes, or when the head fails to be built.
TEST_F(CountingElements, ABlockFromAnotherSourceGoesBackToItWithItsSize) {
    // The lists outlast the test, so a repeated run in the same process would otherwise start with
    // old entries.
    NotedBlocks::given.clear();
    NotedBlocks::back.clear();
    const auto make = [](bool fail) {
        return TrailingArrays(arrayOf<Counted>(5, [](std::size_t i) { return Counted(static_cast<int>(i)); }),
                              arrayOf<std::string>(2, [](std::size_t) { return std::string(40, 'b'); }))
            .makeShared<Head, NotedBlocks>("head", fail);
    };
    {
        auto head = make(false);
        ASSERT_EQ(NotedBlocks::given.size(), 1u);
        const auto [block, bytes] = NotedBlocks::given.front();
        const auto* const start = static_cast<const std::byte*>(block);
        const auto* const end = start + bytes;
        // The head's `+ 1` and the arrays' `+ 5` and `+ 2` are one past their last objects, which
        // is why a pointer equal to `end` still counts as inside. The offsets must match the
        // counts given in `make`.
        for (const void* inside : {static_cast<const void*>(head.get()), static_cast<const void*>(head.get() + 1),
                                   static_cast<const void*>(head.get()->first.data() + 5),
                                   static_cast<const void*>(head.get()->second.data() + 2)})
            EXPECT_TRUE(start <= inside && inside <= end);
        EXPECT_EQ(head.get()->first[4].value, 4);
        EXPECT_TRUE(NotedBlocks::back.empty());
    }
    // Compares address and size pair by pair, in order. That works because the first block is back
    // before the second is asked for.
    ASSERT_EQ(NotedBlocks::back, NotedBlocks::given);
    EXPECT_THROW(make(true), std::runtime_error);
    // The second entry shows that the failing head did get a block, so the comparison below covers
    // its return too.
    ASSERT_EQ(NotedBlocks::given.size(), 2u);
    EXPECT_EQ(NotedBlocks::back, NotedBlocks::given);
    EXPECT_EQ(Counted::live, 0);
}

/// A head that holds its arrays in 8 bytes each.
struct CompactHead final {
    CompactHead(TrailingArray<std::uint16_t> shorts, TrailingArray<double> doubles, TrailingArray<double> none)
        : shorts(std::move(shorts)), doubles(std::move(doubles)), none(std::move(none)) {}

    CompactArray<std::uint16_t> shorts;
    CompactArray<double> doubles;
    CompactArray<double> none;
};

TEST(TrailingArrays, ACompactArrayReadsTheElementsOfItsArrayInEightBytes) {
    static_assert(sizeof(CompactArray<double>) == 8);
    // Odd counts of 2-byte elements end off an 8-byte boundary: 7 take 14 bytes, so the doubles
    // need padding, while 1000 take 2000 and need none. With 0 the shorts are empty but the
    // doubles still have one element.
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
        const auto head =
            TrailingArrays(arrayOf<std::uint16_t>(count, [](std::size_t i) { return static_cast<std::uint16_t>(i); }),
                           arrayOf<double>(count + 1, [](std::size_t i) { return 0.25 * static_cast<double>(i); }),
                           arrayOf<double>(0, [](std::size_t) { return 1.0; }))
                .makeShared<CompactHead>();
        const CompactHead& compact = *head.get();
        ASSERT_EQ(compact.shorts.size(), count);
        ASSERT_EQ(compact.doubles.size(), count + 1);
        EXPECT_TRUE(compact.none.elements().empty());
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(compact.shorts[i], i);
        for (std::size_t i = 0; i <= count; ++i)
            EXPECT_EQ(compact.doubles.elements()[i], 0.25 * static_cast<double>(i));
        EXPECT_TRUE(alignedTo(compact.doubles.data(), alignof(double)));
    }
}

/// A head whose two arrays of one type of element are each named for its member.
struct NamedHead final {
    struct Columns {
        CompactArray<double> low;
        CompactArray<double> high;
    };
    // The member pointer is part of each parameter's type, so two arrays of doubles cannot be
    // swapped unnoticed; the static assertions in the test below hold this at compile time.
    NamedHead(TrailingArray<double, &Columns::low> low, TrailingArray<double, &Columns::high> high)
        : columns{.low = std::move(low), .high = std::move(high)} {}

    Columns columns;
};

TEST(TrailingArrays, NamedArraysReachTheirOwnMembersOnly) {
    using Low = TrailingArray<double, &NamedHead::Columns::low>;
    using High = TrailingArray<double, &NamedHead::Columns::high>;
    static_assert(std::is_constructible_v<NamedHead, Low, High>);
    static_assert(!std::is_constructible_v<NamedHead, High, Low>);
    static_assert(!std::is_constructible_v<NamedHead, TrailingArray<double>, TrailingArray<double>>);
    const auto head =
        TrailingArrays(namedArrayOf<&NamedHead::Columns::low, double>(1, [](std::size_t) { return 1.0; }),
                       namedArrayOf<&NamedHead::Columns::high, double>(2, [](std::size_t) { return 2.0; }))
            .makeShared<NamedHead>();
    // The arrays differ in both length and value, so a mix-up of the two would show here.
    EXPECT_EQ(head.get()->columns.low.elements().size(), 1u);
    EXPECT_EQ(head.get()->columns.high[1], 2.0);
}

TEST(TrailingArrays, AnAlignmentBeyondOperatorNewIsRefused) {
    // 3 is no power of two, hence no alignment at all; the other is a valid one, but twice what
    // plain `operator new` promises, such as 32 where that is 16. The refusal comes before any
    // call to `makeShared`.
    for (const std::size_t alignment : {std::size_t{3}, std::size_t{2 * __STDCPP_DEFAULT_NEW_ALIGNMENT__}})
        EXPECT_THROW(TrailingArrays(uninitialisedArrayOf<std::byte>(8, alignment)), std::invalid_argument);
}

} // namespace
} // namespace Common
