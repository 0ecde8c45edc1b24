/*
 * Builds the direction integers of a Sobol sequence once, in the constructor, and then makes each
 * point from the last one with a single XOR per dimension. Each dimension after the first pairs a
 * primitive polynomial with initial numbers, taken from a table, set to 1 or drawn at random, and
 * a recurrence extends these to 32 integers. Both drawing methods advance the same counter and the
 * same integer state, so mixed calls walk through one sequence.
 */
#include "zt/math/randomnumbers/sobolrsg.hpp"

#include "zt/errors.hpp"
#include "zt/math/randomnumbers/mersennetwister.hpp"
#include "zt/math/randomnumbers/primitivepolynomials.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <span>

namespace Zantor {

namespace {

// The width of an output integer, and so also the number of direction integers that each dimension
// needs.
constexpr Natural bits = 32;

/// The initial numbers m₁, m₂, ... of one dimension, as many as its polynomial's degree. Tables begin with the second
/// dimension.
using TableRow = std::uint8_t[8];

/// Jäckel, "Monte Carlo Methods in Finance" (2002).
constexpr TableRow jaeckelTable[] = {{1},
                                     {1, 1},
                                     {1, 3, 7},
                                     {1, 1, 5},
                                     {1, 3, 1, 1},
                                     {1, 1, 3, 7},
                                     {1, 3, 3, 9, 9},
                                     {1, 3, 7, 7, 21},
                                     {1, 1, 5, 11, 27},
                                     {1, 1, 7, 3, 29},
                                     {1, 3, 7, 13, 3},
                                     {1, 3, 5, 1, 15},
                                     {1, 1, 1, 9, 23, 37},
                                     {1, 1, 3, 13, 11, 7},
                                     {1, 3, 3, 5, 19, 33},
                                     {1, 1, 7, 13, 25, 5},
                                     {1, 1, 1, 3, 13, 39},
                                     {1, 3, 5, 11, 7, 11},
                                     {1, 3, 1, 7, 3, 23, 79},
                                     {1, 3, 1, 15, 17, 63, 13},
                                     {1, 3, 3, 3, 25, 17, 115},
                                     {1, 3, 7, 9, 31, 29, 17},
                                     {1, 1, 3, 15, 29, 15, 41},
                                     {1, 3, 1, 9, 5, 21, 119},
                                     {1, 1, 5, 5, 1, 27, 33},
                                     {1, 1, 3, 1, 23, 13, 75},
                                     {1, 1, 7, 7, 19, 25, 105},
                                     {1, 3, 5, 5, 21, 9, 7},
                                     {1, 1, 1, 15, 5, 49, 59},
                                     {1, 3, 5, 15, 17, 19, 21},
                                     {1, 1, 7, 11, 13, 29, 3}};

/// Sobol and Levitan (1976).
constexpr TableRow sobolLevitanTable[] = {{1},
                                          {1, 1},
                                          {1, 3, 7},
                                          {1, 1, 5},
                                          {1, 3, 1, 1},
                                          {1, 1, 3, 7},
                                          {1, 3, 3, 9, 9},
                                          {1, 3, 7, 13, 3},
                                          {1, 1, 5, 11, 27},
                                          {1, 3, 5, 1, 15},
                                          {1, 1, 7, 3, 29},
                                          {1, 3, 7, 7, 21},
                                          {1, 1, 1, 9, 23, 37},
                                          {1, 3, 3, 5, 19, 33},
                                          {1, 1, 3, 13, 11, 7},
                                          {1, 1, 7, 13, 25, 5},
                                          {1, 3, 5, 11, 7, 11},
                                          {1, 1, 1, 3, 13, 39},
                                          {1, 3, 1, 15, 17, 63, 13},
                                          {1, 1, 5, 5, 1, 27, 33},
                                          {1, 3, 3, 3, 25, 17, 115},
                                          {1, 1, 3, 15, 29, 15, 41},
                                          {1, 3, 1, 7, 3, 23, 79},
                                          {1, 3, 7, 9, 31, 29, 17},
                                          {1, 1, 5, 13, 11, 3, 29},
                                          {1, 3, 1, 9, 5, 21, 119},
                                          {1, 1, 3, 1, 23, 13, 75},
                                          {1, 3, 3, 11, 27, 31, 73},
                                          {1, 1, 7, 7, 19, 25, 105},
                                          {1, 3, 5, 5, 21, 9, 7},
                                          {1, 1, 1, 15, 5, 49, 59},
                                          {1, 1, 1, 1, 1, 33, 65},
                                          {1, 3, 5, 15, 17, 19, 21},
                                          {1, 1, 7, 11, 13, 29, 3},
                                          {1, 3, 7, 5, 7, 11, 113},
                                          {1, 1, 5, 3, 15, 19, 61},
                                          {1, 3, 1, 1, 9, 27, 89, 7},
                                          {1, 1, 3, 7, 31, 15, 45, 23},
                                          {1, 3, 3, 9, 9, 25, 107, 39}};

/// The inner coefficients of the polynomials of degrees 1 to 8 in the order that Sobol and Levitan's table assumes.
constexpr Natural sobolLevitanPolynomials[] = {0,                      // degree 1
                                               1,                      // 2
                                               1,  2,                  // 3
                                               1,  4,                  // 4
                                               2,  13, 7,  14, 11, 4,  // 5
                                               1,  16, 13, 22, 19, 25, // 6
                                               1,  32, 4,  8,  7,  56, 14, 28, 19, 50, 21, 42, 31, 62,  37,  41,
                                               55, 59,                                                             // 7
                                               14, 56, 21, 22, 38, 47, 49, 50, 52, 67, 70, 84, 97, 103, 115, 122}; // 8

/// Hands out the initial direction numbers: odd, and mₗ below 2ˡ.
class InitialNumbers {
public:
    // `AllOnes` leaves the table empty. A set without a table here fails at once, before any
    // polynomial is searched for.
    InitialNumbers(SobolRsg::DirectionIntegers source, Natural seed)
        : allOnes_(source == SobolRsg::AllOnes), seed_(seed) {
        if (source == SobolRsg::Jaeckel32)
            table_ = jaeckelTable;
        else if (source == SobolRsg::SobolLevitan40)
            table_ = sobolLevitanTable;
        else
            ZT_REQUIRE(allOnes_, "direction integers of set " << static_cast<int>(source) << " are not available");
    }

    /// mₗ of the given table row. Beyond the table the result depends on the order of the calls.
    Natural get(Size row, Natural l) {
        // This test must come first: with an empty table, the line below would draw random numbers
        // instead.
        if (allOnes_)
            return 1;
        // Row 0 belongs to the second dimension, and l counts from 1. A caller must keep l within
        // the degree of the row's polynomial, since a shorter row is padded with zeros, which are
        // not valid initial numbers.
        return row < table_.size() ? table_[row][l - 1] : randomOddNumber(l);
    }

private:
    Natural randomOddNumber(Natural bitCount) {
        // The generator is made at the first draw, so a request that the table covers doesn't use
        // the seed.
        if (!rng_)
            rng_.emplace(seed_);
        Natural number;
        do {
            // Keeps the top `bitCount` bits, which puts the number below 2 to that power; even
            // numbers are thrown away. With 1 bit the result can only be 1. `bitCount` must lie
            // between 1 and 32, as a shift by the full width is undefined. The number of draws
            // varies, which is why later results depend on earlier calls.
            number = rng_->nextInt32() >> (bits - bitCount);
        } while (number % 2 == 0);
        return number;
    }

    bool allOnes_;
    Natural seed_;
    // Empty for `AllOnes`, otherwise a view of one of the constant tables.
    std::span<const TableRow> table_;
    std::optional<MersenneTwisterUniformRng> rng_;
};

/// The polynomials of the second dimension and those after it.
std::vector<PrimitivePolynomial> polynomialsFor(Size dimensionality, SobolRsg::DirectionIntegers source) {
    // The first dimension has no polynomial. The dimensionality must already be known to be at
    // least 1, or the subtraction would wrap round.
    std::vector<PrimitivePolynomial> polynomials = primitivePolynomials(dimensionality - 1);
    if (source == SobolRsg::SobolLevitan40) {
        // Only the order within a degree changes. The list holds 1, 1, 2, 2, 6, 6, 18 and 16
        // entries for degrees 1 to 8, as many as there are primitive polynomials of each, so the
        // degrees already stored still fit. Polynomials after these 52 keep their ascending order.
        for (Size i = 0; i < std::min(polynomials.size(), std::size(sobolLevitanPolynomials)); ++i)
            polynomials[i].innerCoefficients = sobolLevitanPolynomials[i];
    }
    return polynomials;
}

/// Sobol's recurrence vₗ = a₁vₗ₋₁ ⊕ ... ⊕ aₛ₋₁vₗ₋ₛ₊₁ ⊕ vₗ₋ₛ ⊕ vₗ₋ₛ/2ˢ, continuing the first s integers.
void extendByRecurrence(std::array<Natural, bits>& v, PrimitivePolynomial polynomial) {
    const Natural s = polynomial.degree;
    for (Natural l = s; l < bits; ++l) {
        // The array counts from 0, so `v[l]` holds vₗ₊₁. For degree 1, starting from 0x80000000,
        // the next two integers are 0xC0000000 and 0xA0000000. The shifted term puts the lowest
        // set bit of each integer one place below that of the integer before it, and this keeps
        // the 32 integers of a dimension linearly independent.
        v[l] = v[l - s] ^ (v[l - s] >> s);
        for (Natural z = 1; z < s; ++z) {
            // a₁ is in the highest bit, so a_z is at bit s − 1 − z. For degree 3 and inner
            // coefficients 1, only z = 2 contributes.
            if (polynomial.innerCoefficients >> (s - z - 1) & 1u)
                v[l] ^= v[l - z];
        }
    }
}

Size checkedSobolDimensionality(Size dimensionality) {
    // This limit is tighter than the one in `checkedDimensionality`, which is left to refuse 0.
    ZT_REQUIRE(dimensionality <= primitivePolynomialCount,
               "dimensionality " << dimensionality << " exceeds the number of available "
                                 << "primitive polynomials modulo two (" << primitivePolynomialCount << ")");
    return checkedDimensionality(dimensionality);
}

} // namespace

// `integers_` is declared first, so its initialiser checks the dimensionality before the other
// vectors are sized from it. Its zeros are the origin, from which the first draw steps away.
SobolRsg::SobolRsg(Size dimensionality, Natural seed, DirectionIntegers directionIntegers)
    : integers_(checkedSobolDimensionality(dimensionality)), sequence_{std::vector<Real>(dimensionality)},
      directionIntegers_(bits * dimensionality) {
    InitialNumbers initialNumbers(directionIntegers, seed);
    const std::vector<PrimitivePolynomial> polynomials = polynomialsFor(dimensionality, directionIntegers);

    // The first dimension has the single bits 2³¹, 2³⁰, ... 1 as its direction integers, with no
    // recurrence.
    for (Natural l = 0; l < bits; ++l)
        directionIntegers_[l * dimensionality] = 1u << (bits - 1 - l);
    // Dimensions are filled in ascending order, and so are the numbers within each. With a fixed
    // nonzero seed, a larger dimensionality therefore keeps the coordinates of a smaller one and
    // adds new ones after them.
    for (Size k = 1; k < dimensionality; ++k) {
        std::array<Natural, bits> v{};
        // Stores mₗ/2ˡ as a 32-bit binary fraction: m₂ = 3 becomes 0xC0000000, or 0.75. No bit is
        // lost, because mₗ is below 2ˡ.
        for (Natural l = 1; l <= polynomials[k - 1].degree; ++l)
            v[l - 1] = initialNumbers.get(k - 1, l) << (bits - l);
        extendByRecurrence(v, polynomials[k - 1]);
        // Stored by bit and then by dimension, so that a draw reads one contiguous row.
        for (Natural l = 0; l < bits; ++l)
            directionIntegers_[l * dimensionality + k] = v[l];
    }
}

const std::vector<Natural>& SobolRsg::nextInt32Sequence() {
    // At the largest counter all 32 bits are ones, and the row index below would be 32, past the
    // last row.
    ZT_REQUIRE(counter_ != std::numeric_limits<Natural>::max(), "period exceeded");
    // The count of trailing ones is the bit in which the Gray codes of n and n + 1 differ.
    // Counters 0, 1, 2 and 3 pick rows 0, 1, 0 and 2, so the first coordinate runs 0.5, 0.75,
    // 0.25, 0.375.
    const auto flippedBit = static_cast<Size>(std::countr_one(counter_++));
    const Natural* directions = &directionIntegers_[flippedBit * dimension()];
    for (Natural& integer : integers_)
        integer ^= *directions++;
    return integers_;
}

const SequenceSample& SobolRsg::nextSequence() {
    // Dividing by 2³² keeps each coordinate below 1.
    std::ranges::transform(nextInt32Sequence(), sequence_.value.begin(), [](Natural n) { return n * 0x1p-32; });
    return sequence_;
}

} // namespace Zantor
