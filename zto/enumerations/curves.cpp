#include "zt/instruments/creditdefaultswap.hpp"
#include "zt/models/marketmodels/historicalanalysis.hpp"
#include "zto/enumerations.hpp"
#include "zto/ratehelpers.hpp"
#include "zto/yieldcurves.hpp"

namespace ZantorAddin {

namespace {

using Zantor::Cubic, Zantor::LogCubic, Zantor::YieldCurveTraits;
using enum Zantor::CubicInterpolation::DerivativeApprox;

constexpr bool monotonic = true;

const Entries<YieldCurveTraits> curveTraits = {
    {"Discount", YieldCurveTraits::Discount},
    {"ForwardRate", YieldCurveTraits::ForwardRate},
    {"ZeroYield", YieldCurveTraits::ZeroYield},
    {"ZeroRate", YieldCurveTraits::ZeroYield}, // as the help of the piecewise curve names it
};

const Entries<Zantor::Interpolator> simpleInterpolators = {
    {"BackwardFlat", Zantor::BackwardFlat()},
    {"ForwardFlat", Zantor::ForwardFlat()},
    {"Linear", Zantor::Linear()},
    {"LogLinear", Zantor::LogLinear()},
};

/// Unlike the plain interpolations of the same names, the logarithmic Kruger and Fritsch-Butland schemes are filtered.
const Entries<Zantor::Interpolator> cubicInterpolators = {
    {"CubicNaturalSpline", Cubic({Spline})},
    {"LogCubicNaturalSpline", LogCubic({Spline})},
    {"MonotonicCubicNaturalSpline", Cubic({Spline, monotonic})},
    {"MonotonicLogCubicNaturalSpline", LogCubic({Spline, monotonic})},
    {"KrugerCubic", Cubic({Kruger})},
    {"KrugerLogCubic", LogCubic({Kruger, monotonic})},
    {"FritschButlandCubic", Cubic({FritschButland})},
    {"FritschButlandLogCubic", LogCubic({FritschButland, monotonic})},
    {"Parabolic", Cubic({Parabolic})},
    {"LogParabolic", LogCubic({Parabolic})},
    {"MonotonicParabolic", Cubic({Parabolic, monotonic})},
    {"MonotonicLogParabolic", LogCubic({Parabolic, monotonic})},
    // As the help of the piecewise curve names the natural splines.
    {"CubicSpline", Cubic({Spline})},
    {"LogCubic", LogCubic({Spline})},
};

/// Every kind of node with each of the interpolators, as the pairs from which a `Built` can be built.
template <class Built>
void enumerateSchemes(Entries<Zantor::Interpolator> interpolators) {
    for (const auto& [traitsID, traits] : curveTraits)
        for (const auto& [interpolatorID, interpolator] : interpolators)
            Ravlin::EnumPairRegistry::instance().registerPair(Ravlin::typeName<Built>(), traitsID, interpolatorID,
                                                              YieldCurveScheme{traits, interpolator});
}

} // namespace

ZT_ENUMERATIONS {
    enumerate(curveTraits);
    enumerate(simpleInterpolators);
    enumerate(cubicInterpolators);
    enumerateSchemes<Zantor::YieldTermStructure>(simpleInterpolators);
    enumerateSchemes<Zantor::YieldTermStructure>(cubicInterpolators);
    enumerateSchemes<Zantor::HistoricalForwardRatesAnalysis>(simpleInterpolators);
    // Its help names a cubic spline among its interpolators, and its curves are piecewise curves like any other.
    enumerateSchemes<Zantor::HistoricalForwardRatesAnalysis>(cubicInterpolators);

    using enum Zantor::DepoInclusionCriteria;
    enumerate<Zantor::DepoInclusionCriteria>({
        {"AllDepos", AllDepos},
        {"DeposBeforeFirstFuturesStartDate", DeposBeforeFirstFuturesStartDate},
        {"DeposBeforeFirstFuturesStartDatePlusOne", DeposBeforeFirstFuturesStartDatePlusOne},
        {"DeposBeforeFirstFuturesExpiryDate", DeposBeforeFirstFuturesExpiryDate},
    });

    enumerate<Zantor::Protection::Side>({{"Buyer", Zantor::Protection::Buyer}, {"Seller", Zantor::Protection::Seller}});
}

} // namespace ZantorAddin
