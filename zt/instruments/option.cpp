/*
 * Holds an option's payoff and exercise and passes them to the engine's argument record, whose
 * `validate` is where an empty one is refused.
 */
#include "zt/instruments/option.hpp"

#include "zt/errors.hpp"
#include "zt/event.hpp"
#include "zt/instruments/exercise.hpp"

#include <utility>

namespace Zantor {

Option::Option(boost::shared_ptr<Payoff> payoff, boost::shared_ptr<Exercise> exercise)
    : payoff_(std::move(payoff)), exercise_(std::move(exercise)) {}

bool Option::isExpired() const {
    // Only the last date counts, so an option with several exercise dates is alive until that one
    // has passed.
    return detail::simple_event(exercise_->lastDate()).hasOccurred();
}

void Option::checkEngine(const PricingEngine& engine) const {
    Instrument::checkEngine(engine);
    requireArgumentsOf<arguments>(engine);
}

void Option::setupArguments(PricingEngine::arguments* record) const {
    auto& terms = argumentsAs<arguments>(record);
    // Must come before the assignments, which it would otherwise wipe out.
    terms.clear();
    terms.payoff = payoff_;
    terms.exercise = exercise_;
}

void Option::arguments::clear() {
    *this = arguments();
}

void Option::arguments::validate() const {
    ZT_REQUIRE(payoff, "no payoff given");
    ZT_REQUIRE(exercise, "no exercise given");
}

} // namespace Zantor
