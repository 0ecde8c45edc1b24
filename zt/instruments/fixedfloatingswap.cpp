#include "zt/instruments/fixedfloatingswap.hpp"

#include "zt/cashflows/fixedratecoupon.hpp"
#include "zt/indexes/iborindex.hpp"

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
    : Swap(2), nominals_(nominals.begin(), nominals.end()), fixedSchedule_(std::move(fixedSchedule)),
      fixedRate_(fixedRate), fixedDayCount_(std::move(fixedDayCount)), paymentConvention_(paymentConvention),
      spread_(spread) {
    setLeg(0, makeFixedLeg(), paysFixed);
}

Leg FixedFloatingSwap::makeFixedLeg() const {
    return fixedRateLeg(fixedSchedule_, {.notionals = {nominals_.begin(), nominals_.end()},
                                         .couponRates = {FixedRateLegTerms::couponRate(fixedRate_, fixedDayCount_)},
                                         .paymentAdjustment = paymentConvention_});
}

void FixedFloatingSwap::strikeAtTheMoney(const IborIndex& index,
                                         const boost::shared_ptr<PricingEngine>& fairRateEngine) {
    ZT_REQUIRE(!index.forwardingTermStructure().empty(),
               "null term structure set to this instance of " << index.name());
    setPricingEngine(fairRateEngine);
    fixedRate_ = fairRate();
    setLeg(0, makeFixedLeg(), paysFixed());
    update();
}

Real FixedFloatingSwap::nominal() const {
    ZT_REQUIRE(nominals_.size() == 1, "varying nominals");
    return nominals_.front();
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
    return fixedRate_ + breakEvenShift(fixedLegBPS());
}

Spread FixedFloatingSwap::fairSpread() const {
    return spread_ + breakEvenShift(floatingLegBPS());
}

// The value is linear in each leg's rate, and the BPS carries the leg's sign.
Real FixedFloatingSwap::breakEvenShift(Real legBps) const {
    ZT_REQUIRE(legBps != 0.0, "result not available");
    return -available(NPV_) / (legBps / basisPoint);
}

} // namespace Zantor
