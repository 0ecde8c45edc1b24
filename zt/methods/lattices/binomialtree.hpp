#pragma once

#include "zt/methods/lattices/lattice.hpp"

#include <vector>

namespace Zantor {

class StochasticProcess1D;

/// A recombining binomial tree for a price, with the process's drift and variance frozen at time 0. Node (i, j) is
/// reached by j moves up and i − j down.
class BinomialTree {
public:
    /// The rule that sets the two moves and their probabilities.
    enum Kind { AdditiveEQPBinomialTree, CoxRossRubinstein, JarrowRudd, Joshi4, LeisenReimer, Tian, Trigeorgis };

    /// The Leisen-Reimer and Joshi trees are centred on `strike`, which must be positive for them, and round `steps` up
    /// to an odd number. Fails if a probability falls outside [0, 1].
    BinomialTree(Kind kind, const StochasticProcess1D& process, Time end, Size steps, Real strike);

    Time end() const { return end_; }
    Size steps() const { return upPowers_.size() - 1; }
    Real underlying(Size i, Size j) const { return downPrices_[i - j] * upPowers_[j]; }
    /// Branch 0 leads down and branch 1 up.
    Probability probability(Size branch) const { return branch == 1 ? upProbability_ : 1.0 - upProbability_; }

private:
    Time end_;
    Probability upProbability_;
    std::vector<Real> downPrices_; ///< x₀·downᵏ.
    std::vector<Real> upPowers_;   ///< upᵏ.
};

/// A binomial tree with discounting at one continuously compounded rate.
class BlackScholesLattice final : public TreeLattice {
public:
    BlackScholesLattice(BinomialTree tree, Rate riskFreeRate);

    Size size(Size i) const override { return i + 1; }
    Real underlying(Size i, Size j) const override { return tree_.underlying(i, j); }
    Size descendant(Size, Size j, Size branch) const override { return j + branch; }
    Probability probability(Size, Size, Size branch) const override { return tree_.probability(branch); }
    DiscountFactor discount(Size, Size) const override { return discount_; }
    Array grid(Time t) const override;

private:
    Array stepBack(Size i, const Array& values) const override;

    BinomialTree tree_;
    DiscountFactor discount_;
};

/// The probability of success with which more than half of `n` trials succeed with about the probability N(z):
/// Peizer and Pratt's second inversion. `n` must be odd.
Probability PeizerPrattMethod2Inversion(Real z, Size n);

} // namespace Zantor
