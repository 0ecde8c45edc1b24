/*
 * Turns the floating leg of a throwaway vanilla swap into a cap or floor with a single strike.
 * Nothing is built until the builder is converted, so an engine has to be given before that, and
 * each conversion makes a new instrument.
 */
#include "zt/instruments/makecapfloor.hpp"

#include "zt/cashflows/cashflows.hpp"
#include "zt/pricingengines/capfloor/blackcapfloorengine.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

namespace Zantor {

// The swap's fixed rate of 0 has no effect on the result, since only the floating leg is taken
// from it.
MakeCapFloor::MakeCapFloor(CapFloor::Type type, Period tenor, boost::shared_ptr<IborIndex> iborIndex, Rate strike,
                           Period forwardStart)
    : type_(type), strike_(strike), firstCapletExcluded_(forwardStart.length() == 0),
      makeVanillaSwap_(tenor, std::move(iborIndex), 0.0, forwardStart) {}

MakeCapFloor& MakeCapFloor::withPricingEngine(boost::shared_ptr<PricingEngine> engine) {
    engine_ = std::move(engine);
    return *this;
}

Rate MakeCapFloor::atmRate(const Leg& leg) const {
    const auto* black = dynamic_cast<const BlackCapFloorEngine*>(engine_.get());
    // The cast also gives null when no engine has been set, so that case fails here too.
    ZT_REQUIRE(black, "cannot calculate ATM without a BlackCapFloorEngine");
    const YieldTermStructure& curve = *black->discountCurve();
    return CashFlows::atmRate(leg, curve, false, curve.referenceDate());
}

MakeCapFloor::operator boost::shared_ptr<CapFloor>() const {
    const boost::shared_ptr<VanillaSwap> swap = makeVanillaSwap_;
    Leg leg = swap->floatingLeg();
    if (firstCapletExcluded_)
        leg.erase(leg.begin());

    // Solved after the first coupon has been dropped, so the rate is at the money for the caplets
    // that remain: with ten floating coupons and no forward start, for the last nine.
    const Rate strike = strike_ == nullReal ? atmRate(leg) : strike_;
    auto capFloor = boost::make_shared<CapFloor>(type_, std::move(leg), std::vector{strike});
    capFloor->setPricingEngine(engine_);
    return capFloor;
}

MakeCapFloor::operator CapFloor() const {
    const boost::shared_ptr<CapFloor> capFloor = *this;
    return *capFloor;
}

} // namespace Zantor
