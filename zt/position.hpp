#pragma once

#include "zt/types.hpp"

namespace Zantor {

/// The side of a forward or of an embedded option: long is the buyer's.
struct Position {
    enum Type : Integer { Long, Short };
};

} // namespace Zantor
