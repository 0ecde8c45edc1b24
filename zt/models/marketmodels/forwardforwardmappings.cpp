/*
 * Maps the fine forwards of a curve onto coarse forwards that each span several of them. Two
 * matrices give the sensitivities of coarse rates to fine ones: the first in absolute terms, the
 * second by rescaling the first to displaced log terms. The restricted curve supplies the coarse
 * rates for that rescaling. The functions share one count of coarse rates, with its checks, and
 * keep no state.
 */
#include "zt/models/marketmodels/forwardforwardmappings.hpp"

#include "zt/errors.hpp"

namespace Zantor::ForwardForwardMappings {

namespace {

Size numberOfCoarseRates(const CurveState& state, Size multiplier, Size offset) {
    ZT_REQUIRE(offset < multiplier, "offset  must be less than period in  forward forward mappings");
    const Size n = state.numberOfRates();
    // Testing the offset first keeps n - offset from wrapping. 10 rates with multiplier 3 and
    // offset 2 give 8 / 3 = 2 coarse rates, over fine rates 2 to 7.
    ZT_REQUIRE(offset < n && multiplier <= n - offset,
               "period (" << multiplier << ") and offset (" << offset << ") leave no rate out of " << n);
    return (n - offset) / multiplier;
}

} // namespace

// 1 + Δ·Q is the product R of the factors 1 + τᵢFᵢ, so ∂Q/∂Fᵢ = R·τᵢ/(1 + τᵢFᵢ)/Δ.
Matrix ForwardForwardJacobian(const CurveState& state, Size multiplier, Size offset) {
    Matrix jacobian(numberOfCoarseRates(state, multiplier, offset), state.numberOfRates());
    for (Size l = 0; l < jacobian.rows(); ++l) {
        const Size start = offset + l * multiplier;
        const Size end = start + multiplier;
        const Real growth = state.discountRatio(start, end);
        const Time length = state.rateTimes()[end] - state.rateTimes()[start];
        // Two half-year rates of 4% give growth 1.0404 over length 1, so each entry is 1.0404 *
        // 0.5 / 1.02 = 0.51.
        for (Size i = start; i < end; ++i)
            jacobian[l][i] = growth * state.rateTaus()[i] * state.discountRatio(i + 1, i) / length;
    }
    return jacobian;
}

Matrix YMatrix(const CurveState& state, const std::vector<Spread>& shortDisplacements,
               const std::vector<Spread>& longDisplacements, Size multiplier, Size offset) {
    Matrix y = ForwardForwardJacobian(state, multiplier, offset);
    ZT_REQUIRE(shortDisplacements.size() == y.columns(), "shortDisplacements must be of size equal to number of rates");
    ZT_REQUIRE(longDisplacements.size() == y.rows(),
               "longDisplacements must be of size equal to (number of rates minus offset) divided by multiplier");

    const LMMCurveState coarse = RestrictCurveState(state, multiplier, offset);
    for (Size l = 0; l < y.rows(); ++l) {
        const Rate displacedCoarse = coarse.forwardRate(l) + longDisplacements[l];
        for (Size i = 0; i < y.columns(); ++i)
            y[l][i] *= (state.forwardRate(i) + shortDisplacements[i]) / displacedCoarse;
    }
    return y;
}

LMMCurveState RestrictCurveState(const CurveState& state, Size multiplier, Size offset) {
    const Size coarseRates = numberOfCoarseRates(state, multiplier, offset);
    std::vector<Time> times;
    std::vector<DiscountFactor> discountRatios;
    // Runs to coarseRates inclusive, as there is one more time than rates. The ratios are all
    // based on rate time 0, even with a positive offset; that base cancels in the coarse forwards.
    for (Size l = 0; l <= coarseRates; ++l) {
        times.push_back(state.rateTimes()[offset + l * multiplier]);
        discountRatios.push_back(state.discountRatio(offset + l * multiplier, 0));
    }
    LMMCurveState coarse(std::move(times));
    coarse.setOnDiscountRatios(discountRatios);
    return coarse;
}

} // namespace Zantor::ForwardForwardMappings
