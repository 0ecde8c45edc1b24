#pragma once

#include "zto/objects.hpp"

#include <vector>

namespace ZantorAddin {

/// A stored sequence of points in the unit hypercube. Its position is not recorded: a rebuild starts it again.
class RandomSequenceGenerator : public Ravlin::Object {
public:
    virtual Size dimension() const = 0;
    /// The next point; it is overwritten by the one after.
    virtual const std::vector<Real>& variates() = 0;
};

/// Holds a library generator by value.
template <class Generator>
class SequenceGenerator : public RandomSequenceGenerator {
public:
    template <class... Arguments>
    explicit SequenceGenerator(Size dimension, Arguments... arguments) : generator_(dimension, arguments...) {}

    Size dimension() const final { return generator_.dimension(); }
    const std::vector<Real>& variates() final { return generator_.nextSequence().value; }

private:
    Generator generator_;
};

} // namespace ZantorAddin
