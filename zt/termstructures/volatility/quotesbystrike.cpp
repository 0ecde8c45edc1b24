/*
 * Checks that quote grids and their strikes fit together, and reads a grid one row at a time.
 * Construction looks at sizes and strikes but at no quote value; values are fetched anew at each
 * `read`, so they follow the quotes.
 */
#include "zt/termstructures/volatility/quotesbystrike.hpp"

#include "zt/utilities/ordering.hpp"

#include <algorithm>

namespace Zantor {

void observeQuotes(Observer& observer, const QuoteRows& rows) {
    for (const auto& row : rows)
        for (const Handle<Quote>& quote : row)
            observer.registerWith(quote);
}

void requireColumns(const QuoteRows& rows, Size columns, const char* what) {
    for (Size i = 0; i < rows.size(); ++i)
        ZT_REQUIRE(rows[i].size() == columns, "mismatch between number of "
                                                  << what << " (" << columns << ") and number of columns ("
                                                  << rows[i].size() << ") in the " << asOrdinal(i + 1) << " row");
}

void validateStrikeSpreads(const std::vector<Spread>& strikeSpreads) {
    ZT_REQUIRE(strikeSpreads.size() >= 2, "too few strikes (" << strikeSpreads.size() << ")");
    requireIncreasing(strikeSpreads, "strike spreads");
}

QuotesByStrike::QuotesByStrike(std::vector<Rate> strikes, QuoteRows rows)
    : strikes_(std::move(strikes)), rows_(std::move(rows)) {
    const Size count = strikes_.size();
    // Without rows the column count is 0, so strikes without quotes are refused, while no strikes
    // and no rows pass this check.
    const Size columns = rows_.empty() ? 0 : rows_.front().size();
    ZT_REQUIRE(count == columns, "mismatch between strikes(" << count << ") and vol columns (" << columns << ")");
    requireIncreasing(strikes_, "strikes", asPercent);
    for (Size i = 1; i < rows_.size(); ++i)
        ZT_REQUIRE(rows_[i].size() == count,
                   asOrdinal(i + 1) << " row of vol handles has size " << rows_[i].size() << " instead of " << count);
}

// The caller keeps `row` below the number of rows and gives `values` room for one number per
// strike.
void QuotesByStrike::read(Size row, std::span<Real> values) const {
    std::ranges::transform(rows_[row], values.begin(), [](const Handle<Quote>& quote) { return quote->value(); });
}

} // namespace Zantor
