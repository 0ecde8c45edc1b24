/*
 * Reprices a swap on a given curve with an engine of its own, local to the constructor, and reads
 * the fair rate and both annuities from the leg results.
 */
#include "zt/pricingengines/swap/swaprates.hpp"

#include "zt/instruments/fixedfloatingswap.hpp"
#include "zt/pricingengines/swap/discountingswapengine.hpp"

#include <cmath>

namespace Zantor {

SwapRates::SwapRates(const FixedFloatingSwap& swap, const Handle<YieldTermStructure>& discountCurve) {
    DiscountingSwapEngine engine(discountCurve, false);
    swap.setupArguments(engine.getArguments());
    engine.calculate();
    const auto& results = dynamic_cast<const Swap::results&>(*engine.getResults());

    const Real signedFixedAnnuity = results.legFigures[0].bps / basisPoint;
    ZT_REQUIRE(signedFixedAnnuity != 0.0, "result not available");
    // The value is linear in the fixed rate with the signed annuity as slope: a rate of 0.03, a
    // value of 0.02 and an annuity of −4 give 0.035.
    fairRate = swap.fixedRate() - results.value / signedFixedAnnuity;
    fixedAnnuity = std::abs(signedFixedAnnuity);
    floatingAnnuity = std::abs(results.legFigures[1].bps / basisPoint);
}

} // namespace Zantor
