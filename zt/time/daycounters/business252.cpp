/*
 * Counts business days on a calendar held by the implementation, so each day counter gets an
 * object of its own instead of a shared one.
 */
#include "zt/time/daycounters/business252.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

namespace {

class Business252Impl final : public DayCounter::Impl {
public:
    explicit Business252Impl(const Calendar& calendar)
        : Impl("Business/252(" + calendar.name() + ")"), calendar_(calendar) {}

    Integer dayCount(Date d1, Date d2) const override { return calendar_.businessDaysBetween(d1, d2, true, false); }
    Time yearFraction(Date d1, Date d2, Date, Date) const override { return dayCount(d1, d2) / 252.0; }

private:
    Calendar calendar_;
};

} // namespace

Business252::Business252(const Calendar& calendar) : DayCounter(boost::make_shared<Business252Impl>(calendar)) {}

} // namespace Zantor
