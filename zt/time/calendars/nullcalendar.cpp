/*
 * Answers with constants: no weekday is a weekend and allDays leaves no day closed. A new
 * AlwaysOpen is made for each NullCalendar constructed.
 */
#include "zt/time/calendars/nullcalendar.hpp"

#include "zt/time/calendarimpl.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

namespace {

class AlwaysOpen final : public Calendar::Impl {
    std::string name() const override { return "Null"; }
    bool isWeekend(Weekday) const override { return false; }
    DayMask businessDaysByRule(Integer) const override { return allDays; }
};

} // namespace

NullCalendar::NullCalendar() : Calendar(boost::make_shared<AlwaysOpen>()) {}

} // namespace Zantor
