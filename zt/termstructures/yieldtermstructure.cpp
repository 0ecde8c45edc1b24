#include "zt/termstructures/yieldtermstructure.hpp"

#include "zt/errors.hpp"
#include "zt/utilities/batch.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace Zantor {

namespace {

/// Instantaneous rates are taken over this many years.
constexpr Time shortStep = 0.0001;

/// The start of the short step that is centred on `t`, as far as time zero allows.
Time startOfStepAround(Time t) {
    return std::max(t - shortStep / 2.0, 0.0);
}

} // namespace

YieldTermStructure::YieldTermStructure(const DayCounter& dayCounter, std::vector<Handle<Quote>> jumps,
                                       std::vector<Date> jumpDates)
    : TermStructure(dayCounter), jumps_(*this, std::move(jumps), std::move(jumpDates)) {}

YieldTermStructure::YieldTermStructure(Date referenceDate, const Calendar& calendar, const DayCounter& dayCounter,
                                       std::vector<Handle<Quote>> jumps, std::vector<Date> jumpDates)
    : TermStructure(referenceDate, calendar, dayCounter), jumps_(*this, std::move(jumps), std::move(jumpDates)) {}

YieldTermStructure::YieldTermStructure(Natural settlementDays, const Calendar& calendar, const DayCounter& dayCounter,
                                       std::vector<Handle<Quote>> jumps, std::vector<Date> jumpDates)
    : TermStructure(settlementDays, calendar, dayCounter), jumps_(*this, std::move(jumps), std::move(jumpDates)) {}

Real YieldTermStructure::jumpFactor(Time t) const {
    const std::vector<Time>& times = jumpTimes();
    Real factor = 1.0;
    for (Size i = 0; i < times.size(); ++i)
        if (times[i] > 0.0 && times[i] < t)
            factor *= jumps_.factor(i);
    return factor;
}

// The paths of `discount` and `discounts` that go by time are out of line, and each asks the version before it reads
// the dates' version, so that a curve that keeps its factors answers from the table while saving no register across
// the call for its version.
DiscountFactor YieldTermStructure::discountAtTimeOf(Date date, bool extrapolate) const {
    return discount(timeFromReference(date), extrapolate);
}

void YieldTermStructure::discountsAtTimesOf(std::span<const Date> dates, std::span<DiscountFactor> results) const {
    for (Size i = 0; i < dates.size(); ++i)
        results[i] = discountAtTimeOf(dates[i], false);
}

DiscountFactor YieldTermStructure::newDiscount(Date date, bool extrapolate) const {
    const Time t = timeFromReference(date);
    const DiscountFactor result = discount(t, extrapolate);
    // Only factors within the range are kept, since those are given whether or not extrapolation is allowed.
    if (const std::uint64_t version = discountVersion(); version != 0 && !isPastMaxTime(t))
        known_.store(date, result, version, datesVersion());
    return result;
}

void YieldTermStructure::discountsImpl(std::span<const Time> times, std::span<DiscountFactor> results) const {
    for (Size i = 0; i < times.size(); ++i)
        results[i] = discountImpl(times[i]);
}

void YieldTermStructure::discounts(std::span<const Date> dates, std::span<DiscountFactor> results) const {
    ZT_REQUIRE(results.size() == dates.size(),
               "cannot give " << dates.size() << " discounts in room for " << results.size());
    if (!keepsDiscounts_)
        return discountsAtTimesOf(dates, results);
    // A repricing finds every date kept but for its first valuations after a move: this loop only reads the table, and
    // the rest, with its batches on the stack, is out of line. It is counted up to zero from the end, so that the count
    // is its test. A table in another state leaves every date to the rest.
    const std::uint64_t version = discountVersion();
    if (!known_.isCurrent(version, datesVersion())) [[unlikely]]
        return newDiscounts(dates, results, 0);
    const KnownDiscounts::View known = known_.view();
    const auto count = static_cast<std::ptrdiff_t>(dates.size());
    const Date* const datesEnd = dates.data() + count;
    DiscountFactor* const resultsEnd = results.data() + count;
    for (std::ptrdiff_t k = -count; k != 0; ++k) {
        const DiscountFactor* kept = known.find(datesEnd[k]);
        if (!kept) [[unlikely]]
            return newDiscounts(dates, results, static_cast<Size>(count + k));
        resultsEnd[k] = *kept;
    }
}

void YieldTermStructure::newDiscounts(std::span<const Date> dates, std::span<DiscountFactor> results, Size from) const {
    // The dates for which no factor is kept and that lie within the range are computed together, a batch at a time,
    // and each once: a date already pending takes the factor computed for it. What the loop reads of the curve is read
    // again after anything that may fit it. A date is looked up once, which finds a kept factor without reading its
    // slot and a new date's place, where it is marked pending unless it cannot repeat, and its factor stored while the
    // table stays in its state; its time comes inline where the day counter divides actual days by a constant, rather
    // than through two virtual calls.
    std::uint64_t version = discountVersion();
    KnownDiscounts::View known = known_.view(version, datesVersion());
    std::array<Time, batchSize> times;
    std::array<DiscountFactor, batchSize> computed;
    std::array<Size, batchSize> firstPositions;          ///< Of the date of each of `times`, in `dates`.
    std::array<KnownDiscounts::Place, batchSize> places; ///< Where each of `computed` is to be kept.
    std::array<Size, batchSize> repeats;                 ///< Of each later date that waits for one of `computed`.
    std::array<std::uint32_t, batchSize> sources;        ///< The index in `computed` of each of `repeats`.
    std::optional<Time> end;
    Size i = from;
    const DayCounter::YearFractionsFrom timeOf(dayCounter(), referenceDate());
    while (i < dates.size()) {
        // A batch of dates at most, which a caller that asks a batch at a time has in one.
        const Size batchEnd = std::min(dates.size(), i + batchSize);
        Size distinct = 0;
        Size repeated = 0;
        // After a move, a repricing asks most dates of a table already in the curve's state, fitted, and by a day
        // counter of actual days: this loop takes those dates, each new one within the range, on a page of the table
        // and after the new dates before it, and leaves any other, and all after it, to the loop below, as if that had
        // taken the batch from the start. A leg's payment dates increase, so that its new dates cannot repeat and are
        // marked pending only where the loop below takes over. The curve's end is pure once it is fitted.
        if (timeOf.dividesDays() && known_.isViewedBy(known, version, datesVersion())) {
            if (!end) {
                end = maxTime();
                version = discountVersion();
            }
            const Time last = *end;
            if (known_.isViewedBy(known, version, datesVersion())) {
                Date lastNew;
                for (; i < batchEnd; ++i) {
                    const Date date = dates[i];
                    KnownDiscounts::Place found;
                    if (const DiscountFactor* kept = known.find(date, found)) {
                        results[i] = *kept;
                        continue;
                    }
                    const Time t = timeOf.ofDays(date);
                    if (!(date > lastNew) || !KnownDiscounts::hasPage(found) || !(t >= 0.0 && t <= last)) [[unlikely]]
                        break;
                    lastNew = date;
                    times[distinct] = t;
                    firstPositions[distinct] = i;
                    places[distinct++] = found;
                }
                if (i < batchEnd) [[unlikely]]
                    for (Size j = 0; j < distinct; ++j)
                        known_.markPendingAt(places[j], static_cast<std::uint32_t>(j));
            }
        }
        for (; i < batchEnd; ++i) {
            const Date date = dates[i];
            std::uint32_t slot;
            KnownDiscounts::Place found;
            if (const DiscountFactor* kept = known.find(date, slot, found)) {
                results[i] = *kept;
                continue;
            }
            if (slot < distinct && dates[firstPositions[slot]] == date) {
                repeats[repeated] = i;
                sources[repeated++] = slot;
                continue;
            }
            const Time t = timeOf(date);
            if (t >= 0.0 && !end) {
                end = maxTime();
                version = discountVersion();
            }
            if (!(t >= 0.0) || isPast(t, *end)) {
                // Extrapolated, or a failure.
                results[i] = newDiscount(date, false);
                version = discountVersion();
                known = known_.view(version, datesVersion());
                continue;
            }
            slot = static_cast<std::uint32_t>(distinct++);
            times[slot] = t;
            firstPositions[slot] = i;
            places[slot] = version != 0 ? known_.markPending(known, found, date, slot, version, datesVersion())
                                        : KnownDiscounts::Place{};
        }
        if (distinct == 0)
            continue;
        discountsImpl(std::span(times).first(distinct), std::span(computed).first(distinct));
        version = discountVersion();
        // Each factor goes to its first date's result and to its place in the table in one pass.
        if (version != 0) {
            KnownDiscounts::Keeper keeper = known_.keeper(version, datesVersion());
            for (Size j = 0; j < distinct; ++j) {
                results[firstPositions[j]] = computed[j];
                keeper.keep(places[j], computed[j], [&] { return dates[firstPositions[j]]; });
            }
        } else {
            for (Size j = 0; j < distinct; ++j)
                results[firstPositions[j]] = computed[j];
        }
        for (Size k = 0; k < repeated; ++k)
            results[repeats[k]] = computed[sources[k]];
        known = known_.view(version, datesVersion());
    }
}

Real YieldTermStructure::discountRatio(Date start, Date end, bool extrapolate) const {
    // Both factors in one frame, in which a curve that keeps them answers inline, from one ask of its version.
    if (keepsDiscounts_) {
        const std::uint64_t version = discountVersion();
        const KnownDiscounts::View known = known_.view(version, datesVersion());
        const DiscountFactor* keptAtStart = known.find(start);
        if (const DiscountFactor* keptAtEnd = known.find(end); keptAtStart && keptAtEnd)
            return *keptAtStart / *keptAtEnd;
        const DiscountFactor atStart = keptAtStart ? *keptAtStart : newDiscount(start, extrapolate);
        return atStart / keptDiscount(end, extrapolate);
    }
    const DiscountFactor atStart = discount(timeFromReference(start), extrapolate);
    return atStart / discount(timeFromReference(end), extrapolate);
}

DiscountFactor YieldTermStructure::discount(Time t, bool extrapolate) const {
    checkRange(t, extrapolate);
    if (jumps_.empty())
        return discountImpl(t);
    const Real factor = jumpFactor(t);
    return factor * discountImpl(t);
}

InterestRate YieldTermStructure::zeroRate(Date date, const DayCounter& resultDayCounter, Compounding compounding,
                                          Frequency frequency, bool extrapolate) const {
    const Date reference = referenceDate();
    if (date == reference)
        return InterestRate::impliedRate(1.0 / discount(shortStep, extrapolate), resultDayCounter, compounding,
                                         frequency, shortStep);
    return InterestRate::impliedRate(1.0 / discount(date, extrapolate), resultDayCounter, compounding, frequency,
                                     reference, date);
}

InterestRate YieldTermStructure::zeroRate(Time t, Compounding compounding, Frequency frequency,
                                          bool extrapolate) const {
    if (t == 0.0)
        t = shortStep;
    const Real compound = 1.0 / discount(t, extrapolate);
    return InterestRate::impliedRate(compound, dayCounter(), compounding, frequency, t);
}

Real YieldTermStructure::instantaneousGrowth(Time start) const {
    // The step may end just past the end of the curve.
    const DiscountFactor atStart = discount(start, true);
    return atStart / discount(start + shortStep, true);
}

InterestRate YieldTermStructure::forwardRate(Date d1, Date d2, const DayCounter& resultDayCounter,
                                             Compounding compounding, Frequency frequency, bool extrapolate) const {
    if (d1 == d2) {
        checkRange(d1, extrapolate);
        return InterestRate::impliedRate(instantaneousGrowth(startOfStepAround(timeFromReference(d1))),
                                         resultDayCounter, compounding, frequency, shortStep);
    }
    ZT_REQUIRE(d1 < d2, d1 << " later than " << d2);
    return InterestRate::impliedRate(discountRatio(d1, d2, extrapolate), resultDayCounter, compounding, frequency, d1,
                                     d2);
}

InterestRate YieldTermStructure::forwardRate(Date date, Period period, const DayCounter& resultDayCounter,
                                             Compounding compounding, Frequency frequency, bool extrapolate) const {
    return forwardRate(date, date + period, resultDayCounter, compounding, frequency, extrapolate);
}

InterestRate YieldTermStructure::forwardRate(Time t1, Time t2, Compounding compounding, Frequency frequency,
                                             bool extrapolate) const {
    if (t1 == t2) {
        checkRange(t1, extrapolate);
        const Time start = startOfStepAround(t1);
        const Time end = start + shortStep;
        return InterestRate::impliedRate(instantaneousGrowth(start), dayCounter(), compounding, frequency, end - start);
    }
    ZT_REQUIRE(t1 < t2, "t2 (" << t2 << ") < t1 (" << t1 << ")");
    const DiscountFactor atStart = discount(t1, extrapolate);
    return InterestRate::impliedRate(atStart / discount(t2, extrapolate), dayCounter(), compounding, frequency,
                                     t2 - t1);
}

} // namespace Zantor
