/*
 * Builds the evolution for products with one coupon per rate and checks that the coupon data
 * suffices. The two derived constructors differ in the evolution they hand to the common base,
 * which does the checking, and in how many coupons they ask for.
 */
#include "zt/models/marketmodels/products/scheduledproduct.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/utilities.hpp"

#include <utility>

namespace Zantor {

namespace {

Size countRates(const std::vector<Time>& rateTimes) {
    // Checked before the subtraction, which would wrap around for an empty list.
    ZT_REQUIRE(rateTimes.size() > 1, "Rate times must contain at least two values");
    return rateTimes.size() - 1;
}

EvolutionDescription oneStepEvolution(const std::vector<Time>& rateTimes) {
    // Rate times 1, 2, 3 make two rates, so the single step ends at index 1, the time 2.
    return EvolutionDescription(rateTimes, {rateTimes[countRates(rateTimes) - 1]});
}

EvolutionDescription multiStepEvolution(const std::vector<Time>& rateTimes) {
    EvolutionDescription::RelevanceRates relevanceRates(countRates(rateTimes));
    for (Size i = 0; i < relevanceRates.size(); ++i)
        relevanceRates[i] = {i, i + 1};
    return EvolutionDescription(rateTimes, {}, std::move(relevanceRates));
}

void requireOnePerCoupon(const char* what, Size provided, Size coupons) {
    // Surplus entries are accepted, so one schedule can serve fewer coupons than it has.
    ZT_REQUIRE(provided >= coupons, "too few " << what << ": " << coupons << " required, " << provided << " provided");
}

} // namespace

ScheduledProduct::ScheduledProduct(EvolutionDescription evolution, std::vector<Real> accruals,
                                   std::vector<Time> paymentTimes, Size coupons)
    : evolution_(std::move(evolution)), accruals_(std::move(accruals)), paymentTimes_(std::move(paymentTimes)) {
    // The checks read the members, because the parameters have been moved from by now.
    checkIncreasingTimes(paymentTimes_);
    requireOnePerCoupon("rates", evolution_.numberOfRates(), coupons);
    requireOnePerCoupon("accruals", accruals_.size(), coupons);
    requireOnePerCoupon("payment times", paymentTimes_.size(), coupons);
}

MultiProductOneStep::MultiProductOneStep(const std::vector<Time>& rateTimes, std::vector<Real> accruals,
                                         std::vector<Time> paymentTimes, Size coupons)
    : ScheduledProduct(oneStepEvolution(rateTimes), std::move(accruals), std::move(paymentTimes), coupons) {}

std::vector<Size> MultiProductOneStep::suggestedNumeraires() const {
    return terminalMeasure(evolution());
}

MultiProductMultiStep::MultiProductMultiStep(const std::vector<Time>& rateTimes, std::vector<Real> accruals,
                                             std::vector<Time> paymentTimes)
    : ScheduledProduct(multiStepEvolution(rateTimes), std::move(accruals), std::move(paymentTimes),
                       countRates(rateTimes)) {}

std::vector<Size> MultiProductMultiStep::suggestedNumeraires() const {
    return moneyMarketPlusMeasure(evolution(), 1);
}

} // namespace Zantor
