#pragma once

#include "zt/indexes/swapindex.hpp"

namespace Zantor {

/// The published swap-rate fixings. Those of one market differ only in name, and so in their stored fixings.
enum class SwapIndexFamily {
    EuriborSwapIsdaFixA,
    EuriborSwapIsdaFixB,
    EuriborSwapIfrFix,
    EurLiborSwapIsdaFixA,
    EurLiborSwapIsdaFixB,
    EurLiborSwapIfrFix,
    ChfLiborSwapIsdaFix,
    GbpLiborSwapIsdaFix,
    JpyLiborSwapIsdaFixAm,
    JpyLiborSwapIsdaFixPm,
    UsdLiborSwapIsdaFixAm,
    UsdLiborSwapIsdaFixPm
};

/// A swap index with its market's conventions. Its discounting is exogenous unless `discounting` is none: an empty
/// handle, as by default, leaves the index unable to forecast until it is linked.
boost::shared_ptr<SwapIndex>
makeSwapIndex(SwapIndexFamily family, Period tenor, const Handle<YieldTermStructure>& forwarding = {},
              std::optional<Handle<YieldTermStructure>> discounting = Handle<YieldTermStructure>());

} // namespace Zantor
