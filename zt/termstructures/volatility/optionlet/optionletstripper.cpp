/*
 * Sets up the grid shared by the strippers and hands out their results. The constructor derives
 * the fixing tenors from the surface's longest tenor and sizes a row for each optionlet; derived
 * classes fill those rows in performCalculations. The result accessors here call calculate()
 * before returning, so figures are brought up to date on demand.
 */
#include "zt/termstructures/volatility/optionlet/optionletstripper.hpp"

#include "zt/indexes/iborindex.hpp"
#include "zt/termstructures/volatility/capfloor/capfloortermvolatility.hpp"

namespace Zantor {

namespace {

/// Monthly for a century. Time and memory grow with the square of the count.
constexpr Size maxOptionlets = 1200;

std::vector<Period> fixingTenorsUpTo(Period longestCap, Period indexTenor) {
    ZT_REQUIRE(indexTenor.length() > 0, "index tenor (" << indexTenor << ") must be positive");
    std::vector<Period> tenors;
    // With a 6M index and a longest cap of 2Y this gives 6M, 12M and 18M: the cap for the last is
    // 18M + 6M = 2Y, and 24M would need 30M.
    for (Period tenor = indexTenor; tenor + indexTenor <= longestCap; tenor += indexTenor) {
        ZT_REQUIRE(tenors.size() < maxOptionlets,
                   "more than " << maxOptionlets << " optionlets of " << indexTenor << " in " << longestCap);
        tenors.push_back(tenor);
    }
    ZT_REQUIRE(!tenors.empty(), "too short (" << longestCap << ") capfloor term vol termVolSurface");
    return tenors;
}

} // namespace

// fixingTenors_ reads the two members filled by the moves before it, so it must stay declared
// after them.
OptionletStripper::OptionletStripper(boost::shared_ptr<CapFloorTermVolSurface> termVolSurface,
                                     boost::shared_ptr<IborIndex> index)
    : StrippedOptionletBase(termVolSurface->settlementDays(), termVolSurface->calendar(),
                            termVolSurface->businessDayConvention(), termVolSurface->dayCounter()),
      termVolSurface_(std::move(termVolSurface)), index_(std::move(index)),
      fixingTenors_(fixingTenorsUpTo(termVolSurface_->optionTenors().back(), index_->tenor())) {
    const Size count = fixingTenors_.size();
    table_ = Table(count, termVolSurface_->strikes());
    atmRates_.resize(count);
    paymentDates_.resize(count);
    accrualPeriods_.resize(count);
    registerWith(termVolSurface_);
    registerWith(index_);
}

// Calculates first, unlike the base, since a calculation may add strikes to a row.
const std::vector<Rate>& OptionletStripper::optionletStrikes(Size i) const {
    calculate();
    return StrippedOptionletBase::optionletStrikes(i);
}

std::vector<Rate> OptionletStripper::atmOptionletRates() const {
    calculate();
    return atmRates_;
}

const std::vector<Date>& OptionletStripper::optionletPaymentDates() const {
    calculate();
    return paymentDates_;
}

const std::vector<Time>& OptionletStripper::optionletAccrualPeriods() const {
    calculate();
    return accrualPeriods_;
}

Period OptionletStripper::capFloorLength(Size i) const {
    return fixingTenors_[i] + index_->tenor();
}

// Overwrites the whole table, so points that OptionletStripper2 inserted in an earlier calculation
// vanish before it inserts anew.
void OptionletStripper::copyResultsOf(const OptionletStripper& other) const {
    other.calculate();
    table_ = other.table_;
    atmRates_ = other.atmRates_;
    paymentDates_ = other.paymentDates_;
    accrualPeriods_ = other.accrualPeriods_;
}

} // namespace Zantor
