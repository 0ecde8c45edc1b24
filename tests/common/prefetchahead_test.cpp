#include "common/prefetchahead.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Common {
namespace {

// The lines named for bytes of a buffer that starts a line, as (first line, lines) from the buffer's first line.
struct Named {
    std::size_t line;
    std::size_t lines;
    bool operator==(const Named&) const = default;
};

alignas(cacheLineBytes) char buffer[cacheLineBytes * 80];

template <std::size_t stretches>
std::vector<Named> namedIn(const LinesReadUpTo<stretches>& reads) {
    std::vector<Named> named;
    for (std::size_t k = 0; k < reads.size(); ++k) {
        const typename LinesReadUpTo<stretches>::Stretch stretch = reads[k];
        named.push_back({(stretch.first - reinterpret_cast<std::uintptr_t>(buffer)) / cacheLineBytes, stretch.lines});
    }
    return named;
}

// Exactly the lines that hold the bytes are named, never the one after an array that ends a line; stretches that meet
// or overlap the last are joined to it, a long one is named in parts, and what no longer fits is left out.
TEST(LinesRead, NamesTheLinesThatHoldTheBytesAndNoOther) {
    constexpr std::size_t line = cacheLineBytes;
    struct Bytes {
        std::size_t from;
        std::size_t bytes;
    };
    const struct {
        std::vector<Bytes> added;
        std::vector<Named> named;
    } cases[] = {
        {{{0, 0}}, {}},
        {{{0, 1}}, {{0, 1}}},
        {{{0, line}}, {{0, 1}}},
        {{{line - 1, 1}}, {{0, 1}}},
        {{{8, line}}, {{0, 2}}},
        {{{line, 3 * line}}, {{1, 3}}},
        {{{0, line}, {line, line}}, {{0, 2}}},
        {{{0, 100}, {50, 100}}, {{0, 3}}},
        {{{0, 2 * line}, {line, 1}}, {{0, 2}}},
        {{{0, line}, {2 * line, line}}, {{0, 1}, {2, 1}}},
        {{{3 * line, line}, {0, line}}, {{3, 1}, {0, 1}}},
        {{{0, 16 * line}}, {{0, 16}}},
        {{{0, 16 * line + 1}}, {{0, 16}, {16, 1}}},
        {{{0, 10 * line}, {10 * line, 10 * line}}, {{0, 16}, {16, 4}}},
        {{{0, 70 * line}}, {{0, 16}, {16, 16}, {32, 16}, {48, 16}}},
        {{{0, 1}, {2 * line, 1}, {4 * line, 1}, {6 * line, 1}, {8 * line, 1}}, {{0, 1}, {2, 1}, {4, 1}, {6, 1}}},
    };
    for (const auto& [added, named] : cases) {
        LinesRead reads;
        for (const Bytes& bytes : added)
            reads.add(buffer + bytes.from, bytes.bytes);
        EXPECT_EQ(namedIn(reads), named) << added.size() << " stretches, the first of " << added.front().bytes;
        reads.ask();
    }
    LinesRead reads;
    reads.add(static_cast<const double*>(nullptr));
    reads.add(std::span<const char>());
    EXPECT_EQ(reads.size(), 0u);
}

// Lists appended one to another name the stretches of each in turn, each as its own though it meets the one before, and
// leave out what no longer fits; an empty list adds nothing.
TEST(LinesRead, AppendedListsNameTheStretchesOfEachInTurn) {
    constexpr std::size_t line = cacheLineBytes;
    LinesRead first;
    first.add(buffer + 2 * line, 3 * line);
    first.add(buffer + 8 * line, 1);
    LinesRead second;
    second.add(buffer + 9 * line, line);
    second.add(buffer, 20 * line);
    LinesReadUpTo<6> both;
    both.append(first);
    both.append(LinesRead());
    both.append(second);
    EXPECT_EQ(namedIn(both), (std::vector<Named>{{2, 3}, {8, 1}, {9, 1}, {0, 16}, {16, 4}}));
    both.ask();
    both.append(first);
    EXPECT_EQ(namedIn(both), (std::vector<Named>{{2, 3}, {8, 1}, {9, 1}, {0, 16}, {16, 4}, {2, 3}}));
    both.ask();
}

// The lines asked for through a test's request, in the order asked.
std::vector<std::uintptr_t> asked;
void recordRequest(std::uintptr_t address) {
    asked.push_back(address);
}

// The lines of `requests`, in order: a request keeps the low bits of a stretch in its address, within its line.
std::vector<std::uintptr_t> sortedLines(std::vector<std::uintptr_t> requests) {
    for (std::uintptr_t& address : requests)
        address &= ~(cacheLineBytes - 1);
    std::ranges::sort(requests);
    return requests;
}

// A list of stretches asks, through its one table of jumps, for the lines that a plain loop over the list names: each
// stretch's lines from its first, a count of 16 or more asking for 16, while the one before says that another follows
// and the stretch is not null. Every count that the low bits hold is tried at the head, inside and at the end of a
// list, ended by a null stretch or by a last one that says that none follows.
TEST(LinesRead, AListAsksForTheLinesThatAPlainLoopOverItNames) {
    constexpr std::uintptr_t line = cacheLineBytes;
    const auto plainLoop = [](const std::vector<std::uintptr_t>& list) {
        std::vector<std::uintptr_t> lines;
        for (const std::uintptr_t stretch : list) {
            const std::uintptr_t count = std::min<std::uintptr_t>(stretch & (detail::moreFollow - 1), 16);
            for (std::uintptr_t k = 0; k < count; ++k)
                lines.push_back((stretch & ~(line - 1)) + k * line);
            if (count == 0 || !(stretch & detail::moreFollow))
                break;
        }
        return lines;
    };
    for (std::uintptr_t count = 0; count < detail::moreFollow; ++count)
        for (const std::size_t place : {0, 1, 2})
            for (const bool endedByNull : {false, true}) {
                // Three stretches far apart, of 3 and 7 lines where they are not the one tried.
                std::vector<std::uintptr_t> list;
                for (std::size_t k = 0; k < 3; ++k) {
                    const std::uintptr_t lines = k == place ? count : 3 + 4 * k % 8;
                    list.push_back((k + 1) * 0x10000 | lines | (k < 2 || endedByNull ? detail::moreFollow : 0));
                }
                if (endedByNull)
                    list.push_back(0);
                asked.clear();
                detail::askStretches<&recordRequest>(list.data());
                EXPECT_EQ(sortedLines(asked), sortedLines(plainLoop(list)))
                    << count << " lines at place " << place << (endedByNull ? ", ended by a null stretch" : "");
            }
}

// The requests for a size that the compiler knows meet every line of the bytes and no other, wherever they start: from
// their first byte, and after a first line already asked for.
template <std::size_t... sizes>
void expectBytesAskedLineByLine() {
    constexpr std::uintptr_t line = cacheLineBytes;
    const auto linesOf = [](std::uintptr_t from, std::uintptr_t to) {
        std::vector<std::uintptr_t> lines;
        for (std::uintptr_t address = from & ~(line - 1); address < to; address += line)
            lines.push_back(address);
        return lines;
    };
    const auto distinct = [](std::vector<std::uintptr_t> requests) {
        requests = sortedLines(requests);
        requests.erase(std::unique(requests.begin(), requests.end()), requests.end());
        return requests;
    };
    for (std::uintptr_t offset = 0; offset < line; ++offset) {
        const std::uintptr_t start = 0x10000 + offset;
        (
            [&] {
                asked.clear();
                detail::askBytes<sizes, &recordRequest>(reinterpret_cast<const void*>(start));
                EXPECT_EQ(distinct(asked), linesOf(start, start + sizes)) << sizes << " bytes at " << offset;
                // The lines of the `sizes` bytes after `start` beyond its own, which may be asked again.
                asked.clear();
                detail::askBytesAfter<sizes, &recordRequest>(reinterpret_cast<const void*>(start));
                std::erase_if(asked, [&](std::uintptr_t address) { return (address ^ start) < line; });
                EXPECT_EQ(distinct(asked), linesOf((start & ~(line - 1)) + line, start + 1 + sizes))
                    << sizes << " bytes after " << offset;
            }(),
            ...);
    }
}

TEST(MemoryAhead, AsksForEveryLineOfTheBytesAndNoOther) {
    expectBytesAskedLineByLine<1, 8, 63, 64, 65, 127, 128, 129, 408, 480>();
}

// A small hierarchy whose classes name their memory in chains of steps, which log when they are called.
struct Base {
    virtual ~Base() = default;
    int id;
    std::vector<std::string>* events;
    Base(int id, std::vector<std::string>* events) : id(id), events(events) {}
    void log(const char* step) const { events->push_back(std::to_string(id) + step); }
};

struct Chained : Base {
    using Base::Base;
    void first(MemoryAhead&) const { log(".0"); }
    void second(MemoryAhead& ahead) const {
        log(".1");
        ahead.ask(&id);
        ahead.askStart<1>(events);
    }
};

struct DerivedFromChained final : Chained {
    using Chained::Chained;
};

struct Unchained final : Base {
    using Base::Base;
};

struct ShortChain final : Base {
    using Base::Base;
    void only(MemoryAhead&) const { log(".0"); }
};

[[maybe_unused]] const bool chainedKnown = ChainsAhead<Base>::add<Chained, &Chained::first, &Chained::second>();
[[maybe_unused]] const bool shortKnown = ChainsAhead<Base>::add<ShortChain, &ShortChain::only>();

static_assert(ChainAhead<Base>::depth == 2 && ChainAhead<Base>::lead == 2,
              "the expected events below follow from a depth of 2 and a lead of 2");

// Every element is handed out once, in order, empty pointers too; each element of a class with a chain takes its
// steps in order, the first `depth + lead - 1` elements before its turn and the last `lead` before it, a derived class
// taking its base's chain; an element of a class without one takes none. The first elements take theirs before the
// first is handed out.
TEST(PrefetchAhead, HandsOutEveryElementInOrderAfterItsStepsAhead) {
    std::vector<std::string> events;
    std::vector<std::unique_ptr<Base>> elements;
    elements.push_back(std::make_unique<Chained>(1, &events));
    elements.push_back(std::make_unique<Unchained>(2, &events));
    elements.push_back(nullptr);
    elements.push_back(std::make_unique<DerivedFromChained>(4, &events));
    elements.push_back(std::make_unique<Chained>(5, &events));
    elements.push_back(std::make_unique<ShortChain>(6, &events));
    const struct {
        std::size_t count;
        std::vector<std::string> events;
    } cases[] = {
        {0, {}},
        {2, {"1.0", "1.1", "1v", "2v"}},
        {6, {"1.0", "1.1", "4.0", "1v", "5.0", "4.1", "2v", "6.0", "5.1", "0v", "4v", "5v", "6v"}},
    };
    for (const auto& [count, expected] : cases) {
        events.clear();
        forEachPrefetchingAhead(std::span(elements).first(count), ChainsAhead<Base>::of,
                                [&](const std::unique_ptr<Base>& element) {
                                    events.push_back((element ? std::to_string(element->id) : "0") + "v");
                                });
        EXPECT_EQ(events, expected) << count;
    }
}

// Along a run of one class every step due at a position is taken in one call, and the steps come in the same order as
// one call a step would take them: in a run of a chain of two steps, of a chain of one, which takes no second step,
// and across the change from one to the other.
TEST(PrefetchAhead, ARunOfOneClassTakesItsStepsAsOneStepAtATimeWould) {
    std::vector<std::string> events;
    std::vector<std::unique_ptr<Base>> elements;
    for (int id : {1, 2, 3})
        elements.push_back(std::make_unique<Chained>(id, &events));
    for (int id : {4, 5, 6})
        elements.push_back(std::make_unique<ShortChain>(id, &events));
    forEachPrefetchingAhead(elements, ChainsAhead<Base>::of, [&](const std::unique_ptr<Base>& element) {
        events.push_back(std::to_string(element->id) + "v");
    });
    const std::vector<std::string> expected = {"1.0", "2.0", "1.1", "3.0", "2.1", "4.0", "3.1", "1v",
                                               "5.0", "2v",  "6.0", "3v",  "4v",  "5v",  "6v"};
    EXPECT_EQ(events, expected);
}

// Along long runs, broken by an empty pointer, by a derived class that shares its base's chain, by a class without a
// chain and by one of a shorter chain, each element takes step `k` `k + 1` positions after it is asked for its own
// bytes, and is handed out `depth + lead` positions after it, every step at a position coming before the element
// handed out there, as one call a step would take them.
TEST(PrefetchAhead, LongRunsTakeEachStepAtItsPosition) {
    enum Kind { chained, derived, unchained, shortChain, none };
    const std::vector<std::vector<Kind>> books = {
        std::vector<Kind>(12, chained),
        {chained, chained, chained,    chained,    chained,    chained,    none,       chained, chained,
         chained, chained, chained,    chained,    derived,    chained,    chained,    chained, unchained,
         chained, chained, shortChain, shortChain, shortChain, shortChain, shortChain, chained, chained,
         chained, chained, chained,    none,       none,       chained},
    };
    constexpr std::size_t depth = ChainAhead<Base>::depth;
    constexpr std::size_t distance = depth + ChainAhead<Base>::lead;
    for (const std::vector<Kind>& kinds : books) {
        std::vector<std::string> events;
        std::vector<std::unique_ptr<Base>> elements;
        std::vector<std::string> expected;
        for (std::size_t j = 0; j < kinds.size(); ++j) {
            const int id = static_cast<int>(j) + 1;
            switch (kinds[j]) {
            case chained: elements.push_back(std::make_unique<Chained>(id, &events)); break;
            case derived: elements.push_back(std::make_unique<DerivedFromChained>(id, &events)); break;
            case unchained: elements.push_back(std::make_unique<Unchained>(id, &events)); break;
            case shortChain: elements.push_back(std::make_unique<ShortChain>(id, &events)); break;
            case none: elements.push_back(nullptr); break;
            }
        }
        for (std::size_t i = 0; i < kinds.size() + distance; ++i) {
            for (std::size_t k = 0; k < depth; ++k) {
                if (i < k + 1 || i - k - 1 >= kinds.size())
                    continue;
                const std::size_t j = i - k - 1;
                const std::size_t steps = kinds[j] == chained || kinds[j] == derived ? 2
                                          : kinds[j] == shortChain                   ? 1
                                                                                     : 0;
                if (k < steps)
                    expected.push_back(std::to_string(j + 1) + "." + std::to_string(k));
            }
            if (i >= distance)
                expected.push_back((elements[i - distance] ? std::to_string(i - distance + 1) : "0") + "v");
        }
        forEachPrefetchingAhead(elements, ChainsAhead<Base>::of, [&](const std::unique_ptr<Base>& element) {
            events.push_back((element ? std::to_string(element->id) : "0") + "v");
        });
        EXPECT_EQ(events, expected) << kinds.size();
    }
}

// The chain is looked up once for each run of elements of one class.
TEST(PrefetchAhead, LooksUpTheChainOnceForEachRunOfOneClass) {
    std::vector<std::string> events;
    std::vector<std::unique_ptr<Base>> elements;
    for (int id : {1, 2, 3, 4, 5, 6})
        if (id == 3 || id == 4)
            elements.push_back(std::make_unique<Unchained>(id, &events));
        else
            elements.push_back(std::make_unique<Chained>(id, &events));
    int lookups = 0;
    int visits = 0;
    forEachPrefetchingAhead(
        elements,
        [&](const Base& element) {
            ++lookups;
            return ChainsAhead<Base>::of(element);
        },
        [&](const std::unique_ptr<Base>&) { ++visits; });
    EXPECT_EQ(lookups, 3);
    EXPECT_EQ(visits, 6);
    EXPECT_EQ(events.size(), 4u * ChainAhead<Base>::depth);
}

// Elements of a class that is not polymorphic, reached through plain pointers, are handed out as they are.
TEST(PrefetchAhead, AnElementWithoutAChainIsAskedForItsOwnBytesOnly) {
    const double values[] = {1.0, 2.0, 4.0};
    const std::vector<const double*> pointers = {&values[0], nullptr, &values[1], &values[2]};
    double sum = 0.0;
    forEachPrefetchingAhead(
        pointers, [](const double&) { return static_cast<const ChainAhead<double>*>(nullptr); },
        [&](const double* value) { sum += value ? *value : 100.0; });
    EXPECT_EQ(sum, 107.0);
}

// Elements whose chain's last step leaves a line of their own to be asked for within the next valuation; a visit of one
// with a point asks there for what is left. The lines asked are logged with the steps and visits, as "<id>a".
std::vector<std::string>* leftLog = nullptr;
struct Leaving;
std::vector<const Leaving*> leaving;

struct Leaving final : Base {
    Leaving(int id, std::vector<std::string>* events, bool point) : Base(id, events), point(point) {
        lines.add(line, sizeof line);
        leaving.push_back(this);
    }
    void first(MemoryAhead&) const { log(".0"); }
    void second(MemoryAhead&) const {
        log(".1");
        MemoryAheadThrough<&recordLeft>().leave(lines);
    }
    static void recordLeft(std::uintptr_t address) {
        for (const Leaving* element : leaving)
            if (reinterpret_cast<std::uintptr_t>(element->line) == (address & ~(cacheLineBytes - 1)))
                leftLog->push_back(std::to_string(element->id) + "a");
    }

    alignas(cacheLineBytes) char line[cacheLineBytes]{};
    LinesRead lines;
    bool point;
};

[[maybe_unused]] const bool leavingKnown = ChainsAhead<Base>::add<Leaving, &Leaving::first, &Leaving::second>();

// What a step leaves is asked for once: at the point of the next valuation handed out, where it has one and nothing
// else was left meanwhile; where it has none, by the loop after that valuation and before the next; never after the
// loop, nor after a visit that throws. Long runs of one class, with and without points, take the loop's quick path;
// breaks in them (an element of another chain, one without, an empty pointer), its path a step at a time.
TEST(PrefetchAhead, WhatAStepLeavesIsAskedForOnceWithinTheNextValuation) {
    enum Kind { point, noPoint, chained, unchained, none };
    const std::vector<std::vector<Kind>> books = {
        std::vector<Kind>(10, point),
        std::vector<Kind>(10, noPoint),
        {point, noPoint,   noPoint, point, point,   chained, point, noPoint, none,    point, point,
         point, unchained, noPoint, point, noPoint, point,   point, chained, chained, point},
    };
    for (const std::vector<Kind>& kinds : books) {
        std::vector<std::string> events;
        leftLog = &events;
        leaving.clear();
        std::vector<std::unique_ptr<Base>> elements;
        for (std::size_t j = 0; j < kinds.size(); ++j) {
            const int id = static_cast<int>(j) + 1;
            switch (kinds[j]) {
            case point:
            case noPoint: elements.push_back(std::make_unique<Leaving>(id, &events, kinds[j] == point)); break;
            case chained: elements.push_back(std::make_unique<Chained>(id, &events)); break;
            case unchained: elements.push_back(std::make_unique<Unchained>(id, &events)); break;
            case none: elements.push_back(nullptr); break;
            }
        }
        forEachPrefetchingAhead(elements, ChainsAhead<Base>::of, [&](const std::unique_ptr<Base>& element) {
            const std::string id = element ? std::to_string(element->id) : "0";
            events.push_back(id + "v(");
            if (const auto* left = dynamic_cast<const Leaving*>(element.get()); left && left->point) {
                events.push_back(id + "v*");
                askWhatIsLeft();
            }
            events.push_back(id + "v)");
        });
        const std::size_t logged = events.size();
        askWhatIsLeft();
        EXPECT_EQ(events.size(), logged) << "asked after the loop";

        const auto at = [&](const std::string& event) {
            return static_cast<std::size_t>(std::ranges::find(events, event) - events.begin());
        };
        const auto endsWith = [](const std::string& event, const char* suffix) { return event.ends_with(suffix); };
        for (const Leaving* element : leaving) {
            const std::string id = std::to_string(element->id);
            SCOPED_TRACE(id);
            ASSERT_EQ(std::ranges::count(events, id + "a"), 1);
            const std::size_t left = at(id + ".1");
            const std::size_t asked = at(id + "a");
            ASSERT_LT(left, asked);
            // The next valuation handed out, and what was left before it.
            std::size_t start = left + 1;
            while (start < events.size() && !endsWith(events[start], "v("))
                ++start;
            ASSERT_LT(start, events.size());
            const std::size_t end = at(events[start].substr(0, events[start].size() - 1) + ")");
            std::size_t next = end + 1;
            while (next < events.size() && !endsWith(events[next], "v("))
                ++next;
            bool leftAgain = false;
            for (std::size_t k = left + 1; k < start; ++k)
                for (const Leaving* other : leaving)
                    leftAgain = leftAgain || events[k] == std::to_string(other->id) + ".1";
            const std::string point = events[start].substr(0, events[start].size() - 1) + "*";
            if (leftAgain) {
                EXPECT_LT(asked, start);
            } else if (at(point) < end) {
                EXPECT_EQ(asked, at(point) + 1);
            } else {
                EXPECT_LT(end, asked);
                EXPECT_LT(asked, next);
            }
        }
    }

    // A visit that throws leaves nothing behind for a valuation outside the loop.
    std::vector<std::string> events;
    leftLog = &events;
    leaving.clear();
    std::vector<std::unique_ptr<Base>> elements;
    for (int id = 1; id <= 8; ++id)
        elements.push_back(std::make_unique<Leaving>(id, &events, false));
    EXPECT_THROW(forEachPrefetchingAhead(elements, ChainsAhead<Base>::of,
                                         [&](const std::unique_ptr<Base>& element) {
                                             if (element->id == 3)
                                                 throw std::runtime_error("failed");
                                         }),
                 std::runtime_error);
    EXPECT_EQ(std::ranges::count_if(events, [](const std::string& event) { return event.ends_with("a"); }), 5);
    const std::size_t logged = events.size();
    askWhatIsLeft();
    EXPECT_EQ(events.size(), logged);
    leftLog = nullptr;
}

// A valuation that itself loops over a book asks, before its loop's first element, for what the book's loop left, and
// leaves nothing of its own elements to be asked after its loop ends.
TEST(PrefetchAhead, ALoopWithinAValuationAsksForItsOwnLeftoversBeforeItEnds) {
    std::vector<std::string> events;
    leftLog = &events;
    leaving.clear();
    std::vector<std::unique_ptr<Base>> outer;
    std::vector<std::unique_ptr<Base>> inner;
    for (int id = 1; id <= 12; ++id)
        outer.push_back(std::make_unique<Leaving>(id, &events, id % 2 == 0));
    for (int id = 101; id <= 112; ++id)
        inner.push_back(std::make_unique<Leaving>(id, &events, id % 3 == 0));
    const auto value = [&](const std::unique_ptr<Base>& element) {
        if (static_cast<const Leaving&>(*element).point)
            askWhatIsLeft();
    };
    forEachPrefetchingAhead(outer, ChainsAhead<Base>::of, [&](const std::unique_ptr<Base>& element) {
        value(element);
        if (element->id == 5) {
            events.push_back("inner(");
            forEachPrefetchingAhead(inner, ChainsAhead<Base>::of, value);
            events.push_back("inner)");
        }
    });
    const auto at = [&](const std::string& event) {
        return static_cast<std::size_t>(std::ranges::find(events, event) - events.begin());
    };
    for (const Leaving* element : leaving) {
        const std::string id = std::to_string(element->id);
        SCOPED_TRACE(id);
        EXPECT_EQ(std::ranges::count(events, id + "a"), 1);
        if (element->id > 100) {
            EXPECT_LT(at("inner("), at(id + "a"));
            EXPECT_LT(at(id + "a"), at("inner)"));
        }
    }
    const std::size_t logged = events.size();
    askWhatIsLeft();
    EXPECT_EQ(events.size(), logged);
    leftLog = nullptr;
}

} // namespace
} // namespace Common
