#pragma once

#include <concepts>
#include <type_traits>
#include <typeinfo>

namespace Zantor {

/// Whether `object` is a `T` itself, and not of a class derived from `T`. On a hot path that takes a quicker way for
/// one concrete class this costs less than a cast, which would search the hierarchy: it compares the addresses of the
/// two type records, where `==` on them compares the names of two different classes. A class has one record in the
/// module that builds its objects; an object of a class from another module may answer false, so false must take the
/// general way.
template <class T, class Object>
requires std::is_polymorphic_v<Object> && std::derived_from<T, Object>
bool isExactly(const Object& object) noexcept {
    return &typeid(object) == &typeid(T);
}

} // namespace Zantor
