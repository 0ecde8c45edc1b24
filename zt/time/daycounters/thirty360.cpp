/*
 * Turns each date into a position on a line of 30-day months and takes the difference of two
 * positions as the day count. The conventions differ in which days of the month they move to the
 * 30th first. All but the simple one get their year fraction by dividing their own `dayCount` by
 * 360.
 */
#include "zt/time/daycounters/thirty360.hpp"

#include "zt/errors.hpp"

#include <algorithm>

namespace Zantor {

namespace {

/// The date's position in a calendar of 30-day months, taking `day` for its day of the month.
Integer position(YearMonthDay date, Day day) {
    // The month is not reduced by one, since the constant surplus cancels in a difference.
    return 360 * date.year + 30 * date.month + day;
}

Integer europeanPosition(YearMonthDay date) {
    return position(date, std::min(date.day, 30));
}

Integer italianPosition(YearMonthDay date) {
    return date.month == February && date.day > 27 ? position(date, 30) : europeanPosition(date);
}

Integer bondBasisDays(YearMonthDay start, YearMonthDay end) {
    // Only the end's treatment depends on the other date: 15 January to 31 March is 76 days, 30
    // January to 31 March is 60.
    return (start.day < 30 ? position(end, end.day) : europeanPosition(end)) - europeanPosition(start);
}

// The divisor is not given to the base class, because these are not actual days.
struct Thirty360Impl : DayCounter::Impl {
    using Impl::Impl;
    Time yearFraction(Date d1, Date d2, Date, Date) const override { return dayCount(d1, d2) / 360.0; }
};

struct BondBasisImpl final : Thirty360Impl {
    BondBasisImpl() : Thirty360Impl("30/360 (Bond Basis)") {}
    Integer dayCount(Date d1, Date d2) const override { return bondBasisDays(d1.yearMonthDay(), d2.yearMonthDay()); }
};

struct EuropeanImpl final : Thirty360Impl {
    EuropeanImpl() : Thirty360Impl("30E/360 (Eurobond Basis)") {}
    Integer dayCount(Date d1, Date d2) const override {
        return europeanPosition(d2.yearMonthDay()) - europeanPosition(d1.yearMonthDay());
    }
};

struct ItalianImpl final : Thirty360Impl {
    ItalianImpl() : Thirty360Impl("30/360 (Italian)") {}
    Integer dayCount(Date d1, Date d2) const override {
        return italianPosition(d2.yearMonthDay()) - italianPosition(d1.yearMonthDay());
    }
};

struct SimpleImpl final : DayCounter::Impl {
    SimpleImpl() : Impl("Simple") {}
    Integer dayCount(Date d1, Date d2) const override { return bondBasisDays(d1.yearMonthDay(), d2.yearMonthDay()); }

    Time yearFraction(Date d1, Date d2, Date, Date) const override {
        const YearMonthDay start = d1.yearMonthDay();
        const YearMonthDay end = d2.yearMonthDay();
        // The date with the smaller day must end its month: 31 January to 28 February 2006 is 1/12
        // of a year, although `dayCount` gives 28 days.
        const bool areWholeMonthsApart = start.day == end.day || Date::isEndOfMonth(start.day > end.day ? d2 : d1);
        // The month term may be negative: November 2005 to February 2006 is 1 - 9/12 = 0.25.
        if (areWholeMonthsApart)
            return (end.year - start.year) + (end.month - start.month) / 12.0;
        return bondBasisDays(start, end) / 360.0;
    }
};

} // namespace

Thirty360::Thirty360(Convention convention) : DayCounter(implementation(convention)) {}

boost::shared_ptr<const DayCounter::Impl> Thirty360::implementation(Convention convention) {
    switch (convention) {
    case USA:
    case BondBasis: return shared<BondBasisImpl>();
    case European:
    case EurobondBasis: return shared<EuropeanImpl>();
    case Italian: return shared<ItalianImpl>();
    }
    ZT_FAIL("unknown 30/360 convention");
}

SimpleDayCounter::SimpleDayCounter() : DayCounter(shared<SimpleImpl>()) {}

} // namespace Zantor
