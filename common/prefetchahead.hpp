#pragma once

#include "common/prefetch.hpp"

#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

namespace Common {

/// Prefetching ahead over a sequence of pointers. Each element is handed out in order, and as it is, the memory of the
/// elements further on is asked for, so that the waits for objects that are not in the cache overlap the work on the
/// ones before them instead of following it: a book of instruments that outgrows the cache is valued so. It changes
/// nothing but when memory arrives.
///
/// The memory is asked for in steps, an element apart, as each step needs what the one before brought: the
/// object `distance` places ahead is asked for its own first `sizeof(Element)` bytes; one element later, now `distance
/// - 1` places ahead, it names what its use reads beyond them through the hook
///
///     void askMemoryAhead(Common::MemoryAhead& ahead) const;
///
/// a member of the element: the objects and arrays that it reads (`ahead.ask(pointer)`, `ahead.ask(span)`), and those
/// reached through a pointer whose own hook names further memory (`ahead.askThrough(pointer)`), whose hook is then
/// called one element later again, once their first bytes have mostly arrived; an object that reads through memory it
/// has just asked for names the rest one element later (`ahead.later<&T::member>(object)`). Each step thus costs an
/// element of `distance`, which must exceed the steps of the deepest chain. An element without the hook is asked for
/// its own bytes only. An empty pointer is handed out as it is and nothing is asked for it.

/// From this many elements on, a loop over objects asks for the memory of those further on: what fewer objects read
/// stays mostly in the processor's cache from one pass to the next, and asking would cost more than it saves.
inline constexpr std::size_t askedAheadFrom = 2048;

/// Asks for the memory of the objects named to it, and keeps the hooks to call one element later.
class MemoryAhead {
public:
    /// Asks for the first `sizeof(T)` bytes of `*object`; nothing if `object` is null.
    template <class T>
    void ask(const T* object) {
        if (object)
            prefetchForReading(object, sizeof(T));
    }
    /// Asks for the first `bytes` bytes of `*object` only, where a use reads no further; nothing if `object` is null.
    template <class T>
    void askStart(const T* object, std::size_t bytes) {
        if (object)
            prefetchForReading(object, bytes);
    }
    /// Asks for every element of `elements`.
    template <class T>
    void ask(std::span<T> elements) {
        prefetchForReading(elements.data(), elements.size_bytes());
    }
    /// Asks for the first `sizeof(T)` bytes of `*object`, and calls `object->askMemoryAhead(*this)` one element later;
    /// nothing if `object` is null.
    template <class T>
    void askThrough(const T* object) {
        if (!object)
            return;
        ask(object);
        later<&T::askMemoryAhead>(object);
    }
    /// Calls `(object->*hook)(*this)` one element later, once what was asked for meanwhile has mostly arrived: for an
    /// object that names what it reads through memory that it has only just asked for. Beyond a few such calls per
    /// element, the hook is called at once.
    template <auto hook, class T>
    void later(const T* object) {
        const auto call = [](const void* named, MemoryAhead& ahead) { (static_cast<const T*>(named)->*hook)(ahead); };
        if (next_.count == Later::capacity)
            call(object, *this);
        else
            next_.hooks[next_.count++] = {object, call};
    }

    /// Calls the hooks kept at the element before; those that they keep wait for the next element.
    void callKeptHooks() {
        const Later now = next_;
        next_.count = 0;
        for (std::size_t k = 0; k < now.count; ++k)
            now.hooks[k].call(now.hooks[k].object, *this);
    }

private:
    struct Hook {
        const void* object;
        void (*call)(const void*, MemoryAhead&);
    };
    struct Later {
        static constexpr std::size_t capacity = 8;
        Hook hooks[capacity];
        std::size_t count = 0;
    };

    Later next_;
};

namespace detail {

template <class Element>
concept NamesMemoryAhead = requires(const Element& element, MemoryAhead& ahead) {
    element.askMemoryAhead(ahead);
};

} // namespace detail

/// Calls `visit(pointer)` for each of `pointers` (a vector or span of raw or smart pointers) in order, asking for
/// memory ahead as above, where `name(element, ahead)` stands for the element's hook: for elements of a base that
/// has none, whose derived classes name their memory each in its own way. `distance` is at least 2.
template <class Pointers, class Name, class Visit>
void forEachPrefetchingAhead(const Pointers& pointers, std::size_t distance, Name&& name, Visit&& visit) {
    using Element = std::remove_cvref_t<decltype(*std::to_address(pointers[0]))>;
    MemoryAhead ahead;
    const std::size_t count = pointers.size();
    const auto named = [&](std::size_t i) {
        if (i < count) {
            if (const Element* element = std::to_address(pointers[i]))
                name(*element, ahead);
        }
    };
    // The elements that are already close by the first name theirs at once.
    for (std::size_t i = 1; i + 1 < distance; ++i)
        named(i);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + distance < count)
            ahead.ask(std::to_address(pointers[i + distance]));
        ahead.callKeptHooks();
        named(i + distance - 1);
        visit(pointers[i]);
    }
}

/// As above, through each element's own hook where it has one.
template <class Pointers, class Visit>
void forEachPrefetchingAhead(const Pointers& pointers, std::size_t distance, Visit&& visit) {
    using Element = std::remove_cvref_t<decltype(*std::to_address(pointers[0]))>;
    const auto name = [](const Element& element, MemoryAhead& ahead) {
        if constexpr (detail::NamesMemoryAhead<Element>)
            element.askMemoryAhead(ahead);
    };
    forEachPrefetchingAhead(pointers, distance, name, std::forward<Visit>(visit));
}

} // namespace Common
