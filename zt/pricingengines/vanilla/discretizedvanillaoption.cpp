/*
 * Turns exercise dates into flags on the grid's times, then, as the lattice rolls back, lifts each
 * node's value to the exercise payoff wherever the flag is set.
 */
#include "zt/pricingengines/vanilla/discretizedvanillaoption.hpp"

#include "zt/instruments/exercise.hpp"
#include "zt/instruments/payoffs.hpp"
#include "zt/processes/stochasticprocess.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

DiscretizedVanillaOption::DiscretizedVanillaOption(const Option::arguments& terms, const StochasticProcess& process,
                                                   const TimeGrid& grid, Rate riskFreeRate)
    : payoff_(terms.payoff), exercisable_(grid.size()) {
    if (payoffAtExpiry(*terms.exercise))
        deferralRate_ = riskFreeRate;
    for (const Date date : terms.exercise->dates()) {
        const Size i = grid.closestIndex(process.time(date));
        exerciseTimes_.push_back(grid[i]);
        exercisable_[i] = true;
    }
    // Fills the window between the first and last exercise times found above. On a grid of 0,
    // 0.25, 0.5, 0.75, 1, dates at 0.3 and 1 flag everything from 0.25 on.
    if (terms.exercise->type() == Exercise::American)
        for (Size i = 0; i < grid.size(); ++i)
            exercisable_[i] = exerciseTimes_.front() <= grid[i] && grid[i] <= exerciseTimes_.back();
}

void DiscretizedVanillaOption::reset(Size size) {
    values_ = Array(size);
    // The values start at zero, so this adjustment brings in the payoff at expiry.
    adjustValues();
}

void DiscretizedVanillaOption::postAdjustValuesImpl() {
    if (!exercisable_.at(lattice().timeGrid().index(time())))
        return;
    const Array prices = lattice().grid(time());
    const Payoff& payoff = *payoff_;
    // At 5% with half a year left, a payoff of 10 counts as 9.75.
    const DiscountFactor discount =
        deferralRate_ ? std::exp(-*deferralRate_ * (lattice().timeGrid().back() - time())) : 1.0;
    for (Size j = 0; j < values_.size(); ++j)
        values_[j] = std::max(values_[j], payoff(prices[j]) * discount);
}

} // namespace Zantor
