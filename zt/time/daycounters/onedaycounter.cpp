/*
 * The year fraction is the day count itself, which looks only at the order of the two dates, not
 * their distance.
 */
#include "zt/time/daycounters/onedaycounter.hpp"

namespace Zantor {

namespace {

struct OneDayImpl final : DayCounter::Impl {
    OneDayImpl() : Impl("1/1") {}
    Integer dayCount(Date d1, Date d2) const override { return d2 < d1 ? -1 : 1; }
    Time yearFraction(Date d1, Date d2, Date, Date) const override { return dayCount(d1, d2); }
};

} // namespace

OneDayCounter::OneDayCounter() : DayCounter(shared<OneDayImpl>()) {}

} // namespace Zantor
