/*
 * Declares the stored class for library schedules, as the root of its own tree.
 */
#pragma once

#include "zt/time/schedule.hpp"
#include "zto/objects.hpp"

namespace ZantorAddin {

ZT_ROOT_OBJECT(Schedule);

} // namespace ZantorAddin
