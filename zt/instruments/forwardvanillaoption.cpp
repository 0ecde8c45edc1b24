/*
 * Passes the moneyness and the reset date to a pricing engine, on top of the terms that the base
 * option writes into the same record.
 */
#include "zt/instruments/forwardvanillaoption.hpp"

namespace Zantor {

ForwardVanillaOption::ForwardVanillaOption(Real moneyness, Date resetDate, boost::shared_ptr<Payoff> payoff,
                                           boost::shared_ptr<Exercise> exercise)
    : OneAssetOption(std::move(payoff), std::move(exercise)), moneyness_(moneyness), resetDate_(resetDate) {}

void ForwardVanillaOption::checkEngine(const PricingEngine& engine) const {
    OneAssetOption::checkEngine(engine);
    requireArgumentsOf<ForwardOptionArguments>(engine);
}

void ForwardVanillaOption::setupArguments(PricingEngine::arguments* record) const {
    OneAssetOption::setupArguments(record);
    // Fails with "wrong argument type" unless the record is a `ForwardOptionArguments`, the type
    // that checkEngine() asks of an engine beforehand.
    auto& terms = argumentsAs<arguments>(record);
    terms.moneyness = moneyness_;
    terms.resetDate = resetDate_;
}

} // namespace Zantor
