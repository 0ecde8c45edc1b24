#include "zt/cashflows/legrecord.hpp"

#include "common/slab.hpp"
#include "zt/cashflows/coupon.hpp"
#include "zt/cashflows/legkernel.hpp"
#include "zt/errors.hpp"
#include "zt/math/comparison.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace Zantor {

namespace {

/// A coupon's accrual period and its nominal × that period, or nulls when the period cannot be worked out.
struct Accrual {
    Time period;
    Real annuity;
};
Accrual accrualOf(const Coupon& coupon) {
    try {
        const Time period = coupon.accrualPeriod();
        return {period, coupon.nominal() * period};
    } catch (...) {
        return {nullReal, nullReal};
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

/// The shape that the flows have in common.
LegRecord::Shape shapeOf(std::span<const LegRecord::Flow> flows, std::span<const Date> payments,
                         std::span<const Real> annuities, std::span<const LegRecord::Run> runs) {
    if (flows.empty())
        return LegRecord::Shape::Mixed;
    const LegRecord::Amount kind = flows.front().kind;
    for (Size i = 0; i < flows.size(); ++i) {
        const LegRecord::Flow& flow = flows[i];
        if (!flow.isCoupon || annuities[i] == nullReal || !flow.exCoupon.isNull() || flow.kind != kind ||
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
        if (!accruesOverForecastPeriod(swaplet.constants.accrualPeriod, swaplet.fixing) ||
            (i > 0 && swaplet.fixing.fixingDate < swaplets[i - 1].fixing.fixingDate))
            return false;
    }
    return true;
}

/// Whether some swaplet's rate is not its fixing + 0, bit for bit, whatever the fixing: a gearing other than 1 or a
/// spread other than +0. A spread of −0 would keep the sign of a fixing of −0, which +0 does not.
bool keepsRates(std::span<const Swaplet> swaplets) {
    return !std::ranges::all_of(swaplets, [](const Swaplet& swaplet) {
        const SwapletConstants& constants = swaplet.constants;
        return constants.gearing == 1.0 && constants.spread == 0.0 && !std::signbit(constants.spread);
    });
}

/// The nominal of every swaplet, bit for bit, if they have one; none otherwise, or without swaplets.
std::optional<Real> oneNominalOf(std::span<const Swaplet> swaplets) {
    if (swaplets.empty())
        return std::nullopt;
    const Real nominal = swaplets.front().constants.nominal;
    const bool same = std::ranges::all_of(
        swaplets, [&](const Swaplet& swaplet) { return sameBits(swaplet.constants.nominal, nominal); });
    return same ? std::optional(nominal) : std::nullopt;
}

/// Whether the flows are all swaplets whose annuities are `nominal` × their accrual periods, bit for bit.
bool annuitiesAreOfOneNominal(std::span<const Real> annuities, std::span<const Swaplet> swaplets, Real nominal) {
    if (annuities.size() != swaplets.size())
        return false;
    for (Size i = 0; i < swaplets.size(); ++i)
        if (!sameBits(annuities[i], nominal * swaplets[i].constants.accrualPeriod))
            return false;
    return true;
}

/// What a leg of fixed coupons keeps where their amounts follow from one rate (`Plan::amountsOfOneRate`).
struct OneRate {
    Rate rate;
    Real nominal;
};

/// The rate and nominal of the first coupon of `leg`, a leg of the fixed shape, where every coupon's amount (of
/// `amounts`) is what that rate simply compounded pays on that nominal over its accrual period (of `accrualPeriods`),
/// and each annuity (of `annuities`) that nominal × that period, all bit for bit, so that a valuation from them gives
/// each flow's figures; none otherwise, as for a redemption, a rate compounded otherwise, several nominals or rates, or
/// an amount set apart from the rate. Decided from what the record works out anyway: no coupon is asked again.
std::optional<OneRate> oneRateOf(const Leg& leg, std::span<const Real> amounts, std::span<const Real> annuities,
                                 std::span<const Time> accrualPeriods) {
    if (leg.empty())
        return std::nullopt;
    OneRate one{};
    try {
        const Coupon& first = *leg.front()->asCoupon();
        one = {.rate = first.rate(), .nominal = first.nominal()};
    } catch (...) {
        // A coupon that cannot say its rate keeps its amount.
        return std::nullopt;
    }
    for (Size i = 0; i < accrualPeriods.size(); ++i) {
        const Time period = accrualPeriods[i];
        if (!sameBits(amounts[i], simpleInterest(one.rate, period, one.nominal)) ||
            !sameBits(annuities[i], one.nominal * period))
            return std::nullopt;
    }
    return one;
}

/// Whether every swaplet's forecast period has its accrual period for time, bit for bit.
bool forecastTimesAreAccruals(std::span<const Swaplet> swaplets) {
    return std::ranges::all_of(swaplets, [](const Swaplet& swaplet) {
        return sameBits(swaplet.fixing.time, swaplet.constants.accrualPeriod);
    });
}

/// Whether the flows are all swaplets whose forecast periods follow one another and end at the payment dates.
bool forecastsAlong(std::span<const Swaplet> swaplets, std::span<const Date> payments) {
    if (swaplets.size() != payments.size())
        return false;
    for (Size i = 0; i < swaplets.size(); ++i) {
        const IborForecast& fixing = swaplets[i].fixing;
        if (fixing.start.isNull() || fixing.end != payments[i] || (i > 0 && fixing.start != swaplets[i - 1].fixing.end))
            return false;
    }
    return true;
}

using Columns = LegRecord::Columns;
using MixedColumns = LegRecord::MixedColumns;

/// The column `member`: a copy of `kept`, or nothing unless `keep`.
template <auto member, class Kept>
auto columnOf(const Kept& kept, bool keep = true) {
    using Element = typename Kept::value_type;
    return Common::namedArrayOf<member, Element>(keep ? kept.size() : 0, [&kept](Size i) { return kept[i]; });
}

/// The column `member`: `of` each swaplet, or nothing unless `keep`.
template <auto member, class Of>
auto swapletColumn(const std::vector<Swaplet>& swaplets, bool keep, Of of) {
    using Element = std::invoke_result_t<Of, const Swaplet&>;
    return Common::namedArrayOf<member, Element>(keep ? swaplets.size() : 0,
                                                 [&swaplets, of](Size i) { return of(swaplets[i]); });
}

} // namespace

boost::shared_ptr<const LegRecord> LegRecord::make(const Leg& leg) {
    std::vector<Flow> flows;
    std::vector<Date> payments;
    std::vector<Real> amounts;
    std::vector<Real> annuities;
    std::vector<Swaplet> swaplets;
    std::vector<const FloatingRateCoupon*> coupons;
    std::vector<Run> runs;
    // The accrual period of each flow of a fixed amount, which a leg of them at one rate keeps in place of its amounts.
    std::vector<Time> fixedPeriods;
    flows.reserve(leg.size());
    payments.reserve(leg.size());
    amounts.reserve(leg.size());
    annuities.reserve(leg.size());
    for (const auto& entry : leg) {
        const CashFlow& flow = *entry;
        const Coupon* coupon = flow.asCoupon();
        payments.push_back(coupon ? coupon->date() : Date());
        const Accrual accrual = coupon ? accrualOf(*coupon) : Accrual{nullReal, 0.0};
        annuities.push_back(accrual.annuity);
        Flow& kept = flows.emplace_back(Flow{.exCoupon = coupon ? coupon->exCouponDate() : Date(),
                                             .swaplet = 0,
                                             .kind = Amount::Asked,
                                             .isCoupon = coupon != nullptr});
        const std::optional<Real> amount = fixedAmountOf(flow);
        amounts.push_back(amount.value_or(0.0));
        if (amount) {
            kept.kind = Amount::Fixed;
            if (fixedPeriods.empty())
                fixedPeriods.reserve(leg.size());
            fixedPeriods.push_back(accrual.period);
        } else if (const std::optional<Swaplet> swaplet = swapletOf(coupon)) {
            kept.kind = Amount::Swaplet;
            if (swaplets.empty()) {
                swaplets.reserve(leg.size());
                coupons.reserve(leg.size());
            }
            kept.swaplet = static_cast<std::uint32_t>(swaplets.size());
            const auto* floating = static_cast<const FloatingRateCoupon*>(coupon);
            const FloatingCouponCommon* record = &floating->common();
            // Records that differ only in gearing and spread are priced in one call, from each swaplet's own.
            if (runs.empty() || !runs.back().record->pricesAlike(*record))
                runs.push_back({kept.swaplet, record});
            swaplets.push_back(*swaplet);
            coupons.push_back(floating);
        }
    }
    const Shape shape = shapeOf(flows, payments, annuities, runs);
    const std::optional<Real> oneNominal = oneNominalOf(swaplets);
    const std::optional<OneRate> oneRate =
        shape == Shape::Fixed ? oneRateOf(leg, amounts, annuities, fixedPeriods) : std::nullopt;
    const Plan plan{
        .shape = shape,
        .keepsRates = keepsRates(swaplets),
        .keepsNominals = !oneNominal,
        .keepsAnnuities = !(oneRate || (shape == Shape::Swaplets && oneNominal &&
                                        annuitiesAreOfOneNominal(annuities, swaplets, *oneNominal))),
        .keepsForecastTimes = !forecastTimesAreAccruals(swaplets),
        .fixesInOrder = forecastInOrder(swaplets),
        .forecastsAlongPayments = shape == Shape::Swaplets && forecastsAlong(swaplets, payments),
        .amountsOfOneRate = oneRate.has_value(),
    };
    // A fixed leg at one rate keeps that rate in place of its amounts.
    if (oneRate)
        amounts.assign(1, oneRate->rate);
    std::vector<Notifier> notifiers;
    for (const Run& run : runs) {
        const CouponNotifier* notifier = run.record->notifier.get();
        if (std::ranges::none_of(notifiers, [&](const Notifier& known) { return known.notifier == notifier; }))
            notifiers.push_back({notifier, notifier->recordsVersion()});
    }
    // Each column for its member of `Columns`, in their order.
    const boost::shared_ptr<LegRecord> record =
        Common::TrailingArrays(
            columnOf<&Columns::notifiers>(notifiers), columnOf<&Columns::runs>(runs),
            columnOf<&Columns::payments>(payments), columnOf<&Columns::amounts>(amounts, shape != Shape::Swaplets),
            columnOf<&Columns::annuities>(annuities, plan.keepsAnnuities),
            // The swaplets' accrual periods, or those of a fixed leg at one rate.
            Common::namedArrayOf<&Columns::accrualPeriods, Time>(
                oneRate ? fixedPeriods.size() : swaplets.size(),
                [&](Size i) { return oneRate ? fixedPeriods[i] : swaplets[i].constants.accrualPeriod; }),
            swapletColumn<&Columns::forecastTimes>(swaplets, plan.keepsForecastTimes,
                                                   [](const Swaplet& swaplet) -> Time { return swaplet.fixing.time; }),
            swapletColumn<&Columns::rates>(swaplets, plan.keepsRates,
                                           [](const Swaplet& swaplet) {
                                               const SwapletConstants& constants = swaplet.constants;
                                               return SwapletRate{constants.gearing, constants.spread};
                                           }),
            swapletColumn<&Columns::nominals>(swaplets, plan.keepsNominals,
                                              [](const Swaplet& swaplet) -> Real { return swaplet.constants.nominal; }),
            swapletColumn<&Columns::fixingDates>(swaplets, true,
                                                 [](const Swaplet& swaplet) { return swaplet.fixing.fixingDate; }),
            swapletColumn<&Columns::forecastPeriods>(swaplets, !plan.forecastsAlongPayments,
                                                     [](const Swaplet& swaplet) {
                                                         const IborForecast& fixing = swaplet.fixing;
                                                         return ForecastPeriod{fixing.start, fixing.end};
                                                     }),
            columnOf<&MixedColumns::coupons>(coupons, shape == Shape::Mixed),
            columnOf<&MixedColumns::flows>(flows, shape == Shape::Mixed))
            .makeShared<LegRecord, Common::SlabBlocks>();
    record->entries_ = leg.data();
    record->plan_ = plan;
    record->oneNominal_ = oneRate ? oneRate->nominal : oneNominal.value_or(0.0);
    if (plan.forecastsAlongPayments)
        record->firstForecastStart_ = swaplets.front().fixing.start;
    return record;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// A record's block starts a line of its slab, with the count of owners and the pointer that the shared block keeps
// before the head (`valuedHeadStart` bytes from the line's start, which a test of the swaps checks where records are
// made). The places that a leg of one shape never reads fill the rest of that line, and what a valuation of either
// shape reads of the head the next: the places of its columns, the plan, the first forecast start and the one
// nominal.
struct LegRecord::LaidOut {
    static_assert(offsetof(Columns, runs) == 5 * sizeof(Common::CompactArray<Real>) &&
                      offsetof(Columns, accrualPeriods) == offsetof(Columns, runs) + sizeof(Columns::runs) &&
                      offsetof(Columns, fixingDates) == offsetof(Columns, accrualPeriods) + sizeof(Columns::runs) &&
                      offsetof(Columns, payments) == offsetof(Columns, fixingDates) + sizeof(Columns::runs) &&
                      offsetof(Columns, amounts) == offsetof(Columns, payments) + sizeof(Columns::runs) &&
                      offsetof(Columns, annuities) == offsetof(Columns, amounts) + sizeof(Columns::runs) &&
                      sizeof(Columns) == offsetof(Columns, annuities) + sizeof(Columns::runs),
                  "the places that a leg of one shape reads follow those that it never reads");
    static_assert(offsetof(LegRecord, columns_) == 0 && sizeof(Plan) == 2 &&
                      offsetof(LegRecord, plan_) == sizeof(Columns) &&
                      offsetof(LegRecord, firstForecastStart_) == sizeof(Columns) + sizeof(Date) &&
                      offsetof(LegRecord, oneNominal_) + sizeof(Real) == offsetof(Columns, runs) + valuedHeadBytes &&
                      offsetof(LegRecord, mixed_) == offsetof(LegRecord, oneNominal_) + sizeof(Real) &&
                      offsetof(LegRecord, entries_) == offsetof(LegRecord, mixed_) + sizeof(MixedColumns),
                  "what a valuation of a leg of one shape reads of the head fills one line");
    static_assert(valuedHeadStart + offsetof(Columns, runs) == Common::cacheLineBytes,
                  "that line follows the one that the block starts");
};
#pragma GCC diagnostic pop

Common::LinesRead LegRecord::reads() const {
    // Every valuation reads the version of the coupons' notifiers, which says whether the record is current, and the
    // records whose pricers value the swaplets: they are named first, as the columns of a long leg may fill the list.
    Common::LinesRead reads;
    for (const Notifier& known : columns_.notifiers.elements())
        reads.add(&known.notifier->recordsVersion());
    for (const Run& run : runs()) {
        // Of a run's record, its fixing days, arrears, index and pricer, which it keeps side by side.
        const auto* first = reinterpret_cast<const char*>(&run.record->fixingDays);
        reads.add(first, static_cast<Size>(reinterpret_cast<const char*>(&run.record->pricer + 1) - first));
    }
    // A leg of one shape is valued from its payment dates and annuities (where they are kept), and either its fixed
    // amounts (or their one rate and the accrual periods) or its swaplets' columns; only a mixed leg reads each flow's
    // kind, which it alone keeps. Of the head, a valuation reads the line that holds the plan and the places of what
    // either shape reads, and the place of any other column that is kept, in the line before (`LaidOut`), named first
    // so that the two join; of a record of several notifiers, their place too, since its keeper asks it whether it is
    // current; a mixed leg, the head's end. The columns lie side by side from the notifiers on, after the head. What is
    // not read is not named: at 10,000 swaps the records stream from memory, and every byte asked for costs its share
    // of the time.
    const auto addIfKept = [&reads](const auto& place) {
        if (place.size() > 0)
            reads.add(&place, sizeof(place));
    };
    if (columns_.notifiers.size() > 1)
        addIfKept(columns_.notifiers);
    addIfKept(columns_.forecastTimes);
    addIfKept(columns_.rates);
    addIfKept(columns_.nominals);
    addIfKept(columns_.forecastPeriods);
    reads.add(&columns_.runs, valuedHeadBytes);
    if (plan_.shape == Shape::Mixed)
        reads.add(&mixed_, sizeof(mixed_) + sizeof(entries_));
    reads.add(columns_.notifiers.elements());
    reads.add(runs());
    reads.add(payments());
    reads.add(amounts());
    reads.add(columns_.annuities.elements());
    reads.add(columns_.accrualPeriods.elements());
    reads.add(columns_.forecastTimes.elements());
    reads.add(columns_.rates.elements());
    reads.add(columns_.nominals.elements());
    // Forecasts along the payment dates read the first fixing date of a batch (and those of the fixings before
    // today) and every period's time, which lie before it; their periods are the payment dates.
    const std::span<const Date> fixingDates = columns_.fixingDates.elements();
    reads.add(plan_.forecastsAlongPayments ? fixingDates.first(std::min<Size>(fixingDates.size(), 1)) : fixingDates);
    reads.add(columns_.forecastPeriods.elements());
    if (plan_.shape == Shape::Mixed)
        reads.add(flows());
    return reads;
}

const LegRecord::ForecastPeriod* LegRecord::forecastPeriods(Size first, Size count,
                                                            std::span<ForecastPeriod> laidOut) const {
    if (!plan_.forecastsAlongPayments)
        return columns_.forecastPeriods.data() + first;
    const Date* payments = columns_.payments.data() + first;
    for (Size i = 0; i < count; ++i)
        laidOut[i] = {i > 0 ? payments[i - 1] : forecastStart(first), payments[i]};
    return laidOut.data();
}

void LegRecord::requireCurrent() const {
    ZT_REQUIRE(isCurrent(), "the record of the leg is out of date: a coupon has taken another pricer");
}

void KeptLegRecord::remake(const Leg& leg) const {
    kept_ = LegRecord::make(leg);
    const auto notifiers = kept_->columns().notifiers.elements();
    notifier_ =
        notifiers.size() == 1 ? notifiers.front() : LegRecord::Notifier{nullptr, notifiers.empty() ? 0 : ofSeveral};
}

} // namespace Zantor
