#pragma once

// What the functions of legs, swaps and other instruments made of legs share.

#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/cashflows/cashflow.hpp"
#include "zto/schedules.hpp"

#include <functional>

namespace Zantor {
class YieldTermStructure;
}

namespace ZantorAddin {

/// The schedule of a leg's coupons, which read its tenor to tell a stub's reference period, as one made from dates
/// has none.
inline constexpr auto scheduleArgument = arg<shared_ptr<Zantor::Schedule>>("ScheduleID",
    "Schedule object ID, of one that ztSchedule makes: one made from a list of dates has no tenor by which to tell "
    "its stubs.").checkedBy(&Checks::generatedSchedule);

inline constexpr auto afterDateArgument =
    arg<Date>("AfterDate", "Shows only cashflows after given date Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("every cash flow");

/// A count refuses a negative number; the swap refuses one beyond its legs.
inline constexpr auto legNumberArgument =
    arg<Size>("LegNumber", "Zero based leg number (e.g. use 0 for the first leg, 1 for the second leg, etc.).");

inline constexpr auto includeSettlementDateArgument =
    arg<bool>("IncludeSettlDate", "TRUE if cashflows paid at the settlement date must be taken into account. "
                                  "Default value = true.").byDefault(true);

/// The frequency of a rate, which the body refuses where the rate compounds and it gives no periods a year.
inline constexpr auto compoundingFrequencyArgument = arg<Zantor::Frequency>("Frequency",
    "frequency (e.g. Annual, Semiannual, Every4Month, Quarterly, Bimonthly, Monthly); a Compounded or "
    "SimpleThenCompounded rate refuses NoFrequency, Frequency and Once, which give no periods a year; Frequency is "
    "another name of NoFrequency, and is refused by that name. Default value = Annual.").byDefault("Annual");

inline constexpr auto fixedRateOrFairArgument =
    arg<Rate>("FixedRate", "the fixed leg rate. If missing atm rate is used. "
                           "Default value = Zantor::Null<Zantor::Rate>().")
        .byDefault(nullReal)
        .omittedMeaning("the fair rate");

/// A list of rates of a leg, one for each coupon, by the name under which the user gives it. A shorter list stands
/// for its last rate in the coupons after it, and an empty one for none.
struct CouponRates {
    const char* name;
    const std::vector<Rate>& rates;
};

/// Refuses a coupon whose `lower` rate, such as a floor, is above its `upper` rate, such as a cap; or, `strictly`,
/// not below it. A coupon without either has nothing to order.
void requireOrdered(CouponRates lower, CouponRates upper, bool strictly);

/// Refuses a cap or floor among `rates` whose amount on its coupon among `flows`, the rate times the coupon's nominal
/// and accrual, is not a finite number: no pricer can value a payoff that overflows.
void requireFiniteAmounts(CouponRates rates, const Zantor::Leg& flows);

/// The `figure` of flows on `curve` that are settled on the SettlementDate argument's `settlement`. A curve has no
/// discount factor before its reference date, nor after its last date unless it extrapolates, so that a failure where
/// the date given lies outside it is refused by the argument.
Real settledOnCurve(const Zantor::YieldTermStructure& curve, Date settlement, const std::function<Real()>& figure);
/// The same for flows discounted to the NpvDate argument's `npvDate`, which is refused alike.
Real settledOnCurve(const Zantor::YieldTermStructure& curve, Date settlement, Date npvDate,
                    const std::function<Real()>& figure);

[[noreturn]] void failSeasoned(Period forwardStart, const std::exception& failure);

/// `build()` of an instrument that starts the ForwardStart argument's `forwardStart` after the evaluation date. One
/// that starts before, a seasoned one, needs the fixings since, so that its failure names the argument.
template <class Build>
auto startingForward(Period forwardStart, Build build) {
    try {
        return build();
    } catch (const std::exception& e) {
        if (forwardStart.length() < 0)
            failSeasoned(forwardStart, e);
        throw;
    }
}

/// The flow table of one particular leg of the stored swap class `StoredSwap`.
template <class StoredSwap>
Function legAnalysis(const char* help, Size legNumber) {
    return member<StoredSwap>(help, afterDateArgument,
        [legNumber](const StoredSwap& swap, Date afterDate) { return swap.legAnalysis(legNumber, afterDate); });
}

} // namespace ZantorAddin
