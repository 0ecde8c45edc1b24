#pragma once

#include "zt/types.hpp"

#include <utility>
#include <vector>

namespace Zantor {

/// A one-parameter shape that bends a volatility across the steps of an evolution: a multiplier for each of some times
/// t, which depends on x = α·t and is 1 at x = 0.
class AlphaForm {
public:
    AlphaForm(std::vector<Time> times, Real alpha) : times_(std::move(times)), alpha_(alpha) {}
    virtual ~AlphaForm() = default;

    Size numberOfTimes() const { return times_.size(); }
    /// The multiplier at time `i`, which must exist.
    Real operator()(Size i) const;
    Real alpha() const { return alpha_; }
    void setAlpha(Real alpha) { alpha_ = alpha; }

private:
    virtual Real multiplier(Real x) const = 0;

    std::vector<Time> times_;
    Real alpha_;
};

/// 1/(1 + x).
class AlphaFormInverseLinear : public AlphaForm {
public:
    using AlphaForm::AlphaForm;

private:
    Real multiplier(Real x) const override;
};

/// √(1 + x·(arctan x − π/2)).
class AlphaFormLinearHyperbolic : public AlphaForm {
public:
    using AlphaForm::AlphaForm;

private:
    Real multiplier(Real x) const override;
};

} // namespace Zantor
