#pragma once

#include "zt/errors.hpp"
#include "zt/models/marketmodels/models/tabulatedmarketmodel.hpp"

#include <functional>

namespace Zantor {

class PiecewiseConstantCorrelation;

/// The covariance of the rates over a step of the evolution is not a finite number, or is too large for its square
/// root to be: `first` and `second` (counted from 0, `first` ≤ `second`) are the rates of the first element that is
/// not finite, a variance where one is, or the rate of the largest variance where the root is not.
class NonFiniteCovariance : public Error {
public:
    NonFiniteCovariance(Size step, Time from, Time to, Size first, Size second, bool ofRoot);

    Time from() const { return from_; }
    Time to() const { return to_; }
    Size first() const { return first_; }
    Size second() const { return second_; }

private:
    Time from_, to_;
    Size first_, second_;
};

/// A market model given by each rate's instantaneous volatility, which ends at its fixing, and by their correlation.
///
/// The periods of the correlation need not be the steps of the evolution, but must reach as far. With fewer factors
/// than rates every rate keeps its variance over every step, and the correlations are approximated.
class InstantaneousVolModel : public TabulatedMarketModel {
protected:
    /// ∫σᵢσⱼ dt between two times.
    using VolatilityProduct = std::function<Real(Time from, Time to, Size i, Size j)>;

    InstantaneousVolModel(EvolutionDescription evolution, std::vector<Rate> initialRates,
                          std::vector<Spread> displacements);

    /// Fills the pseudo-roots; `name` is the model's in messages. Fails with `NonFiniteCovariance` where the
    /// covariance of a step, or its root, is not a finite number.
    void integrate(const VolatilityProduct& product, const PiecewiseConstantCorrelation& correlation, Size factors,
                   std::string_view name);
};

/// ∫σ₁σ₂ dt from `t1` to `t2` for two constant volatilities that end at `T` and `S`.
Real flatVolCovariance(Time t1, Time t2, Time T, Time S, Volatility sigma1, Volatility sigma2);

/// One constant volatility per rate.
class FlatVol : public InstantaneousVolModel {
public:
    FlatVol(const std::vector<Volatility>& volatilities, const PiecewiseConstantCorrelation& correlation,
            EvolutionDescription evolution, Size factors, std::vector<Rate> initialRates,
            std::vector<Spread> displacements);
};

/// At the time x before its fixing, rate i has the volatility kᵢ·((a + b·x)·e^(−c·x) + d).
class AbcdVol : public InstantaneousVolModel {
public:
    AbcdVol(Real a, Real b, Real c, Real d, const std::vector<Real>& ks,
            const PiecewiseConstantCorrelation& correlation, EvolutionDescription evolution, Size factors,
            std::vector<Rate> initialRates, std::vector<Spread> displacements);
};

} // namespace Zantor
