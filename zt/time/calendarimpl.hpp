#pragma once

#include "zt/time/calendar.hpp"

#include <map>

namespace Zantor {

/// Calendars answer for 64 days at a time: bit i of block b stands for the date with the serial number 64·b + i.
/// Counting is then a population count and joining a bitwise operation, so nothing that a holiday edit could make
/// stale needs to be cached.
using DayMask = std::uint64_t;

inline constexpr Integer daysPerBlock = 64;
inline constexpr DayMask allDays = ~DayMask{0};

constexpr Integer blockOf(Date date) {
    return date.serialNumber() / daysPerBlock;
}

constexpr DayMask bitOf(Date date) {
    return DayMask{1} << (date.serialNumber() % daysPerBlock);
}

/// What the copies of a calendar share: a rule for the business days, and the user's edits on top of it.
class Calendar::Impl {
public:
    virtual ~Impl() = default;

    virtual std::string name() const = 0;
    virtual bool isWeekend(Weekday weekday) const = 0;

    DayMask businessDays(Integer block) const {
        const DayMask days = businessDaysByRule(block);
        return edits_.empty() ? days : edited(days, block);
    }

    /// Drops any earlier edit of `date`, and records a new one only if the rule says otherwise.
    void setBusinessDay(Date date, bool isBusinessDay);

protected:
    static const Impl& of(const Calendar& calendar) { return calendar.impl(); }

private:
    struct Edits {
        DayMask addedHolidays = 0;
        DayMask removedHolidays = 0;
    };

    virtual DayMask businessDaysByRule(Integer block) const = 0;
    DayMask edited(DayMask days, Integer block) const;

    std::map<Integer, Edits> edits_; ///< By block.
};

} // namespace Zantor
