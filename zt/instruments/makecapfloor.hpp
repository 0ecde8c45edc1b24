#pragma once

#include "zt/instruments/capfloor.hpp"
#include "zt/instruments/makevanillaswap.hpp"

namespace Zantor {

/// Builds a market-standard cap or floor, on a nominal of 1, over the floating leg of a vanilla swap. Without a forward
/// start the first coupon is left out, since it fixes today.
class MakeCapFloor {
public:
    /// A null strike stands for the at-the-money rate on the engine's curve, and needs a `BlackCapFloorEngine`.
    MakeCapFloor(CapFloor::Type type, Period tenor, boost::shared_ptr<IborIndex> iborIndex, Rate strike = nullReal,
                 Period forwardStart = Period());

    MakeCapFloor& withPricingEngine(boost::shared_ptr<PricingEngine> engine);

    operator boost::shared_ptr<CapFloor>() const;
    operator CapFloor() const;

private:
    Rate atmRate(const Leg& leg) const;

    CapFloor::Type type_;
    Rate strike_;
    bool firstCapletExcluded_;
    MakeVanillaSwap makeVanillaSwap_;
    boost::shared_ptr<PricingEngine> engine_;
};

} // namespace Zantor
