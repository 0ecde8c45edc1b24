/*
 * Carries the terms of options on a continuous or a discrete average from the instrument to a
 * pricing engine. Each option checks that the engine takes its kind of arguments, then writes its
 * terms into the engine's record after the base class has written its own. The record's validate
 * refuses terms that were left unset or are out of range.
 */
#include "zt/instruments/asianoption.hpp"

#include <algorithm>

namespace Zantor {

ContinuousAveragingAsianOption::ContinuousAveragingAsianOption(Average::Type averageType,
                                                               boost::shared_ptr<Payoff> payoff,
                                                               boost::shared_ptr<Exercise> exercise)
    : OneAssetOption(std::move(payoff), std::move(exercise)), averageType_(averageType) {}

// The engine must hold this option's own argument type, because setupArguments writes to the
// record as that type.
void ContinuousAveragingAsianOption::checkEngine(const PricingEngine& engine) const {
    OneAssetOption::checkEngine(engine);
    requireArgumentsOf<arguments>(engine);
}

void ContinuousAveragingAsianOption::setupArguments(PricingEngine::arguments* record) const {
    OneAssetOption::setupArguments(record);
    argumentsAs<arguments>(record).averageType = averageType_;
}

void ContinuousAveragingAsianOption::arguments::validate() const {
    Option::arguments::validate();
    // The record starts with this value and clear restores it, so finding it here means that no
    // option of this kind filled the record.
    ZT_REQUIRE(averageType != Average::Unspecified,
               "not an Asian option on a continuous average: the engine prices those alone");
}

DiscreteAveragingAsianOption::DiscreteAveragingAsianOption(Average::Type averageType, Real runningAccumulator,
                                                           Size pastFixings, std::vector<Date> fixingDates,
                                                           boost::shared_ptr<Payoff> payoff,
                                                           boost::shared_ptr<Exercise> exercise)
    : OneAssetOption(std::move(payoff), std::move(exercise)), averageType_(averageType),
      runningAccumulator_(runningAccumulator), pastFixings_(pastFixings), fixingDates_(std::move(fixingDates)) {
    // The member is tested, not the parameter, which has been moved from. Zero past fixings with
    // one date to come pass; zero with no dates fail.
    ZT_REQUIRE(pastFixings > 0 || !fixingDates_.empty(), "no fixings to average: none is past and none is to come");
    // Callers may give the dates in any order. Equal dates are all kept.
    std::sort(fixingDates_.begin(), fixingDates_.end());
}

void DiscreteAveragingAsianOption::checkEngine(const PricingEngine& engine) const {
    OneAssetOption::checkEngine(engine);
    requireArgumentsOf<arguments>(engine);
}

void DiscreteAveragingAsianOption::setupArguments(PricingEngine::arguments* record) const {
    OneAssetOption::setupArguments(record);
    auto& terms = argumentsAs<arguments>(record);
    terms.averageType = averageType_;
    terms.runningAccumulator = runningAccumulator_;
    terms.pastFixings = pastFixings_;
    terms.fixingDates = fixingDates_;
}

void DiscreteAveragingAsianOption::arguments::validate() const {
    Option::arguments::validate();
    ZT_REQUIRE(averageType != Average::Unspecified,
               "not an Asian option on a discrete average: the engine prices those alone");
    ZT_REQUIRE(pastFixings != nullSize, "null past-fixing number");
    ZT_REQUIRE(runningAccumulator != nullReal, "null running product");
    // The bound holds even when no fixing is past: an arithmetic average may start from a sum of
    // 0, but a geometric one needs a positive product, such as 1.
    switch (averageType) {
    case Average::Arithmetic:
        ZT_REQUIRE(runningAccumulator >= 0.0,
                   "non negative running sum required: " << runningAccumulator << " not allowed");
        break;
    case Average::Geometric:
        ZT_REQUIRE(runningAccumulator > 0.0,
                   "positive running product required: " << runningAccumulator << " not allowed");
        break;
    default: ZT_FAIL("invalid average type");
    }
}

} // namespace Zantor
