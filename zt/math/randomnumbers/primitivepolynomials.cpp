/*
 * Enumerates primitive polynomials by trial. For each degree s it finds the prime factors of 2ˢ −
 * 1, then takes the inner coefficients in ascending order and keeps those modulo which x has that
 * order. Nothing is cached, so a call repeats the search from degree 1.
 */
#include "zt/math/randomnumbers/primitivepolynomials.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <bit>

namespace Zantor {

namespace {

/// Arithmetic on polynomials over GF(2), one coefficient per bit, modulo a given one.
class Residues {
public:
    // Both end terms are implied by the struct and added here: degree 3 with inner coefficients 1
    // gives the bits 1011, which is x³ + x + 1.
    explicit Residues(PrimitivePolynomial modulus)
        : degree_(modulus.degree), modulus_(1u << degree_ | modulus.innerCoefficients << 1 | 1u) {}

    Natural powerOfX(Natural exponent) const {
        Natural power = 1;
        // Reads the exponent from its highest bit down. For 6, binary 110, the power runs x, x³,
        // x⁶. An exponent of 0 skips the loop and gives 1.
        for (Natural bit = std::bit_floor(exponent); bit != 0; bit >>= 1) {
            power = squared(power);
            if (exponent & bit)
                power = timesX(power);
        }
        return power;
    }

private:
    // Needs p below 2ˢ. The shifted-out top bit is then 0 or 1, and the modulus is subtracted,
    // which is an XOR here, just when a term xˢ appears.
    Natural timesX(Natural p) const { return p << 1 ^ (p >> (degree_ - 1)) * modulus_; }

    Natural squared(Natural p) const {
        Natural product = 0;
        for (Natural bit = degree_; bit-- > 0;)
            product = timesX(product) ^ (p >> bit & 1u) * p;
        return product;
    }

    Natural degree_;
    Natural modulus_;
};

// No primality test is needed: a composite divisor can't divide n any more, as its prime factors
// have been divided out. 63 gives 3 and 7; 1 gives an empty list.
std::vector<Natural> distinctPrimeFactors(Natural n) {
    std::vector<Natural> factors;
    for (Natural divisor = 2; n > 1; ++divisor) {
        if (n % divisor == 0)
            factors.push_back(divisor);
        while (n % divisor == 0)
            n /= divisor;
    }
    return factors;
}

/// A polynomial of degree s is primitive when, modulo it, x has the order 2ˢ − 1.
bool hasOrder(const Residues& residues, Natural order, const std::vector<Natural>& primeFactorsOfOrder) {
    // The first test shows that the order of x divides `order`, and the others rule out each
    // proper divisor.
    return residues.powerOfX(order) == 1 &&
           std::ranges::none_of(primeFactorsOfOrder, [&](Natural p) { return residues.powerOfX(order / p) == 1; });
}

} // namespace

std::vector<PrimitivePolynomial> primitivePolynomials(Size count) {
    ZT_REQUIRE(count <= primitivePolynomialCount,
               "only " << primitivePolynomialCount << " primitive polynomials are available");
    std::vector<PrimitivePolynomial> polynomials;
    for (Natural degree = 1; polynomials.size() < count; ++degree) {
        const Natural order = (1u << degree) - 1;
        const std::vector<Natural> factors = distinctPrimeFactors(order);
        for (Natural inner = 0; inner < 1u << (degree - 1) && polynomials.size() < count; ++inner) {
            // With an even number of terms a polynomial is a multiple of x + 1.
            const bool reducible = degree > 1 && std::popcount(inner) % 2 == 0;
            if (!reducible && hasOrder(Residues({degree, inner}), order, factors))
                polynomials.push_back({degree, inner});
        }
    }
    return polynomials;
}

} // namespace Zantor
