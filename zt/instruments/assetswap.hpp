#pragma once

#include "zt/instruments/swap.hpp"
#include "zt/time/daycounter.hpp"

namespace Zantor {

class Bond;
class IborIndex;
class Schedule;

/// A bond's remaining flows (leg 0) against an Ibor index plus a spread (leg 1), priced by any swap engine.
///
/// The bond changes hands when the floating leg starts. In a par swap it is bought at 100: the floating leg runs on the
/// bond's notional and opens with the excess of the dirty price over par. In a market swap the floating leg runs on the
/// bond's market value. Either way it ends by repaying its nominal. Prices and repayments are per 100 of the bond's
/// notional at the start, and an empty day counter is the index's.
class AssetSwap : public Swap {
public:
    /// To the bond's maturity, where `floatSchedule` must end too. An empty schedule runs from the bond's settlement
    /// date with the index's conventions.
    AssetSwap(bool payBondCoupon, boost::shared_ptr<Bond> bond, Real bondCleanPrice,
              const boost::shared_ptr<IborIndex>& iborIndex, Spread spread, const Schedule& floatSchedule,
              const DayCounter& floatingDayCount, bool parAssetSwap);
    /// From the bond's settlement date to `dealMaturity`, or to the bond's maturity if that is null. In place of the
    /// bond's last flow the bond leg ends with the interest accrued by then and `nonParRepayment`.
    AssetSwap(bool parAssetSwap, boost::shared_ptr<Bond> bond, Real bondCleanPrice, Real nonParRepayment, Real gearing,
              const boost::shared_ptr<IborIndex>& iborIndex, Spread spread, const DayCounter& floatingDayCount,
              Date dealMaturity, bool payBondCoupon);

    const boost::shared_ptr<Bond>& bond() const { return bond_; }
    Real cleanPrice() const { return bondCleanPrice_; }
    Real nonParRepayment() const { return nonParRepayment_; }
    Spread spread() const { return spread_; }
    bool parSwap() const { return parSwap_; }
    bool payBondCoupon() const { return legs_[bondSide].payer < 0.0; }
    const Leg& bondLeg() const { return flows_[bondSide]; }
    const Leg& floatingLeg() const { return flows_[floatingSide]; }

    Real floatingLegBPS() const;

    /// The spread, the price or the repayment at which the swap would be worth nothing. Each fails once its payments
    /// are past.
    Spread fairSpread() const;
    Real fairCleanPrice() const;
    Real fairNonParRepayment() const;

    void fetchResults(const PricingEngine::results* record) const override;

protected:
    void setupExpired() const override;

private:
    static constexpr Size bondSide = 0;
    static constexpr Size floatingSide = 1;

    Leg makeFloatingLeg(const Schedule& schedule, const boost::shared_ptr<IborIndex>& index,
                        const DayCounter& dayCounter, Real gearing, Date finalDate) const;
    Leg bondFlowsUntil(Date dealMaturity, Date finalDate) const;
    bool isStillToCome(const CashFlow& flow) const { return !flow.hasOccurred(upfrontDate_, false); }
    Real breakEvenPayment(Size side, DiscountFactor discount, const char* failure) const;

    boost::shared_ptr<Bond> bond_;
    Real bondCleanPrice_;
    Real nonParRepayment_;
    Spread spread_;
    bool parSwap_;
    Date upfrontDate_;
    /// The engine's discount factor at its npv date, by which the break-even payments are brought to their dates.
    mutable DiscountFactor npvDateDiscount_ = 0.0;
};

} // namespace Zantor
