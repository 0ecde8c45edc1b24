#pragma once

#include "zt/handle.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/time/date.hpp"

#include <vector>

namespace Zantor {

class TermStructure;

/// Quoted factors in (0, 1] by which a curve drops on given dates. Jumps given without dates fall on successive year
/// ends, starting in the year of the curve's first reference date.
class CurveJumps {
public:
    /// Registers `curve` with the quotes. Fails unless there is a date for every quote, or none at all.
    CurveJumps(TermStructure& curve, std::vector<Handle<Quote>> quotes, std::vector<Date> dates);

    bool empty() const { return quotes_.empty(); }
    const std::vector<Date>& dates() const { return dates_; }
    /// Measured from the current reference date of `curve`.
    const std::vector<Time>& times(const TermStructure& curve) const;
    /// Fails on a quote that is invalid or out of range.
    Real factor(Size i) const;

private:
    std::vector<Handle<Quote>> quotes_;
    std::vector<Date> dates_;
    mutable std::vector<Time> times_;
    mutable Date latestReference_;
};

} // namespace Zantor
