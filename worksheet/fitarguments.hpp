/*
 * Defines the worksheet arguments that fits have in common and packs their values into the
 * structure that a fit takes. The small helper functions build argument descriptors; the SABR
 * constants are made from them, and callers with other parameter names use the helpers directly.
 * Once read, the values go through fitFrom, whose result depends on their order.
 */
#pragma once

// The arguments that the constructors of Abcd and SABR fits share.

#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/math/optimization/problem.hpp"
#include "zto/optimizers.hpp"

namespace ZantorAddin::FitArguments {

// nullReal marks a parameter that was left out, which keeps it distinct from a typed 0.
constexpr auto parameter(const char* name, const char* help) {
    return arg<Real>(name, help).byDefault(nullReal).omittedMeaning("the fit's own starting guess");
}

constexpr auto flag(const char* name, const char* help) {
    return arg<bool>(name, help).byDefault(false);
}

// The parameters of a SABR smile, whose fits refuse a guess outside the model's bounds.
inline constexpr auto alpha = parameter("Alpha",
    "alpha (fixed value or guess). Default value = Zantor::Null<Zantor::Real>().").checkedBy(&Checks::sabrAlpha);
inline constexpr auto beta = parameter("Beta",
    "beta (fixed value or guess). Default value = Zantor::Null<Zantor::Real>().").checkedBy(&Checks::sabrBeta);
inline constexpr auto nu = parameter("Nu", "nu (fixed value or guess). Default value = Zantor::Null<Zantor::Real>().")
    .checkedBy(&Checks::sabrNu);
inline constexpr auto rho = parameter("Rho",
    "rho (fixed value or guess). Default value = Zantor::Null<Zantor::Real>().").checkedBy(&Checks::sabrRho);

inline constexpr auto alphaIsFixed = flag("AlphaIsFixed",
    "TRUE if the alpha value provided is to be kept fixed, FALSE if it is just a guess. Default value = false.");
inline constexpr auto betaIsFixed = flag("BetaIsFixed",
    "TRUE if the beta value provided is to be kept fixed, FALSE if it is just a guess. Default value = false.");
inline constexpr auto nuIsFixed = flag("NuIsFixed",
    "TRUE if the nu value provided is to be kept fixed, FALSE if it is just a guess. Default value = false.");
inline constexpr auto rhoIsFixed = flag("RhoIsFixed",
    "TRUE if the rho value provided is to be kept fixed, FALSE if it is just a guess. Default value = false.");

// False here, whereas the Abcd and SABR interpolations declare their own VegaWeighted with a
// default of true, so the two are not interchangeable.
inline constexpr auto vegaWeighted = flag("VegaWeighted",
    "TRUE if the interpolation is weighted using options Vega. Default value = false.");

inline constexpr auto endCriteria = arg<shared_ptr<Zantor::EndCriteria>>("EndCriteria",
    "EndCriteria object ID. Default value = .").optional().omittedMeaning("the fit's own end criteria");

constexpr auto method(const char* name, const char* help = "OptimizationMethod object ID. Default value = .") {
    return arg<shared_ptr<Zantor::OptimizationMethod>>(name, help).optional().omittedMeaning("Levenberg-Marquardt");
}

/// An `AbcdFit` or a `SabrFit` from the eleven arguments that every such constructor takes in this order.
template <class Fit>
Fit fitFrom(Real first, Real second, Real third, Real fourth,
            bool firstIsFixed, bool secondIsFixed, bool thirdIsFixed, bool fourthIsFixed,
            bool isVegaWeighted,
            const shared_ptr<Zantor::EndCriteria>& criteria,
            const shared_ptr<Zantor::OptimizationMethod>& optimizer) {
    // Values and flags arrive in two runs of four and are paired by position, and the compiler
    // cannot notice a swap within a run. For SABR the order is alpha, beta, nu, rho: 0.04, 0.5,
    // null, null with flags false, true, false, false guesses alpha at 0.04, holds beta at 0.5 and
    // leaves nu and rho to the fit's own starting guess.
    return {{first, firstIsFixed}, {second, secondIsFixed}, {third, thirdIsFixed}, {fourth, fourthIsFixed},
            isVegaWeighted, criteria, optimizer};
}

} // namespace ZantorAddin::FitArguments
