/*
 * Turns a swaption into an option on its forward swap rate and values it with Black's formula. The
 * BlackSwaption constructor takes the fair rate and annuities from SwapRates, after which the
 * struct can be priced at a standard deviation handed to it. The engine builds a new one at each
 * calculation, has it read the standard deviation from the volatility structure, and uses that one
 * number for both the value and the vega.
 */
#include "zt/pricingengines/swaption/blackswaptionengine.hpp"

#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/legrecord.hpp"
#include "zt/instruments/exercise.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/pricingengines/swap/swaprates.hpp"
#include "zt/termstructures/volatility/swaption/swaptionconstantvol.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zt/time/calendars/nullcalendar.hpp"

#include <boost/make_shared.hpp>

#include <cmath>

namespace Zantor {

namespace {

// Discounts the fixed leg at the single yield `forward` instead of on the curve. The bps figure is
// the value of one basis point, so dividing by a basis point gives the value of a rate of 1, and
// its sign is dropped.
Real cashAnnuity(const VanillaSwap& swap, Rate forward, Date referenceDate) {
    const InterestRate yield(forward, swap.fixedDayCount(), Compounded, Annual);
    return std::abs(CashFlows::bps(*swap.legRecord(0), yield, false, referenceDate) / basisPoint);
}

} // namespace

BlackSwaption::BlackSwaption(const Swaption::arguments& terms, const Handle<YieldTermStructure>& discountCurve,
                             Real displacement)
    : type(terms.type == VanillaSwap::Payer ? Option::Call : Option::Put), exerciseDate(terms.exercise->date(0)),
      displacement(displacement) {
    const VanillaSwap& swap = *terms.swap;
    // The swap length at the end of the constructor reads the date of the last floating flow, and
    // back() on an empty leg is undefined.
    ZT_REQUIRE(!swap.floatingLeg().empty(), "empty floating leg");
    const SwapRates rates(swap, discountCurve);
    // The spread is earned on the floating annuity and restated on the fixed one: a spread of
    // 0.002 with annuities of 4.1 and 4.0 gives 0.00205, so a fixed rate of 0.03 becomes a strike
    // of 0.02795.
    spreadCorrection = swap.spread() * rates.floatingAnnuity / rates.fixedAnnuity;
    strike = swap.fixedRate() - spreadCorrection;
    forward = rates.fairRate - spreadCorrection;

    switch (terms.settlementType) {
    case Settlement::Physical: annuity = rates.fixedAnnuity; break;
    // `forward` must be set by now, since it is the yield at which the cash annuity is discounted.
    case Settlement::Cash: annuity = cashAnnuity(swap, forward, discountCurve->referenceDate()); break;
    default: ZT_FAIL("unknown settlement type");
    }
    swapLength = SwaptionVolatilityStructure::swapLength(exerciseDate, swap.floatingLeg().back()->date());
}

Real BlackSwaption::stdDev(const SwaptionVolatilityStructure& volatility) const {
    // Past its swap lengths the structure would refuse in its own terms, a length in years that no cell gave: the
    // length is that of the swaption's swap, and the structure the engine's.
    ZT_REQUIRE(
        volatility.allowsExtrapolation() ||
            swapLength <= SwaptionVolatilityStructure::swapLength(volatility.maxSwapTenor()),
        "the swaption's swap is " << swapLength
                                  << " years long, past the longest swap tenor of the engine's volatility structure, "
                                  << volatility.maxSwapTenor() << ", which does not extrapolate");
    // The volatility is read at the strike already reduced by the spread correction, the same
    // strike that goes into Black's formula.
    return std::sqrt(volatility.blackVariance(exerciseDate, swapLength, strike));
}

Real BlackSwaption::value(Real stdDev) const {
    return blackFormula(type, strike, forward, stdDev, annuity, displacement);
}

Real BlackSwaption::stdDevDerivative(Real stdDev) const {
    return blackFormulaStdDevDerivative(strike, forward, stdDev, annuity, displacement);
}

Handle<SwaptionVolatilityStructure> flatSwaptionVolatility(const Handle<Quote>& volatility,
                                                           const DayCounter& dayCounter) {
    // Zero settlement days on a calendar without holidays put the reference date on the evaluation
    // date itself, even at a weekend.
    return Handle<SwaptionVolatilityStructure>(
        boost::make_shared<ConstantSwaptionVolatility>(0, NullCalendar(), Following, volatility, dayCounter));
}

BlackSwaptionEngine::BlackSwaptionEngine(const Handle<YieldTermStructure>& discountCurve,
                                         const Handle<SwaptionVolatilityStructure>& vol, Real displacement)
    : discountCurve_(discountCurve), vol_(vol), displacement_(displacement) {
    // Registering with both handles lets a change of curve or volatility reach whatever observes
    // this engine.
    registerWith(discountCurve_);
    registerWith(vol_);
}

BlackSwaptionEngine::BlackSwaptionEngine(const Handle<YieldTermStructure>& discountCurve, const Handle<Quote>& vol,
                                         const DayCounter& dayCounter, Real displacement)
    : BlackSwaptionEngine(discountCurve, flatSwaptionVolatility(vol, dayCounter), displacement) {}

void BlackSwaptionEngine::calculate() const {
    const BlackSwaption swaption(arguments_, discountCurve_, displacement_);
    const Real stdDev = swaption.stdDev(*vol_);
    results_.value = swaption.value(stdDev);
    // The vega follows from the chain rule: as the standard deviation is σ√T, its derivative is
    // multiplied by √T, which is 2 at four years to exercise, with T measured by the volatility
    // structure.
    results_.additionalResults() = {
        {"spreadCorrection", swaption.spreadCorrection},
        {"strike", swaption.strike},
        {"atmForward", swaption.forward},
        {"annuity", swaption.annuity},
        {"swapLength", swaption.swapLength},
        {"stdDev", stdDev},
        {"vega", std::sqrt(vol_->timeFromReference(swaption.exerciseDate)) * swaption.stdDevDerivative(stdDev)},
    };
}

} // namespace Zantor
