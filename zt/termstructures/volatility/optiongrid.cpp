/*
 * Keeps option tenors together with the dates and times they fall on for a given volatility
 * structure. The constructors only size the dates and times; layOut fills them, and has to run
 * again when the structure's reference date moves.
 */
#include "zt/termstructures/volatility/optiongrid.hpp"

#include "zt/termstructures/volatility/volatilitytermstructure.hpp"
#include "zt/utilities/ordering.hpp"

namespace Zantor {

OptionGrid::OptionGrid(std::vector<Period> tenors)
    : tenors_(std::move(tenors)), dates_(tenors_.size()), times_(tenors_.size()) {}

OptionGrid::OptionGrid(std::vector<Period> tenors, Size quoteCount, const char* quotes)
    : OptionGrid(std::move(tenors)) {
    // Emptiness is ruled out before front() is called. The checks read tenors_, because the
    // delegated constructor has taken over the argument's contents.
    ZT_REQUIRE(!tenors_.empty(), "empty option tenor vector");
    requireOnePerOptionTenor(tenors_.size(), quoteCount, quotes);
    // A tenor of length 0 is refused too.
    ZT_REQUIRE(tenors_.front().length() > 0, "negative first option tenor: " << tenors_.front());
    requireIncreasing(tenors_, "option tenor");
}

void OptionGrid::layOut(const VolatilityTermStructure& structure) {
    for (Size i = 0; i < tenors_.size(); ++i) {
        dates_[i] = structure.optionDateFromTenor(tenors_[i]);
        times_[i] = structure.timeFromReference(dates_[i]);
    }
    // Increasing tenors are not enough: six business days end later than a week.
    requireIncreasing(times_, "option times");
}

void requireOnePerOptionTenor(Size tenorCount, Size quoteCount, const char* quotes) {
    ZT_REQUIRE(tenorCount == quoteCount, "mismatch between number of option tenors ("
                                             << tenorCount << ") and number of " << quotes << " (" << quoteCount
                                             << ")");
}

} // namespace Zantor
