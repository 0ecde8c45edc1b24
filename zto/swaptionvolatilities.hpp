#pragma once

// The swaption volatilities on a grid, and the tables in which cells see the inside of a SABR cube.

#include "zto/termstructures.hpp"

#include <vector>

namespace Zantor {
class SwaptionVolatilityCube;
class SwaptionVolatilityDiscrete;
class SwaptionVolCube1;
} // namespace Zantor

namespace ZantorAddin {

ZT_OBJECT(SwaptionVolatilityDiscrete, SwaptionVolatilityStructure);
ZT_OBJECT(SwaptionVolatilityCube, SwaptionVolatilityDiscrete);
ZT_OBJECT(SwaptionVolCube1, SwaptionVolatilityCube);

using CubeTable = std::vector<std::vector<property_t>>;

/// A cube's table of SABR parameters under a row of titles, with the outcomes by name.
CubeTable sabrParameterTable(const Matrix& parameters);
/// A cube's table of volatilities under a row of titles and strike spreads, padded with "N/A" to eleven columns.
CubeTable volCubeTable(const Matrix& volatilities, const std::vector<Spread>& strikeSpreads);

} // namespace ZantorAddin
