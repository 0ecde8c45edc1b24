/*
 * Checks that copying or assigning a Clone gives an independent object.
 */
#include "tests/support/expectations.hpp"
#include "zt/utilities/clone.hpp"

using namespace Zantor;

namespace {

struct Counter {
    std::unique_ptr<Counter> clone() const { return std::make_unique<Counter>(*this); }
    int count = 0;
};

} // namespace

TEST(Clone, CopiesAreIndependent) {
    Clone<Counter> first = Counter{1};
    Clone<Counter> second;
    // A copy of an empty Clone is empty too, and reaching through it fails.
    EXPECT_FAILS(Clone<Counter>(second)->count, "Boost assertion failed");
    second = first;
    ++second->count;
    EXPECT_EQ(first->count, 1);
    EXPECT_EQ(second->count, 2);
}
