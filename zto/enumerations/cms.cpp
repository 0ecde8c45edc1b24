/*
 * Registers the texts for CMS calibration types, yield curve models and replication types,
 * together with the creators of two CMS coupon pricers. All of it happens when `initializeAddin`
 * calls the function that `ZT_ENUMERATIONS` defines. A creator is then found in the class registry
 * by `cmsCouponPricerFamily` and a text such as "ConundrumByBlack", and called with a volatility,
 * a model and a mean reversion.
 */
#include "zt/cashflows/conundrumpricer.hpp"
#include "zt/cashflows/digitalcoupon.hpp"
#include "zt/termstructures/volatility/swaption/cmsmarketcalibration.hpp"
#include "zto/cmscouponpricers.hpp"
#include "zto/enumerations.hpp"

namespace ZantorAddin {

namespace {

using Zantor::GFunctionFactory;

// Each instantiation must keep exactly the signature of `CmsCouponPricerCreator`, since function
// pointers of different types do not convert into one another. That is why it returns the base
// class pointer and not one to `Pricer`.
template <class Pricer>
shared_ptr<Zantor::CmsCouponPricer> haganPricer(const Handle<Zantor::SwaptionVolatilityStructure>& volatility,
                                                GFunctionFactory::YieldCurveModel model,
                                                const Handle<Zantor::Quote>& meanReversion) {
    return boost::make_shared<Pricer>(volatility, model, meanReversion);
}

} // namespace

ZT_ENUMERATIONS {
    using Zantor::CmsMarketCalibration, Zantor::Replication;

    enumerate<CmsMarketCalibration::CalibrationType>({{"OnForwardPrice", CmsMarketCalibration::OnForwardPrice},
                                                      {"OnPrice", CmsMarketCalibration::OnPrice},
                                                      {"OnSpread", CmsMarketCalibration::OnSpread}});
    enumerate<GFunctionFactory::YieldCurveModel>({{"ExactYield", GFunctionFactory::ExactYield},
                                                  {"NonParallelShifts", GFunctionFactory::NonParallelShifts},
                                                  {"ParallelShifts", GFunctionFactory::ParallelShifts},
                                                  {"Standard", GFunctionFactory::Standard}});
    enumerate<Replication::Type>(
        {{"Central", Replication::Central}, {"Sub", Replication::Sub}, {"Super", Replication::Super}});

    enumerateClasses<CmsCouponPricerCreator>(
        cmsCouponPricerFamily, {{"ConundrumByBlack", haganPricer<Zantor::AnalyticHaganPricer>},
                                {"ConundrumByNumericalIntegration", haganPricer<Zantor::NumericHaganPricer>}});
}

} // namespace ZantorAddin
