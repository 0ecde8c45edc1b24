#include "worksheet/curvearguments.hpp"
#include "zt/termstructures/volatility/equityfx/blackvariancesurface.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(volatilities, financial);

ZT_OBJECT(BlackConstantVol, BlackVolTermStructure);
ZT_OBJECT(BlackVarianceSurface, BlackVolTermStructure);

namespace {

using AnyVolatility = Zantor::VolatilityTermStructure;
using BlackVolatility = Zantor::BlackVolTermStructure;

constexpr auto settlementDate = arg<Date>("SettlementDate", "settlement date.");
constexpr auto calendar = arg<Calendar>("Calendar", "holiday calendar (e.g. TARGET).");
constexpr auto forwardDate = arg<Date>("ForwardDate", "The forward date at which the volatility is evaluated.");
constexpr auto volatilityDate = arg<Date>("OptionDate", "The date at which the volatility is evaluated.");
constexpr auto varianceDate = arg<Date>("OptionDate", "The date at which the variance is evaluated.");
constexpr auto volatilityStrike = arg<Real>("Strike", "The strike at which the volatility is evaluated.");
constexpr auto varianceStrike = arg<Real>("Strike", "The strike at which the variance is evaluated.");

constexpr auto allowExtrapolation = arg<bool>("AllowExtrapolation",
    "Extrapolation Flag (TRUE allows extrapolation). Default value = false.").byDefault(false);

} // namespace

// Any volatility structure.

ZT_FUNCTION(ztVolatilityTermStructureBusinessDayConvention) = member<AnyVolatility>(
    "Returns the business day convention used in tenor to date conversion.",
    &AnyVolatility::businessDayConvention);

ZT_FUNCTION(ztVolatilityTermStructureMinStrike) = member<AnyVolatility>(
    "Returns the minimum strike for which the given VolatilityTermStructure can return vols.",
    &AnyVolatility::minStrike);

ZT_FUNCTION(ztVolatilityTermStructureMaxStrike) = member<AnyVolatility>(
    "Returns the maximum strike for which the given VolatilityTermStructure can return vols.",
    &AnyVolatility::maxStrike);

ZT_FUNCTION(ztVolatilityTermStructureOptionDateFromTenor) = member<AnyVolatility>(
    "Returns the option date corrisponding to a given option tenor.",
    arg<Period>("Tenor", "option tenor."),
    &AnyVolatility::optionDateFromTenor);

// Black volatilities of equities and currencies.

ZT_FUNCTION(ztBlackConstantVol) = constructor<BlackConstantVol>(
    settlementDate,
    calendar,
    arg<Real>("Volatility", "volatility."),
    CurveArguments::dayCounter);

ZT_FUNCTION(ztBlackVarianceSurface) = constructor<BlackVarianceSurface>(
    settlementDate,
    calendar,
    arg<vector<Date>>("Dates", "dates."),
    arg<vector<Real>>("Strikes", "strikes."),
    arg<Matrix>("Volatilities", "volatilities."),
    CurveArguments::dayCounter);

ZT_FUNCTION(ztBlackVolTermStructureBlackVol) = member<BlackVolatility>(
    "Returns the black spot volatility at a given option date and strike.",
    volatilityDate,
    volatilityStrike,
    allowExtrapolation,
    [](const BlackVolatility& vols, Date date, Real strike, bool extrapolate) {
        return vols.blackVol(date, strike, extrapolate);
    });

ZT_FUNCTION(ztBlackVolTermStructureBlackVariance) = member<BlackVolatility>(
    "Returns the black spot variance at a given option date and strike.",
    varianceDate,
    varianceStrike,
    allowExtrapolation,
    [](const BlackVolatility& vols, Date date, Real strike, bool extrapolate) {
        return vols.blackVariance(date, strike, extrapolate);
    }).returningCell();

ZT_FUNCTION(ztBlackVolTermStructureBlackForwardVol) = member<BlackVolatility>(
    "Returns the black forward (at-the-money) volatility at a given option date and strike.",
    forwardDate,
    arg<Date>("OptionDate", "The option date at which the volatility is evaluated."),
    volatilityStrike,
    allowExtrapolation,
    [](const BlackVolatility& vols, Date from, Date to, Real strike, bool extrapolate) {
        return vols.blackForwardVol(from, to, strike, extrapolate);
    });

ZT_FUNCTION(ztBlackVolTermStructureBlackForwardVariance) = member<BlackVolatility>(
    "Returns the black forward (at-the-money) variance at a given option date and strike.",
    forwardDate,
    varianceDate,
    varianceStrike,
    allowExtrapolation,
    [](const BlackVolatility& vols, Date from, Date to, Real strike, bool extrapolate) {
        return vols.blackForwardVariance(from, to, strike, extrapolate);
    }).returningCell();

} // namespace ZantorAddin
