/*
 * Seeds the Mersenne Twister engine from one number or from an array, and keeps one process-wide
 * generator that supplies a seed where the caller gives 0. That generator is itself seeded from
 * the clock, through the array constructor.
 */
#include "zt/math/randomnumbers/mersennetwister.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <array>
#include <ctime>

namespace Zantor {

namespace {

/// The state that MT19937's array initialisation produces, offered to `std::mt19937` as a seed sequence.
class ArraySeeding {
public:
    using result_type = Natural;

    explicit ArraySeeding(std::span<const Natural> seeds) {
        ZT_REQUIRE(!seeds.empty(), "no seeds given");
        state_[0] = 19650218;
        for (Natural i = 1; i < size; ++i)
            state_[i] = 1812433253 * folded(state_[i - 1]) + i;

        // Runs at least once through both the state and the seeds: 4 seeds are used 156 times each
        // for the 624 words.
        for (Size round = 0; round < std::max<Size>(size, seeds.size()); ++round) {
            const Size j = round % seeds.size();
            mix(1664525, seeds[j] + static_cast<Natural>(j));
        }
        for (Size round = 1; round < size; ++round)
            mix(1566083941, -position_);
        // A set top bit rules out an all-zero state, from which the engine could never leave zero.
        state_[0] = 0x80000000;
    }

    template <class Iterator>
    void generate(Iterator first, Iterator) const {
        // The engine asks for exactly `state_size` words, so the end of the range is not needed.
        std::ranges::copy(state_, first);
    }

private:
    static constexpr Natural size = std::mt19937::state_size;

    static Natural folded(Natural word) { return word ^ (word >> 30); }

    void mix(Natural multiplier, Natural increment) {
        state_[position_] = (state_[position_] ^ (folded(state_[position_ - 1]) * multiplier)) + increment;
        if (++position_ == size) {
            // Word 1 is mixed with its predecessor, so the last word is copied to slot 0 before
            // the position wraps to 1.
            state_[0] = state_[size - 1];
            position_ = 1;
        }
    }

    std::array<Natural, size> state_;
    Natural position_ = 1;
};

/// The clock changes only its last bits from one start to the next, so it passes through two generators first.
MersenneTwisterUniformRng clockSeededRng() {
    std::mt19937 first(static_cast<Natural>(std::time(nullptr)));
    std::mt19937 second(first());
    const auto skip = second() % 1000;
    std::array<Natural, 4> seeds;
    for (Natural& seed : seeds)
        seed = static_cast<Natural>(second());

    // The array constructor does not consult `SeedGenerator`, whose only instance is still being
    // built when this runs.
    MersenneTwisterUniformRng rng(seeds);
    for (Size i = 0; i < skip; ++i)
        rng.nextInt32();
    return rng;
}

} // namespace

MersenneTwisterUniformRng::MersenneTwisterUniformRng(Natural seed)
    : engine_(seed != 0 ? seed : SeedGenerator::instance().get()) {}

MersenneTwisterUniformRng::MersenneTwisterUniformRng(std::span<const Natural> seeds) {
    // A named object, because `seed` takes its seed sequence by non-const reference.
    ArraySeeding seeding(seeds);
    engine_.seed(seeding);
}

SeedGenerator::SeedGenerator() : rng_(clockSeededRng()) {}

SeedGenerator& SeedGenerator::instance() {
    // Built on the first call, so the clock is not read before then.
    static SeedGenerator generator;
    return generator;
}

} // namespace Zantor
