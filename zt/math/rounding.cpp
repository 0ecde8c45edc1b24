/*
 * Rounds the magnitude of a value and restores the sign at the end. The value is scaled by a power
 * of ten and split into whole units and a dropped fraction, from which `roundsUp` decides whether
 * to add a unit.
 */
#include "zt/math/rounding.hpp"

#include "zt/errors.hpp"

#include <cmath>

namespace Zantor {

namespace {

/// By repeated squaring, which gives the same bits with every C library.
Real powerOfTen(Integer exponent) {
    Real result = 1.0;
    Real square = 10.0;
    // Widened first, so that the lowest `Integer` has a magnitude too.
    for (auto bits = std::abs(std::int64_t{exponent}); bits != 0; bits /= 2) {
        if (bits % 2 != 0)
            result *= square;
        square *= square;
    }
    return exponent < 0 ? 1.0 / result : result;
}

} // namespace

Real Rounding::operator()(Real value) const {
    if (type_ == NoRounding)
        return value;
    const Real scale = powerOfTen(precision_);
    const bool negative = value < 0.0;
    Real units = 0.0;
    // For −1.25 and precision 1 this gives 12 units and 0.5; `Nearest` makes it 13 units, hence
    // −1.3.
    const Real droppedFraction = std::modf(std::fabs(value) * scale, &units);
    if (roundsUp(droppedFraction, negative))
        units += 1.0;
    return negative ? -(units / scale) : units / scale;
}

bool Rounding::roundsUp(Real droppedFraction, bool negative) const {
    const bool reachesDigit = droppedFraction >= digit_ / 10.0;
    switch (type_) {
    case AwayFromZero: return droppedFraction != 0.0;
    case TowardZero: return false;
    case Nearest: return reachesDigit;
    case NearestIfPositive: return reachesDigit && !negative;
    case NearestIfNegative: return reachesDigit && negative;
    // `NoRounding` has returned before this call.
    default: ZT_FAIL("unknown rounding method");
    }
}

} // namespace Zantor
