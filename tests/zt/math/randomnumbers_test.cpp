/*
 * Compares prime numbers, primitive polynomials and random number generators with published
 * values, and tests how evenly the low-discrepancy sequences fill space. For the latter, the
 * helpers put the origin in front of a generator's points and count the boxes of a grid that hold
 * a point. When there are as many points as boxes and all boxes are occupied, each box holds
 * exactly one point. Generators are passed by value and advance with every call, so the order of
 * the draws is part of what is checked.
 */
#include "tests/support/expectations.hpp"
#include "zt/math/primenumbers.hpp"
#include "zt/math/randomnumbers/faurersg.hpp"
#include "zt/math/randomnumbers/haltonrsg.hpp"
#include "zt/math/randomnumbers/mersennetwister.hpp"
#include "zt/math/randomnumbers/primitivepolynomials.hpp"
#include "zt/math/randomnumbers/randomsequencegenerator.hpp"
#include "zt/math/randomnumbers/sobolrsg.hpp"

#include <boost/random/sobol.hpp>
#include <gmock/gmock.h>

#include <cmath>
#include <set>

using namespace Zantor;
using testing::DoubleEq;
using testing::ElementsAre;
using testing::Pointwise;

namespace {

using Points = std::vector<std::vector<Real>>;

/// The origin followed by the generator's first points, `count` in all.
template <class Generator>
Points pointsFromOrigin(Generator generator, Size count) {
    // The Sobol and Faure generators begin after the origin, yet their even distribution holds for
    // full blocks that include it, such as 1024 or 625 points.
    Points points{std::vector<Real>(generator.dimension())};
    while (points.size() < count)
        points.push_back(generator.nextSequence().value);
    return points;
}

/// How many boxes hold a point when coordinate i is cut into `cutsOfI` parts and coordinate j into `cutsOfJ`.
Size occupiedBoxes(const Points& points, Size i, Real cutsOfI, Size j, Real cutsOfJ) {
    std::set<std::pair<Real, Real>> boxes;
    // The nudge of 1e-9 keeps a coordinate that lies on a cell's lower edge in that cell when
    // rounding leaves the product just below a whole number.
    for (const auto& point : points)
        boxes.emplace(std::floor(point[i] * cutsOfI + 1e-9), std::floor(point[j] * cutsOfJ + 1e-9));
    return boxes.size();
}

// Converting -1 gives the largest Size, which is what a negative dimension turns into.
constexpr Size negativeSize = static_cast<Size>(-1);

} // namespace

// Starts with the largest index and then jumps about, so a lookup may not depend on earlier ones
// having been smaller. Index 0 is the prime 2.
TEST(PrimeNumbers, MatchPublishedValuesInAnyOrder) {
    const std::pair<Size, Natural> primes[] = {
        {999'999, 15'485'863}, {0, 2},           {1, 3},           {15, 53}, {99, 541}, {99'999, 1'299'709},
        {12'250, 131'071},     {9'999, 104'729}, {12'251, 131'101}};
    for (const auto& [index, prime] : primes)
        EXPECT_EQ(PrimeNumbers::get(index), prime) << index;
    // One past the last valid index: this many primes lie below 2 to the power 32.
    EXPECT_FAILS(PrimeNumbers::get(PrimeNumbers::count), "must be less than 203280221");
}

TEST(MersenneTwister, GivesThePublishedStreams) {
    MersenneTwisterUniformRng fromSeed(5489);
    // A real is the 32-bit draw plus one half, divided by 2 to the power 32, and so is neither 0
    // nor 1.
    EXPECT_EQ(fromSeed.nextReal(), (3499211612.0 + 0.5) / 4294967296.0);
    // One number is already drawn and the loop discards 9998 more, so the check after it sees the
    // 10,000th. That is the value the C++ standard requires of mt19937 with its default seed.
    for (int i = 2; i < 10'000; ++i)
        fromSeed.nextInt32();
    EXPECT_EQ(fromSeed.nextInt32(), 4123659995u);

    const Natural seeds[] = {0x123, 0x234, 0x345, 0x456};
    RandomSequenceGenerator fromArray(5, MersenneTwisterUniformRng(seeds));
    EXPECT_THAT(fromArray.nextInt32Sequence(),
                ElementsAre(1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u));
}

// Seed 0 asks for a seed chosen at run time, so two generators made one after the other must
// differ.
TEST(MersenneTwister, SeedZeroIsFreshEachTime) {
    RandomSequenceGenerator<MersenneTwisterUniformRng> first(4, 0), second(4, 0);
    EXPECT_NE(first.nextSequence().value, second.nextSequence().value);
}

TEST(SequenceGenerators, RefuseAnEmptyOrHugeDimension) {
    const MersenneTwisterUniformRng rng(1);
    for (const auto& [dimension, message] : {std::pair{Size{0}, "must be greater than 0"}, {negativeSize, "exceeds"}}) {
        const Size d = dimension;
        EXPECT_FAILS(RandomSequenceGenerator(d, rng), message);
        EXPECT_FAILS(HaltonRsg(d), message);
        EXPECT_FAILS(FaureRsg(d), message);
        EXPECT_FAILS(SobolRsg(d), message);
    }
    // There is one polynomial for each dimension up to 21200, the total of the counts by degree
    // checked further down.
    EXPECT_FAILS(SobolRsg(21201),
                 "dimensionality 21201 exceeds the number of available primitive polynomials modulo two (21200)");
    EXPECT_FAILS(SobolRsg(2, 1, SobolRsg::JoeKuo6), "not available");
}

// Point n mirrors the digits of n behind the point, in base 2 and base 3. For n = 3, binary 11
// gives 0.75 and ternary 10 gives 1/9.
TEST(Halton, PointsAreRadicalInverses) {
    HaltonRsg halton(2, 0, false, false);
    for (const auto& expected : Points{{0.5, 1.0 / 3}, {0.25, 2.0 / 3}, {0.75, 1.0 / 9}, {0.125, 4.0 / 9}})
        EXPECT_THAT(halton.nextSequence().value, Pointwise(DoubleEq(), expected));
}

TEST(Halton, DrawsItsStartAndThenItsShift) {
    // Seed 5489 gives 3499211612 and 581869302; the start plus one is 0xD091BB5D, mirrored 0xBADD890B.
    const Real mirrored = 0xBADD890B / 4294967296.0;
    // By default the start is random and there is no shift.
    EXPECT_EQ(HaltonRsg(1, 5489).nextSequence().value[0], mirrored);
    // With both switched on, the start takes the first draw and the shift the second. The sum
    // stays below 1 here.
    EXPECT_EQ(HaltonRsg(1, 5489, true, true).nextSequence().value[0], mirrored + 581869302.5 / 4294967296.0);
    // Without a random start the shift takes the first draw. It is added to the first point, 0.5,
    // and the sum of about 1.31 wraps round to 0.31.
    EXPECT_EQ(HaltonRsg(1, 5489, false, true).nextSequence().value[0], 3499211612.5 / 4294967296.0 - 0.5);
}

// There are phi(2^n - 1) / n primitive polynomials of degree n over two elements: for degree 4,
// phi(15) / 4 = 8 / 4 = 2.
TEST(PrimitivePolynomials, MatchTheKnownCountsAndBoostsTable) {
    const auto polynomials = primitivePolynomials(primitivePolynomialCount);
    std::vector<int> counts(18);
    // at() throws on a degree outside 1 to 18, where an index would write out of bounds.
    for (const auto& polynomial : polynomials)
        ++counts.at(polynomial.degree - 1);
    EXPECT_THAT(counts, ElementsAre(1, 1, 2, 2, 6, 6, 18, 16, 48, 60, 176, 144, 630, 756, 1800, 2048, 7710, 7776));

    using Table = boost::random::default_sobol_table;
    // Boost stores all the coefficients as bits, while the leading and the constant one are
    // implied here. For x³ + x + 1 the inner bits are 01, and 8 | 2 | 1 = 11.
    for (Size i = 0; i < Table::num_polynomials; ++i)
        ASSERT_EQ(1u << polynomials[i].degree | polynomials[i].innerCoefficients << 1 | 1u, Table::polynomial(i)) << i;
}

TEST(Sobol, StartsWithThePublishedPoints) {
    // The first three dimensions of Bratley and Fox's listing.
    const Points expected = {{0, 0, 0},
                             {0.5, 0.5, 0.5},
                             {0.75, 0.25, 0.75},
                             {0.25, 0.75, 0.25},
                             {0.375, 0.375, 0.625},
                             {0.875, 0.875, 0.125},
                             {0.625, 0.125, 0.375},
                             {0.125, 0.625, 0.875}};
    // The coordinates are binary fractions, so they can be compared exactly.
    EXPECT_EQ(pointsFromOrigin(SobolRsg(3), 8), expected);
}

TEST(Sobol, FillsEveryCellOfEveryCoordinateOnce) {
    for (const auto source : {SobolRsg::AllOnes, SobolRsg::Jaeckel32, SobolRsg::SobolLevitan40}) {
        const Points points = pointsFromOrigin(SobolRsg(60, 7, source), 1024);
        // The second coordinate has a single cut, so this counts the cells of coordinate i alone.
        for (Size i = 0; i < 60; ++i)
            EXPECT_EQ(occupiedBoxes(points, i, 1024, i, 1), 1024u) << "set " << source << ", coordinate " << i;
        // The first two coordinates also fill a 32 by 32 grid, with one point to a cell.
        EXPECT_EQ(occupiedBoxes(points, 0, 32, 1, 32), 1024u);
    }
}

// Up to 32 dimensions the starting numbers come from the table and the seed has no effect; the
// 33rd dimension draws its own, repeatably for one seed.
TEST(Sobol, TheSeedMattersOnlyBeyondTheTable) {
    EXPECT_EQ(pointsFromOrigin(SobolRsg(32, 1), 256), pointsFromOrigin(SobolRsg(32, 2), 256));
    EXPECT_NE(pointsFromOrigin(SobolRsg(33, 1), 256), pointsFromOrigin(SobolRsg(33, 2), 256));
    EXPECT_EQ(pointsFromOrigin(SobolRsg(33, 1), 256), pointsFromOrigin(SobolRsg(33, 1), 256));
}

// Adding (s, 1) to (2, 0) gives the digits (2, 1), (0, 1) and (1, 1), hence 7/9, 1/9 and 4/9.
TEST(Faure, StartsInGrayCodeOrder) {
    // By hand: the third point adds the column (s, 1) to the digits (2, 0) of coordinate s, modulo 3.
    FaureRsg faure(3);
    for (const auto& expected :
         Points{{1.0 / 3, 1.0 / 3, 1.0 / 3}, {2.0 / 3, 2.0 / 3, 2.0 / 3}, {7.0 / 9, 1.0 / 9, 4.0 / 9}})
        EXPECT_THAT(faure.nextSequence().value, Pointwise(DoubleEq(), expected));
    EXPECT_EQ(FaureRsg(1).generateNextIntSequence()[0], 1 << 29);
}

// Four dimensions use base 5, the smallest prime not below 4, and 625 is its fourth power. However
// the 625 boxes are split between two coordinates in powers of 5, each holds one point.
TEST(Faure, IsANetInEveryPairOfCoordinates) {
    const Points points = pointsFromOrigin(FaureRsg(4), 625);
    for (Size i = 0; i < 4; ++i) {
        for (Size j = 0; j < i; ++j) {
            for (const Real cuts : {1, 5, 25, 125, 625})
                EXPECT_EQ(occupiedBoxes(points, i, cuts, j, 625 / cuts), 625u) << i << ' ' << j << ' ' << cuts;
        }
    }
}
