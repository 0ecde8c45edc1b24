// The value of a leg at a spread over a curve's zero rates, and the search for that spread.

#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/legvaluation.hpp"
#include "zt/math/solvers1d/brent.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/yield/spreadedcurves.hpp"

namespace Zantor {

namespace {

/// A leg's amounts and the zero rates at their dates, read once for all the trial spreads of a search.
class SpreadedLeg {
public:
    // Copies everything a trial spread needs, so neither `curve` nor `valuation` is kept after
    // construction and later changes to the curve are not seen.
    SpreadedLeg(const Leg& leg, const YieldTermStructure& curve, Compounding compounding, Frequency frequency,
                const detail::LegValuation& valuation)
        : dayCounter_(curve.dayCounter()), compounding_(compounding), frequency_(frequency) {
        // An empty leg returns before the curve is asked for anything. `npvPoint_` then keeps time
        // 0, whose discount is 1, and `npv` gives 0 / 1 = 0 for every spread.
        if (leg.empty())
            return;
        for (const auto& flow : leg)
            if (valuation.isPriced(*flow))
                flows_.push_back({flow->amount(), pointOf(curve, flow->date())});
        npvPoint_ = pointOf(curve, valuation.npvDate);
    }

    // Discounts each amount to the curve's reference date. With annual compounding, 105 due at
    // time 1 on a zero rate of 3% and a spread of 2% is worth 105 / 1.05 = 100.
    Real npv(Spread spread) const {
        Real total = 0.0;
        for (const Flow& flow : flows_)
            total += flow.amount * discount(flow.point, spread);
        // Dividing by the discount at the valuation date moves the total from the reference date
        // to that date. The same spread must apply here as to the flows.
        return total / discount(npvPoint_, spread);
    }

private:
    struct CurvePoint {
        Time time = 0.0;
        Rate zeroRate = 0.0;
    };
    struct Flow {
        Real amount;
        CurvePoint point;
    };

    // The zero rate is read in the compounding and frequency that `discount` later uses, because a
    // spread may only be added to a rate of the same convention. At time 0 no rate is asked of the
    // curve, and the stored 0 is not used.
    CurvePoint pointOf(const YieldTermStructure& curve, Date date) const {
        const Time time = curve.timeFromReference(date);
        return {time, time == 0.0 ? 0.0 : curve.zeroRate(time, compounding_, frequency_).rate()};
    }

    DiscountFactor discount(const CurvePoint& point, Spread spread) const {
        if (point.time == 0.0)
            return 1.0;
        const Real growth =
            InterestRate(point.zeroRate + spread, dayCounter_, compounding_, frequency_).compoundFactor(point.time);
        // A very negative spread can bring growth to zero or below: under simple compounding, a
        // total rate of -0.6 over 2 years gives 1 - 1.2 = -0.2. Failing here keeps a negative or
        // infinite discount out of the sum.
        ZT_REQUIRE(growth > 0.0, "positive compound factor required");
        return 1.0 / growth;
    }

    DayCounter dayCounter_;
    Compounding compounding_;
    Frequency frequency_;
    std::vector<Flow> flows_;
    CurvePoint npvPoint_;
};

/// `value` of the curve whose zero rates are `discountCurve`'s plus `zSpread`.
template <class Value>
Real onSpreadedCurve(const boost::shared_ptr<YieldTermStructure>& discountCurve, Spread zSpread,
                     Compounding compounding, Frequency frequency, const Value& value) {
    // The spreaded curve is a local object, so `value` must finish its work during the call and
    // keep no reference to it.
    ZeroSpreadedTermStructure spreaded(Handle<YieldTermStructure>(discountCurve), makeQuoteHandle(zSpread), compounding,
                                       frequency);
    // Gives the spreaded curve the base curve's own choice on extrapolation, so adding a spread
    // does not change which dates may be asked for.
    spreaded.enableExtrapolation(discountCurve->allowsExtrapolation());
    return value(spreaded);
}

} // namespace

Real CashFlows::npv(const Leg& leg, const boost::shared_ptr<YieldTermStructure>& discountCurve, Spread zSpread,
                    Compounding compounding, Frequency frequency, bool includeSettlementDateFlows, Date settlementDate,
                    Date npvDate) {
    // Passing a curve instead of a spread selects the overload that does the pricing, with the
    // settlement and valuation dates handed on unchanged.
    return onSpreadedCurve(discountCurve, zSpread, compounding, frequency, [&](const YieldTermStructure& spreaded) {
        return npv(leg, spreaded, includeSettlementDateFlows, settlementDate, npvDate);
    });
}

Real CashFlows::npv(const LegRecord& leg, const boost::shared_ptr<YieldTermStructure>& discountCurve, Spread zSpread,
                    Compounding compounding, Frequency frequency, bool includeSettlementDateFlows, Date settlementDate,
                    Date npvDate) {
    return onSpreadedCurve(discountCurve, zSpread, compounding, frequency, [&](const YieldTermStructure& spreaded) {
        return npv(leg, spreaded, includeSettlementDateFlows, settlementDate, npvDate);
    });
}

// Finds the spread at which the leg is worth `npv`, which here is the target value and not the
// function of that name. In the example of 105 due at time 1 on a 3% zero rate, a target of 100
// gives a spread of 0.02.
Spread CashFlows::zSpread(const Leg& leg, Real npv, const boost::shared_ptr<YieldTermStructure>& discountCurve,
                          Compounding compounding, Frequency frequency, bool includeSettlementDateFlows,
                          Date settlementDate, Date npvDate, Real accuracy, Size maxIterations, Spread guess) {
    // Built first because the `SpreadedLeg` constructor takes from it which flows count and the
    // date the value refers to.
    const detail::LegValuation valuation(includeSettlementDateFlows, settlementDate, npvDate);
    const SpreadedLeg spreaded(leg, *discountCurve, compounding, frequency, valuation);
    Brent solver;
    solver.setMaxEvaluations(maxIterations);
    return solver.solve([&](Spread spread) { return npv - spreaded.npv(spread); }, accuracy, guess, 0.01);
}

} // namespace Zantor
