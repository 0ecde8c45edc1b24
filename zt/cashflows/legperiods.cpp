/*
 * Derives a leg's periods from its schedule, period i running from date i to date i + 1.
 */
#include "zt/cashflows/legperiods.hpp"

namespace Zantor {

Size periodCount(const Schedule& schedule) {
    // An empty schedule counts as one date, giving 0 periods rather than 0 − 1.
    return std::max<Size>(schedule.size(), 1) - 1;
}

CouponPeriod accrualDates(const Schedule& schedule, Size position, BusinessDayConvention stubConvention) {
    const Date start = schedule.date(position);
    const Date end = schedule.date(position + 1);
    CouponPeriod period{.accrualStartDate = start, .accrualEndDate = end};
    if (position == 0 && !schedule.isRegular(1))
        period.refPeriodStart = schedule.calendar().adjust(end - schedule.tenor(), stubConvention);
    // A lone irregular period passes both tests, so both its reference dates move.
    if (position + 1 == periodCount(schedule) && !schedule.isRegular(position + 1))
        period.refPeriodEnd = schedule.calendar().adjust(start + schedule.tenor(), stubConvention);
    return period;
}

} // namespace Zantor
