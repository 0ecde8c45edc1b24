#pragma once

#include "zt/instruments/swap.hpp"
#include "zt/time/daycounter.hpp"
#include "zt/time/schedule.hpp"

namespace Zantor {

class IborIndex;

/// A fixed rate (leg 0) against an index plus a spread (leg 1). Results that the engine does not give fail with
/// "result not available", and so do the fair values once their leg has no coupon left.
class FixedFloatingSwap : public Swap {
public:
    Rate fixedRate() const { return terms_->fixedRate; }
    const DayCounter& fixedDayCount() const { return terms_->fixedDayCount; }
    const Schedule& fixedSchedule() const { return terms_->fixedSchedule; }
    BusinessDayConvention paymentConvention() const { return terms_->paymentConvention; }
    /// Fails if the nominal varies.
    Real nominal() const;
    Spread spread() const { return terms_->spread; }

    const Leg& fixedLeg() const { return flows_[0]; }
    const Leg& floatingLeg() const { return flows_[1]; }

    Real fixedLegNPV() const;
    Real fixedLegBPS() const;
    Real floatingLegNPV() const;
    Real floatingLegBPS() const;

    /// The fixed rate, or else the spread, at which the swap would be worth nothing.
    Rate fairRate() const;
    Spread fairSpread() const;

protected:
    /// Builds the fixed leg; the derived class adds the other with `setFloatingLeg`.
    FixedFloatingSwap(bool paysFixed, std::span<const Real> nominals, Schedule fixedSchedule, Rate fixedRate,
                      DayCounter fixedDayCount, BusinessDayConvention paymentConvention, Spread spread);

    bool paysFixed() const { return legs_[0].payer < 0.0; }
    std::span<const Real> nominals() const { return {terms_->nominals.data(), terms_->nominals.size()}; }
    void setFloatingLeg(Leg leg) { setLeg(1, std::move(leg), !paysFixed()); }

private:
    friend class MakeOIS;
    friend class MakeVanillaSwap;

    /// For the builders: replaces the fixed rate by the fair one under `fairRateEngine`, and keeps the floating leg.
    void strikeAtTheMoney(const IborIndex& index, const boost::shared_ptr<PricingEngine>& fairRateEngine);
    Leg makeFixedLeg() const;
    Real breakEvenShift(Real legBps) const;

    /// What only the inspectors and the builders read, apart from the swap, so that a valuation and a notification,
    /// which read none of it, find what they do read of the swap in fewer cache lines.
    struct Terms {
        boost::container::small_vector<Real, 1> nominals; ///< Kept in the terms themselves for one nominal.
        Schedule fixedSchedule;
        Rate fixedRate;
        DayCounter fixedDayCount;
        BusinessDayConvention paymentConvention;
        Spread spread;
    };

    /// Shared by the copies of the swap; `strikeAtTheMoney` gives a copy terms of its own before it changes them.
    boost::shared_ptr<Terms> terms_;
};

} // namespace Zantor
