/*
 * Builds a swap whose fixed and overnight legs share one schedule, one list of nominals and,
 * unless another is given, the index's day counter.
 */
#include "zt/instruments/overnightindexedswap.hpp"

#include "zt/cashflows/overnightindexedcoupon.hpp"
#include "zt/indexes/iborindex.hpp"

namespace Zantor {

// The braces make a list with the nominal as its single entry, which then serves for every period.
OvernightIndexedSwap::OvernightIndexedSwap(Type type, Real nominal, const Schedule& schedule, Rate fixedRate,
                                           const DayCounter& fixedDayCount,
                                           const boost::shared_ptr<OvernightIndex>& overnightIndex, Spread spread)
    : OvernightIndexedSwap(type, std::vector{nominal}, schedule, fixedRate, fixedDayCount, overnightIndex, spread) {}

OvernightIndexedSwap::OvernightIndexedSwap(Type type, std::vector<Real> nominals, const Schedule& schedule,
                                           Rate fixedRate, const DayCounter& fixedDayCount,
                                           const boost::shared_ptr<OvernightIndex>& overnightIndex, Spread spread)
    : FixedFloatingSwap(type == Payer, nominals, schedule, fixedRate,
                        fixedDayCount.empty() ? overnightIndex->dayCounter() : fixedDayCount, Following, spread) {
    // The base has by now been told only whether the type is `Payer`, so without this check a
    // stray value such as 0 would pass for a receiver.
    ZT_REQUIRE(type == Payer || type == Receiver, "Unknown overnight-swap type");
    // `this->` reaches the base's accessor, which the parameter of the same name hides.
    const std::span<const Real> notionals = this->nominals();
    setFloatingLeg(OvernightLeg(schedule, overnightIndex)
                       .withNotionals(std::vector<Real>(notionals.begin(), notionals.end()))
                       .withSpreads(spread));
}

} // namespace Zantor
