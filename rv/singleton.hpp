#pragma once

#include "rv/exception.hpp"
#include "rv/typename.hpp"

namespace Ravlin {

/// Base of the process-wide objects that the add-in builds at start-up: `T::instance()` is the one that is alive.
template <class T>
class Singleton {
public:
    static T& instance() {
        if (!instance_) {
            const std::string name = qualifiedName(typeid(T));
            fail("Attempt to reference uninitialized ", name.substr(name.rfind(':') + 1), " object");
        }
        return static_cast<T&>(*instance_);
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() { instance_ = this; }
    ~Singleton() { instance_ = nullptr; }

private:
    static inline Singleton* instance_ = nullptr;
};

} // namespace Ravlin
