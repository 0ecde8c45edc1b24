#include "zt/indexes/iborindex.hpp"

#include "zt/errors.hpp"
#include "zt/utilities/batch.hpp"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <utility>

namespace Zantor {

namespace {

/// Two reals in one register, each operation made on both at once and each rounded as it would be alone. A division
/// of two takes the processor as long as a division of one, and a forecast along a leg is two divisions a period.
using TwoReals = double __attribute__((vector_size(16)));

/// The simple rate at which money grows by `growth` in `t` years; or the two rates of two such, side by side.
template <class Reals>
Reals simpleRate(Reals growth, Reals t) {
    return (growth - 1.0) / t;
}

/// The simple rates over `forecasts`, from the first on while each starts where the one before it ended and ends at
/// the date of `read` at its place, into `results`; `atStart` is the factor at the first start. Gives how many. Out of
/// line, so that the loop keeps its pointers in registers.
[[gnu::noinline]] Size forecastWhileAlong(IborForecasts forecasts, const ReadDiscounts& read, DiscountFactor atStart,
                                          std::span<Rate> results) {
    const std::span<const Date> dates = read.dates;
    const std::span<const DiscountFactor> discounts = read.discounts;
    Date end = forecasts.front().start;
    Size i = 0;
    for (; i < forecasts.size(); ++i) {
        const IborForecast forecast = forecasts[i];
        if (forecast.start != end || forecast.end != dates[i])
            break;
        end = forecast.end;
        const DiscountFactor atEnd = discounts[i];
        results[i] = simpleRate(atStart / atEnd, forecast.time);
        atStart = atEnd;
    }
    return i;
}

/// Whether each of `forecasts` ends at the date of `read` at its place and each but the first starts where the one
/// before it ended: what a caller that says its factors go along the periods vouches for.
[[maybe_unused]] bool goesAlong(IborForecasts forecasts, const ReadDiscounts& read) {
    for (Size i = 0; i < forecasts.size(); ++i)
        if (forecasts[i].end != read.dates[i] || (i > 0 && forecasts[i].start != forecasts[i - 1].end))
            return false;
    return true;
}

/// The same over periods that `read` is known to go along, which are then not compared, two periods at a time: the
/// same operations on the same factors give the same rates, in fewer instructions, and the processor, which waited
/// for one division at a time, makes two at once. Only the periods' times are read.
[[gnu::noinline]] void forecastAlong(std::span<const Time> times, std::span<const DiscountFactor> discounts,
                                     DiscountFactor atStart, std::span<Rate> results) {
    const Size count = times.size();
    Size i = 0;
    for (; i + 2 <= count; i += 2) {
        const TwoReals starts = {atStart, discounts[i]};
        const TwoReals ends = {discounts[i], discounts[i + 1]};
        const TwoReals t = {times[i], times[i + 1]};
        const TwoReals rates = simpleRate(starts / ends, t);
        results[i] = rates[0];
        results[i + 1] = rates[1];
        atStart = discounts[i + 1];
    }
    if (i < count)
        results[i] = simpleRate(atStart / discounts[i], times[i]);
}

/// The factors at `dates`, the start of the `first`-th period and the ends of that period and those that follow it,
/// into `results`: from `read` where it has the same date at the same place (that of the period that the date ends),
/// and the others from one ask of the curve.
void chainedDiscounts(const YieldTermStructure& curve, const ReadDiscounts& read, Size first,
                      std::span<const Date> dates, std::span<DiscountFactor> results) {
    std::array<Date, batchSize> asked;
    std::array<std::uint8_t, batchSize> places;
    Size n = 0;
    for (Size k = 0; k < dates.size(); ++k) {
        // The k-th date ends the (first + k − 1)-th period.
        if (first + k > 0 && read.dates[first + k - 1] == dates[k]) {
            results[k] = read.discounts[first + k - 1];
        } else {
            asked[n] = dates[k];
            places[n++] = static_cast<std::uint8_t>(k);
        }
    }
    if (n == 0)
        return;
    std::array<DiscountFactor, batchSize> found;
    curve.discounts(std::span(asked).first(n), std::span(found).first(n));
    for (Size j = 0; j < n; ++j)
        results[places[j]] = found[j];
}

} // namespace

IborIndex::IborIndex(const std::string& familyName, Period tenor, Natural settlementDays, const Currency& currency,
                     const Calendar& fixingCalendar, BusinessDayConvention convention, bool endOfMonth,
                     const DayCounter& dayCounter, Handle<YieldTermStructure> forwarding)
    : InterestRateIndex(familyName, tenor, settlementDays, currency, fixingCalendar, dayCounter),
      convention_(convention), endOfMonth_(endOfMonth), forwarding_(std::move(forwarding)) {
    registerWith(forwarding_);
}

Date IborIndex::maturityDate(Date valueDate) const {
    return fixingCalendar().advance(valueDate, tenor(), convention_, endOfMonth_);
}

Rate IborIndex::forecastFixing(Date fixingDate) const {
    const Date d1 = valueDate(fixingDate);
    const Date d2 = maturityDate(d1);
    const Time t = dayCounter().yearFraction(d1, d2);
    ZT_REQUIRE(t > 0.0, "\n cannot calculate forward rate between " << d1 << " and " << d2 << ":\n non positive time ("
                                                                    << t << ") using " << dayCounter().name()
                                                                    << " daycounter");
    return forwardRate(d1, d2, t);
}

Rate IborIndex::forecastFixing(Date, Date d1, Date d2, Time t) const {
    return forwardRate(d1, d2, t);
}

void IborIndex::forecastFixings(IborForecasts forecasts, std::span<Rate> results, const ReadDiscounts& read) const {
    ZT_REQUIRE(results.size() == forecasts.size(),
               "cannot give " << forecasts.size() << " forecasts in room for " << results.size());
    ZT_REQUIRE(!read.curve || (read.dates.size() == forecasts.size() && read.discounts.size() == forecasts.size()),
               "cannot match " << read.dates.size() << " discount factors with " << forecasts.size() << " forecasts");
    forecastFixingsImpl(forecasts, results, read);
}

void IborIndex::forecastFixingsImpl(IborForecasts forecasts, std::span<Rate> results, const ReadDiscounts& read) const {
    const YieldTermStructure& curve = IborIndex::forecastingCurve();
    // Factors read from another curve serve nothing.
    const bool fromRead = read.curve == &curve;
    // Along a leg paid at the ends of its periods, each period starts where the one before it ended and ends where
    // its factor was read: the curve is asked for the first start alone, and the periods that follow one another so
    // are forecast in one pass. The others, from the first that does not, are taken below.
    Size first = 0;
    if (fromRead && !forecasts.empty()) {
        const DiscountFactor atStart = curve.discount(forecasts.front().start);
        if (read.alongPeriods) {
            // The periods are not compared here, so a caller that vouches wrongly would forecast from the wrong
            // factors: a debug build checks.
            assert(goesAlong(forecasts, read) && "the forecast periods go along the factors read");
            return forecastAlong(forecasts.times(), read.discounts, atStart, results);
        }
        first = forecastWhileAlong(forecasts, read, atStart, results);
        if (first == forecasts.size())
            return;
    }
    // Each end of a period is asked of the curve once where it is also the start of the next, as along a leg: that
    // halves the discount factors asked for. Periods that follow one another, the most common case, are taken as many
    // as a batch holds less one, with the first start and every end; of those, the curve is asked for the ones that
    // the factors read do not have.
    std::array<Date, batchSize> ends;
    std::array<DiscountFactor, batchSize> discounts;
    while (first < forecasts.size()) {
        const auto some = forecasts.subspan(first, std::min(batchSize - 1, forecasts.size() - first));
        ends[0] = some[0].start;
        bool chained = true;
        for (Size i = 0; i < some.size(); ++i) {
            chained &= some[i].start == ends[i];
            ends[i + 1] = some[i].end;
        }
        if (chained) {
            const auto dates = std::span(ends).first(some.size() + 1);
            const auto factors = std::span(discounts).first(some.size() + 1);
            if (fromRead)
                chainedDiscounts(curve, read, first, dates, factors);
            else
                curve.discounts(dates, factors);
            for (Size i = 0; i < some.size(); ++i)
                results[first + i] = simpleRate(discounts[i] / discounts[i + 1], some[i].time);
            first += some.size();
            continue;
        }
        const auto half = some.first(std::min(batchSize / 2, some.size()));
        std::array<std::uint8_t, batchSize> startAt;
        std::array<std::uint8_t, batchSize> endAt;
        Size n = 0;
        for (Size i = 0; i < half.size(); ++i) {
            if (n == 0 || ends[n - 1] != half[i].start)
                ends[n++] = half[i].start;
            startAt[i] = static_cast<std::uint8_t>(n - 1);
            ends[n] = half[i].end;
            endAt[i] = static_cast<std::uint8_t>(n++);
        }
        curve.discounts(std::span(ends).first(n), std::span(discounts).first(n));
        for (Size i = 0; i < half.size(); ++i)
            results[first + i] = simpleRate(discounts[startAt[i]] / discounts[endAt[i]], half[i].time);
        first += half.size();
    }
}

const YieldTermStructure& IborIndex::forecastingCurve() const {
    ZT_REQUIRE(!forwarding_.empty(), "null term structure set to this instance of " << name());
    return *forwarding_;
}

Rate IborIndex::forwardRate(Date d1, Date d2, Time t) const {
    return simpleRate(IborIndex::forecastingCurve().discountRatio(d1, d2), t);
}

boost::shared_ptr<IborIndex> IborIndex::clone(const Handle<YieldTermStructure>& forwarding) const {
    return boost::make_shared<IborIndex>(familyName(), tenor(), fixingDays(), currency(), fixingCalendar(), convention_,
                                         endOfMonth_, dayCounter(), forwarding);
}

OvernightIndex::OvernightIndex(const std::string& familyName, Natural settlementDays, const Currency& currency,
                               const Calendar& fixingCalendar, const DayCounter& dayCounter,
                               const Handle<YieldTermStructure>& forwarding)
    : IborIndex(familyName, Period(1, Days), settlementDays, currency, fixingCalendar, Following, false, dayCounter,
                forwarding) {}

boost::shared_ptr<IborIndex> OvernightIndex::clone(const Handle<YieldTermStructure>& forwarding) const {
    return boost::make_shared<OvernightIndex>(familyName(), fixingDays(), currency(), fixingCalendar(), dayCounter(),
                                              forwarding);
}

} // namespace Zantor
