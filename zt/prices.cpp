/*
 * Reduces quotes that may be missing, zero or negative to one price, and fails when none is
 * usable.
 */
#include "zt/prices.hpp"

#include "zt/errors.hpp"

namespace Zantor {

namespace {

bool isAvailable(Real price) {
    return price != nullReal && price > 0.0;
}

} // namespace

Real midEquivalent(Real bid, Real ask, Real last, Real close) {
    if (isAvailable(bid) && isAvailable(ask))
        return midSafe(bid, ask);
    // At most one of bid and ask is usable here, and it outranks the last price: ask 101 and last
    // 100 give 101.
    for (const Real price : {bid, ask, last, close})
        if (isAvailable(price))
            return price;
    ZT_FAIL("all input prices are invalid");
}

Real midSafe(Real bid, Real ask) {
    ZT_REQUIRE(isAvailable(bid), "invalid bid price");
    ZT_REQUIRE(isAvailable(ask), "invalid ask price");
    return (bid + ask) * 0.5;
}

} // namespace Zantor
