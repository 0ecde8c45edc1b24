/*
 * Binds the abcd volatility shape and its calibration to worksheet functions. The constants in the
 * unnamed namespace describe arguments, with their help and, where needed, a default and a check;
 * the declarations below combine them with a member of the library class or a lambda. Arguments
 * reach the callable in the order in which they are listed, so the two orders have to agree. A
 * calibration object is built first, then fitted by its compute function, and then asked for
 * coefficients, factors and errors.
 */
#include "worksheet/checks.hpp"
#include "worksheet/fitarguments.hpp"
#include "zt/quotes/nonnegativequote.hpp"
#include "zt/termstructures/volatility/abcd.hpp"
#include "zt/termstructures/volatility/abcdcalibration.hpp"

#include <cmath>

namespace ZantorAddin {

ZT_CATEGORY(abcd, financial);

ZT_ROOT_OBJECT(AbcdCalibration);
ZT_ROOT_OBJECT(AbcdFunction);

namespace {

using namespace FitArguments;
using Calibration = Zantor::AbcdCalibration;
using Shape = Zantor::AbcdFunction;

// This coefficient may be negative, as its default is, so it has no check: at u = 0 the volatility
// is a + d, here -0.06 + 0.17 = 0.11.
constexpr auto a = arg<Real>("A", "the a coefficient in the abcd vol parametrization. Used as guess if the object is "
    "later calibrated. Default value = -0.06.").byDefault(-0.06);
constexpr auto b = arg<Real>("B", "the b coefficient in the abcd vol parametrization. Used as guess if the object is "
    "later calibrated. Default value = 0.17.").byDefault(0.17);
// The volatility decays as e^(-c u) and tends to d: neither may be negative, a guess no more than a fixed value.
constexpr auto c = arg<Real>("C", "the c coefficient in the abcd vol parametrization. Used as guess if the object is "
    "later calibrated. Default value = 0.54.").byDefault(0.54).checkedBy(&Checks::notNegative);
constexpr auto d = arg<Real>("D", "the d coefficient in the abcd vol parametrization. Used as guess if the object is "
    "later calibrated. Default value = 0.17.").byDefault(0.17).checkedBy(&Checks::notNegative);

// The four help texts serve both the shape and the calibration, so a change of wording reaches
// both.
constexpr const char* aHelp = "Returns the a coefficient in the abcd vol parametrization.";
constexpr const char* bHelp = "Returns the b coefficient in the abcd vol parametrization.";
constexpr const char* cHelp = "Returns the c coefficient in the abcd vol parametrization.";
constexpr const char* dHelp = "Returns the d coefficient in the abcd vol parametrization.";

// The abcd volatility to an expiry is the mean over the time from now to it: an expiry is not in the past.
constexpr auto times = arg<vector<Time>>("Times", "times.").checkedBy(&Checks::notNegativeEach);
// Unlike the times, these carry no check of their own; the functions that take them refuse
// negative values in their bodies.
constexpr auto blackVols = arg<vector<Volatility>>("BlackVols", "Black Volatilities.");

// A looping argument may hold several values, and the callable sees one Time per call.
constexpr auto calendarTimes = looping<Time>("U", "calendar time(s).");
constexpr auto lowerBound = arg<Time>("TMin", "lower bound of the covariance integral.");
constexpr auto upperBounds = looping<Time>("TMax", "upper bound(s) of the covariance integral(s).");
constexpr auto fixingTime = arg<Time>("T", "fixing calendar time of the rate.");

} // namespace

// The shape.

ZT_FUNCTION(ztAbcdFunction) = constructor<AbcdFunction>(a, b, c, d);

ZT_FUNCTION(ztAbcdFunctionA) = member<Shape>(aHelp, &Shape::a);
ZT_FUNCTION(ztAbcdFunctionB) = member<Shape>(bHelp, &Shape::b);
ZT_FUNCTION(ztAbcdFunctionC) = member<Shape>(cHelp, &Shape::c);
ZT_FUNCTION(ztAbcdFunctionD) = member<Shape>(dHelp, &Shape::d);
// A second worksheet name for the member behind ztAbcdFunctionD, so the two have to give the same
// result.
ZT_FUNCTION(ztAbcdDFunction) = member<Shape>(dHelp, &Shape::d);

ZT_FUNCTION(ztAbcdFunctionShortTermVolatility) = member<Shape>(
    "Returns the short term volatility implied by Abcd volatility.",
    &Shape::shortTermVolatility);

ZT_FUNCTION(ztAbcdFunctionLongTermVolatility) = member<Shape>(
    "Returns the long term volatility implied by Abcd volatility.",
    &Shape::longTermVolatility);

// Setting the derivative of (a + b*u) * e^(-c*u) + d to zero gives u = 1/c - a/b. With the default
// coefficients that is 1.852 + 0.353 = 2.205, where the volatility is about 0.266. With b negative
// and c positive the same point is a minimum, hence the condition in the help.
ZT_FUNCTION(ztAbcdFunctionMaximumLocation) = member<Shape>(
    "Returns, if b is positive, the location of the Abcd volatility maximum.",
    &Shape::maximumLocation);

ZT_FUNCTION(ztAbcdFunctionMaximumVolatility) = member<Shape>(
    "Returns, if b is positive, the maximum of the Abcd volatility.",
    &Shape::maximumVolatility);

ZT_FUNCTION(ztAbcdFunctionInstantaneousValue) = member<Shape>(
    "Returns the instantaneous volatility as function of residual time to maturity u=T-t: [a + b*u] * e^{-c*u} + d.",
    looping<Time>("U", "residual time(s) to maturity."),
    &Shape::instantaneousValue);

// Here u is calendar time, while in ztAbcdFunctionInstantaneousValue it is the residual time T -
// u, so the same number means different things in the two functions.
ZT_FUNCTION(ztAbcdFunctionInstantaneousVolatility) = member<Shape>(
    "Returns volatility/ies at calendar time(s) u of T-fixing rate.",
    calendarTimes,
    fixingTime,
    &Shape::instantaneousVolatility);

ZT_FUNCTION(ztAbcdFunctionInstantaneousVariance) = member<Shape>(
    "Returns variance at calendar time(s) u of T-fixing rate.",
    calendarTimes,
    arg<Time>("T", "fixing time of the rate."),
    &Shape::instantaneousVariance);

ZT_FUNCTION(ztAbcdFunctionInstantaneousCovariance) = member<Shape>(
    "Returns covariance at calendar time u between T and S rates fixing times.",
    calendarTimes,
    arg<Time>("T", "fixing time of first rate."),
    arg<Time>("S", "fixing time of second rate."),
    &Shape::instantaneousCovariance);

ZT_FUNCTION(ztAbcdFunctionVolatility) = member<Shape>(
    "Returns volatility/ies in [tMin,tMax] of T rate fixing time.",
    lowerBound,
    upperBounds,
    fixingTime,
    [](const Shape& shape, Time tMin, Time tMax, Time t) {
        // The names are passed along so that a refusal can speak of the worksheet arguments. The
        // lambda runs for one TMax at a time, so each upper bound is checked against TMin.
        Checks::requireEndAfterStart(tMin, "TMin", tMax, "TMax", true);
        return shape.volatility(tMin, tMax, t);
    });

ZT_FUNCTION(ztAbcdFunctionVariance) = member<Shape>("Returns variance(s) in [tMin,tMax] of T rate fixing time.",
    lowerBound,
    looping<Time>("TMax", "upper bound of the covariance integral."),
    fixingTime,
    [](const Shape& shape, Time tMin, Time tMax, Time t) {
        Checks::requireEndAfterStart(tMin, "TMin", tMax, "TMax", true);
        return shape.variance(tMin, tMax, t);
    });

ZT_FUNCTION(ztAbcdFunctionCovariance) = member<Shape>(
    "Returns covariance(s) in [tMin,tMax] between T and S rate fixing times.",
    lowerBound,
    upperBounds,
    arg<Time>("T", "fixing calendar time of first rate."),
    arg<Time>("S", "fixing calendar time of second rate."),
    [](const Shape& shape, Time tMin, Time tMax, Time t, Time s) {
        Checks::requireEndAfterStart(tMin, "TMin", tMax, "TMax", true);
        return shape.covariance(tMin, tMax, t, s);
    });

// Its calibration.

ZT_FUNCTION(ztAbcdCalibration) = constructor<AbcdCalibration>(
    times,
    blackVols,
    a, b, c, d,
    flag("AIsFixed", "TRUE if the a coefficient must be kept fixed in later calibrations. Default value = false."),
    flag("BIsFixed", "TRUE if the b coefficient must be kept fixed in later calibrations. Default value = false."),
    flag("CIsFixed", "TRUE if the c coefficient must be kept fixed in later calibrations. Default value = false."),
    flag("DIsFixed", "TRUE if the d coefficient must be kept fixed in later calibrations. Default value = false."),
    vegaWeighted,
    endCriteria,
    method("Method"),
    [](const vector<Time>& expiries, const vector<Volatility>& volatilities, const auto&... fit) {
        // The sign is checked before the object is built, so a negative volatility leaves no
        // calibration behind.
        Zantor::requireNonNegative(volatilities, "BlackVols");
        // The pack holds the eleven arguments after the volatilities, from A to Method, in sheet
        // order. An argument added or moved in the list above therefore changes what fitFrom
        // receives. The lambda itself does not call compute.
        return boost::make_shared<Calibration>(expiries, volatilities, fitFrom<Zantor::AbcdFit>(fit...));
    });

// This works on an existing object, so coefficients, errors and end criteria read from that object
// may differ before and after the call.
ZT_FUNCTION(ztAbcdCalibrationCompute) = member<Calibration>("compute calibration.", &Calibration::compute).recorded();

ZT_FUNCTION(ztAbcdCalibrationA) = member<Calibration>(aHelp, &Calibration::a);
ZT_FUNCTION(ztAbcdCalibrationB) = member<Calibration>(bHelp, &Calibration::b);
ZT_FUNCTION(ztAbcdCalibrationC) = member<Calibration>(cHelp, &Calibration::c);
ZT_FUNCTION(ztAbcdCalibrationD) = member<Calibration>(dHelp, &Calibration::d);

ZT_FUNCTION(ztAbcdCalibrationK) = member<Calibration>("Returns the 'k' adjustment factors needed to match Black vols.",
    times,
    blackVols,
    [](const Calibration& calibration, const vector<Time>& expiries, const vector<Volatility>& volatilities) {
        Zantor::requireNonNegative(volatilities, "BlackVols");
        vector<Real> factors = calibration.k(expiries, volatilities);
        // A factor is the given volatility over the fitted one: 0.20 over 0.16 is 1.25, but a
        // fitted zero gives infinity, or NaN when the given one is zero too. Times and
        // volatilities are indexed by the place of the factor, so the three must run in parallel;
        // the message counts elements from 1.
        for (Size i = 0; i < factors.size(); ++i)
            ZT_REQUIRE(std::isfinite(factors[i]), "argument 'BlackVols': " << volatilities[i]
                                                      << " over the fitted volatility at its time, "
                                                      << calibration.value(expiries[i])
                                                      << ", is not a finite number in element " << i + 1);
        return factors;
    });

// With n = 5 the factor is sqrt(5/4), about 1.118; it comes closer to 1 as more vols are given.
ZT_FUNCTION(ztAbcdCalibrationError) = member<Calibration>(
    "Returns the error of the fit between the abcd implied Black vols and the given Black vols: their weighted root "
    "mean square error times sqrt(n/(n-1)), for n vols.",
    &Calibration::error);

ZT_FUNCTION(ztAbcdCalibrationMaxError) = member<Calibration>(
    "Returs the max error between the abdc implied Black vols and a given Black vol vector.",
    &Calibration::maxError);

ZT_FUNCTION(ztAbcdCalibrationEndCriteria) = member<Calibration>(
    "Returns the end criteria reached by the last calibration.",
    &Calibration::endCriteria);

} // namespace ZantorAddin
