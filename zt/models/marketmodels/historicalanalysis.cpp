/*
 * Samples how rates changed between past dates. Both analyses do their work in the constructor:
 * they hand sampleChanges a callback that fills in the rates of one date, and it walks the
 * calendar and collects relative changes. One callback reads index fixings; the other loads
 * fixings into quotes, moves the evaluation date and reads forwards from a curve bootstrapped on
 * those quotes. Errors on a date are logged through attempt and the walk goes on, while bad
 * arguments throw and end the analysis.
 */
#include "zt/models/marketmodels/historicalanalysis.hpp"

#include "zt/errors.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yield/moneymarkethelpers.hpp"
#include "zt/termstructures/yield/swaphelpers.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

namespace {

std::vector<Period> ladder(Period first, Period last, Period tenor) {
    ZT_REQUIRE(tenor.length() > 0, "index tenor (" << tenor << ") must be positive");
    ZT_REQUIRE(first <= last, "Horizon (" << last << ") must not be shorter than InitialGap (" << first << ")");
    std::vector<Period> periods;
    // Both ends count: a gap of 6 months, a horizon of 12 and a tenor of 3 give 6, 9 and 12
    // months. The number of periods is bounded because each becomes one dimension of the
    // statistics.
    for (Period period = first; period <= last; period += tenor) {
        ZT_REQUIRE(periods.size() < SequenceStatistics::maxDimension,
                   "more than " << SequenceStatistics::maxDimension << " fixing periods");
        periods.push_back(period);
    }
    return periods;
}

/// The deposits and swaps behind some indexes, quoted at the fixings of one date.
class FixingQuotes {
public:
    // Helpers are built once and keep their quotes; load only changes the quote values for each
    // date.
    explicit FixingQuotes(const HistoricalCurve& curve) {
        for (const auto& index : curve.iborIndexes) {
            const DepositConventions conventions{index->tenor(),          index->fixingDays(),
                                                 index->fixingCalendar(), index->businessDayConvention(),
                                                 index->endOfMonth(),     index->dayCounter()};
            helpers_.push_back(boost::make_shared<DepositRateHelper>(newQuote(*index), conventions));
        }
        for (const auto& index : curve.swapIndexes) {
            const SwapConventions conventions{index->tenor(), index->fixingCalendar(),
                                              index->fixedLegTenor().frequency(), index->fixedLegConvention(),
                                              index->dayCounter()};
            helpers_.push_back(boost::make_shared<SwapRateHelper>(newQuote(*index), conventions, *index->iborIndex()));
        }
    }

    const PiecewiseYieldCurve::Helpers& helpers() const { return helpers_; }

    /// The fixings of `date` as they stand on that date, with today's historic fixings enforced.
    void load(Date date) {
        for (const auto& [index, quote] : quotes_)
            quote->setValue(index->storedFixing(date));
    }

private:
    Handle<Quote> newQuote(const InterestRateIndex& index) {
        // The handle shares the quote kept in quotes_, which is how a value set by load reaches
        // the helper. The index is held by raw pointer, so it must outlive this object.
        return Handle<Quote>(quotes_.emplace_back(&index, boost::make_shared<SimpleQuote>()).second);
    }

    std::vector<std::pair<const InterestRateIndex*, boost::shared_ptr<SimpleQuote>>> quotes_;
    PiecewiseYieldCurve::Helpers helpers_;
};

} // namespace

bool HistoricalAnalysis::ErrorLog::attempt(Date date, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        // Both lists grow together, so entry i of one belongs to entry i of the other. Exceptions
        // not derived from std::exception pass through.
        dates.push_back(date);
        messages.emplace_back(error.what());
        return false;
    }
}

void HistoricalAnalysis::sampleChanges(SequenceStatistics& statistics, Size rates, const HistoricalDates& dates,
                                       const Calendar& calendar, const Observation& observe) {
    ZT_REQUIRE(dates.step.length() > 0, "step (" << dates.step << ") must be positive");
    ZT_REQUIRE(dates.start < dates.end,
               "EndDate (" << dates.end << ") must be after StartDate (" << dates.start << ")");
    Date date = calendar.advance(dates.start, 1 * Days, Following);

    // Gathered apart, so that the caller's statistics change only once the whole analysis has run.
    SequenceStatistics samples(rates);

    std::vector<Rate> current(rates), previous(rates);
    std::vector<Real> changes(rates);
    for (bool primed = false; date <= dates.end; date = calendar.advance(date, dates.step, Following)) {
        // An unusable date leaves previous alone, so the next change spans the gap: 2.0%, an
        // unusable date, then 2.1% give one change of 0.05. Values half written to current are not
        // read.
        if (!observe(date, current))
            continue;
        if (primed) {
            for (Size i = 0; i < rates; ++i)
                changes[i] = current[i] / previous[i] - 1.0;
            samples.add(changes);
        }
        primed = true;
        previous.swap(current);
    }
    // With fewer than two usable dates this hands over empty statistics.
    statistics = std::move(samples);
}

HistoricalRatesAnalysis::HistoricalRatesAnalysis(SequenceStatistics& statistics, const HistoricalDates& dates,
                                                 const std::vector<boost::shared_ptr<InterestRateIndex>>& indexes) {
    ZT_REQUIRE(!indexes.empty(), "no index given");
    const auto observe = [&](Date date, std::span<Rate> fixings) {
        // One failed fixing drops the date for all indexes, since a sample needs a value in each
        // dimension.
        return skipped_.attempt(date, [&] {
            for (Size i = 0; i < fixings.size(); ++i)
                fixings[i] = indexes[i]->fixing(date);
        });
    };
    sampleChanges(statistics, indexes.size(), dates, indexes.front()->fixingCalendar(), observe);
}

HistoricalForwardRatesAnalysis::HistoricalForwardRatesAnalysis(SequenceStatistics& statistics,
                                                               const HistoricalDates& dates,
                                                               const InterestRateIndex& forwardIndex, Period initialGap,
                                                               Period horizon, const HistoricalCurve& curve) {
    // Declared before the settings change, so that they are put back on return and also when an
    // exception ends the constructor.
    const SavedSettings saved;
    Settings::instance().enforcesTodaysHistoricFixings() = true;

    FixingQuotes quotes(curve);
    const Period tenor = forwardIndex.tenor();
    fixingPeriods_ = ladder(initialGap, horizon, tenor);
    const Calendar& calendar = forwardIndex.fixingCalendar();
    // One curve serves all dates: its quotes and the evaluation date change beneath it.
    PiecewiseYieldCurve yields(curve.traits, curve.interpolator, 0, calendar, quotes.helpers(), curve.dayCounter, {},
                               {}, curve.accuracy);

    // A date without its fixings is passed over before the evaluation date moves, which would notify every object
    // that follows it.
    const auto observe = [&](Date date, std::span<Rate> forwards) {
        if (!skipped_.attempt(date, [&] { quotes.load(date); }))
            return false;
        Settings::instance().evaluationDate() = date;
        const auto readForwards = [&] {
            for (Size i = 0; i < forwards.size(); ++i)
                forwards[i] =
                    yields.forwardRate(date + fixingPeriods_[i], tenor, forwardIndex.dayCounter(), Simple).rate();
        };
        // Failures here go to a log of their own, apart from dates whose fixings could not be
        // loaded, yet both kinds return false and are left out of the samples.
        return failed_.attempt(date, readForwards);
    };
    sampleChanges(statistics, fixingPeriods_.size(), dates, calendar, observe);
}

} // namespace Zantor
