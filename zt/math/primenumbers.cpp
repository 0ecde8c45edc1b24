#include "zt/math/primenumbers.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <vector>

namespace Zantor {

namespace {

/// A segmented sieve of Eratosthenes. Of the segments it has passed it keeps only how many primes each holds, so a
/// large index costs time once and hardly any memory.
class Sieve {
public:
    Sieve() {
        for (Size i = 1; i < oddsPerSegment; ++i) {
            if (!composite_[i]) {
                divisors_.push_back(static_cast<Natural>(2 * i + 1));
                crossOutMultiples(divisors_.back(), 0);
            }
        }
    }

    /// Counts from 0: the first odd prime is 3.
    Natural oddPrime(Size index) {
        if (index < divisors_.size())
            return divisors_[index];
        index -= divisors_.size();
        while (primesUpTo_.back() <= index) {
            sieve(primesUpTo_.size());
            primesUpTo_.push_back(primesUpTo_.back() + static_cast<Size>(std::ranges::count(composite_, 0)));
        }
        const auto segment = static_cast<Size>(std::ranges::upper_bound(primesUpTo_, index) - primesUpTo_.begin());
        return primesOf(segment)[index - primesUpTo_[segment - 1]];
    }

private:
    /// Segment 0 reaches beyond 2¹⁶, so its primes are all the divisors that 32-bit numbers need.
    static constexpr Size oddsPerSegment = 1 << 16;
    static constexpr std::uint64_t segmentLength = 2 * oddsPerSegment;

    void crossOutMultiples(std::uint64_t prime, std::uint64_t segmentStart) {
        const std::uint64_t firstOddFactor = std::max(prime, (segmentStart + prime - 1) / prime) | 1;
        std::uint8_t* const flags = composite_.data();
        for (std::uint64_t i = (firstOddFactor * prime - segmentStart) / 2; i < oddsPerSegment; i += prime)
            flags[i] = 1;
    }

    void sieve(Size segment) {
        const std::uint64_t start = segment * segmentLength;
        std::ranges::fill(composite_, std::uint8_t{0});
        for (const std::uint64_t prime : divisors_) {
            if (prime * prime >= start + segmentLength)
                break;
            crossOutMultiples(prime, start);
        }
    }

    const std::vector<Natural>& primesOf(Size segment) {
        if (segment != listedSegment_) {
            sieve(segment);
            listedPrimes_.clear();
            for (Size i = 0; i < oddsPerSegment; ++i) {
                if (!composite_[i])
                    listedPrimes_.push_back(static_cast<Natural>(segment * segmentLength + 2 * i + 1));
            }
            listedSegment_ = segment;
        }
        return listedPrimes_;
    }

    /// One flag for each odd number of the segment sieved last.
    std::vector<std::uint8_t> composite_ = std::vector<std::uint8_t>(oddsPerSegment);
    std::vector<Natural> divisors_;   ///< The odd primes of segment 0.
    std::vector<Size> primesUpTo_{0}; ///< Element s counts the primes of segments 1 to s.
    std::vector<Natural> listedPrimes_;
    Size listedSegment_ = 0;
};

} // namespace

Natural PrimeNumbers::get(Size index) {
    ZT_REQUIRE(index < count, "prime number index (" << index << ") must be less than " << count);
    static Sieve sieve;
    return index == 0 ? 2 : sieve.oddPrime(index - 1);
}

} // namespace Zantor
