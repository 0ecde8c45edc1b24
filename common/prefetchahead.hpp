#pragma once

#include "common/prefetch.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Common {

/// Prefetching ahead over a sequence of pointers. Each element is handed out in order, and as it is, the memory of the
/// elements further on is asked for, so that the waits for objects that are not in the cache overlap the work on the
/// ones before them instead of following it: a book of instruments that outgrows the cache is valued so. It changes
/// nothing but when memory arrives.
///
/// The memory is asked for in steps, an element apart, as each step needs what the one before brought: the loop asks
/// for an element's first `sizeof(Element)` bytes; one element later the first step of its class's chain
/// (`ChainAhead`) names what its use reads through those bytes; one element later the second names what it reads
/// through what the first named, and so on, the last step a few elements before the element's turn, whose requests may
/// wait for the middle of the next valuation (`MemoryAheadThrough::leave`). An object whose use reads what never moves
/// names it once, where it is made (`LinesRead`), and a step asks for it in one call. A class makes its chain known for
/// itself and the classes derived from it (`ChainsAhead`), and the loop looks the chain up once for each run of
/// elements of one class. An element of a class without a chain is asked for its own bytes only; an empty pointer is
/// handed out as it is and nothing is asked for it.

/// From this many elements on, a loop over objects asks for the memory of those further on: what fewer objects read
/// stays mostly in the processor's cache from one pass to the next, and asking would cost more than it saves.
inline constexpr std::size_t askedAheadFrom = 2048;

namespace detail {

/// Stretches of cache lines, each a line's address with, in its low bits, the count of its lines (1 to
/// `linesAskedAtOnce`) and whether another stretch follows it (`moreFollow`); a null stretch asks for nothing.
inline constexpr std::size_t linesAskedAtOnce = 16;
inline constexpr std::uintptr_t moreFollow = 2 * linesAskedAtOnce;
static_assert(2 * moreFollow <= cacheLineBytes);

/// Asks for the cache line that holds an address.
using LineRequest = void (*)(std::uintptr_t);

/// Asks for the lines of the stretches from `stretch` on, up to a null one or the last, which says that none follows
/// (as the last that fits in a list does): a request at a fixed distance from one address each, an instruction, after
/// one jump a stretch, which also tells whether another follows and whether there is any. A book asks for a few dozen
/// lines a swap in a few stretches: a loop of a request, an addition and a test for each line cost it a tenth of the
/// swap's instructions, and a test for the end of the stretches and one for none, besides the jump, a tenth of the
/// rest. The jumps go through one table of addresses, by the stretch's low bits, for every stretch: a switch for each,
/// as the compiler makes it, takes two instructions more a stretch, to find its own table and to turn the table's
/// relative offset into an address. The values that the low bits never hold ask for the most lines, so that the jump
/// needs no test of its range. The compiler inlines no function that takes the addresses of its labels, and a list's
/// requests cost it a call, which the chain's last step makes as its last. `request` asks for one line: the
/// processor's request, or a test's record of the lines asked for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
template <LineRequest request = &prefetchLine<0>>
void askStretches(const std::uintptr_t* stretch) {
    static_assert(2 * moreFollow == 64 && linesAskedAtOnce == 16, "the table below lists every value of the low bits");
    static const void* const jumps[2 * moreFollow] = {
        &&none,   &&last1,  &&last2,  &&last3,  &&last4,  &&last5,  &&last6,  &&last7,  &&last8,  &&last9,  &&last10,
        &&last11, &&last12, &&last13, &&last14, &&last15, &&last16, &&last16, &&last16, &&last16, &&last16, &&last16,
        &&last16, &&last16, &&last16, &&last16, &&last16, &&last16, &&last16, &&last16, &&last16, &&last16, &&none,
        &&more1,  &&more2,  &&more3,  &&more4,  &&more5,  &&more6,  &&more7,  &&more8,  &&more9,  &&more10, &&more11,
        &&more12, &&more13, &&more14, &&more15, &&more16, &&more16, &&more16, &&more16, &&more16, &&more16, &&more16,
        &&more16, &&more16, &&more16, &&more16, &&more16, &&more16, &&more16, &&more16, &&more16,
    };
    constexpr std::uintptr_t line = cacheLineBytes;
    std::uintptr_t first = *stretch;
    goto* jumps[first & (2 * moreFollow - 1)];
more16:
    request(first + 15 * line);
more15:
    request(first + 14 * line);
more14:
    request(first + 13 * line);
more13:
    request(first + 12 * line);
more12:
    request(first + 11 * line);
more11:
    request(first + 10 * line);
more10:
    request(first + 9 * line);
more9:
    request(first + 8 * line);
more8:
    request(first + 7 * line);
more7:
    request(first + 6 * line);
more6:
    request(first + 5 * line);
more5:
    request(first + 4 * line);
more4:
    request(first + 3 * line);
more3:
    request(first + 2 * line);
more2:
    request(first + line);
more1:
    request(first);
    first = *++stretch;
    goto* jumps[first & (2 * moreFollow - 1)];
last16:
    request(first + 15 * line);
last15:
    request(first + 14 * line);
last14:
    request(first + 13 * line);
last13:
    request(first + 12 * line);
last12:
    request(first + 11 * line);
last11:
    request(first + 10 * line);
last10:
    request(first + 9 * line);
last9:
    request(first + 8 * line);
last8:
    request(first + 7 * line);
last7:
    request(first + 6 * line);
last6:
    request(first + 5 * line);
last5:
    request(first + 4 * line);
last4:
    request(first + 3 * line);
last3:
    request(first + 2 * line);
last2:
    request(first + line);
last1:
    request(first);
none:
    return;
}
#pragma GCC diagnostic pop

/// Asks for the lines that hold the `bytes` bytes from `start`, a size that the compiler knows: a request every line's
/// length from `start` and one for the last byte, which meet every line of the bytes and no other, with no branch.
template <std::size_t bytes, LineRequest request = &prefetchLine<0>>
void askBytes(const void* start) {
    static_assert(bytes > 0);
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    [begin]<std::size_t... k>(std::index_sequence<k...>) {
        (request(begin + k * cacheLineBytes), ...);
    }
    (std::make_index_sequence<(bytes + cacheLineBytes - 1) / cacheLineBytes>());
    request(begin + bytes - 1);
}

/// Asks for the lines that hold the `bytes` bytes after `asked`, whose line has been asked for: a request every
/// line's length from `asked`, each in the line after the one before, while they stay within the bytes, and one for
/// the last byte, which meet every line of the bytes beyond the one asked for, and no line past them, with no branch.
template <std::size_t bytes, LineRequest request = &prefetchLine<0>>
void askBytesAfter(const void* asked) {
    static_assert(bytes > 0);
    const auto begin = reinterpret_cast<std::uintptr_t>(asked);
    [begin]<std::size_t... k>(std::index_sequence<k...>) {
        (request(begin + (k + 1) * cacheLineBytes), ...);
    }
    (std::make_index_sequence<(bytes - 1) / cacheLineBytes>());
    request(begin + bytes);
}

/// The element that a raw or smart pointer points to, null for none, with no check.
template <class Pointer>
auto addressOf(const Pointer& pointer) {
    if constexpr (std::is_pointer_v<Pointer>)
        return pointer;
    else
        return pointer.get();
}

/// Whether a step's requests may wait for the next valuation (`MemoryAheadThrough::leave`): only where the thread's
/// storage is the system's own, reached at an offset from the thread's register. Where the compiler emulates it, as
/// GCC does for Windows, each reach of the slot below is a call of its run-time library, a few of them a swap, which
/// would cost more than the wait saves: there a step asks at once, as the loop's other steps do.
#if defined(_WIN32)
inline constexpr bool requestsMayWait = false;
#else
inline constexpr bool requestsMayWait = true;
#endif

/// What a step of a loop over objects left to be asked within the next valuation (`MemoryAheadThrough::leave`): a list
/// of stretches and the call that asks for its lines, none while `ask` is null. One for each thread, so that loops on
/// several threads leave each other nothing; on ELF systems in the thread's static block, which the code reaches at an
/// offset from the thread's register, with no call.
struct LeftAhead {
    const std::uintptr_t* stretches = nullptr;
    void (*ask)(const std::uintptr_t*) = nullptr;
};
#if defined(__ELF__)
#define ZANTOR_LEFT_AHEAD_TLS __attribute__((tls_model("initial-exec")))
#else
#define ZANTOR_LEFT_AHEAD_TLS
#endif
inline constinit thread_local LeftAhead leftAhead ZANTOR_LEFT_AHEAD_TLS{};
#undef ZANTOR_LEFT_AHEAD_TLS

/// Asks for what was left, then leaves `now` in its place: apart, so that a step that leaves where nothing is left, as
/// along a book, keeps no registers for a call.
[[gnu::noinline]] inline void askLeftAndLeave(LeftAhead now) {
    LeftAhead& left = leftAhead;
    left.ask(left.stretches);
    left = now;
}

/// Leaves the stretches from `stretches` to be asked for through `request`, once what was left before is asked.
template <LineRequest request>
void leaveStretches(const std::uintptr_t* stretches) {
    if constexpr (!requestsMayWait) {
        askStretches<request>(stretches);
        return;
    }
    LeftAhead& left = leftAhead;
    if (left.ask) [[unlikely]]
        return askLeftAndLeave({stretches, &askStretches<request>});
    left = {stretches, &askStretches<request>};
}

/// The first line of the `bytes` bytes from `start`, and the number of lines that hold them.
inline std::pair<std::uintptr_t, std::size_t> linesHolding(const void* start, std::size_t bytes) {
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = begin & ~(cacheLineBytes - 1);
    return {first, bytes == 0 ? 0 : (begin + bytes - 1 - first) / cacheLineBytes + 1};
}

} // namespace detail

/// The memory that a use of one object reads, as a few stretches of whole cache lines, named once where the object
/// is made from what it keeps, so that a loop over many such objects asks for it in one call and no second
/// description of the use stands beside the use. There are at most `capacity` stretches of at most `linesPerStretch`
/// lines each: what no longer fits is not asked for, so that what every use reads is best named first. An object whose
/// parts each name their memory so, as a swap's legs' records do, keeps their lists one after the other in one list
/// of its own (`append`), which a loop asks for in one call, with no loop over the parts.
template <std::size_t stretches>
class LinesReadUpTo {
public:
    static constexpr std::size_t capacity = stretches;
    /// A longer stretch is named in parts. Its lines, and whether another follows, are kept in the low bits of its
    /// first line's address.
    static constexpr std::size_t linesPerStretch = detail::linesAskedAtOnce;

    struct Stretch {
        std::uintptr_t first; ///< The address of its first line.
        std::size_t lines;
    };

    /// Adds the lines that hold the `bytes` bytes from `start`, none for no bytes, joined to the last stretch where
    /// they overlap it or follow it.
    void add(const void* start, std::size_t bytes) {
        auto [first, lines] = detail::linesHolding(start, bytes);
        if (lines == 0 || first == 0)
            return;
        std::uintptr_t end = first + lines * cacheLineBytes;
        std::size_t k = size();
        if (k > 0) {
            const Stretch last = (*this)[k - 1];
            const std::uintptr_t lastEnd = last.first + last.lines * cacheLineBytes;
            if (first >= last.first && first <= lastEnd) {
                first = last.first;
                end = std::max(end, lastEnd);
                --k;
            }
        }
        for (; first < end && k < capacity; ++k) {
            const std::size_t taken = std::min<std::size_t>((end - first) / cacheLineBytes, linesPerStretch);
            if (k > 0)
                stretches_[k - 1] |= detail::moreFollow;
            stretches_[k] = first | taken;
            first += taken * cacheLineBytes;
        }
    }
    /// Every element of `elements`.
    template <class T>
    void add(std::span<T> elements) {
        add(elements.data(), elements.size_bytes());
    }
    /// The first `sizeof(T)` bytes of `*object`; nothing if `object` is null.
    template <class T>
    void add(const T* object) {
        if (object)
            add(object, sizeof(T));
    }
    /// The stretches of `lines` after the last, as they are, each a stretch of its own, while they fit: the lines
    /// asked for, and their order, are those of asking for this list and then for `lines`.
    template <std::size_t otherStretches>
    void append(const LinesReadUpTo<otherStretches>& lines) {
        std::size_t k = size();
        for (std::size_t j = 0; j < lines.size() && k < capacity; ++j, ++k) {
            if (k > 0)
                stretches_[k - 1] |= detail::moreFollow;
            stretches_[k] = lines.stretches_[j] & ~detail::moreFollow;
        }
    }

    std::size_t size() const {
        return static_cast<std::size_t>(std::ranges::find(stretches_, std::uintptr_t{0}) - stretches_.begin());
    }
    Stretch operator[](std::size_t k) const {
        return {stretches_[k] & ~(cacheLineBytes - 1), stretches_[k] & (detail::moreFollow - 1)};
    }

    /// Asks for every line named, through `request` (the processor's, or a test's record). The low bits that count a
    /// stretch's lines and say whether another follows stay in the address asked for, which they leave in the same
    /// line.
    template <detail::LineRequest request = &detail::prefetchLine<0>>
    void ask() const {
        detail::askStretches<request>(stretches_.data());
    }
    /// Leaves every line named to be asked for within the next valuation (`askWhatIsLeft`), through `request`. The
    /// list must stay where it is until then.
    template <detail::LineRequest request = &detail::prefetchLine<0>>
    void leave() const {
        detail::leaveStretches<request>(stretches_.data());
    }

private:
    template <std::size_t>
    friend class LinesReadUpTo;

    /// Null past the last.
    std::array<std::uintptr_t, capacity> stretches_{};
};

/// What one object names, such as a leg's record.
using LinesRead = LinesReadUpTo<4>;

/// What a step of a chain asks for through: each line through `request`, the processor's request or, in a test, a
/// record of the lines asked for.
template <detail::LineRequest request>
class MemoryAheadThrough {
public:
    /// The first `sizeof(T)` bytes of `*object`; nothing if `object` is null.
    template <class T>
    void ask(const T* object) {
        if (object)
            detail::askBytes<sizeof(T), request>(object);
    }
    /// The first `bytes` bytes of `*object` only, where a use reads no further; nothing if `object` is null.
    template <std::size_t bytes, class T>
    void askStart(const T* object) {
        if (object)
            detail::askBytes<bytes, request>(object);
    }
    /// The bytes of `*object` beyond its first `sizeof(Base)` and up to its first `end`, where a use reads no further,
    /// which a loop over elements of its base `Base` has asked for already where the base lies at its start (and all
    /// of its first `end` where it does not).
    template <class Base, std::size_t end, class T>
    void askBeyond(const T* object) {
        static_assert(std::is_base_of_v<Base, T> && end > sizeof(Base) && end <= sizeof(T));
        if (!object)
            return;
        if (static_cast<const void*>(static_cast<const Base*>(object)) == static_cast<const void*>(object))
            detail::askBytesAfter<end - sizeof(Base), request>(reinterpret_cast<const char*>(object) + sizeof(Base) -
                                                               1);
        else
            detail::askBytes<end, request>(object);
    }
    /// What an object named where it was made.
    template <std::size_t stretches>
    void ask(const LinesReadUpTo<stretches>& lines) {
        lines.template ask<request>();
    }
    /// The same, left to be asked for within the next valuation that the loop hands out, at its point that asks for
    /// what is left (`askWhatIsLeft`), or by the loop before it hands out the one after; `lines` must stay where they
    /// are until the loop ends. What was left before and is not yet asked for is asked for first: along a run of one
    /// class the loop leaves that to the step, which must then leave at each of its calls or at none. A loop's
    /// requests at one position go out together, and a core keeps only a dozen or so in flight: the last step's,
    /// asked for in the middle of a valuation, no longer hold that valuation up behind the burst, and still come a
    /// valuation and a half before their own element's turn.
    template <std::size_t stretches>
    void leave(const LinesReadUpTo<stretches>& lines) {
        lines.template leave<request>();
    }
};

/// Asks for what a step of a loop over objects left to be asked within this valuation (`MemoryAheadThrough::leave`),
/// if anything: a point about half way through a valuation that a loop over a book may hand out. Outside such a loop,
/// a load and a test.
inline void askWhatIsLeft() {
    if constexpr (!detail::requestsMayWait)
        return;
    detail::LeftAhead& left = detail::leftAhead;
    if (const auto ask = left.ask) {
        left.ask = nullptr;
        ask(left.stretches);
    }
}

/// What a step of a chain asks for through: the processor.
class MemoryAhead : public MemoryAheadThrough<&detail::prefetchLine<0>> {};

/// What a use of an object of a class derived from `Base` reads, in steps an element apart: the loop asks for the
/// object's first `sizeof(Base)` bytes; an element later it calls the first step, which names what the use reads
/// through those bytes; an element later the second, which names what the use reads through what the first named; and
/// so on. A chain has at most `depth` steps, and the loop asks for an element's own bytes `depth + lead` elements
/// before its turn, so that the last step comes `lead` elements before it whatever the chain.
///
/// At each position every step is due, each for another element. Where those elements are of one chain, as along a
/// run of elements of one class, the loop takes them all in one call (`together`), in which the compiler sees every
/// step's body, rather than in a call for each step: a book of swaps spends on each call and its arguments as much as
/// on the requests that a step makes.
template <class Base>
class ChainAhead {
public:
    /// The steps of the deepest chain; one more makes every loop ask an element further ahead.
    static constexpr std::size_t depth = 2;
    /// The elements valued between an element's last step and its turn, while what the step asked for arrives.
    static constexpr std::size_t lead = 2;
    using Step = void (*)(const Base&, MemoryAhead&);

    /// An element, one for each step in `Together`.
    template <std::size_t>
    using ElementAt = const Base&;

private:
    template <std::size_t... k>
    static auto togetherOf(std::index_sequence<k...>) -> void (*)(ElementAt<k>...);

public:
    /// Takes step `k` of the chain for its `k`-th element, for each `k` from 0 to `depth - 1`.
    using Together = decltype(togetherOf(std::make_index_sequence<depth>()));

    template <class... Steps>
    constexpr explicit ChainAhead(Together together, Steps... steps) : together_(together), steps_{steps...} {
        static_assert(sizeof...(Steps) > 0 && sizeof...(Steps) <= depth, "a chain has 1 to `depth` steps");
        for (std::size_t k = sizeof...(Steps); k < depth; ++k)
            steps_[k] = [](const Base&, MemoryAhead&) {};
    }

    /// Step `k` from 0; past the last, one that asks for nothing.
    Step operator[](std::size_t k) const { return steps_[k]; }
    /// Every step at once, each for its own element.
    Together together() const { return together_; }

private:
    Together together_;
    std::array<Step, depth> steps_{};
};

/// The chains that classes derived from `Base` make known, each for itself and the classes derived from it, while the
/// program starts: at most one along a line of descent.
template <class Base>
class ChainsAhead {
public:
    /// Makes the steps known for `Derived`, member functions `void step(MemoryAhead&) const` of it; true, for an
    /// initialiser.
    template <class Derived, auto... steps>
    static bool add() {
        static_assert(std::is_base_of_v<Base, Derived> && std::is_polymorphic_v<Base>);
        static constexpr ChainAhead<Base> chain{
            togetherOf<Derived, steps...>(std::make_index_sequence<ChainAhead<Base>::depth>()),
            &call<Derived, steps>...};
        known().push_back(
            {[](const Base& element) { return dynamic_cast<const Derived*>(&element) != nullptr; }, &chain});
        return true;
    }

    /// The chain of the class of `element` or of its base that made one known; null if none did.
    static const ChainAhead<Base>* of(const Base& element) {
        for (const Known& candidate : known())
            if (candidate.is(element)) {
                assert(std::ranges::count_if(known(), [&](const Known& other) { return other.is(element); }) == 1 &&
                       "two chains along one line of descent");
                return candidate.chain;
            }
        return nullptr;
    }

private:
    struct Known {
        bool (*is)(const Base&);
        const ChainAhead<Base>* chain;
    };

    /// With the step itself inside it where the compiler sees the step's body, so that a step costs one call.
    template <class Derived, auto step>
    [[gnu::flatten]] static void call(const Base& element, MemoryAhead& ahead) {
        (static_cast<const Derived&>(element).*step)(ahead);
    }

    /// The steps of `Derived` together, each for its own element: step `j` for the `j`-th of `ChainAhead::depth`
    /// elements, the elements past the last step taking none. With every step inside it, so that all cost one call.
    template <class Derived, auto... steps>
    struct Together {
        template <std::size_t... k>
        [[gnu::flatten]] static void take(typename ChainAhead<Base>::template ElementAt<k>... elements) {
            const Base* const taking[] = {&elements...};
            MemoryAhead ahead;
            [&]<std::size_t... j>(std::index_sequence<j...>) {
                ((static_cast<const Derived&>(*taking[j]).*steps)(ahead), ...);
            }
            (std::make_index_sequence<sizeof...(steps)>());
        }
    };
    template <class Derived, auto... steps, std::size_t... k>
    static constexpr typename ChainAhead<Base>::Together togetherOf(std::index_sequence<k...>) {
        return &Together<Derived, steps...>::template take<k...>;
    }

    static std::vector<Known>& known() {
        static std::vector<Known> chains;
        return chains;
    }
};

/// Calls `visit(pointer)` for each of `pointers` (a vector or span of raw or smart pointers) in order, asking for
/// memory ahead as above through the chain `chainOf(element)` (a `const ChainAhead<Element>*`, null for none), which
/// is asked once for each run of elements of one class.
template <class Pointers, class ChainOf, class Visit>
void forEachPrefetchingAhead(const Pointers& pointers, ChainOf&& chainOf, Visit&& visit) {
    using Element = std::remove_cvref_t<decltype(*detail::addressOf(pointers[0]))>;
    using Chain = ChainAhead<Element>;
    constexpr std::size_t depth = Chain::depth;
    constexpr std::size_t distance = depth + Chain::lead;
    // The elements whose chains are under way, `underWay[k]` the one that takes step `k` at this position, none where
    // the chain is null: at each position they move on by a step, in registers as a rule, and no ring is kept.
    struct UnderWay {
        const Element* element = nullptr;
        const Chain* chain = nullptr;
    };
    std::array<UnderWay, depth> underWay{};
    const std::type_info* knownClass = nullptr;
    const Chain* knownChain = nullptr;
    const auto chainOfClass = [&](const Element& element) {
        if constexpr (std::is_polymorphic_v<Element>) {
            if (const std::type_info& type = typeid(element); &type != knownClass) [[unlikely]] {
                knownClass = &type;
                knownChain = chainOf(element);
            }
        } else if (!knownClass) {
            knownClass = &typeid(Element);
            knownChain = chainOf(element);
        }
        return knownChain;
    };
    // Whether `element` is of the class whose chain was looked up last.
    const auto isOfKnownClass = [&](const Element& element) {
        if constexpr (std::is_polymorphic_v<Element>)
            return &typeid(element) == knownClass;
        else
            return true;
    };
    MemoryAhead ahead;
    // Whatever is left when the loop ends, or a visit throws, is asked for then: the objects may die after the loop,
    // and no address of one may wait for a valuation outside it.
    struct AskWhatIsLeftAtTheEnd {
        AskWhatIsLeftAtTheEnd() = default;
        AskWhatIsLeftAtTheEnd(const AskWhatIsLeftAtTheEnd&) = delete;
        AskWhatIsLeftAtTheEnd& operator=(const AskWhatIsLeftAtTheEnd&) = delete;
        ~AskWhatIsLeftAtTheEnd() { askWhatIsLeft(); }
    } const askAtTheEnd;
    const std::size_t count = pointers.size();
    // Read once: a visit might, as far as the compiler knows, change the vector's place.
    const auto* const elements = pointers.data();
    // The element asked for its own bytes at the last position, which takes its first step at this.
    const Element* asked = nullptr;
    // At `i`, element `i` is asked for its own bytes, element `i - 1 - k` takes step `k`, and element `i - distance`
    // is handed out; the first elements thus wait for some of what they read, as they would without this.
    // Inside the loops, each of which the compiler would otherwise call as a function of its own.
    const auto step = [&](const Element* next) __attribute__((always_inline)) {
        // What a step left and the last valuation did not ask for goes out before the next element is handed out.
        askWhatIsLeft();
        for (std::size_t k = depth - 1; k > 0; --k)
            underWay[k] = underWay[k - 1];
        underWay[0] = {};
        if (asked)
            underWay[0] = {asked, chainOfClass(*asked)};
        const Chain* const first = underWay[0].chain;
        const auto allOfFirst = [&]<std::size_t... k>(std::index_sequence<k...>) {
            return ((underWay[k].chain == first) && ...);
        };
        const auto together = [&]<std::size_t... k>(std::index_sequence<k...>) {
            first->together()(*underWay[k].element...);
        };
        if (first && allOfFirst(std::make_index_sequence<depth>())) [[likely]] {
            together(std::make_index_sequence<depth>());
        } else {
            for (std::size_t k = 0; k < depth; ++k)
                if (const UnderWay& going = underWay[k]; going.chain)
                    (*going.chain)[k](*going.element, ahead);
        }
        asked = next;
        ahead.ask(next);
    };
    std::size_t i = 0;
    for (; i < std::min(count, distance); ++i)
        step(detail::addressOf(elements[i]));
    for (; i < distance; ++i)
        step(nullptr);
    // Then, while there are elements ahead, with none of the tests at the ends.
    while (i < count) {
        step(detail::addressOf(elements[i]));
        visit(elements[i - distance]);
        ++i;
        // Along a run of one class whose chain every element under way takes, as along a book of swaps, each next
        // position's steps are those of that chain: while the element asked for last is of the class, the loop takes
        // them with no test of the chains and no lookup, the elements under way moving on in registers. It makes the
        // same requests in the same order as `step`, to which it leaves the rest.
        const auto runOfKnownChain = [&]<std::size_t... k>(std::index_sequence<k...>) {
            return ((underWay[k].chain == knownChain) && ...);
        };
        if (!asked || !knownChain || !runOfKnownChain(std::make_index_sequence<depth - 1>()))
            continue;
        const typename Chain::Together together = knownChain->together();
        const auto takeTogether = [&]<std::size_t... k>(std::index_sequence<k...>) {
            together(*underWay[k].element...);
        };
        // The last element under way, whose chain may differ, leaves at the next step whichever loop takes it.
        for (std::size_t k = 0; k < depth; ++k)
            underWay[k].chain = knownChain;
        // What a step left before the run and the last valuation did not ask for goes out before the next element is
        // handed out; along the run, the chain's step that leaves asks for it (`MemoryAheadThrough::leave`).
        askWhatIsLeft();
        const auto* const end = elements + count;
        const auto* at = elements + i;
        for (; at != end && isOfKnownClass(*asked); ++at) {
            for (std::size_t k = depth - 1; k > 0; --k)
                underWay[k].element = underWay[k - 1].element;
            underWay[0].element = asked;
            takeTogether(std::make_index_sequence<depth>());
            asked = detail::addressOf(*at);
            if (!asked) {
                visit(at[-std::ptrdiff_t{distance}]);
                ++at;
                break;
            }
            ahead.ask(asked);
            visit(at[-std::ptrdiff_t{distance}]);
        }
        i = static_cast<std::size_t>(at - elements);
    }
    for (; i < count + distance; ++i) {
        step(nullptr);
        visit(elements[i - distance]);
    }
}

} // namespace Common
