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
/// `notifyObservers`, and the observable keeps it valid while the list changes.
struct Observable::Round {
    explicit Round(Observable& observable)
        : source(&observable), outer(observable.round_), next(observable.first_), last(observable.last_) {
        source->round_ = this;
    }
    Round(const Round&) = delete;
    ~Round() {
        if (source)
            source->round_ = outer;
    }

    Observer* takeNext() {
        const Registration* current = next;
        if (!current)
            return nullptr;
        next = current == last ? nullptr : current->next;
        return current->observer;
    }

    void skip(const Registration& leaving) {
        if (next == &leaving)
            takeNext();
        if (last == &leaving)
            last = leaving.previous;
    }

    Observable* source; ///< Null once the observable has died.
    Round* outer;
    const Registration* next;
    const Registration* last;
};

Observable::~Observable() {
    // Only observers that registered through a non-owning pointer can still be here.
    while (first_)
        first_->observer->forget(this);
    for (Round* round = round_; round; round = round->outer)
        round->source = nullptr;
}

void Observable::notifyObservers() {
    // An observer may change this object again while it is notifying; a third entry can only be a cycle's echo.
    if (!first_ || (round_ && round_->outer))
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
    registration.previous = last_;
    (last_ ? last_->next : first_) = &registration;
    last_ = &registration;
}

void Observable::detach(Registration& registration) noexcept {
    for (Round* round = round_; round; round = round->outer)
        round->skip(registration);
    (registration.previous ? registration.previous->next : first_) = registration.next;
    (registration.next ? registration.next->previous : last_) = registration.previous;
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
