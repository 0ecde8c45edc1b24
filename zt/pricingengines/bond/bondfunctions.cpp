/*
 * Answers questions about a bond by passing its cash flows and a settlement date to the cash-flow
 * analytics, then restating money as prices per 100 of outstanding notional. The date and flow
 * lookups only fill in a missing date. The accrual and pricing functions go through a short-lived
 * Trade, which fixes the date, refuses one on which the bond cannot be traded, and converts
 * between money and clean prices. Solving for a yield or spread runs the conversion backwards,
 * from a quoted price to the money paid.
 */
#include "zt/pricingengines/bond/bondfunctions.hpp"

#include "zt/instruments/bond.hpp"

namespace Zantor {

namespace {

Date orSettlementDate(const Bond& bond, Date date) {
    return date.isNull() ? bond.settlementDate() : date;
}

/// A purchase of the bond: the date on which it settles, and the conversions between money and prices on that date.
class Trade {
public:
    /// Fails before the issue date and when nothing is outstanding; the message puts `dateLabel` after the date.
    Trade(const Bond& bond, Date settlement, const char* dateLabel = "")
        : bond_(bond), date_(orSettlementDate(bond, settlement)), notional_(bond.notional(date_)) {
        // A bond without an issue date skips this check. A trade on the issue date itself is
        // allowed.
        ZT_REQUIRE(bond.issueDate().isNull() || date_ >= bond.issueDate(),
                   "non tradable at " << date_ << dateLabel << " (issue date being " << bond.issueDate() << ")");
        // A zero notional would also make the conversions below divide by zero.
        ZT_REQUIRE(notional_ != 0.0,
                   "non tradable at " << date_ << dateLabel << " (maturity being " << bond.maturityDate() << ")");
    }

    Date date() const { return date_; }
    // The divisor is the notional outstanding on the trade date, not the original one: after half
    // of 100 has been repaid, 1 of money counts as 2.
    Real perHundred(Real money) const { return money * 100.0 / notional_; }
    // The accrued amount is already per 100, so the money must be scaled before it is subtracted.
    // With a notional of 50, money of 51 and 1.5 accrued, the clean price is 102 - 1.5 = 100.5.
    Real cleanPriceOf(Real money) const { return perHundred(money) - bond_.accruedAmount(date_); }
    // The inverse of cleanPriceOf: in the same example (1.5 + 100.5)/(100/50) gives back 51.
    Real costAt(Real cleanPrice) const { return (bond_.accruedAmount(date_) + cleanPrice) / (100.0 / notional_); }

private:
    // Held by reference, so the bond must outlive the trade. The functions below keep to this by
    // using a Trade only within one call.
    const Bond& bond_;
    // Must stay declared before notional_, whose initialiser reads it: members are initialised in
    // order of declaration, whatever the order in the constructor's list.
    Date date_;
    Real notional_;
};

} // namespace

Date BondFunctions::startDate(const Bond& bond) {
    return CashFlows::startDate(bond.cashflows());
}

Date BondFunctions::maturityDate(const Bond& bond) {
    return CashFlows::maturityDate(bond.cashflows());
}

Date BondFunctions::previousCashFlowDate(const Bond& bond, Date settlement) {
    // No Trade is built for this lookup or the other previous and next ones, so a date before
    // issue or after redemption is not refused here.
    return CashFlows::previousCashFlowDate(bond.cashflows(), false, orSettlementDate(bond, settlement));
}

Date BondFunctions::nextCashFlowDate(const Bond& bond, Date settlement) {
    return CashFlows::nextCashFlowDate(bond.cashflows(), false, orSettlementDate(bond, settlement));
}

Real BondFunctions::previousCashFlowAmount(const Bond& bond, Date settlement) {
    return CashFlows::previousCashFlowAmount(bond.cashflows(), false, orSettlementDate(bond, settlement));
}

Real BondFunctions::nextCashFlowAmount(const Bond& bond, Date settlement) {
    return CashFlows::nextCashFlowAmount(bond.cashflows(), false, orSettlementDate(bond, settlement));
}

Rate BondFunctions::previousCouponRate(const Bond& bond, Date settlement) {
    return CashFlows::previousCouponRate(bond.cashflows(), false, orSettlementDate(bond, settlement));
}

Rate BondFunctions::nextCouponRate(const Bond& bond, Date settlement) {
    return CashFlows::nextCouponRate(bond.cashflows(), false, orSettlementDate(bond, settlement));
}

Date BondFunctions::accrualStartDate(const Bond& bond, Date settlement) {
    // The Trade serves only to resolve and check the date; no amount is converted, because the
    // result is a date. The accrual functions that return days or times do the same.
    return CashFlows::accrualStartDate(bond.cashflows(), false, Trade(bond, settlement).date());
}

Date BondFunctions::accrualEndDate(const Bond& bond, Date settlement) {
    return CashFlows::accrualEndDate(bond.cashflows(), false, Trade(bond, settlement).date());
}

Date BondFunctions::referencePeriodStart(const Bond& bond, Date settlement) {
    return CashFlows::referencePeriodStart(bond.cashflows(), false, Trade(bond, settlement).date());
}

Date BondFunctions::referencePeriodEnd(const Bond& bond, Date settlement) {
    return CashFlows::referencePeriodEnd(bond.cashflows(), false, Trade(bond, settlement).date());
}

Time BondFunctions::accrualPeriod(const Bond& bond, Date settlement) {
    return CashFlows::accrualPeriod(bond.cashflows(), false, Trade(bond, settlement).date());
}

Integer BondFunctions::accrualDays(const Bond& bond, Date settlement) {
    return CashFlows::accrualDays(bond.cashflows(), false, Trade(bond, settlement).date());
}

Time BondFunctions::accruedPeriod(const Bond& bond, Date settlement) {
    return CashFlows::accruedPeriod(bond.cashflows(), false, Trade(bond, settlement).date());
}

Integer BondFunctions::accruedDays(const Bond& bond, Date settlement) {
    return CashFlows::accruedDays(bond.cashflows(), false, Trade(bond, settlement).date());
}

Real BondFunctions::accruedAmount(const Bond& bond, Date settlement) {
    const Trade trade(bond, settlement);
    // Starts from the cash flows' own accrued money and scales it here, instead of asking the bond
    // for its per-100 figure.
    return trade.perHundred(CashFlows::accruedAmount(bond.cashflows(), false, trade.date()));
}

Real BondFunctions::cleanPrice(const Bond& bond, const YieldTermStructure& discountCurve, Date settlement) {
    const Trade trade(bond, settlement, " settlement date");
    // The present value includes the interest accrued so far, so cleanPriceOf both scales it and
    // takes that interest off. The label only changes the wording of a failure.
    return trade.cleanPriceOf(CashFlows::npv(bond.cashflowRecord(), discountCurve, false, trade.date()));
}

Real BondFunctions::bps(const Bond& bond, const YieldTermStructure& discountCurve, Date settlement) {
    const Trade trade(bond, settlement);
    // A basis-point value is a change in value, not a price, so it is scaled to 100 but no accrued
    // interest is subtracted.
    return trade.perHundred(CashFlows::bps(bond.cashflowRecord(), discountCurve, false, trade.date()));
}

Rate BondFunctions::atmRate(const Bond& bond, const YieldTermStructure& discountCurve, Date settlement,
                            Real cleanPrice) {
    const Trade trade(bond, settlement);
    // The null marker must be passed on untouched. Put through costAt it would become an
    // ordinary-looking amount, and the curve's own price would no longer be used.
    const Real targetNpv = cleanPrice == nullReal ? nullReal : trade.costAt(cleanPrice);
    return CashFlows::atmRate(bond.cashflowRecord(), discountCurve, false, trade.date(), trade.date(), targetNpv);
}

Real BondFunctions::cleanPrice(const Bond& bond, const InterestRate& yield, Date settlement) {
    const Trade trade(bond, settlement);
    return trade.cleanPriceOf(CashFlows::npv(bond.cashflows(), yield, false, trade.date()));
}

Real BondFunctions::bps(const Bond& bond, const InterestRate& yield, Date settlement) {
    const Trade trade(bond, settlement);
    return trade.perHundred(CashFlows::bps(bond.cashflowRecord(), yield, false, trade.date()));
}

Time BondFunctions::duration(const Bond& bond, const InterestRate& yield, Duration::Type type, Date settlement) {
    // Duration, like convexity below, is relative to the present value, so the notional would
    // cancel and no scaling is needed.
    return CashFlows::duration(bond.cashflows(), yield, type, false, Trade(bond, settlement).date());
}

Real BondFunctions::convexity(const Bond& bond, const InterestRate& yield, Date settlement) {
    return CashFlows::convexity(bond.cashflows(), yield, false, Trade(bond, settlement).date());
}

Rate BondFunctions::yield(const Bond& bond, Real cleanPrice, const DayCounter& dayCounter, Compounding compounding,
                          Frequency frequency, Date settlement, Real accuracy, Size maxIterations, Rate guess) {
    const Trade trade(bond, settlement);
    // The flows are in money, so the quoted clean price is first turned into the full cost,
    // accrued interest included. Passing the price itself would be wrong whenever interest has
    // accrued or the notional is not 100.
    return CashFlows::yield(bond.cashflows(), trade.costAt(cleanPrice), dayCounter, compounding, frequency, false,
                            trade.date(), trade.date(), accuracy, maxIterations, guess);
}

Real BondFunctions::cleanPrice(const Bond& bond, const boost::shared_ptr<YieldTermStructure>& discountCurve,
                               Spread zSpread, Compounding compounding, Frequency frequency, Date settlement) {
    const Trade trade(bond, settlement);
    // The counterpart of zSpread: this goes from a spread to a clean price and zSpread goes back,
    // so both need the same curve, compounding, frequency and settlement to agree.
    return trade.cleanPriceOf(
        CashFlows::npv(bond.cashflowRecord(), discountCurve, zSpread, compounding, frequency, false, trade.date()));
}

Spread BondFunctions::zSpread(const Bond& bond, Real cleanPrice,
                              const boost::shared_ptr<YieldTermStructure>& discountCurve, Compounding compounding,
                              Frequency frequency, Date settlement, Real accuracy, Size maxIterations, Spread guess) {
    const Trade trade(bond, settlement);
    return CashFlows::zSpread(bond.cashflows(), trade.costAt(cleanPrice), discountCurve, compounding, frequency, false,
                              trade.date(), trade.date(), accuracy, maxIterations, guess);
}

} // namespace Zantor
