/*
 * Registers two worksheet functions: one builds a CmsMarket from swap lengths, swap indexes,
 * quoted spreads and pricers, the other shows an existing market as a table. The constructor's
 * lambda compares the sizes of its inputs, then narrows the general coupon pricers to Hagan
 * pricers, and only then hands everything to the library. Indexes, pairs of spread columns and
 * pricers correspond by position, so their order is kept throughout.
 */
#include "zto/cmsmarket.hpp"
#include "worksheet/declaration.hpp"
#include "zt/cashflows/conundrumpricer.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/termstructures/volatility/swaption/cmsmarket.hpp"
#include "zt/utilities/formatters.hpp"
#include "zto/cmscouponpricers.hpp"
#include "zto/indexes.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(cmsmarket, financial);

namespace {

/// What the library refuses in words of its own: a row of spreads for each swap length, a bid and an ask for each swap
/// index, and a Hagan pricer for each swap index.
void checkSizes(const vector<Period>& lengths, const vector<shared_ptr<Zantor::SwapIndex>>& indexes,
                const vector<vector<Handle<Zantor::Quote>>>& spreads, Size pricers) {
    ZT_REQUIRE(spreads.size() == lengths.size(), "BidAskSpreads has " << spreads.size() << " rows and SwapLengths "
                                                     << lengths.size() << " elements: a row is needed for each length");
    // The width is read from the first row. An empty matrix counts as zero columns, because
    // front() on an empty vector is undefined.
    const Size columns = spreads.empty() ? 0 : spreads.front().size();
    // Two indexes need four columns, so a matrix three columns wide is refused with both counts in
    // the message.
    ZT_REQUIRE(columns == 2 * indexes.size(), "BidAskSpreads has " << columns << " columns and SwapIndexes "
                                                  << indexes.size()
                                                  << " elements: a bid and an ask are needed for each index");
    // Surplus pricers are let through: three pass for two indexes, while one for two is refused.
    ZT_REQUIRE(pricers >= indexes.size(), "CmsCouponPricers has " << pricers << " elements and SwapIndexes "
                                              << indexes.size() << ": a pricer is needed for each index");
}

} // namespace

ZT_FUNCTION(ztCmsMarket) = constructor<CmsMarket>(
    arg<vector<Period>>("SwapLengths", "vector of swap lengths."),
    arg<vector<shared_ptr<Zantor::SwapIndex>>>("SwapIndexes", "vector of SwapIndex object IDs.")
        .pairedByPlace("the pricer of its place in 'CmsCouponPricers'"),
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "IborIndex object ID."),
    arg<vector<vector<Handle<Zantor::Quote>>>>("BidAskSpreads", "matrix of bid/ask cms quotes (spread over ibor leg)."),
    arg<vector<shared_ptr<Zantor::CmsCouponPricer>>>("CmsCouponPricers", "vector of HaganPricer object IDs.")
        .pairedByPlace("the index of its place in 'SwapIndexes'"),
    arg<Handle<Zantor::YieldTermStructure>>("YieldCurve", "discounting YieldTermStructure object ID."),
    [](const auto& lengths, const auto& swapIndexes, const auto& iborIndex, const auto& spreads, const auto& pricers,
       const auto& curve) {
        // Sizes come first, so a wrong count is reported before a pricer of the wrong kind.
        checkSizes(lengths, swapIndexes, spreads, pricers.size());
        vector<shared_ptr<Zantor::HaganPricer>> haganPricers;
        for (const auto& pricer : pricers) {
            // The cast gives an empty pointer for a pricer of another kind. It is stored before it
            // is tested, so size() is already the one-based position for the message: 2 when the
            // second pricer fails. Surplus pricers must pass this test too.
            haganPricers.push_back(boost::dynamic_pointer_cast<Zantor::HaganPricer>(pricer));
            ZT_REQUIRE(haganPricers.back(), "the " << Zantor::asOrdinal(haganPricers.size())
                                                   << " of CmsCouponPricers is not a HaganPricer");
        }
        return boost::make_shared<Zantor::CmsMarket>(lengths, swapIndexes, iborIndex, spreads, haganPricers, curve);
    });

ZT_FUNCTION(ztBrowseCmsMarket) = member<CmsMarket>(
    "return the market and implied spreads matrix.",
    [](const CmsMarket& market) { return cmsMarketTable(market.library()->browse()); });

} // namespace ZantorAddin
