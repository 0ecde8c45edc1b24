#pragma once

#include "zt/instruments/swaption.hpp"
#include "zt/quotes/quote.hpp"

namespace Zantor {

class SwaptionVolatilityStructure;

/// A swaption as an option on the forward swap rate: all that Black's formula needs but the volatility.
/// Any exercise counts as a European one on its first date.
struct BlackSwaption {
    BlackSwaption(const Swaption::arguments& terms, const Handle<YieldTermStructure>& discountCurve, Real displacement);

    /// σ√T, for a swap that runs from the exercise to its last floating payment.
    Real stdDev(const SwaptionVolatilityStructure& volatility) const;
    Real value(Real stdDev) const;
    Real stdDevDerivative(Real stdDev) const;

    Option::Type type;
    Date exerciseDate;
    Time swapLength;
    /// The fixed rate that is worth as much as the floating leg's spread; it is taken off both strike and forward.
    Spread spreadCorrection;
    Rate strike;
    Rate forward;
    /// For cash settlement the fixed leg is discounted at the forward, compounded annually, from the curve's
    /// reference date on.
    Real annuity;
    Real displacement;
};

/// The structure of one volatility quote, with time measured from the evaluation date.
Handle<SwaptionVolatilityStructure> flatSwaptionVolatility(const Handle<Quote>& volatility,
                                                           const DayCounter& dayCounter);

/// Prices swaptions by Black's formula. Additional results: "spreadCorrection", "strike", "atmForward", "annuity",
/// "swapLength", "stdDev" and "vega", which is per unit of volatility.
class BlackSwaptionEngine : public GenericEngine<Swaption::arguments, Instrument::results> {
public:
    BlackSwaptionEngine(const Handle<YieldTermStructure>& discountCurve, const Handle<SwaptionVolatilityStructure>& vol,
                        Real displacement = 0.0);
    BlackSwaptionEngine(const Handle<YieldTermStructure>& discountCurve, const Handle<Quote>& vol,
                        const DayCounter& dayCounter, Real displacement = 0.0);

    void calculate() const override;

private:
    Handle<YieldTermStructure> discountCurve_;
    Handle<SwaptionVolatilityStructure> vol_;
    Real displacement_;
};

} // namespace Zantor
