/*
 * Builds a Black-Scholes process from a volatility structure and plain numbers, wrapping the spot
 * in a quote and each rate in a flat curve.
 */
#include "worksheet/checks.hpp"
#include "worksheet/curvearguments.hpp"
#include "zt/processes/blackscholesprocess.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zto/optionparts.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(processes, financial);

ZT_FUNCTION(ztGeneralizedBlackScholesProcess) = constructor<GeneralizedBlackScholesProcess>(
    arg<shared_ptr<Zantor::BlackVolTermStructure>>("BlackVolID", "Black Vol Term Structure."),
    arg<Real>("Underlying", "underlying.").checkedBy(&Checks::positive),
    CurveArguments::dayCounter,
    arg<Date>("SettlementDate", "settlement date."),
    arg<Real>("RiskFreeRate", "risk free rate.").byDefault(0),
    arg<Real>("DividendYield", "dividend yield.").byDefault(0),
    [](const auto& volatility, Real spot, const DayCounter& dayCounter, Date settlement, Rate riskFree, Rate dividend) {
        // Both curves start at the settlement date and share one day counter, so the two rates
        // accrue over the same times.
        const auto flatCurve = [&](Rate rate) {
            return Handle<Zantor::YieldTermStructure>(
                boost::make_shared<Zantor::FlatForward>(settlement, rate, dayCounter));
        };
        // The dividend curve goes before the risk-free one, the reverse of the worksheet order.
        // Both have the same type, so a swap would compile and turn the sign of the drift.
        return boost::make_shared<Zantor::GeneralizedBlackScholesProcess>(Zantor::makeQuoteHandle(spot),
            flatCurve(dividend), flatCurve(riskFree), Handle<Zantor::BlackVolTermStructure>(volatility));
    });

} // namespace ZantorAddin
