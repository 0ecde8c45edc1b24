#include "zt/patterns/observable.hpp"

#include "zt/errors.hpp"

#include <exception>
#include <string>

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

    bool failed = false;
    std::string lastFailure;
    Round round(*this);
    while (Observer* observer = round.takeNext()) {
        try {
            observer->update();
        } catch (const std::exception& e) {
            failed = true;
            lastFailure = e.what();
        } catch (...) {
            failed = true;
        }
    }
    ZT_REQUIRE(!failed, "could not notify one or more observers: " << lastFailure);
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

Observer::Observer(const Observer& other) {
    try {
        *this = other;
    } catch (...) {
        unregisterWithAll();
        throw;
    }
}

Observer& Observer::operator=(const Observer& other) {
    if (this != &other) {
        unregisterWithAll();
        for (const auto& entry : other.registrations_)
            registerWith(entry.second.observable);
    }
    return *this;
}

Observer::~Observer() {
    unregisterWithAll();
}

bool Observer::registerWith(boost::shared_ptr<Observable> observable) {
    if (!observable)
        return false;
    const auto [entry, isNew] = registrations_.try_emplace(observable.get());
    if (isNew) {
        Registration& registration = entry->second;
        registration.observer = this;
        registration.observable = std::move(observable);
        registration.observable->attach(registration);
    }
    return isNew;
}

Size Observer::unregisterWith(const boost::shared_ptr<Observable>& observable) {
    return forget(observable.get());
}

void Observer::unregisterWithAll() {
    while (!registrations_.empty())
        forget(registrations_.begin()->first);
}

Size Observer::forget(const Observable* observable) {
    // The node goes last, when both sides are consistent again: it may hold the last reference to the observable.
    const auto node = registrations_.extract(observable);
    if (node.empty())
        return 0;
    node.mapped().observable->detach(node.mapped());
    return 1;
}

} // namespace Zantor
