#pragma once

#include "zt/time/date.hpp"
#include "zt/time/period.hpp"

#include <vector>

namespace Zantor {

class VolatilityTermStructure;

/// The option tenors at which a volatility structure is quoted, with the dates and times that they stand for.
class OptionGrid {
public:
    /// For tenors that the caller checks.
    explicit OptionGrid(std::vector<Period> tenors);
    /// The tenors must be positive and increasing, and there must be `quoteCount` of them. `quotes` says what was
    /// counted, for the message.
    OptionGrid(std::vector<Period> tenors, Size quoteCount, const char* quotes);

    /// Works out dates and times from the structure's present reference date, in place: an interpolation may refer to
    /// them. Fails unless the times increase.
    void layOut(const VolatilityTermStructure& structure);

    const std::vector<Period>& tenors() const { return tenors_; }
    const std::vector<Date>& dates() const { return dates_; }
    const std::vector<Time>& times() const { return times_; }

private:
    std::vector<Period> tenors_;
    std::vector<Date> dates_;
    std::vector<Time> times_;
};

/// Fails unless there are as many `quotes` as option tenors.
void requireOnePerOptionTenor(Size tenorCount, Size quoteCount, const char* quotes);

} // namespace Zantor
