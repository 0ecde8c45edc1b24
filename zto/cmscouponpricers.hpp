#pragma once

#include "zt/cashflows/gfunction.hpp"
#include "zto/legs.hpp"

namespace Zantor {
class CmsCouponPricer;
class SwaptionVolatilityStructure;
} // namespace Zantor

namespace ZantorAddin {

ZT_OBJECT(CmsCouponPricer, FloatingRateCouponPricer);

/// What the class registry holds for each kind of CMS pricer, and the family it is listed under.
using CmsCouponPricerCreator = shared_ptr<Zantor::CmsCouponPricer> (*)(
    const Handle<Zantor::SwaptionVolatilityStructure>& volatility, Zantor::GFunctionFactory::YieldCurveModel model,
    const Handle<Zantor::Quote>& meanReversion);
inline constexpr const char* cmsCouponPricerFamily = "class Zantor::CmsCouponPricer";

} // namespace ZantorAddin
