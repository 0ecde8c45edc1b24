#pragma once

#include "zt/models/marketmodels/driftcomputation/driftterms.hpp"

#include <vector>

namespace Zantor {

class LMMCurveState;

/// The no-arbitrage drifts of forward rates over one step, under the measure of the bond N:
///
///     μᵢ = Σ Cᵢₖ·gₖ over N ≤ k ≤ i,  or  μᵢ = −Σ Cᵢₖ·gₖ over i < k < N,
///
/// with the step's covariance C and gₖ = τₖ(Fₖ + dₖ)/(1 + τₖFₖ), or τₖ/(1 + τₖFₖ) for normal rates. The Itô term of a
/// log-normal rate is not included. A computation writes the drifts of the alive rates only, and allocates nothing.
class ForwardRateDriftCalculator {
public:
    enum class Dynamics { DisplacedLogNormal, Normal };

    ForwardRateDriftCalculator(Dynamics dynamics, DriftTerms terms);

    const DriftTerms& terms() const { return terms_; }
    Size numberOfRates() const { return terms_.numberOfRates(); }
    const Matrix& covariance() const { return covariance_; }

    /// gₖ at the given value of the forward.
    Real weight(Size k, Rate forward) const {
        const Real numerator = dynamics_ == Dynamics::Normal ? 1.0 : forward + terms_.displacements[k];
        return numerator / (forward + oneOverTaus_[k]);
    }

    /// The plain form when there are as many factors as rates, else the reduced form. They agree up to rounding.
    void compute(const std::vector<Rate>& forwards, std::vector<Real>& drifts) const;
    /// From the covariance, in O(n²).
    void computePlain(const std::vector<Rate>& forwards, std::vector<Real>& drifts) const;
    /// Joshi's running sums over the pseudo-root, in O(n·factors).
    void computeReduced(const std::vector<Rate>& forwards, std::vector<Real>& drifts) const;

    void compute(const LMMCurveState& state, std::vector<Real>& drifts) const;
    void computePlain(const LMMCurveState& state, std::vector<Real>& drifts) const;
    void computeReduced(const LMMCurveState& state, std::vector<Real>& drifts) const;

private:
    void updateWeights(const std::vector<Rate>& forwards) const;

    Dynamics dynamics_;
    DriftTerms terms_;
    std::vector<Real> oneOverTaus_;
    Matrix covariance_;
    mutable std::vector<Real> weights_;
};

/// For displaced log-normal forward rates.
class LMMDriftCalculator : public ForwardRateDriftCalculator {
public:
    LMMDriftCalculator(const Matrix& pseudo, const std::vector<Spread>& displacements, const std::vector<Time>& taus,
                       Size numeraire, Size alive)
        : ForwardRateDriftCalculator(Dynamics::DisplacedLogNormal, {pseudo, displacements, taus, numeraire, alive}) {}
};

/// For normal forward rates.
class LMMNormalDriftCalculator : public ForwardRateDriftCalculator {
public:
    LMMNormalDriftCalculator(const Matrix& pseudo, const std::vector<Time>& taus, Size numeraire, Size alive)
        : ForwardRateDriftCalculator(Dynamics::Normal,
                                     {pseudo, std::vector<Spread>(taus.size()), taus, numeraire, alive}) {}
};

} // namespace Zantor
