#pragma once

// The root of the tree of smile sections.

#include "zto/objects.hpp"

namespace Zantor {
class SmileSection;
}

namespace ZantorAddin {

ZT_ROOT_OBJECT(SmileSection);

} // namespace ZantorAddin
