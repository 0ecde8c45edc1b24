/*
 * Computes the drifts of forward rates in two ways that share their weights. The constructor
 * validates the terms and prepares the inverse taus and the covariance; a computation then checks
 * sizes, refreshes the weights from the forwards and sums. The weights sit in one mutable buffer,
 * so two computations must not run on the same object at once.
 */
#include "zt/models/marketmodels/driftcomputation/forwardratedrifts.hpp"

#include "zt/models/marketmodels/curvestates.hpp"

#include <algorithm>
#include <utility>

namespace Zantor {

ForwardRateDriftCalculator::ForwardRateDriftCalculator(Dynamics dynamics, DriftTerms terms)
    : dynamics_(dynamics), terms_(std::move(terms)), weights_(terms_.numberOfRates()) {
    // Must precede the divisions below, which need positive taus.
    terms_.validate();
    for (const Time tau : terms_.taus)
        oneOverTaus_.push_back(1.0 / tau);
    covariance_ = timesOwnTranspose(terms_.pseudoRoot);
}

void ForwardRateDriftCalculator::compute(const std::vector<Rate>& forwards, std::vector<Real>& drifts) const {
    if (terms_.numberOfFactors() == numberOfRates())
        computePlain(forwards, drifts);
    else
        computeReduced(forwards, drifts);
}

void ForwardRateDriftCalculator::computePlain(const std::vector<Rate>& forwards, std::vector<Real>& drifts) const {
    terms_.checkSizes(forwards.size(), drifts.size());
    updateWeights(forwards);
    for (Size i = terms_.alive; i < numberOfRates(); ++i) {
        const Real* covariances = covariance_[i];
        Real sum = 0.0;
        // The range is empty when the numeraire is i + 1, the bond at the end of the rate's own
        // period, and the drift is then zero. With numeraire 2, rate 0 sums k = 1 and is negated,
        // while rate 3 sums k = 2 and 3.
        for (Size k = std::min(i + 1, terms_.numeraire); k < std::max(i + 1, terms_.numeraire); ++k)
            sum += covariances[k] * weights_[k];
        drifts[i] = terms_.numeraire > i + 1 ? -sum : sum;
    }
}

void ForwardRateDriftCalculator::computeReduced(const std::vector<Rate>& forwards, std::vector<Real>& drifts) const {
    terms_.checkSizes(forwards.size(), drifts.size());
    updateWeights(forwards);
    const Size n = numberOfRates();
    const Size alive = terms_.alive;
    const Size numeraire = terms_.numeraire;
    const Matrix& root = terms_.pseudoRoot;

    for (Size i = alive; i < n; ++i)
        drifts[i] = 0.0;
    // As C = AAᵀ, the sum over k becomes one running sum per factor, outwards from the numeraire.
    for (Size factor = 0; factor < root.columns(); ++factor) {
        Real sum = 0.0;
        // Below the numeraire the drift is updated before the sum grows, which leaves out the term
        // k = i. The loop is empty when the numeraire equals `alive`.
        for (Size i = numeraire; i-- > alive;) {
            drifts[i] -= sum * root[i][factor];
            sum += root[i][factor] * weights_[i];
        }
        sum = 0.0;
        // From the numeraire on the sum grows first, so that the term k = i is included. The loop
        // is empty when the numeraire is n.
        for (Size i = numeraire; i < n; ++i) {
            sum += root[i][factor] * weights_[i];
            drifts[i] += sum * root[i][factor];
        }
    }
}

void ForwardRateDriftCalculator::compute(const LMMCurveState& state, std::vector<Real>& drifts) const {
    compute(state.forwardRates(), drifts);
}

void ForwardRateDriftCalculator::computePlain(const LMMCurveState& state, std::vector<Real>& drifts) const {
    computePlain(state.forwardRates(), drifts);
}

void ForwardRateDriftCalculator::computeReduced(const LMMCurveState& state, std::vector<Real>& drifts) const {
    computeReduced(state.forwardRates(), drifts);
}

void ForwardRateDriftCalculator::updateWeights(const std::vector<Rate>& forwards) const {
    // Entries below `alive` keep old values, which no sum reads.
    for (Size k = terms_.alive; k < numberOfRates(); ++k)
        weights_[k] = weight(k, forwards[k]);
}

} // namespace Zantor
