/*
 * Adds a dividend schedule to what a one-asset option hands its engine. The schedule is built at
 * construction and copied into the arguments by `setupArguments`, after the base class has filled
 * in its own part; `validate` then checks it against the exercise.
 */
#include "zt/instruments/dividendvanillaoption.hpp"

#include "zt/instruments/exercise.hpp"
#include "zt/utilities/formatters.hpp"

namespace Zantor {

DividendVanillaOption::DividendVanillaOption(boost::shared_ptr<Payoff> payoff, boost::shared_ptr<Exercise> exercise,
                                             const std::vector<Date>& dividendDates, const std::vector<Real>& dividends)
    : OneAssetOption(std::move(payoff), std::move(exercise)), cashFlow_(DividendVector(dividendDates, dividends)) {}

void DividendVanillaOption::checkEngine(const PricingEngine& engine) const {
    OneAssetOption::checkEngine(engine);
    requireArgumentsOf<arguments>(engine);
}

void DividendVanillaOption::setupArguments(PricingEngine::arguments* record) const {
    OneAssetOption::setupArguments(record);
    auto* terms = dynamic_cast<arguments*>(record);
    ZT_REQUIRE(terms, "wrong engine type");
    terms->cashFlow = cashFlow_;
}

void DividendVanillaOption::arguments::validate() const {
    Option::arguments::validate();
    // The last date is the latest one, because an exercise keeps its dates sorted. A dividend on
    // that very day is accepted.
    const Date exerciseDate = exercise->lastDate();
    for (Size i = 0; i < cashFlow.size(); ++i) {
        const Date date = cashFlow[i]->date();
        // Ordinals count from one, so index 0 is reported as the first dividend.
        ZT_REQUIRE(date <= exerciseDate, "the " << asOrdinal(i + 1) << " dividend date (" << date
                                                << ") is later than the exercise date (" << exerciseDate << ")");
    }
}

} // namespace Zantor
