#include "zt/termstructures/volatility/swaption/swaptionvoldiscrete.hpp"

#include "zt/errors.hpp"
#include "zt/math/interpolations/nodes.hpp"
#include "zt/utilities/ordering.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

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
    : SwaptionVolatilityStructure(settlementDays, calendar, convention, dayCounter), optionTenors_(optionTenors),
      swapTenors_(swapTenors), optionDates_(optionTenors.size()), optionTimes_(optionTenors.size()) {
    checkTenors(optionTenors_, "option tenor");
    refreshOptionDates();
    // A derived class may have a reference date of its own, which does not count yet.
    optionDatesAreStale_ = true;

    checkTenors(swapTenors_, "swap tenor");
    for (const Period tenor : swapTenors_)
        swapLengths_.push_back(swapLength(tenor));
    ZT_REQUIRE(optionTenors_.size() >= 2,
               "not enough points to interpolate: at least 2 required, " << optionTenors_.size() << " provided");
}

void SwaptionVolatilityDiscrete::refreshOptionDates() const {
    if (!optionDatesAreStale_)
        return;
    for (Size i = 0; i < optionTenors_.size(); ++i) {
        optionDates_[i] = optionDateFromTenor(optionTenors_[i]);
        optionTimes_[i] = timeFromReference(optionDates_[i]);
    }
    requireIncreasing(optionTimes_, "option time");
    optionDatesAreStale_ = false;
}

const std::vector<Date>& SwaptionVolatilityDiscrete::optionDates() const {
    refreshOptionDates();
    return optionDates_;
}

const std::vector<Time>& SwaptionVolatilityDiscrete::optionTimes() const {
    refreshOptionDates();
    return optionTimes_;
}

Date SwaptionVolatilityDiscrete::optionDateFromTime(Time optionTime) const {
    const Size i = locateInterval(optionTimes(), optionTime);
    const Real daysPerYear = (optionDates_[i + 1] - optionDates_[i]) / (optionTimes_[i + 1] - optionTimes_[i]);
    // The time of a whole day must not fall just short of it by rounding.
    constexpr Real slack = 1.0e-6;
    const Real serial = optionDates_[i].serialNumber() + (optionTime - optionTimes_[i]) * daysPerYear + slack;
    ZT_REQUIRE(std::abs(serial) < nullInteger, "no date at option time " << optionTime);
    return Date(static_cast<Integer>(serial));
}

void SwaptionVolatilityDiscrete::registerWithAll(const Quotes& quotes) {
    for (const auto& row : quotes)
        for (const Handle<Quote>& quote : row)
            registerWith(quote);
}

void SwaptionVolatilityDiscrete::update() {
    optionDatesAreStale_ = true;
    calculated_ = false;
    TermStructure::update();
}

} // namespace Zantor
