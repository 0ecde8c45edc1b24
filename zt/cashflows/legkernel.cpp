// A function that takes or gives four reals in a register of 256 bits passes them by a convention that depends on the
// instructions that it is compiled for, of which the compiler warns wherever one is compiled without them. Here each
// such function is inlined into the one copy of the pass that is compiled for them (`addAlongPaymentsFourAtATime`), so
// that no call passes such reals; the warning would be about calls that are never made.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "zt/cashflows/legkernel.hpp"

#include "zt/cashflows/couponpricer.hpp"
#include "zt/cashflows/floatingratecoupon.hpp"
#include "zt/cashflows/legrecord.hpp"
#include "zt/cashflows/legvaluation.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zt/utilities/batch.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace Zantor {

namespace {

using detail::LegValuation;
using Columns = LegRecord::Columns;
using Plan = LegRecord::Plan;

/// The reference, over the record's flows.
template <LegSum wanted>
DiscountedSums flowByFlow(const LegRecord& record, const YieldTermStructure& curve, const LegValuation& valuation) {
    return flowByFlowSums<wanted>(
        record.size(), [&](Size i) -> const CashFlow& { return record.flow(i); },
        [&](Date date) { return curve.discount(date); }, valuation);
}

// The swaplets.

/// The discount factors that a kernel has read from `curve` at the payment dates of a batch of swaplets, the k-th at
/// the k-th swaplet's; none without a curve.
struct PaymentFactors {
    const YieldTermStructure* curve = nullptr;
    const Date* dates = nullptr;
    const DiscountFactor* discounts = nullptr;
};

/// Two reals in one register, each operation made on both at once and each rounded as it would be alone. A division
/// of two takes the processor as long as a division of one, and a forecast along a leg is two divisions a period.
using TwoReals = double __attribute__((vector_size(16)));

/// Four reals in one register of 256 bits, as `TwoReals` are two: a processor with the instructions for them (AVX)
/// divides four in about the time that it takes for two. Only a function compiled for those instructions may take or
/// give them, and every function that handles them is inlined into one.
using FourReals = double __attribute__((vector_size(32)));

/// How many reals `Reals` holds.
template <class Reals>
constexpr Size widthOf = sizeof(Reals) / sizeof(Real);

/// The reals at `at` and after, in the places of `i`.
template <class Reals, Size... i>
[[gnu::always_inline]] inline Reals realsFrom(const Real* at, std::index_sequence<i...>) {
    return Reals{at[i]...};
}

/// The `widthOf<Reals>` reals from `at` on.
template <class Reals>
[[gnu::always_inline]] inline Reals realsFrom(const Real* at) {
    return realsFrom<Reals>(at, std::make_index_sequence<widthOf<Reals>>());
}

/// Adds to `added`, a value beside an annuity, the `values` and `discountedAnnuities` of two or four flows, side by
/// side, one flow after the other in the order of the flows. Inline even where the compiler inlines nothing else, as
/// in the sanitizers' build (`FourReals` says why).
template <class Reals>
[[gnu::always_inline]] inline void addInOrder(TwoReals& added, Reals values, Reals discountedAnnuities) {
    if constexpr (widthOf<Reals> == 2) {
        added += TwoReals{values[0], discountedAnnuities[0]};
        added += TwoReals{values[1], discountedAnnuities[1]};
    } else {
        // Each flow's value beside its annuity: the first and third, then the second and fourth, in the halves of two
        // registers, from which they are added in turn.
        const FourReals firstAndThird = __builtin_shufflevector(values, discountedAnnuities, 0, 4, 2, 6);
        const FourReals secondAndFourth = __builtin_shufflevector(values, discountedAnnuities, 1, 5, 3, 7);
        added += __builtin_shufflevector(firstAndThird, firstAndThird, 0, 1);
        added += __builtin_shufflevector(secondAndFourth, secondAndFourth, 0, 1);
        added += __builtin_shufflevector(firstAndThird, firstAndThird, 2, 3);
        added += __builtin_shufflevector(secondAndFourth, secondAndFourth, 2, 3);
    }
}

/// The simple rates over any periods on `curve`, from one ask of the curve for the factors that neither the period
/// before (a start where it ended) nor `read` (the factor at a payment date, for a period that starts or ends there)
/// has: `at` is the first period's place among those of `read`. So the curve is asked only for dates that the periods
/// need, each once where one period ends as the next starts.
void forecastOnCurve(const YieldTermStructure& curve, const LegRecord::ForecastPeriod* periods, const Time* times,
                     Size count, const PaymentFactors* read, Size at, Rate* rates) {
    std::array<Date, 2 * batchSize> asked;
    std::array<DiscountFactor, 2 * batchSize> found;
    std::array<const DiscountFactor*, batchSize> atStart;
    std::array<const DiscountFactor*, batchSize> atEnd;
    Size n = 0;
    for (Size i = 0; i < count; ++i) {
        const LegRecord::ForecastPeriod& period = periods[i];
        if (i > 0 && period.start == periods[i - 1].end) {
            atStart[i] = atEnd[i - 1];
        } else if (read && at + i > 0 && period.start == read->dates[at + i - 1]) {
            atStart[i] = &read->discounts[at + i - 1];
        } else {
            asked[n] = period.start;
            atStart[i] = &found[n++];
        }
        if (read && period.end == read->dates[at + i]) {
            atEnd[i] = &read->discounts[at + i];
        } else {
            asked[n] = period.end;
            atEnd[i] = &found[n++];
        }
    }
    if (n > 0)
        curve.discounts(std::span(asked).first(n), std::span(found).first(n));
    for (Size i = 0; i < count; ++i)
        rates[i] = simpleForwardRate(*atStart[i] / *atEnd[i], times[i]);
}

/// The forecasts by `index` of the `count` swaplets of `record` from `first` over their periods' dates, on `curve` or,
/// where it is null, by the index's own rule; `at` is the first's place among the factors of `read`, if any. Out of
/// line, since forecasts along the payments on their own factors read no such dates, and the periods that the record
/// lays out from the payment dates are made null first.
[[gnu::noinline]] void forecastOverPeriods(const IborIndex& index, const YieldTermStructure* curve,
                                           const LegRecord& record, Size first, Size count, const Time* times,
                                           const PaymentFactors* read, Size at, Rate* rates) {
    std::array<LegRecord::ForecastPeriod, batchSize> laidOut;
    const LegRecord::ForecastPeriod* periods = record.forecastPeriods(first, count, laidOut);
    if (!curve) {
        const Date* fixingDates = record.columns().fixingDates.data() + first;
        for (Size i = 0; i < count; ++i)
            rates[i] = index.forecastFixing(fixingDates[i], periods[i].start, periods[i].end, times[i]);
        return;
    }
    forecastOnCurve(*curve, periods, times, count, read, at, rates);
}

/// The forecasts by `index` of the `count` swaplets of `record` from `first`, each over its period, into `rates`; `at`
/// is the first's place among the factors of `read`. On the index's curve of simple forward rates, the factors read
/// there at the payment dates are taken rather than asked for again; an index of a rule of its own forecasts each.
/// (Along the payments on that curve, the kernel of swaplets forecasts as it adds up: `addAlongPayments`.)
void forecast(const IborIndex& index, const LegRecord& record, Size first, Size count, const PaymentFactors& read,
              Size at, Rate* rates) {
    const Plan& plan = record.plan();
    const Columns& columns = record.columns();
    const Time* times =
        (plan.keepsForecastTimes ? columns.forecastTimes.data() : columns.accrualPeriods.data()) + first;
    const YieldTermStructure* curve = index.forwardRateCurve();
    // Factors read from another curve serve nothing.
    const bool fromRead = curve && read.curve == curve;
    forecastOverPeriods(index, curve, record, first, count, times, fromRead ? &read : nullptr, at, rates);
}

/// Whether a swaplet's fixing is forecast rather than given: one that fixes after today is, one before is not, and
/// one that fixes today is forecast with those that fix later unless its fixing is stored or must be, which is asked
/// of the index once, and only of a leg that has such a coupon.
class ForecastsFixing {
public:
    /// `index` fixes the swaplets; only an Ibor index is asked, since only its coupons fix today among those forecast.
    explicit ForecastsFixing(const InterestRateIndex& index) : ForecastsFixing(index, evaluationDate()) {}
    /// The same where today, the evaluation date, is read already.
    ForecastsFixing(const InterestRateIndex& index, Date today) : index_(index), today_(today) {}

    bool operator()(Date fixingDate) {
        if (fixingDate != today_)
            return fixingDate > today_;
        if (!askedOfToday_) {
            todayIsForecast_ = static_cast<const IborIndex&>(index_).forecastsTodaysFixing(today_);
            askedOfToday_ = true;
        }
        return todayIsForecast_;
    }

private:
    const InterestRateIndex& index_;
    Date today_;
    bool askedOfToday_ = false;
    bool todayIsForecast_ = false;
};

/// Each of the `count` swaplets of `record` from `first`, which `index` fixes, into `fixings`: forecast in stretches
/// where the index forecasts it, and otherwise as the coupon gives it. A swaplet that does not accrue over a forecast
/// period is left to be asked for its amount: its place among the `count` goes into `asked`. Gives how many those are.
Size fixingsOf(const LegRecord& record, const InterestRateIndex& index, Size first, Size count,
               const PaymentFactors& read, Rate* fixings, std::uint8_t* asked) {
    const Plan& plan = record.plan();
    const Columns& columns = record.columns();
    const Date* fixingDates = columns.fixingDates.data() + first;
    const Time* accrualPeriods = columns.accrualPeriods.data() + first;
    // Only a coupon on an Ibor index has a forecast period.
    const auto ibor = [&]() -> const IborIndex& { return static_cast<const IborIndex&>(index); };
    ForecastsFixing forecastsFixing(index);
    const auto isForecast = [&](Size k) { return forecastsFixing(fixingDates[k]); };
    const auto accrues = [&](Size k) {
        return plan.fixesInOrder || (accrualPeriods[k] != 0.0 && !record.forecastStart(first + k).isNull());
    };
    Size n = 0;
    for (Size k = 0; k < count;) {
        if (!accrues(k)) {
            asked[n++] = static_cast<std::uint8_t>(k++);
        } else if (!isForecast(k)) {
            fixings[k] = record.swapletCoupon(first + k).indexFixing();
            ++k;
        } else {
            // In order, those that fix later all follow.
            Size end = plan.fixesInOrder ? count : k + 1;
            while (end < count && accrues(end) && isForecast(end))
                ++end;
            forecast(ibor(), record, first + k, end - k, read, k, fixings + k);
            k = end;
        }
    }
    return n;
}

/// What the formula takes of a swaplet besides its fixing and accrual period.
struct SwapletTerms {
    Real gearing;
    Spread spread;
    Real nominal;
};

/// The terms of the swaplets of `record` from `first`, by their place from there: what the record does not keep is 1
/// and +0 (no rates) or the one nominal, which the compiler folds in.
template <bool keepsRates, bool keepsNominals>
class SwapletTermsOf {
public:
    SwapletTermsOf(const LegRecord& record, Size first)
        : rates_(keepsRates ? record.columns().rates.data() + first : nullptr),
          nominals_(keepsNominals ? record.columns().nominals.data() + first : nullptr),
          oneNominal_(record.oneNominal()) {}

    SwapletTerms operator()(Size k) const {
        SwapletTerms terms{1.0, 0.0, oneNominal_};
        if constexpr (keepsRates) {
            terms.gearing = rates_[k].gearing;
            terms.spread = rates_[k].spread;
        }
        if constexpr (keepsNominals)
            terms.nominal = nominals_[k];
        return terms;
    }

    /// The amounts of the swaplets from `k` on, two or four side by side, on those fixings, over those accrual
    /// periods.
    template <class Reals>
    [[gnu::always_inline]] Reals amounts(Size k, Reals fixings, Reals accrualPeriods) const {
        return amounts(k, fixings, accrualPeriods, std::make_index_sequence<widthOf<Reals>>());
    }
    /// The same, for sums that start at +0 and to which each amount is added discounted: where the record keeps no
    /// rates, the spread of +0 is left out. It would turn a fixing of −0 into +0, and so a discounted amount of ±0
    /// into its opposite, which moves no bit of such a sum: x + (−0) and x + (+0) are the same for every x but −0, and
    /// a sum that starts at +0 is never −0.
    template <class Reals>
    [[gnu::always_inline]] Reals summedAmounts(Size k, Reals fixings, Reals accrualPeriods) const {
        if constexpr (keepsRates)
            return amounts(k, fixings, accrualPeriods);
        return summedAmounts(k, fixings, accrualPeriods, std::make_index_sequence<widthOf<Reals>>());
    }
    /// The amount of the swaplet at `k`.
    Real amount(Size k, Rate fixing, Time accrualPeriod) const {
        const SwapletTerms terms = (*this)(k);
        return swapletAmount(terms.gearing, terms.spread, fixing, accrualPeriod, terms.nominal);
    }

private:
    template <class Reals, Size... i>
    [[gnu::always_inline]] Reals amounts(Size k, Reals fixings, Reals accrualPeriods, std::index_sequence<i...>) const {
        return swapletAmount(Reals{(*this)(k + i).gearing...}, Reals{(*this)(k + i).spread...}, fixings, accrualPeriods,
                             Reals{(*this)(k + i).nominal...});
    }
    template <class Reals, Size... i>
    [[gnu::always_inline]] Reals summedAmounts(Size k, Reals fixings, Reals accrualPeriods,
                                               std::index_sequence<i...>) const {
        return couponAmount(fixings, accrualPeriods, Reals{(*this)(k + i).nominal...});
    }

    const SwapletRate* rates_;
    const Real* nominals_;
    Real oneNominal_;
};

/// The formula over the `count` swaplets of `record` from `first`: their fixings in `amounts` become their amounts,
/// two at a time, each rounded as it would be alone.
template <bool keepsRates, bool keepsNominals>
void applyFormula(const LegRecord& record, Size first, Size count, Real* amounts) {
    const Time* accrualPeriods = record.columns().accrualPeriods.data() + first;
    const SwapletTermsOf<keepsRates, keepsNominals> terms(record, first);
    Size k = 0;
    for (; k + 2 <= count; k += 2) {
        const TwoReals both =
            terms.amounts(k, TwoReals{amounts[k], amounts[k + 1]}, TwoReals{accrualPeriods[k], accrualPeriods[k + 1]});
        amounts[k] = both[0];
        amounts[k + 1] = both[1];
    }
    if (k < count)
        amounts[k] = terms.amount(k, amounts[k], accrualPeriods[k]);
}

/// The index on whose fixings the pricer of the swaplets that hold `common` pays the formula, or null where it values
/// each its own way; fails without a pricer.
const InterestRateIndex* indexPaidBy(const FloatingCouponCommon& common) {
    ZT_REQUIRE(common.pricer, "pricer not set");
    return common.pricer->paysFixingsOf(common);
}

/// The amounts of the `count` swaplets of `record` from `first`, of the run of `common`, into `amounts`: what the
/// `amount()` of each gives, bit for bit, and fails where one of them would. Where the pricer pays the index's fixings,
/// each swaplet's fixing by the formula; otherwise, and for a swaplet without a forecast period, the coupon's own.
/// `read` holds the factors at their payment dates, where the kernel of swaplets has read them.
void swapletAmounts(const LegRecord& record, const FloatingCouponCommon& common, Size first, Size count,
                    const PaymentFactors& read, Real* amounts) {
    const InterestRateIndex* index = indexPaidBy(common);
    if (!index) {
        for (Size k = 0; k < count; ++k)
            amounts[k] = record.swapletCoupon(first + k).amount();
        return;
    }
    std::array<std::uint8_t, batchSize> asked;
    const Size askedCount = fixingsOf(record, *index, first, count, read, amounts, asked.data());
    const Plan& plan = record.plan();
    if (plan.keepsRates)
        plan.keepsNominals ? applyFormula<true, true>(record, first, count, amounts)
                           : applyFormula<true, false>(record, first, count, amounts);
    else
        plan.keepsNominals ? applyFormula<false, true>(record, first, count, amounts)
                           : applyFormula<false, false>(record, first, count, amounts);
    for (Size j = 0; j < askedCount; ++j)
        amounts[asked[j]] = record.swapletCoupon(first + asked[j]).amount();
}

/// The index whose forecasts the swaplets of a record of swaplets, of the run of `common`, pay by the formula along
/// their payment dates on `curve`: where the plan vouches that the periods go along the payments, the pricer pays the
/// index's fixings and the index forecasts simple forward rates on `curve` itself, whose factors at the payment dates
/// are then each period's end and the next one's start. Null otherwise.
const IborIndex* forecastsAlongPaymentsOn(const LegRecord& record, const FloatingCouponCommon& common,
                                          const YieldTermStructure& curve) {
    const Plan& plan = record.plan();
    if (!plan.forecastsAlongPayments || !plan.fixesInOrder)
        return nullptr;
    // A forecast period is an Ibor coupon's.
    const auto* index = static_cast<const IborIndex*>(indexPaidBy(common));
    return index && index->forwardRateCurve() == &curve ? index : nullptr;
}

/// The fixings, into `fixings`, of those of the `count` swaplets of `record` from `first` that `index` does not
/// forecast on `today`, which come first where the swaplets fix in order: gives how many. Apart, for a leg whose first
/// swaplet has fixed, since it asks the coupons for their fixings, so that the kernel that calls it keeps its
/// registers.
[[gnu::noinline]] Size fixingsOfThePast(const LegRecord& record, const IborIndex& index, Date today, Size first,
                                        Size count, Rate* fixings) {
    const Date* fixingDates = record.columns().fixingDates.data() + first;
    ForecastsFixing forecastsFixing(index, today);
    Size fixed = 0;
    for (; fixed < count && !forecastsFixing(fixingDates[fixed]); ++fixed)
        fixings[fixed] = record.swapletCoupon(first + fixed).indexFixing();
    return fixed;
}

/// The factors of `curve` at the dates of a batch of `count` from `from` on into `room`, for a pass that found those of
/// the earlier dates kept and not this one's: the curve is asked for the rest at once, as it is for a batch whose
/// factors are gathered first, and gives the same factors.
[[gnu::noinline]] void askFactorsFrom(const YieldTermStructure& curve, const Date* dates, Size from, Size count,
                                      DiscountFactor* room) {
    curve.discounts({dates + from, count - from}, {room + from, count - from});
}

/// Adds to `sums` the `count` swaplets of `record` from `first`, whose forecasts `index` makes along their payment
/// dates on `curve` (`forecastsAlongPaymentsOn`): those that have fixed first, as their coupons give their fixings,
/// then each forecast, amount and discounted figure in one pass, `Group` at a time (`TwoReals` or `FourReals`), and
/// the last one to three of a pass four at a time two and one at a time, as a pass two at a time takes them. The
/// operations are those of the passes apart, in the same order, so that the sums are the same bits; in one pass the
/// processor adds up each group and finds the factors of the next among those that the curve keeps while it divides,
/// where apart it waited for the divisions and then for each addition in turn, and looked the factors up first with
/// its divider idle. From the first date whose factor is not kept, the pass takes those that the curve gives for the
/// rest at once (`askFactorsFrom`). Inline in its two copies below, which are out of line, so that the kernel that
/// calls them keeps its registers.
template <class Group, LegSum wanted, bool keepsRates, bool keepsNominals, bool keepsAnnuities, bool keepsForecastTimes>
[[gnu::always_inline]] inline void passAlongPayments(const LegRecord& record, const IborIndex& index,
                                                     const YieldTermStructure& curve, Size first, Size count,
                                                     DiscountedSums& sums) {
    const Columns& columns = record.columns();
    const Date* dates = columns.payments.data() + first;
    const Time* accrualPeriods = columns.accrualPeriods.data() + first;
    // The times of the forecast periods, which are the accrual periods where the record keeps none: the pass then reads
    // one column for both.
    const Time* times = keepsForecastTimes ? columns.forecastTimes.data() + first : accrualPeriods;
    const Real* annuities = keepsAnnuities ? columns.annuities.data() + first : nullptr;
    const Real nominal = record.oneNominal();
    const SwapletTermsOf<keepsRates, keepsNominals> terms(record, first);
    // Those that have fixed come first; their fixings and the factor at the first forecast's start are asked before
    // anything is added, so that the sums stay in registers from there on. None has fixed where the first fixes after
    // today, or today with today's fixing forecast, as along a swap that starts from today's spot.
    std::array<Rate, batchSize> fixings;
    const Date today = evaluationDate();
    const Date firstFixing = columns.fixingDates[first];
    const Size fixed = firstFixing > today || (firstFixing == today && index.forecastsTodaysFixing(today))
                           ? 0
                           : fixingsOfThePast(record, index, today, first, count, fixings.data());
    // Found as the pass reaches them until one is not kept; from there on, in `room`.
    std::array<DiscountFactor, batchSize> room;
    KnownDiscounts::View known = curve.keptDiscounts();
    // Each period starts at the payment date before it, whose factor is read: the record keeps no other start. The
    // factor at the first start is found among those that the curve keeps, as the payments' are, or else asked of the
    // curve before they are found, which then keeps what it has computed.
    DiscountFactor atStart = 0.0;
    if (fixed == 0 && count > 0) {
        const Date start = record.forecastStart(first);
        if (const DiscountFactor* kept = known.find(start)) [[likely]] {
            atStart = *kept;
        } else {
            atStart = curve.discount(start);
            known = curve.keptDiscounts();
        }
    }
    bool asked = false;
    const auto reach = [&](Size k) {
        if (asked)
            return;
        if (const DiscountFactor* kept = known.find(dates[k])) [[likely]] {
            room[k] = *kept;
            return;
        }
        askFactorsFrom(curve, dates, k, count, room.data());
        asked = true;
    };
    const DiscountFactor* const discounts = room.data();
    for (Size k = 0; k < fixed; ++k)
        reach(k);
    if (fixed > 0 && fixed < count)
        atStart = discounts[fixed - 1];
    // The value and the annuity side by side; the annuity is neither read nor kept where only the value is wanted.
    TwoReals added = {sums.value, sums.annuity};
    const auto add = [&](Size k, Real amount) {
        Real annuity = 0.0;
        if constexpr (wanted != LegSum::Value)
            annuity = keepsAnnuities ? annuities[k] : nominal * accrualPeriods[k];
        added += TwoReals{amount, annuity} * discounts[k];
    };
    // The same for the swaplets from `k` on, two or four, whose factors are `factors`: their figures discounted side by
    // side, and added one after the other in the order of the flows. Like every function that takes `Reals`, inline
    // even where the compiler inlines nothing else, as in the sanitizers' build (`FourReals` says why).
    const auto addSideBySide = [&]<class Reals>(Size k, Reals amounts, Reals factors) __attribute__((always_inline)) {
        Reals annuitiesOf = {};
        if constexpr (wanted != LegSum::Value) {
            if constexpr (keepsAnnuities)
                annuitiesOf = realsFrom<Reals>(annuities + k);
            else
                annuitiesOf = nominal * realsFrom<Reals>(accrualPeriods + k);
        }
        addInOrder(added, amounts * factors, annuitiesOf * factors);
    };
    // The periods from `k` on, two or four, whose ends' factors are `ends`: each starts where the one before ends.
    const auto addPeriods = [&]<class Reals>(Size k, Reals ends) __attribute__((always_inline)) {
        Reals starts;
        if constexpr (widthOf<Reals> == 2)
            starts = Reals{atStart, ends[0]};
        else
            starts = Reals{atStart, ends[0], ends[1], ends[2]};
        const Reals rates = simpleForwardRate(starts / ends, realsFrom<Reals>(times + k));
        addSideBySide(k, terms.summedAmounts(k, rates, realsFrom<Reals>(accrualPeriods + k)), ends);
        atStart = ends[widthOf<Reals> - 1];
    };
    Size k = 0;
    for (; k < fixed; ++k)
        add(k, terms.amount(k, fixings[k], accrualPeriods[k]));
    // While their factors are kept, the groups take them as they are found; from the first that is not, from `room`.
    if constexpr (widthOf<Group> == 4) {
        for (; !asked && k + 4 <= count; k += 4) {
            const DiscountFactor* one = known.find(dates[k]);
            const DiscountFactor* two = known.find(dates[k + 1]);
            const DiscountFactor* three = known.find(dates[k + 2]);
            const DiscountFactor* four = known.find(dates[k + 3]);
            if (!one || !two || !three || !four) [[unlikely]]
                break;
            addPeriods(k, FourReals{*one, *two, *three, *four});
        }
        for (; k + 4 <= count; k += 4) {
            reach(k);
            reach(k + 1);
            reach(k + 2);
            reach(k + 3);
            addPeriods(k, realsFrom<FourReals>(discounts + k));
        }
    }
    for (; !asked && k + 2 <= count; k += 2) {
        const DiscountFactor* one = known.find(dates[k]);
        const DiscountFactor* other = known.find(dates[k + 1]);
        if (!one || !other) [[unlikely]]
            break;
        addPeriods(k, TwoReals{*one, *other});
    }
    for (; k + 2 <= count; k += 2) {
        reach(k);
        reach(k + 1);
        addPeriods(k, TwoReals{discounts[k], discounts[k + 1]});
    }
    if (k < count) {
        reach(k);
        add(k, terms.amount(k, simpleForwardRate(atStart / discounts[k], times[k]), accrualPeriods[k]));
    }
    sums.value = added[0];
    if constexpr (wanted != LegSum::Value)
        sums.annuity = added[1];
}

/// The pass of `passAlongPayments` two swaplets at a time, on any processor.
template <LegSum wanted, bool keepsRates, bool keepsNominals, bool keepsAnnuities, bool keepsForecastTimes>
[[gnu::noinline]] void addAlongPaymentsKeeping(const LegRecord& record, const IborIndex& index,
                                               const YieldTermStructure& curve, Size first, Size count,
                                               DiscountedSums& sums) {
    passAlongPayments<TwoReals, wanted, keepsRates, keepsNominals, keepsAnnuities, keepsForecastTimes>(
        record, index, curve, first, count, sums);
}

/// The same four swaplets at a time, compiled for a processor with registers of 256 bits (AVX) and taken where it has
/// them (`detail::passesWithAvx`). For AVX alone: with fused multiplication and addition (FMA) the compiler could
/// round a product and a sum once where the flows round twice, were it not forbidden to for the whole build.
template <LegSum wanted, bool keepsRates, bool keepsNominals, bool keepsAnnuities, bool keepsForecastTimes>
[[gnu::noinline, gnu::target("avx")]] void addAlongPaymentsFourAtATime(const LegRecord& record, const IborIndex& index,
                                                                       const YieldTermStructure& curve, Size first,
                                                                       Size count, DiscountedSums& sums) {
    passAlongPayments<FourReals, wanted, keepsRates, keepsNominals, keepsAnnuities, keepsForecastTimes>(
        record, index, curve, first, count, sums);
}

/// `addAlongPaymentsKeeping`, or `addAlongPaymentsFourAtATime` where the processor has the registers for it, of the
/// terms that the plan keeps. A record that keeps its nominals keeps its annuities.
template <LegSum wanted>
void addAlongPayments(const LegRecord& record, const IborIndex& index, const YieldTermStructure& curve, Size first,
                      Size count, DiscountedSums& sums) {
    // A copy: the plan's bits are tested in a register rather than each read again from the record.
    const Plan plan = record.plan();
    assert((!plan.keepsNominals || plan.keepsAnnuities) && "a record of several nominals keeps its annuities");
    const auto pass = [&]<bool keepsRates, bool keepsNominals, bool keepsAnnuities, bool keepsTimes>() {
        if (detail::passesWithAvx)
            addAlongPaymentsFourAtATime<wanted, keepsRates, keepsNominals, keepsAnnuities, keepsTimes>(
                record, index, curve, first, count, sums);
        else
            addAlongPaymentsKeeping<wanted, keepsRates, keepsNominals, keepsAnnuities, keepsTimes>(record, index, curve,
                                                                                                   first, count, sums);
    };
    const auto keeping = [&]<bool keepsRates, bool keepsTimes>() {
        if (plan.keepsNominals)
            pass.template operator()<keepsRates, true, true, keepsTimes>();
        else if (plan.keepsAnnuities)
            pass.template operator()<keepsRates, false, true, keepsTimes>();
        else
            pass.template operator()<keepsRates, false, false, keepsTimes>();
    };
    const auto keepingRates = [&]<bool keepsRates>() {
        plan.keepsForecastTimes ? keeping.template operator()<keepsRates, true>()
                                : keeping.template operator()<keepsRates, false>();
    };
    plan.keepsRates ? keepingRates.template operator()<true>() : keepingRates.template operator()<false>();
}

// The kernels.

/// For a record of one shape without a flow paid on the settlement date, whether a buyer gets which is the flow's to
/// say, the position of the first flow that a buyer gets: all from there on are priced. None for any other record.
[[gnu::always_inline]] inline std::optional<Size> firstPricedOfShape(const LegRecord& record,
                                                                     const LegValuation& valuation) {
    if (record.plan().shape == LegRecord::Shape::Mixed)
        return std::nullopt;
    const auto payments = record.payments();
    Size first = 0;
    for (; first < payments.size() && payments[first] <= valuation.settlementDate; ++first)
        if (payments[first] == valuation.settlementDate)
            return std::nullopt;
    return first;
}

/// Adds to `added` the `count` flows whose payment dates are `dates`, worth `amountOf(k)` and of annuity
/// `annuityOf(k)`, whose factors are not read: each is found among those that the curve keeps as the sum reaches its
/// flow, until one is not kept, from which on the curve gives them at once (`askFactorsFrom`), so that the lookups go
/// on while the processor waits for the sums. The value and the annuity lie side by side in `added`, each rounded as
/// it would be alone; what is not wanted is zero and left unread.
template <LegSum wanted, class AmountOf, class AnnuityOf>
void addFoundAlong(const YieldTermStructure& curve, const KnownDiscounts::View& known, const Date* dates, Size count,
                   const AmountOf& amountOf, const AnnuityOf& annuityOf, TwoReals& added) {
    const auto figuresOf = [&](Size k) {
        return TwoReals{wanted != LegSum::Annuity ? amountOf(k) : 0.0, wanted != LegSum::Value ? annuityOf(k) : 0.0};
    };
    TwoReals sum = added;
    Size k = 0;
    for (; k < count; ++k) {
        const DiscountFactor* kept = known.find(dates[k]);
        if (!kept) [[unlikely]]
            break;
        sum += figuresOf(k) * *kept;
    }
    if (k < count) [[unlikely]] {
        std::array<DiscountFactor, batchSize> discounts;
        askFactorsFrom(curve, dates, k, count, discounts.data());
        for (; k < count; ++k)
            sum += figuresOf(k) * discounts[k];
    }
    added = sum;
}

/// Adds to `added` the fixed coupons from `k` on of the `count` whose accrual periods are `periods`, each paying the
/// simple interest of `rate` on `nominal` (`simpleInterest`), two at a time: the amounts and annuities of a pair worked
/// out side by side, each rounded as it would be alone, and added one after the other in the order of the flows. The
/// factors are `factorsOf(k)`, two at once, until it gives none. Gives the position of the first coupon not added.
template <LegSum wanted, class FactorsOf>
[[gnu::always_inline]] inline Size addPairsOfOneRate(const FactorsOf& factorsOf, const Time* periods, Size k,
                                                     Size count, Real rate, Real nominal, TwoReals& added) {
    const TwoReals rates = {rate, rate};
    const TwoReals nominals = {nominal, nominal};
    for (; k + 2 <= count; k += 2) {
        const std::optional<TwoReals> factors = factorsOf(k);
        if (!factors) [[unlikely]]
            break;
        const TwoReals accrued = realsFrom<TwoReals>(periods + k);
        TwoReals values = {};
        if constexpr (wanted != LegSum::Annuity)
            values = simpleInterest(rates, accrued, nominals) * *factors;
        TwoReals discountedAnnuities = {};
        if constexpr (wanted != LegSum::Value)
            discountedAnnuities = nominals * accrued * *factors;
        addInOrder(added, values, discountedAnnuities);
    }
    return k;
}

/// The same where the factors are those that the curve keeps, found as the pass reaches each pair, until one is not
/// kept.
template <LegSum wanted>
[[gnu::always_inline]] inline Size addKeptPairsOfOneRate(const KnownDiscounts::View& known, const Date* dates,
                                                         const Time* periods, Size k, Size count, Real rate,
                                                         Real nominal, TwoReals& added) {
    return addPairsOfOneRate<wanted>(
        [&](Size at) -> std::optional<TwoReals> {
            const DiscountFactor* one = known.find(dates[at]);
            const DiscountFactor* other = known.find(dates[at + 1]);
            if (!one || !other) [[unlikely]]
                return std::nullopt;
            return TwoReals{*one, *other};
        },
        periods, k, count, rate, nominal, added);
}

/// The same where the factors are `factors`, from the curve.
template <LegSum wanted>
[[gnu::always_inline]] inline Size addGivenPairsOfOneRate(const DiscountFactor* factors, const Time* periods, Size k,
                                                          Size count, Real rate, Real nominal, TwoReals& added) {
    return addPairsOfOneRate<wanted>(
        [&](Size at) -> std::optional<TwoReals> {
            return TwoReals{factors[at], factors[at + 1]};
        },
        periods, k, count, rate, nominal, added);
}

/// The kernel of a record of fixed coupons whose amounts follow from one rate (`Plan::amountsOfOneRate`), read where
/// it lies from `first`, its first priced flow, a batch at a time, two coupons at a time: while the curve keeps their
/// factors, as the pass finds them (`addKeptPairsOfOneRate`), and from the first that it does not keep, from the
/// factors that the curve gives for the rest at once (`askFactorsFrom`); the last of an odd number alone. Where only
/// the annuities are wanted, no amount is worked out and the value is left as it is. Inline in its
/// two copies below, each of which is the kernel's one frame.
template <LegSum wanted>
[[gnu::always_inline]] inline void passOfOneRate(const LegRecord& record, const YieldTermStructure& curve, Size first,
                                                 DiscountedSums& sums) {
    const Columns& columns = record.columns();
    const Real rate = columns.amounts[0];
    const Real nominal = record.oneNominal();
    const Size size = record.size();
    TwoReals added = {sums.value, sums.annuity};
    for (; first < size; first += batchSize) {
        const Size count = std::min(batchSize, size - first);
        const Date* dates = columns.payments.data() + first;
        const Time* periods = columns.accrualPeriods.data() + first;
        // Taken again for each batch, since the batch before may have asked the curve for factors.
        const KnownDiscounts::View known = curve.keptDiscounts();
        const auto addOne = [&](Size k, DiscountFactor factor) {
            const Time period = periods[k];
            added += TwoReals{wanted != LegSum::Annuity ? simpleInterest(rate, period, nominal) : 0.0,
                              wanted != LegSum::Value ? nominal * period : 0.0} *
                     factor;
        };
        Size k = addKeptPairsOfOneRate<wanted>(known, dates, periods, 0, count, rate, nominal, added);
        if (k == count)
            continue;
        if (k + 1 == count) {
            if (const DiscountFactor* kept = known.find(dates[k])) [[likely]] {
                addOne(k, *kept);
                continue;
            }
        }
        std::array<DiscountFactor, batchSize> room;
        askFactorsFrom(curve, dates, k, count, room.data());
        k = addGivenPairsOfOneRate<wanted>(room.data(), periods, k, count, rate, nominal, added);
        if (k < count)
            addOne(k, room[k]);
    }
    if constexpr (wanted != LegSum::Annuity)
        sums.value = added[0];
    if constexpr (wanted != LegSum::Value)
        sums.annuity = added[1];
}

/// The pass of `passOfOneRate`, on any processor.
template <LegSum wanted>
[[gnu::noinline]] void addOfOneRate(const LegRecord& record, const YieldTermStructure& curve, Size first,
                                    DiscountedSums& sums) {
    passOfOneRate<wanted>(record, curve, first, sums);
}

/// The same compiled for a processor with AVX, whose instructions of three operands spare the copies of registers
/// that those of two make, and taken where it has them (`detail::passesWithAvx`): for AVX alone, without fused
/// multiplication and addition, as `addAlongPaymentsFourAtATime` is.
template <LegSum wanted>
[[gnu::noinline, gnu::target("avx")]] void addOfOneRateWithAvx(const LegRecord& record, const YieldTermStructure& curve,
                                                               Size first, DiscountedSums& sums) {
    passOfOneRate<wanted>(record, curve, first, sums);
}

/// The kernel of a record of one shape whose pass reads no factor before it adds: fixed amounts, or the annuities
/// alone of either shape but a leg at one rate, whose own pass takes them two at a time. Read where it lies from
/// `first`, its first priced flow, a batch at a time.
template <LegSum wanted>
void addFixedOfShape(const LegRecord& record, const YieldTermStructure& curve, Size first, DiscountedSums& sums) {
    const Plan& plan = record.plan();
    const Columns& columns = record.columns();
    const Size size = record.size();
    TwoReals added = {sums.value, sums.annuity};
    const auto addAll = [&](auto annuitiesFrom) {
        for (; first < size; first += batchSize) {
            const Size count = std::min(batchSize, size - first);
            // Taken again for each batch, since the batch before may have asked the curve for factors.
            const KnownDiscounts::View known = curve.keptDiscounts();
            // Unread where only the annuities are wanted.
            const Real* amounts = wanted != LegSum::Annuity ? columns.amounts.data() + first : nullptr;
            const auto annuityOf = annuitiesFrom(first);
            addFoundAlong<wanted>(
                curve, known, columns.payments.data() + first, count, [&](Size k) { return amounts[k]; }, annuityOf,
                added);
        }
    };
    // Every flow of a shape has an annuity, so that the sum of the other flows stays as it is.
    if (!plan.keepsAnnuities) {
        const Real nominal = record.oneNominal();
        addAll([&](Size from) {
            const Time* periods = columns.accrualPeriods.data() + from;
            return [=](Size k) { return nominal * periods[k]; };
        });
    } else {
        addAll([&](Size from) {
            const Real* annuities = columns.annuities.data() + from;
            return [=](Size k) { return annuities[k]; };
        });
    }
    if constexpr (wanted != LegSum::Annuity)
        sums.value = added[0];
    if constexpr (wanted != LegSum::Value)
        sums.annuity = added[1];
}

/// The kernel of a record of swaplets of one run, of the run of `common`, whose forecasts do not go along the payments
/// on `curve`, read where it lies from `first`, its first priced flow: the factors of each batch come from one pass
/// through the curve over its payment dates, and go with the swaplets for their forecasts on the same curve.
template <LegSum wanted>
[[gnu::noinline]] void addSwapletsOfShape(const LegRecord& record, const FloatingCouponCommon& common,
                                          const YieldTermStructure& curve, Size first, DiscountedSums& sums) {
    const Plan& plan = record.plan();
    const Columns& columns = record.columns();
    const Size size = record.size();
    TwoReals added = {sums.value, sums.annuity};
    for (; first < size; first += batchSize) {
        const Size count = std::min(batchSize, size - first);
        const Date* dates = columns.payments.data() + first;
        // The forecasts read the factors at the payment dates first.
        std::array<DiscountFactor, batchSize> discounts;
        curve.discounts({dates, count}, std::span(discounts).first(count));
        std::array<Real, batchSize> paid;
        swapletAmounts(record, common, first, count, {&curve, dates, discounts.data()}, paid.data());
        const Real nominal = record.oneNominal();
        const Time* periods = columns.accrualPeriods.data() + first;
        const Real* annuities = plan.keepsAnnuities ? columns.annuities.data() + first : nullptr;
        for (Size k = 0; k < count; ++k) {
            Real annuity = 0.0;
            if constexpr (wanted != LegSum::Value)
                annuity = plan.keepsAnnuities ? annuities[k] : nominal * periods[k];
            added += TwoReals{paid[k], annuity} * discounts[k];
        }
    }
    sums.value = added[0];
    if constexpr (wanted != LegSum::Value)
        sums.annuity = added[1];
}

/// The kernel of a record of one shape, fixed amounts or swaplets of one run, read where it lies from `first`. Along
/// the payments, the pass of swaplets finds the factors as it goes.
template <LegSum wanted>
[[gnu::always_inline]] inline void addOfShape(const LegRecord& record, const YieldTermStructure& curve, Size first,
                                              DiscountedSums& sums) {
    if (wanted == LegSum::Annuity || record.plan().shape != LegRecord::Shape::Swaplets) {
        // The annuities alone of a leg at one rate are its nominal × its accrual periods, the pass of that rate's.
        if (!record.plan().amountsOfOneRate)
            addFixedOfShape<wanted>(record, curve, first, sums);
        else if (detail::passesWithAvx)
            addOfOneRateWithAvx<wanted>(record, curve, first, sums);
        else
            addOfOneRate<wanted>(record, curve, first, sums);
        return;
    }
    const FloatingCouponCommon& common = *record.runs().front().record;
    const IborIndex* index = forecastsAlongPaymentsOn(record, common, curve);
    if (!index) {
        addSwapletsOfShape<wanted>(record, common, curve, first, sums);
        return;
    }
    for (const Size size = record.size(); first < size; first += batchSize)
        addAlongPayments<wanted>(record, *index, curve, first, std::min(batchSize, size - first), sums);
}

/// The fixed amount of the flow at `i` of `record`, a flow of that kind: kept, or its simple interest at the record's
/// one rate.
Real fixedAmountAt(const LegRecord& record, Size i) {
    const Columns& columns = record.columns();
    if (!record.plan().amountsOfOneRate)
        return columns.amounts[i];
    return simpleInterest(columns.amounts[0], columns.accrualPeriods[i], record.oneNominal());
}

/// The priced flows of one batch of a record of mixed flows, side by side: their payment dates, their amounts where
/// they are kept or asked, and their annuities, null for a flow that is not a coupon; the swaplets among them wait for
/// their pricers.
template <LegSum wanted>
struct GatheredFlows {
    GatheredFlows(const LegRecord& record, Size first, Size count, const LegValuation& valuation) {
        const auto payments = record.payments();
        const Columns& columns = record.columns();
        for (Size i = first; i < first + count; ++i) {
            const LegRecord::Flow flow = record.flowAt(i);
            if (flow.isCoupon) {
                if (!valuation.isPriced(payments[i], flow.exCoupon,
                                        [&]() -> const CashFlow& { return record.flow(i); }))
                    continue;
                dates[n] = payments[i];
                // A record of swaplets with a flow paid on the settlement date is gathered too.
                annuities[n] = record.plan().keepsAnnuities ? columns.annuities[i]
                                                            : record.oneNominal() * columns.accrualPeriods[i];
                if (wanted != LegSum::Value && annuities[n] == nullReal) {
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
            if constexpr (wanted == LegSum::Annuity) {
                amounts[n] = 0.0;
            } else if (flow.kind == LegRecord::Amount::Swaplet) {
                swaplets[s] = flow.swaplet;
                swapletFlows[s++] = static_cast<std::uint32_t>(n);
            } else {
                amounts[n] = flow.kind == LegRecord::Amount::Fixed ? fixedAmountAt(record, i) : record.flow(i).amount();
            }
            ++n;
        }
    }

    /// Gives the swaplets their amounts: each stretch of them that follow one another in one run at once.
    void priceSwaplets(const LegRecord& record) {
        const auto runs = record.runs();
        const Size swapletCount = record.swapletCount();
        std::array<Real, batchSize> paid;
        Size run = 0;
        for (Size j = 0; j < s;) {
            while (run + 1 < runs.size() && runs[run + 1].first <= swaplets[j])
                ++run;
            const Size runEnd = run + 1 < runs.size() ? runs[run + 1].first : swapletCount;
            Size end = j + 1;
            while (end < s && swaplets[end] == swaplets[end - 1] + 1 && swaplets[end] < runEnd)
                ++end;
            swapletAmounts(record, *runs[run].record, swaplets[j], end - j, {}, paid.data() + j);
            j = end;
        }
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

/// The kernel of a record of mixed flows: the priced flows of each batch are gathered, and their factors come from one
/// pass through the curve.
template <LegSum wanted>
void addMixed(const LegRecord& record, const YieldTermStructure& curve, const LegValuation& valuation,
              DiscountedSums& sums) {
    DiscountedSums added = sums;
    forEachBatch(record.size(), [&](Size first, Size count) {
        GatheredFlows<wanted> flows(record, first, count, valuation);
        flows.priceSwaplets(record);
        std::array<DiscountFactor, batchSize> discounts;
        curve.discounts(std::span(flows.dates).first(flows.n), std::span(discounts).first(flows.n));
        for (Size k = 0; k < flows.n; ++k)
            addFlow<wanted>(added, flows.annuities[k], flows.amounts[k], discounts[k]);
    });
    sums = added;
}

/// The kernel of the record's shape. Inline in both entries, so that a valuation passes through one frame on its way to
/// the kernel.
template <LegSum wanted>
[[gnu::always_inline]] inline DiscountedSums sumsOfShape(const LegRecord& record, const YieldTermStructure& curve,
                                                         const LegValuation& valuation) {
    DiscountedSums sums;
    if (const std::optional<Size> first = firstPricedOfShape(record, valuation))
        addOfShape<wanted>(record, curve, *first, sums);
    else
        addMixed<wanted>(record, curve, valuation, sums);
    return sums;
}

} // namespace

template <LegSum wanted>
DiscountedSums kernelSums(const LegRecord& record, const YieldTermStructure& curve, const LegValuation& valuation) {
    return sumsOfShape<wanted>(record, curve, valuation);
}

template <LegSum wanted>
DiscountedSums discountedSums(const LegRecord& record, const YieldTermStructure& curve, const LegValuation& valuation) {
    try {
        return sumsOfShape<wanted>(record, curve, valuation);
    } catch (...) {
        // Flow by flow, the failure reported is the first that the flows meet in their order. A kernel fails only
        // where a flow does: one that fails where the flows value is itself broken, which a debug build says.
        const DiscountedSums sums = flowByFlow<wanted>(record, curve, valuation);
        assert(!"a kernel of the leg failed where its flows did not");
        return sums;
    }
}

bool detail::processorDividesFourAtOnce() {
    // The processor's answer says too whether the system keeps those registers for each thread.
    static const bool dividesFour = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return dividesFour;
}

bool detail::passesWithAvx = detail::processorDividesFourAtOnce();

template DiscountedSums kernelSums<LegSum::Value>(const LegRecord&, const YieldTermStructure&, const LegValuation&);
template DiscountedSums kernelSums<LegSum::Annuity>(const LegRecord&, const YieldTermStructure&, const LegValuation&);
template DiscountedSums kernelSums<LegSum::Both>(const LegRecord&, const YieldTermStructure&, const LegValuation&);
template DiscountedSums discountedSums<LegSum::Value>(const LegRecord&, const YieldTermStructure&, const LegValuation&);
template DiscountedSums discountedSums<LegSum::Annuity>(const LegRecord&, const YieldTermStructure&,
                                                        const LegValuation&);
template DiscountedSums discountedSums<LegSum::Both>(const LegRecord&, const YieldTermStructure&, const LegValuation&);

} // namespace Zantor
