#include "zt/patterns/observable.hpp"

#include "zt/errors.hpp"
#include "zt/patterns/failurecollector.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <cassert>
#include <memory>

// GCC cannot see that a `Round` takes its address back unless the observable has died.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

namespace Zantor {

using detail::Registration;

/// A notification in progress: the stretch of the list that is still to be called. It lives on the stack of
/// `notifyObservers` and heads the observable's list meanwhile, so that the observable keeps it valid while the list
/// changes.
struct Observable::Round : Registration {
    explicit Round(Observable& observable)
        : source(&observable), nextToCall(observable.firstObserver()),
          lastToCall(nextToCall ? observable.first_->previous : nullptr) {
        Registration*& head = observable.first_;
        previous = head ? head->previous : this;
        next = head;
        if (head)
            head->previous = this;
        head = this;
    }
    Round(const Round&) = delete;
    ~Round() {
        if (!source)
            return;
        // The notifications within this one are over, so this one heads the list.
        Registration*& head = source->first_;
        head = next;
        if (head)
            head->previous = previous;
    }

    Observer* takeNext() {
        const Registration* current = nextToCall;
        if (!current)
            return nullptr;
        nextToCall = current == lastToCall ? nullptr : current->next;
        return current->observer;
    }

    void skip(const Registration& leaving) {
        if (nextToCall == &leaving)
            takeNext();
        if (lastToCall == &leaving)
            lastToCall = leaving.previous;
    }

    Observable* source; ///< Null once the observable has died.
    const Registration* nextToCall;
    const Registration* lastToCall;
};

Observable::~Observable() {
    // Only observers that registered through a non-owning pointer can still be here.
    while (Registration* registration = firstObserver())
        registration->observer->forget(this);
    for (Registration* mark = first_; mark; mark = mark->next)
        static_cast<Round*>(mark)->source = nullptr;
}

Registration* Observable::firstObserver() const noexcept {
    Registration* node = first_;
    while (node && !node->observer)
        node = node->next;
    return node;
}

void Observable::notifyObservers() {
    // An observer may change this object again while it is notifying; a third entry can only be a cycle's echo.
    const bool echo = first_ && !first_->observer && first_->next && !first_->next->observer;
    if (echo || !firstObserver())
        return;

    FailureCollector failures;
    Round round(*this);
    while (Observer* observer = round.takeNext())
        failures.run([observer] { observer->update(); });
    failures.raiseIfFailed("could not notify one or more observers: ");
}

void Observable::attach(Registration& registration) noexcept {
    registration.next = nullptr;
    if (!first_) {
        registration.previous = &registration;
        first_ = &registration;
        return;
    }
    Registration* const tail = first_->previous;
    registration.previous = tail;
    tail->next = &registration;
    first_->previous = &registration;
}

void Observable::detach(Registration& registration) noexcept {
    for (Registration* mark = first_; mark && !mark->observer; mark = mark->next)
        static_cast<Round*>(mark)->skip(registration);
    if (&registration == first_) {
        first_ = registration.next;
        if (first_)
            first_->previous = registration.previous;
        return;
    }
    registration.previous->next = registration.next;
    (registration.next ? registration.next->previous : first_->previous) = registration.previous;
}

struct Observer::Registrations::Index : boost::unordered_flat_map<const Observable*, Registration*> {};

Observer::Registrations::Registrations() noexcept = default;

Observer::Registrations::~Registrations() = default;

Registration* Observer::Registrations::find(const Observable* observable) {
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
    if (!vacant) {
        vacant = &(more_ ? *more_.get() : more_.make()).add(observable.get());
    }
    vacant->observer = this;
    vacant->observable = std::move(observable);
    vacant->observable->attach(*vacant);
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
