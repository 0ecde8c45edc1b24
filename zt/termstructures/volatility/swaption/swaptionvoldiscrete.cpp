/*
 * Keeps the option dates and times of a quote grid in step with the reference date. A notification
 * only marks them stale; the next read through optionDates or optionTimes lays them out again.
 * Swap tenors and their lengths are checked and converted once, at construction.
 */
#include "zt/termstructures/volatility/swaption/swaptionvoldiscrete.hpp"

#include "zt/errors.hpp"
#include "zt/math/interpolations/linearblend.hpp"
#include "zt/utilities/ordering.hpp"

#include <cmath>

namespace Zantor {

namespace {

// Testing the first tenor's sign is enough, since the tenors must also increase. The emptiness
// test precedes front(), which needs an element.
void checkTenors(const std::vector<Period>& tenors, const char* what) {
    ZT_REQUIRE(!tenors.empty(), "empty " << what << " vector");
    ZT_REQUIRE(tenors.front().length() > 0, "first " << what << " is negative (" << tenors.front() << ")");
    requireIncreasing(tenors, what);
}

} // namespace

SwaptionVolatilityDiscrete::SwaptionVolatilityDiscrete(const std::vector<Period>& optionTenors,
                                                       const std::vector<Period>& swapTenors, Natural settlementDays,
                                                       const Calendar& calendar, BusinessDayConvention convention,
                                                       const DayCounter& dayCounter)
    : SwaptionVolatilityStructure(settlementDays, calendar, convention, dayCounter), options_(optionTenors),
      swapTenors_(swapTenors) {
    checkTenors(optionTenors, "option tenor");
    // Virtual calls made during this constructor do not reach a derived class's overrides, so
    // these dates are provisional.
    refreshOptionDates();
    // A derived class may have a reference date of its own, which does not count yet.
    optionDatesAreStale_ = true;

    checkTenors(swapTenors_, "swap tenor");
    // A tenor in days or weeks fails here, as swapLength takes months and years only.
    for (const Period tenor : swapTenors_)
        swapLengths_.push_back(swapLength(tenor));
    ZT_REQUIRE(optionTenors.size() >= 2,
               "not enough points to interpolate: at least 2 required, " << optionTenors.size() << " provided");
}

void SwaptionVolatilityDiscrete::refreshOptionDates() const {
    if (!optionDatesAreStale_)
        return;
    options_.layOut(*this);
    // Cleared last, so that a layout that throws is tried again at the next read.
    optionDatesAreStale_ = false;
}

const std::vector<Date>& SwaptionVolatilityDiscrete::optionDates() const {
    refreshOptionDates();
    return options_.dates();
}

const std::vector<Time>& SwaptionVolatilityDiscrete::optionTimes() const {
    refreshOptionDates();
    return options_.times();
}

Date SwaptionVolatilityDiscrete::optionDateFromTime(Time optionTime) const {
    // Reads the dates without refreshing them. This relies on the optionTimes() call below, which
    // is evaluated before linearBlend can use the function.
    const auto serialAt = [this](Size i) { return Real(options_.dates()[i].serialNumber()); };
    // The time of a whole day must not fall just short of it by rounding.
    constexpr Real slack = 1.0e-6;
    // A day computed as 45004.9999999 becomes 45005.0000009 and is cut to 45005; without the slack
    // it would be 45004.
    const Real serial = linearBlend(optionTimes(), optionTime, serialAt) + slack;
    ZT_REQUIRE(std::abs(serial) < nullInteger, "no date at option time " << optionTime);
    return Date(static_cast<Integer>(serial));
}

void SwaptionVolatilityDiscrete::update() {
    // Both flags are reset before the notification goes out, so that an observer that queries at
    // once gets fresh values.
    optionDatesAreStale_ = true;
    calculated_ = false;
    TermStructure::update();
}

} // namespace Zantor
