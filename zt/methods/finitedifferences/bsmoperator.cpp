#include "zt/methods/finitedifferences/bsmoperator.hpp"

#include "zt/processes/blackscholesprocess.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zantor {

namespace {

struct Coefficients {
    Volatility diffusion;
    Real drift;
    Rate discount;
};

Rate shortRate(const GeneralizedBlackScholesProcess& process, Time t) {
    return process.riskFreeRate()->forwardRate(t, t, Continuous, NoFrequency, true).rate();
}

/// Stepping back to today can overshoot by rounding.
Time snappedToToday(Time t) {
    return std::abs(t) < 1.0e-8 ? 0.0 : t;
}

Coefficients coefficientsAt(const GeneralizedBlackScholesProcess& process, Time t, Real price) {
    t = snappedToToday(t);
    return {process.diffusion(t, price), process.drift(t, price), shortRate(process, t)};
}

/// The local volatility at expiry is the forward volatility of the last instant, not that of the option's life.
Coefficients termCoefficients(const GeneralizedBlackScholesProcess& process, Time residualTime) {
    const Volatility sigma = process.blackVolatility()->blackVol(residualTime, process.x0());
    const Time t = snappedToToday(residualTime);
    return {sigma, process.carry(t) - 0.5 * sigma * sigma, shortRate(process, t)};
}

/// Ascending prices and the spacing of their logarithms, taken once for an operator that is generated at every step:
/// the logarithms cost more than the rest of the operator.
struct LogGrid {
    explicit LogGrid(Array prices) : prices(std::move(prices)), spacing(this->prices.size()) {
        for (Size i = 1; i < spacing.size(); ++i)
            spacing[i] = std::log(this->prices[i] / this->prices[i - 1]);
    }
    Array prices;
    /// `spacing[i]` = ln(S[i]/S[i − 1]); the first is unused.
    Array spacing;
};

/// The row of a node where the drift crosses a cell faster than the diffusion spreads across it (the cell's Péclet
/// number |ν|·Δx/σ² is above 1), so that central differences would give a neighbour a negative weight and the values
/// would oscillate. The price then moves one cell a time, in the direction of the drift only, at the rate that keeps
/// the forward exact: with λ the rate of a move up by Δx, λ·(e^Δx − 1) = r − q, and likewise down. A constant and
/// the price itself stay exact, so a deep in-the-money value keeps its carry, and every weight is positive; the
/// diffusion of such a move, about |r − q|·Δx, exceeds σ², which is the scheme's error there.
void setDriftDominatedRow(Size i, Real below, Real above, const Coefficients& c, Real variance,
                          TridiagonalOperator& L) {
    const Rate carry = c.drift + 0.5 * variance;
    if (c.drift > 0.0) {
        // A drift ν = r − q − σ²/2 above zero has r − q above zero too.
        const Real up = carry / std::expm1(above);
        L.setMidRow(i, 0.0, up + c.discount, -up);
    } else {
        // r − q may be positive while ν is below zero only on a cell wider than 2 in the log price: the move then
        // keeps the drift of the log price instead.
        const Real down = carry < 0.0 ? carry / std::expm1(-below) : -c.drift / below;
        L.setMidRow(i, -down, down + c.discount, 0.0);
    }
}

/// The drift of the log price that, taken in central differences beside the diffusion's, grows the price itself at
/// exactly r − q on cells `below` and `above` wide, as a constant stays exact: (r − q)·Δy/sinh Δy − σ²·tanh(Δy/2)/Δy
/// on an even grid, where ν itself would grow it faster by about (ν/6 + σ²/24)·Δy² a year.
Real forwardKeepingDrift(Real below, Real above, const Coefficients& c, Real variance) {
    const Rate carry = c.drift + 0.5 * variance;
    const Real diffused = variance * (std::expm1(above) / above + std::expm1(-below) / below);
    return ((below + above) * carry - diffused) / (std::expm1(above) - std::expm1(-below));
}

template <class CoefficientsOfPrice>
void generateOperator(const LogGrid& grid, CoefficientsOfPrice coefficients, BSMDifferences differences,
                      TridiagonalOperator& L) {
    for (Size i = 1; i + 1 < grid.prices.size(); ++i) {
        const Real below = grid.spacing[i];
        const Real above = grid.spacing[i + 1];
        const Coefficients c = coefficients(grid.prices[i]);
        const Real variance = c.diffusion * c.diffusion;
        if (differences.monotone && (c.drift * below > variance || -c.drift * above > variance)) {
            setDriftDominatedRow(i, below, above, c, variance, L);
        } else {
            const Real drift = differences.keepForward ? forwardKeepingDrift(below, above, c, variance) : c.drift;
            L.setMidRow(i, -(variance / below - drift) / (below + above), variance / (below * above) + c.discount,
                        -(variance / above + drift) / (below + above));
        }
    }
}

class BSMTimeSetter : public TridiagonalOperator::TimeSetter {
public:
    BSMTimeSetter(boost::shared_ptr<GeneralizedBlackScholesProcess> process, Array prices, BSMDifferences differences)
        : process_(std::move(process)), grid_(std::move(prices)), differences_(differences) {}

    void setTime(Time t, TridiagonalOperator& L) const override {
        generateOperator(
            grid_, [&](Real price) { return coefficientsAt(*process_, t, price); }, differences_, L);
    }

private:
    boost::shared_ptr<GeneralizedBlackScholesProcess> process_;
    LogGrid grid_;
    BSMDifferences differences_;
};

/// The rate of a curve's growth over [earlier, later], ln(P(earlier)/P(later))/(later − earlier).
Rate forwardRate(const YieldTermStructure& curve, Time earlier, Time later) {
    return std::log(curve.discount(earlier, true) / curve.discount(later, true)) / (later - earlier);
}

/// Coefficients that are the same at every price and change from one time step to the next: the forward variance at
/// the spot over the step, or the Black variance to expiry; the forward rates over the step, or the instantaneous
/// rates at expiry.
class StepSetter : public TridiagonalOperator::TimeSetter {
public:
    StepSetter(boost::shared_ptr<GeneralizedBlackScholesProcess> process, Array prices, Time residualTime,
               bool stepVariance, bool stepRates, BSMDifferences differences)
        : process_(std::move(process)), grid_(std::move(prices)), stepVariance_(stepVariance), stepRates_(stepRates),
          differences_(differences), frozen_(termCoefficients(*process_, residualTime)),
          carry_(process_->carry(snappedToToday(residualTime))) {}

    /// The coefficients of a short while about `t`, for a scheme that asks for one time.
    void setTime(Time t, TridiagonalOperator& L) const override {
        constexpr Time instant = 1.0e-4;
        const Time earlier = std::max(snappedToToday(t - instant), 0.0);
        generate(earlier, earlier + instant, L);
    }

    bool setStep(Time t, Time dt, TridiagonalOperator& L) const override {
        generate(std::max(snappedToToday(t - dt), 0.0), t, L);
        return true;
    }

private:
    void generate(Time earlier, Time later, TridiagonalOperator& L) const {
        const Real variance = stepVariance_ ? forwardVariance(earlier, later) : frozen_.diffusion * frozen_.diffusion;
        Rate carry = carry_, discount = frozen_.discount;
        if (stepRates_) {
            discount = forwardRate(*process_->riskFreeRate(), earlier, later);
            carry = discount - forwardRate(*process_->dividendYield(), earlier, later);
        }
        const Coefficients step{stepVariance_ ? std::sqrt(variance) : frozen_.diffusion, carry - 0.5 * variance,
                                discount};
        generateOperator(
            grid_, [&](Real) { return step; }, differences_, L);
    }

    Real forwardVariance(Time earlier, Time later) const {
        const BlackVolTermStructure& volatility = *process_->blackVolatility();
        const Real spot = process_->x0();
        const Real end = volatility.blackVariance(later, spot, true);
        const Real growth = end - (earlier > 0.0 ? volatility.blackVariance(earlier, spot, true) : 0.0);
        // Where the variance stays level, interpolating it can still lose a rounding error between two times.
        constexpr Real rounding = 1.0e-12;
        ZT_REQUIRE(growth >= -rounding * end,
                   "the Black variance at the spot falls between times " << earlier << " and " << later);
        return std::max(growth, 0.0) / (later - earlier);
    }

    boost::shared_ptr<GeneralizedBlackScholesProcess> process_;
    LogGrid grid_;
    bool stepVariance_;
    bool stepRates_;
    BSMDifferences differences_;
    Coefficients frozen_;
    Rate carry_;
};

} // namespace

TridiagonalOperator makeBSMOperator(const boost::shared_ptr<GeneralizedBlackScholesProcess>& process,
                                    const Array& prices, Time residualTime, BSMCoefficients coefficients,
                                    BSMDifferences differences) {
    TridiagonalOperator L(prices.size());
    switch (coefficients) {
    case BSMCoefficients::Frozen: {
        const Coefficients frozen = termCoefficients(*process, residualTime);
        generateOperator(
            LogGrid(prices), [&](Real) { return frozen; }, differences, L);
        return L;
    }
    case BSMCoefficients::StepForwardVariance:
    case BSMCoefficients::StepForwardRates:
    case BSMCoefficients::StepForward: {
        const bool stepVariance = coefficients != BSMCoefficients::StepForwardRates;
        const bool stepRates = coefficients != BSMCoefficients::StepForwardVariance;
        L.setTimeSetter(
            boost::make_shared<StepSetter>(process, prices, residualTime, stepVariance, stepRates, differences));
        break;
    }
    case BSMCoefficients::Local:
        L.setTimeSetter(boost::make_shared<BSMTimeSetter>(process, prices, differences));
        break;
    }
    L.setTime(residualTime);
    return L;
}

} // namespace Zantor
