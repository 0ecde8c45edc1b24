#pragma once

#include "zt/math/array.hpp"
#include "zt/models/parameter.hpp"

#include <vector>

namespace Zantor {

/// The instantaneous volatilities of the forward rates of a LIBOR market model. Rate indices are not checked.
class LmVolatilityModel {
public:
    virtual ~LmVolatilityModel() = default;

    /// The number of rates.
    Size size() const { return size_; }
    virtual Volatility volatility(Size i, Time t) const = 0;
    /// Of every rate.
    Array volatilities(Time t) const;
    /// ∫σᵢσⱼ dt from 0 to `u`. Fails for a model without a closed form.
    virtual Real integratedVariance(Size i, Size j, Time u) const;

protected:
    explicit LmVolatilityModel(Size size) : size_(size) {}

    std::vector<Parameter> arguments_;

private:
    Size size_;
};

/// At the time τ before its fixing a rate has the volatility (a·τ + d)·e^(−b·τ) + c, and afterwards none. The four
/// parameters must be positive; their letters are not those of `AbcdFunction`.
class LmLinearExponentialVolatilityModel : public LmVolatilityModel {
public:
    LmLinearExponentialVolatilityModel(std::vector<Time> fixingTimes, Real a, Real b, Real c, Real d);

    Volatility volatility(Size i, Time t) const override;
    /// It does not stop at the fixings.
    Real integratedVariance(Size i, Size j, Time u) const override;

protected:
    static constexpr Size shapeParameters = 4;

private:
    struct Shape {
        Real a, b, c, d;
    };
    Shape shape() const;

    std::vector<Time> fixingTimes_;
};

/// The same with a further parameter per rate, which scales its volatility and starts at 1.
class LmExtLinearExponentialVolModel : public LmLinearExponentialVolatilityModel {
public:
    LmExtLinearExponentialVolModel(std::vector<Time> fixingTimes, Real a, Real b, Real c, Real d);

    Volatility volatility(Size i, Time t) const override;
    Real integratedVariance(Size i, Size j, Time u) const override;

private:
    Real scale(Size i) const { return arguments_[shapeParameters + i](0.0); }
};

} // namespace Zantor
