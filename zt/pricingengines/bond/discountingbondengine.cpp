/*
 * Sums a bond's discounted flows twice on one curve, as of the curve's reference date for the
 * value and as of the bond's settlement date for the settlement value. The constructor subscribes
 * to the curve's handle, and each calculation reads the flows' record from the arguments and
 * writes to the results.
 */
#include "zt/pricingengines/bond/discountingbondengine.hpp"

#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/legrecord.hpp"
#include "zt/settings.hpp"

namespace Zantor {

DiscountingBondEngine::DiscountingBondEngine(Handle<YieldTermStructure> discountCurve,
                                             std::optional<bool> includeSettlementDateFlows)
    : discountCurve_(std::move(discountCurve)), includeSettlementDateFlows_(includeSettlementDateFlows) {
    registerWith(discountCurve_);
}

void DiscountingBondEngine::calculate() const {
    ZT_REQUIRE(!discountCurve_.empty(), "discounting term structure handle is empty");
    const YieldTermStructure& curve = *discountCurve_;
    const LegRecord& flows = *arguments_.record;
    const bool includeFlows = includeSettlementDateFlows_.value_or(Settings::instance().includeReferenceDateEvents());

    results_.valuationDate = curve.referenceDate();
    results_.value = CashFlows::npv(flows, curve, includeFlows, results_.valuationDate);
    // The first sum can stand in for the second only if both the date and the flag agree: with
    // includeFlows true, a flow paid on that very date would be in one and not in the other.
    const bool sameFlowsAndDate = !includeFlows && results_.valuationDate == arguments_.settlementDate;
    results_.settlementValue =
        sameFlowsAndDate ? results_.value : CashFlows::npv(flows, curve, false, arguments_.settlementDate);
}

} // namespace Zantor
