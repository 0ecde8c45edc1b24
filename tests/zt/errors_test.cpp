#include "tests/support/expectations.hpp"
#include "zt/errors.hpp"
#include "zt/utilities/formatters.hpp"

#include <boost/shared_ptr.hpp>

#include <cmath>
#include <sstream>

using namespace Zantor;

TEST(Errors, MessageIsThePiecesJoined) {
    const auto check = [](Real rate) {
        ZT_REQUIRE(rate < 0.0, asOrdinal(22) << ", " << asOrdinal(12) << ": " << asPercent(rate) << ", " << 0.5);
    };
    EXPECT_NO_THROW(check(-1.0));
    EXPECT_FAILS(check(0.05), "22nd, 12th: 5.000000 %, 0.5");
    EXPECT_FAILS(check(nullReal), ": null, ");
}

// Two numbers that read alike to six digits are each written with the fewest digits that tell them apart, which never
// need more than 17.
TEST(Errors, TwoNumbersAreWrittenApart) {
    const struct {
        Real value, other;
        const char* written;
    } cases[] = {
        {0.5, 0.5 + 2e-12, "0.5"},
        {0.5 + 2e-12, 0.5, "0.500000000002"},
        {0.900000001, 0.9, "0.900000001"},
        {0.2, 0.5, "0.2"},
        {5e299, 5.00000000002e299, "5e+299"},
        {5.00000000002e-301, 5e-301, "5.00000000002e-301"},
        // Neighbouring doubles: 0.1 is 0.1000000000000000055…, the next one up 0.1000000000000000194…
        {0.1, std::nextafter(0.1, 1.0), "0.10000000000000001"},
        {std::nextafter(0.1, 1.0), 0.1, "0.10000000000000002"},
        {0.5, 0.5, "0.5"},
    };
    for (const auto& [value, other, written] : cases) {
        std::ostringstream text;
        text << asDistinctFrom(value, other);
        EXPECT_EQ(text.str(), written) << value << " beside " << other;
    }
}

TEST(Errors, EmptySharedPointerThrows) {
    EXPECT_FAILS(*boost::shared_ptr<int>(), "Boost assertion failed: px != 0");
}
