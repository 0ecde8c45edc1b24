/*
 * Checks a leg's cap and floor rates coupon by coupon, and rewords failures of building or valuing
 * flows so that they name the user's argument. The rate checks repeat a shorter list's last rate.
 * The curve helpers calculate first and look for a date to blame only once that has thrown.
 */
#include "worksheet/legarguments.hpp"

#include "worksheet/checks.hpp"
#include "zt/cashflows/coupon.hpp"
#include "zt/errors.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

#include <algorithm>
#include <cmath>

namespace ZantorAddin {

void requireOrdered(CouponRates lower, CouponRates upper, bool strictly) {
    if (lower.rates.empty() || upper.rates.empty())
        return;
    // The longer list sets how many coupons are compared: floors of 1% and 2% against a single cap
    // of 1.5% pass in coupon 1 and fail in coupon 2.
    const std::size_t coupons = std::max(lower.rates.size(), upper.rates.size());
    for (std::size_t i = 0; i < coupons; ++i) {
        const Rate low = lower.rates[std::min(i, lower.rates.size() - 1)];
        const Rate high = upper.rates[std::min(i, upper.rates.size() - 1)];
        // A NaN on either side makes both comparisons false, so it is refused too.
        if (strictly ? low < high : low <= high)
            continue;
        ZT_FAIL(lower.name << " (" << low << ") must be " << (strictly ? "below " : "at most ") << upper.name << " ("
                           << high << ")" << (coupons > 1 ? " in coupon " + std::to_string(i + 1) : std::string()));
    }
}

void requireFiniteAmounts(CouponRates rates, const Zantor::Leg& flows) {
    if (rates.rates.empty())
        return;
    std::size_t position = 0;
    for (const auto& flow : flows) {
        const auto coupon = boost::dynamic_pointer_cast<Zantor::Coupon>(flow);
        if (!coupon)
            continue;
        const Rate rate = rates.rates[std::min(position, rates.rates.size() - 1)];
        // Only coupons advance the position, so a redemption among the flows uses up no rate.
        ++position;
        ZT_REQUIRE(std::isfinite(rate * coupon->nominal() * coupon->accrualPeriod()),
                   rates.name << " (" << rate << ") is too large: times the nominal and the accrual of coupon "
                              << position << " it is not a finite number");
    }
}

void failSeasoned(Period forwardStart, const std::exception& failure) {
    ZT_FAIL("argument 'ForwardStart': " << forwardStart << " starts it before the evaluation date: " << failure.what());
}

Real settledOnCurve(const Zantor::YieldTermStructure& curve, Date settlement, const std::function<Real()>& figure) {
    return settledOnCurve(curve, settlement, Date(), figure);
}

Real settledOnCurve(const Zantor::YieldTermStructure& curve, Date settlement, Date npvDate,
                    const std::function<Real()>& figure) {
    try {
        return figure();
    } catch (const std::exception&) {
        // The settlement date is tried first, and a null date is skipped, as for the overload
        // without an NpvDate. If neither date is refused, the original exception goes on.
        for (const auto& [date, argument] : {std::pair{settlement, "SettlementDate"}, std::pair{npvDate, "NpvDate"}}) {
            if (date.isNull())
                continue;
            Checks::requireFromReference(curve, date, argument);
            Checks::requireUpToLastDate(curve, date, argument, false);
        }
        throw;
    }
}

} // namespace ZantorAddin
