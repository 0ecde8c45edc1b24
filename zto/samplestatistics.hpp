#pragma once

#include "zt/math/statistics/sequencestatistics.hpp"
#include "zto/objects.hpp"

namespace ZantorAddin {

// Functions of other categories add samples to these. The value object does not record them, so a rebuild drops them.
ZT_ROOT_OBJECT(SequenceStatistics);
ZT_ROOT_OBJECT(SequenceStatisticsInc);

} // namespace ZantorAddin
