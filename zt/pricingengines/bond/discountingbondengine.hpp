#pragma once

#include "zt/handle.hpp"
#include "zt/instruments/bond.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

#include <optional>

namespace Zantor {

/// Discounts a bond's flows on one curve: to the curve's reference date for the value, and to the bond's settlement
/// date for its prices.
class DiscountingBondEngine : public Bond::engine {
public:
    /// The flag says whether a flow on the reference date counts towards the value; without it, the setting
    /// `includeReferenceDateEvents` decides. A flow on the settlement date is never the buyer's.
    explicit DiscountingBondEngine(Handle<YieldTermStructure> discountCurve,
                                   std::optional<bool> includeSettlementDateFlows = std::nullopt);

    void calculate() const override;

private:
    Handle<YieldTermStructure> discountCurve_;
    std::optional<bool> includeSettlementDateFlows_;
};

} // namespace Zantor
