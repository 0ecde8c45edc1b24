#pragma once

#include "zt/math/interpolations/interpolation.hpp"
#include "zt/termstructures/volatility/abcdcalibration.hpp"

namespace Zantor {

/// The Black volatility by expiry of the Abcd shape that best fits the nodes, through which it need not pass.
///
/// It is fitted on construction. Every `update` fits afresh from the given start and searches on from where that fit
/// stopped, keeping the better, so that the same volatilities give the same fit however often they are refitted, and a
/// wrong volatility once corrected leaves no trace.
class AbcdInterpolation : public Interpolation {
public:
    AbcdInterpolation(std::span<const Time> times, std::span<const Volatility> volatilities, const AbcdFit& fit = {});

    Real a() const { return calibration().a(); }
    Real b() const { return calibration().b(); }
    Real c() const { return calibration().c(); }
    Real d() const { return calibration().d(); }
    Real rmsError() const { return calibration().error(); }
    Real maxError() const { return calibration().maxError(); }
    EndCriteria::Type endCriteria() const { return calibration().endCriteria(); }

    /// The ratio of each node's volatility to the fitted one.
    const std::vector<Real>& k() const;
    /// The same, linear between the nodes. Fails outside them, whatever the extrapolation flag.
    Real k(Time t) const;

private:
    const AbcdCalibration& calibration() const;
};

} // namespace Zantor
