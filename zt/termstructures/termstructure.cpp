#include "zt/termstructures/termstructure.hpp"

#include "zt/errors.hpp"
#include "zt/math/comparison.hpp"
#include "zt/settings.hpp"

#include <utility>

namespace Zantor {

TermStructure::TermStructure(DayCounter dayCounter) : dayCounter_(std::move(dayCounter)) {}

TermStructure::TermStructure(Date referenceDate, Calendar calendar, DayCounter dayCounter)
    : calendar_(std::move(calendar)), dayCounter_(std::move(dayCounter)), referenceDate_(referenceDate) {}

TermStructure::TermStructure(Natural settlementDays, Calendar calendar, DayCounter dayCounter)
    : calendar_(std::move(calendar)), dayCounter_(std::move(dayCounter)), settlementDays_(settlementDays),
      moving_(true), referenceDateIsStale_(true) {
    registerWith(Settings::instance().evaluationDate());
}

Natural TermStructure::settlementDays() const {
    ZT_REQUIRE(settlementDays_ != nullNatural, "settlement days not provided for this instance");
    return settlementDays_;
}

Date TermStructure::referenceDate() const {
    if (referenceDateIsStale_) [[unlikely]] {
        referenceDate_ = calendar().advance(evaluationDate(), settlementDays(), Days);
        referenceDateIsStale_ = false;
    }
    return referenceDate_;
}

Time TermStructure::maxTime() const {
    const Date to = maxDate();
    const Date from = referenceDate();
    if (span_.length == nullReal || span_.from != from || span_.to != to) [[unlikely]]
        span_ = {from, to, timeFromReference(to)};
    return span_.length;
}

void TermStructure::invalidateDates() {
    ++datesVersion_;
    referenceDateIsStale_ = moving_;
    span_.length = nullReal; // The day counter may be that of a curve that was just relinked.
    if (moving_)
        followed_.get([this] { followToday(); });
}

void TermStructure::followToday() const {
    // A move of the evaluation date or of a holiday that leaves the structure no reference date is refused by it here,
    // while the move can still be put back, and not at its next question. Any other failure is the structure's own,
    // whatever the date, and is left to its questions.
    try {
        referenceDate();
    } catch (const DateOutOfRange&) {
        ZT_FAIL("the reference date, " << settlementDays() << " business days after the evaluation date, "
                                       << evaluationDate() << ", on " << calendar() << ", lies past the last date, "
                                       << Date::maxDate());
    } catch (const std::exception&) {
    }
}

void TermStructure::update() {
    invalidateDates();
    notifyObservers();
}

void TermStructure::checkRange(Date date, bool extrapolate) const {
    ZT_REQUIRE(date >= referenceDate(), "date (" << date << ") before reference date (" << referenceDate() << ")");
    ZT_REQUIRE(extrapolate || allowsExtrapolation() || date <= maxDate(),
               "date (" << date << ") is past max curve date (" << maxDate() << ")");
}

void TermStructure::checkRange(Time t, bool extrapolate) const {
    ZT_REQUIRE(t >= 0.0, "negative time (" << t << ") given");
    if (extrapolate || allowsExtrapolation())
        return;
    ZT_REQUIRE(!isPastMaxTime(t), "time (" << t << ") is past max curve time (" << maxTime() << ")");
}

} // namespace Zantor
