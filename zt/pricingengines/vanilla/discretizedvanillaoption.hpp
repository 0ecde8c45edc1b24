#pragma once

#include "zt/instruments/option.hpp"
#include "zt/methods/lattices/lattice.hpp"

#include <optional>

namespace Zantor {

class StochasticProcess;

/// An option on a lattice of its underlying's price: wherever it may be exercised it is worth at least its payoff, or,
/// where an early exercise pays at expiry, its payoff discounted from the end of the grid at `riskFreeRate`.
class DiscretizedVanillaOption : public DiscretizedAsset {
public:
    /// The process turns the exercise dates into times; each is then moved to the nearest node of `grid`, which must be
    /// that of the lattice. `riskFreeRate` is the continuous rate at which the lattice discounts.
    DiscretizedVanillaOption(const Option::arguments& terms, const StochasticProcess& process, const TimeGrid& grid,
                             Rate riskFreeRate);

    std::vector<Time> mandatoryTimes() const override { return exerciseTimes_; }

private:
    void reset(Size size) override;
    void postAdjustValuesImpl() override;

    boost::shared_ptr<Payoff> payoff_;
    std::vector<Time> exerciseTimes_;
    std::vector<bool> exercisable_;    ///< For each time of the grid.
    std::optional<Rate> deferralRate_; ///< Where the payoff of an exercise is paid at expiry.
};

} // namespace Zantor
