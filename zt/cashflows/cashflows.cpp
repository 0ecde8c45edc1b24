// The dates and payments of a leg, and its value on a curve.

#include "zt/cashflows/cashflows.hpp"

#include "zt/cashflows/coupon.hpp"
#include "zt/cashflows/iborcoupon.hpp"
#include "zt/cashflows/iborcouponpricer.hpp"
#include "zt/cashflows/legvaluation.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zt/utilities/batch.hpp"
#include "zt/utilities/exacttype.hpp"

#include <boost/container/static_vector.hpp>

#include <algorithm>
#include <array>
#include <span>

namespace Zantor {

namespace {

using detail::LegValuation;

/// Flows paid on one date. (Clang 14 cannot form a `std::ranges::subrange` of reverse iterators.)
template <class Iterator>
struct Payment {
    Iterator first, last;

    Iterator begin() const { return first; }
    Iterator end() const { return last; }
    bool empty() const { return first == last; }
    const auto& front() const { return *first; }
};

/// The flow at `first` and those that follow it with the same date.
template <class Iterator>
Payment<Iterator> paymentAt(Iterator first, Iterator end) {
    const auto last = std::find_if(first, end, [&](const auto& flow) { return flow->date() != (*first)->date(); });
    return {first, last};
}

auto previousPayment(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return paymentAt(CashFlows::previousCashFlow(leg, includeSettlementDateFlows, settlementDate), leg.rend());
}

auto nextPayment(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return paymentAt(CashFlows::nextCashFlow(leg, includeSettlementDateFlows, settlementDate), leg.end());
}

Date dateOf(const auto& payment) {
    return payment.empty() ? Date() : payment.front()->date();
}

Real amountOf(const auto& payment) {
    Real sum = 0.0;
    for (const auto& flow : payment)
        sum += flow->amount();
    return sum;
}

bool accrueAlike(const Coupon& a, const Coupon& b) {
    return a.nominal() == b.nominal() && a.accrualPeriod() == b.accrualPeriod() && a.dayCounter() == b.dayCounter();
}

Rate aggregateRate(const auto& payment) {
    const Coupon* first = nullptr;
    Rate sum = 0.0;
    for (const auto& flow : payment) {
        const Coupon* coupon = flow->asCoupon();
        if (!coupon)
            continue;
        if (first)
            ZT_REQUIRE(accrueAlike(*first, *coupon), "cannot aggregate two different coupons on " << dateOf(payment));
        else
            first = coupon;
        sum += coupon->rate();
    }
    ZT_REQUIRE(first || payment.empty(), "no coupon paid at cashflow date " << dateOf(payment));
    return sum;
}

const Coupon* nextCoupon(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    for (const auto& flow : nextPayment(leg, includeSettlementDateFlows, settlementDate))
        if (const Coupon* coupon = flow->asCoupon())
            return coupon;
    return nullptr;
}

/// Sums over the priced flows of a leg, discounted to the curve's reference date.
struct DiscountedSums {
    Real value = 0.0;
    Real annuity = 0.0;    ///< Nominal × accrual period, over the coupons.
    Real nonSensNPV = 0.0; ///< The part of `value` that is not coupons.
};

enum class Sum { Value, Annuity, Both };

/// `amount` is zero when only the annuity is wanted.
template <Sum wanted>
void addFlow(DiscountedSums& sums, const Coupon* coupon, Real amount, DiscountFactor discount) {
    sums.value += amount * discount;
    if constexpr (wanted != Sum::Value) {
        if (coupon)
            sums.annuity += coupon->nominal() * coupon->accrualPeriod() * discount;
        else
            sums.nonSensNPV += amount * discount;
    }
}

/// Asks each flow for its amount and the curve for its discount factor, one flow after the other.
template <Sum wanted>
DiscountedSums flowByFlow(const Leg& leg, const YieldTermStructure& curve, const LegValuation& valuation) {
    DiscountedSums sums;
    for (const auto& entry : leg) {
        const CashFlow& flow = *entry;
        const Coupon* coupon = flow.asCoupon();
        if (!(coupon ? valuation.isPriced(*coupon) : valuation.isPriced(flow)))
            continue;
        const Real amount = wanted == Sum::Annuity ? 0.0 : flow.amount();
        const DiscountFactor discount = curve.discount(coupon ? coupon->date() : flow.date());
        addFlow<wanted>(sums, coupon, amount, discount);
    }
    return sums;
}

/// The coupon that `flow` is, if its amount follows from a forecast of its index alone: a plain Ibor coupon that
/// fixes after `today`, not in arrears, on the Black pricer, which gives it gearing × fixing + spread.
inline const IborCoupon* forecastCoupon(const CashFlow& flow, Date today) {
    if (!isExactly<IborCoupon>(flow))
        return nullptr;
    const auto& coupon = static_cast<const IborCoupon&>(flow);
    const FloatingRateCouponPricer* pricer = coupon.pricer().get();
    const bool plain = pricer && isExactly<BlackIborCouponPricer>(*pricer) && !coupon.isInArrears();
    return plain && coupon.IborCoupon::fixingDate() > today && coupon.accrualPeriod() != 0.0 ? &coupon : nullptr;
}

/// Adds the priced flows among `flows`, at most `batchSize` of them, to `sums`, as `flowByFlow` does and bit for bit
/// the same, but with the discount factors in one pass through the curve, and the forecasts for the coupons that
/// `forecastCoupon` admits (on the index of the first) in one pass through the index's curve. So each coupon no longer
/// goes down the chain from its amount through its pricer and index to two kept factors of the curve: a book of 1,000
/// swaps that start on as many days reprices in about two thirds of the time that flow by flow takes.
template <Sum wanted>
void addBlock(std::span<const boost::shared_ptr<CashFlow>> flows, const YieldTermStructure& curve,
              const LegValuation& valuation, Date today, DiscountedSums& sums) {
    struct Priced {
        const Coupon* coupon;
        Real amount;
    };
    struct Forecasting {
        const IborCoupon* coupon;
        Size position; ///< Among the priced flows.
    };
    using boost::container::static_vector;
    static_vector<Priced, batchSize> priced;
    static_vector<Date, batchSize> dates;
    static_vector<IborIndex::Forecast, batchSize> forecasts;
    static_vector<Forecasting, batchSize> forecasting;
    for (const auto& entry : flows) {
        const CashFlow& flow = *entry;
        const Coupon* coupon = flow.asCoupon();
        if (!(coupon ? valuation.isPriced(*coupon) : valuation.isPriced(flow)))
            continue;
        const IborCoupon* ibor = wanted == Sum::Annuity ? nullptr : forecastCoupon(flow, today);
        if (ibor && (forecasting.empty() || ibor->index() == forecasting.front().coupon->index())) {
            forecasting.push_back({ibor, priced.size()});
            IborIndex::Forecast& forecast = forecasts.emplace_back();
            forecast.fixingDate = ibor->IborCoupon::fixingDate();
            forecast.start = ibor->fixingValueDate();
            forecast.end = ibor->fixingEndDate();
            forecast.time = ibor->spanningTime();
            priced.push_back({coupon, 0.0});
        } else {
            priced.push_back({coupon, wanted == Sum::Annuity ? 0.0 : flow.amount()});
        }
        dates.push_back(coupon ? coupon->date() : flow.date());
    }
    if (!forecasting.empty()) {
        std::array<Rate, batchSize> fixings;
        forecasting.front().coupon->iborIndex().forecastFixings(forecasts, std::span(fixings).first(forecasts.size()));
        for (Size j = 0; j < forecasting.size(); ++j) {
            const IborCoupon& coupon = *forecasting[j].coupon;
            const Rate rate = coupon.gearing() * fixings[j] + coupon.spread();
            priced[forecasting[j].position].amount = rate * coupon.accrualPeriod() * coupon.nominal();
        }
    }
    std::array<DiscountFactor, batchSize> discounts;
    curve.discounts(dates, std::span(discounts).first(dates.size()));
    DiscountedSums added = sums;
    for (Size k = 0; k < priced.size(); ++k)
        addFlow<wanted>(added, priced[k].coupon, priced[k].amount, discounts[k]);
    sums = added;
}

template <Sum wanted>
DiscountedSums discountedSums(const Leg& leg, const YieldTermStructure& curve, const LegValuation& valuation) {
    try {
        DiscountedSums sums;
        const Date today = evaluationDate();
        forEachBatch(leg.size(), [&](Size first, Size count) {
            addBlock<wanted>(std::span(leg).subspan(first, count), curve, valuation, today, sums);
        });
        return sums;
    } catch (...) {
        // Flow by flow, the failure reported is the first that the flows meet in their order.
        return flowByFlow<wanted>(leg, curve, valuation);
    }
}

} // namespace

Date CashFlows::startDate(const Leg& leg) {
    ZT_REQUIRE(!leg.empty(), "empty leg");
    Date start = Date::maxDate();
    for (const auto& flow : leg) {
        const Coupon* coupon = flow->asCoupon();
        start = std::min(start, coupon ? coupon->accrualStartDate() : flow->date());
    }
    return start;
}

Date CashFlows::maturityDate(const Leg& leg) {
    ZT_REQUIRE(!leg.empty(), "empty leg");
    Date maturity = Date::minDate();
    for (const auto& flow : leg) {
        const Coupon* coupon = flow->asCoupon();
        maturity = std::max(maturity, coupon ? coupon->accrualEndDate() : flow->date());
    }
    return maturity;
}

bool CashFlows::isExpired(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const LegValuation valuation(includeSettlementDateFlows, settlementDate);
    return std::none_of(leg.rbegin(), leg.rend(), [&](const auto& flow) { return valuation.isAlive(*flow); });
}

Leg::const_reverse_iterator CashFlows::previousCashFlow(const Leg& leg, bool includeSettlementDateFlows,
                                                        Date settlementDate) {
    const LegValuation valuation(includeSettlementDateFlows, settlementDate);
    return std::find_if(leg.rbegin(), leg.rend(), [&](const auto& flow) { return !valuation.isAlive(*flow); });
}

Leg::const_iterator CashFlows::nextCashFlow(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const LegValuation valuation(includeSettlementDateFlows, settlementDate);
    return std::find_if(leg.begin(), leg.end(), [&](const auto& flow) { return valuation.isAlive(*flow); });
}

Date CashFlows::previousCashFlowDate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return dateOf(previousPayment(leg, includeSettlementDateFlows, settlementDate));
}

Date CashFlows::nextCashFlowDate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return dateOf(nextPayment(leg, includeSettlementDateFlows, settlementDate));
}

Real CashFlows::previousCashFlowAmount(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return amountOf(previousPayment(leg, includeSettlementDateFlows, settlementDate));
}

Real CashFlows::nextCashFlowAmount(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return amountOf(nextPayment(leg, includeSettlementDateFlows, settlementDate));
}

Rate CashFlows::previousCouponRate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return aggregateRate(previousPayment(leg, includeSettlementDateFlows, settlementDate));
}

Rate CashFlows::nextCouponRate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    return aggregateRate(nextPayment(leg, includeSettlementDateFlows, settlementDate));
}

Real CashFlows::nominal(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->nominal() : 0.0;
}

Date CashFlows::accrualStartDate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->accrualStartDate() : Date();
}

Date CashFlows::accrualEndDate(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->accrualEndDate() : Date();
}

Date CashFlows::referencePeriodStart(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->referencePeriodStart() : Date();
}

Date CashFlows::referencePeriodEnd(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->referencePeriodEnd() : Date();
}

Time CashFlows::accrualPeriod(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->accrualPeriod() : 0.0;
}

Integer CashFlows::accrualDays(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->accrualDays() : 0;
}

Time CashFlows::accruedPeriod(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->accruedPeriod(orEvaluationDate(settlementDate)) : 0.0;
}

Integer CashFlows::accruedDays(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    const Coupon* coupon = nextCoupon(leg, includeSettlementDateFlows, settlementDate);
    return coupon ? coupon->accruedDays(orEvaluationDate(settlementDate)) : 0;
}

Real CashFlows::accruedAmount(const Leg& leg, bool includeSettlementDateFlows, Date settlementDate) {
    Real sum = 0.0;
    for (const auto& flow : nextPayment(leg, includeSettlementDateFlows, settlementDate))
        if (const Coupon* coupon = flow->asCoupon())
            sum += coupon->accruedAmount(orEvaluationDate(settlementDate));
    return sum;
}

Real CashFlows::npv(const Leg& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                    Date settlementDate, Date npvDate) {
    if (leg.empty())
        return 0.0;
    const LegValuation valuation(includeSettlementDateFlows, settlementDate, npvDate);
    const Real value = discountedSums<Sum::Value>(leg, discountCurve, valuation).value;
    return value / discountCurve.discount(valuation.npvDate);
}

Real CashFlows::bps(const Leg& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                    Date settlementDate, Date npvDate) {
    if (leg.empty())
        return 0.0;
    const LegValuation valuation(includeSettlementDateFlows, settlementDate, npvDate);
    const Real annuity = discountedSums<Sum::Annuity>(leg, discountCurve, valuation).annuity;
    return basisPoint * annuity / discountCurve.discount(valuation.npvDate);
}

void CashFlows::npvbps(const Leg& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                       Date settlementDate, Date npvDate, Real& npv, Real& bps) {
    npv = bps = 0.0;
    if (leg.empty())
        return;
    const LegValuation valuation(includeSettlementDateFlows, settlementDate, npvDate);
    const DiscountedSums sums = discountedSums<Sum::Both>(leg, discountCurve, valuation);
    const DiscountFactor npvDateDiscount = discountCurve.discount(valuation.npvDate);
    npv = sums.value / npvDateDiscount;
    bps = basisPoint * sums.annuity / npvDateDiscount;
}

Rate CashFlows::atmRate(const Leg& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                        Date settlementDate, Date npvDate, Real targetNpv) {
    const LegValuation valuation(includeSettlementDateFlows, settlementDate, npvDate);
    const DiscountedSums sums = discountedSums<Sum::Both>(leg, discountCurve, valuation);
    const Real target = targetNpv == nullReal ? sums.value : targetNpv * discountCurve.discount(valuation.npvDate);
    const Real couponValue = target - sums.nonSensNPV;
    if (couponValue == 0.0)
        return 0.0;
    ZT_REQUIRE(sums.annuity != 0.0, "null bps: impossible atm rate");
    return couponValue / sums.annuity;
}

} // namespace Zantor
