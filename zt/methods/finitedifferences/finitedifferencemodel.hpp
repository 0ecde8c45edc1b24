#pragma once

#include "zt/methods/finitedifferences/cranknicolson.hpp"

#include <vector>

namespace Zantor {

/// Changes the values on a grid after a time step.
class StepCondition {
public:
    virtual ~StepCondition() = default;
    virtual void applyTo(Array& values, Time t) const = 0;
};

class NullCondition final : public StepCondition {
public:
    void applyTo(Array&, Time) const override {}
};

/// Early exercise: raises each value to the intrinsic value of its node.
class AmericanCondition final : public StepCondition {
public:
    explicit AmericanCondition(Array intrinsicValues) : intrinsicValues_(std::move(intrinsicValues)) {}
    void applyTo(Array& values, Time t) const override;

private:
    Array intrinsicValues_;
};

/// The time loop of a finite-difference solution.
class FiniteDifferenceModel {
public:
    FiniteDifferenceModel(TridiagonalOperator L, NeumannBC boundary, std::vector<Time> stoppingTimes = {});

    /// Takes equal steps and applies the condition after each. A step that holds stopping times is cut at them; the
    /// condition is also applied at `from` if that is the last stopping time.
    void rollback(Array& values, Time from, Time to, Size steps, const StepCondition& condition = NullCondition());

private:
    CrankNicolson evolver_;
    std::vector<Time> stoppingTimes_; ///< Strictly descending.
};

} // namespace Zantor
