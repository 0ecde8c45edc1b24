/*
 * Keeps the quoted jumps of a curve with their dates, and turns the dates into times that are
 * cached until the curve's reference date moves.
 */
#include "zt/termstructures/curvejumps.hpp"

#include "zt/errors.hpp"
#include "zt/termstructures/termstructure.hpp"
#include "zt/utilities/formatters.hpp"

#include <algorithm>
#include <utility>

namespace Zantor {

CurveJumps::CurveJumps(TermStructure& curve, std::vector<Handle<Quote>> quotes, std::vector<Date> dates)
    : quotes_(std::move(quotes)), dates_(std::move(dates)), times_(quotes_.size()) {
    ZT_REQUIRE(dates_.empty() || dates_.size() == quotes_.size(),
               "mismatch between number of jumps (" << quotes_.size() << ") and jump dates (" << dates_.size() << ")");
    const Date reference = curve.referenceDate();
    // Runs only if no dates were given: three quotes and a reference date in 2025 give the ends of
    // 2025, 2026 and 2027. These dates stay put when the reference date moves later.
    for (Size i = dates_.size(); i < quotes_.size(); ++i)
        dates_.emplace_back(31, December, reference.year() + static_cast<Integer>(i));
    for (const auto& quote : quotes_)
        curve.registerWith(quote);
}

const std::vector<Time>& CurveJumps::times(const TermStructure& curve) const {
    // Only the times depend on the reference date; the quotes are read afresh in factor.
    if (!empty() && curve.referenceDate() != latestReference_) {
        std::ranges::transform(dates_, times_.begin(), [&](Date date) { return curve.timeFromReference(date); });
        latestReference_ = curve.referenceDate();
    }
    return times_;
}

Real CurveJumps::factor(Size i) const {
    ZT_REQUIRE(quotes_[i]->isValid(), "invalid " << asOrdinal(i + 1) << " jump quote");
    const Real jump = quotes_[i]->value();
    ZT_REQUIRE(jump > 0.0 && jump <= 1.0, "invalid " << asOrdinal(i + 1) << " jump value: " << jump);
    return jump;
}

} // namespace Zantor
