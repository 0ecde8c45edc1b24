/*
 * Applies each rounding rule to a table of values and checks that an unknown rule is refused on
 * use.
 */
#include "tests/support/expectations.hpp"
#include "zt/math/rounding.hpp"

using namespace Zantor;

TEST(Rounding, EachRule) {
    using enum Rounding::Type;
    const struct {
        Rounding rounding;
        Real value, expected;
    } cases[] = {
        {Rounding(), 1.2345, 1.2345},
        {Rounding(2), 0.125, 0.13},
        {Rounding(2), 1.005, 1.0},
        {Rounding(0), -2.5, -3.0},
        {Rounding(-1), 1235.0, 1240.0},
        {Rounding(0, Nearest, 8), 2.75, 2.0},
        {Rounding(2, Nearest, 0), 1.5, 1.51},
        {Rounding(1, AwayFromZero), -1.01, -1.1},
        {Rounding(1, AwayFromZero), 1.5, 1.5},
        {Rounding(1, TowardZero), 1.09, 1.0},
        {Rounding(0, NearestIfPositive), 2.7, 3.0},
        {Rounding(0, NearestIfPositive), -2.7, -2.0},
        {Rounding(0, NearestIfNegative), 2.7, 2.0},
        {Rounding(0, NearestIfNegative), -2.7, -3.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rounding(c.value), c.expected) << c.value;
    EXPECT_FAILS(Rounding(0, Rounding::Type{6})(1.0), "unknown rounding method");
}
