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

/// A swap index with its market's conventions. The discounting is always exogenous: without a discounting curve the
/// index cannot forecast.
boost::shared_ptr<SwapIndex> makeSwapIndex(SwapIndexFamily family, Period tenor,
                                           const Handle<YieldTermStructure>& forwarding = {},
                                           const Handle<YieldTermStructure>& discounting = {});

} // namespace Zantor
