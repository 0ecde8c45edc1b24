// The value and the risk of a leg at a flat yield, and the search for that yield.

#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/coupon.hpp"
#include "zt/cashflows/legkernel.hpp"
#include "zt/cashflows/legrecord.hpp"
#include "zt/cashflows/legvaluation.hpp"
#include "zt/errors.hpp"
#include "zt/math/solvers1d/newton.hpp"

#include <algorithm>

namespace Zantor {

namespace {

using detail::LegValuation;

/// An alive flow and the stretch of time that leads up to it from the one before in date order (from the NPV date, for
/// the first).
struct Step {
    Date from;
    Date to;
    Time length;
    Real amount; ///< 0 when the flow trades ex-coupon.
};

using Steps = std::vector<Step>;

/// The walk goes through the flows by date, flows of one date in the leg's order, so that a leg is worth what its flows
/// are however they are listed.
Steps stepsOf(const Leg& leg, const DayCounter& dayCounter, const LegValuation& valuation) {
    std::vector<const CashFlow*> alive;
    alive.reserve(leg.size());
    for (const auto& flow : leg)
        if (valuation.isAlive(*flow))
            alive.push_back(flow.get());
    if (!std::ranges::is_sorted(alive, {}, &CashFlow::date))
        std::ranges::stable_sort(alive, {}, &CashFlow::date);

    Steps steps;
    steps.reserve(alive.size());
    Date from = valuation.npvDate;
    for (const CashFlow* flow : alive) {
        const Real amount = flow->isExCoupon(valuation.settlementDate) ? 0.0 : flow->amount();
        const Date to = flow->date();
        const Coupon* coupon = flow->asCoupon();
        const Time length =
            coupon ? dayCounter.yearFraction(from, to, coupon->referencePeriodStart(), coupon->referencePeriodEnd())
                   : dayCounter.yearFraction(from, to, from == valuation.npvDate ? to - 1 * Years : from, to);
        steps.push_back({from, to, length, amount});
        from = to;
    }
    return steps;
}

/// The discount factor B over some time at the yield y, with −B′(y)/B and B″(y)/B.
struct Discounting {
    DiscountFactor factor;
    Time duration;
    Real convexity;
};

Discounting discountingAt(const InterestRate& yield, Time t) {
    const DiscountFactor factor = yield.discountFactor(t);
    if (yield.compounding() == Continuous)
        return {factor, t, t * t};

    const auto perYear = static_cast<Real>(yield.frequency());
    if (yield.compounding() == Simple || (yield.compounding() == SimpleThenCompounded && t <= 1.0 / perYear))
        return {factor, t * factor, 2.0 * t * t * factor * factor};

    const Real growth = 1.0 + yield.rate() / perYear;
    return {factor, t / growth, t * (t + 1.0 / perYear) / (growth * growth)};
}

struct PresentValue {
    Real value = 0.0;
    Real slope = 0.0; ///< With respect to the yield.
};

/// Compounds step by step.
PresentValue presentValue(const Steps& steps, const InterestRate& yield) {
    PresentValue total;
    DiscountFactor discount = 1.0;
    Time duration = 0.0;
    for (const Step& step : steps) {
        ZT_REQUIRE(step.from <= step.to, "d1 (" << step.from << ") later than d2 (" << step.to << ")");
        const Discounting overStep = discountingAt(yield, step.length);
        discount *= overStep.factor;
        duration += overStep.duration;
        total.value += step.amount * discount;
        total.slope -= step.amount * discount * duration;
    }
    return total;
}

/// Means over the flows, weighted by their present values.
struct YieldRisk {
    Time simpleDuration = 0.0;
    Time modifiedDuration = 0.0;
    Real convexity = 0.0;
};

/// Compounds over the whole time to each flow.
YieldRisk yieldRisk(const Steps& steps, const InterestRate& yield) {
    YieldRisk sums;
    Real total = 0.0;
    Time t = 0.0;
    for (const Step& step : steps) {
        t += step.length;
        const Discounting toFlow = discountingAt(yield, t);
        const Real value = step.amount * toFlow.factor;
        total += value;
        sums.simpleDuration += value * t;
        sums.modifiedDuration += value * toFlow.duration;
        sums.convexity += value * toFlow.convexity;
    }
    if (total == 0.0)
        return {};
    return {sums.simpleDuration / total, sums.modifiedDuration / total, sums.convexity / total};
}

/// By Descartes' rule of signs there is no yield unless the price paid and the flows received change sign somewhere.
bool changesSign(const Steps& steps, Real price) {
    const bool receives = price < 0.0 || std::ranges::any_of(steps, [](const Step& s) { return s.amount > 0.0; });
    const bool pays = price > 0.0 || std::ranges::any_of(steps, [](const Step& s) { return s.amount < 0.0; });
    return receives && pays;
}

/// The price less the present value, as a function of the yield.
class IrrFinder {
public:
    IrrFinder(Steps steps, Real price, DayCounter dayCounter, Compounding compounding, Frequency frequency)
        : steps_(std::move(steps)), price_(price), dayCounter_(std::move(dayCounter)), compounding_(compounding),
          frequency_(frequency) {
        ZT_REQUIRE(changesSign(steps_, price_),
                   "the given cash flows cannot result in the given market price due to their sign");
    }

    Real operator()(Rate yield) {
        last_ = presentValue(steps_, InterestRate(yield, dayCounter_, compounding_, frequency_));
        return price_ - last_.value;
    }

    /// The solver asks for it only at the yield it has just tried.
    Real derivative(Rate) const { return -last_.slope; }

private:
    Steps steps_;
    Real price_;
    DayCounter dayCounter_;
    Compounding compounding_;
    Frequency frequency_;
    PresentValue last_;
};

/// The discount factors at a flat yield from the settlement date on, each the one that a flat curve of that yield from
/// that date gives, to the bit, and failing as it does: the yield's conventions when it is built, a date before the
/// settlement date when it is asked.
class FlatDiscounts {
public:
    FlatDiscounts(const InterestRate& yield, Date settlementDate)
        : yield_(yield), referenceDate_(orEvaluationDate(settlementDate)) {
        InterestRate::check(yield.rate(), yield.compounding(), yield.frequency(), "rate");
    }

    DiscountFactor operator()(Date date) const {
        const Time t = yield_.dayCounter().yearFraction(referenceDate_, date);
        ZT_REQUIRE(t >= 0.0, "negative time (" << t << ") given");
        return yield_.discountFactor(t);
    }

private:
    const InterestRate& yield_;
    Date referenceDate_;
};

/// The basis point sensitivity of the `count` flows `flowAt(i)` at a flat yield, flow by flow as on the flat curve of
/// the yield from the settlement date.
template <class FlowAt>
Real basisPointAt(Size count, const FlowAt& flowAt, const InterestRate& yield, bool includeSettlementDateFlows,
                  Date settlementDate, Date npvDate) {
    const FlatDiscounts discount(yield, settlementDate);
    if (count == 0)
        return 0.0;
    const LegValuation valuation(includeSettlementDateFlows, settlementDate, npvDate);
    const Real annuity = flowByFlowSums<LegSum::Annuity>(count, flowAt, discount, valuation).annuity;
    return basisPoint * annuity / discount(valuation.npvDate);
}

} // namespace

Real CashFlows::npv(const Leg& leg, const InterestRate& yield, bool includeSettlementDateFlows, Date settlementDate,
                    Date npvDate) {
    return presentValue(stepsOf(leg, yield.dayCounter(), {includeSettlementDateFlows, settlementDate, npvDate}), yield)
        .value;
}

Real CashFlows::bps(const Leg& leg, const InterestRate& yield, bool includeSettlementDateFlows, Date settlementDate,
                    Date npvDate) {
    return basisPointAt(
        leg.size(), [&](Size i) -> const CashFlow& { return *leg[i]; }, yield, includeSettlementDateFlows,
        settlementDate, npvDate);
}

Real CashFlows::bps(const LegRecord& leg, const InterestRate& yield, bool includeSettlementDateFlows,
                    Date settlementDate, Date npvDate) {
    leg.requireCurrent();
    return basisPointAt(
        leg.size(), [&](Size i) -> const CashFlow& { return leg.flow(i); }, yield, includeSettlementDateFlows,
        settlementDate, npvDate);
}

Time CashFlows::duration(const Leg& leg, const InterestRate& yield, Duration::Type type,
                         bool includeSettlementDateFlows, Date settlementDate, Date npvDate) {
    if (leg.empty())
        return 0.0;
    ZT_REQUIRE(type != Duration::Macaulay || yield.compounding() == Compounded, "compounded rate required");
    const YieldRisk risk =
        yieldRisk(stepsOf(leg, yield.dayCounter(), {includeSettlementDateFlows, settlementDate, npvDate}), yield);
    switch (type) {
    case Duration::Simple: return risk.simpleDuration;
    case Duration::Macaulay: return (1.0 + yield.rate() / static_cast<Real>(yield.frequency())) * risk.modifiedDuration;
    case Duration::Modified: return risk.modifiedDuration;
    }
    ZT_FAIL("unknown duration type");
}

Real CashFlows::convexity(const Leg& leg, const InterestRate& yield, bool includeSettlementDateFlows,
                          Date settlementDate, Date npvDate) {
    return yieldRisk(stepsOf(leg, yield.dayCounter(), {includeSettlementDateFlows, settlementDate, npvDate}), yield)
        .convexity;
}

Real CashFlows::basisPointValue(const Leg& leg, const InterestRate& yield, bool includeSettlementDateFlows,
                                Date settlementDate, Date npvDate) {
    const Steps steps = stepsOf(leg, yield.dayCounter(), {includeSettlementDateFlows, settlementDate, npvDate});
    const Real value = presentValue(steps, yield).value;
    const YieldRisk risk = yieldRisk(steps, yield);
    const Real delta = -risk.modifiedDuration * value;
    const Real gamma = risk.convexity / 100.0 * value;
    return delta * basisPoint + 0.5 * gamma * basisPoint * basisPoint;
}

Real CashFlows::yieldValueBasisPoint(const Leg& leg, const InterestRate& yield, bool includeSettlementDateFlows,
                                     Date settlementDate, Date npvDate) {
    if (leg.empty())
        return 0.0;
    const Steps steps = stepsOf(leg, yield.dayCounter(), {includeSettlementDateFlows, settlementDate, npvDate});
    const Real value = presentValue(steps, yield).value;
    const Real delta = -yieldRisk(steps, yield).modifiedDuration * value;
    ZT_REQUIRE(delta != 0.0, "result not available");
    return 0.01 / delta;
}

Rate CashFlows::yield(const Leg& leg, Real npv, const DayCounter& dayCounter, Compounding compounding,
                      Frequency frequency, bool includeSettlementDateFlows, Date settlementDate, Date npvDate,
                      Real accuracy, Size maxIterations, Rate guess) {
    IrrFinder finder(stepsOf(leg, dayCounter, {includeSettlementDateFlows, settlementDate, npvDate}), npv, dayCounter,
                     compounding, frequency);
    NewtonSafe solver;
    solver.setMaxEvaluations(maxIterations);
    return solver.solve(finder, accuracy, guess, guess == 0.0 ? 0.001 : guess / 10.0);
}

} // namespace Zantor
