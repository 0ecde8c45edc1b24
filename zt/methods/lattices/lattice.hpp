#pragma once

#include "zt/math/array.hpp"
#include "zt/timegrid.hpp"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Zantor {

class DiscretizedAsset;

/// A method of backward induction on a time grid. Every time given to it must be a node of that grid.
class Lattice {
public:
    virtual ~Lattice() = default;

    const TimeGrid& timeGrid() const { return timeGrid_; }

    /// Puts the asset at time `t`, with its values there.
    virtual void initialize(DiscretizedAsset& asset, Time t) const = 0;
    /// Takes the asset back to an earlier time, letting it adjust its values at every node on the way and at the end.
    virtual void rollback(DiscretizedAsset& asset, Time to) const = 0;
    /// The same without the adjustment at the end.
    virtual void partialRollback(DiscretizedAsset& asset, Time to) const = 0;
    virtual Real presentValue(const DiscretizedAsset& asset) const = 0;
    /// The modelled variable at each node of time `t`, lowest first.
    virtual Array grid(Time t) const = 0;

protected:
    explicit Lattice(TimeGrid timeGrid) : timeGrid_(std::move(timeGrid)) {}

private:
    TimeGrid timeGrid_;
};

/// A lattice over a recombining tree of one variable, with the same number of branches out of every node.
/// Node (i, j) is the j-th from the bottom at the i-th time.
class TreeLattice : public Lattice {
public:
    virtual Size size(Size i) const = 0;
    virtual Real underlying(Size i, Size j) const = 0;
    /// The node of time i + 1 to which a branch leads.
    virtual Size descendant(Size i, Size j, Size branch) const = 0;
    virtual Probability probability(Size i, Size j, Size branch) const = 0;
    /// Over the step from time i to i + 1.
    virtual DiscountFactor discount(Size i, Size j) const = 0;

    /// Today's price of one unit paid at each node of time i. Computed on demand and kept; the reference is good until
    /// the next call.
    const Array& statePrices(Size i) const;

    void initialize(DiscretizedAsset& asset, Time t) const override;
    void rollback(DiscretizedAsset& asset, Time to) const override;
    void partialRollback(DiscretizedAsset& asset, Time to) const override;
    Real presentValue(const DiscretizedAsset& asset) const override;
    Array grid(Time t) const override;

protected:
    TreeLattice(TimeGrid timeGrid, Size branches);

    /// The values at time i, given those at time i + 1.
    virtual Array stepBack(Size i, const Array& values) const;

private:
    Size branches_;
    mutable std::vector<Array> statePrices_{Array{1.0}};
};

/// What is rolled back on a lattice: one value for each node of its current time.
class DiscretizedAsset {
public:
    virtual ~DiscretizedAsset() = default;

    Time time() const { return time_; }
    const Array& values() const { return values_; }

    /// The other operations fail until the asset has been put on a lattice.
    void initialize(const boost::shared_ptr<const Lattice>& lattice, Time t);
    void rollback(Time to) { lattice_->rollback(*this, to); }
    void partialRollback(Time to) { lattice_->partialRollback(*this, to); }
    Real presentValue() const { return lattice_->presentValue(*this); }

    /// Each kind of adjustment runs at most once at any one time, however often it is asked for.
    void preAdjustValues();
    void postAdjustValues();
    void adjustValues();

    /// The times that the lattice must have as nodes.
    virtual std::vector<Time> mandatoryTimes() const = 0;

protected:
    /// Gives `values_` one entry for each of `size` nodes: the asset's worth at the current time.
    virtual void reset(Size size) = 0;
    virtual void preAdjustValuesImpl() {}
    virtual void postAdjustValuesImpl() {}

    const Lattice& lattice() const { return *lattice_; }
    /// Whether the asset stands at `t`, which must be a node of the lattice.
    bool isOnTime(Time t) const;

    Array values_;

private:
    friend class TreeLattice;

    boost::shared_ptr<const Lattice> lattice_;
    Time time_ = 0.0;
    Time lastPreAdjustment_ = maxReal;
    Time lastPostAdjustment_ = maxReal;
};

} // namespace Zantor
