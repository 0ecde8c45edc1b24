#pragma once

#include "zt/instruments/capfloor.hpp"

namespace Zantor {

class DayCounter;
class OptionletVolatilityStructure;
class Quote;

/// Values each optionlet by the displaced Black formula, at the volatility of its fixing date and strike. One that has
/// fixed is worth its intrinsic value, and one paid by the curve's reference date nothing. One struck at or below
/// −displacement, on a forward above it, is sure: a caplet is worth its forward less its strike, discounted, a floorlet
/// nothing, with no vega and no volatility asked (its standard deviation reads 0). Under a negative gearing a cap is
/// puts on the fixing and a floor calls. Nominals must be positive.
///
/// The additional results are "vega", per unit of volatility, and, as vectors of reals, "optionletsPrice",
/// "optionletsVega", "optionletsAtmForward" and (but for a collar) "optionletsStdDev".
class BlackCapFloorEngine : public CapFloor::engine {
public:
    BlackCapFloorEngine(const Handle<YieldTermStructure>& discountCurve,
                        const Handle<OptionletVolatilityStructure>& volatility, Real displacement = 0.0);
    /// A flat volatility, with time measured from the evaluation date.
    BlackCapFloorEngine(const Handle<YieldTermStructure>& discountCurve, const Handle<Quote>& volatility,
                        const DayCounter& dayCounter, Real displacement = 0.0);
    BlackCapFloorEngine(const Handle<YieldTermStructure>& discountCurve, Volatility volatility,
                        const DayCounter& dayCounter, Real displacement = 0.0);

    const Handle<YieldTermStructure>& discountCurve() const { return discountCurve_; }

    void calculate() const override;

private:
    Handle<YieldTermStructure> discountCurve_;
    Handle<OptionletVolatilityStructure> volatility_;
    Real displacement_;
};

} // namespace Zantor
