#pragma once

// One optional object of a class that the holder does not know, only its base, built inside the holder: a layer can
// keep what a layer above attaches to its records without an allocation for each record, and without knowing the
// class. A class that does not fit is refused when it is compiled; there is no fallback to the heap.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Common {

/// Empty, or an object of a class derived from `Base` of at most `Bytes` bytes, aligned at most as `Align` is, which
/// never moves while it lives. `Base` must have a virtual destructor. Neither copied nor moved: the object may be known
/// by its address.
template <class Base, std::size_t Bytes, class Align = void*>
class InlineObject {
    static_assert(std::has_virtual_destructor_v<Base>);

public:
    InlineObject() noexcept = default;
    InlineObject(const InlineObject&) = delete;
    InlineObject& operator=(const InlineObject&) = delete;
    ~InlineObject() { reset(); }

    /// Ends the object held, if any, then builds a `Derived`; if that throws, the holder is left empty.
    template <class Derived, class... Args>
    Derived& emplace(Args&&... args) {
        static_assert(std::is_base_of_v<Base, Derived>);
        static_assert(sizeof(Derived) <= Bytes && alignof(Derived) <= alignof(Align),
                      "the object must fit the bytes held for it");
        reset();
        Derived* object = ::new (static_cast<void*>(bytes_)) Derived(std::forward<Args>(args)...);
        object_ = object;
        return *object;
    }

    /// Ends the object held, if any.
    void reset() noexcept {
        if (object_)
            std::exchange(object_, nullptr)->~Base();
    }

    /// Null when empty.
    Base* get() const noexcept { return object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

private:
    Base* object_ = nullptr; ///< Where the object's `Base` is in `bytes_`, which needs not be their start.
    alignas(Align) std::byte bytes_[Bytes];
};

} // namespace Common
