/*
 * Prices options with the Black and Bachelier formulas, and implies standard deviations from
 * prices, by two routes. The plain functions hand their arguments to a generic lambda, which
 * serves both the form with an option type or strike and the form with a payoff, and calls the
 * library formula; the implied deviations go through a common wrapper that reports failures. The
 * calculators are objects instead: one is constructed from checked inputs and then queried for its
 * value and sensitivities. The lambdas find values by their position, so the order in which
 * arguments are declared must agree with them.
 */
#include "worksheet/declaration.hpp"
#include "worksheet/checks.hpp"
#include "zt/instruments/payoffs.hpp"
#include "zt/pricingengines/blackcalculator.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zto/enumerations/options.hpp"

#include <any>
#include <cmath>
#include <tuple>
#include <type_traits>

// The part of the category that prices straight from numbers, without an instrument or an engine.

namespace ZantorAddin {

ZT_CATEGORY(pricingengines, financial);

ZT_ROOT_OBJECT(BlackCalculator);
ZT_OBJECT(BlackScholesCalculator, BlackCalculator);

namespace {

using Black = Zantor::BlackCalculator;
using BlackScholes = Zantor::BlackScholesCalculator;
using PlainPayoff = shared_ptr<Zantor::PlainVanillaPayoff>;

// Declarations shared by the functions below. They are constant, so a later checkedBy call on one
// yields a new declaration and leaves the shared one as it is.
constexpr auto optionType = arg<Zantor::Option::Type>("OptionType", "option type (i.e. Call or Put).");
constexpr auto strike = arg<Real>("Strike", "option strike.");
constexpr auto payoff = arg<PlainPayoff>("Payoff", "PlainVanillaPayoff object ID.");
// Differs from the declaration above only in the argument name that the worksheet shows. An error
// message that names the argument has to use the matching spelling.
constexpr auto payoffId = arg<PlainPayoff>("PayoffID", "PlainVanillaPayoff object ID.");
// Wider than the two above, as it takes any payoff with a strike; only the calculators use it.
constexpr auto strikedPayoff = arg<shared_ptr<Zantor::StrikedTypePayoff>>("PayoffID", "StrikedTypePayoff ID.");
constexpr auto forward = arg<Real>("AtmForwardValue", "underlying asset at-the-money forward value.");
constexpr auto spot = arg<Real>("Spot", "spot value.");
constexpr auto growth = arg<Real>("Growth", "growth discount factor. Default value = 1.0.").byDefault(1.0);
constexpr auto price = arg<Real>("OptionPrice", "option price.");
constexpr auto maturity = arg<Real>("TimeToMaturity", "time to maturity in years.").checkedBy(&Checks::notNegative);
constexpr auto maxIter = arg<Natural>("MaxIter", "solver max iterations. Default value = 100.")
    .byDefault(100)
    .checkedBy(&Checks::searchEvaluations<Natural>);

// Holds the whole deviation to expiry, not the yearly volatility: a volatility of 20% over a
// quarter of a year gives 0.20 * 0.5 = 0.10.
constexpr auto stdDev = arg<Real>("StdDev",
    "standard deviation, i.e. annualized percentage volatility times the square root of time to option expiry.")
                            .checkedBy(&Checks::notNegative);

// Same worksheet name as above but another unit: this one is measured in units of the forward. An
// absolute volatility of 0.01 a year over 4 years gives 0.01 * 2 = 0.02.
constexpr auto absoluteStdDev = arg<Real>("StdDev",
    "standard deviation, i.e. annualized ABSOLUTE volatility times the square root of time to option expiry.")
                                    .checkedBy(&Checks::notNegative);

// Zero is ruled out as well as negative values. It would turn any option price into zero, and no
// standard deviation could then be implied from the price.
constexpr auto deflator = arg<Real>("Deflator",
    "Deflator (usually the discount factor, or the annuity, etc.). Default value = 1.0.")
                              .byDefault(1.0)
                              .checkedBy(&Checks::positive);

// Added to both the forward and the strike, which lets the lognormal formulas work with slightly
// negative rates.
constexpr auto displacement = arg<Real>("Displacement",
    "displacement in a displaced diffusion model. Default value = 0.0.").byDefault(0.0).checkedBy(&Checks::notNegative);

// A null value marks a guess that was not given, and the search then starts from the
// approximation.
constexpr auto guess = arg<Real>("Guess",
    "standard deviation guess. Default value = Zantor::Null<Zantor::Real>().")
    .byDefault(nullReal)
    .omittedMeaning("the approximation of ztBlackFormulaImpliedStdDevApproximation")
    .checkedBy(&Checks::notNegative);

/// A lognormal formula needs a positive displaced forward and a displaced strike that is not negative. The forward
/// follows the option type and strike, or stands first after a payoff, given as `payoffArgument`, or a strike alone;
/// the displacement comes last.
template <class First, class... Rest>
void requireDisplacedForward(const char* payoffArgument, const First& first, const Rest&... rest) {
    // Tells the form with an option type from the other two at compile time, since it has one more
    // value before the forward.
    constexpr bool typed = std::is_same_v<First, Zantor::Option::Type>;
    // With an option type, the rest is strike, forward and so on, so the forward has index 1;
    // after a payoff or a lone strike it has index 0. The displacement is read as the last value,
    // so an argument added behind it would be taken for the shift.
    const Real forward = std::get<typed ? 1 : 0>(std::tie(rest...)),
               shift = std::get<sizeof...(Rest) - 1>(std::tie(rest...));
    // The branch must be settled at compile time, because first->strike() would not compile for a
    // number or an option type.
    if constexpr (std::is_same_v<First, PlainPayoff>) {
        const Real strike = first->strike();
        ZT_REQUIRE(strike + shift >= 0.0, "argument '" << payoffArgument << "': its strike, " << strike
                                                       << ", plus the Displacement, " << shift << ", is negative");
    } else {
        // The lambda lets one constant be set from either form: the strike follows an option type,
        // or is itself the first value.
        const Real strike = [&] {
            if constexpr (typed)
                return std::get<0>(std::tie(rest...));
            else
                return first;
        }();
        // Zero is allowed for the displaced strike. A strike of -0.01 passes with a displacement
        // of 0.03, giving 0.02, and is refused with 0.005, giving -0.005.
        ZT_REQUIRE(strike + shift >= 0.0,
                   "argument 'Strike': " << strike << " plus the Displacement, " << shift << ", is negative");
    }
    // Stricter than the test on the strike: a forward of -0.03 with a displacement of 0.03 gives
    // zero and is refused, as the formula takes the logarithm of the displaced forward.
    ZT_REQUIRE(forward + shift > 0.0,
               "argument 'AtmForwardValue': " << forward << " plus the Displacement, " << shift << ", is not positive");
}

// Each formula has two forms, for an option type and strike and for a payoff; the declared arguments choose.
constexpr auto black = [](const auto&... values) {
    // Runs before the formula so that a bad input is reported under its worksheet argument name.
    // The text must be the name that the payoff form declares, here Payoff.
    requireDisplacedForward("Payoff", values...);
    return Zantor::blackFormula(values...);
};
// A normal model takes no logarithm of the forward, so negative forwards and strikes are valid and
// there is neither a displacement nor a check for one.
constexpr auto bachelier = [](const auto&... values) { return Zantor::bachelierBlackFormula(values...); };
constexpr auto itmProbability = [](const auto&... values) {
    requireDisplacedForward("Payoff", values...);
    return Zantor::blackFormulaCashItmProbability(values...);
};
// The payoff form of this function declares its argument as PayoffID, hence the different name.
// The other form starts with a bare strike, the third case that requireDisplacedForward handles.
constexpr auto stdDevDerivative = [](const auto&... values) {
    requireDisplacedForward("PayoffID", values...);
    return Zantor::blackFormulaStdDevDerivative(values...);
};

/// A standard deviation is implied by the price through all the other terms together, and found by a search or a
/// closed form whose failure no one of them explains: a price that no standard deviation gives, or whose deviation is
/// not a finite number, is refused naming them all, and a `guess` given outside the range searched by the Guess.
/// `type` is the option type, or the payoff that holds it.
template <class Type, class Formula>
Real impliedBy(const Type&, Real price, Real guess, Formula formula) {
    // Only the option type form has OptionType and Strike as arguments of their own. The payoff
    // wording is general because the functions that come here call that argument either Payoff or
    // PayoffID.
    constexpr const char* terms = std::is_same_v<Type, Zantor::Option::Type>
                                      ? "OptionType, Strike, AtmForwardValue, Deflator and Displacement"
                                      : "payoff, AtmForwardValue, Deflator and Displacement";
    // The formula runs inside the callback, so its exceptions arise within Checks::searched, where
    // the price, the terms and the guess are at hand for the message.
    return Checks::searched("StdDev", "OptionPrice", price, terms, guess, [&] {
        const Real stdDev = formula();
        // Tested inside the callback too, so that a NaN or infinite result is refused in the same
        // way as a search that fails.
        ZT_REQUIRE(std::isfinite(stdDev), "the result is not a finite number");
        return stdDev;
    });
}

// The option type or payoff is split off, and the remaining values are counted from the end, where
// both forms agree: price, deflator, displacement, guess, accuracy, iterations.
constexpr auto impliedStdDev = [](const auto& type, const auto&... values) {
    // The option type form has 8 values after the type, so the price is at index 8 - 6 = 2, behind
    // strike and forward. The payoff form has 7, and index 1 lies behind the forward alone. An
    // argument added after the price would shift both this index and possibly the next.
    const Real price = std::get<sizeof...(values) - 6>(std::tie(values...));
    const Real guess = std::get<sizeof...(values) - 3>(std::tie(values...));
    return impliedBy(type, price, guess, [&] { return Zantor::blackFormulaImpliedStdDev(type, values...); });
};
// The closed form has no guess, accuracy or iteration count, so the price is third from the end:
// index 5 - 3 = 2 with an option type, 4 - 3 = 1 with a payoff.
constexpr auto approximateStdDev = [](const auto& type, const auto&... values) {
    const Real price = std::get<sizeof...(values) - 3>(std::tie(values...));
    // There is no search to start, so a null guess is passed.
    return impliedBy(type, price, nullReal,
                     [&] { return Zantor::blackFormulaImpliedStdDevApproximation(type, values...); });
};

} // namespace

// Formulas.

ZT_FUNCTION(ztBlackFormula) = function(
    "Black 1976 formula for option pricing, using displacement.",
    optionType, strike, forward, stdDev, deflator, displacement,
    black).returningCell().overflowingWith({"Strike", "AtmForwardValue", "Deflator"});

// The strike is held by the payoff and is not an argument here, so the list of names at the end
// leaves it out.
ZT_FUNCTION(ztBlackFormula2) = function(
    "Black 1976 formula for option pricing with displacement. It uses a PlainVanillaPayoff object as input.",
    payoff, forward, stdDev, deflator, displacement,
    black).returningCell().overflowingWith({"AtmForwardValue", "Deflator"});

// StdDev is listed here but not for the Black formula. A normal price grows without limit with the
// deviation, at the money about 0.4 * StdDev * Deflator, while a Black price stays within the
// deflated displaced forward for a call, or strike for a put.
ZT_FUNCTION(ztBachelierBlackFormula) = function(
    "Black style formula when forward is normal rather than log-normal, i.e. essentially the model of Bachelier.",
    optionType, strike, forward, absoluteStdDev, deflator,
    bachelier).returningCell().overflowingWith({"Strike", "AtmForwardValue", "StdDev", "Deflator"});

ZT_FUNCTION(ztBachelierBlackFormula2) = function(
    "Black style formula when forward is normal rather than log-normal, i.e. essentially the model of Bachelier. It "
    "uses a PlainVanillaPayoff object as input.",
    payoff, forward, absoluteStdDev, deflator,
    bachelier).returningCell().overflowingWith({"AtmForwardValue", "StdDev", "Deflator"});

// Takes no deflator, since a probability is not discounted. The displacement must still come last
// for requireDisplacedForward.
ZT_FUNCTION(ztBlackFormulaCashItmProbability) = function(
    "Black 1976 probability of being in the money (in the bond martingale measure), i.e. N(d2). It is a risk-neutral "
    "probability, not the real world one.",
    optionType, strike, forward, stdDev, displacement,
    itmProbability).returningCell();

ZT_FUNCTION(ztBlackFormulaCashItmProbability2) = function(
    "Black 1976 probability of being in the money (in the bond martingale measure), i.e. N(d2). It is a risk-neutral "
    "probability, not the real world one. It uses a PlainVanillaPayoff object as input.",
    arg<PlainPayoff>("Payoff", "PlainVanillaPayoff  object ID."),
    forward, stdDev, displacement,
    itmProbability).returningCell();

// No option type is needed. By put-call parity a call less a put is worth Deflator *
// (AtmForwardValue - Strike), which does not depend on the deviation, so both have the same
// derivative.
ZT_FUNCTION(ztBlackFormulaStdDevDerivative) = function(
    "Black 1976 formula for the derivative with respect to the standard deviation (annualized percentage volatility "
    "times the square root of time to option expiry), with displacement.",
    strike, forward, stdDev, deflator, displacement,
    stdDevDerivative).returningCell().overflowingWith({"AtmForwardValue", "Deflator"});

ZT_FUNCTION(ztBlackFormulaStdDevDerivative2) = function(
    "Black 1976 formula for the derivative with respect to the standard deviation (annualized percentage volatility "
    "times the square root of time to option expiry). It uses a PlainVanillaPayoff object as input.",
    payoffId, forward, stdDev, deflator, displacement,
    stdDevDerivative).returningCell().overflowingWith({"AtmForwardValue", "Deflator"});

// The order from OptionPrice to MaxIter is what impliedStdDev counts on to find the price and the
// guess; keep it the same in both forms.
ZT_FUNCTION(ztBlackFormulaImpliedStdDev) = function(
    "Standard deviation (annualized percentage volatility times the square root of time to option expiry) implied by "
    "the Black 1976 formula with displacement.",
    optionType, strike, forward, price, deflator, displacement, guess,
    arg<Real>("Accuracy", "solver accuracy. Default value = 1.0e-6.")
        .byDefault(1.0e-6)
        .checkedBy(&Checks::searchAccuracy),
    maxIter,
    impliedStdDev).returningCell();

ZT_FUNCTION(ztBlackFormulaImpliedStdDev2) = function(
    "Standard deviation (annualized percentage volatility times the square root of time to option expiry) implied by "
    "the Black 1976 formula. It uses a PlainVanillaPayoff object as input.",
    payoffId, forward, price, deflator, displacement, guess,
    arg<Real>("Accuracy", "standard deviation accuracy. Default value = 1.0e-6.")
        .byDefault(1.0e-6)
        .checkedBy(&Checks::searchAccuracy),
    maxIter,
    impliedStdDev).returningCell();

ZT_FUNCTION(ztBlackFormulaImpliedStdDevApproximation) = function(
    "Approximation for the standard deviation (annualized percentage volatility times the square root of time to "
    "option expiry) implied by the Black 1976 formula.",
    optionType, strike, forward, price, deflator, displacement,
    approximateStdDev).returningCell();

ZT_FUNCTION(ztBlackFormulaImpliedStdDevApproximation2) = function(
    "Approximation for the standard deviation (annualized percentage volatility times the square root of time to "
    "option expiry) implied by the Black 1976 formula. It uses a PlainVanillaPayoff object as input.",
    payoff, forward, price, deflator, displacement,
    approximateStdDev).returningCell();

// Calculators on a forward.

/// A calculator takes the logarithm of the forward, and of the spot and the growth that make it, and of a strike that
/// is not negative, given or a payoff's.
namespace {

// The cast asks for exactly a shared pointer to StrikedTypePayoff, so this check belongs only to
// strikedPayoff; it would throw for an argument declared with PlainPayoff. A strike of zero
// passes.
void payoffStrikeNotNegative(const std::any& value) {
    const Real strike = std::any_cast<const shared_ptr<Zantor::StrikedTypePayoff>&>(value)->strike();
    ZT_REQUIRE(strike >= 0.0, "its strike, " << strike << ", is negative");
}

} // namespace

// The calculators have no displacement to lift a negative strike, so the sign is checked here. The
// shared strike stays unchecked, because the displaced formulas accept a strike such as -0.01 if
// the shift covers it.
constexpr auto calculatorStrike = strike.checkedBy(&Checks::notNegative);
constexpr auto calculatorPayoff = strikedPayoff.checkedBy(&payoffStrikeNotNegative);
constexpr auto positiveForward = forward.checkedBy(&Checks::positive);
constexpr auto positiveSpot = spot.checkedBy(&Checks::positive);
constexpr auto positiveGrowth = growth.checkedBy(&Checks::positive);

ZT_FUNCTION(ztBlackCalculator) = constructor<BlackCalculator>(
    optionType, calculatorStrike, positiveForward, stdDev, deflator);
ZT_FUNCTION(ztBlackCalculator2) = constructor<BlackCalculator>(calculatorPayoff, positiveForward, stdDev, deflator);

ZT_FUNCTION(ztBlackCalculatorValue) = member<Black>(
    "returns the option value for the given BlackCalculator object.",
    &Black::value);

ZT_FUNCTION(ztBlackCalculatorAlpha) = member<Black>(
    "returns the alpha of the internal formulation of the given BlackCalculator object.",
    &Black::alpha);

ZT_FUNCTION(ztBlackCalculatorBeta) = member<Black>(
    "returns the beta of the internal formulation of the given BlackCalculator object.",
    &Black::beta);

ZT_FUNCTION(ztBlackCalculatorDeltaForward) = member<Black>(
    "returns the sensitivity to change in the underlying forward price for the given BlackCalculator object.",
    &Black::deltaForward);

// A BlackCalculator is built from a forward and has no spot of its own, so the sensitivities to
// spot ask for one at each call.
ZT_FUNCTION(ztBlackCalculatorDelta) = member<Black>(
    "returns the sensitivity to change in the underlying spot price for the given BlackCalculator object.",
    spot,
    &Black::delta).overflowingWith({"Spot"});

ZT_FUNCTION(ztBlackCalculatorElasticityForward) = member<Black>(
    "returns the sensitivity in percent to a percent change in the underlying forward price for the given "
    "BlackCalculator object.",
    &Black::elasticityForward);

ZT_FUNCTION(ztBlackCalculatorElasticity) = member<Black>(
    "returns the sensitivity in percent to a percent change in the underlying spot price for the given "
    "BlackCalculator object.",
    spot,
    &Black::elasticity).overflowingWith({"Spot"});

ZT_FUNCTION(ztBlackCalculatorGammaForward) = member<Black>(
    "returns the second order derivative with respect to change in the underlying forward price for the given "
    "BlackCalculator object.",
    &Black::gammaForward);

ZT_FUNCTION(ztBlackCalculatorGamma) = member<Black>(
    "returns the second order derivative with respect to change in the underlying spot price for the given "
    "BlackCalculator object.",
    spot,
    &Black::gamma).overflowingWith({"Spot"});

ZT_FUNCTION(ztBlackCalculatorTheta) = member<Black>(
    "returns the sensitivity to time to maturity for the given BlackCalculator object.",
    spot, maturity,
    &Black::theta).overflowingWith({"Spot", "TimeToMaturity"});

ZT_FUNCTION(ztBlackCalculatorThetaPerDay) = member<Black>(
    "returns the sensitivity to time to maturity per day, assuming 365 days per year, for the given BlackCalculator "
    "object.",
    spot, maturity,
    &Black::thetaPerDay).overflowingWith({"Spot", "TimeToMaturity"});

// The calculator holds only the deviation, volatility times the square root of time, so the time
// must be given to recover the volatility. With a deviation of 0.2 and 4 years the volatility is
// 0.1, and vega carries the factor 2, the square root of 4.
ZT_FUNCTION(ztBlackCalculatorVega) = member<Black>(
    "returns the sensitivity to volatility for the given BlackCalculator object.",
    maturity,
    &Black::vega);

ZT_FUNCTION(ztBlackCalculatorRho) = member<Black>(
    "returns the sensitivity to discounting rate for the given BlackCalculator object.",
    maturity,
    &Black::rho).overflowingWith({"TimeToMaturity"});

ZT_FUNCTION(ztBlackCalculatorDividendRho) = member<Black>(
    "returns the sensitivity to dividend/growth rate for the given BlackCalculator object.",
    maturity,
    &Black::dividendRho).overflowingWith({"TimeToMaturity"});

ZT_FUNCTION(ztBlackCalculatorStrikeSensitivity) = member<Black>(
    "returns the sensitivity to strike for the given BlackCalculator object.",
    &Black::strikeSensitivity);

ZT_FUNCTION(ztBlackCalculatorItmCashProbability) = member<Black>(
    "returns the probability of being in the money in the bond martingale measure for the given BlackCalculator "
    "object. It is a risk-neutral probability, not the real world probability.",
    &Black::itmCashProbability);

ZT_FUNCTION(ztBlackCalculatorItmAssetProbability) = member<Black>(
    "returns the probability of being in the money in the asset martingale measure for the given BlackCalculator "
    "object. It is a risk-neutral probability, not the real world probability.",
    &Black::itmAssetProbability);

// Calculators on a spot.

ZT_FUNCTION(ztBlackScholesCalculator) = constructor<BlackScholesCalculator>(
    optionType, calculatorStrike, positiveSpot, positiveGrowth, stdDev, deflator);

// The spot and growth take the place of the forward that ztBlackCalculator2 asks for.
ZT_FUNCTION(ztBlackScholesCalculator2) = constructor<BlackScholesCalculator>(
    calculatorPayoff, positiveSpot, positiveGrowth, stdDev, deflator);

// No spot argument, unlike ztBlackCalculatorDelta: this calculator was constructed from a spot,
// and the lambda calls the form of delta that uses it.
ZT_FUNCTION(ztBlackScholesCalculatorDelta) = member<BlackScholes>(
    "returns the sensitivity to change in the underlying spot price for the given BlackScholesCalculator object.",
    [](const BlackScholes& calculator) { return calculator.delta(); });

ZT_FUNCTION(ztBlackScholesCalculatorElasticity) = member<BlackScholes>(
    "returns the sensitivity in percent to a percent change in the underlying spot price for the given "
    "BlackScholesCalculator object.",
    [](const BlackScholes& calculator) { return calculator.elasticity(); });

ZT_FUNCTION(ztBlackScholesCalculatorGamma) = member<BlackScholes>(
    "returns the second order derivative with respect to change in the underlying spot price for the given "
    "BlackScholesCalculator object.",
    [](const BlackScholes& calculator) { return calculator.gamma(); });

// The time is still asked for, as the constructor receives a deviation and no time to maturity.
ZT_FUNCTION(ztBlackScholesCalculatorTheta) = member<BlackScholes>(
    "returns the sensitivity to time to maturity for the given BlackScholesCalculator object.",
    maturity,
    [](const BlackScholes& calculator, Time t) { return calculator.theta(t); });

ZT_FUNCTION(ztBlackScholesCalculatorThetaPerDay) = member<BlackScholes>(
    "returns the sensitivity to time to maturity per day, assuming 365 days per year, for the given "
    "BlackScholesCalculator object.",
    maturity,
    [](const BlackScholes& calculator, Time t) { return calculator.thetaPerDay(t); });

} // namespace ZantorAddin
