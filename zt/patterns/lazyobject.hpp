#pragma once

#include "zt/patterns/observable.hpp"

namespace Zantor {

/// Calculates on demand and keeps the results until something that it observes changes. Its virtual bases lie at the
/// end of each object in the order in which they are named, so that its observers are the word before its `Observer`
/// side, where a long notification asks for it (tested with the swaps, whose class adds no virtual base between).
class LazyObject : public virtual Observable, public virtual Observer {
public:
    /// Marks the results as stale. Only the first notification after a calculation is passed on: until the next one,
    /// no observer can hold anything newer.
    void update() override;

    /// Calculates now, even if up to date or frozen, and notifies whether or not that succeeds.
    void recalculate();

    /// Keeps the present results, and keeps quiet, until `unfreeze`.
    void freeze() { frozen_ = true; }
    void unfreeze();

protected:
    /// Brings the results up to date. The object counts as calculated while `performCalculations` runs, so that it can
    /// be asked for its own values; after a failure it is stale again.
    virtual void calculate() const {
        if (!calculated_ && !frozen_) [[unlikely]]
            calculateNow();
    }

    virtual void performCalculations() const = 0;

    mutable bool calculated_ = false;
    bool frozen_ = false;

private:
    void calculateNow() const;
};

} // namespace Zantor
