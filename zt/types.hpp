#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace Zantor {

using Integer = std::int32_t;
using Natural = std::uint32_t;
using Size = std::size_t;
using Real = double;

using Time = Real;       ///< A year fraction.
using Rate = Real;       ///< A decimal: 0.05 is 5 %.
using Spread = Real;     ///< A decimal, like a rate.
using Volatility = Real; ///< Annualised, a decimal.
using DiscountFactor = Real;
using Probability = Real;

/// Markers for "no value". Sheets and object files hold them, so they are part of the interface.
inline constexpr Real nullReal = std::numeric_limits<float>::max();
inline constexpr Integer nullInteger = std::numeric_limits<Integer>::max();
inline constexpr Natural nullNatural = nullInteger;
inline constexpr Size nullSize = nullInteger;

inline constexpr Real machineEpsilon = std::numeric_limits<Real>::epsilon();
inline constexpr Real maxReal = std::numeric_limits<Real>::max();
inline constexpr Real basisPoint = 1.0e-4;

} // namespace Zantor
