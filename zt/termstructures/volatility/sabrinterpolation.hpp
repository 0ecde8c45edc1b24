#pragma once

#include "zt/math/interpolations/interpolation.hpp"
#include "zt/math/optimization/weightedfit.hpp"
#include "zt/termstructures/volatility/sabr.hpp"

namespace Zantor {

/// How to fit a SABR smile. A fixed parameter keeps exactly its value; a free one stays within α, ν ≤ 25 and
/// |ρ| ≤ 0.9999. Null values start from α = √0.2, β = 0.5, ν = √0.4, ρ = 0.
struct SabrFit {
    static constexpr Size defaultMaxIterations = 60000;

    FitParameter alpha = {}, beta = {}, nu = {}, rho = {};
    bool vegaWeighted = false;
    boost::shared_ptr<EndCriteria> endCriteria = {};   ///< If empty: `defaultMaxIterations`, tolerances of 1e-8.
    boost::shared_ptr<OptimizationMethod> method = {}; ///< If empty: Levenberg-Marquardt.

    /// The search restarts from a fixed sequence of other points until its error, the largest or the root mean square,
    /// is at most `errorAccept`, and keeps the best of at most `maxGuesses` passes.
    Real errorAccept = 0.002;
    bool useMaxError = false;
    Size maxGuesses = 50;
};

/// The parameters that `fit` starts from, the defaults in place of null ones. Fails unless they are SABR parameters, so
/// that a structure built on the fit refuses it at once rather than when it first fits.
SabrParameters startingParameters(const SabrFit& fit);

/// The SABR smile that best fits Black volatilities by strike, through which it need not pass.
///
/// It is built unfitted, with the start values as its parameters and null errors. Every `update` fits afresh from the
/// start values, so that the same volatilities give the same smile however often they are refitted, and a wrong
/// volatility once corrected leaves no trace. A failure leaves the parameters as they were.
class SABRInterpolation : public Interpolation {
public:
    SABRInterpolation(std::span<const Rate> strikes, std::span<const Volatility> volatilities, Time expiry,
                      Rate forward, const SabrFit& fit = {});

    /// To be followed by `update`.
    void setForward(Rate forward);

    Time expiry() const;
    Rate forward() const;
    const SabrParameters& parameters() const;
    Real alpha() const { return parameters().alpha; }
    Real beta() const { return parameters().beta; }
    Real nu() const { return parameters().nu; }
    Real rho() const { return parameters().rho; }

    const std::vector<Real>& weights() const;
    Real rmsError() const;
    Real maxError() const;
    /// Why the best pass stopped; `None` if nothing was optimised.
    EndCriteria::Type endCriteria() const;
};

/// The choice of a SABR fit where an interpolation scheme is asked for.
struct SABR {
    SABRInterpolation interpolate(std::span<const Rate> strikes, std::span<const Volatility> volatilities) const {
        return interpolate(strikes, volatilities, forward);
    }
    /// At `atForward` in place of `forward`.
    SABRInterpolation interpolate(std::span<const Rate> strikes, std::span<const Volatility> volatilities,
                                  Rate atForward) const {
        return {strikes, volatilities, expiry, atForward, fit};
    }

    Time expiry;
    Rate forward = nullReal; ///< Not read where the fit is given its forward.
    SabrFit fit;
};

} // namespace Zantor
