#pragma once

// At-the-money volatility curves, and the surfaces that are built on them.

#include "zto/termstructures.hpp"

namespace Zantor {
class AbcdAtmVolCurve;
class BlackAtmVolCurve;
class BlackVolSurface;
class InterestRateVolSurface;
class SabrVolSurface;
} // namespace Zantor

namespace ZantorAddin {

ZT_OBJECT(BlackAtmVolCurve, VolatilityTermStructure);
ZT_OBJECT(AbcdAtmVolCurve, BlackAtmVolCurve);
ZT_OBJECT(BlackVolSurface, BlackAtmVolCurve);
ZT_OBJECT(InterestRateVolSurface, BlackVolSurface);
ZT_OBJECT(SabrVolSurface, InterestRateVolSurface);

} // namespace ZantorAddin
