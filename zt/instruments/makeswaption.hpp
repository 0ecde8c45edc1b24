#pragma once

#include "zt/instruments/swaption.hpp"

namespace Zantor {

class SwapIndex;

/// Builds a physically settled European payer swaption on the swap of an index, on a nominal of 1. The swap fixes, and
/// the option expires, `optionTenor` after the evaluation date on which the builder is made.
class MakeSwaption {
public:
    /// A null strike stands for the index's own fixing for the exercise date: the fair rate of its swap, discounted as
    /// the index discounts.
    MakeSwaption(boost::shared_ptr<SwapIndex> swapIndex, Period optionTenor, Rate strike = nullReal);

    MakeSwaption& withPricingEngine(boost::shared_ptr<PricingEngine> engine);

    operator boost::shared_ptr<Swaption>() const;

private:
    Rate atTheMoneyStrike() const;

    boost::shared_ptr<SwapIndex> swapIndex_;
    Date fixingDate_;
    Rate strike_;
    boost::shared_ptr<PricingEngine> engine_;
};

} // namespace Zantor
