#pragma once

#include "zt/types.hpp"

/// A price counts as available when it is positive and not the null real.
namespace Zantor {

enum class PriceType : Integer { Bid, Ask, Last, Close, Mid, MidEquivalent, MidSafe };

/// The mid price; failing that the first available of bid, ask, last and close. Fails when there is none.
Real midEquivalent(Real bid, Real ask, Real last, Real close);

/// The mid price. Fails unless both sides are available.
Real midSafe(Real bid, Real ask);

} // namespace Zantor
