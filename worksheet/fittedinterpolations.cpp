#include "worksheet/checks.hpp"
#include "worksheet/fitarguments.hpp"
#include "worksheet/nodearguments.hpp"
#include "zt/quotes/derivedquote.hpp"
#include "zt/quotes/nonnegativequote.hpp"
#include "zt/termstructures/volatility/abcdinterpolation.hpp"
#include "zt/termstructures/volatility/sabrinterpolation.hpp"
#include "zto/interpolation.hpp"

// The Abcd and SABR fits of the category; its other functions are in interpolation.cpp.

namespace ZantorAddin {

ZT_CATEGORY(interpolation, math);

using namespace FitArguments;
using Abcd = Zantor::AbcdInterpolation;
using Sabr = Zantor::SABRInterpolation;

// Both classes take, after their own arguments, those of `fitFrom`. Their points are volatilities, each refused
// while it is negative.

class AbcdInterpolation : public Interpolation {
public:
    AbcdInterpolation(const vector<Real>& x, const Quotes& y, const auto&... fit)
        : Interpolation(x, y) {
        interpolateWith<Abcd>(fitFrom<Zantor::AbcdFit>(fit...));
    }
};

namespace {

/// The points of both fits are volatilities, each refused while it is negative.
constexpr auto volatilityQuotes = yQuotes.eachCheckedBy(&Checks::notNegative);

} // namespace

class SABRInterpolation : public Interpolation {
public:
    SABRInterpolation(const vector<Real>& strikes, const Quotes& volatilities, Time expiry,
                      const Handle<Zantor::Quote>& forward, const auto&... fit)
        : Interpolation(strikes, volatilities), forward_(forward),
          sabr_(boost::make_shared<Sabr>(x(), y(), expiry, nullReal, fitFrom<Zantor::SabrFit>(fit...))) {
        hold(sabr_);
        registerWith(forward_);
        // Fitted now where the quotes allow, so that a smile that no reader could use is refused when it is stored. A
        // forward or a point that its quote gives at a value that its rule refuses is no such smile: the quote may
        // move back, and until then the fit fails where it is read, naming the quote.
        if (!forward_.empty() && Zantor::givesValue(forward_) && quoted())
            calculate();
    }

private:
    void performCalculations() const override {
        sabr_->setForward(forward_->value());
        Interpolation::performCalculations();
    }

    Handle<Zantor::Quote> forward_;
    shared_ptr<Sabr> sabr_;
};
ZT_STORES(SABRInterpolation, Sabr);

namespace {

constexpr auto vegaWeightedByDefault = arg<bool>("VegaWeighted",
    "TRUE if the interpolation is weighted using options Vega. Default value = true.").byDefault(true);

template <class Stored, class Scheme, class Result>
Function fitResult(const char* help, Result (Scheme::*result)() const) {
    return member<Stored>(help, [result](const Stored& interpolation) {
        return (interpolation.template current<Scheme>().*result)();
    });
}

Function abcdNumber(const char* help, Real (Abcd::*number)() const) {
    return fitResult<AbcdInterpolation>(help, number).returningCell();
}

Function sabrNumber(const char* help, Real (Sabr::*number)() const) {
    return fitResult<SABRInterpolation>(help, number).returningCell();
}

} // namespace

ZT_FUNCTION(ztAbcdInterpolation) = constructor<AbcdInterpolation>(
    // Expiries, over whose span from now the abcd volatility is a mean: none in the past.
    arg<vector<Real>>("XArray", "x array.").checkedBy(&Checks::nonEmptyNotNegative),
    volatilityQuotes,
    parameter("A", "The a in { y = (a + b*x) e^(-c*x) + d }. It can be a fixed value or just a guess. "
        "Default value = Zantor::Null<Zantor::Real>()."),
    parameter("B", "The b in { y = (a + b*x) e^(-c*x) + d }. It can be a fixed value or just a guess. "
        "Default value = Zantor::Null<Zantor::Real>()."),
    parameter("C", "The c in { y = (a + b*x) e^(-c*x) + d }. It can be a fixed value or just a guess. "
        "Default value = Zantor::Null<Zantor::Real>().").checkedBy(&Checks::notNegative),
    parameter("D", "The d in { y = (a + b*x) e^(-c*x) + d }. It can be a fixed value or just a guess. "
        "Default value = Zantor::Null<Zantor::Real>().").checkedBy(&Checks::notNegative),
    flag("AIsFixed",
        "TRUE if the A value provided is to be kept fixed, FALSE if it is just a guess. Default value = false."),
    flag("BIsFixed",
        "TRUE if the B value provided is to be kept fixed, FALSE if it is just a guess. Default value = false."),
    flag("CIsFixed",
        "TRUE if the C value provided is to be kept fixed, FALSE if it is just a guess. Default value = false."),
    flag("DIsFixed",
        "TRUE if the D value provided is to be kept fixed, FALSE if it is just a guess. Default value = false."),
    vegaWeightedByDefault,
    endCriteria,
    method("OptimizationMeth"));

ZT_FUNCTION(ztAbcdInterpolationA) = abcdNumber(
    "Returns the a in the { y = (a + b*x) e^(-c*x) + d } fit for the given AbcdInterpolation object.",
    &Abcd::a);

ZT_FUNCTION(ztAbcdInterpolationB) = abcdNumber(
    "Returns the b in the { y = (a + b*x) e^(-c*x) + d } fit for the given AbcdInterpolation object.",
    &Abcd::b);

ZT_FUNCTION(ztAbcdInterpolationC) = abcdNumber(
    "Returns the c in the { y = (a + b*x) e^(-c*x) + d } fit for the given AbcdInterpolation object.",
    &Abcd::c);

ZT_FUNCTION(ztAbcdInterpolationD) = abcdNumber(
    "Returns the d in the { y = (a + b*x) e^(-c*x) + d } fit for the given AbcdInterpolation object.",
    &Abcd::d);

ZT_FUNCTION(ztAbcdInterpolationRmsError) = abcdNumber(
    "Returns the error of the fit for the given AbcdInterpolation object: the weighted root mean square error of its "
    "vols times sqrt(n/(n-1)), for n vols.",
    &Abcd::rmsError);

ZT_FUNCTION(ztAbcdInterpolationMaxError) = abcdNumber(
    "Returns the max error of the fit for the given AbcdInterpolation object.",
    &Abcd::maxError);

ZT_FUNCTION(ztAbcdInterpolationEndCriteria) = fitResult<AbcdInterpolation>(
    "Returns the optimization end criteria of the fit for the given AbcdInterpolation object.",
    &Abcd::endCriteria);

ZT_FUNCTION(ztSABRInterpolation) = constructor<SABRInterpolation>(
    // Strikes of a lognormal smile, whose formula takes the logarithm of each over the forward.
    arg<vector<Real>>("XArray", "x array.").checkedBy(&Checks::nonEmptyPositive),
    volatilityQuotes,
    arg<Time>("Expiry", "expiry time in years."),
    // A lognormal forward is above zero, and its square is finite, since the expansion multiplies it by the strikes
    // near it.
    arg<Handle<Zantor::Quote>>("Forward", "at-the-money forward rate.").checkedBy(&Checks::positiveWithFiniteSquare),
    alpha, beta, nu, rho,
    alphaIsFixed, betaIsFixed, nuIsFixed, rhoIsFixed,
    vegaWeightedByDefault,
    endCriteria,
    method("OptimizationMeth"));

ZT_FUNCTION(ztSABRInterpolationExpiry) = member<Sabr>(
    "Returns the expiry time in years for the given SABRInterpolation object.",
    &Sabr::expiry);

ZT_FUNCTION(ztSABRInterpolationForward) = sabrNumber("Returns the forward  for the given SABRInterpolation object.",
    &Sabr::forward).shownAs("Zantor::SABRInterpolation");

ZT_FUNCTION(ztSABRInterpolationAlpha) = sabrNumber(
    "Returns the alpha of the fit for the given SABRInterpolation object.",
    &Sabr::alpha);

ZT_FUNCTION(ztSABRInterpolationBeta) = sabrNumber(
    "Returns the beta of the fit for the given SABRInterpolation object.",
    &Sabr::beta);

ZT_FUNCTION(ztSABRInterpolationNu) = sabrNumber(
    "Returns the nu of the fit for the given SABRInterpolation object.",
    &Sabr::nu);

ZT_FUNCTION(ztSABRInterpolationRho) = sabrNumber(
    "Returns the rho of the fit for the given SABRInterpolation object.",
    &Sabr::rho);

ZT_FUNCTION(ztSABRInterpolationRmsError) = sabrNumber(
    "Returns the error of the fit for the given SABRInterpolation object: the weighted root mean square error of its "
    "vols times sqrt(n/(n-1)), for n vols.",
    &Sabr::rmsError);

ZT_FUNCTION(ztSABRInterpolationMaxError) = sabrNumber(
    "Returns the max error of the fit for the given SABRInterpolation object.",
    &Sabr::maxError);

ZT_FUNCTION(ztSABRInterpolationEndCriteria) = fitResult<SABRInterpolation>(
    "Returns the optimization end criteria of the fit for the given SABRInterpolation object.",
    &Sabr::endCriteria);

ZT_FUNCTION(ztSABRInterpolationWeights) = fitResult<SABRInterpolation>(
    "Returns the weights of the fit for the given SABRInterpolation object.",
    &Sabr::weights);

} // namespace ZantorAddin
