/*
 * Derives from deposits, forward-rate agreements and futures the quotes that a yield curve
 * implies, so that the curve can be fitted to the market's. Deposits and FRAs share one path: a
 * private copy of an index lays out the dates from the dealing date and then forecasts the fixing
 * on the curve. A futures contract instead keeps the fixed dates it was built with and takes its
 * forward rate from two discount factors. Both paths record the earliest and latest dates that the
 * helper covers.
 */
#include "zt/termstructures/yield/moneymarkethelpers.hpp"

#include "zt/errors.hpp"
#include "zt/time/imm.hpp"

namespace Zantor {

namespace {

// The values fill `DepositConventions` by position, so their order must follow that of its fields.
DepositConventions conventionsOf(const IborIndex& index) {
    return {index.tenor(),      index.fixingDays(), index.fixingCalendar(), index.businessDayConvention(),
            index.endOfMonth(), index.dayCounter()};
}

void checkImmDate(Date date) {
    ZT_REQUIRE(IMM::isIMMdate(date, false), date << " is not a valid IMM date");
}

Date thirdMonthlyImmDateAfter(Date date) {
    // The `false` counts the IMM dates of all months and not just the quarterly ones: from March's
    // date the steps pass April's and May's and end on June's.
    return IMM::nextDate(IMM::nextDate(IMM::nextDate(date, false), false), false);
}

} // namespace

boost::shared_ptr<IborIndex> cloneForHelper(RateHelper& helper, const IborIndex& index,
                                            const Handle<YieldTermStructure>& curve) {
    boost::shared_ptr<IborIndex> clone = index.clone(curve);
    // The clone still forecasts on the curve through its handle; only the curve's notices stop
    // here.
    clone->unregisterWith(curve);
    helper.registerWith(clone);
    return clone;
}

IborFixingHelper::IborFixingHelper(const Handle<Quote>& rate, Period periodToStart, const IborIndex& index)
    : RelativeDateRateHelper(rate), periodToStart_(periodToStart),
      index_(cloneForHelper(*this, index, termStructure())) {
    // Needs `periodToStart_` and `index_`, so it can run only once both are set. It is final, so
    // the call from a constructor reaches the same code as any later one.
    initializeDates();
}

// The index built here is a temporary, gone once the delegated constructor returns. What stays is
// the clone made from it.
IborFixingHelper::IborFixingHelper(const Handle<Quote>& rate, Period periodToStart,
                                   const DepositConventions& conventions)
    : IborFixingHelper(rate, periodToStart,
                       IborIndex("no-fix", conventions.tenor, conventions.fixingDays, Currency(), conventions.calendar,
                                 conventions.convention, conventions.endOfMonth, conventions.dayCounter)) {}

void IborFixingHelper::initializeDates() {
    const Calendar& calendar = index_->fixingCalendar();
    const Date spot = index_->valueDate(index_->dealingDate());
    // For a start in 3 months on a 6-month index, the period runs from 3 to about 9 months after
    // spot, before business-day adjustment.
    earliestDate_ = calendar.advance(spot, periodToStart_, index_->businessDayConvention(), index_->endOfMonth());
    latestDate_ = index_->maturityDate(earliestDate_);
    // Counted back from the start of the period, so it must follow `earliestDate_`.
    fixingDate_ = index_->fixingDate(earliestDate_);
}

Real IborFixingHelper::impliedQuoteImpl() const {
    // The `true` asks for a forecast even if the fixing date is today. A stored fixing would not
    // move with the curve, and the node could not be fitted to it.
    return index_->fixing(fixingDate_, true);
}

DepositRateHelper::DepositRateHelper(const Handle<Quote>& rate, const IborIndex& index)
    : DepositRateHelper(rate, conventionsOf(index)) {}

DepositRateHelper::DepositRateHelper(const Handle<Quote>& rate, const DepositConventions& conventions)
    : IborFixingHelper(rate, Period(0, Days), conventions) {}

// Falls back straight to `RateHelper`, since `IborFixingHelper` has no `accept` of its own.
void DepositRateHelper::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        RateHelper::accept(visitor);
}

FraRateHelper::FraRateHelper(const Handle<Quote>& rate, Period periodToStart, const IborIndex& index)
    : IborFixingHelper(rate, periodToStart, index) {}

FraRateHelper::FraRateHelper(const Handle<Quote>& rate, Period periodToStart, const DepositConventions& conventions)
    : IborFixingHelper(rate, periodToStart, conventions) {}

void FraRateHelper::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        RateHelper::accept(visitor);
}

FuturesRateHelper::FuturesRateHelper(const Handle<Quote>& price, Date immDate, Natural lengthInMonths,
                                     const Calendar& calendar, BusinessDayConvention convention, bool endOfMonth,
                                     const DayCounter& dayCounter, const Handle<Quote>& convexityAdjustment)
    : RateHelper(price), convexityAdjustment_(convexityAdjustment) {
    // Checked before the end date is worked out from it.
    checkImmDate(immDate);
    setPeriod(immDate, calendar.advance(immDate, lengthInMonths, Months, convention, endOfMonth), dayCounter);
    registerWith(convexityAdjustment_);
}

FuturesRateHelper::FuturesRateHelper(const Handle<Quote>& price, Date immDate, Date endDate,
                                     const DayCounter& dayCounter, const Handle<Quote>& convexityAdjustment)
    : RateHelper(price), convexityAdjustment_(convexityAdjustment) {
    checkImmDate(immDate);
    setPeriod(immDate, endDate.isNull() ? thirdMonthlyImmDateAfter(immDate) : endDate, dayCounter);
    registerWith(convexityAdjustment_);
}

FuturesRateHelper::FuturesRateHelper(const Handle<Quote>& price, Date immDate, const IborIndex& index,
                                     const Handle<Quote>& convexityAdjustment)
    : RateHelper(price), convexityAdjustment_(convexityAdjustment) {
    ZT_REQUIRE(IMM::isIMMdate(immDate, false), immDate << "is not a valid IMM date");
    setPeriod(immDate, index.fixingCalendar().advance(immDate, index.tenor(), index.businessDayConvention()),
              index.dayCounter());
    registerWith(convexityAdjustment_);
}

void FuturesRateHelper::setPeriod(Date start, Date end, const DayCounter& dayCounter) {
    // An end equal to the start is refused too, as the implied rate is divided by the length of
    // the period.
    ZT_REQUIRE(end > start, "end date (" << end << ") must be greater than IMM start date (" << start << ")");
    earliestDate_ = start;
    latestDate_ = end;
    // Computed once, since neither date moves with the evaluation date.
    yearFraction_ = dayCounter.yearFraction(start, end);
}

Rate FuturesRateHelper::convexityAdjustment() const {
    return convexityAdjustment_.empty() ? 0.0 : convexityAdjustment_->value();
}

Rate FuturesRateHelper::checkedConvexityAdjustment() const {
    const Rate adjustment = convexityAdjustment();
    // Zero passes, so a contract without an adjustment is accepted, while a NaN fails like a
    // negative value.
    ZT_REQUIRE(adjustment >= 0.0, "Negative (" << adjustment << ") futures convexity adjustment");
    return adjustment;
}

Rate FuturesRateHelper::quotedForwardRate() const {
    // A price of 96.9 stands for a futures rate of 0.031, and an adjustment of 0.001 leaves a
    // forward rate of 0.03.
    const Rate futuresRate = 1.0 - quote()->value() / 100.0;
    return futuresRate - checkedConvexityAdjustment();
}

Real FuturesRateHelper::impliedQuoteImpl() const {
    // A curve has no discount factor before its reference date.
    ZT_REQUIRE(earliestDate_ >= termStructure()->referenceDate(),
               "futures contract from " << earliestDate_ << " to " << latestDate_
                                        << " has started: its period began before the reference date");
    const DiscountFactor atStart = termStructure()->discount(earliestDate_);
    // With factors 0.98735 at the start and 0.98 at the end of a period of 0.25, the ratio less 1
    // is 0.0075 and the rate 0.03. An adjustment of 0.001 then gives a price of 96.9, the reverse
    // of `quotedForwardRate`.
    const Rate forward = (atStart / termStructure()->discount(latestDate_) - 1.0) / yearFraction_;
    return 100.0 * (1.0 - (forward + checkedConvexityAdjustment()));
}

void FuturesRateHelper::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        RateHelper::accept(visitor);
}

} // namespace Zantor
