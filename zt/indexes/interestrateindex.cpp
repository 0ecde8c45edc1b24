/*
 * Decides, for a date, whether a rate comes from the stored fixings or from the derived class's
 * forecast, by comparing the date with the evaluation date. It also moves between fixing and value
 * dates by counting business days on the fixing calendar, and builds the standard name, under
 * which the base class finds the stored fixings.
 */
#include "zt/indexes/interestrateindex.hpp"

#include "zt/errors.hpp"
#include "zt/settings.hpp"

#include <iterator>
#include <sstream>
#include <utility>

namespace Zantor {

namespace {

std::string standardName(const std::string& familyName, Period tenor, Natural fixingDays,
                         const DayCounter& dayCounter) {
    // Overnight, tomorrow-next and spot-next, by fixing days.
    static constexpr const char* oneDayTenors[] = {"ON", "TN", "SN"};
    std::ostringstream name;
    // The name is the key to the fixings, so its digits must not change with the global locale.
    name.imbue(std::locale::classic());
    name << familyName;
    // A one-day tenor with 0 fixing days gives "ON", as in "EoniaON Actual/360"; with 3 or more it
    // is written as a plain tenor.
    if (tenor.units() == Days && tenor.length() == 1 && fixingDays < std::size(oneDayTenors))
        name << oneDayTenors[fixingDays];
    else
        name << tenor.normalized();
    name << ' ' << dayCounter.name();
    return name.str();
}

/// The index's name, given or standard; first of all its tenor must be positive.
std::string nameOf(const std::string& name, const std::string& familyName, Period tenor, Natural fixingDays,
                   const DayCounter& dayCounter) {
    ZT_REQUIRE(tenor.length() > 0, "tenor (" << tenor << ") must be positive");
    return name.empty() ? standardName(familyName, tenor, fixingDays, dayCounter) : name;
}

} // namespace

// The base is initialized first, so `nameOf` reads the family name and day counter before they are
// moved from.
InterestRateIndex::InterestRateIndex(std::string familyName, Period tenor, Natural fixingDays, Currency currency,
                                     const Calendar& fixingCalendar, DayCounter dayCounter, const std::string& name)
    : Index(nameOf(name, familyName, tenor, fixingDays, dayCounter), fixingCalendar),
      familyName_(std::move(familyName)), tenor_(tenor.normalized()), fixingDays_(fixingDays),
      currency_(std::move(currency)), dayCounter_(std::move(dayCounter)) {
    registerWith(Settings::instance().evaluationDate());
}

void InterestRateIndex::checkFixingDate(Date fixingDate) const {
    ZT_REQUIRE(isValidFixingDate(fixingDate), "Fixing date " << fixingDate << " is not valid");
}

Rate InterestRateIndex::fixing(Date fixingDate, bool forecastTodaysFixing) const {
    checkFixingDate(fixingDate);
    const Date today = evaluationDate();
    // With `forecastTodaysFixing` a value stored for today is passed over; for later dates the
    // store is never read.
    if (fixingDate > today || (fixingDate == today && forecastTodaysFixing))
        return forecastFixing(fixingDate);

    if (const Rate stored = timeSeries()[fixingDate]; stored != nullReal)
        return stored;
    // A past date fails here in any case; today fails only when historic fixings are enforced, and
    // otherwise falls through to the forecast.
    if (fixingDate != today || Settings::instance().enforcesTodaysHistoricFixings())
        failMissingFixing(fixingDate);
    return forecastFixing(fixingDate);
}

Rate InterestRateIndex::storedFixing(Date fixingDate) const {
    checkFixingDate(fixingDate);
    const Rate stored = timeSeries()[fixingDate];
    if (stored == nullReal)
        failMissingFixing(fixingDate);
    return stored;
}

void InterestRateIndex::failMissingFixing(Date fixingDate) const {
    ZT_FAIL("Missing " << name() << " fixing for " << fixingDate);
}

Rate InterestRateIndex::pastFixing(Date fixingDate) const {
    ZT_REQUIRE(isValidFixingDate(fixingDate), fixingDate << " is not a valid fixing date");
    // Unlike `storedFixing`, a missing value is returned as the null real, so the caller must test
    // for it.
    return timeSeries()[fixingDate];
}

Date InterestRateIndex::dealingDate() const {
    return fixingCalendar().adjust(evaluationDate());
}

Date InterestRateIndex::startFixingFromToday(Date start, const Calendar& calendar,
                                             BusinessDayConvention convention) const {
    const Date today = evaluationDate();
    // Moves the unadjusted start one calendar day at a time, and judges the adjusted one. The test
    // is strict, so a start that fixes today is kept. The day returned may itself be a holiday,
    // which the caller's convention then adjusts.
    while (fixingDate(calendar.adjust(start, convention)) < today)
        ++start;
    return start;
}

Date InterestRateIndex::fixingDate(Date valueDate) const {
    // Widened to a signed type before the minus sign, so that 2 fixing days become −2 and cannot
    // wrap round as an unsigned number would.
    return fixingCalendar().advance(valueDate, -std::int64_t{fixingDays_}, Days);
}

Date InterestRateIndex::valueDate(Date fixingDate) const {
    ZT_REQUIRE(isValidFixingDate(fixingDate), fixingDate << " is not a valid fixing date");
    return fixingCalendar().advance(fixingDate, fixingDays_, Days);
}

} // namespace Zantor
