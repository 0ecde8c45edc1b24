#include "zt/termstructures/iterativebootstrap.hpp"

#include "zt/errors.hpp"
#include "zt/math/matrix.hpp"
#include "zt/math/solvers1d/brent.hpp"
#include "zt/math/solvers1d/newton.hpp"
#include "zt/termstructures/bootstraptraits.hpp"
#include "zt/termstructures/defaulttermstructure.hpp"
#include "zt/termstructures/interpolatedcurve.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zt/utilities/formatters.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace Zantor {

namespace {

constexpr Size iterationLimit = 100;
/// Steps of Newton's method on all nodes, which from where the passes stall takes a handful.
constexpr Size jointStepLimit = 50;
/// The smallest share of a Newton step that is tried before giving up.
constexpr Real smallestStepShare = 1.0 / 1024.0;

/// The solvers need a guess strictly between the bounds.
Real guessInside(const NodeSearch& search) {
    const Real margin = (search.upperBound - search.lowerBound) / 5.0;
    if (search.guess >= search.upperBound)
        return search.upperBound - margin;
    return search.guess > search.lowerBound ? search.guess : search.lowerBound + margin;
}

/// The narrowest of a series of ranges around the guess over which `error` changes sign, or else the whole range. At
/// the far bounds a spline swings so much that the error can turn back, hiding the root or showing an absurd one.
template <class F>
NodeSearch narrowed(const NodeSearch& search, const F& error) {
    const Real guess = guessInside(search);
    for (Real share = 1.0 / 256.0; share < 1.0; share *= 2.0) {
        const Real lower = std::lerp(guess, search.lowerBound, share);
        const Real upper = std::lerp(guess, search.upperBound, share);
        const Real atLower = error(lower);
        if (atLower * error(upper) < 0.0)
            return {lower, guess, upper};
    }
    return {search.lowerBound, guess, search.upperBound};
}

Real largestChange(const std::vector<Real>& before, const std::vector<Real>& after) {
    Real change = 0.0;
    for (Size i = 1; i < after.size(); ++i)
        change = std::max(change, std::fabs(after[i] - before[i]));
    return change;
}

Real largestMagnitude(const Array& values) {
    Real largest = 0.0;
    for (Real value : values)
        largest = std::max(largest, std::fabs(value));
    return largest;
}

} // namespace

template <class Curve>
IterativeBootstrap<Curve>::IterativeBootstrap(Curve& curve, InterpolatedCurve& nodes, const BootstrapTraits& traits,
                                              Helpers helpers, Real accuracy)
    : curve_(curve), nodes_(nodes), traits_(traits), helpers_(std::move(helpers)), accuracy_(accuracy) {
    ZT_REQUIRE(accuracy > 0.0 && accuracy <= coarsestBootstrapAccuracy,
               "bootstrap accuracy (" << accuracy << ") must be positive and at most " << coarsestBootstrapAccuracy);
    ZT_REQUIRE(!helpers_.empty(), "no bootstrap helpers given");
    for (const auto& helper : helpers_)
        ZT_REQUIRE(helper, "null bootstrap helper given");
    // All are checked before any joins: a curve that fails to be built leaves no helper pointing at it.
    for (const auto& helper : helpers_) {
        curve_.registerWith(helper);
        helper->joinCurve(&curve_);
    }
}

template <class Curve>
IterativeBootstrap<Curve>::~IterativeBootstrap() {
    // Detaching notifies, and the curve is too far gone to be told.
    curve_.unregisterWithAll();
    for (const auto& helper : helpers_) {
        try {
            helper->detachFrom(&curve_);
        } catch (const std::exception&) {
            // The helper is detached; an observer that failed to take note will fail again when it is used.
        }
    }
}

template <class Curve>
void IterativeBootstrap<Curve>::calculate() {
    const Size solvedNodes = std::exchange(hasValidCurve_, false) ? nodes_.data().size() : 0;
    initialize();
    prepareHelpers();
    if (solvedNodes == nodes_.data().size()) {
        try {
            fit(Start::Warm);
        } catch (const std::exception&) {
            // The market may simply have left the brackets that the previous solution suggests.
        }
    }
    if (!hasValidCurve_)
        fit(Start::Cold);
}

template <class Curve>
std::span<const boost::shared_ptr<typename IterativeBootstrap<Curve>::Helper>>
IterativeBootstrap<Curve>::sortedAlive(const Helpers& given, Helpers& sorted, Date reference) {
    const auto pillarOf = [](const boost::shared_ptr<Helper>& helper) { return helper->latestDate(); };
    sorted.assign(given.begin(), given.end());
    // Stable, so that two helpers on one pillar are named in the order given.
    std::ranges::stable_sort(sorted, {}, pillarOf);
    return {std::ranges::upper_bound(sorted, reference, {}, pillarOf), sorted.end()};
}

template <class Curve>
void IterativeBootstrap<Curve>::initialize() {
    const Date reference = curve_.referenceDate();
    alive_ = sortedAlive(helpers_, sorted_, reference);
    ZT_REQUIRE(!alive_.empty(), "all instruments expired");

    requireOnePerSortedPillar(alive_);
    std::vector<Date> dates{reference};
    for (const auto& helper : alive_)
        dates.push_back(helper->latestDate());
    nodes_.setDates(dates, curve_);
}

template <class Curve>
void IterativeBootstrap<Curve>::requireOnePerSortedPillar(std::span<const boost::shared_ptr<Helper>> sorted) {
    for (Size i = 1; i < sorted.size(); ++i) {
        const Helper &before = *sorted[i - 1], &helper = *sorted[i];
        if (helper.latestDate() != before.latestDate()) [[likely]]
            continue;
        const std::string &first = before.name(), &second = helper.name();
        ZT_FAIL("more than one instrument with maturity "
                << helper.latestDate()
                << (first.empty() || second.empty() ? "" : ": '" + first + "' and '" + second + "'"));
    }
}

template <class Curve>
void IterativeBootstrap<Curve>::requireOnePerPillar(const Helpers& helpers, Date reference) {
    Helpers sorted;
    requireOnePerSortedPillar(sortedAlive(helpers, sorted, reference));
}

template <class Curve>
void IterativeBootstrap<Curve>::prepareHelpers() {
    for (Size i = sorted_.size() - alive_.size(); i < sorted_.size(); ++i) {
        Helper& helper = *sorted_[i];
        ZT_REQUIRE(helper.quote()->isValid(),
                   asOrdinal(i + 1) << " instrument (maturity: " << helper.latestDate() << ") has an invalid quote");
        helper.setTermStructure(&curve_);
    }
}

template <class Curve>
void IterativeBootstrap<Curve>::fit(Start start) {
    if (start == Start::Cold)
        nodes_.fill(traits_.initialNodeValue());
    solvePass(start, 0);
    if (nodes_.interpolator().isGlobal())
        settle();
    hasValidCurve_ = true;
}

// Each pass solves the nodes one by one with the later ones as the last pass left them. On a sound market every pass
// divides the change by five or more, and a fit that converges so is the passes' alone. Only where they fail, or run
// out of iterations, does the joint solution take over, from where they first stopped halving the change.
template <class Curve>
void IterativeBootstrap<Curve>::settle() {
    Real lastChange = maxReal;
    std::optional<std::pair<std::vector<Real>, JointSolution>> stall;
    const auto solveFromStallOr = [&](std::span<const Real> data, JointSolution solution) {
        if (stall) {
            data = std::span(stall->first).subspan(1);
            solution = stall->second;
        }
        const bool solved = solveJointly(data, solution);
        return std::pair(solved, solution);
    };
    for (Size pass = 1;; ++pass) {
        const std::vector<Real> lastPassData = nodes_.data();
        try {
            solvePass(Start::Warm, pass);
        } catch (const std::exception&) {
            // From the last complete pass; failing that, the pass's own failure says the most.
            if (solveFromStallOr(std::span(lastPassData).subspan(1), JointSolution{pass, lastChange}).first)
                return;
            throw;
        }
        const Real change = largestChange(lastPassData, nodes_.data());
        if (change <= accuracy_)
            return;
        if (!stall && change > lastChange / 2.0)
            stall.emplace(nodes_.data(), JointSolution{pass, change});
        if (pass + 1 == iterationLimit) {
            const std::vector<Real> lastData = nodes_.data();
            const auto [solved, solution] =
                solveFromStallOr(std::span(lastData).subspan(1), JointSolution{pass, change});
            ZT_REQUIRE(solved, "convergence not reached after "
                                   << solution.iterations << " iterations; last improvement " << solution.improvement
                                   << ", required accuracy " << accuracy_);
            return;
        }
        lastChange = change;
    }
}

// Newton's method on the quote errors as functions of all nodes at once, first with the step damped until the next
// one shrinks (the natural monotonicity test, blind to the units of the quotes), then in full steps. Where a scheme
// filters its slopes the errors have kinks, across which a full step may have to pass. Fails with the nodes at `start`.
template <class Curve>
bool IterativeBootstrap<Curve>::solveJointly(std::span<const Real> start, JointSolution& solution) {
    const std::vector<Real> values(start.begin(), start.end());
    for (bool damped : {true, false}) {
        if (solveJointly(values, damped, solution))
            return true;
    }
    errorsAt(values);
    return false;
}

template <class Curve>
bool IterativeBootstrap<Curve>::solveJointly(std::vector<Real> values, bool damped, JointSolution& solution) {
    const Size count = values.size();
    try {
        std::vector<Real> errors = errorsAt(values);
        for (Size step = 0; step < jointStepLimit; ++step) {
            ++solution.iterations;
            Matrix jacobian(count, count);
            for (Size j = 0; j < count; ++j) {
                const Real shift = std::sqrt(machineEpsilon) * std::max(std::fabs(values[j]), 1.0);
                traits_.storeNodeValue(nodes_, j + 1, values[j] + shift);
                for (Size i = 0; i < count; ++i)
                    jacobian[i][j] = (errorOf(i + 1) - errors[i]) / shift;
                traits_.storeNodeValue(nodes_, j + 1, values[j]);
            }
            const Matrix inverseJacobian = inverse(jacobian);
            const Array newton = inverseJacobian * Array(errors);
            solution.improvement = largestMagnitude(newton);
            if (solution.improvement <= accuracy_) {
                for (Size i = 0; i < count; ++i)
                    values[i] -= newton[i];
                errorsAt(values);
                return true;
            }

            std::vector<Real> trial(count);
            for (Real share = 1.0;; share /= 2.0) {
                if (share < smallestStepShare)
                    return false;
                for (Size i = 0; i < count; ++i)
                    trial[i] = values[i] - share * newton[i];
                if (!damped) {
                    errors = errorsAt(trial);
                    break;
                }
                try {
                    std::vector<Real> trialErrors = errorsAt(trial);
                    const Real next = largestMagnitude(inverseJacobian * Array(trialErrors));
                    if (next < (1.0 - share / 4.0) * solution.improvement) {
                        errors = std::move(trialErrors);
                        break;
                    }
                } catch (const std::exception&) {
                    // Beyond what the nodes can hold, such as a negative value under a logarithm.
                }
            }
            values = std::move(trial);
        }
    } catch (const std::exception&) {
        // A singular Jacobian, or a full step beyond what the nodes can hold.
    }
    return false;
}

template <class Curve>
std::vector<Real> IterativeBootstrap<Curve>::errorsAt(std::span<const Real> values) {
    // A trial that failed may have left a value that the interpolation refuses, and every node stored refreshes the
    // interpolation: only the whole of `values` has to be sound.
    for (Size node = 1; node <= values.size(); ++node) {
        try {
            traits_.storeNodeValue(nodes_, node, values[node - 1]);
        } catch (const std::exception&) {
            if (node == values.size())
                throw;
        }
    }
    std::vector<Real> errors(values.size());
    for (Size node = 1; node <= values.size(); ++node)
        errors[node - 1] = errorOf(node);
    return errors;
}

template <class Curve>
Real IterativeBootstrap<Curve>::errorOf(Size node) {
    Helper& helper = *alive_[node - 1];
    helper.setTermStructure(&curve_);
    return helper.trialError();
}

template <class Curve>
void IterativeBootstrap<Curve>::solvePass(Start start, Size pass) {
    for (Size node = 1; node <= alive_.size(); ++node)
        solveNode(node, start, pass);
}

// Every trial value is written into the curve, so the node is left at the solver's last one.
template <class Curve>
void IterativeBootstrap<Curve>::solveNode(Size node, Start start, Size pass) {
    Helper& helper = *alive_[node - 1];
    // A curve that this fit depends on may share the helper, and have been fitted since the helpers were prepared.
    helper.setTermStructure(&curve_);
    const auto error = [&](Real value) {
        traits_.storeNodeValue(nodes_, node, value);
        return helper.trialError();
    };

    const NodeSearch search =
        start == Start::Warm ? traits_.warmSearch(nodes_, node) : traits_.coldSearch(nodes_, node);
    if (start == Start::Cold)
        nodes_.interpolateThrough(node);
    try {
        if (start == Start::Warm) {
            FiniteDifferenceNewtonSafe().solve(error, accuracy_, guessInside(search), search.lowerBound,
                                               search.upperBound);
        } else {
            const auto [lower, guess, upper] = narrowed(search, error);
            Brent().solve(error, accuracy_, guess, lower, upper);
        }
    } catch (const std::exception& e) {
        ZT_FAIL(asOrdinal(pass + 1) << " iteration: failed at " << asOrdinal(node) << " alive instrument"
                                    << (helper.name().empty() ? "" : ", '" + helper.name() + "'") << ", maturity "
                                    << helper.latestDate() << ", reference date " << nodes_.dates().front() << ": "
                                    << e.what());
    }
}

template class IterativeBootstrap<YieldTermStructure>;
template class IterativeBootstrap<DefaultProbabilityTermStructure>;

} // namespace Zantor
