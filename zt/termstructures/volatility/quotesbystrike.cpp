#include "zt/termstructures/volatility/quotesbystrike.hpp"

#include "zt/utilities/ordering.hpp"

#include <algorithm>

namespace Zantor {

QuotesByStrike::QuotesByStrike(std::vector<Rate> strikes, Rows rows)
    : strikes_(std::move(strikes)), rows_(std::move(rows)) {
    const Size count = strikes_.size();
    const Size columns = rows_.empty() ? 0 : rows_.front().size();
    ZT_REQUIRE(count == columns, "mismatch between strikes(" << count << ") and vol columns (" << columns << ")");
    requireIncreasing(strikes_, "strikes", asPercent);
    for (Size i = 1; i < rows_.size(); ++i)
        ZT_REQUIRE(rows_[i].size() == count,
                   asOrdinal(i + 1) << " row of vol handles has size " << rows_[i].size() << " instead of " << count);
}

void QuotesByStrike::registerObserver(Observer& observer) const {
    for (const auto& row : rows_)
        for (const Handle<Quote>& quote : row)
            observer.registerWith(quote);
}

void QuotesByStrike::read(Size row, std::span<Real> values) const {
    std::ranges::transform(rows_[row], values.begin(), [](const Handle<Quote>& quote) { return quote->value(); });
}

} // namespace Zantor
