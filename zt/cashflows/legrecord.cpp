#include "zt/cashflows/legrecord.hpp"

#include "zt/cashflows/coupon.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace Zantor {

namespace {

/// Nominal × accrual period, or null when the period cannot be worked out.
Real annuityOf(const Coupon& coupon) {
    try {
        return coupon.nominal() * coupon.accrualPeriod();
    } catch (...) {
        return nullReal;
    }
}

/// A fixed amount that can be worked out, or none.
std::optional<Real> fixedAmountOf(const CashFlow& flow) {
    if (!flow.hasFixedAmount())
        return std::nullopt;
    try {
        return flow.amount();
    } catch (...) {
        // Asked at each valuation, which then fails as it would flow by flow.
        return std::nullopt;
    }
}

/// What the pricer of a swaplet coupon reads of it, or none for another coupon.
std::optional<Swaplet> swapletOf(const Coupon* coupon) {
    const auto* floating = dynamic_cast<const FloatingRateCoupon*>(coupon);
    if (!floating)
        return std::nullopt;
    try {
        return floating->swaplet();
    } catch (...) {
        return std::nullopt;
    }
}

/// The shape that `flows`, paid on `payments`, have in common.
LegRecord::Shape shapeOf(std::span<const LegRecord::Flow> flows, std::span<const Date> payments,
                         std::span<const LegRecord::Run> runs) {
    if (flows.empty())
        return LegRecord::Shape::Mixed;
    const LegRecord::Amount kind = flows.front().kind;
    for (Size i = 0; i < flows.size(); ++i) {
        const LegRecord::Flow& flow = flows[i];
        if (!flow.isCoupon || flow.annuity == nullReal || !flow.exCoupon.isNull() || flow.kind != kind ||
            (i > 0 && payments[i] < payments[i - 1]))
            return LegRecord::Shape::Mixed;
    }
    if (kind == LegRecord::Amount::Fixed)
        return LegRecord::Shape::Fixed;
    if (kind == LegRecord::Amount::Swaplet && runs.size() == 1)
        return LegRecord::Shape::Swaplets;
    return LegRecord::Shape::Mixed;
}

/// Whether every swaplet accrues and has a forecast period, and none fixes before the one before it.
bool forecastInOrder(std::span<const Swaplet> swaplets) {
    for (Size i = 0; i < swaplets.size(); ++i) {
        const Swaplet& swaplet = swaplets[i];
        if (swaplet.constants.accrualPeriod == 0.0 || swaplet.fixing.start.isNull() ||
            (i > 0 && swaplet.fixing.fixingDate < swaplets[i - 1].fixing.fixingDate))
            return false;
    }
    return true;
}

} // namespace

boost::shared_ptr<const LegRecord> LegRecord::make(const Leg& leg) {
    std::vector<Flow> flows;
    std::vector<Date> payments;
    std::vector<Swaplet> swaplets;
    std::vector<Run> runs;
    flows.reserve(leg.size());
    payments.reserve(leg.size());
    for (const auto& entry : leg) {
        const CashFlow& flow = *entry;
        const Coupon* coupon = flow.asCoupon();
        payments.push_back(coupon ? coupon->date() : Date());
        Flow& kept = flows.emplace_back(Flow{.amount = 0.0,
                                             .annuity = coupon ? annuityOf(*coupon) : 0.0,
                                             .exCoupon = coupon ? coupon->exCouponDate() : Date(),
                                             .kind = Amount::Asked,
                                             .isCoupon = coupon != nullptr,
                                             .swaplet = 0});
        if (const std::optional<Real> amount = fixedAmountOf(flow)) {
            kept.amount = *amount;
            kept.kind = Amount::Fixed;
        } else if (const std::optional<Swaplet> swaplet = swapletOf(coupon)) {
            kept.kind = Amount::Swaplet;
            kept.swaplet = static_cast<std::uint32_t>(swaplets.size());
            const FloatingCouponCommon* record = &swaplet->constants.coupon->common();
            if (runs.empty() || runs.back().record != record)
                runs.push_back({kept.swaplet, record});
            swaplets.push_back(*swaplet);
        }
    }
    const Shape shape = shapeOf(flows, payments, runs);
    return Common::TrailingArrays(
               Common::arrayOf<Flow>(flows.size(), [&](Size i) { return flows[i]; }),
               Common::arrayOf<Date>(payments.size(), [&](Size i) { return payments[i]; }),
               Common::arrayOf<const CashFlow*>(leg.size(), [&](Size i) { return leg[i].get(); }),
               Common::arrayOf<SwapletConstants>(swaplets.size(), [&](Size i) { return swaplets[i].constants; }),
               Common::arrayOf<IborForecast>(swaplets.size(), [&](Size i) { return swaplets[i].fixing; }),
               Common::arrayOf<Run>(runs.size(), [&](Size i) { return runs[i]; }))
        .makeShared<LegRecord>(shape, forecastInOrder(swaplets), Key());
}

LegRecord::LegRecord(Common::TrailingArray<Flow> flows, Common::TrailingArray<Date> payments,
                     Common::TrailingArray<const CashFlow*> pointers, Common::TrailingArray<SwapletConstants> swaplets,
                     Common::TrailingArray<IborForecast> fixings, Common::TrailingArray<Run> runs, Shape shape,
                     bool forecastInOrder, Key)
    : flows_(std::move(flows)), payments_(std::move(payments)), pointers_(std::move(pointers)),
      swaplets_(std::move(swaplets)), fixings_(std::move(fixings)), runs_(std::move(runs)), shape_(shape),
      forecastInOrder_(forecastInOrder) {
    for (const Run& run : runs_.elements()) {
        const CouponNotifier* notifier = run.record->notifier.get();
        if (std::ranges::none_of(notifiers_, [&](const Notifier& known) { return known.notifier == notifier; }))
            notifiers_.push_back({notifier, notifier->recordsVersion()});
    }
}

bool LegRecord::isCurrent() const {
    return std::ranges::all_of(notifiers_,
                               [](const Notifier& known) { return known.notifier->recordsVersion() == known.version; });
}

} // namespace Zantor
