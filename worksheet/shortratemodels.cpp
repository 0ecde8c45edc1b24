/*
 * Publishes constructors for the Hull-White and Vasicek short-rate models and a function for the
 * convexity bias of a futures rate. The checks run before the library is called, and their
 * refusals use the names that the worksheet shows.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/models/shortrate/convexitybias.hpp"
#include "zt/models/shortrate/hullwhite.hpp"
#include "zt/quotes/nonnegativequote.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zto/optionparts.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(shortratemodels, financial);

// The worksheet's object types, both usable where an AffineModel is asked for. The constructors
// below return the library's model of the same name.
ZT_OBJECT(HullWhite, AffineModel);
ZT_OBJECT(Vasicek, AffineModel);

ZT_FUNCTION(ztHullWhite) = constructor<HullWhite>(
    arg<Handle<Zantor::YieldTermStructure>>("YieldCurve", "YieldTermStructure object ID."),
    arg<Real>("A", "a."),
    arg<Real>("Sigma", "volatility."),
    [](const Handle<Zantor::YieldTermStructure>& curve, Real speed, Volatility sigma) {
        // The parameter is called speed, but the refusal says A, the name the user typed it under.
        Zantor::requirePositive(speed, "A");
        Zantor::requirePositive(sigma, "Sigma");
        return boost::make_shared<Zantor::HullWhite>(curve, speed, sigma);
    });

// The first three arguments are not what their names and helps say. Sheets and saved files rely on this order.
ZT_FUNCTION(ztVasicek) = constructor<Vasicek>(
    arg<Real>("A", "mean reverting speed."),
    arg<Real>("B", "short-rate limit value."),
    arg<Real>("Lambda", "risk premium."),
    arg<Real>("Sigma", "volatility."),
    [](Rate initialRate, Real speed, Rate level, Volatility sigma) {
        // The speed arrives as the second argument, so the refusal must name B. Naming it after
        // the parameter would send the user to the wrong cell.
        Zantor::requirePositive(speed, "B");
        Zantor::requirePositive(sigma, "Sigma");
        return boost::make_shared<Zantor::Vasicek>(initialRate, speed, level, sigma);
    });

// A price of 94.56 implies a futures rate of 100 - 94.56 = 5.44%. With a bias of 0.10%, the
// forward rate would be 5.34%.
ZT_FUNCTION(ztFuturesConvexityBias) = function(
    "Returns Futures convexity bias (ForwardRate = FuturesImpliedRate - ConvexityBias) calculated as in "
    "'Convexity Conundrums', Risk Magazine, March 1997.",
    arg<Real>("FuturesPrice", "Futures price (e.g. 94.56).").checkedBy(&Checks::notNegative),
    arg<Real>("T1", "Maturity date of the futures contract in years(e.g. 5.0).").checkedBy(&Checks::notNegative),
    arg<Real>("T2", "Maturity of the underlying Libor deposit in years (e.g. 5.25)."),
    arg<Real>("Sigma", "Hull-White volatility (e.g. 0.015)."),
    arg<Real>("A", "Hull-White mean reversion. Default value = 0.03.").byDefault(0.03),
    [](Real price, Time futuresMaturity, Time depositMaturity, Real sigma, Real speed) {
        // The deposit starts when the contract matures.
        Checks::requireEndAfterStart(futuresMaturity, "T1", depositMaturity, "T2", true);
        // Both times are in years from the same start, so T2 is the deposit's end and not its
        // length: 5.0 and 5.25 describe a three-month deposit.
        return Zantor::hullWhiteConvexityBias(price, futuresMaturity, depositMaturity, sigma, speed);
    });

} // namespace ZantorAddin
