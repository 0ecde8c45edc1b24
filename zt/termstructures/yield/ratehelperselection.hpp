#pragma once

#include "zt/termstructures/bootstraphelper.hpp"

#include <string>
#include <vector>

namespace Zantor {

/// Which deposits a curve keeps, by their maturity against the dates of the first futures that it uses.
enum class DepoInclusionCriteria : Integer {
    AllDepos,
    DeposBeforeFirstFuturesStartDate,
    DeposBeforeFirstFuturesStartDatePlusOne,
    DeposBeforeFirstFuturesExpiryDate
};

/// A helper that a curve might use.
struct RateHelperItem {
    std::string name;
    const RateHelper* helper;
    Integer priority; ///< Of two helpers that mature too close together, the higher stays.
    Natural minDist;  ///< The days that must separate its maturity from its neighbours'; at least 1.
};

struct RateHelperSelectionRules {
    Natural immFutures;     ///< At most so many futures of the main cycle...
    Natural serialFutures;  ///< ... and so many of the other months.
    Integer futureRollDays; ///< A futures contract is last used this many days before it starts.
    DepoInclusionCriteria deposits;
};

/// The names of a consistent subset of `items` on the evaluation date, in order of maturity. Helpers that have started
/// are left out. Of two that clash with equal priority, the later stays, or on one date the one with the smaller name.
std::vector<std::string> selectRateHelpers(std::vector<RateHelperItem> items, const RateHelperSelectionRules& rules);

} // namespace Zantor
