#pragma once

#include <concepts>
#include <type_traits>
#include <typeinfo>

namespace Zantor {

/// Whether `object` is a `T` itself, and not of a class derived from `T`. On a hot path that takes a quicker way for
/// one concrete class this costs less than a cast, which would search the hierarchy: it compares the addresses of the
/// two type records, where `==` on them compares the names of two different classes (with GCC, some 4 ns a test more,
/// a few percent of repricing a book of swaps). A class has one record in the module that builds its objects; an
/// object of a class from another module may answer false, so false must take the general way.
template <class T, class Object>
requires std::is_polymorphic_v<Object> && std::derived_from<T, Object>
bool isExactly(const Object& object) noexcept {
    return &typeid(object) == &typeid(T);
}

/// `dynamic_cast<T*>(object)`, quicker when the object is a `T` itself. A cast down from a virtual base searches the
/// hierarchy (on repricing a book of swaps, some 500 instructions for each swap's records of its engine); the address
/// of the whole object takes one read of its virtual table.
template <class T, class Object>
requires std::is_polymorphic_v<Object> && std::derived_from<std::remove_const_t<T>, std::remove_const_t<Object>> T*
castDown(Object* object) noexcept {
    if (object && isExactly<std::remove_const_t<T>>(*object))
        return static_cast<T*>(dynamic_cast<std::conditional_t<std::is_const_v<T>, const void*, void*>>(object));
    return dynamic_cast<T*>(object);
}

} // namespace Zantor
