#include "zt/indexes/iborindex.hpp"

#include "zt/errors.hpp"
#include "zt/utilities/batch.hpp"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace Zantor {

namespace {

/// The simple rate at which money grows by `growth` in `t` years.
Rate simpleRate(Real growth, Time t) {
    return (growth - 1.0) / t;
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

void IborIndex::forecastFixings(std::span<const Forecast> forecasts, std::span<Rate> results) const {
    ZT_REQUIRE(results.size() == forecasts.size(),
               "cannot give " << forecasts.size() << " forecasts in room for " << results.size());
    forecastFixingsImpl(forecasts, results);
}

void IborIndex::forecastFixingsImpl(std::span<const Forecast> forecasts, std::span<Rate> results) const {
    const YieldTermStructure& curve = IborIndex::forecastingCurve();
    // Each end of a period is asked of the curve once where it is also the start of the next, as along a leg: that
    // halves the discount factors asked for. Periods that follow one another, the most common case, are taken as many
    // as a batch holds less one, with the first start and every end.
    std::array<Date, batchSize> ends;
    std::array<DiscountFactor, batchSize> discounts;
    for (Size first = 0; first < forecasts.size();) {
        const auto some = forecasts.subspan(first, std::min(batchSize - 1, forecasts.size() - first));
        ends[0] = some[0].start;
        bool chained = true;
        for (Size i = 0; i < some.size(); ++i) {
            chained &= some[i].start == ends[i];
            ends[i + 1] = some[i].end;
        }
        if (chained) {
            curve.discounts(std::span(ends).first(some.size() + 1), std::span(discounts).first(some.size() + 1));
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
