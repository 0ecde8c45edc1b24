/*
 * Computes the rate of a coupon that compounds an overnight index night by night, and builds whole
 * legs of such coupons. The constructor fixes the span of compounding, `nights` cuts it into
 * business-day steps when first needed, and `fixedGrowth` multiplies up the stored fixings as far
 * as they reach. `rate` takes over from the date where that stops and covers the rest from the
 * forwarding curve. `OvernightLeg` gathers its terms through chained setters and makes the coupons
 * only on conversion to a `Leg`.
 */
#include "zt/cashflows/overnightindexedcoupon.hpp"

#include "zt/cashflows/flowblock.hpp"
#include "zt/cashflows/legperiods.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

namespace Zantor {

OvernightIndexedCoupon::OvernightIndexedCoupon(const CouponPeriod& period,
                                               const boost::shared_ptr<OvernightIndex>& index, Real gearing,
                                               Spread spread, const DayCounter& dayCounter,
                                               const boost::shared_ptr<const FloatingCouponCommon>& common)
    : FloatingRateCoupon(period, index,
                         {.gearing = gearing, .spread = spread, .dayCounter = dayCounter, .common = common}),
      firstValueDate_(index->fixingCalendar().adjust(period.accrualStartDate, index->businessDayConvention())),
      lastValueDate_(index->fixingCalendar().adjust(period.accrualEndDate, index->businessDayConvention())),
      firstFixingDate_(index->fixingDate(firstValueDate_)) {
    // Both ends can move to the same business day, as a Saturday and a Sunday both move to Monday
    // under `Following`. Past this check there is at least one night, so an empty `nights_` can
    // only mean not laid out yet.
    ZT_REQUIRE(firstValueDate_ < lastValueDate_, "degenerate schedule");
}

const OvernightIndex& OvernightIndexedCoupon::overnightIndex() const {
    return static_cast<const OvernightIndex&>(*index());
}

// The last night starts one business day before `lastValueDate_`, and its fixing date is that of
// its start.
Date OvernightIndexedCoupon::fixingDate() const {
    return index()->fixingDate(index()->fixingCalendar().advance(lastValueDate_, -1, Days));
}

const std::vector<OvernightIndexedCoupon::Night>& OvernightIndexedCoupon::nights() const {
    if (nights_.empty()) {
        const OvernightIndex& overnight = overnightIndex();
        // Filled apart and moved in at the end, so that a failure part way leaves `nights_` empty
        // and not half laid out.
        std::vector<Night> nights;
        for (Date start = firstValueDate_; start < lastValueDate_; start = nights.back().endDate) {
            // A night runs to the next business day, so one from a Friday to a Monday has a single
            // fixing over three days. The cut at `lastValueDate_` makes the last night end exactly
            // there.
            const Date end = std::min(overnight.fixingCalendar().advance(start, 1, Days), lastValueDate_);
            nights.push_back({overnight.fixingDate(start), end, overnight.dayCounter().yearFraction(start, end)});
        }
        nights_ = std::move(nights);
    }
    return nights_;
}

// The date returned is the end of the last night compounded, or `firstValueDate_` with a factor of
// 1 if there is none.
OvernightIndexedCoupon::Growth OvernightIndexedCoupon::fixedGrowth() const {
    Growth growth{1.0, firstValueDate_};
    const Date today = evaluationDate();
    if (firstFixingDate_ > today)
        return growth;

    const auto& history = index()->timeSeries();
    for (const Night& night : nights()) {
        if (night.fixingDate > today)
            break;
        const Rate fixing = history[night.fixingDate];
        if (fixing == nullReal) {
            // Only today's fixing may be missing, and its night is then left to the curve; a gap
            // on an earlier day fails.
            ZT_REQUIRE(night.fixingDate == today, "Missing " << index()->name() << " fixing for " << night.fixingDate);
            break;
        }
        growth = {growth.factor * (1.0 + fixing * night.length), night.endDate};
    }
    return growth;
}

std::optional<Swaplet> OvernightIndexedCoupon::swaplet() const {
    return std::nullopt;
}

Rate OvernightIndexedCoupon::rate() const {
    auto [factor, fixedUntil] = fixedGrowth();
    if (fixedUntil < lastValueDate_) {
        const Handle<YieldTermStructure>& curve = overnightIndex().forwardingTermStructure();
        ZT_REQUIRE(!curve.empty(), "null term structure set to this instance of " << index()->name());
        // The forward factors of successive nights multiply to one ratio of discount factors, so
        // the remaining nights need no loop.
        factor *= curve->discount(fixedUntil) / curve->discount(lastValueDate_);
    }
    ZT_REQUIRE(accrualPeriod() != 0.0, "null accrual period");
    // The spread is added after compounding: a factor of 1.01 over 0.25 years at a gearing of 1
    // and a spread of 0.001 gives 0.04 + 0.001 = 0.041.
    return gearing() * ((factor - 1.0) / accrualPeriod()) + spread();
}

void OvernightIndexedCoupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        FloatingRateCoupon::accept(visitor);
}

OvernightLeg::OvernightLeg(Schedule schedule, boost::shared_ptr<OvernightIndex> index)
    : schedule_(std::move(schedule)), index_(std::move(index)) {}

OvernightLeg& OvernightLeg::withNotionals(std::vector<Real> notionals) {
    notionals_ = std::move(notionals);
    return *this;
}

OvernightLeg& OvernightLeg::withPaymentDayCounter(const DayCounter& dayCounter) {
    paymentDayCounter_ = dayCounter;
    return *this;
}

OvernightLeg& OvernightLeg::withPaymentAdjustment(BusinessDayConvention convention) {
    paymentAdjustment_ = convention;
    return *this;
}

OvernightLeg& OvernightLeg::withGearings(std::vector<Real> gearings) {
    gearings_ = std::move(gearings);
    return *this;
}

OvernightLeg& OvernightLeg::withSpreads(std::vector<Spread> spreads) {
    spreads_ = std::move(spreads);
    return *this;
}

OvernightLeg::operator Leg() const {
    ZT_REQUIRE(!notionals_.empty(), "no notional given");
    const Size periods = periodCount(schedule_);
    // One record, made with the first period's gearing and spread, is passed to every coupon,
    // along with that coupon's own two values.
    const auto common = FloatingCouponCommon::make(
        index_, paymentDayCounter_.empty() ? index_->dayCounter() : paymentDayCounter_, index_->fixingDays(), false,
        valueForPeriod(gearings_, 0, 1.0), valueForPeriod(spreads_, 0, 0.0));
    FlowBlock flows(periods, sizeof(OvernightIndexedCoupon));
    Leg leg;
    leg.reserve(periods);
    for (Size i = 0; i < periods; ++i) {
        CouponPeriod period = accrualDates(schedule_, i, paymentAdjustment_);
        period.nominal = valueForPeriod(notionals_, i);
        period.paymentDate = schedule_.calendar().adjust(period.accrualEndDate, paymentAdjustment_);
        leg.push_back(flows.make<OvernightIndexedCoupon>(period, index_, valueForPeriod(gearings_, i, 1.0),
                                                         valueForPeriod(spreads_, i, 0.0), paymentDayCounter_, common));
    }
    return leg;
}

} // namespace Zantor
