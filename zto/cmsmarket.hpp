#pragma once

#include "rv/property.hpp"
#include "zt/math/matrix.hpp"
#include "zto/objects.hpp"

#include <vector>

namespace Zantor {
class CmsMarket;
} // namespace Zantor

namespace ZantorAddin {

ZT_ROOT_OBJECT(CmsMarket);

/// What `Zantor::CmsMarket::browse` gives, under a row of titles.
std::vector<std::vector<Ravlin::property_t>> cmsMarketTable(const Zantor::Matrix& figures);

} // namespace ZantorAddin
