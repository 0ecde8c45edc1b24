#pragma once

#include "zt/types.hpp"

#include <utility>
#include <vector>

namespace Zantor {

/// How a market model steps through time: the rate times T₀ < ... < Tₙ of its n rates, and the evolution times at which
/// its steps end.
class EvolutionDescription {
public:
    /// Half-open ranges of rate indices.
    using RelevanceRates = std::vector<std::pair<Size, Size>>;

    /// No rates and no steps.
    EvolutionDescription() = default;
    /// Times must be positive and increasing, and no step may end after the last fixing, Tₙ₋₁. Without evolution times
    /// a step ends at every fixing; without relevance rates every rate matters at every step.
    explicit EvolutionDescription(std::vector<Time> rateTimes, std::vector<Time> evolutionTimes = {},
                                  RelevanceRates relevanceRates = {});

    Size numberOfRates() const { return rateTaus_.size(); }
    Size numberOfSteps() const { return evolutionTimes_.size(); }
    const std::vector<Time>& rateTimes() const { return rateTimes_; }
    const std::vector<Time>& rateTaus() const { return rateTaus_; }
    const std::vector<Time>& evolutionTimes() const { return evolutionTimes_; }
    /// Per step, the rates that matter to it.
    const RelevanceRates& relevanceRates() const { return relevanceRates_; }
    /// Per step, the first rate that has not fixed when the step begins.
    const std::vector<Size>& firstAliveRate() const { return firstAliveRate_; }

private:
    std::vector<Time> rateTimes_;
    std::vector<Time> rateTaus_;
    std::vector<Time> evolutionTimes_;
    RelevanceRates relevanceRates_;
    std::vector<Size> firstAliveRate_;
};

// A measure is one numeraire per step: the index, 0 to n, of the rate time at which the numeraire bond matures.

/// Fails unless there is one valid numeraire per step and none matures before its step ends. The last step may have an
/// expired numeraire.
void checkCompatibility(const EvolutionDescription& evolution, const std::vector<Size>& numeraires);

/// The bond that matures at Tₙ, at every step.
std::vector<Size> terminalMeasure(const EvolutionDescription& evolution);
/// At each step the first bond that does not mature before the step ends.
std::vector<Size> moneyMarketMeasure(const EvolutionDescription& evolution);
/// The bond `offset` places after that, or the last. Fails for an offset above n.
std::vector<Size> moneyMarketPlusMeasure(const EvolutionDescription& evolution, Size offset = 1);

/// Whether the smallest numeraire is n; fails when there is none. These three fail on a numeraire above n that they
/// look at.
bool isInTerminalMeasure(const EvolutionDescription& evolution, const std::vector<Size>& numeraires);
/// These two fail with fewer numeraires than steps, and ignore those beyond the last step.
bool isInMoneyMarketMeasure(const EvolutionDescription& evolution, const std::vector<Size>& numeraires);
bool isInMoneyMarketPlusMeasure(const EvolutionDescription& evolution, const std::vector<Size>& numeraires,
                                Size offset = 1);

} // namespace Zantor
