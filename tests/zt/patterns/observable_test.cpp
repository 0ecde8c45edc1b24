/*
 * Exercises the notification machinery where it is easiest to break: observers that leave, arrive,
 * die or notify again while a notification is running, and observables that end in the middle of
 * one. Listener counts the news it gets and can run a reaction inside update(), which is how the
 * tests change the list during a notification; Recorder notes the order instead. Relay and
 * ChainedRelay add a second level for long notifications and their requests ahead. The last tests
 * cover lazy objects, handles, the saved settings and events, which build on the same mechanism.
 */
#include "common/prefetchahead.hpp"
#include "tests/support/expectations.hpp"
#include "tests/support/linesasked.hpp"
#include "zt/event.hpp"
#include "zt/handle.hpp"
#include "zt/patterns/lazyobject.hpp"
#include "zt/settings.hpp"

#include <boost/core/null_deleter.hpp>
#include <boost/weak_ptr.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Zantor {
namespace {

struct Listener : Observer {
    // An empty source is accepted and registers nothing, so a test can begin with a listener that
    // hears no one.
    explicit Listener(boost::shared_ptr<Observable> source) { registerWith(std::move(source)); }
    void update() override {
        ++calls;
        // The reaction is copied before it runs because it may destroy this listener, and with it
        // the member function object. The count goes up first, so a reaction can tell the first
        // call from later ones, and no member is touched after it.
        if (const auto action = reaction)
            action();
    }

    int calls = 0;
    std::function<void()> reaction;
};

struct Number : Observable {
    explicit Number(Real x) : value(x) {}
    // Notifies even when the value stays the same, so each call counts as one piece of news.
    void set(Real x) {
        value = x;
        notifyObservers();
    }

    Real value;
};

struct Square : LazyObject {
    // Registering with the handle brings news of both a relinking and a change in the number it
    // points to.
    explicit Square(const Handle<Number>& handle) : input(handle) { registerWith(handle); }
    Real value() const {
        calculate();
        return result;
    }
    // The count shows how often the work was really done, as opposed to a cached result being
    // returned. An empty handle makes this throw after the count has gone up.
    void performCalculations() const override {
        ++calculations;
        result = input->value * input->value;
    }

    Handle<Number> input;
    mutable Real result = 0.0;
    mutable int calculations = 0;
};

TEST(Observable, RegistersEachPairOnceAndCopiesFollow) {
    const auto source = boost::make_shared<Observable>();
    Listener listener(source);
    EXPECT_FALSE(listener.registerWith(source));
    EXPECT_FALSE(listener.registerWith({}));

    // The copied listener registers itself with the same source, so it hears both notifications of
    // the source, while the original has left before the second.
    const Listener copy = listener;
    // A copied observable starts without observers, so this notification reaches no one and adds
    // nothing to the counts below.
    Observable(*source).notifyObservers();
    source->notifyObservers();
    EXPECT_EQ(listener.unregisterWith(source), 1u);
    EXPECT_EQ(listener.unregisterWith(source), 0u);
    source->notifyObservers();

    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(copy.calls, 2);
}

TEST(Observable, TellsEveryObserverBeforeReportingAFailure) {
    const auto source = boost::make_shared<Observable>();
    Listener failing(source), unusual(source), sound(source);
    failing.reaction = [] { ZT_FAIL("no fixing"); };
    // Something that is not an exception class must be caught as well, or the third observer would
    // never be told.
    unusual.reaction = [] { throw 1; };

    EXPECT_FAILS(source->notifyObservers(), "could not notify one or more observers: no fixing");
    EXPECT_EQ(sound.calls, 1);
}

TEST(Observable, SurvivesObserversThatDieAndArriveDuringANotification) {
    constexpr Size count = 4;
    for (Size actor = 0; actor < count; ++actor) {
        // The bits of `victims` choose who dies, for 4·16 = 64 combinations. With actor 1 and
        // victims 6, listener 1 destroys itself and listener 2, whose turn is still to come.
        for (unsigned victims = 0; victims < 1u << count; ++victims) {
            const auto source = boost::make_shared<Observable>();
            std::unique_ptr<Listener> listeners[count], newcomer;
            for (auto& listener : listeners)
                listener = std::make_unique<Listener>(source);
            listeners[actor]->reaction = [&] {
                // The newcomer registers before the others leave, so the list both grows and gets
                // gaps while it is being walked.
                newcomer = std::make_unique<Listener>(source);
                for (Size i = 0; i < count; ++i)
                    if (victims >> i & 1)
                        listeners[i].reset();
            };

            source->notifyObservers();

            // Those told before the actor count one call as well as those after it: a removal must
            // neither skip a survivor nor tell one twice.
            for (const auto& listener : listeners)
                EXPECT_TRUE(!listener || listener->calls == 1) << actor << " kills " << victims;
            EXPECT_EQ(newcomer->calls, 0);
        }
    }
}

TEST(Observable, ANotificationWithinAnotherLeavesTheListWhole) {
    const auto source = boost::make_shared<Observable>();
    Listener echoing(source), killing(source);
    auto victim = std::make_unique<Listener>(source);
    std::unique_ptr<Listener> newcomer;
    echoing.reaction = [&] {
        // Only the first call notifies again, so the inner notification runs to its end before the
        // outer one goes on to `killing`.
        if (echoing.calls == 1)
            source->notifyObservers();
    };
    // This first runs within the inner notification. The victim leaves before either walk has
    // reached it, and the newcomer belongs to neither of them.
    killing.reaction = [&] {
        if (killing.calls == 1) {
            victim.reset();
            newcomer = std::make_unique<Listener>(source);
        }
    };

    source->notifyObservers();
    EXPECT_EQ(echoing.calls, 2);
    EXPECT_EQ(killing.calls, 2);
    EXPECT_EQ(newcomer->calls, 0);

    // With nothing running any more, the newcomer is an ordinary observer and hears this one.
    source->notifyObservers();
    EXPECT_EQ(echoing.calls, 3);
    EXPECT_EQ(killing.calls, 3);
    EXPECT_EQ(newcomer->calls, 1);
}

TEST(Observable, MayDieWhileNotifyingOrUnderNonOwningObservers) {
    auto owned = boost::make_shared<Observable>();
    Listener first(owned), second(owned);
    // Dropping both registrations releases the last owners of the source while its own
    // notification is still running, so the walk must not touch the object or tell `second`
    // afterwards.
    first.reaction = [&] {
        first.unregisterWithAll();
        second.unregisterWithAll();
    };
    Observable* source = owned.get();
    // From here the registrations of the two listeners alone keep the source alive.
    owned.reset();
    source->notifyObservers();
    EXPECT_EQ(second.calls, 0);

    auto borrowed = std::make_unique<Observable>();
    // The pointer does not own, so a registration made with it cannot keep the observable alive.
    const boost::shared_ptr<Observable> view(borrowed.get(), boost::null_deleter());
    first.registerWith(view);
    std::vector<std::unique_ptr<Listener>> others;
    for (int i = 0; i < 5; ++i)
        others.push_back(std::make_unique<Listener>(view));
    others[1].reset();
    // The dying observable must withdraw itself from its observers. Otherwise the unregistering
    // below would find a registration and reach into freed memory instead of returning 0.
    borrowed.reset();
    EXPECT_EQ(first.unregisterWith(view), 0u);
    for (const auto& other : others)
        EXPECT_TRUE(!other || other->unregisterWith(view) == 0u);
}

TEST(Observable, NotificationRoundACycleEnds) {
    const auto a = boost::make_shared<Observable>();
    const auto b = boost::make_shared<Observable>();
    Listener aToB(a), bToA(b), bystander(b);
    aToB.reaction = [&] { b->notifyObservers(); };
    bToA.reaction = [&] { a->notifyObservers(); };

    // a, b, a again and b again are told; the echo dies out at a's third notification.
    a->notifyObservers();
    EXPECT_EQ(aToB.calls, 2);
    EXPECT_EQ(bToA.calls, 2);
    EXPECT_EQ(bystander.calls, 2);
}

TEST(Observable, MayBeNotifiedOnceMoreWhileNotifyingWhateverItsObserversBecome) {
    // Between the first notification and the second within it, observers arrive, so that one becomes many and their
    // array grows, or the first one leaves; in the second, the object may die. Once both have ended, it is notified as
    // before.
    struct Case {
        Size arrivals;
        bool leaves, dies;
    };
    // The counts of arrivals go from a list that keeps its single observer, through one that
    // becomes many, to one whose array has to grow while the first walk stands in it.
    const Case cases[] = {{0, false, false}, {1, false, false}, {4, false, false}, {40, false, false}, {0, true, false},
                          {1, true, false},  {40, true, false}, {0, false, true},  {40, false, true}};
    for (const auto& [arrivals, leaves, dies] : cases) {
        SCOPED_TRACE(testing::Message() << arrivals << " arrive, leaves " << leaves << ", dies " << dies);
        auto source = boost::make_shared<Observable>();
        Observable* const raw = source.get();
        const boost::weak_ptr<Observable> watch = source;
        Listener echoing(source);
        // In these cases the registrations are the sole owners, so the object ends when the last
        // of them is dropped.
        if (dies)
            source.reset();
        std::vector<std::unique_ptr<Listener>> newcomers;
        echoing.reaction = [&] {
            if (echoing.calls == 1) {
                for (Size i = 0; i < arrivals; ++i)
                    newcomers.push_back(std::make_unique<Listener>(watch.lock()));
                if (leaves)
                    echoing.unregisterWithAll();
            } else if (echoing.calls == 2 && dies) {
                // The newcomers leave first and the acting listener last, so the object ends
                // inside the second notification with the first still open beneath it.
                for (const auto& newcomer : newcomers)
                    newcomer->unregisterWithAll();
                echoing.unregisterWithAll();
                // The object is gone by now, so falling through to the notification below would
                // use a dead pointer.
                return;
            }
            // On the second call this asks for a third nested notification, which is dropped; that
            // is what ends the recursion and keeps the count at 2.
            raw->notifyObservers();
        };

        raw->notifyObservers();
        EXPECT_EQ(echoing.calls, leaves ? 1 : 2);
        // Newcomers hear the inner notification, which began after they came, but not the outer
        // one, which began before. Where the object dies, they have left before their turn.
        for (const auto& newcomer : newcomers)
            EXPECT_EQ(newcomer->calls, dies ? 0 : 1);
        EXPECT_EQ(watch.expired(), dies);
        if (dies)
            continue;

        raw->notifyObservers();
        // A listener that stayed reacts on its third call by notifying again, which makes the
        // fourth. Newcomers hear that inner notification and this outer one, so they go from 1 to
        // 3, or to 2 where no one notifies again.
        EXPECT_EQ(echoing.calls, leaves ? 1 : 4);
        for (const auto& newcomer : newcomers)
            EXPECT_EQ(newcomer->calls, leaves ? 2 : 3);
    }
}

/// Records the order in which observers are told.
struct Recorder : Observer {
    Recorder(int id, std::vector<int>& told) : id(id), told(&told) {}
    void update() override { told->push_back(id); }
    int id;
    std::vector<int>* told;
};

TEST(Observable, ObserversAreToldInTheOrderOfTheirArrivalWhateverLeftBefore) {
    // Enough for the observers' places to close their gaps more than once.
    for (const int count : {3, 10, 5000}) {
        const auto source = boost::make_shared<Observable>();
        std::vector<int> told;
        std::vector<std::unique_ptr<Recorder>> recorders;
        for (int i = 0; i < count; ++i) {
            recorders.push_back(std::make_unique<Recorder>(i, told));
            recorders.back()->registerWith(source);
        }
        std::vector<int> expected;
        // Leaving from the back puts gaps all over the list, with the remaining observers still in
        // their old order.
        for (int i = count - 1; i >= 0; --i) {
            if (i % 3 == 0) {
                EXPECT_EQ(recorders[i]->unregisterWith(source), 1u);
            }
        }
        for (int i = 0; i < count; ++i)
            if (i % 3 != 0)
                expected.push_back(i);
        // Half of those that left come back and must be told last, not in their old places. With
        // ten, 1, 2, 4, 5, 7 and 8 remain, then 0 and 6 follow; once 1, 4 and 7 are destroyed, the
        // order is 2, 5, 8, 0, 6.
        for (int i = 0; i < count; i += 6) {
            recorders[i]->registerWith(source);
            expected.push_back(i);
        }
        // These leave by being destroyed rather than by unregistering, which must free their
        // places just the same.
        for (int i = 1; i < count; i += 3)
            recorders[i].reset();
        std::erase_if(expected, [](int i) { return i % 3 == 1; });

        source->notifyObservers();
        EXPECT_EQ(told, expected) << count;
    }
}

TEST(Observable, AFullArrayOfObserversIsToldWithoutReadingPastItsEnd) {
    // The places double from 4: these fill them exactly, where a long notification asks ahead for those still to come.
    for (const int count : {2048, 4096}) {
        const auto source = boost::make_shared<Observable>();
        std::vector<int> told, expected;
        std::vector<std::unique_ptr<Recorder>> recorders;
        for (int i = 0; i < count; ++i) {
            recorders.push_back(std::make_unique<Recorder>(i, told));
            recorders.back()->registerWith(source);
            expected.push_back(i);
        }
        source->notifyObservers();
        EXPECT_EQ(told, expected) << count;
    }
}

/// Passes the news on when it has been calculated, as a book's instrument does.
struct Relay : LazyObject {
    void touch() const { calculate(); }
    void performCalculations() const override {}
};

TEST(Observable, ANotificationOfManyTellsNoObserverThatLeftOrCameDuringIt) {
    // The relays just after the one that acts, or far beyond it, end before their turn, and observers come instead.
    constexpr Size count = 3000, actor = 100;
    for (const Size reach : {Size(1), Size(30), Size(2000)}) {
        const auto source = boost::make_shared<Observable>();
        std::vector<boost::shared_ptr<Relay>> relays(count);
        std::vector<std::unique_ptr<Listener>> listeners(count);
        for (Size i = 0; i < count; ++i) {
            relays[i] = boost::make_shared<Relay>();
            relays[i]->registerWith(source);
            // A lazy object passes on news only after it has been calculated, so without this the
            // listeners would hear nothing.
            relays[i]->touch();
            listeners[i] = std::make_unique<Listener>(relays[i]);
        }
        std::vector<std::unique_ptr<Listener>> newcomers;
        listeners[actor]->reaction = [&] {
            for (Size i = actor + 1; i <= actor + reach; ++i) {
                // The listener's registration still holds the relay here, so the relay really ends
                // with the listener on the next line. Both go before the walk has come to them.
                relays[i].reset();
                listeners[i].reset();
                newcomers.push_back(std::make_unique<Listener>(source));
            }
        };

        source->notifyObservers();
        for (Size i = 0; i < count; ++i)
            EXPECT_TRUE(!listeners[i] || listeners[i]->calls == 1) << reach << " " << i;
        for (const auto& newcomer : newcomers)
            EXPECT_EQ(newcomer->calls, 0) << reach;
        // The surviving relays are stale by now and stay silent, so this round checks just the
        // newcomers, which sit directly on the source.
        source->notifyObservers();
        for (const auto& newcomer : newcomers)
            EXPECT_EQ(newcomer->calls, 1) << reach;
    }
}

/// Tells its single observer, as a swap's engine tells its swap, and makes known the chain by which a long
/// notification asks ahead for what telling it reads.
struct ChainedRelay : Observer, Observable {
    // Unlike a lazy object, it forwards each piece of news, with no calculation needed in between.
    void update() override { notifyObservers(); }
};

// The initializer does the work, by making the two steps known for this type; the value itself is
// read nowhere.
[[maybe_unused]] const bool chainedRelayKnown =
    Common::ChainsAhead<Observer>::add<ChainedRelay, &Observable::askObserverAhead<Common::MemoryAhead>,
                                       &Observable::askObserverObjectAhead<Common::MemoryAhead>>();

using Testing::linesAsked;
using Testing::recordLine;

TEST(Observable, ARelaysStepsNameWhatTellingItsSingleObserverReads) {
    // Of a lazy object that a relay tells: the word before its `Observer` side, where it keeps its own observers, to
    // the end of that side; then the first line of the object, where its update begins. Nothing while the relay has
    // no observer, or several.
    using Recording = Common::MemoryAheadThrough<&recordLine>;
    const auto linesHolding = [](const void* start, std::size_t bytes) {
        std::vector<std::uintptr_t> lines;
        const auto begin = reinterpret_cast<std::uintptr_t>(start);
        for (std::uintptr_t line = begin & ~(Common::cacheLineBytes - 1); line < begin + bytes;
             line += Common::cacheLineBytes)
            lines.push_back(line);
        return lines;
    };
    const auto relay = boost::make_shared<ChainedRelay>();
    const auto asked = [&](void (Observable::*step)(Recording&) const) {
        // The recorder writes to a list shared by all calls, so it is emptied before each step.
        linesAsked.clear();
        Recording ahead;
        (static_cast<const Observable&>(*relay).*step)(ahead);
        return Testing::eachLineOnce(linesAsked);
    };
    constexpr auto first = &Observable::askObserverAhead<Recording>;
    constexpr auto second = &Observable::askObserverObjectAhead<Recording>;
    EXPECT_TRUE(asked(first).empty() && asked(second).empty());

    // Made one after another, so that they lie at several places of a line.
    std::vector<boost::shared_ptr<Relay>> told;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // Earlier objects are kept in `told`, so the next one is allocated at another address.
        const auto& lazy = told.emplace_back(boost::make_shared<Relay>());
        lazy->registerWith(relay);
        const auto* const observer = reinterpret_cast<const char*>(static_cast<const Observer*>(lazy.get()));
        // The cast to Observer moves the pointer to that side of the object, and the range begins
        // one word before it.
        EXPECT_EQ(asked(first),
                  linesHolding(observer - sizeof(std::uintptr_t), sizeof(std::uintptr_t) + sizeof(Observer)));
        EXPECT_EQ(asked(second), linesHolding(lazy.get(), 1));
        // With a second observer the relay no longer has a single one to look ahead to, so both
        // steps must fall silent.
        const Listener another(relay);
        EXPECT_TRUE(asked(first).empty() && asked(second).empty());
        // Leaves the relay empty again, so that the next object is its only observer.
        lazy->unregisterWithAll();
    }
}

TEST(Observable, ANotificationAsksAheadThroughRelaysWhoseObserversComeAndGo) {
    // The places fill exactly at 2,048 and 4,096. Within the distance of the requests ahead of the relay that acts,
    // or at the end of the array, relays end, lose their observer, or change it, so that the steps of their chains
    // meet each case; a sanitizer sees a read of what has ended.
    struct Case {
        Size count, actor, reach;
    };
    // The last two cases reach past the end and are cut there: 4080 + 30 stops at 4095, and 2040 +
    // 12 at 2048. The count of 2049 is one more than a full array holds.
    for (const Case c : {Case{2048, 100, 1}, Case{2048, 100, 30}, Case{4096, 4080, 30}, Case{2049, 2040, 12}}) {
        const auto source = boost::make_shared<Observable>();
        std::vector<boost::shared_ptr<ChainedRelay>> relays(c.count);
        std::vector<std::unique_ptr<Listener>> listeners(c.count);
        for (Size i = 0; i < c.count; ++i) {
            relays[i] = boost::make_shared<ChainedRelay>();
            relays[i]->registerWith(source);
            listeners[i] = std::make_unique<Listener>(relays[i]);
        }
        std::vector<std::unique_ptr<Listener>> newcomers;
        listeners[c.actor]->reaction = [&] {
            for (Size i = c.actor + 1; i <= std::min(c.actor + c.reach, c.count - 1); ++i) {
                // The relay loses its observer first. Then, by the remainder of i, it ends, stays
                // without one, or gets a new one, which still hears the news because the relay's
                // turn has not come.
                listeners[i].reset();
                if (i % 3 == 0)
                    relays[i].reset();
                else if (i % 3 == 1)
                    listeners[i] = std::make_unique<Listener>(relays[i]);
                newcomers.push_back(std::make_unique<Listener>(source));
            }
        };

        source->notifyObservers();
        for (Size i = 0; i < c.count; ++i)
            EXPECT_TRUE(!listeners[i] || listeners[i]->calls == 1) << c.count << " " << c.reach << " " << i;
        for (const auto& newcomer : newcomers)
            EXPECT_EQ(newcomer->calls, 0) << c.count << " " << c.reach;
    }
}

std::vector<boost::shared_ptr<Observable>> observables(Size count) {
    std::vector<boost::shared_ptr<Observable>> made(count);
    for (auto& observable : made)
        observable = boost::make_shared<Observable>();
    return made;
}

void notifyAll(const std::vector<boost::shared_ptr<Observable>>& sources) {
    for (const auto& source : sources)
        source->notifyObservers();
}

/// Holds its registrations beyond the first in itself.
struct InlineListener : Listener {
    explicit InlineListener(boost::shared_ptr<Observable> source) : Listener(std::move(source)) {}
    InlineListener(const InlineListener&) = default;

    // Built after the Listener base, whose constructor makes at most one registration, and so in
    // time for the second.
    InlineRegistrations registrations{*this};
};

// Walks one listener through registering, doubling, leaving, coming back and leaving altogether,
// for counts from a few to a hundred. The copy keeps its full set throughout and shows that
// nothing done to the original touches it.
template <class Kind>
void checkObserverOfMany() {
    for (const Size count : {3u, 4u, 16u, 100u}) {
        const auto sources = observables(count);
        Kind listener({});
        for (const auto& source : sources)
            EXPECT_TRUE(listener.registerWith(source)) << count;
        for (const auto& source : sources)
            EXPECT_FALSE(listener.registerWith(source)) << count;
        const Kind copy = listener;

        // Every second source is dropped, which leaves count / 2 rounded down: 1 of 3, or 50 of
        // 100.
        for (Size i = 0; i < count; i += 2)
            EXPECT_EQ(listener.unregisterWith(sources[i]), 1u) << count;
        for (Size i = 0; i < count; i += 2)
            EXPECT_EQ(listener.unregisterWith(sources[i]), 0u) << count;
        notifyAll(sources);
        EXPECT_EQ(listener.calls, static_cast<int>(count / 2)) << count;
        EXPECT_EQ(copy.calls, static_cast<int>(count)) << count;

        // Registering succeeds at the even places, which were dropped, and is refused at the odd
        // ones, which are still held. For 16 sources, 0, 6 and 12 come back, which is (16 + 5) / 6
        // = 3, so 8 + 3 = 11 calls follow.
        for (Size i = 0; i < count; i += 3)
            EXPECT_EQ(listener.registerWith(sources[i]), i % 2 == 0) << count;
        listener.calls = 0;
        notifyAll(sources);
        EXPECT_EQ(listener.calls, static_cast<int>(count / 2 + (count + 5) / 6)) << count;

        listener.unregisterWithAll();
        notifyAll(sources);
        EXPECT_EQ(listener.calls, static_cast<int>(count / 2 + (count + 5) / 6)) << count;
        // The copy has heard each source once in each of the three rounds.
        EXPECT_EQ(copy.calls, static_cast<int>(3 * count)) << count;
    }
}

TEST(Observable, AnObserverOfManyKeepsEachRegistrationOnce) {
    checkObserverOfMany<Listener>();
    checkObserverOfMany<InlineListener>();
}

/// Ends its part, which its observers hear of through a non-owning pointer, when it ends itself.
struct Owner : Observable {
    // Destroyed together with its owner, so releasing one registration ends two observables.
    std::unique_ptr<Observable> part = std::make_unique<Observable>();
};

TEST(Observable, ReleasingAnObservableMayEndOthersOfTheSameObserver) {
    for (const Size others : {0u, 2u, 3u, 20u}) {
        for (const bool all : {false, true}) {
            const auto sources = observables(others);
            Listener listener({});
            for (const auto& source : sources)
                listener.registerWith(source);
            auto owner = boost::make_shared<Owner>();
            Owner* const raw = owner.get();
            listener.registerWith(owner);
            listener.registerWith(boost::shared_ptr<Observable>(raw->part.get(), boost::null_deleter()));
            const boost::weak_ptr<Owner> watch = owner;
            // The listener now holds the only owning pointer. Dropping that registration destroys
            // the owner and its part, and the part withdraws from the listener while the listener
            // is still changing its own registrations.
            owner.reset();

            // The owning pointer is gone, so the owner is named through a non-owning one:
            // registrations are found by the object and not by the pointer that made them. The
            // count returned is 1, even though the part's registration goes too.
            if (all)
                listener.unregisterWithAll();
            else
                EXPECT_EQ(listener.unregisterWith(boost::shared_ptr<Observable>(raw, boost::null_deleter())), 1u);
            EXPECT_TRUE(watch.expired()) << others;
            notifyAll(sources);
            EXPECT_EQ(listener.calls, all ? 0 : static_cast<int>(others)) << others;
            // The listener must still be usable after the nested removal.
            EXPECT_TRUE(listener.registerWith(boost::make_shared<Observable>())) << others;
        }
    }
}

TEST(Observable, AnObserverThatGrowsDuringANotificationLeavesTheListWhole) {
    const auto source = boost::make_shared<Observable>();
    const auto fillers = observables(4), arrivals = observables(40);
    Listener before(source), growing({});
    for (const auto& filler : fillers)
        growing.registerWith(filler);
    // The source comes fifth, after the fillers, so its registration is one of several that the
    // growth below has to keep intact while the source is being walked.
    growing.registerWith(source);
    Listener after(source), last(source);
    // Runs again on later news, when the arrivals are registered already and nothing changes.
    growing.reaction = [&] {
        for (const auto& arrival : arrivals)
            growing.registerWith(arrival);
        after.unregisterWithAll();
    };

    source->notifyObservers();
    source->notifyObservers();
    notifyAll(arrivals);
    EXPECT_EQ(before.calls, 2);
    // Two calls come from the source and one from each of the 40 arrivals, so none was lost or
    // doubled as the registrations grew.
    EXPECT_EQ(growing.calls, 2 + 40);
    EXPECT_EQ(after.calls, 0);
    EXPECT_EQ(last.calls, 2);
}

/// Tells of its changes through something else, so that its observers would hear nothing.
struct Silent : Observable {
    using NotAnObservable = void;
    bool notifies() const noexcept override { return false; }
};

template <class T>
concept canRegisterWith = requires(Listener& listener, const boost::shared_ptr<T>& pointer) {
    listener.registerWith(pointer);
};

TEST(Observable, ARegistrationThatWouldHearNothingFails) {
    // Refused at compile time where the type says so, and at run time where only the object can tell.
    static_assert(!canRegisterWith<Silent> && canRegisterWith<Observable>);
    const auto source = boost::make_shared<Observable>();
    Listener listener(source);
    // Held as a plain Observable, the object passes the check at compile time, and just notifies()
    // can give it away.
    const boost::shared_ptr<Observable> silent = boost::make_shared<Silent>();
    EXPECT_FAILS(listener.registerWith(silent), "cannot register with an object that never notifies");
    // The refused registration leaves no trace, and the listener's earlier one keeps working.
    EXPECT_EQ(listener.unregisterWith(silent), 0u);
    source->notifyObservers();
    EXPECT_EQ(listener.calls, 1);
}

/// Builds its inline registrations only after it has registered beyond its first.
struct LateListener : Listener {
    LateListener(boost::shared_ptr<Observable> first, boost::shared_ptr<Observable> second)
        : Listener(std::move(first)) {
        registerWith(std::move(second));
        // The base has taken the first registration and the line above the second, so this comes
        // too late to hold them.
        registrations.emplace(*this);
    }

    std::optional<InlineRegistrations> registrations;
};

TEST(Observable, InlineRegistrationsBuiltTooLateAreReportedInADebugBuild) {
    // Elsewhere they stay unused, and the observer holds its registrations on the heap.
    const auto sources = observables(3);
    const auto observe = [&] {
        LateListener listener(sources[0], sources[1]);
        EXPECT_TRUE(listener.registerWith(sources[2]));
        notifyAll(sources);
        EXPECT_EQ(listener.calls, 3);
    };
    // In a debug build the call must end the process with this message. Otherwise it is simply
    // run, and the expectations inside it apply.
    EXPECT_DEBUG_DEATH(observe(), "InlineRegistrations is built before its observer registers beyond the first");
}

TEST(LazyObject, CalculatesOncePerChangeAndForwardsOneNotification) {
    const auto number = boost::make_shared<Number>(2.0);
    const auto square = boost::make_shared<Square>(Handle<Number>(number));
    const Listener listener(square);

    EXPECT_EQ(square->value() + square->value(), 8.0);
    // The first change makes the square stale and is forwarded. The second finds it stale and is
    // not, as its observers have been told and no one has asked for the value since.
    number->set(3.0);
    number->set(4.0);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(square->value(), 16.0);
    EXPECT_EQ(square->calculations, 2);

    // While frozen, the square keeps its 16 and passes nothing on; an explicit recalculation takes
    // in the 5 but does not lift the freeze, so the 6 waits as well.
    square->freeze();
    number->set(5.0);
    EXPECT_EQ(square->value(), 16.0);
    EXPECT_EQ(listener.calls, 1);
    square->recalculate();
    number->set(6.0);
    EXPECT_EQ(square->value(), 25.0);
    square->unfreeze();
    EXPECT_EQ(square->value(), 36.0);
    // One call came before the freeze, and one each from recalculate() and unfreeze().
    EXPECT_EQ(listener.calls, 3);
}

#if defined(__linux__)
// A lazy object that is stale already writes nothing when it is told again: a book's instrument hears of a move once
// through each path to it, its engine and its legs, and a line written to, even with what it held, goes back to
// memory. On a page that may only be read it is told again, through a single observable and through many; calculated
// again, it passes the next change on.
TEST(LazyObject, AStaleObjectToldAgainWritesNothing) {
    const auto single = boost::make_shared<Observable>();
    const auto many = boost::make_shared<Observable>();
    // Gives `many` a second observer, so the relay is told there through a list and not as the
    // only one.
    const Listener bystander(many);
    const auto pageBytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // The relay gets a page to itself, since protection works on whole pages and would otherwise
    // catch unrelated data.
    void* const page = mmap(nullptr, pageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    auto* const relay = ::new (page) Relay;
    relay->registerWith(single);
    relay->registerWith(many);
    Listener listener(boost::shared_ptr<Observable>(relay, boost::null_deleter()));
    relay->touch();
    // Makes the relay stale and uses up its one forwarded notification before the page is locked.
    single->notifyObservers();
    ASSERT_EQ(listener.calls, 1);

    ASSERT_EQ(mprotect(page, pageBytes, PROT_READ), 0);
    // The body runs in a child process. A write to the page would end it with a signal instead of
    // code 0, and the counts must show that the bystander was told while the relay forwarded
    // nothing. Counts changed there do not reach this process.
    EXPECT_EXIT(
        {
            single->notifyObservers();
            many->notifyObservers();
            // Without the checks at exit, which would take what only the page holds for a leak.
            std::_Exit(listener.calls == 1 && bystander.calls == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // The relay has to be writable again before it can be calculated, and later destroyed.
    ASSERT_EQ(mprotect(page, pageBytes, PROT_READ | PROT_WRITE), 0);
    relay->touch();
    many->notifyObservers();
    EXPECT_EQ(listener.calls, 2);
    listener.unregisterWithAll();
    // Nothing owns the relay, so it is destroyed by hand, which also withdraws it from both
    // observables. This has to happen before its page is given back.
    relay->~Relay();
    munmap(page, pageBytes);
}
#endif

TEST(Handle, RelinkingReachesAllCopiesAndTheirObservers) {
    const auto two = boost::make_shared<Number>(2.0);
    const auto three = boost::make_shared<Number>(3.0);
    RelinkableHandle<Number> handle;
    const Square square(handle);
    const Listener listener(handle);

    EXPECT_FAILS(square.value(), "empty Handle cannot be dereferenced");
    // Asked twice on purpose: a calculation that failed must not count as done, or the second call
    // would return a stale 0.
    EXPECT_FAILS(square.value(), "empty Handle cannot be dereferenced");
    handle.linkTo(two);
    EXPECT_EQ(square.value(), 4.0);
    handle.linkTo(three);
    EXPECT_EQ(square.value(), 9.0);
    EXPECT_EQ(listener.calls, 2);

    // Linking to the same object is no change, and the number linked before is no longer observed,
    // so neither line adds a call.
    handle.linkTo(three);
    two->set(20.0);
    EXPECT_EQ(listener.calls, 2);
    three->set(30.0);
    // The same object, but no longer observed: the relinking itself is reported, the later change
    // to 40 is not. With the 30 before it, that makes four calls.
    handle.linkTo(three, false);
    three->set(40.0);
    EXPECT_EQ(listener.calls, 4);
}

TEST(Settings, SnapshotRestoresTheClockAndTheFlagsEvenIfAnObserverFails) {
    // Puts the process-wide settings back for other tests, whatever happens in this one.
    const SavedSettings outer;
    Settings& settings = Settings::instance();
    settings.evaluationDate() = Date();
    Listener listener(settings.evaluationDate());
    { const SavedSettings untouched; }
    EXPECT_EQ(listener.calls, 0);
    {
        const SavedSettings saved;
        settings.evaluationDate() = Date(5, May, 2014);
        settings.evaluationDate() = Date(5, May, 2014);
        settings.includeTodaysCashFlows() = true;
        // Set after the assignments, so the failure strikes when `saved` restores the date in its
        // destructor. It must not escape from there, nor keep the flags from being restored.
        listener.reaction = [] { ZT_FAIL("stale"); };
    }
    // Both assignments notify, although the second brings the same date, and so does the
    // restoring. The untouched snapshot above caused no call, as it had nothing to put back.
    EXPECT_EQ(listener.calls, 3);
    EXPECT_TRUE(settings.evaluationDate().value().isNull());
    // The stored value is null again, yet evaluationDate() still gives a usable date.
    EXPECT_FALSE(evaluationDate().isNull());
    EXPECT_FALSE(settings.includeTodaysCashFlows().has_value());
}

TEST(Event, OnTheReferenceDateTheFlagDecides) {
    const SavedSettings saved;
    const Date today(5, May, 2014);
    Settings::instance().evaluationDate() = today;
    detail::simple_event event(today);

    EXPECT_TRUE(event.hasOccurred());
    // An explicit argument overrides the setting, here and again with `false` once the setting is
    // on.
    EXPECT_FALSE(event.hasOccurred(today, true));
    EXPECT_FALSE(event.hasOccurred(today - 1));
    Settings::instance().includeReferenceDateEvents() = true;
    EXPECT_FALSE(event.hasOccurred());
    EXPECT_TRUE(event.hasOccurred(today, false));
    // The flag matters just on the event's own date; a day later the event has occurred even with
    // the setting on.
    EXPECT_TRUE(event.hasOccurred(today + 1));

    AcyclicVisitor stranger;
    EXPECT_FAILS(event.accept(stranger), "not an event visitor");
}

} // namespace
} // namespace Zantor
