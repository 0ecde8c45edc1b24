#pragma once

#include "zt/models/marketmodels/driftcomputation/driftterms.hpp"

#include <vector>

namespace Zantor {

class CurveState;

/// The no-arbitrage drifts over one step of displaced log-normal swap rates that span a fixed number of forwards, under
/// the measure of the numeraire bond and without the Itô term (Joshi and Liesch).
class CMSMMDriftCalculator {
public:
    CMSMMDriftCalculator(const Matrix& pseudo, const std::vector<Spread>& displacements, const std::vector<Time>& taus,
                         Size numeraire, Size alive, Size spanningFwds);

    Size numberOfRates() const { return terms_.numberOfRates(); }

    /// Writes the drifts of the alive rates only, in O(n·factors), and allocates nothing.
    void compute(const CurveState& state, std::vector<Real>& drifts) const;

private:
    void updateLoadings(const CurveState& state, Size factor) const;

    DriftTerms terms_;
    Size span_;
    // In units of the last bond: the annuities, and how they and the bonds move with one factor.
    mutable std::vector<Real> annuities_;
    mutable std::vector<Real> annuityLoadings_;
    mutable std::vector<Real> bondLoadings_;
};

/// The same for coterminal swap rates.
class SMMDriftCalculator : public CMSMMDriftCalculator {
public:
    SMMDriftCalculator(const Matrix& pseudo, const std::vector<Spread>& displacements, const std::vector<Time>& taus,
                       Size numeraire, Size alive)
        : CMSMMDriftCalculator(pseudo, displacements, taus, numeraire, alive, taus.size()) {}
};

} // namespace Zantor
