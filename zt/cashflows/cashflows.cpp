// The dates and payments of a leg, and its value on a curve.

#include "zt/cashflows/cashflows.hpp"

#include "zt/cashflows/legkernel.hpp"
#include "zt/cashflows/legrecord.hpp"
#include "zt/cashflows/legvaluation.hpp"
#include "zt/errors.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <functional>
#include <iterator>

namespace Zantor {

namespace {

using detail::LegValuation;

/// The flows paid on one date, in the order of the walk that found them; a payment holds a flow or two.
using Payment = boost::container::small_vector<const CashFlow*, 4>;

/// The flow at `first` and every later one of the walk with its date; in a sorted leg these follow it.
template <class Iterator>
Payment paymentAt(Iterator first, Iterator end) {
    // Stays empty when `first` is `end`, which covers an empty leg as well as one where no flow
    // was found. It holds plain pointers, so the leg must outlive it.
    Payment payment;
    if (first == end)
        return payment;
    const Date date = (*first)->date();
    // The walk goes on past flows of other dates, since an unsorted leg may list more flows of
    // this date further on. Flows before `first` are not looked at, so `first` has to be the first
    // of its date in the walk, as `firstByDate` gives it.
    for (auto flow = first; flow != end; ++flow)
        if ((*flow)->date() == date)
            payment.push_back(flow->get());
    return payment;
}

/// The first flow of the walk from `begin` to `end` that `counts`, of the date that `comesFirst` prefers among those
/// of the flows that count, so that an unsorted leg answers as the same flows sorted. In a sorted leg no flow after
/// the first that counts comes first, and none is asked whether it counts.
template <class Iterator, class Counts, class ComesFirst>
Iterator firstByDate(Iterator begin, Iterator end, const Counts& counts, const ComesFirst& comesFirst) {
    // Finds some flow that counts, whatever its date; the loop below then improves on it.
    Iterator found = std::find_if(begin, end, [&](const auto& flow) { return counts(*flow); });
    if (found == end)
        return found;
    // Dates are compared before `counts` is asked, but both tests are needed. Take flows of 1
    // December, 1 March and 1 September, and the next one after 1 June: December is found first,
    // March is earlier but has occurred, and September replaces December. `comesFirst` must be
    // strict, so that of two flows with one date the first in the walk stays.
    for (Iterator flow = std::next(found); flow != end; ++flow)
        if (comesFirst((*flow)->date(), (*found)->date()) && counts(**flow))
            found = flow;
    return found;
}

// Walks the leg backwards, so the flows of the payment come out in the reverse of the leg's order.
// The end of the walk must be `rend()`, to match the iterator that `previousCashFlow` returns.
auto previousPayment(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return paymentAt(CashFlows::previousCashFlow(leg, includeSettlementDateFlows, settlementDate), leg.rend());
}

// Walks forwards, so the payment keeps the leg's order, on which `nextCoupon` relies to give the
// first listed coupon.
auto nextPayment(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return paymentAt(CashFlows::nextCashFlow(leg, includeSettlementDateFlows, settlementDate), leg.end());
}

// Any flow would do, as a payment holds flows of one date only; an empty payment has no front and
// gives the null date.
Date dateOf(const Payment& payment) {
    return payment.empty() ? Date() : payment.front()->date();
}

// Takes in every flow of the payment, whether it accrues or not: a coupon of 25 paid with a
// redemption of 1000 gives 1025.
Real amountOf(const Payment& payment) {
    Real sum = 0.0;
    for (const auto& flow : payment)
        sum += flow->amount();
    return sum;
}

// Rates add up only on a common basis: 3% and 0.5% on the same nominal over the same period pay
// what 3.5% pays, which fails once the nominals differ. The comparison is exact, with no
// tolerance.
bool accrueAlike(const Coupon& a, const Coupon& b) {
    return a.nominal() == b.nominal() && a.accrualPeriod() == b.accrualPeriod() && a.dayCounter() == b.dayCounter();
}

// The sum of the coupon rates in a payment. Flows that do not accrue are passed over, so a
// redemption paid with the last coupon does not disturb its rate.
Rate aggregateRate(const Payment& payment) {
    const Coupon* first = nullptr;
    Rate sum = 0.0;
    for (const auto& flow : payment) {
        const Coupon* coupon = flow->asCoupon();
        if (!coupon)
            continue;
        // Comparing with the first coupon is enough to make them all agree, since the test is one
        // of equality.
        if (first)
            ZT_REQUIRE(accrueAlike(*first, *coupon), "cannot aggregate two different coupons on " << dateOf(payment));
        else
            first = coupon;
        sum += coupon->rate();
    }
    // An empty payment passes and gives 0, while one that holds flows but no coupon, such as a
    // redemption on its own, fails.
    ZT_REQUIRE(first || payment.empty(), "no coupon paid at cashflow date " << dateOf(payment));
    return sum;
}

// Looks at the next payment alone: if that holds no coupon the answer is null, even when later
// payments hold some. The pointer is borrowed from the leg, not from the temporary payment, and so
// stays good after the return.
const Coupon* nextCoupon(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    for (const auto& flow : nextPayment(leg, includeSettlementDateFlows, settlementDate))
        if (const Coupon* coupon = flow->asCoupon())
            return coupon;
    return nullptr;
}

using Sum = LegSum;

/// The rate that the coupons of a leg whose sums are `sums` would pay for the leg to be worth `targetNpv` at `npvDate`,
/// or what it is worth now where none is given.
Rate atmRateOf(const DiscountedSums& sums, const YieldTermStructure& discountCurve, Date npvDate, Real targetNpv) {
    // The sums are not yet divided by the factor at the NPV date, so a given target is multiplied
    // by it to stand on the same footing. With a target of 100, a factor of 0.98, a `nonSensNPV`
    // of 8 and an annuity of 1800, the coupons must bring 98 - 8 = 90, which takes a rate of 90 /
    // 1800 = 5%.
    const Real target = targetNpv == nullReal ? sums.value : targetNpv * discountCurve.discount(npvDate);
    const Real couponValue = target - sums.nonSensNPV;
    // Must come before the check of the annuity: where nothing is left for the coupons to pay, the
    // rate is 0 even if the annuity is 0 too, and the division would have no meaning.
    if (couponValue == 0.0)
        return 0.0;
    ZT_REQUIRE(sums.annuity != 0.0, "null bps: impossible atm rate");
    return couponValue / sums.annuity;
}

/// The sums over a leg's flows, asked one by one.
template <Sum wanted>
DiscountedSums sumsOf(const Leg& leg, const YieldTermStructure& discountCurve, const LegValuation& valuation) {
    // The overload follows from the type of the leg, so the templates below are the same text for
    // both forms. A caller may read only the sums that its `wanted` asks for.
    return flowByFlowSums<wanted>(leg, discountCurve, valuation);
}

/// The same by the kernel of the record's shape, to the same bits.
template <Sum wanted>
DiscountedSums sumsOf(const LegRecord& leg, const YieldTermStructure& discountCurve, const LegValuation& valuation) {
    return discountedSums<wanted>(leg, discountCurve, valuation);
}

/// A leg's flows are always current; a record fails once a coupon has taken another pricer.
void requireCurrent(const Leg&) {}
// Overloads the empty form above, so that the templates can make the check without knowing which
// form of leg they hold.
void requireCurrent(const LegRecord& leg) {
    leg.requireCurrent();
}

// The valuations on a curve, each written once for a leg's flows (`Leg`) and its record (`LegRecord`).

template <class Flows>
Real npvOn(const Flows& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
           Date settlementDate, Date npvDate) {
    // Comes before the test for an empty leg, so that a record out of date fails before anything
    // is read from it.
    requireCurrent(leg);
    if (leg.empty())
        return 0.0;
    // From here on the NPV date is read from `valuation`, since the argument may be null.
    const LegValuation valuation(includeSettlementDateFlows, settlementDate, npvDate);
    const Real value = sumsOf<Sum::Value>(leg, discountCurve, valuation).value;
    // Moves the value to the NPV date: a sum of 98 with a factor of 0.98 there is worth 100.
    return value / discountCurve.discount(valuation.npvDate);
}

template <class Flows>
Real bpsOn(const Flows& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
           Date settlementDate, Date npvDate) {
    requireCurrent(leg);
    if (leg.empty())
        return 0.0;
    const LegValuation valuation(includeSettlementDateFlows, settlementDate, npvDate);
    const Real annuity = sumsOf<Sum::Annuity>(leg, discountCurve, valuation).annuity;
    // The annuity is what a rate of 1 would be worth, so it is scaled to a basis point: 4,500,000
    // gives 450, and with a factor of 0.9 at the NPV date, 500.
    return basisPoint * annuity / discountCurve.discount(valuation.npvDate);
}

/// `knownNpvDateDiscount`, where not null, is the curve's factor at the NPV date, which is then not asked for; a leg
/// `foundCurrent` is not checked again.
template <class Flows>
void npvbpsOn(const Flows& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
              Date settlementDate, Date npvDate, Real& npv, Real& bps, DiscountFactor knownNpvDateDiscount,
              bool foundCurrent) {
    if (!foundCurrent)
        requireCurrent(leg);
    // Both results are set before the first return, so an empty leg leaves zeros in the caller's
    // variables and not their old values.
    npv = bps = 0.0;
    if (leg.empty())
        return;
    const LegValuation valuation(includeSettlementDateFlows, settlementDate, npvDate);
    const DiscountedSums sums = sumsOf<Sum::Both>(leg, discountCurve, valuation);
    // `nullReal` marks a factor that was not given. One that is given is used as it stands, so it
    // must belong to this curve and to the NPV date of this valuation.
    const DiscountFactor npvDateDiscount =
        knownNpvDateDiscount != nullReal ? knownNpvDateDiscount : discountCurve.discount(valuation.npvDate);
    npv = sums.value / npvDateDiscount;
    // The operations stand in the same order as in `bpsOn`; a change to one alone could part the
    // last bits of the two figures.
    bps = basisPoint * sums.annuity / npvDateDiscount;
}

template <class Flows>
Rate atmRateOn(const Flows& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
               Date settlementDate, Date npvDate, Real targetNpv) {
    // Unlike the valuations above, this has no early return for an empty leg; what happens when
    // the sums are zero is left to `atmRateOf`.
    requireCurrent(leg);
    const LegValuation valuation(includeSettlementDateFlows, settlementDate, npvDate);
    const DiscountedSums sums = sumsOf<Sum::Both>(leg, discountCurve, valuation);
    // Passes the sums on undivided: without a target the factor at the NPV date would cancel out
    // of the rate, and with one `atmRateOf` applies it to the target.
    return atmRateOf(sums, discountCurve, valuation.npvDate, targetNpv);
}

} // namespace

Date CashFlows::startDate(const Leg& leg) {
    ZT_REQUIRE(!leg.empty(), "empty leg");
    // Starts from the largest date, so that the first flow replaces it; the check above keeps this
    // value from being returned for an empty leg.
    Date start = Date::maxDate();
    for (const auto& flow : leg) {
        const Coupon* coupon = flow->asCoupon();
        start = std::min(start, coupon ? coupon->accrualStartDate() : flow->date());
    }
    return start;
}

Date CashFlows::maturityDate(const Leg& leg) {
    ZT_REQUIRE(!leg.empty(), "empty leg");
    Date maturity = Date::minDate();
    for (const auto& flow : leg) {
        const Coupon* coupon = flow->asCoupon();
        // The accrual end may lie before the payment. A coupon that accrues to 15 June and is paid
        // on 17 June gives 15 June; with a redemption on 17 June in the leg the answer is 17 June.
        maturity = std::max(maturity, coupon ? coupon->accrualEndDate() : flow->date());
    }
    return maturity;
}

Date CashFlows::latestDateRead(const Leg& leg) {
    ZT_REQUIRE(!leg.empty(), "empty leg");
    Date latest = Date::minDate();
    // Asks every flow and not just the last, as the order of the leg is not checked here.
    for (const auto& flow : leg)
        latest = std::max(latest, flow->latestDateRead());
    return latest;
}

bool CashFlows::isExpired(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const LegValuation valuation(includeSettlementDateFlows, settlementDate);
    // Goes from the back because in a sorted leg the last flow is the last to die, so a leg still
    // alive is mostly settled by one question. An empty leg counts as expired.
    return std::none_of(leg.rbegin(), leg.rend(), [&](const auto& flow) { return valuation.isAlive(*flow); });
}

Leg::const_reverse_iterator CashFlows::previousCashFlow(const Leg& leg, bool includeSettlementDateFlows,
                                                        Date settlementDate) {
    const LegValuation valuation(includeSettlementDateFlows, settlementDate);
    // The backward walk and `greater` belong together: the latest date wins, and among flows of
    // that date the one listed last, being met first.
    return firstByDate(
        leg.rbegin(), leg.rend(), [&](const CashFlow& flow) { return !valuation.isAlive(flow); }, std::greater<>());
}

Leg::const_iterator CashFlows::nextCashFlow(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const LegValuation valuation(includeSettlementDateFlows, settlementDate);
    // The mirror image of `previousCashFlow`: a forward walk with `less`, so the earliest live
    // date wins and, within it, the flow listed first.
    return firstByDate(
        leg.begin(), leg.end(), [&](const CashFlow& flow) { return valuation.isAlive(flow); }, std::less<>());
}

Date CashFlows::previousCashFlowDate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return dateOf(previousPayment(leg, includeSettlementDateFlows, settlementDate));
}

Date CashFlows::nextCashFlowDate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return dateOf(nextPayment(leg, includeSettlementDateFlows, settlementDate));
}

Real CashFlows::previousCashFlowAmount(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return amountOf(previousPayment(leg, includeSettlementDateFlows, settlementDate));
}

Real CashFlows::nextCashFlowAmount(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return amountOf(nextPayment(leg, includeSettlementDateFlows, settlementDate));
}

Rate CashFlows::previousCouponRate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return aggregateRate(previousPayment(leg, includeSettlementDateFlows, settlementDate));
}

Rate CashFlows::nextCouponRate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return aggregateRate(nextPayment(leg, includeSettlementDateFlows, settlementDate));
}

Real CashFlows::nominal(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->nominal() : 0.0;
}

Date CashFlows::accrualStartDate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->accrualStartDate() : Date();
}

Date CashFlows::accrualEndDate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->accrualEndDate() : Date();
}

Date CashFlows::referencePeriodStart(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->referencePeriodStart() : Date();
}

Date CashFlows::referencePeriodEnd(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->referencePeriodEnd() : Date();
}

Time CashFlows::accrualPeriod(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->accrualPeriod() : 0.0;
}

Integer CashFlows::accrualDays(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->accrualDays() : 0;
}

Time CashFlows::accruedPeriod(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    // `nextCoupon` resolves a null settlement date for its own search only, so it is resolved
    // again here before the coupon is asked.
    return coupon ? coupon->accruedPeriod(orEvaluationDate(settlementDate)) : 0.0;
}

Integer CashFlows::accruedDays(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->accruedDays(orEvaluationDate(settlementDate)) : 0;
}

Real CashFlows::accruedAmount(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    Real sum = 0.0;
    // Goes through the whole payment instead of calling `nextCoupon`, so that coupons paid
    // together are all counted: 12 and 3 accrued give 15.
    for (const auto& flow : nextPayment(leg, includeSettlementDateFlows, settlementDate))
        if (const Coupon* coupon = flow->asCoupon())
            sum += coupon->accruedAmount(orEvaluationDate(settlementDate));
    return sum;
}

Real CashFlows::npv(const Leg& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                    Date settlementDate, Date npvDate) {
    return npvOn(leg, discountCurve, includeSettlementDateFlows, settlementDate, npvDate);
}

Real CashFlows::npv(const LegRecord& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                    Date settlementDate, Date npvDate) {
    return npvOn(leg, discountCurve, includeSettlementDateFlows, settlementDate, npvDate);
}

Real CashFlows::bps(const Leg& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                    Date settlementDate, Date npvDate) {
    return bpsOn(leg, discountCurve, includeSettlementDateFlows, settlementDate, npvDate);
}

Real CashFlows::bps(const LegRecord& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                    Date settlementDate, Date npvDate) {
    return bpsOn(leg, discountCurve, includeSettlementDateFlows, settlementDate, npvDate);
}

void CashFlows::npvbps(const Leg& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                       Date settlementDate, Date npvDate, Real& npv, Real& bps) {
    // No factor is handed on, so the curve is asked for it; the final flag makes no difference for
    // a leg of flows, whose check is empty.
    npvbpsOn(leg, discountCurve, includeSettlementDateFlows, settlementDate, npvDate, npv, bps, nullReal, false);
}

void CashFlows::npvbps(const LegRecord& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                       Date settlementDate, Date npvDate, Real& npv, Real& bps, DiscountFactor npvDateDiscount) {
    npvbpsOn(leg, discountCurve, includeSettlementDateFlows, settlementDate, npvDate, npv, bps, npvDateDiscount, false);
}

CashFlows::NpvAndBps CashFlows::npvAndBps(const LegRecord& leg, const YieldTermStructure& discountCurve,
                                          bool includeSettlementDateFlows, Date settlementDate, Date npvDate,
                                          DiscountFactor npvDateDiscount, bool foundCurrent) {
    // Left without values here, which is sound only because `npvbpsOn` sets both members before it
    // reads the leg or returns.
    NpvAndBps figures;
    npvbpsOn(leg, discountCurve, includeSettlementDateFlows, settlementDate, npvDate, figures.npv, figures.bps,
             npvDateDiscount, foundCurrent);
    return figures;
}

Rate CashFlows::atmRate(const Leg& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                        Date settlementDate, Date npvDate, Real targetNpv) {
    return atmRateOn(leg, discountCurve, includeSettlementDateFlows, settlementDate, npvDate, targetNpv);
}

Rate CashFlows::atmRate(const LegRecord& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                        Date settlementDate, Date npvDate, Real targetNpv) {
    return atmRateOn(leg, discountCurve, includeSettlementDateFlows, settlementDate, npvDate, targetNpv);
}

} // namespace Zantor
