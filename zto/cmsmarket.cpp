/*
 * Turns a matrix of CMS market figures into a table of property values under a row of titles.
 */
#include "zto/cmsmarket.hpp"

namespace ZantorAddin {

std::vector<std::vector<Ravlin::property_t>> cmsMarketTable(const Zantor::Matrix& figures) {
    std::vector<std::vector<Ravlin::property_t>> table{
        {"SwapIndex", "Maturity", "Mkt Bid - Spread (bps)", "Mkt Ask - Spread (bps)", "Mkt Mid - Spread (bps)",
         "Model Mid - Spread (bps)", "Error - Spread (bps)", "Outside bid/ask (bps)", "Mkt mid - Spot price",
         "Model mid - Spot price", "Error - Spot price", "Mkt mid - Fwd price", "Model mid - Fwd price",
         "Error - Fwd price"}};
    // Rows are copied whole, so each needs fourteen columns in the order of the titles; a matrix
    // without rows leaves the titles alone.
    for (Size i = 0; i < figures.rows(); ++i)
        table.emplace_back(figures.row(i).begin(), figures.row(i).end());
    return table;
}

} // namespace ZantorAddin
