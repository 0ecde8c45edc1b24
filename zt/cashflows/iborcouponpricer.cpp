#include "zt/cashflows/iborcouponpricer.hpp"

#include "zt/cashflows/iborcoupon.hpp"
#include "zt/cashflows/legkernel.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zt/utilities/exacttype.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

IborCouponPricer::IborCouponPricer(Handle<OptionletVolatilityStructure> capletVolatility)
    : capletVolatility_(std::move(capletVolatility)) {
    registerWith(capletVolatility_);
}

namespace {

const IborIndex& indexOf(const FloatingRateCoupon& coupon) {
    // An Ibor coupon is on an Ibor index by construction.
    if (isExactly<IborCoupon>(coupon))
        return static_cast<const IborCoupon&>(coupon).iborIndex();
    const auto* index = dynamic_cast<const IborIndex*>(coupon.index().get());
    ZT_REQUIRE(index, "IborCoupon required");
    return *index;
}

} // namespace

void BlackIborCouponPricer::prepare(const FloatingRateCoupon& coupon) {
    ZT_REQUIRE(coupon.accrualPeriod() != 0.0, "null accrual period");
    // Asking fits a stale curve now. Later would be too late: its helpers may use this very pricer.
    if (const YieldTermStructure& curve = indexOf(coupon).forecastingCurve(); !curve.isKnownUpToDate())
        curve.maxTime();
}

void BlackIborCouponPricer::initialize(const FloatingRateCoupon& coupon) {
    prepare(coupon);
    coupon_ = &coupon;
}

Rate BlackIborCouponPricer::rate(const FloatingRateCoupon& coupon) {
    prepare(coupon);
    return swapletRate(coupon);
}

const InterestRateIndex* BlackIborCouponPricer::paysFixingsOf(const FloatingCouponCommon& record) const {
    // In arrears, the fixing takes a correction for the coupon's volatility, which it is asked for.
    return record.inArrears ? nullptr : record.index.get();
}

Rate BlackIborCouponPricer::swapletRate(const FloatingRateCoupon& coupon) const {
    return Zantor::swapletRate(coupon.gearing(), coupon.spread(), adjustedFixing(coupon));
}

Rate BlackIborCouponPricer::capletRate(Rate effectiveCap) const {
    return coupon_->gearing() * optionletRate(*coupon_, OptionType::Call, effectiveCap);
}

Rate BlackIborCouponPricer::floorletRate(Rate effectiveFloor) const {
    return coupon_->gearing() * optionletRate(*coupon_, OptionType::Put, effectiveFloor);
}

const OptionletVolatilityStructure& BlackIborCouponPricer::volatility() const {
    ZT_REQUIRE(!capletVolatility().empty(), "missing optionlet volatility");
    return *capletVolatility();
}

Real BlackIborCouponPricer::annuity() const {
    const YieldTermStructure& curve = indexOf(*coupon_).forecastingCurve();
    const Date payment = coupon_->date();
    return coupon_->accrualPeriod() * (payment > curve.referenceDate() ? curve.discount(payment) : 1.0);
}

Rate BlackIborCouponPricer::adjustedFixing(const FloatingRateCoupon& coupon) const {
    const Rate fixing = coupon.indexFixing();
    return coupon.isInArrears() ? fixing + inArrearsCorrection(coupon, fixing) : fixing;
}

// A rate F paid at the start of its term τ, not at the end, is worth F + F²σ²tτ / (1 + Fτ) to first order in σ²t.
Rate BlackIborCouponPricer::inArrearsCorrection(const FloatingRateCoupon& coupon, Rate fixing) const {
    const Date fixingDate = coupon.fixingDate();
    if (fixingDate <= volatility().referenceDate())
        return 0.0;
    const IborIndex& index = indexOf(coupon);
    const Date valueDate = index.valueDate(fixingDate);
    const Time term = index.dayCounter().yearFraction(valueDate, index.maturityDate(valueDate));
    const Real variance = volatility().blackVariance(fixingDate, fixing);
    return fixing * fixing * variance * term / (1.0 + fixing * term);
}

Rate BlackIborCouponPricer::optionletRate(const FloatingRateCoupon& coupon, OptionType type, Rate strike) const {
    const Date fixingDate = coupon.fixingDate();
    if (fixingDate <= evaluationDate()) {
        const Rate fixing = coupon.indexFixing();
        return std::max(type == OptionType::Call ? fixing - strike : strike - fixing, 0.0);
    }
    // Under the lognormal law a positive forward stays positive, so that an option struck at or below zero is sure to
    // end in the money, as a call, or out of it, as a put, whatever the volatility: none is asked, which a smile that
    // starts above zero would refuse.
    const Rate forward = adjustedFixing(coupon);
    if (strike <= 0.0 && forward > 0.0)
        return type == OptionType::Call ? forward - strike : 0.0;
    const Real stdDev = std::sqrt(volatility().blackVariance(fixingDate, strike));
    return blackFormula(type, strike, forward, stdDev);
}

} // namespace Zantor
