#pragma once

#include <boost/assert.hpp>

#include <concepts>
#include <memory>

namespace Zantor {

/// Holds a polymorphic object by value: a copy of the holder owns a copy of the object, made by
/// `std::unique_ptr<T> T::clone() const`. Dereferencing an empty holder fails like an empty shared pointer.
template <class T>
class Clone {
public:
    Clone() = default;
    Clone(const T& object) : object_(object.clone()) {}
    template <std::derived_from<T> Derived>
    Clone(std::unique_ptr<Derived> object) : object_(std::move(object)) {}

    Clone(const Clone& other) : object_(other.empty() ? nullptr : other->clone()) {}
    Clone(Clone&&) noexcept = default;
    Clone& operator=(Clone other) noexcept {
        object_.swap(other.object_);
        return *this;
    }

    bool empty() const { return !object_; }

    T* operator->() { return checked(); }
    const T* operator->() const { return checked(); }
    T& operator*() { return *checked(); }
    const T& operator*() const { return *checked(); }

private:
    T* checked() const {
        BOOST_ASSERT(!empty());
        return object_.get();
    }

    std::unique_ptr<T> object_;
};

} // namespace Zantor
