#include "zt/patterns/observable.hpp"

#include "common/prefetch.hpp"
#include "zt/errors.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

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

/// Blocks of nodes that never move, each twice the size of the one before, the first one held here, with the vacant
/// nodes chained through `next`. A few nodes are scanned; from the third block on, an index by observable is kept too.
class Observer::Overflow {
public:
    explicit Overflow(bool inRoom = false) noexcept : inRoom_(inRoom) { chain(first_, firstCapacity); }
    Overflow(const Overflow&) = delete;
    Overflow& operator=(const Overflow&) = delete;

    Registration* find(const Observable* observable) const {
        if (index_) {
            const auto found = index_->find(observable);
            return found == index_->end() ? nullptr : found->second;
        }
        Registration* match = nullptr;
        forEach([&](Registration& registration) {
            if (registration.observable.get() == observable)
                match = &registration;
        });
        return match;
    }

    /// A vacant node, taken for `observable`, which the caller then stores in it.
    Registration& take(const Observable* observable) {
        if (!vacant_)
            grow();
        if (index_)
            index_->emplace(observable, vacant_);
        Registration& registration = *vacant_;
        vacant_ = registration.next;
        ++size_;
        return registration;
    }

    /// Before the caller empties the node.
    void give(Registration& registration) noexcept {
        if (index_)
            index_->erase(registration.observable.get());
        registration.next = vacant_;
        vacant_ = &registration;
        --size_;
    }

    Size size() const noexcept { return size_; }
    bool inRoom() const noexcept { return inRoom_; }

    /// Calls `f` with each node that is registered when its turn comes: `f` may register and unregister meanwhile.
    template <class F>
    void forEach(F f) const {
        for (Size block = 0; block <= more_.size(); ++block) {
            Registration* const nodes = block == 0 ? first_ : more_[block - 1].get();
            for (Size i = 0; i < capacity(block); ++i)
                if (nodes[i].observable)
                    f(nodes[i]);
        }
    }

private:
    using Index = boost::unordered_flat_map<const Observable*, Registration*>;

    static constexpr Size firstCapacity = 2;
    static constexpr Size indexedFrom = 2; ///< Blocks beyond the first.

    static constexpr Size capacity(Size block) { return firstCapacity << block; }

    void chain(Registration* nodes, Size count) noexcept {
        for (Size i = count; i-- > 0;) {
            nodes[i].next = vacant_;
            vacant_ = &nodes[i];
        }
    }

    void grow() {
        const Size block = more_.size() + 1;
        more_.reserve(block);
        auto nodes = std::make_unique<Registration[]>(capacity(block));
        if (block == indexedFrom) {
            auto index = std::make_unique<Index>();
            index->reserve(size_ + capacity(block));
            forEach([&](Registration& registration) { index->emplace(registration.observable.get(), &registration); });
            index_ = std::move(index);
        }
        chain(nodes.get(), capacity(block));
        more_.push_back(std::move(nodes));
    }

    mutable Registration first_[firstCapacity];
    std::vector<std::unique_ptr<Registration[]>> more_;
    Registration* vacant_ = nullptr;
    std::unique_ptr<Index> index_;
    std::uint32_t size_ = 0;
    bool inRoom_;
};

void Observer::OverflowDeleter::operator()(Overflow* overflow) const noexcept {
    if (overflow->inRoom())
        overflow->~Overflow();
    else
        delete overflow;
}

void Observer::lend(Room& room) noexcept {
    static_assert(sizeof(Overflow) <= sizeof(Room::bytes_) && alignof(Overflow) <= alignof(Room));
    if (!overflow_)
        overflow_.reset(new (room.bytes_) Overflow(true));
}

void Observer::vacate() noexcept {
    unregisterWithAll();
    overflow_.reset();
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
        if (other.overflow_)
            other.overflow_->forEach(
                [this](const Registration& registration) { registerWith(registration.observable); });
    }
    return *this;
}

Observer::~Observer() {
    unregisterWithAll();
}

bool Observer::registerWith(boost::shared_ptr<Observable> observable) {
    if (!observable)
        return false;
    Registration* vacant = nullptr;
    for (Registration& registration : own_) {
        if (registration.observable == observable)
            return false;
        if (!vacant && !registration.observable)
            vacant = &registration;
    }
    if (overflow_ && overflow_->find(observable.get()))
        return false;
    if (!vacant) {
        if (!overflow_)
            overflow_.reset(new Overflow);
        vacant = &overflow_->take(observable.get());
    }
    vacant->observer = this;
    vacant->observable = std::move(observable);
    vacant->observable->attach(*vacant);
    return true;
}

Size Observer::unregisterWith(const boost::shared_ptr<Observable>& observable) {
    return forget(observable.get());
}

namespace {

/// What releasing `registration` writes besides the node: its neighbours in the list, which mostly belong to other
/// observers, and its observable.
void prefetchRelease(const Registration& registration) {
    if (registration.next)
        Common::prefetchForWriting(registration.next, sizeof(Registration));
    Common::prefetchForWriting(registration.previous, sizeof(Registration));
    Common::prefetchForWriting(registration.observable.get(), sizeof(Observable));
}

} // namespace

void Observer::unregisterWithAll() {
    // The neighbours of the nodes are mostly cold: asking for all of them first lets those waits overlap.
    for (const Registration& registration : own_)
        if (registration.observable)
            prefetchRelease(registration);
    if (overflow_)
        overflow_->forEach(prefetchRelease);
    // Releasing an observable may end others that this observer holds, which then make it forget them, or register it
    // anew: a pass skips what has left, and another one follows while anything is left.
    do {
        for (Registration& registration : own_)
            if (registration.observable)
                release(registration, false);
        if (overflow_)
            overflow_->forEach([this](Registration& registration) { release(registration, true); });
    } while (isRegistered());
}

bool Observer::isRegistered() const noexcept {
    for (const Registration& registration : own_)
        if (registration.observable)
            return true;
    return overflow_ && overflow_->size() > 0;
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
    Registration* const registration = overflow_ ? overflow_->find(observable) : nullptr;
    if (!registration)
        return 0;
    release(*registration, true);
    return 1;
}

void Observer::release(Registration& registration, bool overflowing) {
    registration.observable->detach(registration);
    if (overflowing)
        overflow_->give(registration);
    // The observable goes last, when both sides are consistent again: the node may hold the last reference to it.
    const boost::shared_ptr<Observable> observable = std::move(registration.observable);
}

} // namespace Zantor
