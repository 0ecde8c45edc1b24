#include "zt/cashflows/iborcouponpricer.hpp"

#include "zt/cashflows/couponformula.hpp"
#include "zt/cashflows/iborcoupon.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zt/utilities/exacttype.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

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

/// Whether a coupon on `index` that fixes today has its fixing forecast, as one that fixes later: unless the settings
/// enforce today's historic fixings, when today has no fixing stored or is no fixing date. The stored fixings come
/// first, so that the calendar is asked only when there is one for today.
bool forecastsTodaysFixing(const Index& index, Date today) {
    if (Settings::instance().enforcesTodaysHistoricFixings())
        return false;
    return index.timeSeries()[today] == nullReal || !index.isValidFixingDate(today);
}

/// Whether the i-th coupon, which the index would forecast had it not fixed by today, pays its fixing, stored or
/// today's forecast, as its amount would.
bool hasFixed(const Swaplets& coupons, Size i, Date today) {
    const IborForecast fixing = coupons.fixings[i];
    return fixing.fixingDate <= today && accruesOverForecastPeriod(coupons.accrualPeriods[i], fixing);
}

/// The i-th coupon's amount on `fixing`.
Real amountOn(const Swaplets& coupons, Size i, Rate fixing) {
    const SwapletRate terms = coupons.rate(i);
    return swapletAmount(terms.gearing, terms.spread, fixing, coupons.accrualPeriods[i], coupons.nominal(i));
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

void BlackIborCouponPricer::swapletAmounts(const FloatingCouponCommon& record, const Swaplets& coupons,
                                           std::span<Real> amounts) {
    ZT_REQUIRE(amounts.size() == coupons.size(),
               "cannot give " << coupons.size() << " amounts in room for " << amounts.size());
    if (record.inArrears) {
        FloatingRateCouponPricer::swapletAmounts(record, coupons, amounts);
        return;
    }
    const Date today = evaluationDate();
    const Index& index = *record.index;
    // The coupons forecast are most often all of them, which are then handed on as they are.
    const auto forecastSome = [&](const Swaplets& some, std::span<Real> paid) {
        // Only a coupon on an Ibor index has a forecast period.
        static_cast<const IborIndex&>(index).forecastFixings(some.fixings, paid, some.paymentDiscounts);
        // One loop for each case, so that none asks which it is. Where every coupon pays its fixing as it is, its
        // gearing and spread are 1 and +0, which the formula then folds away.
        if (some.paysFixingsAsTheyAre() && some.hasOneNominal()) {
            const Real nominal = some.oneNominal;
            for (Size i = 0; i < paid.size(); ++i)
                paid[i] = swapletAmount(1.0, 0.0, paid[i], some.accrualPeriods[i], nominal);
        } else if (some.paysFixingsAsTheyAre()) {
            for (Size i = 0; i < paid.size(); ++i)
                paid[i] = swapletAmount(1.0, 0.0, paid[i], some.accrualPeriods[i], some.nominal(i));
        } else {
            for (Size i = 0; i < paid.size(); ++i)
                paid[i] = amountOn(some, i, paid[i]);
        }
    };
    const auto forecast = [&](Size first, Size end) {
        if (first == 0 && end == coupons.size())
            forecastSome(coupons, amounts);
        else
            forecastSome(coupons.subspan(first, end - first), amounts.subspan(first, end - first));
    };
    if (coupons.forecastInOrder) {
        // As along a leg: the coupons that have fixed come first, then those that fix today, whose fixing is forecast
        // with the others' unless it is stored or must be.
        Size fixed = 0;
        for (; fixed < coupons.size() && coupons.fixings[fixed].fixingDate < today; ++fixed)
            amounts[fixed] = amountOn(coupons, fixed, coupons.coupons[fixed]->indexFixing());
        if (fixed < coupons.size() && coupons.fixings[fixed].fixingDate == today &&
            !forecastsTodaysFixing(index, today)) {
            for (; fixed < coupons.size() && coupons.fixings[fixed].fixingDate == today; ++fixed)
                amounts[fixed] = amountOn(coupons, fixed, coupons.coupons[fixed]->indexFixing());
        }
        if (fixed < coupons.size())
            forecast(fixed, coupons.size());
        return;
    }
    // The coupons that the index forecasts, those that fix after today and those that fix today unless their fixing
    // is stored or must be, go to it as the record lays them out, each stretch of them in one call; along a leg, that
    // is every coupon but those that have fixed, whose fixings are asked. Any other coupon is asked for its amount.
    std::optional<bool> todayIsForecast;
    const auto isForecast = [&](Size i) {
        const IborForecast fixing = coupons.fixings[i];
        if (!accruesOverForecastPeriod(coupons.accrualPeriods[i], fixing) || fixing.fixingDate < today)
            return false;
        if (fixing.fixingDate > today)
            return true;
        if (!todayIsForecast)
            todayIsForecast = forecastsTodaysFixing(index, today);
        return *todayIsForecast;
    };
    for (Size first = 0; first < coupons.size();) {
        if (!isForecast(first)) {
            amounts[first] = hasFixed(coupons, first, today)
                                 ? amountOn(coupons, first, coupons.coupons[first]->indexFixing())
                                 : coupons.coupons[first]->amount();
            ++first;
            continue;
        }
        Size end = first + 1;
        while (end < coupons.size() && isForecast(end))
            ++end;
        forecast(first, end);
        first = end;
    }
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
