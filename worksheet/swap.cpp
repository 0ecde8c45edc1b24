/*
 * Builds swaps, either from stored legs or as constant-maturity swaps, and reads figures from them
 * for one leg or for the whole swap. The readers for one leg leave it to the library to judge the
 * leg number, and make the call inside Checks::answeredAt with the name LegNumber. The two dates
 * need no argument and are bound straight to library methods.
 */
#include "worksheet/checks.hpp"
#include "worksheet/legarguments.hpp"
#include "zt/cashflows/cmscouponpricer.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/instruments/makecms.hpp"
#include "zto/cmscouponpricers.hpp"
#include "zto/indexes.hpp"
#include "zto/legs.hpp"
#include "zto/swaps.hpp"

namespace ZantorAddin {

ZT_CATEGORY(swap, financial);

namespace {

// Serves leg figures that depend on the number alone. The leg analysis also takes a date, so it
// repeats this pattern with a lambda of its own.
Function ofLeg(const char* help, Real (Zantor::Swap::*figure)(Size) const) {
    return member<Zantor::Swap>(help, legNumberArgument, [figure](const Zantor::Swap& swap, Size number) {
        return Checks::answeredAt("LegNumber", number, [&] { return (swap.*figure)(number); });
    });
}

} // namespace

ZT_FUNCTION(ztSwap) = constructor<Swap>(
    arg<vector<shared_ptr<Leg>>>("LegIDs", "leg object IDs.")
        .checkedBy(&Checks::nonEmpty<vector<shared_ptr<Leg>>>),
    arg<vector<bool>>("Payer", "TRUE for payed leg."),
    [](const auto& storedLegs, const vector<bool>& payer) {
        // A blank among the identifiers is passed over, so that it is no leg.
        Ravlin::requireMatchingLength("Payer", payer.size(), "LegIDs", storedLegs.size(), nullptr, "legs");
        // Position links a leg to its flag: payer[i] belongs to legs[i], so the legs must be added
        // in the order in which they were given. For two legs with TRUE and FALSE the first is
        // paid and the second received.
        vector<Zantor::Leg> legs;
        for (const auto& leg : storedLegs)
            legs.push_back(*leg->library());
        // The collected vector is moved into the swap; the stored leg objects keep their own,
        // since the loop copied out of them.
        return boost::make_shared<Zantor::Swap>(std::move(legs), payer);
    }).loadedStrictly();

ZT_FUNCTION(ztMakeCms) = constructor<Swap>(
    arg<Period>("SwapTenor", "swap tenor period.").checkedBy(&Checks::positivePeriod),
    arg<shared_ptr<Zantor::SwapIndex>>("SwapIndex", "SwapIndex object ID."),
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "IborIndex object ID."),
    arg<Spread>("IborSpread", "spread over the ibor leg."),
    arg<Period>("ForwardStart", "forward start period. Default value = 0D, no forward start.").byDefault("0D"),
    arg<shared_ptr<Zantor::CmsCouponPricer>>("CmsCouponPricer", "CmsCouponPricer object ID."),
    [](Period tenor, const auto& swapIndex, const auto& iborIndex, Spread spread, Period forwardStart,
       const auto& pricer) -> shared_ptr<Zantor::Swap> {
        // MakeCms is a builder, and the swap comes into being when it converts to the lambda's
        // declared return type. Without that return type the lambda would hand back the builder
        // itself.
        return Zantor::MakeCms(tenor, swapIndex, iborIndex, spread, forwardStart).withCmsCouponPricer(pricer);
    });

ZT_FUNCTION(ztSwapLegNPV) = ofLeg("returns the NPV of the i-th leg for the given Swap object.", &Zantor::Swap::legNPV);

ZT_FUNCTION(ztSwapLegBPS) = ofLeg("returns the BPS of the i-th leg for the given Swap object.", &Zantor::Swap::legBPS);

// Bound to the add-in's Swap rather than to Zantor::Swap, because legAnalysis is called on the
// wrapper.
ZT_FUNCTION(ztSwapLegAnalysis) = member<Swap>(
    "Returns the cash flow analysis of the i-th leg for the given Swap object.",
    legNumberArgument, afterDateArgument,
    [](const Swap& swap, Size number, Date afterDate) {
        return Checks::answeredAt("LegNumber", number, [&] { return swap.legAnalysis(number, afterDate); });
    });

ZT_FUNCTION(ztSwapStartDate) = member<Zantor::Swap>(
    "Returns the start (i.e. first accrual) date for the given Swap object.",
    &Zantor::Swap::startDate);

ZT_FUNCTION(ztSwapMaturityDate) = member<Zantor::Swap>(
    "Returns the maturity (i.e. last payment) date for the given Swap object.",
    &Zantor::Swap::maturityDate);

} // namespace ZantorAddin
