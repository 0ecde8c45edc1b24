#include "zt/cashflows/iborcouponpricer.hpp"

#include "zt/cashflows/iborcoupon.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zt/utilities/batch.hpp"
#include "zt/utilities/exacttype.hpp"

#include <algorithm>
#include <array>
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

void BlackIborCouponPricer::swapletAmounts(const FloatingCouponCommon& record,
                                           std::span<const SwapletConstants> coupons, std::span<Real> amounts) {
    ZT_REQUIRE(amounts.size() == coupons.size(),
               "cannot give " << coupons.size() << " amounts in room for " << amounts.size());
    if (record.inArrears) {
        FloatingRateCouponPricer::swapletAmounts(record, coupons, amounts);
        return;
    }
    const Date today = evaluationDate();
    forEachBatch(coupons.size(), [&](Size first, Size count) {
        std::array<IborIndex::Forecast, batchSize> forecasts;
        std::array<Size, batchSize> forecast;
        Size n = 0;
        for (Size i = first; i < first + count; ++i) {
            const SwapletConstants& coupon = coupons[i];
            if (coupon.fixingDate > today && !coupon.forecastStart.isNull() && coupon.accrualPeriod != 0.0) {
                forecasts[n] = {coupon.fixingDate, coupon.forecastStart, coupon.forecastEnd, coupon.forecastTime};
                forecast[n++] = i;
            } else {
                amounts[i] = coupon.coupon->amount();
            }
        }
        if (n == 0)
            return;
        // Only a coupon on an Ibor index has a forecast period.
        const auto& index = static_cast<const IborIndex&>(*record.index);
        std::array<Rate, batchSize> fixings;
        index.forecastFixings(std::span(forecasts).first(n), std::span(fixings).first(n));
        for (Size j = 0; j < n; ++j) {
            const SwapletConstants& coupon = coupons[forecast[j]];
            const Rate rate = coupon.gearing * fixings[j] + coupon.spread;
            amounts[forecast[j]] = rate * coupon.accrualPeriod * coupon.nominal;
        }
    });
}

Rate BlackIborCouponPricer::swapletRate(const FloatingRateCoupon& coupon) const {
    return coupon.gearing() * adjustedFixing(coupon) + coupon.spread();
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
    const Real stdDev = std::sqrt(volatility().blackVariance(fixingDate, strike));
    return blackFormula(type, strike, adjustedFixing(coupon), stdDev);
}

} // namespace Zantor
