#include "worksheet/declaration.hpp"
#include "zt/legacy/libormarketmodels/lmvolatilitymodel.hpp"
#include "zt/models/marketmodels/models/piecewiseconstantvariance.hpp"
#include "zto/marketmodelparts.hpp"

namespace ZantorAddin {

ZT_CATEGORY(volatilitymodels, financial);

// Classes that only their constructor names.
ZT_ROOT_OBJECT(LmVolatilityModel);
ZT_OBJECT(LmExtLinearExponentialVolModel, LmVolatilityModel);
ZT_OBJECT(PiecewiseConstantAbcdVariance, PiecewiseConstantVariance);

namespace {

using Variance = Zantor::PiecewiseConstantVariance;

constexpr auto timeIndex = arg<RateIndex>("TimeIndex", "time index.");

} // namespace

ZT_FUNCTION(ztMarketModelLmExtLinearExponentialVolModel) = constructor<LmExtLinearExponentialVolModel>(
    arg<vector<Time>>("FixingTimes", "rate fixing times."),
    arg<Real>("A", "a parameter."),
    arg<Real>("B", "b parameter."),
    arg<Real>("C", "c parameter."),
    arg<Real>("D", "d parameter."));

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
    arg<vector<Time>>("RateTimes", "rate fixing times."));

ZT_FUNCTION(ztPiecewiseConstantVarianceRateTimes) = member<Variance>(
    "Returns the rate time of the PiecewiseConstantVariance object.",
    &Variance::rateTimes);

ZT_FUNCTION(ztPiecewiseConstantVarianceVariances) = member<Variance>("Returns the piecewise constant variances.",
    &Variance::variances);

ZT_FUNCTION(ztPiecewiseConstantVarianceVolatilities) = member<Variance>("Returns the piecewise constant volatilities.",
    &Variance::volatilities);

ZT_FUNCTION(ztPiecewiseConstantVarianceVariance) = member<Variance>(
    "Returns the piecewise constant variance at a given time index.",
    timeIndex,
    &Variance::variance);

ZT_FUNCTION(ztPiecewiseConstantVarianceVolatility) = member<Variance>(
    "Returns the piecewise constant volatility at a given time index.",
    timeIndex,
    &Variance::volatility);

ZT_FUNCTION(ztPiecewiseConstantVarianceTotalVariance) = member<Variance>(
    "Returns the total variance at a given time index of the PiecewiseConstantVariance object.",
    timeIndex,
    &Variance::totalVariance);

ZT_FUNCTION(ztPiecewiseConstantVarianceTotalVolatility) = member<Variance>(
    "Returns the total variance at a given time index of the PiecewiseConstantVariance object.",
    timeIndex,
    &Variance::totalVolatility);

} // namespace ZantorAddin
