#pragma once

namespace Zantor {

/// Base of a class with one object per process, created on first use. `T` keeps its constructor private and names
/// `Singleton<T>` as a friend.
template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& instance() {
        static T object;
        return object;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
};

} // namespace Zantor
