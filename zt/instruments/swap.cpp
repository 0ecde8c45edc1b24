#include "zt/instruments/swap.hpp"

#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/legoperations.hpp"
#include "zt/settings.hpp"

#include <algorithm>

namespace Zantor {

void Swap::arguments::validate() const {
    ZT_REQUIRE(legs.size() == payer.size(), "number of legs and multipliers differ");
}

void Swap::results::reset() {
    Instrument::results::reset();
    legNPV.clear();
    legBPS.clear();
    startDiscounts.clear();
    endDiscounts.clear();
    npvDateDiscount = nullReal;
}

Swap::Swap(Size legCount)
    : legs_(legCount), payer_(legCount), startDates_(legCount), maturityDates_(legCount), legFigures_(legCount) {}

Swap::Swap(Leg paidLeg, Leg receivedLeg) : Swap(2) {
    setLeg(0, std::move(paidLeg), true);
    setLeg(1, std::move(receivedLeg), false);
}

Swap::Swap(std::vector<Leg> legs, const std::vector<bool>& payer) : Swap(legs.size()) {
    ZT_REQUIRE(payer.size() == legs.size(),
               "size mismatch between payer (" << payer.size() << ") and legs (" << legs.size() << ")");
    for (Size j = 0; j < legs.size(); ++j)
        setLeg(j, std::move(legs[j]), payer[j]);
}

void Swap::setLeg(Size j, Leg leg, bool paid) {
    legs_[j] = std::move(leg);
    payer_[j] = paid ? -1.0 : 1.0;
    observeFlows(*this, legs_[j]);
    const Leg& flows = legs_[j];
    startDates_[j] = flows.empty() ? Date() : CashFlows::startDate(flows);
    maturityDates_[j] = flows.empty() ? Date() : CashFlows::maturityDate(flows);
    for (const auto& flow : flows)
        lastPayment_ = std::max(lastPayment_, flow->date());
}

const Leg& Swap::leg(Size j) const {
    ZT_REQUIRE(j < legs_.size(), "leg #" << j << " doesn't exist!");
    return legs_[j];
}

Real Swap::legNPV(Size j) const {
    ZT_REQUIRE(j < legs_.size(), "leg #" << j << " doesn't exist!");
    calculate();
    return legFigures_[j].npv;
}

Real Swap::legBPS(Size j) const {
    ZT_REQUIRE(j < legs_.size(), "leg# " << j << " doesn't exist!");
    calculate();
    return legFigures_[j].bps;
}

Date Swap::startDate() const {
    ZT_REQUIRE(!legs_.empty(), "no legs given");
    Date start = Date::maxDate();
    for (Size j = 0; j < legs_.size(); ++j)
        start = std::min(start, legs_[j].empty() ? CashFlows::startDate(legs_[j]) : startDates_[j]);
    return start;
}

Date Swap::maturityDate() const {
    ZT_REQUIRE(!legs_.empty(), "no legs given");
    Date maturity = Date::minDate();
    for (Size j = 0; j < legs_.size(); ++j)
        maturity = std::max(maturity, legs_[j].empty() ? CashFlows::maturityDate(legs_[j]) : maturityDates_[j]);
    return maturity;
}

bool Swap::isExpired() const {
    // A flow paid after the evaluation date is still to come, whatever the settings.
    if (lastPayment_ > evaluationDate())
        return false;
    // Looking from the end, the first flow settles the matter for a live swap.
    return std::ranges::all_of(legs_, [](const Leg& flows) {
        return std::all_of(flows.rbegin(), flows.rend(), [](const auto& flow) { return flow->hasOccurred(); });
    });
}

void Swap::setupArguments(PricingEngine::arguments* record) const {
    auto& terms = argumentsAs<arguments>(record);
    terms.legs = legs_;
    terms.payer = payer_;
    terms.startDates = startDates_;
    terms.maturityDates = maturityDates_;
}

void Swap::fetchResults(const PricingEngine::results* record) const {
    const auto* typed = dynamic_cast<const results*>(record);
    if (!typed) {
        Instrument::fetchResults(record);
        ZT_FAIL("wrong result type");
    }
    const results& answer = *typed;
    copyResults(answer);
    const auto fetchPerLeg = [this](Real LegFigures::*figure, const std::vector<Real>& returned, const char* what) {
        ZT_REQUIRE(returned.empty() || returned.size() == legFigures_.size(),
                   "wrong number of leg " << what << " returned");
        for (Size j = 0; j < legFigures_.size(); ++j)
            legFigures_[j].*figure = returned.empty() ? nullReal : returned[j];
    };
    fetchPerLeg(&LegFigures::npv, answer.legNPV, "NPV");
    fetchPerLeg(&LegFigures::bps, answer.legBPS, "BPS");
    fetchPerLeg(&LegFigures::startDiscount, answer.startDiscounts, "start discounts");
    fetchPerLeg(&LegFigures::endDiscount, answer.endDiscounts, "end discounts");
    npvDateDiscount_ = answer.npvDateDiscount;
}

void Swap::setupExpired() const {
    Instrument::setupExpired();
    std::ranges::fill(legFigures_, LegFigures{});
    npvDateDiscount_ = 0.0;
}

} // namespace Zantor
