#include "worksheet/legarguments.hpp"
#include "zt/pricingengines/swap/discountingswapengine.hpp"
#include "zto/instruments.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(pricingengines, financial);

ZT_OBJECT(DiscountingSwapEngine, PricingEngine);

ZT_FUNCTION(ztDiscountingSwapEngine) = constructor<DiscountingSwapEngine>(
    arg<Handle<Zantor::YieldTermStructure>>("YieldCurve", "discounting yield term structure object ID."),
    includeSettlementDateArgument,
    arg<Date>("SettlementDate", "cashflows before this date are not taken into account. If missing it is assumed equal "
        "to the discounting yield term structure's reference date. Default value = Zantor::Date().").optional(),
    arg<Date>("NpvDate", "all cashflows are discounted to this date. If missing it is assumed equal to the discounting "
        "yield term structure's reference date. Default value = Zantor::Date().").optional());

} // namespace ZantorAddin
