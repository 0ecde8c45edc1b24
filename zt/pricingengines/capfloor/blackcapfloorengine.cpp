/*
 * Prices a cap, floor or collar as a sum of options on single fixings, and reports the parts
 * beside the total. The shorter constructors wrap a number into a quote and a quote into a flat
 * volatility structure, so that each ends in the first one, which subscribes to both handles. The
 * calculation fills one slot per optionlet in four parallel vectors, sums them, then moves them
 * into the additional results. Two reference dates are at work: the curve's decides which payments
 * still count, the volatility structure's which fixings are past.
 */
#include "zt/pricingengines/capfloor/blackcapfloorengine.hpp"

#include "zt/pricingengines/blackformula.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/volatility/optionlet/constantoptionletvolatility.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zt/time/calendars/nullcalendar.hpp"

#include <cmath>
#include <numeric>

namespace Zantor {

BlackCapFloorEngine::BlackCapFloorEngine(const Handle<YieldTermStructure>& discountCurve,
                                         const Handle<OptionletVolatilityStructure>& volatility, Real displacement)
    : discountCurve_(discountCurve), volatility_(volatility), displacement_(displacement) {
    registerWith(discountCurve_);
    registerWith(volatility_);
}

BlackCapFloorEngine::BlackCapFloorEngine(const Handle<YieldTermStructure>& discountCurve,
                                         const Handle<Quote>& volatility, const DayCounter& dayCounter,
                                         Real displacement)
    : BlackCapFloorEngine(discountCurve,
                          Handle<OptionletVolatilityStructure>(boost::make_shared<ConstantOptionletVolatility>(
                              0, NullCalendar(), Following, volatility, dayCounter)),
                          displacement) {}

BlackCapFloorEngine::BlackCapFloorEngine(const Handle<YieldTermStructure>& discountCurve, Volatility volatility,
                                         const DayCounter& dayCounter, Real displacement)
    : BlackCapFloorEngine(discountCurve, makeQuoteHandle(volatility), dayCounter, displacement) {}

void BlackCapFloorEngine::calculate() const {
    const OptionletVolatilityStructure& volatility = *volatility_;
    const YieldTermStructure& curve = *discountCurve_;
    const Date today = volatility.referenceDate();
    const Date settlement = curve.referenceDate();
    const CapFloor::Type type = arguments_.type;

    const Size count = arguments_.optionlets.size();
    // The slots start at zero and keep the order of the arguments, so a skipped optionlet still
    // has its place, with no price, vega or deviation.
    std::vector<Real> values(count), vegas(count), forwards(count), stdDevs(count);
    for (Size i = 0; i < count; ++i) {
        const CapFloor::Optionlet& optionlet = arguments_.optionlets[i];
        // Stored before the skip below, so that a paid optionlet still reports its forward, and
        // one without a forward reports nullReal.
        const Rate forward = forwards[i] = optionlet.forward;
        if (optionlet.paymentDate <= settlement || forward == nullReal)
            continue;

        const Real annuity = optionlet.size() * curve.discount(optionlet.paymentDate) * optionlet.accrualTime;
        // Zero for a fixing on or before the volatility's reference date: no volatility is then
        // read, the deviation stays 0 and the formula is left with the intrinsic value.
        const Time timeToFixing =
            optionlet.fixingDate > today ? volatility.timeFromReference(optionlet.fixingDate) : 0.0;
        // Adds one option to slot i, with position 1 for one held and -1 for one sold. A collar
        // calls this twice, so prices and vegas accumulate with +=.
        const auto add = [&](Option::Type onCoupon, Rate strike, Real position) {
            const Option::Type side = optionlet.sideOnFixing(onCoupon);
            // Under the (displaced) lognormal law a forward above −displacement stays there, so that an option struck
            // at or below it ends in the money as a call, out of it as a put, whatever the volatility: none is asked,
            // which a smile that starts above the strike would refuse.
            if (strike + displacement_ <= 0.0 && forward + displacement_ > 0.0) {
                // With a displacement of 0.01, a strike of -0.02 and a forward of 0.03, the call
                // adds 0.05 times the annuity and the put nothing.
                values[i] += position * (side == Option::Call ? annuity * (forward - strike) : 0.0);
                return;
            }
            if (timeToFixing > 0.0) {
                stdDevs[i] = std::sqrt(volatility.blackVariance(optionlet.fixingDate, strike));
                vegas[i] += position * blackFormulaVolatilityDerivative(strike, forward, stdDevs[i], timeToFixing,
                                                                        annuity, displacement_);
            }
            values[i] += position * blackFormula(side, strike, forward, stdDevs[i], annuity, displacement_);
        };
        if (type != CapFloor::Floor)
            add(Option::Call, optionlet.capRate, 1.0);
        if (type != CapFloor::Cap)
            add(Option::Put, optionlet.floorRate, type == CapFloor::Collar ? -1.0 : 1.0);
    }

    results_.value = std::accumulate(values.begin(), values.end(), 0.0);
    Instrument::AdditionalResults& more = results_.additionalResults();
    // Both sums must be taken before the moves below, which give the vectors away.
    more["vega"] = std::accumulate(vegas.begin(), vegas.end(), 0.0);
    more["optionletsPrice"] = std::move(values);
    more["optionletsVega"] = std::move(vegas);
    more["optionletsAtmForward"] = std::move(forwards);
    // A collar writes each deviation twice, the floor's over the cap's, so one number per
    // optionlet could not describe both strikes.
    if (type != CapFloor::Collar)
        more["optionletsStdDev"] = std::move(stdDevs);
}

} // namespace Zantor
