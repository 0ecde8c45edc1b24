/*
 * Values a credit default swap from its upfront payment, its premium leg and its protection leg.
 * The helpers return amounts without regard to the holder's side; the calculation then gives them
 * their signs, and works out the fair spread and fair upfront from the unsigned ones. Flows that
 * have occurred by the discount curve's reference date are left out, while the period in progress
 * is cut at the evaluation date.
 */
#include "zt/pricingengines/credit/midpointcdsengine.hpp"

#include "zt/cashflows/coupon.hpp"
#include "zt/settings.hpp"

#include <algorithm>

namespace Zantor {

namespace {

// Null marks a figure that has no meaning, such as a fair spread when no premium is left to scale.
Real ratioOrNull(Real numerator, Real denominator) {
    return denominator == 0.0 ? nullReal : numerator / denominator;
}

/// The sign of what the protection buyer pays, as the holder sees it.
Real premiumSign(Protection::Side side) {
    switch (side) {
    case Protection::Buyer: return -1.0;
    case Protection::Seller: return 1.0;
    }
    ZT_FAIL("unknown protection side");
}

} // namespace

MidPointCdsEngine::MidPointCdsEngine(const Handle<DefaultProbabilityTermStructure>& probability, Real recoveryRate,
                                     const Handle<YieldTermStructure>& discountCurve,
                                     std::optional<bool> includeSettlementDateFlows)
    : probability_(probability), recoveryRate_(recoveryRate), discountCurve_(discountCurve),
      includeSettlementDateFlows_(includeSettlementDateFlows) {
    ZT_REQUIRE(recoveryRate >= 0.0 && recoveryRate <= 1.0, "recovery rate (" << recoveryRate << ") must lie in [0, 1]");
    registerWith(probability_);
    registerWith(discountCurve_);
}

bool MidPointCdsEngine::hasOccurred(const CashFlow& flow) const {
    return flow.hasOccurred(discountCurve_->referenceDate(), includeSettlementDateFlows_);
}

Real MidPointCdsEngine::upfrontUnitValue() const {
    const CashFlow& payment = *arguments_.upfrontPayment;
    if (hasOccurred(payment))
        return 0.0;
    // Once protection has started, survival is asked at the probability curve's own reference date
    // and not at a date before it.
    const Date start = std::max(arguments_.terms.protectionStart, probability_->referenceDate());
    const Probability survival = probability_->survivalProbability(start);
    return survival * discountCurve_->discount(payment.date());
}

MidPointCdsEngine::LegValues MidPointCdsEngine::legValues() const {
    const CreditDefaultSwap::Terms& terms = arguments_.terms;
    const Date today = evaluationDate();
    LegValues values;
    for (Size i = 0; i < arguments_.leg.size(); ++i) {
        if (hasOccurred(*arguments_.leg[i]))
            continue;
        const Coupon* coupon = arguments_.leg[i]->asCoupon();
        ZT_REQUIRE(coupon, "premium flow is not a coupon");

        const Date end = coupon->accrualEndDate();
        // The first period runs from the start of protection, which need not be the day its coupon
        // starts to accrue.
        Date start = i == 0 ? terms.protectionStart : coupon->accrualStartDate();
        // Only the days still ahead can bring a default: in a period from day 0 to day 90, seen on
        // day 30, the start moves to 30 and the assumed default to day 60.
        if (start <= today && today <= end)
            start = today;
        const Date defaultDate = start + (end - start) / 2;

        const Probability survival = probability_->survivalProbability(coupon->date());
        const Probability defaultInPeriod = probability_->defaultProbability(start, end);
        const DiscountFactor atPayment = discountCurve_->discount(coupon->date());
        const DiscountFactor atSettlement = terms.paysAtDefaultTime ? discountCurve_->discount(defaultDate) : atPayment;

        // The coupon in full is owed only if the entity survives to the payment date; what is due
        // after a default is added separately below.
        values.premium += coupon->amount() * survival * atPayment;
        if (terms.settlesAccrual) {
            // Settlement at default owes the coupon accrued up to the assumed default date;
            // settlement at the payment date counts the whole coupon.
            const Real accrued = terms.paysAtDefaultTime ? coupon->accruedAmount(defaultDate) : coupon->amount();
            values.premium += accrued * defaultInPeriod * atSettlement;
        }
        const Real claim = terms.claim->amount(defaultDate, terms.notional, recoveryRate_);
        values.protection += claim * defaultInPeriod * atSettlement;
    }
    return values;
}

void MidPointCdsEngine::calculate() const {
    // Both handles must be checked before the helpers run, since these dereference them.
    ZT_REQUIRE(!discountCurve_.empty(), "no discount term structure set");
    ZT_REQUIRE(!probability_.empty(), "no probability term structure set");

    const CreditDefaultSwap::Terms& terms = arguments_.terms;
    const Real upfrontUnit = upfrontUnitValue();
    const auto [premium, protection] = legValues();
    const Real sign = premiumSign(terms.side);

    CreditDefaultSwap::Figures& figures = results_.figures;
    // With a premium of 40 and a protection of 55, a buyer has -40 and 55, a seller the opposite,
    // before the upfront.
    figures.couponLegNPV = sign * premium;
    figures.defaultLegNPV = -sign * protection;
    figures.upfrontNPV = sign * upfrontUnit * arguments_.upfrontPayment->amount();
    results_.value = figures.defaultLegNPV + figures.couponLegNPV + figures.upfrontNPV;

    // Scales the spread until the legs balance: at a running spread of 0.01, the values 55 and 40
    // give 0.01 · 55 / 40 = 0.01375.
    figures.fairSpread = ratioOrNull(protection * terms.runningSpread, premium);
    // The fraction of the notional that would pay for the legs' difference: 15 over 0.98 · 1000 is
    // about 0.0153. It is null once the upfront date has passed, as the unit is then worth 0.
    figures.fairUpfront = ratioOrNull(protection - premium, upfrontUnit * terms.notional);
    figures.couponLegBPS = ratioOrNull(figures.couponLegNPV * basisPoint, terms.runningSpread);
    // Without an upfront in the terms the denominator is 0, and the figure null.
    figures.upfrontBPS = ratioOrNull(figures.upfrontNPV * basisPoint, terms.upfront ? terms.upfront->fraction : 0.0);
}

} // namespace Zantor
