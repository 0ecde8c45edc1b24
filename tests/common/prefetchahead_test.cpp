#include "common/prefetchahead.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

namespace Common {
namespace {

// An element that records when it names its memory and when it is handed out; it names its part through the
// pointer, whose own hook is called one element later.
struct Part {
    int id;
    std::vector<int>* events;
    void askMemoryAhead(MemoryAhead&) const { events->push_back(-100 * id); }
};

struct Element {
    int id;
    std::vector<int>* events;
    Part part{id, events};
    std::vector<int> other = std::vector<int>(100);
    void askMemoryAhead(MemoryAhead& ahead) const {
        events->push_back(-id);
        ahead.ask(std::span(other));
        ahead.askThrough(&part);
    }
};

// Every element is handed out once, in order, empty pointers too, whatever the distance. Each non-empty element but
// the first names its memory once, `distance - 1` places ahead (those closer at the start name theirs before the
// first is handed out), and its part one element later.
TEST(PrefetchAhead, HandsOutEveryElementInOrderAndAsksEachForItsMemoryOnceAhead) {
    std::vector<int> events;
    std::vector<std::unique_ptr<Element>> elements;
    for (int id : {1, 2, 0, 4, 5})
        elements.push_back(id ? std::make_unique<Element>(Element{id, &events}) : nullptr);
    const struct {
        std::size_t distance;
        std::vector<int> events;
    } cases[] = {
        {2, {-2, 10, -200, 20, -4, 0, -400, -5, 40, -500, 50}},
        {3, {-2, -200, 10, -4, 20, -400, -5, 0, -500, 40, 50}},
        {5, {-2, -4, -200, -400, -5, 10, -500, 20, 0, 40, 50}},
        {40, {-2, -4, -5, -200, -400, -500, 10, 20, 0, 40, 50}},
    };
    for (const auto& [distance, expected] : cases) {
        events.clear();
        forEachPrefetchingAhead(elements, distance, [&](const std::unique_ptr<Element>& element) {
            events.push_back(element ? 10 * element->id : 0);
        });
        EXPECT_EQ(events, expected) << distance;
    }
    events.clear();
    forEachPrefetchingAhead(std::span(elements).first(0), 2, [&](const auto&) { events.push_back(1); });
    EXPECT_TRUE(events.empty());
}

// An element that reads through memory that it has just asked for names the rest one element later, and what that
// names through a pointer one element later again: each step costs an element of the distance.
struct Chain {
    int id;
    std::vector<int>* events;
    Part part{id, events};
    void askMemoryAhead(MemoryAhead& ahead) const {
        events->push_back(-id);
        ahead.later<&Chain::askMemoryOfRest>(this);
    }
    void askMemoryOfRest(MemoryAhead& ahead) const {
        events->push_back(-10 * id);
        ahead.askThrough(&part);
    }
};

TEST(PrefetchAhead, NamesWhatAnElementReadsOneStepAfterAnother) {
    std::vector<int> events;
    std::vector<std::unique_ptr<Chain>> elements;
    for (int id : {1, 2, 3, 4})
        elements.push_back(std::make_unique<Chain>(Chain{id, &events}));
    forEachPrefetchingAhead(elements, 4,
                            [&](const std::unique_ptr<Chain>& element) { events.push_back(1000 * element->id); });
    const std::vector<int> expected = {-2, -3, -20, -30, -4, 1000, -200, -300, -40, 2000, -400, 3000, 4000};
    EXPECT_EQ(events, expected);
}

// Elements without the hook, reached through plain pointers, are handed out as they are.
TEST(PrefetchAhead, AnElementWithoutTheHookIsAskedForItsOwnBytesOnly) {
    const double values[] = {1.0, 2.0, 4.0};
    const std::vector<const double*> pointers = {&values[0], nullptr, &values[1], &values[2]};
    double sum = 0.0;
    forEachPrefetchingAhead(pointers, 2, [&](const double* value) { sum += value ? *value : 100.0; });
    EXPECT_EQ(sum, 107.0);
}

} // namespace
} // namespace Common
