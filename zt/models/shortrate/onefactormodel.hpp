#pragma once

#include "zt/methods/lattices/lattice.hpp"
#include "zt/methods/lattices/trinomialtree.hpp"
#include "zt/models/calibratedmodel.hpp"
#include "zt/models/shortrate/affinemodel.hpp"

namespace Zantor {

class StochasticProcess1D;

class ShortRateModel : public CalibratedModel {
public:
    /// A lattice with the parameters of this moment: later changes of the model do not reach it.
    virtual boost::shared_ptr<Lattice> tree(const TimeGrid& grid) const = 0;

protected:
    using CalibratedModel::CalibratedModel;
};

/// A short rate that is a function of time and of one state variable.
class OneFactorModel : public ShortRateModel {
public:
    class ShortRateDynamics {
    public:
        virtual ~ShortRateDynamics() = default;

        /// That of the state variable.
        const StochasticProcess1D& process() const { return *process_; }
        virtual Real variable(Time t, Rate r) const = 0;
        virtual Rate shortRate(Time t, Real x) const = 0;

    protected:
        explicit ShortRateDynamics(boost::shared_ptr<const StochasticProcess1D> process)
            : process_(std::move(process)) {}

    private:
        boost::shared_ptr<const StochasticProcess1D> process_;
    };

    /// The trinomial tree of the state variable, discounting each step at the short rate of its first node.
    class ShortRateTree : public TreeLattice {
    public:
        ShortRateTree(boost::shared_ptr<const ShortRateDynamics> dynamics, const TimeGrid& grid);

        Size size(Size i) const override { return tree_.size(i); }
        Real underlying(Size i, Size j) const override { return tree_.underlying(i, j); }
        Size descendant(Size i, Size j, Size branch) const override { return tree_.descendant(i, j, branch); }
        Probability probability(Size i, Size j, Size branch) const override { return tree_.probability(i, j, branch); }
        DiscountFactor discount(Size i, Size j) const override;

    private:
        boost::shared_ptr<const ShortRateDynamics> dynamics_;
        TrinomialTree tree_;
    };

    /// With the parameters of this moment.
    virtual boost::shared_ptr<ShortRateDynamics> dynamics() const = 0;
    boost::shared_ptr<Lattice> tree(const TimeGrid& grid) const override;

protected:
    using ShortRateModel::ShortRateModel;
};

/// A one-factor model in which a discount bond is worth A(t, T)·exp(−B(t, T)·r) at the short rate r.
class OneFactorAffineModel : public OneFactorModel, public AffineModel {
public:
    virtual Real A(Time t, Time T) const = 0;
    virtual Real B(Time t, Time T) const = 0;

    Real discountBond(Time now, Time maturity, Rate rate) const;
    /// The first factor is the short rate.
    Real discountBond(Time now, Time maturity, const Array& factors) const override;
    DiscountFactor discount(Time t) const override;

protected:
    using OneFactorModel::OneFactorModel;
};

} // namespace Zantor
