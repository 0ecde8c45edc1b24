#pragma once

#include "zt/types.hpp"

#include <vector>

namespace Zantor {

/// xˢ + a₁xˢ⁻¹ + ... + aₛ₋₁x + 1 over GF(2).
struct PrimitivePolynomial {
    Natural degree;
    Natural innerCoefficients; ///< a₁ to aₛ₋₁, a₁ in the highest bit.
};

/// How many primitive polynomials have a degree of at most 18.
inline constexpr Size primitivePolynomialCount = 21200;

/// The first `count` primitive polynomials, ordered by degree and then by inner coefficients. Fails for more than
/// `primitivePolynomialCount`.
std::vector<PrimitivePolynomial> primitivePolynomials(Size count);

} // namespace Zantor
