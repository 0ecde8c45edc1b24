/*
 * Builds asset swaps, which exchange a bond's cash flows for a floating leg, and reads back their
 * settings, leg cash flows and fair terms. There are two ways to construct one: from a floating
 * schedule, or from a deal maturity with a gearing and a non-par repayment. Both yield the same
 * kind of object, so the query functions below work on either. The argument declarations common to
 * both constructors are held once and listed in a different order by each.
 */
#include "zt/instruments/assetswap.hpp"

#include "worksheet/checks.hpp"
#include "worksheet/legarguments.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/instruments/bond.hpp"
#include "zt/time/schedule.hpp"
#include "zto/bonds.hpp"
#include "zto/indexes.hpp"
#include "zto/schedules.hpp"
#include "zto/swaps.hpp"

namespace ZantorAddin {

ZT_CATEGORY(assetswap, financial);

ZT_OBJECT(AssetSwap, Swap);

namespace {

// Both constructors share these declarations, so a changed default or check here affects
// ztAssetSwap and ztAssetSwap2 alike.
constexpr auto payBondCoupon = arg<bool>("PayBondCoupon",
    "TRUE to pay the bond's coupons and receive floating. Default value = false.").byDefault(false);
constexpr auto parAssetSwap = arg<bool>("ParAssetSwap",
    "TRUE for par asset swap, FALSE for market asset swap. Default value = true.").byDefault(true);
constexpr auto underlyingBond = arg<shared_ptr<Zantor::Bond>>("Bond", "underlying bond object ID.");
constexpr auto cleanPrice = arg<Real>("CleanPrice", "market price of the underlying bond.");
constexpr auto iborIndex = arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "floating leg IborIndex object ID.");
constexpr auto floatingSpread = arg<Spread>("Spread", "Floating leg spread. Default value = 0.0.").byDefault(0.0);

} // namespace

// The lambda receives its values in the order the arguments are declared. PayBondCoupon stands
// first here and ParAssetSwap last.
ZT_FUNCTION(ztAssetSwap) = constructor<AssetSwap>(
    payBondCoupon,
    underlyingBond,
    cleanPrice,
    iborIndex,
    floatingSpread,
    arg<shared_ptr<Zantor::Schedule>>("FloatingLegSchedule",
        "floating leg schedule object ID, of one that ztSchedule makes: one made from a list of dates has no tenor by "
        "which to tell its stubs. Default value = .")
        .optional()
        .checkedBy(&Checks::generatedSchedule)
        .omittedMeaning("from the bond's settlement date to its maturity, in periods of the index's tenor"),
    arg<DayCounter>("FloatingLegDayCounter", "floating day counter (e.g. Actual/360)."),
    parAssetSwap,
    [](bool paysBond, const auto& bond, Real price, const auto& index, Spread spread, const auto& schedule,
       const DayCounter& dayCounter, bool atPar) {
        // An omitted schedule arrives as a null pointer and is replaced by an empty Schedule,
        // which stands for the default period described above. A given one is passed by value, not
        // as the pointer.
        return boost::make_shared<Zantor::AssetSwap>(paysBond, bond, price, index, spread,
                                                     schedule ? *schedule : Zantor::Schedule(), dayCounter, atPar);
    });

// The two flags stand the other way round from ztAssetSwap: ParAssetSwap comes first and
// PayBondCoupon last. Both are bool, so exchanging them in the lambda would still compile and
// would quietly build a different swap.
ZT_FUNCTION(ztAssetSwap2) = constructor<AssetSwap>(
    parAssetSwap,
    underlyingBond,
    cleanPrice,
    arg<Real>("NonParRepayment", "non par repayment on deal maturity date."),
    arg<Real>("Gearing", "gearing. Default value = 1.0.").byDefault(1.0),
    iborIndex,
    floatingSpread,
    arg<DayCounter>("FloatingLegDayCounter",
        "floating day counter (e.g. Actual/360).")
        .optional()
        .omittedMeaning("the index's own day counter"),
    arg<Date>("DealMaturity", "deal maturity (bond maturity if missing). Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("the bond's maturity"),
    payBondCoupon,
    [](bool atPar, const auto& bond, Real price, Real repayment, Real gearing, const auto& index, Spread spread,
       const DayCounter& dayCounter, Date dealMaturity, bool paysBond) {
        // Construction is tried first, and the dates are examined only if it fails. Terms that the
        // library accepts therefore never meet the extra check.
        try {
            return boost::make_shared<Zantor::AssetSwap>(atPar, bond, price, repayment, gearing, index, spread,
                                                         dayCounter, dealMaturity, paysBond);
        } catch (const std::exception&) {
            // The swap runs from the bond's settlement to the deal's maturity.
            const Date start = bond->settlementDate();
            // A null date means that the bond's maturity is used, so there is no DealMaturity to
            // blame. With a given date, a settlement on 10 May and a maturity on 3 May would be
            // reported by argument name in place of the library's own message.
            if (!dealMaturity.isNull())
                Checks::requireEndAfterStart(start, "the settlement date of Bond", dealMaturity, "DealMaturity");
            // Reached when the dates do not explain the failure; the bare throw passes on the
            // original exception unchanged.
            throw;
        }
    });

ZT_FUNCTION(ztAssetSwapParSwap) = member<Zantor::AssetSwap>("Returns TRUE if par swap", &Zantor::AssetSwap::parSwap);

ZT_FUNCTION(ztAssetSwapPayBondCoupon) = member<Zantor::AssetSwap>("Returns TRUE if it is a bond coupon payer swap",
    &Zantor::AssetSwap::payBondCoupon);

// A leg is chosen by its position in the swap: 0 is the bond leg and 1, used below, the floating
// leg. The positions are fixed here and do not depend on PayBondCoupon.
ZT_FUNCTION(ztAssetSwapBondLegAnalysis) = legAnalysis<AssetSwap>("The bond leg cash flow analysis.", 0);

ZT_FUNCTION(ztAssetSwapFloatingLegAnalysis) = legAnalysis<AssetSwap>("The floating leg cash flow analysis.", 1);

ZT_FUNCTION(ztAssetSwapFloatingLegBPS) = member<Zantor::AssetSwap>("the BPS of the floating leg.",
    &Zantor::AssetSwap::floatingLegBPS);

// This and the next two functions each solve for a single term, the spread, the clean price or the
// non-par repayment, with the rest of the swap held as built.
ZT_FUNCTION(ztAssetSwapFairSpread) = member<Zantor::AssetSwap>(
    "the fair rate of the asset swap, i.e. the asset swap spread.",
    &Zantor::AssetSwap::fairSpread);

ZT_FUNCTION(ztAssetSwapFairCleanPrice) = member<Zantor::AssetSwap>("the fair price of the bond in the asset swap.",
    &Zantor::AssetSwap::fairCleanPrice).returningCell();

ZT_FUNCTION(ztAssetSwapFairNonParRepayment) = member<Zantor::AssetSwap>(
    "the fair non par repayment of the bond in the asset swap.",
    &Zantor::AssetSwap::fairNonParRepayment).returningCell();

} // namespace ZantorAddin
