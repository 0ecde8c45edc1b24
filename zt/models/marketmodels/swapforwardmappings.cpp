#include "zt/models/marketmodels/swapforwardmappings.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/curvestate.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace Zantor::SwapForwardMappings {

namespace {

/// A swap over the forwards from `start` up to, but without, `end`.
struct Swap {
    Size start;
    Size end;
};

/// Writes ∂S/∂Fⱼ to `derivatives[j]` for the swap's own forwards and returns S.
///
/// In units of the bond at the swap's end S = P/A, with the floating leg P and the annuity A. Every bond up to Tⱼ holds
/// the factor 1 + τⱼFⱼ, so ∂P/∂Fⱼ = r·(P + 1) and ∂A/∂Fⱼ = r·(the annuity up to Tⱼ), where r = τⱼ/(1 + τⱼFⱼ).
Rate differentiate(const CurveState& state, Swap swap, Real* derivatives) {
    const Real floatingLeg = state.discountRatio(swap.start, swap.end) - 1.0;
    const Real fullAnnuity = annuity(state, swap.start, swap.end, swap.end);
    Real annuitySoFar = 0.0;
    for (Size j = swap.start; j < swap.end; ++j) {
        const Time tau = state.rateTaus()[j];
        const Real r = tau / (state.forwardRate(j) * tau + 1.0);
        derivatives[j] =
            (floatingLeg + 1.0) * r / fullAnnuity - annuitySoFar * r * floatingLeg / (fullAnnuity * fullAnnuity);
        annuitySoFar += state.discountRatio(j + 1, swap.end) * tau;
    }
    return floatingLeg / fullAnnuity;
}

/// The Jacobian of one swap per row or, given a displacement, their zed matrix.
Matrix sensitivities(const CurveState& state, const std::vector<Swap>& swaps, std::optional<Spread> displacement = {}) {
    Matrix result(swaps.size(), state.numberOfRates(), 0.0);
    for (Size i = 0; i < swaps.size(); ++i) {
        const Rate swapRate = differentiate(state, swaps[i], result[i]);
        if (displacement) {
            for (Size j = swaps[i].start; j < swaps[i].end; ++j)
                result[i][j] *= (state.forwardRate(j) + *displacement) / (swapRate + *displacement);
        }
    }
    return result;
}

std::vector<Swap> constantMaturitySwaps(Size rates, Size span) {
    std::vector<Swap> swaps;
    for (Size i = 0; i < rates; ++i)
        swaps.push_back({i, i + std::min(checkedSpan(span), rates - i)});
    return swaps;
}

std::vector<Swap> coinitialSwaps(Size rates) {
    std::vector<Swap> swaps;
    for (Size i = 0; i < rates; ++i)
        swaps.push_back({0, i + 1});
    return swaps;
}

/// A swap from Tₛ to Tₑ: s may equal e, the empty swap, and e may be n.
void checkSwap(const CurveState& state, Size startIndex, Size endIndex) {
    const Size n = state.numberOfRates();
    ZT_REQUIRE(endIndex <= n, "end index (" << endIndex << ") must not exceed the number of rates (" << n << ")");
    ZT_REQUIRE(startIndex <= endIndex,
               "start index (" << startIndex << ") must not exceed the end index (" << endIndex << ")");
}

} // namespace

Real annuity(const CurveState& state, Size startIndex, Size endIndex, Size numeraireIndex) {
    checkSwap(state, startIndex, endIndex);
    // The numeraire is the discount bond of one of the n + 1 rate times.
    ZT_REQUIRE_INDEX(numeraireIndex, state.numberOfRates() + 1, "the number of rate times",
                     "numeraire index (" << numeraireIndex << ") must not exceed the number of rates ("
                                         << state.numberOfRates() << ")");
    Real sum = 0.0;
    for (Size i = startIndex; i < endIndex; ++i) {
        const Real bond = state.discountRatio(i + 1, numeraireIndex);
        sum += bond * state.rateTaus()[i];
    }
    return sum;
}

Real swapDerivative(const CurveState& state, Size startIndex, Size endIndex, Size forwardIndex) {
    const Size n = state.numberOfRates();
    ZT_REQUIRE_INDEX(forwardIndex, n, "the number of rates",
                     "forward rate index (" << forwardIndex << ") must be less than the number of rates (" << n << ")");
    checkSwap(state, startIndex, endIndex);
    if (forwardIndex < startIndex || forwardIndex >= endIndex)
        return 0.0;
    std::vector<Real> derivatives(state.numberOfRates());
    differentiate(state, {startIndex, endIndex}, derivatives.data());
    return derivatives[forwardIndex];
}

Matrix cmSwapForwardJacobian(const CurveState& state, Size spanningForwards) {
    return sensitivities(state, constantMaturitySwaps(state.numberOfRates(), spanningForwards));
}

Matrix cmSwapZedMatrix(const CurveState& state, Size spanningForwards, Spread displacement) {
    return sensitivities(state, constantMaturitySwaps(state.numberOfRates(), spanningForwards), displacement);
}

Matrix coinitialSwapForwardJacobian(const CurveState& state) {
    return sensitivities(state, coinitialSwaps(state.numberOfRates()));
}

Matrix coinitialSwapZedMatrix(const CurveState& state, Spread displacement) {
    return sensitivities(state, coinitialSwaps(state.numberOfRates()), displacement);
}

Matrix coterminalSwapForwardJacobian(const CurveState& state) {
    return cmSwapForwardJacobian(state, state.numberOfRates());
}

Matrix coterminalSwapZedMatrix(const CurveState& state, Spread displacement) {
    return cmSwapZedMatrix(state, state.numberOfRates(), displacement);
}

} // namespace Zantor::SwapForwardMappings
