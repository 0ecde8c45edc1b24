#pragma once

#include "zt/types.hpp"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <memory>
#include <utility>

namespace Zantor {

class Observable;
class Observer;

namespace detail {

/// One observer's interest in one observable: owned by the observer, and a node of the observable's list. A node
/// without observer marks a notification in progress.
struct Registration {
    Observer* observer = nullptr;
    Registration* previous = nullptr;
    Registration* next = nullptr;
    boost::shared_ptr<Observable> observable;
};

} // namespace detail

/// Something whose changes others want to hear of. A copy starts without observers; assignment keeps the target's own.
class Observable {
public:
    Observable() = default;
    Observable(const Observable&) {}
    Observable& operator=(const Observable&) { return *this; }
    virtual ~Observable();

    /// Calls `update` on every observer, without allocating. Meanwhile observers may come, go or die, and so may this
    /// object: one that has left is not called, nor is one that has just arrived. A notification that travels round a
    /// cycle of objects dies out. If observers throw, all the others are still called and one error is raised after.
    void notifyObservers();

private:
    friend class Observer;
    struct Round;

    void attach(detail::Registration& registration) noexcept;
    void detach(detail::Registration& registration) noexcept;
    /// The first node after the marks of the notifications in progress, or null.
    detail::Registration* firstObserver() const noexcept;

    /// The head of a list that ends in null and whose head's `previous` is its tail. The notifications in progress
    /// come first, innermost first, then the observers in the order of their arrival.
    detail::Registration* first_ = nullptr;
};

/// Hears of the changes of the observables it is registered with, and keeps them alive. A copy observes the same ones.
/// The cost of registering and unregistering depends neither on how many observers the observable has nor on how many
/// observables the observer has.
class Observer {
public:
    Observer() = default;
    Observer(const Observer& other);
    Observer& operator=(const Observer& other);
    virtual ~Observer();

    /// Returns whether the registration is new. An empty pointer is ignored.
    bool registerWith(boost::shared_ptr<Observable> observable);
    /// Refuses at compile time what is an `Observable` by descent but never notifies, and so would never be heard: a
    /// class says so with `using NotAnObservable = void;`.
    template <class T>
    requires requires { typename T::NotAnObservable; }
    bool registerWith(const boost::shared_ptr<T>&) = delete;
    /// Returns the number of registrations removed, 0 or 1.
    Size unregisterWith(const boost::shared_ptr<Observable>& observable);
    void unregisterWithAll();

    /// Should only mark cached results as stale and pass the news on: other observers may not have been told yet.
    virtual void update() = 0;

protected:
    /// Memory for the first registrations beyond those held inline, kept in an observer that always has a few more so
    /// that they need no allocation of their own. A copy is vacant.
    class Room {
    public:
        Room() = default;
        Room(const Room&) {}
        Room& operator=(const Room&) { return *this; }

    private:
        friend class Observer;
        alignas(void*) std::byte bytes_[128];
    };

    /// Makes `room`, a member of this observer, hold the registrations beyond the first ones from now on. It must come
    /// before any of them, and the destructor of the class that holds `room` must call `vacate`.
    void lend(Room& room) noexcept;
    /// Unregisters from all, and leaves the room that `lend` gave.
    void vacate() noexcept;

private:
    friend class Observable;
    class Overflow;
    /// Lets observers be made and ended where `Overflow` is not known; an overflow in a room is ended in place.
    struct OverflowDeleter {
        void operator()(Overflow* overflow) const noexcept;
    };

    /// Held without allocating: most observers have one registration (a handle's link), and the observers of a book's
    /// instruments, which have two or three, take one allocation for the others.
    static constexpr Size ownCapacity = 1;

    Size forget(const Observable* observable);
    void release(detail::Registration& registration, bool overflowing);
    bool isRegistered() const noexcept;

    /// Vacant while its observable is empty. A node stays where it is as long as it is linked.
    detail::Registration own_[ownCapacity];
    /// The registrations beyond the first few; null until needed.
    std::unique_ptr<Overflow, OverflowDeleter> overflow_;
};

/// A value that notifies at every assignment, changed or not. A copy has the value but none of the observers.
template <class T>
class ObservableValue {
public:
    ObservableValue() = default;
    ObservableValue(T value) : value_(std::move(value)) {}
    ObservableValue(const ObservableValue& other) : value_(other.value_) {}

    ObservableValue& operator=(const ObservableValue& other) { return *this = other.value_; }
    ObservableValue& operator=(T value) {
        value_ = std::move(value);
        observable_->notifyObservers();
        return *this;
    }

    const T& value() const { return value_; }
    operator const T&() const { return value_; }
    /// What to register with.
    operator boost::shared_ptr<Observable>() const { return observable_; }

private:
    T value_{};
    boost::shared_ptr<Observable> observable_ = boost::make_shared<Observable>();
};

} // namespace Zantor
