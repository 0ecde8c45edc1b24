#pragma once

// The arguments that give the nodes of an interpolation.

#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"

namespace ZantorAddin {

inline constexpr auto xArray = arg<vector<Real>>("XArray", "x array.").checkedBy(&Checks::nonEmpty<vector<Real>>);
inline constexpr auto yQuotes = arg<vector<Handle<Zantor::Quote>>>("YArray", "y array.")
    .checkedBy(&Checks::nonEmpty<vector<Handle<Zantor::Quote>>>);

} // namespace ZantorAddin
