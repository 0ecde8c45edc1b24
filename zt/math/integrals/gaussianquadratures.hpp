#pragma once

#include "zt/math/array.hpp"

namespace Zantor {

/// A family of orthogonal polynomials, by its recurrence pᵢ₊₁(x) = (x − αᵢ)·pᵢ(x) − βᵢ·pᵢ₋₁(x).
class GaussianOrthogonalPolynomial {
public:
    virtual ~GaussianOrthogonalPolynomial() = default;

    /// The integral of the weight function.
    virtual Real mu0() const = 0;
    virtual Real alpha(Size i) const = 0;
    virtual Real beta(Size i) const = 0;
    virtual Real weight(Real x) const = 0;
};

/// The family on [−1, 1] with the weight (1 − x)^α·(1 + x)^β: Legendre's for (0, 0), Chebyshev's for (−½, −½).
class GaussJacobiPolynomial : public GaussianOrthogonalPolynomial {
public:
    /// Both exponents must exceed −1.
    GaussJacobiPolynomial(Real alpha, Real beta);

    Real mu0() const override;
    Real alpha(Size i) const override;
    Real beta(Size i) const override;
    Real weight(Real x) const override;

private:
    Real alpha_;
    Real beta_;
};

/// The Gauss rule of a family of polynomials. Its weights are divided by the family's weight function, so that it
/// approximates the integral of f itself.
class GaussianQuadrature {
public:
    GaussianQuadrature(Size order, const GaussianOrthogonalPolynomial& polynomial);

    template <class F>
    Real operator()(const F& f) const {
        Real sum = 0.0;
        for (Size i = order(); i-- > 0;)
            sum += weights_[i] * f(x_[i]);
        return sum;
    }

    Size order() const { return x_.size(); }
    /// The nodes, in decreasing order.
    const Array& x() const { return x_; }
    const Array& weights() const { return weights_; }

private:
    Array x_;
    Array weights_;
};

/// The Gauss-Legendre rule on [−1, 1] of order 6, 7, 12 or 20, from tables.
class TabulatedGaussLegendre {
public:
    struct Node {
        Real x;
        Real weight;
    };

    explicit TabulatedGaussLegendre(Size initialOrder = 20) { order(initialOrder); }

    template <class F>
    Real operator()(const F& f) const {
        Real sum = centreWeight_ == 0.0 ? 0.0 : centreWeight_ * f(0.0);
        for (const Node& node : pairs_) {
            sum += node.weight * f(node.x);
            sum += node.weight * f(-node.x);
        }
        return sum;
    }

    void order(Size order);
    Size order() const { return 2 * pairs_.size() + (centreWeight_ == 0.0 ? 0 : 1); }

private:
    std::span<const Node> pairs_; ///< The positive nodes.
    Real centreWeight_ = 0.0;     ///< Zero for an even order.
};

} // namespace Zantor
