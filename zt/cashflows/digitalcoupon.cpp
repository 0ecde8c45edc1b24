/*
 * Adds a digital call and a digital put to the rate of an underlying floating coupon. Once the
 * fixing is known, each option pays its exact payoff on the plain rate; until then it is
 * replicated by the difference of two capped or floored rates, whose levels lie one gap apart
 * around the strike. A long position adds to the coupon's rate and a short one takes from it.
 */
#include "zt/cashflows/digitalcoupon.hpp"

#include "zt/cashflows/cappedflooredcoupon.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/interestrateindex.hpp"
#include "zt/settings.hpp"

namespace Zantor {

namespace {

Real signOf(Position::Type position) {
    ZT_REQUIRE(position == Position::Long || position == Position::Short, "unsupported position type");
    return position == Position::Long ? 1.0 : -1.0;
}

Rate payoff(OptionType type, const DigitalOption& option, Rate rate) {
    constexpr Real atmTolerance = 1.0e-16;
    const Real moneyness = type == OptionType::Call ? rate - option.strike : option.strike - rate;
    // For a rate exactly at the strike the moneyness is 0, which pays only if `includesAtm` is
    // set. The tolerance lets rounding noise count as being at the strike.
    const bool pays = option.includesAtm ? moneyness >= -atmTolerance : moneyness > atmTolerance;
    if (!pays)
        return 0.0;
    return option.cashRate != nullReal ? option.cashRate : rate;
}

/// The part of the gap that lies below the strike.
Real shareBelowStrike(Replication::Type replication, OptionType type, Position::Type position) {
    // True for a long call and a short put, whose holder is better off with a higher rate. For
    // them `Super` puts the whole gap below the strike: a long call at 0.05 with a gap of 0.0001
    // is spread over 0.0499 to 0.05, and so pays early.
    const bool gainsAboveStrike = (type == OptionType::Call) == (position == Position::Long);
    switch (replication) {
    case Replication::Sub: return gainsAboveStrike ? 0.0 : 1.0;
    case Replication::Central: return 0.5;
    case Replication::Super: return gainsAboveStrike ? 1.0 : 0.0;
    }
    ZT_FAIL("unsupported replication type");
}

} // namespace

DigitalCoupon::DigitalCoupon(boost::shared_ptr<FloatingRateCoupon> underlying, const DigitalOption& call,
                             const DigitalOption& put, const DigitalReplication& replication)
    : OptionCoupon(std::move(underlying)), call_(call), put_(put), replication_(replication) {
    // `replicatedRate` divides by the gap.
    ZT_REQUIRE(replication.gap() > 0.0, "Non positive epsilon not allowed");
    ZT_REQUIRE(put.strike != nullReal || put.cashRate == nullReal, "Put Cash rate non allowed if put strike is null");
    ZT_REQUIRE(call.strike != nullReal || call.cashRate == nullReal,
               "Call Cash rate non allowed if call strike is null");
    ZT_REQUIRE(call.strike >= 0.0, "negative call strike not allowed");
    ZT_REQUIRE(call.strike >= replication.gap() / 2.0, "call strike < eps/2");
    ZT_REQUIRE(put.strike >= 0.0, "negative put strike not allowed");
}

Rate DigitalCoupon::rate() const {
    const Rate plainRate = underlying()->rateForOptions();
    const bool isKnown = hasFixed();
    const auto optionRate = [&](OptionType type, const DigitalOption& option) {
        if (option.strike == nullReal)
            return 0.0;
        return signOf(option.position) *
               (isKnown ? payoff(type, option, plainRate) : replicatedRate(type, option, plainRate));
    };
    // Both options are tested against the plain rate, so neither sees what the other pays.
    const Rate withCall = plainRate + optionRate(OptionType::Call, call_);
    return withCall + optionRate(OptionType::Put, put_);
}

bool DigitalCoupon::hasFixed() const {
    const Date fixing = underlying()->fixingDate();
    const Date today = evaluationDate();
    if (fixing != today)
        return fixing < today;
    // On the fixing date itself, the rate counts as known if a fixing is stored or the settings
    // insist on one; otherwise the options are still replicated.
    return Settings::instance().enforcesTodaysHistoricFixings() || index()->pastFixing(fixing) != nullReal;
}

// The slope of the capped rate in the cap is the probability of ending above it, and that of the floored rate in the
// floor the probability of ending below. Paying the rate itself is paying the strike, and the rate's excess over it.
Rate DigitalCoupon::replicatedRate(OptionType type, const DigitalOption& option, Rate plainRate) const {
    const auto boundedAt = [&](Rate level) {
        return type == OptionType::Call ? boundedRate(*underlying(), plainRate, level, nullReal)
                                        : boundedRate(*underlying(), plainRate, nullReal, level);
    };
    const Real gap = replication_.gap();
    const Real below = gap * shareBelowStrike(replication_.replicationType(), type, option.position);
    const Rate upper = boundedAt(option.strike + (gap - below));
    // With a central gap of 0.0001 around 0.05, the levels are 0.04995 and 0.05005. If the option
    // is sure to end in the money, the two bounded rates differ by the whole gap, which gives 1.
    const Probability inTheMoney = (upper - boundedAt(option.strike - below)) / gap;
    if (option.cashRate != nullReal)
        return option.cashRate * inTheMoney;
    // For a put the last term is negative: the strike is paid, less the amount by which the rate
    // falls short of it.
    return option.strike * inTheMoney + (plainRate - boundedAt(option.strike));
}

void DigitalCoupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        FloatingRateCoupon::accept(visitor);
}

} // namespace Zantor
