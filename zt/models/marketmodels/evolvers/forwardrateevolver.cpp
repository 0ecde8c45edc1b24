/*
 * Evolves forward rates along simulated paths, one step at a time. Construction prepares a drift
 * calculator and fixed drifts for each step, then setForwards stores the starting curve and the
 * drifts of the first step. A path begins with startNewPath, which restores that start. Each
 * advanceStep then draws increments, lets the scheme's evolve move the rates through diffuse and
 * shift, and publishes them in the curve state.
 */
#include "zt/models/marketmodels/evolvers/forwardrateevolver.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/browniangenerator.hpp"
#include "zt/models/marketmodels/marketmodel.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace Zantor {

namespace {

// Called while the base constructor's arguments are evaluated, so a wrong measure is refused
// before any step is built.
const std::vector<Size>& checkedTerminalMeasure(const EvolutionDescription& evolution,
                                                const std::vector<Size>& numeraires) {
    checkCompatibility(evolution, numeraires);
    ZT_REQUIRE(isInTerminalMeasure(evolution, numeraires), "terminal measure required for ipc ");
    return numeraires;
}

} // namespace

ForwardRateEvolver::ForwardRateEvolver(Dynamics dynamics, const MarketModel& model,
                                       const BrownianGeneratorFactory& factory, std::vector<Size> numeraires,
                                       Size initialStep)
    : dynamics_(dynamics), evolution_(model.evolution()), numeraires_(std::move(numeraires)),
      displacements_(model.displacements()), initialStep_(initialStep), currentStep_(initialStep),
      increments_(model.numberOfFactors()), curveState_(evolution_.rateTimes()) {
    checkCompatibility(evolution_, numeraires_);
    const Size steps = evolution_.numberOfSteps();
    // Must precede the subtraction below, which is unsigned and would wrap. With 10 steps and an
    // initial step of 3, the generator supplies 7 steps per path.
    ZT_REQUIRE(initialStep < steps,
               "initial step (" << initialStep << ") must be less than number of steps (" << steps << ")");
    generator_ = factory.create(increments_.size(), steps - initialStep);

    const Size rates = evolution_.numberOfRates();
    for (Size j = 0; j < steps; ++j) {
        const DriftTerms terms{model.pseudoRoot(j), displacements_, evolution_.rateTaus(), numeraires_[j],
                               evolution_.firstAliveRate()[j]};
        Step step{{dynamics, terms}, std::vector<Real>(rates)};
        if (dynamics == Dynamics::DisplacedLogNormal) {
            // A log variance of 0.04 over the step gives a fixed drift of -0.02.
            for (Size i = 0; i < rates; ++i)
                step.fixedDrifts[i] = -0.5 * step.calculator.covariance()[i][i];
        }
        steps_.push_back(std::move(step));
    }

    initialDrifts_ = forwards_ = coordinates_ = startDrifts_ = std::vector<Real>(rates);
    setForwards(model.initialRates());
}

void ForwardRateEvolver::setForwards(const std::vector<Rate>& forwards) {
    ZT_REQUIRE(forwards.size() == evolution_.numberOfRates(), "mismatch between forwards and rateTimes");
    std::vector<Real> coordinates = forwards;
    if (dynamics_ == Dynamics::DisplacedLogNormal) {
        for (Size i = 0; i < forwards.size(); ++i) {
            ZT_REQUIRE(forwards[i] + displacements_[i] >= 0.0,
                       "forward " << i << " (" << forwards[i] << ") plus its displacement (" << displacements_[i]
                                  << ") must not be negative");
            // A forward equal to minus its displacement has coordinate minus infinity. Finite
            // moves leave it there and exp gives 0, so that rate stays put.
            coordinates[i] = std::log(forwards[i] + displacements_[i]);
        }
    }
    // Stored only after the checks, so a rejected curve leaves the earlier start in place. A path
    // under way keeps its own rates.
    initialCoordinates_ = std::move(coordinates);
    initialForwards_ = forwards;
    steps_[initialStep_].calculator.compute(forwards, initialDrifts_);
}

Real ForwardRateEvolver::startNewPath() {
    pathStarted_ = true;
    currentStep_ = initialStep_;
    forwards_ = initialForwards_;
    coordinates_ = initialCoordinates_;
    startDrifts_ = initialDrifts_;
    return generator_->nextPath();
}

Real ForwardRateEvolver::advanceStep() {
    ZT_REQUIRE(pathStarted_, "no path has been started");
    ZT_REQUIRE(currentStep_ < steps_.size(), "the path has ended: all " << steps_.size() << " steps are taken");
    const Step& step = steps_[currentStep_];
    // The first step's drifts are the same for each path from one start, so startNewPath copies
    // them instead of computing them again.
    if (currentStep_ > initialStep_)
        step.calculator.compute(forwards_, startDrifts_);
    const Real weight = generator_->nextStep(increments_);
    evolve(step, startDrifts_);
    curveState_.setOnForwardRates(forwards_);
    ++currentStep_;
    return weight;
}

void ForwardRateEvolver::diffuse(const Step& step, Size i, Real drift) {
    coordinates_[i] += drift + step.fixedDrifts[i];
    shift(i, std::inner_product(increments_.begin(), increments_.end(), step.calculator.terms().pseudoRoot[i], 0.0));
}

void ForwardRateEvolver::shift(Size i, Real change) {
    const Real x = coordinates_[i] += change;
    forwards_[i] = dynamics_ == Dynamics::Normal ? x : std::exp(x) - displacements_[i];
}

void PredictorCorrectorEvolver::evolve(const Step& step, const std::vector<Real>& startDrifts) {
    const Size alive = step.calculator.terms().alive;
    const Size rates = startDrifts.size();
    for (Size i = alive; i < rates; ++i)
        diffuse(step, i, startDrifts[i]);
    // Reads the predicted forwards of all alive rates, so the first loop must finish before it.
    // With drifts of 0.010 at the start and 0.014 at the end, the second loop adds 0.002, for a
    // total of 0.012.
    step.calculator.compute(forwards(), endDrifts_);
    for (Size i = alive; i < rates; ++i)
        shift(i, 0.5 * (endDrifts_[i] - startDrifts[i]));
}

LogNormalFwdRateIpc::LogNormalFwdRateIpc(const boost::shared_ptr<MarketModel>& model,
                                         const BrownianGeneratorFactory& factory, const std::vector<Size>& numeraires,
                                         Size initialStep)
    : ForwardRateEvolver(Dynamics::DisplacedLogNormal, *model, factory,
                         checkedTerminalMeasure(model->evolution(), numeraires), initialStep),
      factorSums_(model->numberOfFactors()) {}

void LogNormalFwdRateIpc::evolve(const Step& step, const std::vector<Real>& startDrifts) {
    const DriftTerms& terms = step.calculator.terms();
    std::ranges::fill(factorSums_, 0.0);
    // Compares before decrementing, so no wrapped index is used: 3 rates with 1 as the first alive
    // give 2, then 1. The last rate meets zero sums, so its end drift is 0.
    for (Size i = startDrifts.size(); i-- > terms.alive;) {
        const Real* loadings = terms.pseudoRoot[i];
        const Real endDrift = -std::inner_product(factorSums_.begin(), factorSums_.end(), loadings, 0.0);
        diffuse(step, i, 0.5 * (startDrifts[i] + endDrift));

        // Taken from the rate just evolved, and added only after its own end drift is known, which
        // must cover later rates alone.
        const Real weight = step.calculator.weight(i, forwards()[i]);
        for (Size factor = 0; factor < factorSums_.size(); ++factor)
            factorSums_[factor] += weight * loadings[factor];
    }
}

} // namespace Zantor
