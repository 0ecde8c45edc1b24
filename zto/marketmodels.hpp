#pragma once

#include "rv/excel/arguments.hpp"
#include "zto/objects.hpp"

namespace Zantor {
class BrownianGeneratorFactory;
class CMSwapCurveState;
class CoterminalSwapCurveState;
class CurveState;
class EvolutionDescription;
class LMMCurveState;
class MarketModel;
class MarketModelEvolver;
class MarketModelMultiProduct;
} // namespace Zantor

namespace ZantorAddin {

// The rates set on a curve state are not recorded: a loaded one is empty until its setter's cell is calculated.
ZT_ROOT_OBJECT(CurveState);
ZT_OBJECT(CMSwapCurveState, CurveState);
ZT_OBJECT(CoterminalSwapCurveState, CurveState);
ZT_OBJECT(LMMCurveState, CurveState);

ZT_ROOT_OBJECT(BrownianGeneratorFactory);
ZT_ROOT_OBJECT(EvolutionDescription);
ZT_ROOT_OBJECT(MarketModel);
ZT_ROOT_OBJECT(MarketModelEvolver);
ZT_ROOT_OBJECT(MarketModelMultiProduct);

/// The kind of an argument that counts along the rate times, and whose bounds the library checks in its own words. A
/// negative number is passed on as a size that exceeds them all.
struct RateIndex;

} // namespace ZantorAddin

template <>
struct Ravlin::ArgumentKind<ZantorAddin::RateIndex> {
    using Value = Zantor::Size;
    using Element = std::int32_t;
    static constexpr KindTraits traits = ArgumentKind<Element>::traits;
    static Value convert(const property_t& value, char) { return static_cast<Value>(value.get<Element>()); }
};
