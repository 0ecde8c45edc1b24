// The dates and payments of a leg, and its value on a curve.

#include "zt/cashflows/cashflows.hpp"

#include "zt/cashflows/couponpricer.hpp"
#include "zt/cashflows/legrecord.hpp"
#include "zt/cashflows/legvaluation.hpp"
#include "zt/errors.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zt/utilities/batch.hpp"

#include <boost/container/static_vector.hpp>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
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

/// `amount` is zero when only the annuity is wanted; `annuity`, a coupon's nominal × accrual period, is null for a flow
/// that is not a coupon.
template <Sum wanted>
void addFlow(DiscountedSums& sums, Real annuity, Real amount, DiscountFactor discount) {
    sums.value += amount * discount;
    if constexpr (wanted != Sum::Value) {
        if (annuity != nullReal)
            sums.annuity += annuity * discount;
        else
            sums.nonSensNPV += amount * discount;
    }
}

/// Asks each flow for its amount and the curve for its discount factor, one flow after the other.
template <Sum wanted>
DiscountedSums flowByFlow(const LegRecord& record, const YieldTermStructure& curve, const LegValuation& valuation) {
    DiscountedSums sums;
    for (Size i = 0; i < record.size(); ++i) {
        const CashFlow& flow = record.flow(i);
        const Coupon* coupon = flow.asCoupon();
        if (!(coupon ? valuation.isPriced(*coupon) : valuation.isPriced(flow)))
            continue;
        const Real amount = wanted == Sum::Annuity ? 0.0 : flow.amount();
        const DiscountFactor discount = curve.discount(coupon ? coupon->date() : flow.date());
        const Real annuity = wanted != Sum::Value && coupon ? coupon->nominal() * coupon->accrualPeriod() : nullReal;
        addFlow<wanted>(sums, annuity, amount, discount);
    }
    return sums;
}

/// The amounts of the swaplets at `positions` of the record, which increase, into `amounts`: each stretch of them that
/// follow one another on one record comes from one call to its pricer.
void addSwapletAmounts(const LegRecord& record, std::span<const std::uint32_t> positions, std::span<Real> amounts) {
    const auto runs = record.runs();
    Size run = 0;
    for (Size j = 0; j < positions.size();) {
        while (run + 1 < runs.size() && runs[run + 1].first <= positions[j])
            ++run;
        const Size runEnd = run + 1 < runs.size() ? runs[run + 1].first : record.swaplets().size();
        Size end = j + 1;
        while (end < positions.size() && positions[end] == positions[end - 1] + 1 && positions[end] < runEnd)
            ++end;
        const FloatingCouponCommon& common = *runs[run].record;
        ZT_REQUIRE(common.pricer, "pricer not set");
        common.pricer->swapletAmounts(common, record.swaplets().subspan(positions[j], end - j),
                                      amounts.subspan(j, end - j));
        j = end;
    }
}

/// A record that a coupon's change of pricer has left behind points to what may have died.
void checkCurrent(const LegRecord& record) {
    ZT_REQUIRE(record.isCurrent(), "the record of the leg is out of date: a coupon has taken another pricer");
}

/// For a record of one shape without a flow paid on the settlement date, whether a buyer gets which is the flow's to
/// say, the position of the first flow that a buyer gets: all from there on are priced. None for any other record.
std::optional<Size> firstPricedOfShape(const LegRecord& record, const LegValuation& valuation) {
    if (record.shape() == LegRecord::Shape::Mixed)
        return std::nullopt;
    const auto payments = record.payments();
    Size first = 0;
    for (; first < payments.size() && payments[first] <= valuation.settlementDate; ++first)
        if (payments[first] == valuation.settlementDate)
            return std::nullopt;
    return first;
}

/// The priced flows of one batch of a record of mixed flows, side by side: their payment dates, their amounts where
/// they are kept or asked, and their annuities, null for a flow that is not a coupon; the swaplets among them wait for
/// their pricers.
template <Sum wanted>
struct GatheredFlows {
    GatheredFlows(const LegRecord& record, Size first, Size count, const LegValuation& valuation) {
        const auto flows = record.flows();
        const auto payments = record.payments();
        for (Size i = first; i < first + count; ++i) {
            const LegRecord::Flow& flow = flows[i];
            if (flow.isCoupon) {
                if (!valuation.isPriced(payments[i], flow.exCoupon,
                                        [&]() -> const CashFlow& { return record.flow(i); }))
                    continue;
                dates[n] = payments[i];
                annuities[n] = record.annuity(i);
                if (wanted != Sum::Value && annuities[n] == nullReal) {
                    const Coupon& coupon = *record.flow(i).asCoupon();
                    annuities[n] = coupon.nominal() * coupon.accrualPeriod();
                }
            } else {
                const CashFlow& other = record.flow(i);
                if (!valuation.isPriced(other))
                    continue;
                dates[n] = other.date();
                annuities[n] = nullReal;
            }
            if constexpr (wanted == Sum::Annuity) {
                amounts[n] = 0.0;
            } else if (flow.kind == LegRecord::Amount::Swaplet) {
                swaplets[s] = flow.swaplet;
                swapletFlows[s++] = static_cast<std::uint32_t>(n);
            } else {
                amounts[n] = flow.kind == LegRecord::Amount::Fixed ? record.amounts()[i] : record.flow(i).amount();
            }
            ++n;
        }
    }

    /// Gives the swaplets their amounts: each stretch of them on one record from one call to its pricer.
    void priceSwaplets(const LegRecord& record) {
        std::array<Real, batchSize> paid;
        addSwapletAmounts(record, std::span(swaplets).first(s), std::span(paid).first(s));
        for (Size j = 0; j < s; ++j)
            amounts[swapletFlows[j]] = paid[j];
    }

    std::array<Date, batchSize> dates;
    std::array<Real, batchSize> amounts;
    std::array<Real, batchSize> annuities;
    std::array<std::uint32_t, batchSize> swaplets;     ///< Their positions among the record's swaplets.
    std::array<std::uint32_t, batchSize> swapletFlows; ///< Their places among the priced flows.
    Size n = 0;
    Size s = 0;
};

/// Adds the priced flows of the record to `sums`, as `flowByFlow` does and bit for bit the same, `batchSize` flows
/// at a time. A record of one shape is read where it lies, from its first priced flow on; of any other the priced
/// flows of each batch are gathered first. The discount factors come from one pass through the curve over the batch's
/// payment dates, and the amounts from the record, from the pricers of the swaplets or from the flows that are asked.
/// A record of swaplets hands each batch to its pricer in one call with the factors just read, so that its forecasts
/// on the same curve need not ask for them again; otherwise each stretch of swaplets on one record goes to its pricer
/// in one call.
template <Sum wanted>
void addBatches(const LegRecord& record, const YieldTermStructure& curve, const LegValuation& valuation,
                DiscountedSums& sums) {
    const Size size = record.size();
    const std::optional<Size> shaped = firstPricedOfShape(record, valuation);
    const bool swapletShape = shaped && wanted != Sum::Annuity && record.shape() == LegRecord::Shape::Swaplets;
    DiscountedSums added = sums;
    for (Size first = shaped.value_or(0); first < size; first += batchSize) {
        const Size count = std::min(batchSize, size - first);
        std::array<DiscountFactor, batchSize> discounts;
        if (shaped) {
            const auto dates = record.payments().subspan(first, count);
            curve.discounts(dates, std::span(discounts).first(count));
            // Unread where only the annuities are wanted; a record of swaplets keeps no amounts.
            const Real* amounts = wanted != Sum::Annuity && record.shape() == LegRecord::Shape::Fixed
                                      ? record.amounts().data() + first
                                      : nullptr;
            std::array<Real, batchSize> paid;
            if (swapletShape) {
                // The factors at the payment dates go with the swaplets, for forecasts on the same curve, which along
                // a leg end where they are paid.
                const FloatingCouponCommon& common = *record.runs().front().record;
                ZT_REQUIRE(common.pricer, "pricer not set");
                Swaplets coupons = record.swaplets().subspan(first, count);
                coupons.paymentDiscounts = {&curve, dates, std::span(discounts).first(count),
                                            record.forecastsEndAtPayments()};
                common.pricer->swapletAmounts(common, coupons, std::span(paid).first(count));
                amounts = paid.data();
            }
            // Every flow of a shape has an annuity, so that the sum of the other flows stays as it is.
            const auto addDiscounted = [&](auto annuityOf) {
                for (Size k = 0; k < count; ++k) {
                    if constexpr (wanted != Sum::Annuity)
                        added.value += amounts[k] * discounts[k];
                    if constexpr (wanted != Sum::Value)
                        added.annuity += annuityOf(k) * discounts[k];
                }
            };
            if (record.annuitiesOfOneNominal()) {
                const Real nominal = record.oneNominal();
                const Time* periods = record.swaplets().accrualPeriods.data() + first;
                addDiscounted([&](Size k) { return nominal * periods[k]; });
            } else {
                const Real* annuities = record.keptAnnuities().data() + first;
                addDiscounted([&](Size k) { return annuities[k]; });
            }
        } else {
            GatheredFlows<wanted> flows(record, first, count, valuation);
            flows.priceSwaplets(record);
            curve.discounts(std::span(flows.dates).first(flows.n), std::span(discounts).first(flows.n));
            for (Size k = 0; k < flows.n; ++k)
                addFlow<wanted>(added, flows.annuities[k], flows.amounts[k], discounts[k]);
        }
    }
    sums = added;
}

/// The sums by batch, or flow by flow where a batch fails.
template <Sum wanted>
DiscountedSums discountedSums(const LegRecord& record, const YieldTermStructure& curve, const LegValuation& valuation) {
    try {
        DiscountedSums sums;
        addBatches<wanted>(record, curve, valuation, sums);
        return sums;
    } catch (...) {
        // Flow by flow, the failure reported is the first that the flows meet in their order. A batch fails only where
        // a flow does: one that fails where the flows value is itself broken, which a debug build says.
        const DiscountedSums sums = flowByFlow<wanted>(record, curve, valuation);
        assert(!"a batch of the leg failed where its flows did not");
        return sums;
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

namespace {

/// The sums over a leg valued once: flow by flow, as `flowByFlow` takes a record's flows, and so to the same bits as
/// the batches, without making the record, which repays only a leg valued again and again.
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
        const Real annuity = wanted != Sum::Value && coupon ? coupon->nominal() * coupon->accrualPeriod() : nullReal;
        addFlow<wanted>(sums, annuity, amount, discount);
    }
    return sums;
}

} // namespace

Real CashFlows::npv(const Leg& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                    Date settlementDate, Date npvDate) {
    if (leg.empty())
        return 0.0;
    const LegValuation valuation(includeSettlementDateFlows, settlementDate, npvDate);
    const Real value = flowByFlow<Sum::Value>(leg, discountCurve, valuation).value;
    return value / discountCurve.discount(valuation.npvDate);
}

Real CashFlows::npv(const LegRecord& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                    Date settlementDate, Date npvDate) {
    checkCurrent(leg);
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
    const Real annuity = flowByFlow<Sum::Annuity>(leg, discountCurve, valuation).annuity;
    return basisPoint * annuity / discountCurve.discount(valuation.npvDate);
}

Real CashFlows::bps(const LegRecord& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                    Date settlementDate, Date npvDate) {
    checkCurrent(leg);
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
    const DiscountedSums sums = flowByFlow<Sum::Both>(leg, discountCurve, valuation);
    const DiscountFactor npvDateDiscount = discountCurve.discount(valuation.npvDate);
    npv = sums.value / npvDateDiscount;
    bps = basisPoint * sums.annuity / npvDateDiscount;
}

void CashFlows::npvbps(const LegRecord& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                       Date settlementDate, Date npvDate, Real& npv, Real& bps, DiscountFactor knownNpvDateDiscount) {
    checkCurrent(leg);
    npv = bps = 0.0;
    if (leg.empty())
        return;
    const LegValuation valuation(includeSettlementDateFlows, settlementDate, npvDate);
    const DiscountedSums sums = discountedSums<Sum::Both>(leg, discountCurve, valuation);
    const DiscountFactor npvDateDiscount =
        knownNpvDateDiscount != nullReal ? knownNpvDateDiscount : discountCurve.discount(valuation.npvDate);
    npv = sums.value / npvDateDiscount;
    bps = basisPoint * sums.annuity / npvDateDiscount;
}

Rate CashFlows::atmRate(const Leg& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                        Date settlementDate, Date npvDate, Real targetNpv) {
    const LegValuation valuation(includeSettlementDateFlows, settlementDate, npvDate);
    const DiscountedSums sums = flowByFlow<Sum::Both>(leg, discountCurve, valuation);
    const Real target = targetNpv == nullReal ? sums.value : targetNpv * discountCurve.discount(valuation.npvDate);
    const Real couponValue = target - sums.nonSensNPV;
    if (couponValue == 0.0)
        return 0.0;
    ZT_REQUIRE(sums.annuity != 0.0, "null bps: impossible atm rate");
    return couponValue / sums.annuity;
}

Rate CashFlows::atmRate(const LegRecord& leg, const YieldTermStructure& discountCurve, bool includeSettlementDateFlows,
                        Date settlementDate, Date npvDate, Real targetNpv) {
    checkCurrent(leg);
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
