#pragma once

// How a change reaches what depends on it: a quote tells the curves built on it, a curve its instruments, and each
// marks its cached results stale and passes the news on, so that nothing is recalculated until it is asked for. A
// book's instruments register with a few observables each and are notified at every move of a quote, so registering,
// unregistering and notifying cost no search, and an observer's first few registrations no allocation of its own; an
// observer keeps alive what it observes, and either side may end, or register and unregister, during a notification.
// Objects are notified from one thread at a time.
//
// An observable holds its observers in one array, in the order of their arrival, which telling them reads as a stream.
// One that leaves takes its place with it; while a notification is in progress the place stays empty, so that those
// yet to be told keep theirs, and the array closes its gaps once they outnumber the observers, which keeps the cost of
// leaving constant.
//
// A move of a quote reaches each instrument of a book through notifications nested one in another, most of them of a
// single observer (an instrument's engine telling the instrument), so telling one observer costs little more than the
// call: how many notifications of an object are in progress, which decides whether one more may start and whether its
// observers' places may be closed up, is kept in two spare bits of the pointer to its observers, not found by walking
// the notifications in progress; a notification of a single observer needs no collection of failures, and ends
// without tidying when no place was left empty.

#include "common/inlinepool.hpp"
#include "zt/errors.hpp"
#include "zt/types.hpp"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Zantor {

class Observable;
class Observer;

namespace detail {

/// One observer's interest in one observable: owned by the observer, and held at a place of the observable's array.
struct Registration {
    /// Where in the observable's array.
    std::size_t place = 0;
    boost::shared_ptr<Observable> observable;
};

class ObserverPlaces;
struct NotificationRound;

/// The bits of `Observable::observers_`: the lowest is set for a single observer, the next two count the
/// notifications in progress, and the others are the pointer.
inline constexpr std::uintptr_t singleBit = 1;
inline constexpr std::uintptr_t oneRound = 2;
inline constexpr std::uintptr_t roundBits = 3 * oneRound;
inline constexpr std::uintptr_t pointerBits = ~(singleBit | roundBits);

} // namespace detail

/// What a notification raises where observers fail: "could not notify one or more observers: " and the reason of the
/// last that failed, which `reason` gives alone. Passed on from an observer's own notification, it says so once.
class NotificationFailure : public Error {
public:
    explicit NotificationFailure(const std::string& reason);
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

/// Something whose changes others want to hear of. A copy starts without observers; assignment keeps the target's own.
class Observable {
public:
    Observable() = default;
    Observable(const Observable&) {}
    Observable& operator=(const Observable&) { return *this; }
    virtual ~Observable();

    /// Calls `update` on every observer, without allocating. Meanwhile observers may come, go or die, and so may this
    /// object: one that has left is not called, nor is one that has just arrived. A notification that travels round a
    /// cycle of objects dies out. If observers throw, all the others are still called and one `NotificationFailure` is
    /// raised after.
    void notifyObservers();

    /// The steps of a chain of requests for memory ahead (`Common::ChainsAhead<Observer>`) for a class that observes
    /// and tells a single observer of its own, as a swap's engine tells its swap: the observer's bytes, where telling
    /// it begins, and then the first line of the object of which the observer is part, where an update reads its
    /// state; the second reads what the first asked for. Neither asks for anything while the observers are several.
    /// `Ahead` is `Common::MemoryAhead`, or a test's record of the lines asked for. Defined in the header, so that a
    /// chain's steps, taken together, are one call with no call inside: a notification of a book takes them for each
    /// of its thousands of observers.
    template <class Ahead>
    void askObserverAhead(Ahead& ahead) const;
    template <class Ahead>
    void askObserverObjectAhead(Ahead& ahead) const;

protected:
    /// Whether this object ever tells its observers of a change. One that tells of its changes through another object
    /// says no, and registering with it then fails: its observers would hear nothing. Where the type alone says so,
    /// `NotAnObservable` refuses the registration at compile time.
    virtual bool notifies() const noexcept { return true; }

private:
    friend class Observer;
    friend struct detail::NotificationRound;

    /// Gives `observer` the place at the end of the array, for `registration`; allocates only when the array grows.
    void attach(detail::Registration& registration, Observer& observer);
    /// Empties the registration's place; closes the gaps unless a notification is in progress.
    void detach(detail::Registration& registration) noexcept;
    /// Closes the gaps once they outnumber the observers, and those at the end at once.
    void tidy() noexcept;
    /// Whether some notification of this object is in progress.
    bool notifying() const noexcept;
    /// The two ways of telling the observers, once `notifyObservers` has seen that a notification may start.
    void notifyOne(Observer& observer);
    void notifyMany();

    /// The single observer, not yet in an array; null while there is none or while they are several.
    const Observer* singleObserver() const noexcept {
        return observers_ & detail::singleBit ? reinterpret_cast<const Observer*>(observers_ & detail::pointerBits)
                                              : nullptr;
    }

    /// Null without observers; a single observer, not yet in an array, as `Observer*` with the lowest bit set (the
    /// bit alone: its place is empty during a notification); or the array (`detail::ObserverPlaces*`). Both are
    /// aligned to 8 bytes, and the two bits above the lowest count the notifications of this object in progress, 0 to
    /// 2, whatever the pointer becomes meanwhile.
    std::uintptr_t observers_ = 0;
};

// An observer that passes the news on reads its observers first, and a long notification asks for it from the word
// before its `Observer` side: a class that does so derives from `Observable` before `Observer`, as an engine, an
// instrument and a leg's notifier do, and its observers are then the last word of its `Observable` side, which holds
// nothing else beyond its table of virtual functions.
static_assert(sizeof(Observable) == sizeof(void*) + sizeof(std::uintptr_t) &&
                  alignof(Observable) == alignof(std::uintptr_t),
              "the observers are an Observable's last word");

/// Hears of the changes of the observables it is registered with, and keeps them alive. A copy observes the same ones.
/// The cost of registering and unregistering depends neither on how many observers the observable has nor on how many
/// observables the observer has.
class Observer {
public:
    Observer() = default;
    Observer(const Observer& other);
    Observer& operator=(const Observer& other);
    virtual ~Observer();

    /// Returns whether the registration is new. An empty pointer is ignored; one to an object that never notifies, such
    /// as a floating coupon behind a pointer to a cash flow, fails and changes nothing.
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

private:
    /// The registrations beyond `own_`: their nodes, which never move, and from a few on an index of them by
    /// observable.
    class Registrations {
    public:
        Registrations() noexcept;
        Registrations(const Registrations&) = delete;
        Registrations& operator=(const Registrations&) = delete;
        ~Registrations();

        /// Null when the observer is not registered with `observable`.
        detail::Registration* find(const Observable* observable) noexcept;
        /// An empty node, indexed under `observable`, which the caller then stores in it.
        detail::Registration& add(const Observable* observable);
        /// After the node's observable has let it go; the node's observable is handed back.
        boost::shared_ptr<Observable> remove(detail::Registration& registration) noexcept;
        Size size() const noexcept { return nodes_.size(); }
        /// Calls `visit` with each node that is registered when its turn comes: `visit` may register and unregister
        /// meanwhile.
        template <class Visit>
        void forEach(Visit visit) {
            nodes_.forEach(visit);
        }

    private:
        struct Index;
        /// Up to this many are found by reading them all.
        static constexpr Size scanned = 6;

        Common::InlinePool<detail::Registration, 2> nodes_;
        std::unique_ptr<Index> index_; ///< Null until more than `scanned` are held.
    };

    /// The registrations beyond `own_`: none, the observer's own on the heap, or those of an `InlineRegistrations`
    /// member, which are borrowed until it takes them back. Only the observer's own are deleted here. Which of the two
    /// is held is the pointer's lowest bit, so that an observer is no larger for it.
    class MoreRegistrations {
    public:
        MoreRegistrations() noexcept = default;
        MoreRegistrations(const MoreRegistrations&) = delete;
        MoreRegistrations& operator=(const MoreRegistrations&) = delete;
        ~MoreRegistrations();

        Registrations* get() const noexcept { return reinterpret_cast<Registrations*>(bits_ & ~borrowedBit); }
        Registrations* operator->() const noexcept { return get(); }
        explicit operator bool() const noexcept { return bits_ != 0; }
        bool borrowed() const noexcept { return (bits_ & borrowedBit) != 0; }

        /// Makes the observer's own; there are none yet.
        Registrations& make();
        /// Holds `registrations` until `giveBack`; there are none yet.
        void borrow(Registrations& registrations) noexcept;
        /// Lets go of borrowed registrations, which are empty.
        void giveBack() noexcept;

    private:
        static constexpr std::uintptr_t borrowedBit = 1;
        std::uintptr_t bits_ = 0;
    };

protected:
    /// Two registrations beyond the first, held in the observer that has this as a member so that they need no
    /// allocation; those beyond go to the heap. It must be built before the observer registers beyond its first, or it
    /// stays unused, which a debug build reports; when it ends, it unregisters the observer from all. A copy is unused,
    /// as it cannot know its observer: the copy of an observer holds its registrations beyond the first on the heap.
    class InlineRegistrations {
    public:
        explicit InlineRegistrations(Observer& observer) noexcept;
        InlineRegistrations(const InlineRegistrations&) noexcept {}
        InlineRegistrations& operator=(const InlineRegistrations&) noexcept { return *this; }
        ~InlineRegistrations();

    private:
        Observer* observer_ = nullptr; ///< Null while unused.
        Registrations registrations_;
    };

private:
    friend class Observable;

    /// Held without allocating: most observers have one registration (a handle's link); those of a book's
    /// instruments, which have two or three, hold the others in `InlineRegistrations`.
    static constexpr Size ownCapacity = 1;

    Size forget(const Observable* observable);
    /// Null when not registered with `observable`.
    detail::Registration* registrationWith(const Observable* observable) noexcept;
    void release(detail::Registration& registration, bool inMore);
    bool isRegistered() const noexcept;

    /// Vacant while its observable is empty. A node stays where it is as long as it is linked.
    detail::Registration own_[ownCapacity];
    /// Empty until needed.
    MoreRegistrations more_;
};

namespace detail {

/// An observer that passes the news on first reads its observers, the last word of its `Observable` side, which in the
/// classes that do so lies just before its `Observer` side (the base before it, as in an engine or a leg's notifier,
/// or the virtual base before it, as in an instrument; see above): the bytes asked for when an observer is to be told
/// run from that word to the end of the `Observer` side. Of another observer, the request takes a line that telling
/// may not read.
inline constexpr std::size_t bytesBeforeObserver = sizeof(std::uintptr_t);
inline constexpr std::size_t bytesOfTelling = bytesBeforeObserver + sizeof(Observer);

} // namespace detail

template <class Ahead>
void Observable::askObserverAhead(Ahead& ahead) const {
    if (const Observer* const observer = singleObserver())
        ahead.template askStart<detail::bytesOfTelling>(reinterpret_cast<const char*>(observer) -
                                                        detail::bytesBeforeObserver);
}

template <class Ahead>
void Observable::askObserverObjectAhead(Ahead& ahead) const {
    if (const Observer* const observer = singleObserver())
        ahead.template askStart<1>(dynamic_cast<const void*>(observer));
}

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
