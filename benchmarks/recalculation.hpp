#pragma once

#include "host/excel.hpp"

#include <vector>

/// Calculates each prepared cell again, in order, as a recalculation reaches them; false at the first that fails.
inline bool recalculate(Host::Excel& excel, const std::vector<Host::PreparedCall>& cells) {
    for (const auto& cell : cells)
        if (excel.repeat(cell).isError())
            return false;
    return true;
}
