#include "common/prefetchahead.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

namespace Common {
namespace {

// An element that records when it names its memory and when it is handed out.
struct Element {
    int id;
    std::vector<int>* events;
    std::vector<int> other = std::vector<int>(100);
    void askMemoryAhead(MemoryAhead& ahead) const {
        events->push_back(-id);
        ahead.ask(other.data());
    }
};

// Every element is handed out once, in order, empty pointers too, whatever the distance; each non-empty element but
// the first names its memory once, just before the element before it is handed out.
TEST(PrefetchAhead, HandsOutEveryElementInOrderAndAsksEachForItsMemoryOnceJustAhead) {
    std::vector<int> events;
    std::vector<std::unique_ptr<Element>> elements;
    for (int id : {1, 2, 0, 4, 5})
        elements.push_back(id ? std::make_unique<Element>(Element{id, &events}) : nullptr);
    for (std::size_t distance : {2, 3, 5, 40}) {
        events.clear();
        forEachPrefetchingAhead(elements, distance, [&](const std::unique_ptr<Element>& element) {
            events.push_back(element ? 10 * element->id : 0);
        });
        EXPECT_EQ(events, (std::vector<int>{-2, 10, 20, -4, 0, -5, 40, 50})) << distance;
    }
    events.clear();
    forEachPrefetchingAhead(std::span(elements).first(0), 2, [&](const auto&) { events.push_back(1); });
    EXPECT_TRUE(events.empty());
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
