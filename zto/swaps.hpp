#pragma once

#include "zto/instruments.hpp"

namespace Zantor {
class OvernightIndexedSwap;
class Swap;
class VanillaSwap;
} // namespace Zantor

namespace ZantorAddin {

ZT_OBJECT(Swap, Instrument);
ZT_OBJECT(VanillaSwap, Swap);
ZT_OBJECT(OvernightIndexedSwap, Swap);

} // namespace ZantorAddin
