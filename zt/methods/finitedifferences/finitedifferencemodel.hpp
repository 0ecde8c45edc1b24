#pragma once

#include "zt/methods/finitedifferences/cranknicolson.hpp"

#include <functional>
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
    /// `deferral`, where given, is the value at time t of 1 paid at expiry: an exercise then earns its intrinsic value
    /// at expiry, and is worth that much discounted.
    explicit AmericanCondition(Array intrinsicValues, std::function<DiscountFactor(Time)> deferral = {})
        : intrinsicValues_(std::move(intrinsicValues)), deferral_(std::move(deferral)) {}
    void applyTo(Array& values, Time t) const override;

private:
    Array intrinsicValues_;
    std::function<DiscountFactor(Time)> deferral_;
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
