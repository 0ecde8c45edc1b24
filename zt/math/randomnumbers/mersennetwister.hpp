#pragma once

#include "zt/math/randomnumbers/sample.hpp"
#include "zt/types.hpp"

#include <random>
#include <span>

namespace Zantor {

/// Uniform numbers from Matsumoto and Nishimura's MT19937. A copy continues the same stream independently.
class MersenneTwisterUniformRng {
public:
    /// The seed 0 stands for a fresh one from the `SeedGenerator`.
    explicit MersenneTwisterUniformRng(Natural seed = 0);
    /// The authors' array initialisation, which is not that of `std::seed_seq`. Fails on an empty array.
    explicit MersenneTwisterUniformRng(std::span<const Natural> seeds);

    Natural nextInt32() { return static_cast<Natural>(engine_()); }
    /// (n + ½) / 2³², never 0 or 1.
    Real nextReal() { return (nextInt32() + 0.5) * 0x1p-32; }
    Sample<Real> next() { return {nextReal()}; }

private:
    std::mt19937 engine_;
};

/// The process-wide source of seeds, itself seeded from the clock.
class SeedGenerator {
public:
    static SeedGenerator& instance();

    SeedGenerator(const SeedGenerator&) = delete;
    SeedGenerator& operator=(const SeedGenerator&) = delete;

    Natural get() { return rng_.nextInt32(); }

private:
    SeedGenerator();

    MersenneTwisterUniformRng rng_;
};

} // namespace Zantor
