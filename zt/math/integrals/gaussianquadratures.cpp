/*
 * Supplies Gauss rules by two routes. One takes a family's recurrence coefficients, total weight
 * and weight function, here Jacobi's, and turns them into nodes and weights through an eigenvalue
 * problem. The other selects a ready Legendre table for one of four orders. The computed rule
 * reads the polynomial only during construction and keeps its own arrays, while the tabulated one
 * merely views static data.
 */
#include "zt/math/integrals/gaussianquadratures.hpp"

#include "zt/errors.hpp"
#include "zt/math/distributions/gammafunction.hpp"
#include "zt/math/matrixutilities/tqreigendecomposition.hpp"

#include <cmath>

namespace Zantor {

namespace {

constexpr TabulatedGaussLegendre::Node legendre6[] = {
    {0.2386191860831969, 0.46791393457269104},
    {0.6612093864662645, 0.3607615730481386},
    {0.932469514203152, 0.17132449237917036},
};
constexpr TabulatedGaussLegendre::Node legendre7[] = {
    {0.4058451513773972, 0.3818300505051189},
    {0.7415311855993945, 0.27970539148927664},
    {0.9491079123427585, 0.1294849661688697},
};
constexpr TabulatedGaussLegendre::Node legendre12[] = {
    {0.1252334085114689, 0.24914704581340277}, {0.3678314989981802, 0.2334925365383548},
    {0.5873179542866175, 0.20316742672306592}, {0.7699026741943047, 0.16007832854334622},
    {0.9041172563704749, 0.10693932599531843}, {0.9815606342467192, 0.04717533638651183},
};
constexpr TabulatedGaussLegendre::Node legendre20[] = {
    {0.07652652113349734, 0.15275338713072584}, {0.22778585114164507, 0.14917298647260374},
    {0.37370608871541955, 0.14209610931838204}, {0.5108670019508271, 0.13168863844917664},
    {0.636053680726515, 0.11819453196151841},   {0.7463319064601508, 0.10193011981724044},
    {0.8391169718222188, 0.08327674157670475},  {0.912234428251326, 0.06267204833410907},
    {0.9639719272779138, 0.04060142980038694},  {0.9931285991850949, 0.017614007139152118},
};
// Together with twice the pair weights of `legendre7`, about 1.582, this 0.418 makes up 2, the
// length of [−1, 1].
constexpr Real legendre7Centre = 512.0 / 1225.0;

/// numerator/denominator, or by l'Hôpital's rule the quotient of the two limits when both vanish.
Real quotient(Real numerator, Real denominator, Real numeratorLimit, Real denominatorLimit, const char* failure) {
    if (denominator != 0.0)
        return numerator / denominator;
    // A vanishing denominator under a nonzero numerator is a true pole, and a zero limit would
    // only repeat the division by zero, so both fail.
    ZT_REQUIRE(numerator == 0.0 && denominatorLimit != 0.0, failure);
    return numeratorLimit / denominatorLimit;
}

} // namespace

GaussJacobiPolynomial::GaussJacobiPolynomial(Real alpha, Real beta) : alpha_(alpha), beta_(beta) {
    ZT_REQUIRE(alpha + beta > -2.0, "alpha+beta must be bigger than -2");
    // With both exponents above −1 the weight is integrable at the end points, and the three
    // arguments that `mu0` passes to `logValue` are positive.
    ZT_REQUIRE(alpha > -1.0, "alpha must be bigger than -1");
    ZT_REQUIRE(beta > -1.0, "beta  must be bigger than -1");
}

Real GaussJacobiPolynomial::mu0() const {
    const GammaFunction gamma;
    // The integral is 2^(α+β+1)·B(α+1, β+1). Logarithms keep large gamma values from overflowing
    // before they cancel. For Legendre the logarithm is 0 and the result 2.
    const Real logBeta =
        gamma.logValue(beta_ + 1.0) + gamma.logValue(alpha_ + 1.0) - gamma.logValue(alpha_ + beta_ + 2.0);
    return std::exp(logBeta) * std::pow(2.0, alpha_ + beta_ + 1.0);
}

Real GaussJacobiPolynomial::alpha(Size i) const {
    const Real s = 2.0 * static_cast<Real>(i) + alpha_ + beta_;
    // For α = β = 0 and i = 0 both parts vanish, and the limits give 0/2 = 0.
    return quotient(beta_ * beta_ - alpha_ * alpha_, s * (s + 2.0), 2.0 * beta_, 2.0 * (s + 1.0),
                    "can't compute a_k for jacobi integration\n");
}

Real GaussJacobiPolynomial::beta(Size i) const {
    const auto k = static_cast<Real>(i);
    const Real s = 2.0 * k + alpha_ + beta_;
    // Legendre's β₁ is 4/12 = 1/3. Chebyshev's has s = 1, so both parts vanish and the limits give
    // 1/2.
    return quotient(4.0 * k * (k + alpha_) * (k + beta_) * (k + alpha_ + beta_), s * s * (s * s - 1.0),
                    4.0 * k * (k + beta_) * (2.0 * alpha_ + 2.0 * k + beta_), 2.0 * s * (2.0 * s - 1.0),
                    "can't compute b_k for jacobi integration\n");
}

Real GaussJacobiPolynomial::weight(Real x) const {
    return std::pow(1.0 - x, alpha_) * std::pow(1.0 + x, beta_);
}

/// Golub and Welsch: the nodes are the eigenvalues of the recurrence's tridiagonal matrix, and the weights follow from
/// the first components of its eigenvectors.
GaussianQuadrature::GaussianQuadrature(Size order, const GaussianOrthogonalPolynomial& polynomial) : weights_(order) {
    ZT_REQUIRE(order > 0, "a quadrature needs an order of at least 1");
    Array diagonal(order);
    Array subDiagonal(order - 1);
    for (Size i = 0; i < order; ++i)
        diagonal[i] = polynomial.alpha(i);
    // β₀ has no place in the matrix, and for α + β = 0 `quotient` would refuse it, so the loop
    // starts at 1. For Legendre and order 2 the single entry is √(1/3), which makes the nodes
    // ±0.57735.
    for (Size i = 1; i < order; ++i)
        subDiagonal[i - 1] = std::sqrt(polynomial.beta(i));

    const TqrEigenDecomposition spectrum(diagonal, subDiagonal, TqrEigenDecomposition::FirstRowOfEigenvectors,
                                         TqrEigenDecomposition::OverrelaxedShift);
    x_ = spectrum.eigenvalues();
    const Real total = polynomial.mu0();
    for (Size j = 0; j < order; ++j) {
        // Column j belongs to eigenvalue j. For Legendre and order 2 each squared component is
        // 1/2, so each weight is 1/2 · 2 / 1 = 1.
        const Real component = spectrum.eigenvectors()[0][j];
        weights_[j] = component * total * component / polynomial.weight(x_[j]);
    }
}

void TabulatedGaussLegendre::order(Size order) {
    switch (order) {
    case 6: pairs_ = legendre6; break;
    case 7: pairs_ = legendre7; break;
    case 12: pairs_ = legendre12; break;
    case 20: pairs_ = legendre20; break;
    default: ZT_FAIL("order " << order << " not supported");
    }
    // Set on each change of order, since zero is how the rest of the class recognises a rule
    // without a centre: a value left over from order 7 would make order 12 report 13.
    centreWeight_ = order == 7 ? legendre7Centre : 0.0;
}

} // namespace Zantor
