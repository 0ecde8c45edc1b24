#pragma once

#include "zt/handle.hpp"
#include "zt/quotes/quote.hpp"

#include <span>
#include <vector>

namespace Zantor {

using QuoteRows = std::vector<std::vector<Handle<Quote>>>;

void observeQuotes(Observer& observer, const QuoteRows& rows);
/// Fails unless every row has `columns` quotes. `what` says what the columns stand for, for the message.
void requireColumns(const QuoteRows& rows, Size columns, const char* what);
/// Fails unless there are two or more offsets from the at-the-money strike, and they increase.
void validateStrikeSpreads(const std::vector<Spread>& strikeSpreads);

/// Volatility quotes with a row for each expiry and a column for each strike.
class QuotesByStrike {
public:
    /// Fails unless the strikes increase and every row has one quote for each. It reads no quote.
    QuotesByStrike(std::vector<Rate> strikes, QuoteRows rows);

    const std::vector<Rate>& strikes() const { return strikes_; }
    const QuoteRows& rows() const { return rows_; }
    /// Writes the present values of one row.
    void read(Size row, std::span<Real> values) const;

private:
    std::vector<Rate> strikes_;
    QuoteRows rows_;
};

} // namespace Zantor
