#pragma once

#include "zt/cashflows/cashflow.hpp"
#include "zt/interestrate.hpp"

namespace Zantor {

class LegRecord;
class YieldTermStructure;

struct Duration {
    enum Type : Integer { Simple, Macaulay, Modified };
};

/// Questions about a leg, which is never sorted here: "next" and "previous" go by date, flows of one date in the leg's
/// order, so that a leg left unsorted answers as the same flows sorted.
///
/// A flow is alive unless it has occurred at `settlementDate`; one due on that very date is alive if
/// `includeSettlementDateFlows` is set (see `CashFlow::hasOccurred`). Valuations leave out flows that trade ex-coupon,
/// and give values as of `npvDate`. A null settlement date is the evaluation date, a null NPV date the settlement date.
class CashFlows {
public:
    CashFlows() = delete;

    /// The first accrual start and the last accrual end; a flow that does not accrue counts with its payment date.
    /// Both fail for an empty leg.
    static Date startDate(const Leg& leg);
    static Date maturityDate(const Leg& leg);
    /// The latest date at which a valuation of the leg reads a curve, the latest of its flows'
    /// (`CashFlow::latestDateRead`): of its payments, and of the ends of the periods over which its Ibor coupons
    /// forecast and its overnight coupons compound, which may lie past them where the index keeps other business days
    /// than the leg. Along a leg laid out on one schedule both grow from flow to flow, so that its last flow reads
    /// latest. Fails for an empty leg.
    static Date latestDateRead(const Leg& leg);
    static bool isExpired(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());

    /// The last flow that has occurred (of the latest date among them, the last listed), or `rend()`.
    static Leg::const_reverse_iterator previousCashFlow(const Leg& leg, bool includeSettlementDateFlows,
                                                        Date settlementDate = Date());
    /// The first flow that is alive (of the earliest date among them, the first listed), or `end()`.
    static Leg::const_iterator nextCashFlow(const Leg& leg, bool includeSettlementDateFlows,
                                            Date settlementDate = Date());

    /// The previous and the next payment, that is, all flows due on its date. Amounts and rates are sums;
    /// the coupons whose rates are summed must agree in nominal, accrual period and day counter. Without such a
    /// payment the answer is the null date or 0.
    static Date previousCashFlowDate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());
    static Date nextCashFlowDate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());
    static Real previousCashFlowAmount(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());
    static Real nextCashFlowAmount(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());
    static Rate previousCouponRate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());
    static Rate nextCouponRate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());

    /// The first coupon of the next payment; the null date or 0 when it holds none.
    static Real nominal(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());
    static Date accrualStartDate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());
    static Date accrualEndDate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());
    static Date referencePeriodStart(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());
    static Date referencePeriodEnd(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());
    static Time accrualPeriod(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());
    static Integer accrualDays(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());
    static Time accruedPeriod(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());
    static Integer accruedDays(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());
    /// Summed over all coupons of the next payment.
    static Real accruedAmount(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate = Date());

    // On a curve.

    static Real npv(const Leg& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                    Date settlementDate = Date(), Date npvDate = Date());
    /// The value of one more basis point on every coupon's rate. It needs no amounts, hence no fixings and no pricers.
    static Real bps(const Leg& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                    Date settlementDate = Date(), Date npvDate = Date());
    /// Both figures from one pass.
    static void npvbps(const Leg& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                       Date settlementDate, Date npvDate, Real& npv, Real& bps);
    /// The same for the leg that a record describes, which a caller that values one leg again and again keeps (see
    /// `KeptLegRecord`); the forms that take a leg value it flow by flow, to the same bits, and make no record. Fail
    /// for a record that is no longer current.
    static Real npv(const LegRecord& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                    Date settlementDate = Date(), Date npvDate = Date());
    static Real bps(const LegRecord& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                    Date settlementDate = Date(), Date npvDate = Date());
    /// A caller that has the curve's factor at `npvDate`, which is then not null, gives it as `npvDateDiscount`.
    static void npvbps(const LegRecord& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                       Date settlementDate, Date npvDate, Real& npv, Real& bps,
                       DiscountFactor npvDateDiscount = nullReal);
    /// What `npvAndBps` gives.
    struct NpvAndBps {
        Real npv;
        Real bps;
    };
    /// The same figures for an engine that values legs one after another, given the curve's factor at `npvDate`, and
    /// given `foundCurrent` where it found the record current a moment before, as a swap does in handing its legs to
    /// its engine: the record is then not asked again. The figures come back in registers, where the references of
    /// `npvbps` are written and read again.
    static NpvAndBps npvAndBps(const LegRecord& leg, const YieldTermStructure& discountCurve,
                               bool includeSettlementDateFlows, Date settlementDate, Date npvDate,
                               DiscountFactor npvDateDiscount, bool foundCurrent);
    /// The one coupon rate that would give the leg the value `targetNpv`, or, if that is null, the value it has.
    static Rate atmRate(const Leg& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                        Date settlementDate = Date(), Date npvDate = Date(), Real targetNpv = nullReal);
    static Rate atmRate(const LegRecord& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                        Date settlementDate = Date(), Date npvDate = Date(), Real targetNpv = nullReal);

    // At a flat yield. An empty leg gives 0.

    /// Compounds from flow to flow, while duration and convexity compound over the whole time to each flow; the two
    /// differ for a simple yield only.
    static Real npv(const Leg& leg, const InterestRate& yield, bool includeSettlementDateFlows,
                    Date settlementDate = Date(), Date npvDate = Date());
    /// As on the flat curve of the yield from the settlement date, to the bit, with no curve made.
    static Real bps(const Leg& leg, const InterestRate& yield, bool includeSettlementDateFlows,
                    Date settlementDate = Date(), Date npvDate = Date());
    static Real bps(const LegRecord& leg, const InterestRate& yield, bool includeSettlementDateFlows,
                    Date settlementDate = Date(), Date npvDate = Date());
    /// In years; 0 for a worthless leg. Macaulay's needs a `Compounded` yield.
    static Time duration(const Leg& leg, const InterestRate& yield, Duration::Type type,
                         bool includeSettlementDateFlows, Date settlementDate = Date(), Date npvDate = Date());
    static Real convexity(const Leg& leg, const InterestRate& yield, bool includeSettlementDateFlows,
                          Date settlementDate = Date(), Date npvDate = Date());
    /// The change in value when the yield rises by a basis point. The second-order term takes the convexity as it is
    /// quoted, divided by 100.
    static Real basisPointValue(const Leg& leg, const InterestRate& yield, bool includeSettlementDateFlows,
                                Date settlementDate = Date(), Date npvDate = Date());
    /// The change in yield when the value rises by 0.01. Fails when the value does not depend on the yield.
    static Real yieldValueBasisPoint(const Leg& leg, const InterestRate& yield, bool includeSettlementDateFlows,
                                     Date settlementDate = Date(), Date npvDate = Date());
    /// The internal rate of return at which the leg is worth `npv`. Fails when the signs of the flows rule one out.
    static Rate yield(const Leg& leg, Real npv, const DayCounter& dayCounter, Compounding compounding,
                      Frequency frequency, bool includeSettlementDateFlows, Date settlementDate = Date(),
                      Date npvDate = Date(), Real accuracy = 1.0e-10, Size maxIterations = 100, Rate guess = 0.05);

    // At a z-spread: a constant added to all zero rates of a curve, in the given compounding and the curve's own day
    // counter.

    static Real npv(const Leg& leg, const boost::shared_ptr<YieldTermStructure>& discountCurve, Spread zSpread,
                    Compounding compounding, Frequency frequency, bool includeSettlementDateFlows,
                    Date settlementDate = Date(), Date npvDate = Date());
    static Real npv(const LegRecord& leg, const boost::shared_ptr<YieldTermStructure>& discountCurve, Spread zSpread,
                    Compounding compounding, Frequency frequency, bool includeSettlementDateFlows,
                    Date settlementDate = Date(), Date npvDate = Date());
    /// The spread at which the leg is worth `npv`.
    static Spread zSpread(const Leg& leg, Real npv, const boost::shared_ptr<YieldTermStructure>& discountCurve,
                          Compounding compounding, Frequency frequency, bool includeSettlementDateFlows,
                          Date settlementDate = Date(), Date npvDate = Date(), Real accuracy = 1.0e-10,
                          Size maxIterations = 100, Spread guess = 0.0);
};

} // namespace Zantor
