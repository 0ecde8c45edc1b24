#pragma once

#include "zt/instruments/bond.hpp"
#include "zt/termstructures/bootstraphelper.hpp"

#include <vector>

namespace Zantor {

class DayCounter;
class Schedule;

/// Fits the node at the latest date that a bond's value reads, its last payment unless a floating coupon forecasts past
/// it, to its clean price. The helper's dates stay as they were when it was built, while the bond's settlement date
/// follows the evaluation date.
class BondHelper : public RateHelper {
public:
    /// Prices a plain `Bond` that shares the flows of `bond`, but neither its engine nor its rounding of accrued
    /// interest. So `bond` may itself be priced on the curve that this helper fits.
    BondHelper(const Handle<Quote>& cleanPrice, const Bond& bond);

    void accept(AcyclicVisitor& visitor) override;

private:
    Real impliedQuoteImpl() const override;

    mutable Bond bond_;
};

class FixedRateBondHelper : public BondHelper {
public:
    FixedRateBondHelper(const Handle<Quote>& cleanPrice, const BondTerms& terms, const Schedule& schedule,
                        const std::vector<Rate>& coupons, const DayCounter& dayCounter);

    void accept(AcyclicVisitor& visitor) override;
};

} // namespace Zantor
