#include "zt/patterns/observable.hpp"

#include "common/prefetchahead.hpp"
#include "zt/errors.hpp"
#include "zt/patterns/failurecollector.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <algorithm>
#include <cassert>
#include <memory>
#include <new>
#include <string_view>
#include <typeinfo>
#include <utility>

// GCC cannot see that a notification's round takes its address back when it ends.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

namespace Zantor {

using detail::Registration;

namespace detail {

/// The observers of an observable that has had more than one, in the order of their arrival: a block of `capacity`
/// places of which the first `size` are in use, each empty or an observer.
class ObserverPlaces {
public:
    /// Null while empty.
    using Place = Observer*;

    static ObserverPlaces* make(std::size_t capacity) {
        void* const block = ::operator new(sizeof(ObserverPlaces) + capacity * sizeof(Place));
        return ::new (block) ObserverPlaces(capacity);
    }
    static void destroy(ObserverPlaces* places) noexcept {
        places->~ObserverPlaces();
        ::operator delete(static_cast<void*>(places));
    }
    /// A copy of `places` with room for `capacity`.
    static ObserverPlaces* grown(const ObserverPlaces& places, std::size_t capacity) {
        ObserverPlaces* const copy = make(capacity);
        std::copy_n(places.data(), places.size, copy->data());
        copy->size = places.size;
        copy->live = places.live;
        return copy;
    }

    Place* data() noexcept { return reinterpret_cast<Place*>(this + 1); }
    const Place* data() const noexcept { return reinterpret_cast<const Place*>(this + 1); }

    std::size_t size = 0;
    std::size_t live = 0;
    const std::size_t capacity;

private:
    explicit ObserverPlaces(std::size_t capacity) noexcept : capacity(capacity) {}
};

/// An observer may change the object that tells it while it is being told; a third notification within two of the
/// same object can only be a cycle's echo.
constexpr std::uintptr_t mostRounds = 2 * oneRound;
static_assert(alignof(Observer) > roundBits && alignof(ObserverPlaces) > roundBits,
              "an observer and an array of places leave the three lowest bits of their address free");

/// The array that `observers` holds, null when it holds none or a single observer's bits.
inline ObserverPlaces* placesIn(std::uintptr_t observers) noexcept {
    return reinterpret_cast<ObserverPlaces*>(observers & pointerBits);
}

/// A notification in progress, up to `end`, the end of the array when it began. It lives on the stack of the
/// notification and counts itself in its observable's bits while it lasts.
struct NotificationRound {
    NotificationRound(Observable& observable, std::size_t end) noexcept
        : source(&observable), end(end), outer(std::exchange(innermost, this)) {
        observable.observers_ += oneRound;
    }
    NotificationRound(const NotificationRound&) = delete;
    ~NotificationRound() {
        innermost = outer;
        if (!source)
            return;
        const std::uintptr_t observers = source->observers_ -= oneRound;
        if (!(observers & roundBits) && leftPlaces(observers))
            source->tidy();
    }

    /// Whether an observer has left a place empty, which only the last notification in progress may close.
    static bool leftPlaces(std::uintptr_t observers) noexcept {
        if (observers & singleBit)
            return !(observers & pointerBits);
        const ObserverPlaces* const places = placesIn(observers);
        return places && places->live != places->size;
    }

    /// The notifications in progress, innermost first. Like the observers' arrays, this is shared: objects are
    /// notified from one thread, the one on which Excel calls the add-in. Not thread-local, since a sanitizer's
    /// leak check at exit cannot read the thread-local storage of an add-in that has been unloaded.
    static NotificationRound* innermost;

    Observable* source; ///< Null once the observable has died.
    std::size_t end;    ///< 0 once the observable has died.
    NotificationRound* const outer;
};

NotificationRound* NotificationRound::innermost = nullptr;

} // namespace detail

namespace {

using detail::NotificationRound;
using detail::placesIn;
using detail::pointerBits;
using detail::roundBits;
using detail::singleBit;
using Places = detail::ObserverPlaces;

/// An observable's places as they are at one moment; a notification looks again after each update.
struct PlacesNow {
    const Places* places;
    Observer* single;
    std::size_t size;

    static PlacesNow of(std::uintptr_t observers) noexcept {
        if (observers & singleBit)
            return {nullptr, reinterpret_cast<Observer*>(observers & pointerBits), 1};
        const Places* places = placesIn(observers);
        return {places, nullptr, places ? places->size : 0};
    }
    Observer* observer(std::size_t i) const noexcept { return places ? places->data()[i] : single; }
};

/// Raises what observers threw as one failure; one passed on from an observer's own notification is raised as it is.
[[noreturn, gnu::cold]] void raiseNotificationFailure(const FailureCollector& failures) {
    if (const std::exception_ptr& last = failures.lastFailure()) {
        try {
            std::rethrow_exception(last);
        } catch (const NotificationFailure&) {
            throw;
        } catch (const std::exception& e) {
            throw NotificationFailure(e.what());
        }
    }
    throw NotificationFailure("");
}

void raiseIfFailed(const FailureCollector& failures) {
    if (failures.failed()) [[unlikely]]
        raiseNotificationFailure(failures);
}

/// How many places ahead a long notification asks for an observer's first line: enough for it to arrive from main
/// memory while those before it are told. The steps of the observer's chain follow `stepsApart` places after one
/// another, each once what the one before asked for has arrived, the last `stepsApart` places before its turn. Telling
/// an engine of a book, and its swap, takes so little that 8 places apart, on a machine busy with other work, left each
/// step waiting for the observer's class to arrive.
constexpr std::size_t stepsApart = 16;
constexpr std::size_t observersAskedAhead = (Common::ChainAhead<Observer>::depth + 1) * stepsApart;

/// Asks, in a long notification, for the memory of the observers still to come: each one's first line, and for one
/// whose class makes a chain known (`Common::ChainsAhead<Observer>`, as an engine that tells its instrument does),
/// what telling it reads beyond, in the steps of its chain. The chain is looked up once for each run of observers of
/// one class, and where the observers that take the steps at a place are of one chain, as along a book's engines,
/// they take them in one call, in which the compiler sees every step: a call for each, with the lookups and tests
/// around it, cost a book's notification more instructions than telling the observer. It reads only observers that
/// hold their places, which are alive, and what they hold.
class ObserversAhead {
public:
    /// The furthest place ahead of the observer to tell that is asked for.
    static constexpr std::size_t reach = observersAskedAhead;
    /// Whether every place asked for lies before the notification's end, or some may not.
    static constexpr bool within = true;
    static constexpr bool nearTheEnd = false;

    /// Before telling the observer at `i` of `places`, which are in use up to `end`, beyond `i + reach` if `inRange`.
    template <bool inRange>
    void ask(const Places& places, std::size_t i, std::size_t end) {
        const Places::Place* const data = places.data();
        if (inRange || i + reach < end)
            if (const Observer* const observer = data[i + reach])
                ahead_.askStart<detail::bytesBeforeObserver + 1>(reinterpret_cast<const char*>(observer) -
                                                                 detail::bytesBeforeObserver);
        askSteps<inRange>(data, i, end, std::make_index_sequence<Chain::depth>());
    }

private:
    using Chain = Common::ChainAhead<Observer>;

    /// Step `k` is taken for the observer `(k + 1) * stepsApart` places after the one whose first line is asked for.
    template <bool inRange, std::size_t... k>
    void askSteps(const Places::Place* data, std::size_t i, std::size_t end, std::index_sequence<k...>) {
        const auto taking = [&](std::size_t j) -> const Observer* { return inRange || j < end ? data[j] : nullptr; };
        const Observer* const observers[] = {taking(i + reach - (k + 1) * stepsApart)...};
        const Chain* const chains[] = {(observers[k] ? chainOf(*observers[k]) : nullptr)...};
        if (chains[0] && ((chains[k] == chains[0]) && ...)) [[likely]] {
            chains[0]->together()(*observers[k]...);
            return;
        }
        ((chains[k] ? (*chains[k])[k](*observers[k], ahead_) : void()), ...);
    }

    const Chain* chainOf(const Observer& observer) {
        if (const std::type_info& type = typeid(observer); &type != knownClass_) [[unlikely]] {
            knownClass_ = &type;
            knownChain_ = Common::ChainsAhead<Observer>::of(observer);
        }
        return knownChain_;
    }

    Common::MemoryAhead ahead_;
    const std::type_info* knownClass_ = nullptr;
    const Chain* knownChain_ = nullptr;
};

} // namespace

Observable::~Observable() {
    // Only observers that registered through a non-owning pointer can still be here. They are let go from the last:
    // closing the gaps moves observers only to places before.
    for (std::size_t i = PlacesNow::of(observers_).size; i > 0;) {
        const PlacesNow now = PlacesNow::of(observers_);
        i = std::min(i, now.size);
        if (i == 0)
            break;
        if (Observer* observer = now.observer(--i))
            observer->forget(this);
    }
    if (observers_ & roundBits) {
        for (NotificationRound* round = NotificationRound::innermost; round; round = round->outer) {
            if (round->source == this) {
                round->source = nullptr;
                round->end = 0;
            }
        }
    }
    if (!(observers_ & singleBit) && placesIn(observers_))
        Places::destroy(placesIn(observers_));
}

bool Observable::notifying() const noexcept {
    return (observers_ & roundBits) != 0;
}

void Observable::notifyObservers() {
    const std::uintptr_t observers = observers_;
    if (!(observers & pointerBits) || (observers & roundBits) == detail::mostRounds)
        return;
    if (observers & singleBit)
        notifyOne(*reinterpret_cast<Observer*>(observers & pointerBits));
    else
        notifyMany();
}

void Observable::notifyOne(Observer& observer) {
    const NotificationRound round(*this, 1);
    try {
        observer.update();
    } catch (...) {
        // Worded as when one of many fails.
        FailureCollector failure;
        failure.run([] { throw; });
        raiseNotificationFailure(failure);
    }
}

void Observable::notifyMany() {
    const Places& start = *placesIn(observers_);
    if (start.live == 0)
        return;
    FailureCollector failures;
    NotificationRound round(*this, start.size);
    // A book's instruments are told in the order of their making, and from a few thousand on their objects have left
    // the processor's cache since the last move: each is then asked for a few places before its turn, its first line,
    // where its update begins, and where it tells an instrument of its own, as an engine does, that one.
    // Once an array, the places stay an array during the notification, though it may move as it grows; the end drops
    // to 0 if this object dies. Asking ahead changes nothing, so that the observer to tell is read from the places as
    // they were when it asked.
    const auto tell = [&](const Places& places, std::size_t i) {
        if (Observer* const observer = places.data()[i])
            failures.run([observer] { observer->update(); });
    };
    std::size_t i = 0;
    if (start.size >= Common::askedAheadFrom) {
        ObserversAhead ahead;
        // While the furthest observer asked for lies within the notification, as all but the last few do, no place
        // asked for is tested against its end.
        for (; i + ObserversAhead::reach < round.end; ++i) {
            const Places& places = *placesIn(observers_);
            ahead.ask<ObserversAhead::within>(places, i, round.end);
            tell(places, i);
        }
        for (; i < round.end; ++i) {
            const Places& places = *placesIn(observers_);
            ahead.ask<ObserversAhead::nearTheEnd>(places, i, round.end);
            tell(places, i);
        }
    }
    for (; i < round.end; ++i)
        tell(*placesIn(observers_), i);
    raiseIfFailed(failures);
}

NotificationFailure::NotificationFailure(const std::string& reason)
    : Error("could not notify one or more observers: " + reason), reason_(reason) {}

void Observable::attach(Registration& registration, Observer& observer) {
    const std::uintptr_t rounds = observers_ & roundBits;
    if (!(observers_ & ~roundBits)) {
        registration.place = 0;
        observers_ = reinterpret_cast<std::uintptr_t>(&observer) | singleBit | rounds;
        return;
    }
    Places* places = nullptr;
    if (observers_ & singleBit) {
        places = Places::make(4);
        Observer* const single = reinterpret_cast<Observer*>(observers_ & pointerBits);
        places->data()[0] = single;
        places->size = 1;
        places->live = single ? 1 : 0;
        observers_ = reinterpret_cast<std::uintptr_t>(places) | rounds;
    } else {
        places = placesIn(observers_);
        if (places->size == places->capacity) {
            Places* const larger = Places::grown(*places, 2 * places->capacity);
            Places::destroy(places);
            places = larger;
            observers_ = reinterpret_cast<std::uintptr_t>(places) | rounds;
        }
    }
    registration.place = places->size;
    places->data()[places->size++] = &observer;
    ++places->live;
}

void Observable::detach(Registration& registration) noexcept {
    if (observers_ & singleBit) {
        // The place stays, empty, while a notification is in progress.
        observers_ = notifying() ? observers_ & (singleBit | roundBits) : 0;
        return;
    }
    auto* const places = placesIn(observers_);
    places->data()[registration.place] = nullptr;
    --places->live;
    if (!notifying())
        tidy();
}

void Observable::tidy() noexcept {
    assert(!notifying());
    if (observers_ == singleBit) {
        observers_ = 0;
        return;
    }
    if (observers_ & singleBit || !observers_)
        return;
    auto* const places = placesIn(observers_);
    if (places->live == 0) {
        Places::destroy(places);
        observers_ = 0;
        return;
    }
    Places::Place* const data = places->data();
    while (!data[places->size - 1])
        --places->size;
    if (places->size - places->live <= places->live)
        return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < places->size; ++i) {
        if (!data[i])
            continue;
        if (kept != i) {
            data[kept] = data[i];
            data[i]->registrationWith(this)->place = kept;
        }
        ++kept;
    }
    places->size = kept;
}

struct Observer::Registrations::Index : boost::unordered_flat_map<const Observable*, Registration*> {};

Observer::Registrations::Registrations() noexcept = default;

Observer::Registrations::~Registrations() = default;

Registration* Observer::Registrations::find(const Observable* observable) noexcept {
    if (index_) {
        const auto found = index_->find(observable);
        return found == index_->end() ? nullptr : found->second;
    }
    Registration* match = nullptr;
    nodes_.forEach([&](Registration& registration) {
        if (registration.observable.get() == observable)
            match = &registration;
    });
    return match;
}

Registration& Observer::Registrations::add(const Observable* observable) {
    if (!index_ && nodes_.size() == scanned) {
        auto index = std::make_unique<Index>();
        index->reserve(2 * scanned);
        nodes_.forEach(
            [&](Registration& registration) { index->emplace(registration.observable.get(), &registration); });
        index_ = std::move(index);
    }
    Registration& registration = nodes_.emplace();
    if (index_) {
        try {
            index_->emplace(observable, &registration);
        } catch (...) {
            nodes_.erase(registration);
            throw;
        }
    }
    return registration;
}

boost::shared_ptr<Observable> Observer::Registrations::remove(Registration& registration) noexcept {
    if (index_)
        index_->erase(registration.observable.get());
    boost::shared_ptr<Observable> observable = std::move(registration.observable);
    nodes_.erase(registration);
    return observable;
}

Observer::MoreRegistrations::~MoreRegistrations() {
    assert(!borrowed() && "borrowed registrations are given back before the observer ends");
    delete get();
}

Observer::Registrations& Observer::MoreRegistrations::make() {
    static_assert(alignof(Registrations) > borrowedBit, "the lowest bit of a pointer to registrations is free");
    assert(!bits_);
    auto* const registrations = new Registrations;
    bits_ = reinterpret_cast<std::uintptr_t>(registrations);
    return *registrations;
}

void Observer::MoreRegistrations::borrow(Registrations& registrations) noexcept {
    assert(!bits_);
    bits_ = reinterpret_cast<std::uintptr_t>(&registrations) | borrowedBit;
}

void Observer::MoreRegistrations::giveBack() noexcept {
    assert(borrowed() && get()->size() == 0);
    bits_ = 0;
}

Observer::InlineRegistrations::InlineRegistrations(Observer& observer) noexcept {
    // Built too late, it would take space and save nothing: whatever registers the observer beyond its first must
    // come after it.
    assert(!observer.more_ && "InlineRegistrations is built before its observer registers beyond the first");
    if (!observer.more_) {
        observer.more_.borrow(registrations_);
        observer_ = &observer;
    }
}

Observer::InlineRegistrations::~InlineRegistrations() {
    if (!observer_)
        return;
    observer_->unregisterWithAll();
    observer_->more_.giveBack();
}

Observer::Observer(const Observer& other) : Observer() {
    *this = other;
}

Observer& Observer::operator=(const Observer& other) {
    if (this != &other) {
        unregisterWithAll();
        for (const Registration& registration : other.own_)
            if (registration.observable)
                registerWith(registration.observable);
        if (other.more_)
            other.more_->forEach([this](const Registration& registration) { registerWith(registration.observable); });
    }
    return *this;
}

Observer::~Observer() {
    // Any `InlineRegistrations` has taken its own back by now; `more_` deletes the observer's own.
    unregisterWithAll();
}

bool Observer::registerWith(boost::shared_ptr<Observable> observable) {
    if (!observable)
        return false;
    ZT_REQUIRE(observable->notifies(),
               "cannot register with an object that never notifies: register with its notifier");
    Registration* vacant = nullptr;
    for (Registration& registration : own_) {
        if (registration.observable == observable)
            return false;
        if (!vacant && !registration.observable)
            vacant = &registration;
    }
    if (more_ && more_->find(observable.get()))
        return false;
    const bool inMore = !vacant;
    if (inMore)
        vacant = &(more_ ? *more_.get() : more_.make()).add(observable.get());
    vacant->observable = std::move(observable);
    try {
        vacant->observable->attach(*vacant, *this);
    } catch (...) {
        // The observable's array could not grow: the registration never was.
        if (inMore)
            more_->remove(*vacant);
        else
            vacant->observable.reset();
        throw;
    }
    return true;
}

Size Observer::unregisterWith(const boost::shared_ptr<Observable>& observable) {
    return forget(observable.get());
}

void Observer::unregisterWithAll() {
    // Releasing an observable may end others that this observer holds, which then make it forget them, or register it
    // anew: a pass skips what has left, and another one follows while anything is left.
    do {
        for (Registration& registration : own_)
            if (registration.observable)
                release(registration, false);
        if (more_)
            more_->forEach([this](Registration& registration) { release(registration, true); });
    } while (isRegistered());
}

bool Observer::isRegistered() const noexcept {
    for (const Registration& registration : own_)
        if (registration.observable)
            return true;
    return more_ && more_->size() > 0;
}

Registration* Observer::registrationWith(const Observable* observable) noexcept {
    for (Registration& registration : own_)
        if (registration.observable.get() == observable)
            return &registration;
    return more_ ? more_->find(observable) : nullptr;
}

Size Observer::forget(const Observable* observable) {
    if (!observable)
        return 0;
    for (Registration& registration : own_) {
        if (registration.observable.get() == observable) {
            release(registration, false);
            return 1;
        }
    }
    Registration* const registration = more_ ? more_->find(observable) : nullptr;
    if (!registration)
        return 0;
    release(*registration, true);
    return 1;
}

void Observer::release(Registration& registration, bool inMore) {
    registration.observable->detach(registration);
    // The observable goes last, when both sides are consistent again: the node may hold the last reference to it.
    const boost::shared_ptr<Observable> observable =
        inMore ? more_->remove(registration) : std::move(registration.observable);
}

} // namespace Zantor
