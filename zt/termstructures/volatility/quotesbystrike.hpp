#pragma once

#include "zt/handle.hpp"
#include "zt/quotes/quote.hpp"

#include <span>
#include <vector>

namespace Zantor {

/// Volatility quotes with a row for each expiry and a column for each strike.
class QuotesByStrike {
public:
    using Rows = std::vector<std::vector<Handle<Quote>>>;

    /// Fails unless the strikes increase and every row has one quote for each. It reads no quote.
    QuotesByStrike(std::vector<Rate> strikes, Rows rows);

    const std::vector<Rate>& strikes() const { return strikes_; }
    void registerObserver(Observer& observer) const;
    /// Writes the present values of one row.
    void read(Size row, std::span<Real> values) const;

private:
    std::vector<Rate> strikes_;
    Rows rows_;
};

} // namespace Zantor
