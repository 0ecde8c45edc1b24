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
    /// The same engine, from the slabs of places of whole lines of its size (common/slab.hpp), beside the engines made
    /// before it, as for the swaps of a book that each have their own.
    static boost::shared_ptr<DiscountingSwapEngine> make(Handle<YieldTermStructure> discountCurve,
                                                         std::optional<bool> includeSettlementDateFlows = std::nullopt,
                                                         Date settlementDate = Date(), Date npvDate = Date());

    void calculate() const override;

private:
    Handle<YieldTermStructure> discountCurve_;
    std::optional<bool> includeSettlementDateFlows_;
    Date settlementDate_;
    Date npvDate_;

    /// Asserts the layout, in the source.
    struct LaidOut;
};

} // namespace Zantor
