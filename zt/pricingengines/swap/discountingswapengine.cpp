#include "zt/pricingengines/swap/discountingswapengine.hpp"

#include "zt/cashflows/cashflows.hpp"
#include "zt/settings.hpp"
#include "zt/utilities/formatters.hpp"

namespace Zantor {

namespace {

Date orReferenceDate(Date date, Date referenceDate, const char* name) {
    if (date.isNull())
        return referenceDate;
    ZT_REQUIRE(date >= referenceDate,
               name << " date (" << date << ") before discount curve reference date (" << referenceDate << ")");
    return date;
}

DiscountFactor discountUnlessPast(const YieldTermStructure& curve, Date date) {
    return date >= curve.referenceDate() ? curve.discount(date) : nullReal;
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
    const Date referenceDate = discountCurve_->referenceDate();
    const Date settlementDate = orReferenceDate(settlementDate_, referenceDate, "settlement");
    results_.valuationDate = orReferenceDate(npvDate_, referenceDate, "npv");
    results_.npvDateDiscount = discountCurve_->discount(results_.valuationDate);

    results_.value = 0.0;
    for (Size i = 0; i < arguments_.legs.size(); ++i) {
        try {
            appendLegResults(i, settlementDate);
        } catch (const std::exception& e) {
            ZT_FAIL(asOrdinal(i + 1) << " leg: " << e.what());
        }
        results_.value += results_.legNPV.back();
    }
}

void DiscountingSwapEngine::appendLegResults(Size i, Date settlementDate) const {
    const Swap::LegTerms& terms = arguments_.legs[i];
    const Leg& leg = terms.flows;
    const Real sign = terms.payer;
    const YieldTermStructure& curve = *discountCurve_;
    const bool includeFlows = includeSettlementDateFlows_.value_or(Settings::instance().includeReferenceDateEvents());
    Real npv = 0.0;
    Real bps = 0.0;
    CashFlows::npvbps(terms.record(), curve, includeFlows, settlementDate, results_.valuationDate, npv, bps);
    results_.legNPV.push_back(sign * npv);
    results_.legBPS.push_back(sign * bps);
    if (leg.empty()) {
        results_.startDiscounts.push_back(nullReal);
        results_.endDiscounts.push_back(nullReal);
        return;
    }
    results_.startDiscounts.push_back(discountUnlessPast(curve, terms.startDate));
    results_.endDiscounts.push_back(discountUnlessPast(curve, terms.maturityDate));
}

} // namespace Zantor
