/*
 * Thins a set of rate helpers to those that one curve can use together. Started helpers are
 * dropped and the rest sorted by maturity; then futures are counted off, deposits are cut against
 * the first future left, and close neighbours are reduced to one. The filters rely on the sorted
 * order, and the deposit cut on the futures being limited before it.
 */
#include "zt/termstructures/yield/ratehelperselection.hpp"

#include "zt/errors.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yield/moneymarkethelpers.hpp"
#include "zt/time/imm.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

namespace Zantor {

namespace {

using Items = std::vector<RateHelperItem>;

template <class Helper>
bool isA(const RateHelperItem& item) {
    return dynamic_cast<const Helper*>(item.helper) != nullptr;
}

// The names are swapped between the sides, so that equal dates and priorities sort by descending
// name: B comes before A, and keptApart, which lets the later of two equals win, keeps A.
bool comesBefore(const RateHelperItem& a, const RateHelperItem& b) {
    return std::forward_as_tuple(a.helper->latestDate(), a.priority, b.name) <
           std::forward_as_tuple(b.helper->latestDate(), b.priority, a.name);
}

/// `keep` is asked about each item once, in order.
template <class Predicate>
Items keeping(const Items& items, Predicate keep) {
    Items kept;
    for (const RateHelperItem& item : items)
        if (keep(item))
            kept.push_back(item);
    return kept;
}

// The rules are a copy, whose two counts serve as the places left. Items come by maturity, so the
// earliest futures take the places, and one that starts too soon uses none: with futureRollDays at
// 2, a start tomorrow is discarded and one in two days may stay.
Items withFuturesLimited(const Items& items, RateHelperSelectionRules rules, Date today) {
    return keeping(items, [&](const RateHelperItem& item) {
        if (!isA<FuturesRateHelper>(item))
            return true;
        const Date start = item.helper->earliestDate();
        Natural& places = IMM::isIMMdate(start) ? rules.immFutures : rules.serialFutures;
        // In days, so that no count moves a date out of the span of dates: one beyond it discards every future.
        if (places == 0 || start - today < rules.futureRollDays)
            return false;
        --places;
        return true;
    });
}

Items withDepositsLimited(const Items& items, DepoInclusionCriteria criteria) {
    using enum DepoInclusionCriteria;
    const auto firstFutures = std::ranges::find_if(items, isA<FuturesRateHelper>);
    if (criteria == AllDepos || firstFutures == items.end())
        return items;

    const RateHelper& futures = *firstFutures->helper;
    const Date limit = criteria == DeposBeforeFirstFuturesExpiryDate ? futures.latestDate() : futures.earliestDate();
    bool oneMore = criteria == DeposBeforeFirstFuturesStartDatePlusOne;
    return keeping(items, [&](const RateHelperItem& item) {
        // Being evaluated last, the exchange spends the allowance on the first deposit that
        // matures on or after the limit.
        return !isA<DepositRateHelper>(item) || item.helper->latestDate() < limit || std::exchange(oneMore, false);
    });
}

/// One pass: an item that displaces its predecessor is not compared with the one before that.
Items keptApart(const Items& items) {
    // A gap equal to the larger minimum is enough: with minimums of 3 and 5, maturities 4 days
    // apart clash and 5 days apart do not.
    const auto clash = [](const RateHelperItem& earlier, const RateHelperItem& later) {
        return std::cmp_less(later.helper->latestDate() - earlier.helper->latestDate(),
                             std::max(earlier.minDist, later.minDist));
    };
    Items kept;
    for (const RateHelperItem& item : items) {
        if (kept.empty() || !clash(kept.back(), item))
            kept.push_back(item);
        else if (item.priority >= kept.back().priority)
            kept.back() = item;
    }
    return kept;
}

} // namespace

std::vector<std::string> selectRateHelpers(Items items, const RateHelperSelectionRules& rules) {
    // Checked before helpers are dropped, so that a zero fails the call even on one that has
    // started.
    for (const RateHelperItem& item : items)
        ZT_REQUIRE(item.minDist > 0, "zero minimum distance not allowed");

    const Date today = evaluationDate();
    std::erase_if(items, [&](const RateHelperItem& item) { return item.helper->earliestDate() < today; });
    std::ranges::sort(items, comesBefore);

    std::vector<std::string> names;
    for (RateHelperItem& item : keptApart(withDepositsLimited(withFuturesLimited(items, rules, today), rules.deposits)))
        names.push_back(std::move(item.name));
    return names;
}

} // namespace Zantor
