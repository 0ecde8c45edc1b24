/*
 * Builds range-accrual coupons for the worksheet, gives them pricers and reads back their dates
 * and prices. A coupon is either made from its terms or taken out of an existing leg, and both
 * routes give the same object type, so the later functions work on either. Pricers are objects of
 * their own, joined to a coupon by ztRangeAccrualFloatersCouponSetPricer, which changes the coupon
 * it is given. Each declaration lists its arguments in the order in which its lambda, or the
 * constructor behind it, takes them.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/cashflows/rangeaccrualcoupon.hpp"
#include "zt/cashflows/rangeaccrualpricer.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/termstructures/volatility/smilesection.hpp"
#include "zto/indexes.hpp"
#include "zto/legs.hpp"
#include "zto/marketmodelparts.hpp"
#include "zto/schedules.hpp"
#include "zto/smilesections.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(rangeaccrual, financial);

ZT_ROOT_OBJECT(RangeAccrualFloatersCoupon);
// The second name is the parent type, so a RangeAccrualPricerByBgm can be given where a
// RangeAccrualPricer is asked for.
ZT_OBJECT(RangeAccrualPricer, FloatingRateCouponPricer);
ZT_OBJECT(RangeAccrualPricerByBgm, RangeAccrualPricer);

namespace {

using Coupon = Zantor::RangeAccrualFloatersCoupon;

constexpr auto yieldCurve = arg<Handle<Zantor::YieldTermStructure>>("YieldCurve", "yield curve.");

} // namespace

// The dates share the type Date and the triggers the type Rate, so reordering them here without
// reordering the lambda's parameters would still compile.
ZT_FUNCTION(ztRangeAccrualFloatersCoupon) = constructor<RangeAccrualFloatersCoupon>(
    arg<Real>("Nominal", "coupon nominal."),
    arg<Date>("PaymentDate", "payment Date."),
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "underlying ibor index."),
    arg<Date>("StartDate", "start Date."),
    arg<Date>("EndDate", "end Date."),
    arg<BusinessDays>("FixingDays", "fixingDays."),
    arg<DayCounter>("DayCountID", "day counter."),
    arg<Real>("Gearings", "gearings.").checkedBy(&Checks::nonZero),
    arg<Spread>("Spreads", "spreads.").byDefault(0),
    arg<Date>("RefPeriodStart", "refPeriodStart."),
    arg<Date>("RefPeriodEnd", "refPeriodEnd."),
    arg<shared_ptr<Zantor::Schedule>>("ObserSchedID", "observations schedule."),
    arg<Rate>("LowerTrigger", "lowerTrigger."),
    // The pricer reads the smile's variance at each trigger above zero, and the upper one is above the lower.
    arg<Rate>("UpperTrigger", "upperTrigger.").checkedBy(&Checks::finiteSquare),
    [](Real nominal, Date payment, const auto& index, Date start, Date end, Natural fixingDays,
       const DayCounter& dayCounter, Real gearing, Spread spread, Date referenceStart, Date referenceEnd,
       const auto& observations, Rate lower, Rate upper) {
        // Payment is held against the start of the accrual; EndDate plays no part in this check.
        Checks::requireEndAfterStart(start, "StartDate", payment, "PaymentDate", true);
        // Strict: 0.01 with 0.03 passes, 0.02 with 0.02 is refused. A NaN on either side is
        // refused too, as the comparison is then false.
        ZT_REQUIRE(lower < upper, "LowerTrigger (" << lower << ") must be below UpperTrigger (" << upper << ")");
        // The coupon is given its period and its observation schedule separately, so both ends
        // must match exactly for the two to describe one span.
        ZT_REQUIRE(observations->startDate() == start,
                   "StartDate (" << start << ") must be the first date of ObserSchedID (" << observations->startDate()
                                 << ")");
        ZT_REQUIRE(observations->endDate() == end,
                   "EndDate (" << end << ") must be the last date of ObserSchedID (" << observations->endDate() << ")");
        // Filled by position, with payment before nominal, the reverse of the worksheet's order.
        const Zantor::CouponPeriod period{payment, nominal, start, end, referenceStart, referenceEnd};
        const Zantor::FloatingRateTerms terms{
            .fixingDays = fixingDays, .gearing = gearing, .spread = spread, .dayCounter = dayCounter};
        return boost::make_shared<Coupon>(period, index, terms, *observations, lower, upper);
    });

ZT_FUNCTION(ztRangeAccrualFloatersCouponFromLeg) = constructor<RangeAccrualFloatersCoupon>(
    arg<shared_ptr<Zantor::Leg>>("RangeAccrualLeg", "range accrual leg object ID."),
    arg<RateIndex>("Position", "position."),
    [](const auto& leg, Size position) {
        // Positions count from zero, so a leg of three cash flows takes 0 to 2. The test has to
        // come before the leg is indexed below.
        ZT_REQUIRE_INDEX(position, leg->size(), "the number of cash flows of RangeAccrualLeg",
                         "Position (" << position << ") must be less than the number of cash flows of RangeAccrualLeg ("
                                      << leg->size() << ")");
        // The cast shares ownership with the leg: the result is the leg's own coupon, not a copy.
        // It is null where the cash flow is of another type, which the next check refuses.
        auto coupon = boost::dynamic_pointer_cast<Coupon>((*leg)[position]);
        ZT_REQUIRE(coupon, "the cash flow at position " << position << " is not a range-accrual coupon");
        return coupon;
    });

// With no lambda, the arguments go to the pricer in this order. The two smiles share a type, as do
// the two flags, so the compiler would not notice a swap.
ZT_FUNCTION(ztRangeAccrualPricerByBgm) = constructor<RangeAccrualPricerByBgm>(
    arg<Real>("Correlation", "correlation."),
    arg<shared_ptr<Zantor::SmileSection>>("SmileOnStartDateID", "ID of the smile on start date object."),
    arg<shared_ptr<Zantor::SmileSection>>("SmileOnEndDateID", "ID of the smile on end date object."),
    arg<bool>("WithSmile", "with Smile?."),
    arg<bool>("ByCallSpread", "replicated by Call spread?."));

ZT_FUNCTION(ztRangeAccrualFloatersCouponSetPricer) = member<Coupon>(
    "Set the coupon pricer at the given coupon object.",
    arg<shared_ptr<Zantor::RangeAccrualPricer>>("RangeAccrualPricer", "RangeAccrual coupon pricer object ID."),
    [](Coupon& coupon, const auto& pricer) { coupon.setPricer(pricer); }).recorded();

ZT_FUNCTION(ztRangeAccrualFloatersCouponStarDate) = member<Coupon>(
    "Return the accrual start Date.",
    &Coupon::accrualStartDate);

ZT_FUNCTION(ztRangeAccrualFloatersCouponEndDate) = member<Coupon>(
    "Return the accrual end Date.",
    &Coupon::accrualEndDate);

ZT_FUNCTION(ztRangeAccrualFloatersCouponObservationDates) = member<Coupon>(
    "Return the observation Dates.",
    &Coupon::observationDates);

ZT_FUNCTION(ztRangeAccrualFloatersCouponObservationsNo) = member<Coupon>(
    "Return the observations number.",
    &Coupon::observationsNo);

ZT_FUNCTION(ztRangeAccrualFloatersPrice) = member<Coupon>(
    "return the price of Range Accrual Floater Coupon.",
    yieldCurve,
    &Coupon::price);

// Takes the same curve argument as ztRangeAccrualFloatersPrice, so the two figures can be compared
// for one coupon.
ZT_FUNCTION(ztSimpleFloaterPrice) = member<Coupon>(
    "return the price of Simple Floater Coupon.",
    yieldCurve,
    &Coupon::priceWithoutOptionality);

} // namespace ZantorAddin
