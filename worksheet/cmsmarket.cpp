#include "zto/cmsmarket.hpp"
#include "worksheet/declaration.hpp"
#include "zt/cashflows/conundrumpricer.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/termstructures/volatility/swaption/cmsmarket.hpp"
#include "zto/cmscouponpricers.hpp"
#include "zto/indexes.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(cmsmarket, financial);

ZT_FUNCTION(ztCmsMarket) = constructor<CmsMarket>(
    arg<vector<Period>>("SwapLengths", "vector of swap lengths."),
    arg<vector<shared_ptr<Zantor::SwapIndex>>>("SwapIndexes", "vector of SwapIndex object IDs."),
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "IborIndex object ID."),
    arg<vector<vector<Handle<Zantor::Quote>>>>("BidAskSpreads", "matrix of bid/ask cms quotes (spread over ibor leg)."),
    arg<vector<shared_ptr<Zantor::CmsCouponPricer>>>("CmsCouponPricers", "vector of HaganPricer object IDs."),
    arg<Handle<Zantor::YieldTermStructure>>("YieldCurve", "discounting YieldTermStructure object ID."),
    [](const auto& lengths, const auto& swapIndexes, const auto& iborIndex, const auto& spreads, const auto& pricers,
       const auto& curve) {
        vector<shared_ptr<Zantor::HaganPricer>> haganPricers;
        for (const auto& pricer : pricers) {
            haganPricers.push_back(boost::dynamic_pointer_cast<Zantor::HaganPricer>(pricer));
            ZT_REQUIRE(haganPricers.back(), "HaganPricer needed, not just a CmsCouponPricer");
        }
        return boost::make_shared<Zantor::CmsMarket>(lengths, swapIndexes, iborIndex, spreads, haganPricers, curve);
    });

ZT_FUNCTION(ztBrowseCmsMarket) = member<CmsMarket>(
    "return the market and implied spreads matrix.",
    [](const CmsMarket& market) { return cmsMarketTable(market.library()->browse()); });

} // namespace ZantorAddin
