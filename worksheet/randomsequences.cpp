/*
 * Makes random and low-discrepancy sequence generators as worksheet objects, draws points from
 * them into an array, and serves single random numbers. An object is made from a dimension and,
 * except for the Faure sequence, a seed. Drawing advances the object, so a second call of
 * ztVariates continues where the first stopped. ztRand and ztRandomize use one generator of their
 * own for the whole process, unconnected with the objects.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/math/randomnumbers/faurersg.hpp"
#include "zt/math/randomnumbers/haltonrsg.hpp"
#include "zt/math/randomnumbers/mersennetwister.hpp"
#include "zt/math/randomnumbers/randomsequencegenerator.hpp"
#include "zt/math/randomnumbers/sobolrsg.hpp"
#include "zto/randomsequencegenerator.hpp"

namespace ZantorAddin {

ZT_CATEGORY(randomsequencegenerator, math);

using Zantor::MersenneTwisterUniformRng;

// Classes that only their constructor names.
class FaureRsg : public SequenceGenerator<Zantor::FaureRsg> {
    using SequenceGenerator::SequenceGenerator;
};
// The inherited constructors are what seededGenerator calls with dimension and seed; a class of
// its own gives each sequence a distinct type.
class HaltonRsg : public SequenceGenerator<Zantor::HaltonRsg> {
    using SequenceGenerator::SequenceGenerator;
};
class SobolRsg : public SequenceGenerator<Zantor::SobolRsg> {
    using SequenceGenerator::SequenceGenerator;
};
class MersenneTwisterRsg : public SequenceGenerator<Zantor::RandomSequenceGenerator<MersenneTwisterUniformRng>> {
    using SequenceGenerator::SequenceGenerator;
};

namespace {

constexpr auto dimensionArgument = arg<Size>("Dimension", "dimension.").checkedBy(&Checks::dimensionality);

/// A negative seed stands for the unsigned number of the same bits.
template <class Generator>
Function seededGenerator() {
    return constructor<Generator>(
        dimensionArgument,
        arg<Integer>("Seed", "seed.").byDefault(0),
        [](Size dimension, Integer seed) {
            // With a 32-bit Natural, a seed of -1 becomes 4294967295.
            return boost::make_shared<Generator>(dimension, static_cast<Natural>(seed));
        });
}

/// One row per point. The array is made first, so that a request beyond Excel's sizes draws nothing.
Ravlin::AddinOwnedValue drawPoints(RandomSequenceGenerator& generator, Size samples) {
    Ravlin::AddinOwnedValue result;
    const std::span<OPER> cells = Ravlin::allocateArray(samples, generator.dimension(), result);
    // The header has no step because the inner loop moves the iterator. Two samples of dimension 3
    // make 6 cells, filled by two draws, row after row. This relies on variates giving exactly as
    // many numbers as dimension reports; otherwise the end would be missed.
    for (auto cell = cells.begin(); cell != cells.end();) {
        for (const Real coordinate : generator.variates())
            Ravlin::scalarToOper(coordinate, *cell++);
    }
    return result;
}

/// A row for each sample and a column for each coordinate.
Ravlin::AnswerSize samplesByDimension(const Ravlin::OtherArguments& values) {
    // Works out the size without drawing, so asking for it leaves the generator where it was. The
    // names must match those passed to sizedBy.
    return {values.get<Size>("Samples"),
            values.get<boost::shared_ptr<RandomSequenceGenerator>>("ObjectId")->dimension()};
}

/// Seeded from the clock until users reseed it.
MersenneTwisterUniformRng& processUniformRng() {
    // Made at the first call and kept from then on, so both users of the reference share its
    // state.
    static MersenneTwisterUniformRng rng;
    return rng;
}

} // namespace

// Has no seed argument, which is why it does not go through seededGenerator.
ZT_FUNCTION(ztFaureRsg) = constructor<FaureRsg>(
    dimensionArgument,
    [](Size dimension) { return boost::make_shared<FaureRsg>(dimension); });

ZT_FUNCTION(ztHaltonRsg) = seededGenerator<HaltonRsg>();
ZT_FUNCTION(ztMersenneTwisterRsg) = seededGenerator<MersenneTwisterRsg>();
ZT_FUNCTION(ztSobolRsg) = seededGenerator<SobolRsg>();

// At least one sample is required, so the array has a row.
ZT_FUNCTION(ztVariates) = member<RandomSequenceGenerator>("generate variates.",
    arg<Size>("Samples", "number of samples.").checkedBy(&Checks::positiveCount<Size>),
    &drawPoints).sizedBy("Samples", "ObjectId", &samplesByDimension);

ZT_FUNCTION(ztRand) = function("returns a random number between 0 and 1.",
    [] { return processUniformRng().nextReal(); });

// Assigning through the reference replaces the shared state, so after reseeding with 42 again,
// ztRand repeats the same numbers.
ZT_FUNCTION(ztRandomize) = function("initialize with the given seed the random number generator used by ztRand().",
    arg<Integer>("Seed", "the seed used to initialize the random number generator.").byDefault(0),
    [](Integer seed) { processUniformRng() = MersenneTwisterUniformRng(static_cast<Natural>(seed)); });

} // namespace ZantorAddin
