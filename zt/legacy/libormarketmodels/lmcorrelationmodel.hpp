#pragma once

#include "zt/math/matrix.hpp"
#include "zt/models/parameter.hpp"

#include <vector>

namespace Zantor {

/// The instantaneous correlation of the forward rates of a LIBOR market model. Rate indices are not checked.
class LmCorrelationModel {
public:
    virtual ~LmCorrelationModel() = default;

    /// The number of rates.
    Size size() const { return size_; }
    virtual Size factors() const { return size_; }
    virtual bool timeIndependent() const { return false; }

    virtual Matrix correlation(Time t) const = 0;
    virtual Real correlation(Size i, Size j, Time t) const { return correlation(t)[i][j]; }
    /// A, rates × factors, such that AAᵀ is the correlation.
    virtual Matrix pseudoSqrt(Time t) const;

protected:
    explicit LmCorrelationModel(Size size) : size_(size) {}

    std::vector<Parameter> arguments_;

private:
    Size size_;
};

/// ρᵢⱼ = ρ + (1 − ρ)·exp(−β·|i − j|), as far as its leading principal components reproduce that.
class LmLinearExponentialCorrelationModel : public LmCorrelationModel {
public:
    /// Finding the components takes time in the cube of the size.
    static constexpr Size maxSize = 1000;

    /// ρ must lie in [−1, 1] and β be positive. The null size of factors is one per rate.
    LmLinearExponentialCorrelationModel(Size size, Real rho, Real beta, Size factors = nullSize);

    Size factors() const override { return factors_; }
    bool timeIndependent() const override { return true; }
    Matrix correlation(Time) const override { return corrMatrix_; }
    Real correlation(Size i, Size j, Time) const override { return corrMatrix_[i][j]; }
    Matrix pseudoSqrt(Time) const override { return pseudoRoot_; }

private:
    Size factors_;
    Matrix pseudoRoot_;
    Matrix corrMatrix_;
};

} // namespace Zantor
