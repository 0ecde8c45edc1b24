#pragma once

#include "zt/handle.hpp"
#include "zt/instruments/creditdefaultswap.hpp"
#include "zt/termstructures/defaulttermstructure.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

namespace Zantor {

/// Values a credit default swap as if a default within a premium period happened on the middle day of what remains of
/// that period. Flows count from the reference date of the discount curve.
class MidPointCdsEngine final : public CreditDefaultSwap::engine {
public:
    /// `recoveryRate` lies in [0, 1]. `includeSettlementDateFlows` says whether a flow on that date is still to come;
    /// unset, the settings decide.
    MidPointCdsEngine(const Handle<DefaultProbabilityTermStructure>& probability, Real recoveryRate,
                      const Handle<YieldTermStructure>& discountCurve,
                      std::optional<bool> includeSettlementDateFlows = std::nullopt);

    void calculate() const override;

private:
    struct LegValues {
        Real premium = 0.0;
        Real protection = 0.0;
    };

    bool hasOccurred(const CashFlow& flow) const;
    /// The value of a unit due on the upfront date, provided that the entity lives to see the protection start.
    Real upfrontUnitValue() const;
    /// Both as received.
    LegValues legValues() const;

    Handle<DefaultProbabilityTermStructure> probability_;
    Real recoveryRate_;
    Handle<YieldTermStructure> discountCurve_;
    std::optional<bool> includeSettlementDateFlows_;
};

} // namespace Zantor
