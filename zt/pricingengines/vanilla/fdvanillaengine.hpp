#pragma once

#include "zt/math/sampledcurve.hpp"
#include "zt/methods/finitedifferences/finitedifferencemodel.hpp"
#include "zt/pricingengines/blackscholesengine.hpp"

namespace Zantor {

/// Base of the engines that solve the Black-Scholes equation for a striked payoff by Crank-Nicolson, on a grid that is
/// evenly spaced in the logarithm and centred on the spot. Each exercises only when the option's exercise allows, and
/// refuses an exercise that it does not value, naming the engine that does.
///
/// They give delta, gamma, and the values over the whole grid as the `SampledCurve` "priceCurve". A volatility so low
/// that the drift crosses a cell of the grid faster than the diffusion spreads across it is refused: the values would
/// oscillate, and could go below zero.
class FDVanillaEngine : public BlackScholesEngine<OneAssetOption::engine> {
public:
    /// The grid has at least 10 points, and 2 more for each year after the first. Unless `timeDependent`, the rates
    /// are frozen at their instantaneous values at expiry where both curves are flat in time, and each step takes the
    /// curves' forward rates over it where either is not; the volatility is frozen at the Black volatility to expiry
    /// at the spot, unless the option may be exercised early on a volatility that is not flat in time: each step then
    /// takes the forward variance at the spot over it. An early exercise whose payoff is paid at expiry is worth that
    /// payoff discounted from expiry.
    FDVanillaEngine(boost::shared_ptr<GeneralizedBlackScholesProcess> process, Size timeSteps, Size gridPoints,
                    bool timeDependent = false);

protected:
    /// The option being priced, laid out on its grid.
    struct Setup {
        boost::shared_ptr<StrikedTypePayoff> payoff;
        Time residualTime;
        SampledCurve intrinsicValues;
        FiniteDifferenceModel model;
    };

    /// Each rollback also stops at the `stoppingTimes`.
    Setup setUp(bool earlyExercise, std::vector<Time> stoppingTimes = {}) const;
    /// The value at time t of 1 paid at expiry, where an early exercise pays then; else empty.
    std::function<DiscountFactor(Time)> deferral(Time residualTime) const;
    /// Reads value, delta and gamma off the centre of the curve.
    void setResults(const SampledCurve& prices) const;

    Size timeSteps_;

private:
    Array priceGrid(Time residualTime, Real strike) const;
    /// Fails where a grid of `points` over a `width` in the log price cannot resolve the drift against the variance.
    void requireDriftResolved(Real width, Size points, Time residualTime, Real variance) const;

    Size gridPoints_;
    bool timeDependent_;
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
class FDAmericanEngine : public FDVanillaEngine {
public:
    using FDVanillaEngine::FDVanillaEngine;
    void calculate() const override;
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
