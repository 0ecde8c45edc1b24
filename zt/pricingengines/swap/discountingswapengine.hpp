#pragma once

#include "zt/handle.hpp"
#include "zt/instruments/swap.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

#include <optional>

namespace Zantor {

/// Discounts the remaining flows of every leg on one curve.
class DiscountingSwapEngine : public Swap::engine {
public:
    /// Flows count from `settlementDate` and values are as of `npvDate`. Either date, when null, is the curve's
    /// reference date, and neither may lie before it. Without the flag, the setting `includeReferenceDateEvents`
    /// decides.
    explicit DiscountingSwapEngine(Handle<YieldTermStructure> discountCurve,
                                   std::optional<bool> includeSettlementDateFlows = std::nullopt,
                                   Date settlementDate = Date(), Date npvDate = Date());

    void calculate() const override;

private:
    /// What every leg of one valuation shares.
    struct Valuation {
        const YieldTermStructure& curve;
        Date referenceDate;
        Date settlementDate;
        bool includeFlows;
    };
    /// The most legs whose ends are asked in one call.
    static constexpr Size batchedLegs = 2;

    /// Adds each leg's figures to the results, which hold the valuation date and its factor, and sums the legs' values.
    /// If `batched`, for at most `batchedLegs` legs, none empty and each with both ends on or after the reference
    /// date, asks the ends of every leg in one call after the legs.
    template <bool batched>
    void valueLegs(const Valuation& valuation) const;

    Handle<YieldTermStructure> discountCurve_;
    std::optional<bool> includeSettlementDateFlows_;
    Date settlementDate_;
    Date npvDate_;
};

} // namespace Zantor
