/*
 * Builds the short-rate tree on a model's dynamics and derives bond prices from the A and B that a
 * concrete model supplies.
 */
#include "zt/models/shortrate/onefactormodel.hpp"

#include "zt/processes/stochasticprocess.hpp"

#include <cmath>

namespace Zantor {

// dynamics_ is declared before tree_ and therefore set first; tree_ must read the member, as the
// argument has been moved from and is null by then.
OneFactorModel::ShortRateTree::ShortRateTree(boost::shared_ptr<const ShortRateDynamics> dynamics, const TimeGrid& grid)
    : TreeLattice(grid, TrinomialTree::branches), dynamics_(std::move(dynamics)), tree_(dynamics_->process(), grid) {}

DiscountFactor OneFactorModel::ShortRateTree::discount(Size i, Size j) const {
    return std::exp(-dynamics_->shortRate(timeGrid()[i], underlying(i, j)) * timeGrid().dt(i));
}

boost::shared_ptr<Lattice> OneFactorModel::tree(const TimeGrid& grid) const {
    return boost::make_shared<ShortRateTree>(dynamics(), grid);
}

Real OneFactorAffineModel::discountBond(Time now, Time maturity, Rate rate) const {
    return A(now, maturity) * std::exp(-B(now, maturity) * rate);
}

Real OneFactorAffineModel::discountBond(Time now, Time maturity, const Array& factors) const {
    return discountBond(now, maturity, factors.at(0));
}

// Today's short rate comes from the dynamics, by mapping the start value of the state through
// shortRate at time 0.
DiscountFactor OneFactorAffineModel::discount(Time t) const {
    const auto current = dynamics();
    return discountBond(0.0, t, current->shortRate(0.0, current->process().x0()));
}

} // namespace Zantor
