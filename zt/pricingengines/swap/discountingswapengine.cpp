#include "zt/pricingengines/swap/discountingswapengine.hpp"

#include "zt/cashflows/cashflows.hpp"
#include "zt/settings.hpp"
#include "zt/utilities/formatters.hpp"

namespace Zantor {

namespace {

/// Apart, so that the check of each valuation stays inline.
[[noreturn]] void failBeforeReferenceDate(Date date, Date referenceDate, const char* name) {
    ZT_FAIL(name << " date (" << date << ") before discount curve reference date (" << referenceDate << ")");
}

Date orReferenceDate(Date date, Date referenceDate, const char* name) {
    if (date.isNull())
        return referenceDate;
    if (date < referenceDate) [[unlikely]]
        failBeforeReferenceDate(date, referenceDate, name);
    return date;
}

} // namespace

DiscountingSwapEngine::DiscountingSwapEngine(Handle<YieldTermStructure> discountCurve,
                                             std::optional<bool> includeSettlementDateFlows, Date settlementDate,
                                             Date npvDate)
    : discountCurve_(std::move(discountCurve)), includeSettlementDateFlows_(includeSettlementDateFlows),
      settlementDate_(settlementDate), npvDate_(npvDate) {
    registerWith(discountCurve_);
}

void DiscountingSwapEngine::calculate() const {
    ZT_REQUIRE(!discountCurve_.empty(), "discounting term structure handle is empty");
    const YieldTermStructure& curve = *discountCurve_;
    const Date referenceDate = curve.referenceDate();
    const Date settlementDate = orReferenceDate(settlementDate_, referenceDate, "settlement");
    results_.valuationDate = orReferenceDate(npvDate_, referenceDate, "npv");
    results_.npvDateDiscount = curve.discount(results_.valuationDate);
    const bool includeFlows = includeSettlementDateFlows_.value_or(Settings::instance().includeReferenceDateEvents());

    results_.value = 0.0;
    for (Size i = 0; i < arguments_.legs.size(); ++i) {
        try {
            appendLegResults(i, curve, referenceDate, settlementDate, includeFlows);
        } catch (const std::exception& e) {
            ZT_FAIL(asOrdinal(i + 1) << " leg: " << e.what());
        }
        results_.value += results_.legNPV.back();
    }
}

void DiscountingSwapEngine::appendLegResults(Size i, const YieldTermStructure& curve, Date referenceDate,
                                             Date settlementDate, bool includeFlows) const {
    const Swap::LegTerms& terms = arguments_.legs[i];
    const Real sign = terms.payer;
    Real npv = 0.0;
    Real bps = 0.0;
    CashFlows::npvbps(terms.record(), curve, includeFlows, settlementDate, results_.valuationDate, npv, bps);
    results_.legNPV.push_back(sign * npv);
    results_.legBPS.push_back(sign * bps);
    // Null for an empty leg, and at a date before the reference date.
    DiscountFactor ends[] = {nullReal, nullReal};
    if (!terms.flows.empty()) {
        const Date bounds[] = {terms.startDate, terms.maturityDate};
        for (Size k = 0; k < 2; ++k)
            if (bounds[k] >= referenceDate)
                ends[k] = curve.discount(bounds[k]);
    }
    results_.startDiscounts.push_back(ends[0]);
    results_.endDiscounts.push_back(ends[1]);
}

} // namespace Zantor
