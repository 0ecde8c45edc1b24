#include "zt/cashflows/iborcouponpricer.hpp"

#include "zt/cashflows/floatingratecoupon.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

IborCouponPricer::IborCouponPricer(Handle<OptionletVolatilityStructure> capletVolatility)
    : capletVolatility_(std::move(capletVolatility)) {
    registerWith(capletVolatility_);
}

void BlackIborCouponPricer::initialize(const FloatingRateCoupon& coupon) {
    ZT_REQUIRE(coupon.accrualPeriod() != 0.0, "null accrual period");
    // Asking fits a stale curve now. Later would be too late: its helpers may use this very pricer.
    if (const YieldTermStructure& curve = indexOf(coupon).forecastingCurve(); !curve.isKnownUpToDate())
        curve.maxTime();
    coupon_ = &coupon;
}

const IborIndex& BlackIborCouponPricer::indexOf(const FloatingRateCoupon& coupon) const {
    // The coupons of a leg share their index, so the cast is made once for all of them. The coupon holds its index,
    // so one with the same owner and address is the very index cast last.
    const boost::shared_ptr<InterestRateIndex>& index = coupon.index();
    if (!lastIbor_ || index.get() != lastAddress_ || lastIndex_.owner_before(index) || index.owner_before(lastIndex_)) {
        lastIbor_ = dynamic_cast<const IborIndex*>(index.get());
        ZT_REQUIRE(lastIbor_, "IborCoupon required");
        lastIndex_ = index;
        lastAddress_ = index.get();
    }
    return *lastIbor_;
}

Rate BlackIborCouponPricer::swapletRate() const {
    return coupon_->gearing() * adjustedFixing() + coupon_->spread();
}

Rate BlackIborCouponPricer::capletRate(Rate effectiveCap) const {
    return coupon_->gearing() * optionletRate(OptionType::Call, effectiveCap);
}

Rate BlackIborCouponPricer::floorletRate(Rate effectiveFloor) const {
    return coupon_->gearing() * optionletRate(OptionType::Put, effectiveFloor);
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

Rate BlackIborCouponPricer::adjustedFixing() const {
    const Rate fixing = coupon_->indexFixing();
    return coupon_->isInArrears() ? fixing + inArrearsCorrection(fixing) : fixing;
}

// A rate F paid at the start of its term τ, not at the end, is worth F + F²σ²tτ / (1 + Fτ) to first order in σ²t.
Rate BlackIborCouponPricer::inArrearsCorrection(Rate fixing) const {
    const Date fixingDate = coupon_->fixingDate();
    if (fixingDate <= volatility().referenceDate())
        return 0.0;
    const IborIndex& index = indexOf(*coupon_);
    const Date valueDate = index.valueDate(fixingDate);
    const Time term = index.dayCounter().yearFraction(valueDate, index.maturityDate(valueDate));
    const Real variance = volatility().blackVariance(fixingDate, fixing);
    return fixing * fixing * variance * term / (1.0 + fixing * term);
}

Rate BlackIborCouponPricer::optionletRate(OptionType type, Rate strike) const {
    const Date fixingDate = coupon_->fixingDate();
    if (fixingDate <= evaluationDate()) {
        const Rate fixing = coupon_->indexFixing();
        return std::max(type == OptionType::Call ? fixing - strike : strike - fixing, 0.0);
    }
    const Real stdDev = std::sqrt(volatility().blackVariance(fixingDate, strike));
    return blackFormula(type, strike, adjustedFixing(), stdDev);
}

} // namespace Zantor
