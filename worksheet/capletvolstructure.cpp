#include "worksheet/declaration.hpp"
#include "zt/termstructures/volatility/optionlet/optionletvolatilitystructure.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(capletvolstructure, financial);

ZT_FUNCTION(ztRelinkableHandleOptionletVolatilityStructure) = relinkableHandle<Zantor::OptionletVolatilityStructure>(
    "OptionletVolatilityStructure object ID. If omitted, nothing is linked by the RelinkableHandle. Default value = .");

} // namespace ZantorAddin
