#pragma once

#include <cstdint>

namespace Zantor {

/// How a rate r, paid f times a year, grows over t years.
enum Compounding : std::int32_t {
    Simple = 0,              ///< 1 + r·t
    Compounded = 1,          ///< (1 + r/f)^(f·t)
    Continuous = 2,          ///< e^(r·t)
    SimpleThenCompounded = 3 ///< Simple up to and including t = 1/f, compounded after.
};

} // namespace Zantor
