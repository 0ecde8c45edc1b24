/*
 * Compares two market models by the variance that the first has beyond the second, expressed as
 * volatilities. One function gives a figure per rate over the whole evolution, the other a figure
 * per step for one rate. Both first require equal initial rates and evolution times, so that
 * entries line up.
 */
#include "zt/models/marketmodels/marketmodeldifferences.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/evolutiondescription.hpp"
#include "zt/models/marketmodels/marketmodel.hpp"

#include <cmath>

namespace Zantor {

namespace {

const std::vector<Time>& commonEvolutionTimes(const MarketModel& first, const MarketModel& second) {
    ZT_REQUIRE(first.initialRates() == second.initialRates(), "initialRates do not match");
    const std::vector<Time>& times = first.evolution().evolutionTimes();
    ZT_REQUIRE(times == second.evolution().evolutionTimes(), "Evolution times do not match");
    return times;
}

} // namespace

std::vector<Volatility> rateVolDifferences(const MarketModel& first, const MarketModel& second) {
    const std::vector<Time>& times = commonEvolutionTimes(first, second);
    const Size rates = first.numberOfRates();
    // Rate i is annualised over times[i], so each rate needs a time of its own.
    ZT_REQUIRE(times.size() >= rates, "fewer evolution times (" << times.size() << ") than rates (" << rates << ")");

    const Matrix excess = first.totalCovariance(times.size() - 1) - second.totalCovariance(times.size() - 1);
    std::vector<Volatility> differences(rates);
    // Variances are subtracted, not volatilities: totals of 0.05 and 0.03 with a time of 2 give
    // sqrt(0.02 / 2) = 0.1. The root is real only where the first model has at least the second's
    // variance.
    for (Size i = 0; i < rates; ++i)
        differences[i] = std::sqrt(excess[i][i] / times[i]);
    return differences;
}

std::vector<Volatility> rateInstVolDifferences(const MarketModel& first, const MarketModel& second, Size index) {
    const std::vector<Time>& times = commonEvolutionTimes(first, second);
    ZT_REQUIRE_INDEX(index, times.size(), "the number of steps", "the index given is greater than the number of steps");
    ZT_REQUIRE_INDEX(index, first.numberOfRates(), "the number of rates",
                     "index (" << index << ") must be less than number of rates (" << first.numberOfRates() << ")");

    std::vector<Volatility> differences(times.size());
    for (Size step = 0; step < times.size(); ++step) {
        const Real excess = first.covariance(step)[index][index] - second.covariance(step)[index][index];
        // The first step starts at time 0. For a step from 1.0 to 1.5, variances of 0.03 and 0.01
        // give sqrt(0.02 / 0.5) = 0.2.
        differences[step] = std::sqrt(excess / (times[step] - (step == 0 ? 0.0 : times[step - 1])));
    }
    return differences;
}

} // namespace Zantor
