#include "worksheet/legarguments.hpp"
#include "zt/pricingengines/bond/discountingbondengine.hpp"
#include "zt/pricingengines/swap/discountingswapengine.hpp"
#include "zt/processes/blackscholesprocess.hpp"
#include "zto/enumerations/options.hpp"
#include "zto/instruments.hpp"
#include "zto/termstructures.hpp"

// The engines of the category; its formulas and calculators are in blackformulas.cpp.

namespace ZantorAddin {

ZT_CATEGORY(pricingengines, financial);

namespace {

constexpr auto engineId = arg<string>("EngineID", "engine type.");

constexpr auto process = arg<shared_ptr<Zantor::GeneralizedBlackScholesProcess>>("ProcessID",
    "GeneralizedBlackScholesProcess object ID.");

} // namespace

ZT_FUNCTION(ztPricingEngine) = constructor<PricingEngine>(engineId, process, &makeProcessEngine);

ZT_FUNCTION(ztBinomialPricingEngine) = constructor<PricingEngine>(
    engineId,
    process,
    arg<Integer>("TimeSteps", "#/time steps."),
    &makeSteppingEngine);

class BondEngine : public Holding<Zantor::DiscountingBondEngine, PricingEngine> {};

ZT_FUNCTION(ztBondEngine) = constructor<BondEngine>(
    arg<Handle<Zantor::YieldTermStructure>>("YieldCurve", "discounting yield term structure object ID."));

ZT_OBJECT(DiscountingSwapEngine, PricingEngine);

ZT_FUNCTION(ztDiscountingSwapEngine) = constructor<DiscountingSwapEngine>(
    arg<Handle<Zantor::YieldTermStructure>>("YieldCurve", "discounting yield term structure object ID."),
    includeSettlementDateArgument,
    arg<Date>("SettlementDate", "cashflows before this date are not taken into account. If missing it is assumed equal "
        "to the discounting yield term structure's reference date. Default value = Zantor::Date().").optional(),
    arg<Date>("NpvDate", "all cashflows are discounted to this date. If missing it is assumed equal to the discounting "
        "yield term structure's reference date. Default value = Zantor::Date().").optional());

} // namespace ZantorAddin
