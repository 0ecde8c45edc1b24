/*
 * Walks the values back from one time to another, alternating an evolver step with the step
 * condition at the time reached. The regular times are spaced evenly, and a stopping time between
 * two of them splits that interval into shorter steps, each needing its own setStep.
 */
#include "zt/methods/finitedifferences/finitedifferencemodel.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Zantor {

void AmericanCondition::applyTo(Array& values, Time t) const {
    ZT_REQUIRE(values.size() == intrinsicValues_.size(), "the values do not match the grid of the exercise condition");
    const DiscountFactor discount = deferral_ ? deferral_(t) : 1.0;
    for (Size i = 0; i < values.size(); ++i)
        values[i] = std::max(values[i], intrinsicValues_[i] * discount);
}

FiniteDifferenceModel::FiniteDifferenceModel(TridiagonalOperator L, NeumannBC boundary, std::vector<Time> stoppingTimes)
    : evolver_(std::move(L), boundary), stoppingTimes_(std::move(stoppingTimes)) {
    std::ranges::sort(stoppingTimes_, std::greater());
    // A repeated time would lead to a step of length zero in rollback.
    stoppingTimes_.erase(std::unique(stoppingTimes_.begin(), stoppingTimes_.end()), stoppingTimes_.end());
}

void FiniteDifferenceModel::rollback(Array& values, Time from, Time to, Size steps, const StepCondition& condition) {
    ZT_REQUIRE(from >= to, "trying to roll back from " << from << " to " << to);
    ZT_REQUIRE(steps > 0, "a rollback needs at least one step");
    const Time dt = (from - to) / Real(steps);
    evolver_.setStep(dt);
    if (!stoppingTimes_.empty() && stoppingTimes_.front() == from)
        condition.applyTo(values, from);

    Time now = from;
    const auto stepTo = [&](Time t) {
        evolver_.step(values, now);
        condition.applyTo(values, t);
        now = t;
    };
    const auto shortStepTo = [&](Time t) {
        evolver_.setStep(now - t);
        stepTo(t);
    };

    // Starts at the first stopping time strictly before `from`, as one equal to `from` takes no
    // step.
    auto stop = std::ranges::upper_bound(stoppingTimes_, from, std::greater());
    for (Size left = steps; left-- > 0;) {
        // Computed from `to` rather than by repeated subtraction, so rounding does not build up
        // and the last step ends exactly on `to`.
        const Time next = to + Real(left) * dt;
        if (stop == stoppingTimes_.end() || *stop < next) {
            stepTo(next);
            continue;
        }
        // From 1 to 0 in 4 steps with a stop at 0.6, the second interval runs 0.75 to 0.6, then
        // 0.6 to 0.5. A stop equal to `next` leaves nothing over.
        for (; stop != stoppingTimes_.end() && *stop >= next; ++stop)
            shortStepTo(*stop);
        if (now > next)
            shortStepTo(next);
        // Restores the regular length, which the short steps replaced in the evolver.
        evolver_.setStep(dt);
    }
}

} // namespace Zantor
