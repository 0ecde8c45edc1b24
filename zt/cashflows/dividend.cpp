/*
 * Pairs a list of dates with a list of amounts to make fixed dividends in the same order, and lets
 * a visitor with no handler for dividends treat them as cash flows.
 */
#include "zt/cashflows/dividend.hpp"

#include "zt/errors.hpp"

namespace Zantor {

void Dividend::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        CashFlow::accept(visitor);
}

DividendSchedule DividendVector(const std::vector<Date>& dates, const std::vector<Real>& amounts) {
    ZT_REQUIRE(dates.size() == amounts.size(), "size mismatch between dividend dates and amounts");
    DividendSchedule dividends;
    dividends.reserve(dates.size());
    for (Size i = 0; i < dates.size(); ++i)
        dividends.push_back(boost::make_shared<FixedDividend>(amounts[i], dates[i]));
    return dividends;
}

} // namespace Zantor
