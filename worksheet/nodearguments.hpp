#pragma once

// The arguments that give the nodes of an interpolation.

#include "worksheet/declaration.hpp"

namespace ZantorAddin {

inline constexpr auto xArray = arg<vector<Real>>("XArray", "x array.");
inline constexpr auto yQuotes = arg<vector<Handle<Zantor::Quote>>>("YArray", "y array.");

} // namespace ZantorAddin
