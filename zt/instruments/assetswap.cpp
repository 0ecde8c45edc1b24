/*
 * Turns a bond and an Ibor index into the two legs of a swap, and solves for the terms at which
 * that swap would be worth nothing. Both constructors first settle the schedule and take
 * upfrontDate_ from its start, because the dirty price, the notional and the choice of bond flows
 * depend on that date. The fair-value methods then combine the engine's figures for each leg with
 * the swap's value, using discount factors, leg values or the value of a basis point.
 */
#include "zt/instruments/assetswap.hpp"

#include "zt/cashflows/iborcoupon.hpp"
#include "zt/cashflows/simplecashflow.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/instruments/bond.hpp"

#include <algorithm>
#include <iterator>
#include <locale>
#include <sstream>

namespace Zantor {

namespace {

// Floating coupons and final payments roll by the same convention, so the last coupon and the
// repayment of the nominal can fall on one day.
constexpr BusinessDayConvention paymentAdjustment = Following;

// Dates are counted back from maturity, so an odd period falls at the start. From 10 April to 15
// December with a three-month index they are 15 December, 15 September and 15 June, before
// adjustment, with a short first period from 10 April.
Schedule scheduleOverLifeOf(const Bond& bond, const IborIndex& index) {
    const BusinessDayConvention convention = index.businessDayConvention();
    return Schedule(bond.settlementDate(), bond.maturityDate(), index.tenor(), index.fixingCalendar(), convention,
                    convention, DateGeneration::Backward, false);
}

/// An engine gives null for what it cannot tell, and an expired swap has 0 for everything.
bool isDivisor(Real result) {
    return result != nullReal && result != 0.0;
}

} // namespace

AssetSwap::AssetSwap(bool payBondCoupon, boost::shared_ptr<Bond> bond, Real bondCleanPrice,
                     const boost::shared_ptr<IborIndex>& iborIndex, Spread spread, const Schedule& floatSchedule,
                     const DayCounter& floatingDayCount, bool parAssetSwap)
    : Swap(2), bond_(std::move(bond)), bondCleanPrice_(bondCleanPrice), nonParRepayment_(100.0), spread_(spread),
      parSwap_(parAssetSwap) {
    const Schedule schedule = floatSchedule.empty() ? scheduleOverLifeOf(*bond_, *iborIndex) : floatSchedule;
    const Date finalDate = schedule.calendar().adjust(schedule.endDate(), paymentAdjustment);
    const Date adjustedMaturity = schedule.calendar().adjust(bond_->maturityDate(), paymentAdjustment);
    // Both dates are compared after adjustment, so a schedule ending on a Saturday matches a bond
    // maturing on the Monday after it, if that is a business day.
    ZT_REQUIRE(finalDate == adjustedMaturity, "adjusted schedule end date ("
                                                  << finalDate << ") must be equal to adjusted bond maturity date ("
                                                  << adjustedMaturity << ")");
    // This must be set before either leg is built: makeFloatingLeg reads it for the price and the
    // notional, and isStillToCome for the filter below.
    upfrontDate_ = schedule.startDate();
    setLeg(floatingSide, makeFloatingLeg(schedule, iborIndex, floatingDayCount, 1.0, finalDate), !payBondCoupon);

    Leg bondFlows;
    // The leg shares the bond's own flow objects. The bond's redemption is among them, so no
    // separate repayment is added here.
    std::ranges::copy_if(bond_->cashflows(), std::back_inserter(bondFlows),
                         [this](const auto& flow) { return isStillToCome(*flow); });
    ZT_REQUIRE(!bondFlows.empty(), "empty bond leg to start with");
    setLeg(bondSide, std::move(bondFlows), payBondCoupon);
}

AssetSwap::AssetSwap(bool parAssetSwap, boost::shared_ptr<Bond> bond, Real bondCleanPrice, Real nonParRepayment,
                     Real gearing, const boost::shared_ptr<IborIndex>& iborIndex, Spread spread,
                     const DayCounter& floatingDayCount, Date dealMaturity, bool payBondCoupon)
    : Swap(2), bond_(std::move(bond)), bondCleanPrice_(bondCleanPrice), nonParRepayment_(nonParRepayment),
      spread_(spread), parSwap_(parAssetSwap) {
    // bondFlowsUntil takes the number of flows less one, which would wrap round for an empty leg.
    ZT_REQUIRE(!bond_->cashflows().empty(), "empty bond leg");
    const Schedule wholeLife = scheduleOverLifeOf(*bond_, *iborIndex);
    // The default must be in place before the comparisons below.
    if (dealMaturity.isNull())
        dealMaturity = bond_->maturityDate();
    if (dealMaturity > wholeLife.endDate()) {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << "deal maturity " << dealMaturity << " cannot be later than (adjusted) bond maturity "
             << wholeLife.endDate();
        throw DateNotBefore(text.str(), dealMaturity, wholeLife.endDate(), "the bond's adjusted maturity date");
    }
    // Equality is refused too, as it would leave no floating period.
    ZT_REQUIRE(dealMaturity > wholeLife.startDate(),
               "deal maturity " << dealMaturity << " must be later than swap start date " << wholeLife.startDate());
    const Date finalDate = wholeLife.calendar().adjust(dealMaturity, paymentAdjustment);
    upfrontDate_ = wholeLife.startDate();
    // The schedule is cut from one over the bond's whole life, so its periods keep the rhythm
    // counted back from the bond's maturity and the last one may be short.
    setLeg(floatingSide, makeFloatingLeg(wholeLife.until(finalDate), iborIndex, floatingDayCount, gearing, finalDate),
           !payBondCoupon);
    setLeg(bondSide, bondFlowsUntil(dealMaturity, finalDate), payBondCoupon);
}

// For a notional of 1,000,000, a clean price of 103 and accrued interest of 2, the dirty price is
// 105. A par swap runs on 1,000,000 and opens with 50,000; a market swap runs on 1,050,000 and has
// no opening payment.
Leg AssetSwap::makeFloatingLeg(const Schedule& schedule, const boost::shared_ptr<IborIndex>& index,
                               const DayCounter& dayCounter, Real gearing, Date finalDate) const {
    const Real dirtyPrice = bondCleanPrice_ + bond_->accruedAmount(upfrontDate_);
    const Real nominal = bond_->notional(upfrontDate_) * (parSwap_ ? 1.0 : dirtyPrice / 100.0);
    Leg leg = IborLeg(schedule, index)
                  .withNotionals(nominal)
                  .withPaymentDayCounter(dayCounter)
                  .withPaymentAdjustment(paymentAdjustment)
                  .withGearings(gearing)
                  .withSpreads(spread_);
    if (parSwap_) {
        // This is negative for a dirty price below par: 97 on 1,000,000 gives -30,000, which
        // reverses the direction of the payment.
        const Real upfront = (dirtyPrice - 100.0) / 100.0 * nominal;
        leg.insert(leg.begin(), boost::make_shared<SimpleCashFlow>(upfront, upfrontDate_));
    }
    leg.push_back(boost::make_shared<SimpleCashFlow>(nominal, finalDate));
    return leg;
}

// Relies on the bond's flows being in date order. The last flow is left out because the repayment
// takes its place. A flow dated on dealMaturity is still taken whole; the first later one, if a
// coupon, gives only the interest accrued by dealMaturity, paid on finalDate.
Leg AssetSwap::bondFlowsUntil(Date dealMaturity, Date finalDate) const {
    Leg leg;
    const Leg& flows = bond_->cashflows();
    for (const auto& flow : std::span(flows).first(flows.size() - 1)) {
        if (flow->date() > dealMaturity) {
            if (const Coupon* coupon = flow->asCoupon())
                leg.push_back(boost::make_shared<SimpleCashFlow>(coupon->accruedAmount(dealMaturity), finalDate));
            break;
        }
        if (isStillToCome(*flow))
            leg.push_back(flow);
    }
    // A repayment of 98 on a notional of 1,000,000 gives 980,000.
    const Real repayment = nonParRepayment_ / 100.0 * bond_->notional(upfrontDate_);
    leg.push_back(boost::make_shared<SimpleCashFlow>(repayment, finalDate));
    return leg;
}

void AssetSwap::fetchResults(const PricingEngine::results* record) const {
    Swap::fetchResults(record);
    // This has to be refreshed together with the base figures, since breakEvenPayment multiplies
    // it by NPV().
    npvDateDiscount_ = resultsGiven(record).npvDateDiscount;
}

void AssetSwap::setupExpired() const {
    Swap::setupExpired();
    npvDateDiscount_ = 0.0;
}

Real AssetSwap::floatingLegBPS() const {
    const Real bps = legBPS(floatingSide);
    ZT_REQUIRE(bps != nullReal, "floating-leg BPS not available");
    return bps;
}

Spread AssetSwap::fairSpread() const {
    const Real bps = legBPS(floatingSide);
    ZT_REQUIRE(isDivisor(bps), "fair spread not available");
    // The BPS is the leg's value for one basis point of spread. With a spread of 0.0020, an NPV of
    // 500 and a BPS of 250, the value is worth two basis points and the fair spread is 0.0018.
    return spread_ - NPV() / bps * basisPoint;
}

/// What one leg would have to pay more, per 100 of the bond's notional and on a date with the given discount factor,
/// for the swap to be worth nothing.
Real AssetSwap::breakEvenPayment(Size side, DiscountFactor discount, const char* failure) const {
    const Real notional = bond_->notional(upfrontDate_);
    ZT_REQUIRE(isDivisor(discount) && notional != 0.0, failure);
    // The first discount factor takes the value back from the npv date, and the division carries
    // it to the payment's date. With a paid floating leg (payer -1), an NPV of 9,900, factors of 1
    // and 0.99 and a notional of 1,000,000, the result is 10,000, or 1 per 100.
    return -legs_[side].payer * NPV() * npvDateDiscount_ / discount / (notional / 100.0);
}

Real AssetSwap::fairCleanPrice() const {
    const char* const failure = "fair clean price not available for seasoned deal";
    // The leg figures are read directly below, before breakEvenPayment calls NPV(), so the results
    // must already be up to date.
    calculate();
    if (parSwap_)
        return bondCleanPrice_ + breakEvenPayment(floatingSide, legFigures_[floatingSide].startDiscount, failure);

    // The floating leg's value is proportional to the dirty price.
    const LegFigures& floating = legFigures_[floatingSide];
    ZT_REQUIRE(isDivisor(floating.startDiscount) && isDivisor(floating.npv), failure);
    const Real accrued = bond_->accruedAmount(upfrontDate_);
    // The legs have opposite signs, hence the minus. With a bond leg of -1,060,000, a floating leg
    // of 1,050,000, a clean price of 103 and accrued interest of 2, the fair dirty price is 106
    // and the clean price 104.
    return -legFigures_[bondSide].npv / floating.npv * (bondCleanPrice_ + accrued) - accrued;
}

Real AssetSwap::fairNonParRepayment() const {
    // Needed before the leg's discount factor is read. The repayment belongs to the bond leg but
    // falls on the floating leg's final date, whose factor therefore applies.
    calculate();
    return nonParRepayment_ + breakEvenPayment(bondSide, legFigures_[floatingSide].endDiscount,
                                               "fair non par repayment not available for expired leg");
}

} // namespace Zantor
