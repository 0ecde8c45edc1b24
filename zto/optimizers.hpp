#pragma once

// The stored objects that calibrations take as arguments.

#include "zto/objects.hpp"

namespace Zantor {
class EndCriteria;
class OptimizationMethod;
} // namespace Zantor

namespace ZantorAddin {

ZT_ROOT_OBJECT(EndCriteria);
ZT_ROOT_OBJECT(OptimizationMethod);

} // namespace ZantorAddin
