/*
 * Freezes the market into one rate, yield and volatility to expiry, builds a lattice of the spot
 * on them and rolls the option back through it to today. The rollback pauses at steps 2, 1 and 0
 * to read the topmost node, and those three price and value pairs give the result and its
 * sensitivities. The lattice and the option share the same grid and the rate `r`, so both discount
 * alike.
 */
#include "zt/pricingengines/vanilla/binomialengine.hpp"

#include "zt/pricingengines/vanilla/discretizedvanillaoption.hpp"

#include <cmath>

namespace Zantor {

namespace {

/// A lognormal price with constant coefficients; drift and diffusion are those of its logarithm.
class FrozenProcess : public StochasticProcess1D {
public:
    // `carry` is the rate less the yield. The spot is kept as a price while drift and diffusion
    // act on its logarithm, which is why `apply` multiplies by an exponential instead of adding.
    FrozenProcess(Real spot, Rate carry, Volatility volatility)
        : StochasticProcess1D(boost::make_shared<EulerDiscretization>()), spot_(spot), carry_(carry),
          volatility_(volatility) {}

    Real x0() const override { return spot_; }
    Real drift(Time, Real) const override { return carry_ - 0.5 * volatility_ * volatility_; }
    Real diffusion(Time, Real) const override { return volatility_; }
    Real apply(Real x0, Real dx) const override { return x0 * std::exp(dx); }

private:
    Real spot_;
    Rate carry_;
    Volatility volatility_;
};

} // namespace

BinomialVanillaEngine::BinomialVanillaEngine(BinomialTree::Kind kind,
                                             boost::shared_ptr<GeneralizedBlackScholesProcess> process, Size timeSteps)
    : BlackScholesEngine(std::move(process)), kind_(kind), timeSteps_(timeSteps) {
    checkTimeSteps(timeSteps);
    // The sensitivities read the node at `grid[2]`, which a single step would not have.
    ZT_REQUIRE(timeSteps >= 2, "at least 2 time steps required, " << timeSteps << " not allowed");
}

void BinomialVanillaEngine::calculate() const {
    const Real spot = process_->x0();
    requirePositiveSpot(spot);
    const Date expiry = arguments_.exercise->lastDate();
    const Volatility volatility = process_->blackVolatility()->blackVol(expiry, spot);
    const Rate r = continuousZeroRate(*process_->riskFreeRate(), expiry);
    const Rate q = continuousZeroRate(*process_->dividendYield(), expiry);
    const Real strike = plainPayoff(arguments_.payoff)->strike();
    const BlackVolTermStructure& blackVolatility = *process_->blackVolatility();
    ZT_REQUIRE(arguments_.exercise->type() == Exercise::European ||
                   blackVolatility.isFlatInTime(blackVolatility.timeFromReference(expiry)),
               "a tree prices early exercise on one volatility, and this one is not flat in time: use the "
               "finite-difference grid (FDA)");

    const FrozenProcess frozen(spot, r - q, volatility);
    const auto lattice = boost::make_shared<BlackScholesLattice>(
        BinomialTree(kind_, frozen, process_->time(expiry), timeSteps_, strike), r);
    const TimeGrid& grid = lattice->timeGrid();
    DiscretizedVanillaOption option(arguments_, *process_, grid, r);
    option.initialize(lattice, grid.back());

    struct Node {
        Real price, value;
    };
    // Rollback only moves towards today, so the calls below must run from step 2 down to 0. The
    // last value belongs to the node `underlying(i, i)`.
    const auto rollBackToTopNode = [&](Size i) {
        option.rollback(grid[i]);
        return Node{lattice->underlying(i, i), option.values().back()};
    };
    const Node second = rollBackToTopNode(2);
    const Node first = rollBackToTopNode(1);
    const Node root = rollBackToTopNode(0);
    results_.value = finitePrice(root.value);

    const Real delta = (first.value - root.value) / (first.price - root.price);
    const Real laterDelta = (second.value - first.value) / (second.price - first.price);
    // Each slope belongs to the middle of its price interval, and the two middles lie half of
    // `second.price - root.price` apart, hence the factor 2. With prices 100, 110, 121 and values
    // 10, 16, 24 the slopes are 0.6 and 0.727, and gamma is 2 · 0.127 / 21 = 0.0121.
    const Real gamma = 2.0 * (laterDelta - delta) / (second.price - root.price);
    // The value is already stored, so returning here skips only the sensitivities.
    if (!std::isfinite(gamma)) // The upper branch is level, so it shows no slope.
        return;
    results_.delta = delta;
    results_.gamma = gamma;
    results_.theta = blackScholesTheta(*process_, root.value, delta, gamma);
}

} // namespace Zantor
