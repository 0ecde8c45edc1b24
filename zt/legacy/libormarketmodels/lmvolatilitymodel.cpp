/*
 * Evaluates a humped volatility for each rate from its time to fixing, and the integral of the
 * product of two such volatilities in closed form. The extended model multiplies both results by a
 * scale per rate, held in the same `arguments_` after the four shape parameters.
 */
#include "zt/legacy/libormarketmodels/lmvolatilitymodel.hpp"

#include "zt/errors.hpp"
#include "zt/models/constraints.hpp"

#include <cmath>
#include <utility>

namespace Zantor {

Array LmVolatilityModel::volatilities(Time t) const {
    Array result(size_);
    for (Size i = 0; i < size_; ++i)
        result[i] = volatility(i, t);
    return result;
}

Real LmVolatilityModel::integratedVariance(Size, Size, Time) const {
    ZT_FAIL("integratedVariance() method is not supported");
}

// The base is initialised before the member, so the size is read before the vector is moved from.
// The loop's order a, b, c, d is the one `shape` reads back by index.
LmLinearExponentialVolatilityModel::LmLinearExponentialVolatilityModel(std::vector<Time> fixingTimes, Real a, Real b,
                                                                       Real c, Real d)
    : LmVolatilityModel(fixingTimes.size()), fixingTimes_(std::move(fixingTimes)) {
    for (const Real value : {a, b, c, d})
        arguments_.push_back(ConstantParameter(value, PositiveConstraint()));
}

LmLinearExponentialVolatilityModel::Shape LmLinearExponentialVolatilityModel::shape() const {
    return {arguments_[0](0.0), arguments_[1](0.0), arguments_[2](0.0), arguments_[3](0.0)};
}

Volatility LmLinearExponentialVolatilityModel::volatility(Size i, Time t) const {
    const auto [a, b, c, d] = shape();
    const Time tau = fixingTimes_[i] - t;
    return tau > 0.0 ? (a * tau + d) * std::exp(-b * tau) + c : 0.0;
}

// Past a fixing, tau is negative and the exponential goes on growing, whereas `volatility` gives
// zero. The two agree only for `u` up to the earlier of the two fixings.
Real LmLinearExponentialVolatilityModel::integratedVariance(Size i, Size j, Time u) const {
    // With σ = p·e + c, where p is linear and e exponential in t, each term is integrated by parts.
    const auto antiderivative = [&](Time t) {
        const auto [a, b, c, d] = shape();
        const Time tauI = fixingTimes_[i] - t, tauJ = fixingTimes_[j] - t;
        const Real pI = a * tauI + d, pJ = a * tauJ + d;
        const Real eI = std::exp(-b * tauI), eJ = std::exp(-b * tauJ);
        // The product of the humps decays at 2b and each single hump at b, hence the divisors,
        // which need b to be nonzero.
        const Real bothHumps = eI * eJ * (pI * pJ + a * (pI + pJ + a / b) / (2.0 * b)) / (2.0 * b);
        const Real eitherHump = (eI * (pI + a / b) + eJ * (pJ + a / b)) / b;
        return bothHumps + c * eitherHump + c * c * t;
    };
    return antiderivative(u) - antiderivative(0.0);
}

LmExtLinearExponentialVolModel::LmExtLinearExponentialVolModel(std::vector<Time> fixingTimes, Real a, Real b, Real c,
                                                               Real d)
    : LmLinearExponentialVolatilityModel(std::move(fixingTimes), a, b, c, d) {
    // Keeps the four shape parameters that the base constructor stored and appends one scale per
    // rate: three rates make seven entries, and the last rate's scale is at index 6.
    arguments_.resize(shapeParameters + size(), ConstantParameter(1.0, PositiveConstraint()));
}

Volatility LmExtLinearExponentialVolModel::volatility(Size i, Time t) const {
    return scale(i) * LmLinearExponentialVolatilityModel::volatility(i, t);
}

Real LmExtLinearExponentialVolModel::integratedVariance(Size i, Size j, Time u) const {
    // The scales do not depend on time, so they come out of the integral as factors.
    return scale(i) * scale(j) * LmLinearExponentialVolatilityModel::integratedVariance(i, j, u);
}

} // namespace Zantor
