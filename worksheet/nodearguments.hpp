#pragma once

// The arguments that give the nodes of an interpolation.

#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"

namespace ZantorAddin {

inline constexpr auto xArray =
    arg<vector<Real>>("XArray", "x array.").checkedFromCells(&Checks::nonEmpty<vector<Real>>);
inline constexpr auto yQuotes = arg<vector<Handle<Zantor::Quote>>>("YArray", "y array.");

} // namespace ZantorAddin
