#pragma once

#include "zt/cashflows/cashflows.hpp"

namespace Zantor {

class Bond;

/// The analytics of `CashFlows` as a buyer of the bond sees them; they need no engine.
///
/// A null `settlement` is the bond's settlement date, and a flow due on that date has been paid. Prices, accrued
/// amounts and basis-point values are per 100 of the notional then outstanding.
class BondFunctions {
public:
    BondFunctions() = delete;

    static Date startDate(const Bond& bond);
    static Date maturityDate(const Bond& bond);

    /// The amounts are money.
    static Date previousCashFlowDate(const Bond& bond, Date settlement = Date());
    static Date nextCashFlowDate(const Bond& bond, Date settlement = Date());
    static Real previousCashFlowAmount(const Bond& bond, Date settlement = Date());
    static Real nextCashFlowAmount(const Bond& bond, Date settlement = Date());
    static Rate previousCouponRate(const Bond& bond, Date settlement = Date());
    static Rate nextCouponRate(const Bond& bond, Date settlement = Date());

    // All that follow fail unless the bond is tradable at `settlement`.

    static Date accrualStartDate(const Bond& bond, Date settlement = Date());
    static Date accrualEndDate(const Bond& bond, Date settlement = Date());
    static Date referencePeriodStart(const Bond& bond, Date settlement = Date());
    static Date referencePeriodEnd(const Bond& bond, Date settlement = Date());
    static Time accrualPeriod(const Bond& bond, Date settlement = Date());
    static Integer accrualDays(const Bond& bond, Date settlement = Date());
    static Time accruedPeriod(const Bond& bond, Date settlement = Date());
    static Integer accruedDays(const Bond& bond, Date settlement = Date());
    /// Never rounded. Clean prices are net of `Bond::accruedAmount`, which may be.
    static Real accruedAmount(const Bond& bond, Date settlement = Date());

    static Real cleanPrice(const Bond& bond, const YieldTermStructure& discountCurve, Date settlement = Date());
    static Real bps(const Bond& bond, const YieldTermStructure& discountCurve, Date settlement = Date());
    /// The one coupon rate that would give the bond `cleanPrice`, or, if that is null, the price it has on the curve.
    static Rate atmRate(const Bond& bond, const YieldTermStructure& discountCurve, Date settlement = Date(),
                        Real cleanPrice = nullReal);

    static Real cleanPrice(const Bond& bond, const InterestRate& yield, Date settlement = Date());
    static Real bps(const Bond& bond, const InterestRate& yield, Date settlement = Date());
    static Time duration(const Bond& bond, const InterestRate& yield, Duration::Type type, Date settlement = Date());
    static Real convexity(const Bond& bond, const InterestRate& yield, Date settlement = Date());
    static Rate yield(const Bond& bond, Real cleanPrice, const DayCounter& dayCounter, Compounding compounding,
                      Frequency frequency, Date settlement = Date(), Real accuracy = 1.0e-10, Size maxIterations = 100,
                      Rate guess = 0.05);

    /// The z-spread is measured with the curve's own day counter.
    static Real cleanPrice(const Bond& bond, const boost::shared_ptr<YieldTermStructure>& discountCurve, Spread zSpread,
                           Compounding compounding, Frequency frequency, Date settlement = Date());
    static Spread zSpread(const Bond& bond, Real cleanPrice, const boost::shared_ptr<YieldTermStructure>& discountCurve,
                          Compounding compounding, Frequency frequency, Date settlement = Date(),
                          Real accuracy = 1.0e-10, Size maxIterations = 100, Spread guess = 0.0);
};

} // namespace Zantor
