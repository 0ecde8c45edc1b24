/*
 * Declares worksheet functions that build a volatility model and an abcd variance for market
 * models, and that read piecewise-constant variances back, whole or one step at a time. Whole
 * lists come straight from library members, while single steps go through atStep, which checks the
 * index first. The constructors check what involves several arguments in their lambdas, before the
 * library object is made.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/legacy/libormarketmodels/lmvolatilitymodel.hpp"
#include "zt/models/marketmodels/models/piecewiseconstantvariance.hpp"
#include "zt/quotes/nonnegativequote.hpp"
#include "zto/marketmodelparts.hpp"

namespace ZantorAddin {

ZT_CATEGORY(volatilitymodels, financial);

// Classes that only their constructor names.
ZT_ROOT_OBJECT(LmVolatilityModel);
ZT_OBJECT(LmExtLinearExponentialVolModel, LmVolatilityModel);
ZT_OBJECT(PiecewiseConstantAbcdVariance, PiecewiseConstantVariance);

namespace {

using Variance = Zantor::PiecewiseConstantVariance;

// Counts from 0, as atStep uses it directly as the library's index.
constexpr auto timeIndex = arg<RateIndex>("TimeIndex", "time index.");

/// What a piecewise-constant variance answers of the step `TimeIndex`; one beyond the last is refused by that name.
template <auto read>
Function atStep(const char* help) {
    // The member to read is a template argument, so the lambda has nothing to capture and each
    // function below differs only in the member it names.
    return member<Variance>(help, timeIndex, [](const Variance& variance, Size step) {
        // The number of steps is taken from the list of variances, whichever figure is read. With
        // 3 variances, 0, 1 and 2 are accepted and 3 is refused before the member is called.
        requireIndexBelow(step, variance.variances().size(), "the number of steps");
        return (variance.*read)(step);
    });
}

} // namespace

ZT_FUNCTION(ztMarketModelLmExtLinearExponentialVolModel) = constructor<LmExtLinearExponentialVolModel>(
    arg<vector<Time>>("FixingTimes", "rate fixing times.")
        .omittedMeaning("a model of no rate, with no volatility to give"),
    arg<Real>("A", "a parameter."),
    arg<Real>("B", "b parameter."),
    arg<Real>("C", "c parameter."),
    arg<Real>("D", "d parameter."),
    [](const vector<Time>& times, Real a, Real b, Real c, Real d) {
        // Each value travels with its worksheet name so that the refusal can say which coefficient
        // is wrong. They are tried from A to D, and the first to fail ends the call.
        for (const auto& [value, name] : {std::pair(a, "A"), std::pair(b, "B"), std::pair(c, "C"), std::pair(d, "D")})
            Zantor::requirePositive(value, name);
        return boost::make_shared<Zantor::LmExtLinearExponentialVolModel>(times, a, b, c, d);
    });

// The coefficients carry no check on their sign, unlike those of the model above: the default of A
// is itself negative.
ZT_FUNCTION(ztPiecewiseConstantAbcdVariance) = constructor<PiecewiseConstantAbcdVariance>(
    arg<Real>("A", "coefficient in abcd vol parametrization. Used as guess if the object is later calibrated. "
        "Default value = -0.06.").byDefault(-0.06),
    arg<Real>("B", "coefficient in the abcd vol parametrization. Used as guess if the object is later calibrated. "
        "Default value = 0.17.").byDefault(0.17),
    arg<Real>("C", "coefficient in the abcd vol parametrization. Used as guess if the object is later calibrated. "
        "Default value = 0.54.").byDefault(0.54),
    arg<Real>("D", "coefficient in the abcd vol parametrization. Used as guess if the object is later calibrated. "
        "Default value = 0.17.").byDefault(0.17),
    arg<RateIndex>("ResetIndex", "Index that defines the reset time of rate."),
    arg<vector<Time>>("RateTimes", "rate fixing times.").checkedBy(&Checks::twoOrMoreIncreasingTimes),
    [](Real a, Real b, Real c, Real d, Size reset, const vector<Time>& times) {
        // A rate runs between two neighbouring times, so n times make n - 1 rates: with the times
        // 1, 2, 3 and 4 the reset index may be 0, 1 or 2. The subtraction cannot wrap below zero,
        // because RateTimes is checked to hold two or more.
        requireIndexBelow(reset, times.size() - 1, "the number of RateTimes less one");
        return boost::make_shared<Zantor::PiecewiseConstantAbcdVariance>(a, b, c, d, reset, times);
    });

ZT_FUNCTION(ztPiecewiseConstantVarianceRateTimes) = member<Variance>(
    "Returns the rate time of the PiecewiseConstantVariance object.",
    &Variance::rateTimes);

// The length of this list is the limit for TimeIndex in the functions built by atStep.
ZT_FUNCTION(ztPiecewiseConstantVarianceVariances) = member<Variance>("Returns the piecewise constant variances.",
    &Variance::variances);

ZT_FUNCTION(ztPiecewiseConstantVarianceVolatilities) = member<Variance>("Returns the piecewise constant volatilities.",
    &Variance::volatilities);

ZT_FUNCTION(ztPiecewiseConstantVarianceVariance) = atStep<&Variance::variance>(
    "Returns the piecewise constant variance at a given time index.");

ZT_FUNCTION(ztPiecewiseConstantVarianceVolatility) = atStep<&Variance::volatility>(
    "Returns the piecewise constant volatility at a given time index.");

ZT_FUNCTION(ztPiecewiseConstantVarianceTotalVariance) = atStep<&Variance::totalVariance>(
    "Returns the total variance at a given time index of the PiecewiseConstantVariance object.");

ZT_FUNCTION(ztPiecewiseConstantVarianceTotalVolatility) = atStep<&Variance::totalVolatility>(
    "Returns the total variance at a given time index of the PiecewiseConstantVariance object.");

} // namespace ZantorAddin
