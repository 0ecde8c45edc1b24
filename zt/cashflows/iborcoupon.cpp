/*
 * Fixes, when an Ibor coupon is made, the dates and year fraction that its rate is forecast over,
 * and later gives that rate. The constructor packs the fixing, value and end dates into one
 * member, and the other methods read them from there rather than ask the calendar again. A rate
 * comes from the index's stored fixings when one is found, otherwise from a forecast over those
 * dates. The leg functions at the end build coupons and attach a shared pricer where no volatility
 * can be needed.
 */
#include "zt/cashflows/iborcoupon.hpp"

#include "zt/cashflows/iborcouponpricer.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/settings.hpp"
#include "zt/utilities/exacttype.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

IborCoupon::IborCoupon(const CouponPeriod& period, const boost::shared_ptr<IborIndex>& index,
                       const FloatingRateTerms& terms)
    : FloatingRateCoupon(period, index, terms) {
    // Qualified, because this class's own `fixingDate()` reads `forecastDates_`, which is not
    // filled yet.
    const Date fixingDate = FloatingRateCoupon::fixingDate();
    const Calendar& calendar = index->fixingCalendar();
    const auto spotLag = static_cast<Integer>(index->fixingDays());
    const Date valueDate = calendar.advance(fixingDate, spotLag, Days);
    Date endDate;
    if (isInArrears()) {
        endDate = index->maturityDate(valueDate);
    } else {
        // Back by the coupon's fixing lag, then forward by the index's. With no holidays and an
        // accrual end on Monday the 15th, lags of 2 and 2 give the 15th, but a coupon lag of 0
        // gives Wednesday the 17th.
        const Date nextFixingDate = calendar.advance(accrualEndDate(), -static_cast<Integer>(fixingDays()), Days);
        endDate = calendar.advance(nextFixingDate, spotLag, Days);
    }
    forecastDates_ = PackedDates(fixingDate, valueDate, endDate);

    spanningTime_ = index->dayCounter().yearFraction(valueDate, endDate);
    // A simple forward rate divides by this time, so a zero fails here rather than at pricing.
    ZT_REQUIRE(spanningTime_ > 0.0, "\n cannot calculate forward rate between "
                                        << valueDate << " and " << endDate << ":\n non positive time (" << spanningTime_
                                        << ") using " << index->dayCounter().name() << " daycounter");
}

Date IborCoupon::latestDateRead() const {
    // The forecast can end after the payment date, and a curve must reach the later of the two.
    return std::max(date(), fixingEndDate());
}

IborForecast IborCoupon::forecastPeriod() const {
    return {IborCoupon::fixingDate(), fixingValueDate(), fixingEndDate(), spanningTime_};
}

const IborIndex& IborCoupon::iborIndex() const {
    return static_cast<const IborIndex&>(*index());
}

Rate IborCoupon::indexFixing() const {
    const IborIndex& ibor = iborIndex();
    const Date today = evaluationDate();
    const Date fixingDate = IborCoupon::fixingDate();
    if (fixingDate <= today) {
        const bool mustBeStored = fixingDate < today || Settings::instance().enforcesTodaysHistoricFixings();
        // A fixing due today that is optional is looked up only if the index can fix today; a
        // mandatory one is looked up regardless, and its absence is an error.
        const Rate stored = mustBeStored || ibor.isValidFixingDate(fixingDate) ? ibor.pastFixing(fixingDate) : nullReal;
        if (stored != nullReal)
            return stored;
        ZT_REQUIRE(!mustBeStored, "Missing " << ibor.name() << " fixing for " << fixingDate);
    }
    const IborForecast period = forecastPeriod();
    return ibor.forecastFixing(period.fixingDate, period.start, period.end, period.time);
}

std::optional<Swaplet> IborCoupon::swaplet() const {
    std::optional<Swaplet> swaplet = FloatingRateCoupon::swaplet();
    // A class derived from this one may fix otherwise than its index forecasts: its pricer asks it.
    if (!isExactly<IborCoupon>(*this))
        return swaplet;
    swaplet->fixing = forecastPeriod();
    return swaplet;
}

void IborCoupon::offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) {
    // Checked first, so that a refused pricer leaves the coupon as it was.
    checkPricer(pricer);
    setPricer(pricer, change);
}

void IborCoupon::checkPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) const {
    // The cast of a null pointer is null, so an empty pricer is refused too.
    ZT_REQUIRE(dynamic_cast<const IborCouponPricer*>(pricer.get()), "pricer not compatible with Ibor coupon");
}

void IborCoupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        FloatingRateCoupon::accept(visitor);
}

CappedFlooredIborCoupon::CappedFlooredIborCoupon(const CouponPeriod& period, const boost::shared_ptr<IborIndex>& index,
                                                 const FloatingRateTerms& terms, Rate cap, Rate floor)
    : CappedFlooredCoupon(boost::make_shared<IborCoupon>(period, index, terms), cap, floor) {}

void CappedFlooredIborCoupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        CappedFlooredCoupon::accept(visitor);
}

// Out of line: inlined at its callers, the move of the schedule's flags trips a false warning of one compiler.
IborLeg::IborLeg(Schedule schedule, boost::shared_ptr<IborIndex> index)
    : FloatingLegBuilder(std::move(schedule), std::move(index)) {}

IborLeg::operator Leg() const {
    return iborLeg(schedule_, index_, terms_);
}

Leg iborLeg(const Schedule& schedule, const boost::shared_ptr<IborIndex>& index, const FloatingLegTerms& terms) {
    // The rate that it gives a coupon keeps nothing from the call, so all legs can share it.
    static const boost::shared_ptr<FloatingRateCouponPricer> withoutVolatility =
        boost::make_shared<BlackIborCouponPricer>();

    // Without volatility, an in-arrears correction or an option on a future fixing can fail, so
    // such legs start with no pricer.
    return FloatingLeg<IborCoupon, CappedFlooredIborCoupon>(
        schedule, index, terms, terms.inArrears || terms.hasBounds() ? nullptr : withoutVolatility);
}

} // namespace Zantor
