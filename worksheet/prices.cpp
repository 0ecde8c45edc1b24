/*
 * Exposes two mid-price formulas as worksheet functions that pass the cell values straight to the
 * library.
 */
#include "worksheet/declaration.hpp"
#include "zt/prices.hpp"

namespace ZantorAddin {

ZT_CATEGORY(prices, financial);

// An omitted price becomes 0, which ztMidEquivalent counts as missing.
constexpr auto bid = arg<Real>("Bid", "bid price. Default value = 0.").byDefault(0.0);
constexpr auto ask = arg<Real>("Ask", "ask price. Default value = 0.").byDefault(0.0);

// Bid 99 and Ask 101 give 100; with Bid omitted, Ask 101 is the answer even if Last is 100.
ZT_FUNCTION(ztMidEquivalent) = function(
    "returns the mid of Bid and Ask where both are given; else the first given of Bid, Ask, Last and Close. A price "
    "of 0 or below counts as missing, as an omitted one does; with none given the call fails.",
    bid, ask,
    arg<Real>("Last", "last price. Default value = 0.").byDefault(0.0),
    arg<Real>("Close", "close price. Default value = 0.").byDefault(0.0),
    &Zantor::midEquivalent);

ZT_FUNCTION(ztMidSafe) = function("returns the mid price only if both bid and ask are available.",
    bid, ask,
    &Zantor::midSafe);

} // namespace ZantorAddin
