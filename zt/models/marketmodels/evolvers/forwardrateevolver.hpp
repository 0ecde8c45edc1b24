#pragma once

#include "zt/models/marketmodels/curvestates.hpp"
#include "zt/models/marketmodels/driftcomputation/forwardratedrifts.hpp"
#include "zt/models/marketmodels/evolutiondescription.hpp"
#include "zt/models/marketmodels/evolver.hpp"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Zantor {

class BrownianGenerator;
class BrownianGeneratorFactory;
class MarketModel;

/// What the forward-rate evolvers share: everything but the scheme that estimates the drift over a step. Each rate is
/// evolved in the coordinate x in which its increments are normal: ln(F + d), or F itself. Paths allocate nothing.
class ForwardRateEvolver : public MarketModelEvolver {
public:
    ForwardRateEvolver(const ForwardRateEvolver&) = delete;
    ForwardRateEvolver& operator=(const ForwardRateEvolver&) = delete;

    const EvolutionDescription& evolution() const final { return evolution_; }
    const std::vector<Size>& numeraires() const final { return numeraires_; }
    Real startNewPath() final;
    Real advanceStep() final;
    Size currentStep() const final { return currentStep_; }
    const CurveState& currentState() const final { return curveState_; }
    void setInitialState(const CurveState& state) final { setForwards(state.forwardRates()); }

    /// Sets the forwards from which later paths start. A log-normal one must not lie below minus its displacement.
    void setForwards(const std::vector<Rate>& forwards);

protected:
    using Dynamics = ForwardRateDriftCalculator::Dynamics;

    struct Step {
        ForwardRateDriftCalculator calculator;
        std::vector<Real> fixedDrifts; ///< Itô's −½·variance of each x; 0 for normal rates.
    };

    ForwardRateEvolver(Dynamics dynamics, const MarketModel& model, const BrownianGeneratorFactory& factory,
                       std::vector<Size> numeraires, Size initialStep);

    /// Moves the alive rates over one step, given their drifts at its start.
    virtual void evolve(const Step& step, const std::vector<Real>& startDrifts) = 0;

    const std::vector<Rate>& forwards() const { return forwards_; }
    /// Moves rate i by `drift`, its fixed drift and this step's random increment.
    void diffuse(const Step& step, Size i, Real drift);
    /// Adds `change` to the coordinate of rate i.
    void shift(Size i, Real change);

private:
    Dynamics dynamics_;
    EvolutionDescription evolution_;
    std::vector<Size> numeraires_;
    std::vector<Spread> displacements_;
    std::vector<Step> steps_;
    boost::shared_ptr<BrownianGenerator> generator_;

    Size initialStep_;
    std::vector<Rate> initialForwards_;
    std::vector<Real> initialCoordinates_;
    std::vector<Real> initialDrifts_;

    bool pathStarted_ = false;
    Size currentStep_;
    std::vector<Rate> forwards_;
    std::vector<Real> coordinates_;
    std::vector<Real> startDrifts_;
    std::vector<Real> increments_;
    LMMCurveState curveState_;
};

/// Hunter, Jäckel and Joshi's scheme: the drift is the average of those at the start of the step and at the end that an
/// Euler step predicts.
class PredictorCorrectorEvolver : public ForwardRateEvolver {
protected:
    using ForwardRateEvolver::ForwardRateEvolver;

private:
    void evolve(const Step& step, const std::vector<Real>& startDrifts) final;

    std::vector<Real> endDrifts_ = std::vector<Real>(evolution().numberOfRates());
};

/// The predictor-corrector scheme for displaced log-normal forward rates.
class LogNormalFwdRatePc final : public PredictorCorrectorEvolver {
public:
    LogNormalFwdRatePc(const boost::shared_ptr<MarketModel>& model, const BrownianGeneratorFactory& factory,
                       const std::vector<Size>& numeraires, Size initialStep = 0)
        : PredictorCorrectorEvolver(Dynamics::DisplacedLogNormal, *model, factory, numeraires, initialStep) {}
};

/// The predictor-corrector scheme for normal forward rates: the model's pseudo-roots are absolute, and its
/// displacements play no part.
class NormalFwdRatePc final : public PredictorCorrectorEvolver {
public:
    NormalFwdRatePc(const boost::shared_ptr<MarketModel>& model, const BrownianGeneratorFactory& factory,
                    const std::vector<Size>& numeraires, Size initialStep = 0)
        : PredictorCorrectorEvolver(Dynamics::Normal, *model, factory, numeraires, initialStep) {}
};

/// The iterative predictor-corrector scheme for displaced log-normal forward rates. It needs the terminal measure:
/// there a rate's drift depends on later rates only, so evolving from the last rate backwards needs no prediction.
class LogNormalFwdRateIpc final : public ForwardRateEvolver {
public:
    LogNormalFwdRateIpc(const boost::shared_ptr<MarketModel>& model, const BrownianGeneratorFactory& factory,
                        const std::vector<Size>& numeraires, Size initialStep = 0);

private:
    void evolve(const Step& step, const std::vector<Real>& startDrifts) override;

    /// Per factor, Σ gₖ·Aₖ over the rates already evolved in this step.
    std::vector<Real> factorSums_;
};

} // namespace Zantor
