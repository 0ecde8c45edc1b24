/*
 * Builds and checks the time grid of a simulation and the measures, one numeraire per step, that
 * go with it. The constructor derives the taus, the default steps and the first alive rate of each
 * step. The measure functions read that grid to produce numeraires, and the predicates compare
 * given numeraires with what these functions would produce. Money-market measures all come from
 * `moneyMarketPlusMeasure`, the plain one with offset 0.
 */
#include "zt/models/marketmodels/evolutiondescription.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/utilities.hpp"
#include "zt/utilities/formatters.hpp"

#include <algorithm>

namespace Zantor {

namespace {

// The caller decides what count is acceptable, since the functions below differ: an exact match,
// at least as many as steps, or merely not empty.
void requireNumeraireCount(bool acceptable, const EvolutionDescription& evolution,
                           const std::vector<Size>& numeraires) {
    ZT_REQUIRE(acceptable, "Size mismatch between numeraires (" << numeraires.size() << ") and evolution times ("
                                                                << evolution.numberOfSteps() << ")");
}

/// A numeraire is the bond that matures at one of the rate times, 0 to n. Only the first `steps` are looked at.
void requireNumerairesOfRates(const EvolutionDescription& evolution, const std::vector<Size>& numeraires, Size steps) {
    for (Size step = 0; step < steps; ++step)
        ZT_REQUIRE(numeraires[step] <= evolution.numberOfRates(),
                   asOrdinal(step + 1) << " step: the numeraire (" << numeraires[step] << ") must lie between 0 and "
                                       << evolution.numberOfRates());
}

} // namespace

EvolutionDescription::EvolutionDescription(std::vector<Time> rateTimes, std::vector<Time> evolutionTimes,
                                           RelevanceRates relevanceRates)
    : rateTimes_(std::move(rateTimes)), evolutionTimes_(std::move(evolutionTimes)),
      relevanceRates_(std::move(relevanceRates)) {
    // Comes first because `numberOfRates`, used from here on, is the size of the taus filled here.
    checkIncreasingTimesAndCalculateTaus(rateTimes_, rateTaus_);
    if (evolutionTimes_.empty())
        evolutionTimes_.assign(rateTimes_.begin(), rateTimes_.end() - 1);
    checkIncreasingTimes(evolutionTimes_);

    const Time lastFixing = rateTimes_[numberOfRates() - 1];
    ZT_REQUIRE(evolutionTimes_.back() <= lastFixing, "The last evolution time (" << evolutionTimes_.back()
                                                                                 << ") is past the last fixing time ("
                                                                                 << lastFixing << ")");

    // This default needs the final number of steps, so it follows that of the evolution times. The
    // pair is half-open and covers every rate.
    if (relevanceRates_.empty())
        relevanceRates_.assign(numberOfSteps(), {0, numberOfRates()});
    ZT_REQUIRE(relevanceRates_.size() == numberOfSteps(), "relevanceRates / evolutionTimes mismatch");

    Time stepStart = 0.0;
    for (const Time stepEnd : evolutionTimes_) {
        // The search is for a time strictly after the start, so a rate that fixes just as the step
        // begins is no longer alive. Rate times 1, 2, 3 with steps ending at 1 and 2 start at 0
        // and 1 and give 0 and 1.
        firstAliveRate_.push_back(
            static_cast<Size>(std::ranges::upper_bound(rateTimes_, stepStart) - rateTimes_.begin()));
        stepStart = stepEnd;
    }
}

void checkCompatibility(const EvolutionDescription& evolution, const std::vector<Size>& numeraires) {
    const Size steps = evolution.numberOfSteps();
    requireNumeraireCount(numeraires.size() == steps, evolution, numeraires);
    for (Size step = 0; step < steps; ++step) {
        const Size numeraire = numeraires[step];
        // Must come before the numeraire is used as an index into the rate times.
        ZT_REQUIRE(numeraire <= evolution.numberOfRates(),
                   asOrdinal(step + 1) << " step: the numeraire must lie between 0 and " << evolution.numberOfRates());
        const Time stepEnd = evolution.evolutionTimes()[step];
        const Time maturity = evolution.rateTimes()[numeraire];
        // A bond that matures exactly when the step ends still passes.
        ZT_REQUIRE(step + 1 == steps || maturity >= stepEnd,
                   asOrdinal(step + 1) << " step, evolution time " << stepEnd << ": the numeraire (" << numeraire
                                       << "), corresponding to rate time " << maturity << ", is expired");
    }
}

std::vector<Size> terminalMeasure(const EvolutionDescription& evolution) {
    return std::vector<Size>(evolution.numberOfSteps(), evolution.numberOfRates());
}

std::vector<Size> moneyMarketMeasure(const EvolutionDescription& evolution) {
    return moneyMarketPlusMeasure(evolution, 0);
}

std::vector<Size> moneyMarketPlusMeasure(const EvolutionDescription& evolution, Size offset) {
    const Size lastBond = evolution.numberOfRates();
    ZT_REQUIRE(offset <= lastBond,
               "offset (" << offset << ") is greater than the max allowed value for numeraire (" << lastBond << ")");
    const std::vector<Time>& rateTimes = evolution.rateTimes();
    std::vector<Size> numeraires;
    for (const Time stepEnd : evolution.evolutionTimes()) {
        // Unlike the search for alive rates, this one accepts equality: a bond maturing at the
        // step end can still serve. For rate times 1, 2, 3 and steps ending at 1 and 2 it finds 0
        // and 1; offset 1 gives 1 and 2, and offset 2 gives 2 and 2, as the last bond caps the
        // result.
        const auto firstUnexpired = static_cast<Size>(std::ranges::lower_bound(rateTimes, stepEnd) - rateTimes.begin());
        numeraires.push_back(std::min(firstUnexpired + offset, lastBond));
    }
    return numeraires;
}

bool isInTerminalMeasure(const EvolutionDescription& evolution, const std::vector<Size>& numeraires) {
    // The minimum taken below needs at least one element.
    requireNumeraireCount(!numeraires.empty(), evolution, numeraires);
    requireNumerairesOfRates(evolution, numeraires, numeraires.size());
    // No numeraire exceeds n after the check above, so a minimum of n means that all of them are
    // n.
    return std::ranges::min(numeraires) == evolution.numberOfRates();
}

bool isInMoneyMarketMeasure(const EvolutionDescription& evolution, const std::vector<Size>& numeraires) {
    return isInMoneyMarketPlusMeasure(evolution, numeraires, 0);
}

bool isInMoneyMarketPlusMeasure(const EvolutionDescription& evolution, const std::vector<Size>& numeraires,
                                Size offset) {
    const std::vector<Size> measure = moneyMarketPlusMeasure(evolution, offset);
    // The comparison below reads as many numeraires as the measure has steps, so there must be at
    // least that many.
    requireNumeraireCount(numeraires.size() >= measure.size(), evolution, numeraires);
    requireNumerairesOfRates(evolution, numeraires, measure.size());
    return std::equal(measure.begin(), measure.end(), numeraires.begin());
}

} // namespace Zantor
