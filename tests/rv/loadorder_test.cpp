#include "rv/loadorder.hpp"

#include <gtest/gtest.h>

namespace Ravlin {
namespace {

using Order = std::vector<std::size_t>;

struct OrderCase {
    const char* name;
    Edges required, preferred;
    Order expected;
};

TEST(LoadOrder, PlacesEachItemAfterWhatItNeedsAndPrefers) {
    const OrderCase cases[] = {
        {"an empty graph", {}, {}, {}},
        {"ties keep the positions", {{}, {}, {}}, {{}, {}, {}}, {0, 1, 2}},
        {"a chain", {{1}, {2}, {}}, {{}, {}, {}}, {2, 1, 0}},
        {"a diamond", {{1, 2}, {3}, {3}, {}}, {{}, {}, {}, {}}, {3, 1, 2, 0}},
        {"an edge listed twice", {{1, 1}, {}}, {{}, {}}, {1, 0}},
        {"the earliest ready item first", {{}, {3}, {}, {}}, {{}, {}, {}, {}}, {0, 2, 3, 1}},
        {"a preference", {{}, {}, {}}, {{2}, {}, {}}, {1, 2, 0}},
        // 1 is built on 0 and prefers it: a handle and its target. The preference closes a cycle and is passed over.
        {"a preference against a requirement", {{}, {0}}, {{1}, {}}, {0, 1}},
        {"preferences in a cycle", {{}, {}, {}}, {{1}, {0}, {}}, {0, 1, 2}},
        // 0 is built on 1, which prefers 2: so does 0.
        {"a preference inherited", {{1}, {}, {}}, {{}, {2}, {}}, {2, 1, 0}},
        // 0 inherits 1's preference for 2, which prefers 0: all three preferences close a cycle.
        {"an inherited preference in a cycle", {{1}, {}, {}}, {{}, {2}, {0}}, {1, 0, 2}},
        // 2 is built on the cycle of 0 and 1, and 4 prefers 2; only 3 can be placed.
        {"a required cycle", {{1}, {0}, {0}, {}, {}}, {{}, {}, {}, {}, {2}}, {3}},
    };
    for (const OrderCase& c : cases)
        EXPECT_EQ(loadOrder(c.required, c.preferred), c.expected) << c.name;
}

struct TieredCase {
    const char* name;
    Edges required, first, preferred;
    Order expected;
};

TEST(LoadOrder, KeepsThePreferencesThatComeFirstWhereTheOthersCloseACycleWithThem) {
    const TieredCase cases[] = {
        // 0 prefers first 1, which is built on 2, which prefers 3, which is built on 0: a handle, its own link built
        // on another handle, and that one's target built on the first. The cycle is broken at 2's preference.
        {"a cycle of both kinds", {{}, {2}, {}, {0}}, {{1}, {}, {}, {}}, {{}, {}, {3}, {}}, {2, 1, 0, 3}},
        {"a first preference against a requirement", {{}, {0}}, {{1}, {}}, {{}, {}}, {0, 1}},
        {"first preferences in a cycle", {{}, {}, {}}, {{1}, {0}, {}}, {{}, {}, {}}, {0, 1, 2}},
        // 2 is built on 0, which prefers first 1: so does 2. Its preference for 3, which prefers 2, closes a cycle.
        {"a first preference inherited", {{}, {}, {0}, {}}, {{1}, {}, {}, {}}, {{}, {}, {3}, {2}}, {1, 0, 2, 3}},
        {"none first", {{}, {}, {}}, {{}, {}, {}}, {{2}, {}, {}}, {1, 2, 0}},
    };
    for (const TieredCase& c : cases)
        EXPECT_EQ(loadOrder(c.required, c.first, c.preferred), c.expected) << c.name;
}

struct CycleCase {
    const char* name;
    Edges edges;
    Order expected;
};

TEST(LoadOrder, FindsTheCycleFromTheEarliestItemThatWaitsForOne) {
    const CycleCase cases[] = {
        {"an empty graph", {}, {}},
        {"a diamond", {{1, 2}, {3}, {3}, {}}, {}},
        {"a self-loop", {{}, {1}}, {1, 1}},
        {"a two-cycle", {{1}, {0}}, {0, 1, 0}},
        // 0 waits for the cycle 2 → 3 → 4 → 2 through 1; 1's first edge leads to an item that is placed.
        {"a larger cycle behind a chain", {{1}, {5, 2}, {3}, {4}, {2}, {}}, {2, 3, 4, 2}},
        {"the first edge back to a cycle", {{1, 2}, {0}, {0}}, {0, 1, 0}},
    };
    for (const CycleCase& c : cases)
        EXPECT_EQ(cycleIn(c.edges), c.expected) << c.name;
}

TEST(LoadOrder, SaysACycleAsTheLoadReportsIt) {
    const std::vector<std::string> ids{"a", "b", "c"};
    EXPECT_EQ(builtOnText({0, 0}, ids), "object 'a' is built on 'a'");
    EXPECT_EQ(builtOnText({0, 1, 0}, ids), "object 'a' is built on 'b', which is built on 'a'");
    EXPECT_EQ(builtOnText({2, 0, 1, 2}, ids),
              "object 'c' is built on 'a', which is built on 'b', which is built on 'c'");
}

} // namespace
} // namespace Ravlin
