#include "zt/instruments/cliquetoption.hpp"

#include "zt/instruments/exercise.hpp"
#include "zt/instruments/payoffs.hpp"

namespace Zantor {

void CliquetOption::arguments::validate() const {
    Option::arguments::validate();
    // A cliquet has at least one reset; a record without any was filled by a plainer option.
    ZT_REQUIRE(!resetDates.empty(), "not a cliquet option: the engine prices strips of forward-starting options alone");
    const auto* moneyness = dynamic_cast<const PercentageStrikePayoff*>(payoff.get());
    ZT_REQUIRE(moneyness, "wrong payoff type");
    ZT_REQUIRE(moneyness->strike() > 0.0, "negative or zero moneyness given");

    // The null marker is positive, so it passes.
    ZT_REQUIRE(accruedCoupon >= 0.0, "negative accrued coupon");
    ZT_REQUIRE(localCap >= 0.0, "negative local cap");
    ZT_REQUIRE(localFloor >= 0.0, "negative local floor");
    ZT_REQUIRE(globalCap >= 0.0, "negative global cap");
    ZT_REQUIRE(globalFloor >= 0.0, "negative global floor");

    for (Size i = 0; i < resetDates.size(); ++i) {
        ZT_REQUIRE(resetDates[i] < exercise->lastDate(), "reset date greater or equal to maturity");
        ZT_REQUIRE(i == 0 || resetDates[i] > resetDates[i - 1], "unsorted reset dates");
    }
}

} // namespace Zantor
