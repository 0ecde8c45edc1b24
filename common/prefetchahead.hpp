#pragma once

#include "common/prefetch.hpp"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace Common {

/// Prefetching ahead over a sequence of pointers. Each element is handed out in order, and as it is, the memory of the
/// elements further on is asked for, so that the waits for objects that are not in the cache overlap the work on the
/// ones before them instead of following it: a book of instruments that outgrows the cache is valued so. It changes
/// nothing but when memory arrives.
///
/// The object `distance` places ahead is asked for its own first `sizeof(Element)` bytes. What the next element's use
/// reads beyond them is the business of its owner, who names it through the hook
///
///     void askMemoryAhead(Common::MemoryAhead& ahead) const;
///
/// a member of the element, called on the element one place ahead, whose own bytes were asked for `distance - 1`
/// elements before and have mostly arrived: it names the objects that it reads (`ahead.ask(pointer)`), and may pass
/// `ahead` on to them. An element without the hook is asked for its own bytes only. An empty pointer is handed out as
/// it is and nothing is asked for it.

/// Asks for the memory of the objects named to it.
class MemoryAhead {
public:
    /// Asks for the first `sizeof(T)` bytes of `*object`; nothing if `object` is null.
    template <class T>
    void ask(const T* object) {
        if (object)
            prefetchForReading(object, sizeof(T));
    }
};

namespace detail {

template <class Element>
concept NamesMemoryAhead = requires(const Element& element, MemoryAhead& ahead) {
    element.askMemoryAhead(ahead);
};

} // namespace detail

/// Calls `visit(pointer)` for each of `pointers` (a vector or span of raw or smart pointers) in order, asking for
/// memory ahead as above; `distance` is at least 2.
template <class Pointers, class Visit>
void forEachPrefetchingAhead(const Pointers& pointers, std::size_t distance, Visit&& visit) {
    using Element = std::remove_cvref_t<decltype(*std::to_address(pointers[0]))>;
    MemoryAhead ahead;
    const std::size_t count = pointers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + distance < count)
            ahead.ask(std::to_address(pointers[i + distance]));
        if constexpr (detail::NamesMemoryAhead<Element>) {
            if (i + 1 < count) {
                if (const Element* next = std::to_address(pointers[i + 1]))
                    next->askMemoryAhead(ahead);
            }
        }
        visit(pointers[i]);
    }
}

} // namespace Common
