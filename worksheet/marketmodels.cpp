#include "worksheet/declaration.hpp"
#include "zt/models/marketmodels/curvestate.hpp"
#include "zt/models/marketmodels/swapforwardmappings.hpp"
#include "zto/marketmodels.hpp"

namespace ZantorAddin {

ZT_CATEGORY(marketmodels, financial);

namespace {

using namespace Zantor::SwapForwardMappings;
using State = shared_ptr<Zantor::CurveState>;

constexpr auto curveState = arg<State>("CurveState", "CurveState object ID.");
constexpr auto spanningForwards = arg<Size>("SpanningForwards", "number of forwards underlying the CMS.");
constexpr auto displacement = arg<Spread>("Displacement", "displacement. Default value = 0.0.").byDefault(0.0);

/// A figure of the swap between two rate times, which takes one further index.
Function swapFigure(const char* help, Ravlin::TypedArgument<Integer> furtherIndex,
                    Real (*figure)(const Zantor::CurveState&, Size, Size, Size)) {
    return function(help,
        curveState,
        arg<Integer>("StartIndex", "start index."),
        arg<Integer>("EndIndex", "end index."),
        furtherIndex,
        [figure](const State& state, Integer start, Integer end, Integer index) {
            ZT_REQUIRE(start >= 0 && end >= 0 && index >= 0, "invalid index");
            return figure(*state, static_cast<Size>(start), static_cast<Size>(end), static_cast<Size>(index));
        }).returningCell();
}

} // namespace

ZT_FUNCTION(ztAnnuity) = swapFigure("returns annuity of arbitrary swap-rate.",
    arg<Integer>("NumeraireIndex", "numeraire index. Default value = 0.").byDefault(0),
    &annuity);

ZT_FUNCTION(ztSwapDerivative) = swapFigure("returns derivative of swap-rate to underlying forward rate.",
    arg<Integer>("FwdRateIndex", "forward rate index. Default value = 0.").byDefault(0),
    &swapDerivative);

ZT_FUNCTION(ztCmSwapForwardJacobian) = function(
    "Returns the jacobian between constant maturity swap rates and forward rates.",
    curveState,
    spanningForwards,
    [](const State& state, Size span) { return cmSwapForwardJacobian(*state, span); });

ZT_FUNCTION(ztCmSwapZedMatrix) = function(
    "Returns the Z matrix to switch base from forward to constant maturity swap rates.",
    curveState,
    spanningForwards,
    displacement,
    [](const State& state, Size span, Spread shift) { return cmSwapZedMatrix(*state, span, shift); });

ZT_FUNCTION(ztCoinitialSwapForwardJacobian) = function(
    "Returns the jacobian between coinitial swap rates and forward rates.",
    curveState,
    [](const State& state) { return coinitialSwapForwardJacobian(*state); });

ZT_FUNCTION(ztCoinitialSwapZedMatrix) = function(
    "Returns the Z matrix to switch base from forward to coinitial swap rates.",
    curveState,
    displacement,
    [](const State& state, Spread shift) { return coinitialSwapZedMatrix(*state, shift); });

ZT_FUNCTION(ztCoterminalSwapForwardJacobian) = function(
    "Returns the jacobian between coterminal swap rates and forward rates.",
    curveState,
    [](const State& state) { return coterminalSwapForwardJacobian(*state); });

ZT_FUNCTION(ztCoterminalSwapZedMatrix) = function(
    "Returns the Z matrix to switch base from forward to coterminal swap rates.",
    curveState,
    displacement,
    [](const State& state, Spread shift) { return coterminalSwapZedMatrix(*state, shift); });

} // namespace ZantorAddin
