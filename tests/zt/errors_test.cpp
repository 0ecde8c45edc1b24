#include "tests/support/expectations.hpp"
#include "zt/errors.hpp"
#include "zt/utilities/formatters.hpp"

#include <boost/shared_ptr.hpp>

using namespace Zantor;

TEST(Errors, MessageIsThePiecesJoined) {
    const auto check = [](Real rate) {
        ZT_REQUIRE(rate < 0.0, asOrdinal(22) << ", " << asOrdinal(12) << ": " << asPercent(rate) << ", " << 0.5);
    };
    EXPECT_NO_THROW(check(-1.0));
    EXPECT_FAILS(check(0.05), "22nd, 12th: 5.000000 %, 0.5");
    EXPECT_FAILS(check(nullReal), ": null, ");
}

TEST(Errors, EmptySharedPointerThrows) {
    EXPECT_FAILS(*boost::shared_ptr<int>(), "Boost assertion failed: px != 0");
}
