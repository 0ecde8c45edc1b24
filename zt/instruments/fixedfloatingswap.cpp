/*
 * Keeps the terms of a fixed against floating swap, builds its fixed leg from them and derives
 * fair rates from the engine's results. The fixed leg is made in the constructor, and
 * `strikeAtTheMoney` makes it again once the fair rate is known. Both fair values share
 * `breakEvenShift`, which turns the swap's value into a change of rate on one leg.
 */
#include "zt/instruments/fixedfloatingswap.hpp"

#include "zt/cashflows/fixedratecoupon.hpp"
#include "zt/indexes/iborindex.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

namespace {

Real available(Real result) {
    ZT_REQUIRE(result != nullReal, "result not available");
    return result;
}

} // namespace

FixedFloatingSwap::FixedFloatingSwap(bool paysFixed, std::span<const Real> nominals, Schedule fixedSchedule,
                                     Rate fixedRate, DayCounter fixedDayCount, BusinessDayConvention paymentConvention,
                                     Spread spread)
    : Swap(2), terms_(boost::make_shared<Terms>(Terms{.nominals = {nominals.begin(), nominals.end()},
                                                      .fixedSchedule = std::move(fixedSchedule),
                                                      .fixedRate = fixedRate,
                                                      .fixedDayCount = std::move(fixedDayCount),
                                                      .paymentConvention = paymentConvention,
                                                      .spread = spread})) {
    // `makeFixedLeg` reads `terms_`, so the terms must exist by now. Leg 0 is set before leg 1
    // because `setFloatingLeg` takes the opposite of its payer sign.
    setLeg(0, makeFixedLeg(), paysFixed);
}

Leg FixedFloatingSwap::makeFixedLeg() const {
    const Terms& terms = *terms_;
    return fixedRateLeg(terms.fixedSchedule,
                        {.notionals = {terms.nominals.begin(), terms.nominals.end()},
                         .couponRates = {FixedRateLegTerms::couponRate(terms.fixedRate, terms.fixedDayCount)},
                         .paymentAdjustment = terms.paymentConvention});
}

void FixedFloatingSwap::strikeAtTheMoney(const IborIndex& index,
                                         const boost::shared_ptr<PricingEngine>& fairRateEngine) {
    ZT_REQUIRE(!index.forwardingTermStructure().empty(),
               "null term structure set to this instance of " << index.name());
    // The engine stays set on the swap after the rate has been replaced.
    setPricingEngine(fairRateEngine);
    const Rate struck = fairRate();
    // Copies of the swap point to the same terms, and writing in place would change their fixed
    // rate while their legs kept the old one.
    if (terms_.use_count() > 1)
        terms_ = boost::make_shared<Terms>(*terms_);
    terms_->fixedRate = struck;
    // The coupons carry the old rate, so the leg is rebuilt, on the same side as before.
    setLeg(0, makeFixedLeg(), paysFixed());
    update();
}

Real FixedFloatingSwap::nominal() const {
    const auto& nominals = terms_->nominals;
    ZT_REQUIRE(nominals.size() == 1, "varying nominals");
    return nominals.front();
}

Real FixedFloatingSwap::fixedLegNPV() const {
    return available(legNPV(0));
}

Real FixedFloatingSwap::fixedLegBPS() const {
    return available(legBPS(0));
}

Real FixedFloatingSwap::floatingLegNPV() const {
    return available(legNPV(1));
}

Real FixedFloatingSwap::floatingLegBPS() const {
    return available(legBPS(1));
}

Rate FixedFloatingSwap::fairRate() const {
    return terms_->fixedRate + breakEvenShift(fixedLegBPS());
}

Spread FixedFloatingSwap::fairSpread() const {
    return terms_->spread + breakEvenShift(floatingLegBPS());
}

// The value is linear in each leg's rate, and the BPS carries the leg's sign.
Real FixedFloatingSwap::breakEvenShift(Real legBps) const {
    // For a payer swap at 3% worth 2,000 with a fixed leg BPS of −400, the value per unit of rate
    // is −400/0.0001 = −4,000,000. The shift is −2,000/−4,000,000 = 0.0005, so the fair rate is
    // 3.05%.
    ZT_REQUIRE(legBps != 0.0, "result not available");
    return -available(NPV_) / (legBps / basisPoint);
}

} // namespace Zantor
