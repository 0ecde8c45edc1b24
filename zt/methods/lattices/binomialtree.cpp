#include "zt/methods/lattices/binomialtree.hpp"

#include "zt/errors.hpp"
#include "zt/processes/stochasticprocess.hpp"

#include <cmath>

namespace Zantor {

namespace {

/// The moments of the log price over one step.
struct Step {
    Real drift;
    Real variance;
};

/// The two moves of the log price.
struct Branching {
    Real up;
    Real down;
    Probability upProbability;
};

Branching equalProbabilities(const Step& step, Real jump) {
    return {step.drift + jump, step.drift - jump, 0.5};
}

Branching equalJumps(const Step& step, Real jump) {
    return {jump, -jump, 0.5 + 0.5 * step.drift / jump};
}

/// Matches the first three moments of the price.
Branching tian(const Step& step) {
    const Real q = std::exp(step.variance);
    const Real growth = std::exp(step.drift) * std::sqrt(q);
    const Real root = std::sqrt(q * q + 2.0 * q - 3.0);
    const Real up = 0.5 * growth * q * (q + 1.0 + root);
    const Real down = 0.5 * growth * q * (q + 1.0 - root);
    return {std::log(up), std::log(down), (growth - down) / (up - down)};
}

/// Joshi's fourth-order counterpart of the Peizer-Pratt inversion.
Probability joshiInversion(Real z, Size n) {
    ZT_REQUIRE(n >= 3, "the Joshi tree needs at least 2 steps");
    const Real k = 0.5 * Real(n - 1);
    const Real a = z / std::sqrt(8.0);
    const Real a3 = a * a * a, a5 = a3 * a * a, a7 = a5 * a * a;
    const Real beta = -0.375 * a - a3;
    const Real gamma = 5.0 / 6.0 * a5 + 13.0 / 12.0 * a3 + 25.0 / 128.0 * a;
    const Real delta = -0.1025 * a - 0.9285 * a3 - 1.43 * a5 - 0.5 * a7;
    return 0.5 + (a + (beta + (gamma + delta / k) / k) / k) / std::sqrt(k);
}

/// Makes the tree's chances of ending in the money those of the Black formula, under both numeraires.
Branching centredOnStrike(const Step& step, Size steps, Real spot, Real strike, Probability (*invert)(Real, Size)) {
    ZT_REQUIRE(strike > 0.0, "strike must be positive");
    const Real stdDev = std::sqrt(step.variance * Real(steps));
    const Real d2 = (std::log(spot / strike) + step.drift * Real(steps)) / stdDev;
    // The chance of a move down is the inversion at −z, which keeps the digits that 1 − p loses deep in the money.
    const auto logMove = [&](Real side) {
        const Probability asset = invert(side * (d2 + stdDev), steps), cash = invert(side * d2, steps);
        return step.drift + 0.5 * step.variance + std::log(asset / cash);
    };
    return {logMove(1.0), logMove(-1.0), invert(d2, steps)};
}

Branching branchingOf(BinomialTree::Kind kind, const Step& step, Size steps, Real spot, Real strike) {
    const Real driftSquared = step.drift * step.drift;
    switch (kind) {
    // With equal chances, the moves that give the log price its mean and variance are one standard deviation either
    // side of the mean: the additive tree is Jarrow and Rudd's.
    case BinomialTree::AdditiveEQPBinomialTree:
    case BinomialTree::JarrowRudd: return equalProbabilities(step, std::sqrt(step.variance));
    case BinomialTree::CoxRossRubinstein: return equalJumps(step, std::sqrt(step.variance));
    case BinomialTree::Trigeorgis: return equalJumps(step, std::sqrt(step.variance + driftSquared));
    case BinomialTree::Tian: return tian(step);
    case BinomialTree::LeisenReimer: return centredOnStrike(step, steps, spot, strike, PeizerPrattMethod2Inversion);
    case BinomialTree::Joshi4: return centredOnStrike(step, steps, spot, strike, joshiInversion);
    }
    ZT_FAIL("unknown kind of binomial tree");
}

} // namespace

Probability PeizerPrattMethod2Inversion(Real z, Size n) {
    ZT_REQUIRE(n % 2 == 1, "n must be an odd number: " << n << " not allowed");
    const Real trials = Real(n);
    const Real a = z / (trials + 1.0 / 3.0 + 0.1 / (trials + 1.0));
    const Real exponent = -a * a * (trials + 1.0 / 6.0);
    // ½ − ½·√(1 − e^exponent), in a form that does not cancel far out.
    const Probability tail = 0.5 * std::exp(exponent) / (1.0 + std::sqrt(-std::expm1(exponent)));
    return z > 0.0 ? 1.0 - tail : tail;
}

BinomialTree::BinomialTree(Kind kind, const StochasticProcess1D& process, Time end, Size steps, Real strike)
    : end_(end) {
    ZT_REQUIRE(end > 0.0, "negative times not allowed");
    ZT_REQUIRE(steps > 0, "a tree needs at least one step");
    if ((kind == LeisenReimer || kind == Joshi4) && steps % 2 == 0)
        ++steps;

    const Real x0 = process.x0();
    const Time dt = end / Real(steps);
    const Step step{process.drift(0.0, x0) * dt, process.variance(0.0, x0, dt)};
    const Branching branching = branchingOf(kind, step, steps, x0, strike);
    upProbability_ = branching.upProbability;
    ZT_REQUIRE(upProbability_ >= 0.0 && upProbability_ <= 1.0, "negative probability");
    ZT_REQUIRE(std::isfinite(branching.up) && std::isfinite(branching.down),
               "the tree cannot be built: too few steps for so low a volatility");

    downPrices_.resize(steps + 1);
    upPowers_.resize(steps + 1);
    for (Size k = 0; k <= steps; ++k) {
        downPrices_[k] = x0 * std::exp(Real(k) * branching.down);
        upPowers_[k] = std::exp(Real(k) * branching.up);
    }
}

BlackScholesLattice::BlackScholesLattice(BinomialTree tree, Rate riskFreeRate)
    : TreeLattice(TimeGrid(tree.end(), tree.steps()), 2), tree_(std::move(tree)),
      discount_(std::exp(-riskFreeRate * timeGrid().dt(0))) {}

Array BlackScholesLattice::grid(Time t) const {
    const Size i = timeGrid().index(t);
    Array prices(i + 1);
    for (Size j = 0; j <= i; ++j)
        prices[j] = tree_.underlying(i, j);
    return prices;
}

Array BlackScholesLattice::stepBack(Size i, const Array& values) const {
    const Real down = tree_.probability(0) * discount_;
    const Real up = tree_.probability(1) * discount_;
    Array earlier(i + 1);
    for (Size j = 0; j <= i; ++j)
        earlier[j] = down * values[j] + up * values[j + 1];
    return earlier;
}

} // namespace Zantor
