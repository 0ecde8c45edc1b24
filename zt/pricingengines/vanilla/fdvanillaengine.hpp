#pragma once

#include "zt/math/sampledcurve.hpp"
#include "zt/methods/finitedifferences/bsmoperator.hpp"
#include "zt/methods/finitedifferences/finitedifferencemodel.hpp"
#include "zt/pricingengines/blackscholesengine.hpp"

#include <utility>

namespace Zantor {

/// Base of the engines that solve the Black-Scholes equation for a striked payoff by Crank-Nicolson, on a grid that is
/// evenly spaced in the logarithm and centred on the spot. Each exercises only when the option's exercise allows, and
/// refuses an exercise that it does not value, naming the engine that does.
///
/// They give delta, gamma, and the values over the whole grid as the `SampledCurve` "priceCurve". Where the drift over
/// the option's life crosses a cell of the grid faster than the diffusion spreads across it, central differences would
/// oscillate: in each cell where it does, the price then moves with the drift alone, which keeps the values monotone
/// and the forward exact but diffuses more than the volatility does. A grid whose extra diffusion would move a European
/// price by more than half its resolution, a quarter of a cell's width in the price, or by more than half the price
/// (or half a thousandth of the spot where the price is less), is refused, naming the least size that answers; so is
/// one on which a price worth less than its resolution, and more than a thousandth of the spot, has cells whose Péclet
/// number passes ½. The American grid, which takes the European price from the closed form, is not. Where central
/// differences would grow the share itself so much faster than the carry over the life that its value moves by more
/// than a quarter of the resolution, their drift is fitted to keep the forward exact.
class FDVanillaEngine : public BlackScholesEngine<OneAssetOption::engine> {
public:
    /// The grid has at least 10 points, and 2 more for each year after the first; it reaches so far beyond the
    /// forward that its ends, which keep the payoff's slope, move the price by no more than it resolves. Unless
    /// `timeDependent`, the rates are frozen at their instantaneous values at expiry where both curves are flat in
    /// time, and each step takes the curves' forward rates over it where either is not; the volatility is frozen at
    /// the Black volatility to expiry at the spot, unless the option may be exercised early on a volatility that is
    /// not flat in time: each step then takes the forward variance at the spot over it. An early exercise whose payoff
    /// is paid at expiry is worth that payoff discounted from expiry.
    FDVanillaEngine(boost::shared_ptr<GeneralizedBlackScholesProcess> process, Size timeSteps, Size gridPoints,
                    bool timeDependent = false);
    /// A grid of one point fewer than its time steps, whose refusal of its size names the time steps to give.
    FDVanillaEngine(boost::shared_ptr<GeneralizedBlackScholesProcess> process, Size timeSteps);

protected:
    /// The option being priced, laid out on its grid.
    struct Setup {
        boost::shared_ptr<StrikedTypePayoff> payoff;
        Time residualTime;
        SampledCurve intrinsicValues;
        FiniteDifferenceModel model;
    };

    /// Each rollback also stops at the `stoppingTimes`. Where `premiumOnly`, the grid prices only what early exercise
    /// adds to the closed form, and is not refused for the diffusion that its drift adds to a European price.
    Setup setUp(bool earlyExercise, std::vector<Time> stoppingTimes = {}, bool premiumOnly = false) const;
    /// The value at time t of 1 paid at expiry, where an early exercise pays then; else empty.
    std::function<DiscountFactor(Time)> deferral(Time residualTime) const;
    /// Reads value, delta and gamma off the centre of the curve.
    void setResults(const SampledCurve& prices) const;

    bool gridFollowsSteps() const { return gridFollowsSteps_; }

    Size timeSteps_;

private:
    FDVanillaEngine(boost::shared_ptr<GeneralizedBlackScholesProcess> process, Size timeSteps, Size gridPoints,
                    bool timeDependent, bool gridFollowsSteps);
    /// The prices of the grid, and how the operator takes its differences on it: monotone where the drift over the
    /// option's life crosses a cell faster than the diffusion spreads across it, and keeping the forward exact where
    /// central differences would bias it by more than a quarter of the resolution.
    std::pair<Array, BSMDifferences> priceGrid(Time residualTime, const StrikedTypePayoff& payoff,
                                               bool premiumOnly) const;

    Size gridPoints_;
    bool timeDependent_;
    bool gridFollowsSteps_;
};

/// Exercise at expiry alone: an American or a Bermudan exercise is refused. It also gives theta.
class FDEuropeanEngine : public FDVanillaEngine {
public:
    using FDVanillaEngine::FDVanillaEngine;
    void calculate() const override;
};

/// Exercise after every step within the window of an American exercise, from its first date or today, whichever is
/// later; a European exercise is never exercised early, and a Bermudan one is refused. The grid's error on the European
/// option is taken off value, delta and gamma, but not off "priceCurve"; the value is never below what exercising today
/// pays, where the window is open today.
///
/// Where its resolution is more than half the value and early exercise may pay, what early exercise adds may be a
/// figure below its cells where the drift outweighs the diffusion on them (a Péclet number past 1/16) or the grid
/// exercises on few dates (fewer than 10 steps): a grid that follows its time steps then checks it against a
/// Trigeorgis tree of four times its steps, or of as many more as the tree needs to be accurate on its own, and is
/// refused where the two differ by more than a quarter of the value (or of a thousandth of the spot), naming time
/// steps that answer, as does every count from them to twice them. No tree is needed where what early exercise can
/// add at most, with what the grid adds, is within a quarter of the European value (or of a thousandth of the spot):
/// the two cannot differ by more. The value is never below the European value, nor above what the payoff is bounded
/// by: the share for a call and the strike for a put, each at its most over the exercise window.
class FDAmericanEngine : public FDVanillaEngine {
public:
    using FDVanillaEngine::FDVanillaEngine;
    void calculate() const override;

private:
    /// The steps of the tree that checks a grid of `gridSteps`: four times its steps, and at least as many as the tree
    /// needs to see the premium on its own, eight in the time σ²/ν² over which the diffusion reaches as far as the
    /// drift ν (at most 10,000 for it).
    Size treeSteps(Size gridSteps) const;
    /// What early exercise adds on a Trigeorgis tree of `steps` and of one step more, each taken off the tree's own
    /// European value, and their mean.
    Real treePremium(Size steps) const;
    /// The most that early exercise can add to the option in the market of the tree, its rates to expiry and its
    /// volatility at the spot constant over the life: a bound for a put whose rate is positive and whose yield is not
    /// negative, and for the mirror call; elsewhere, and for a payoff paid at expiry, the largest real.
    Real mostThatEarlyExerciseAdds() const;
    /// Fails where what early exercise adds on the grid, `premium`, differs from the tree's by more than it may.
    void requireTheTreesPremium(Real premium, Real european) const;

    /// Off for the grids that a refusal tries, which are checked against the tree by the refusing one.
    bool checkOnATree_ = true;
    /// What the last calculation found: whether its grid is checked on a tree, and what early exercise adds on it.
    mutable bool checked_ = false;
    mutable Real premium_ = 0.0;
};

/// Exercise on the option's exercise dates, which must be distinct and not past; an American exercise is refused. Each
/// period between them takes the full number of time steps.
class FDBermudanEngine : public FDVanillaEngine {
public:
    using FDVanillaEngine::FDVanillaEngine;
    void calculate() const override;

private:
    std::vector<Time> exerciseTimes() const;
};

} // namespace Zantor
