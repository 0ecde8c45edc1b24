/*
 * Joins calendars by combining their weekend tests and their masks of business days. The rule
 * given at construction decides whether a day needs all members open or just one. Members are
 * asked again for each block, so their holiday edits show through.
 */
#include "zt/time/calendars/jointcalendar.hpp"

#include "zt/errors.hpp"
#include "zt/time/calendarimpl.hpp"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace Zantor {

namespace {

class JointImpl final : public Calendar::Impl {
public:
    JointImpl(std::vector<Calendar> members, JointCalendarRule rule)
        : members_(std::move(members)), needsAllOpen_(rule == JoinHolidays) {
        ZT_REQUIRE(rule == JoinHolidays || rule == JoinBusinessDays, "unknown joint calendar rule");
        // Tests the field, since the parameter has been moved from. With no members, the mask
        // built below would hold all days or none.
        ZT_REQUIRE(!members_.empty(), "no calendars to join");
    }

    std::string name() const override {
        std::string text = needsAllOpen_ ? "JoinHolidays(" : "JoinBusinessDays(";
        for (const Calendar& member : members_)
            text += member.name() + (&member == &members_.back() ? ")" : ", ");
        return text;
    }

    bool isWeekend(Weekday weekday) const override {
        // Joining the holidays of a Thursday-Friday and a Saturday-Sunday weekend gives four
        // weekend days; joining their business days gives none.
        const auto rests = [weekday](const Calendar& member) { return member.isWeekend(weekday); };
        return needsAllOpen_ ? std::ranges::any_of(members_, rests) : std::ranges::all_of(members_, rests);
    }

private:
    DayMask businessDaysByRule(Integer block) const override {
        // Starts from the value that leaves the first member's mask unchanged.
        DayMask days = needsAllOpen_ ? allDays : 0;
        for (const Calendar& member : members_) {
            const DayMask open = of(member).businessDays(block);
            days = needsAllOpen_ ? days & open : days | open;
        }
        return days;
    }

    std::vector<Calendar> members_;
    bool needsAllOpen_;
};

} // namespace

JointCalendar::JointCalendar(std::vector<Calendar> members, JointCalendarRule rule)
    : Calendar(boost::make_shared<JointImpl>(std::move(members), rule)) {}

} // namespace Zantor
