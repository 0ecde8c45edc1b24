#include "zt/models/marketmodels/driftcomputation/swapratedrifts.hpp"

#include "zt/models/marketmodels/curvestate.hpp"

#include <algorithm>

namespace Zantor {

CMSMMDriftCalculator::CMSMMDriftCalculator(const Matrix& pseudo, const std::vector<Spread>& displacements,
                                           const std::vector<Time>& taus, Size numeraire, Size alive, Size spanningFwds)
    : terms_{pseudo, displacements, taus, numeraire, alive}, span_(std::min(spanningFwds, taus.size())),
      annuities_(taus.size()), annuityLoadings_(taus.size()), bondLoadings_(taus.size() + 1) {
    terms_.validate();
    checkedSpan(spanningFwds);
}

/// Sⱼ is a martingale under the measure of its annuity Aⱼ, so under that of the bond D its drift is minus the
/// covariation of ln(Sⱼ + dⱼ) with ln(Aⱼ/D).
void CMSMMDriftCalculator::compute(const CurveState& state, std::vector<Real>& drifts) const {
    terms_.checkSizes(state.numberOfRates(), drifts.size());
    const Size n = numberOfRates();
    for (Size j = terms_.alive; j < n; ++j) {
        annuities_[j] = state.cmSwapAnnuity(n, j, span_);
        drifts[j] = 0.0;
    }
    const Real inverseNumeraire = state.discountRatio(n, terms_.numeraire);

    for (Size factor = 0; factor < terms_.numberOfFactors(); ++factor) {
        updateLoadings(state, factor);
        const Real numeraireVolatility = inverseNumeraire * bondLoadings_[terms_.numeraire];
        for (Size j = terms_.alive; j < n; ++j)
            drifts[j] += terms_.pseudoRoot[j][factor] * (numeraireVolatility - annuityLoadings_[j] / annuities_[j]);
    }
}

/// Differentiates, from the last rate backwards, Dⱼ = SⱼAⱼ + D(end of swap j) and the sliding sum Aⱼ = Σ τᵢDᵢ₊₁.
void CMSMMDriftCalculator::updateLoadings(const CurveState& state, Size factor) const {
    const Size n = numberOfRates();
    const std::vector<Rate>& rates = state.cmSwapRates(span_);
    const std::vector<Time>& taus = state.rateTaus();

    Real annuityLoading = 0.0;
    for (Size j = n; j-- > terms_.alive;) {
        const Size end = std::min(j + span_, n);
        annuityLoading += taus[j] * bondLoadings_[j + 1];
        if (end < n)
            annuityLoading -= taus[end] * bondLoadings_[end + 1];
        annuityLoadings_[j] = annuityLoading;

        const Real rateLoading = (rates[j] + terms_.displacements[j]) * terms_.pseudoRoot[j][factor];
        bondLoadings_[j] = rates[j] * annuityLoading + annuities_[j] * rateLoading + bondLoadings_[end];
    }
}

} // namespace Zantor
