#pragma once

#include "zt/math/statistics/sequencestatistics.hpp"
#include "zt/termstructures/yield/piecewiseyieldcurve.hpp"
#include "zt/time/date.hpp"
#include "zt/time/daycounter.hpp"
#include "zt/time/period.hpp"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Zantor {

class IborIndex;
class InterestRateIndex;
class SwapIndex;

/// The dates of an analysis: the first business day after `start`, and then one per step, as far as `end`, which must
/// come after `start`.
struct HistoricalDates {
    Date start;
    Date end;
    Period step; ///< Must be positive. Days are business days, and other steps roll forward to one.
};

/// How a set of rates has moved in the past. An analysis runs when it is built. It replaces the caller's statistics
/// with one sample of relative changes for each usable date but the first, against the usable date before it; an
/// analysis that fails leaves them as they were.
class HistoricalAnalysis {
public:
    /// The dates that lack a fixing, and for each the message of its index.
    const std::vector<Date>& skippedDates() const { return skipped_.dates; }
    const std::vector<std::string>& skippedDatesErrorMessage() const { return skipped_.messages; }

protected:
    struct ErrorLog {
        std::vector<Date> dates;
        std::vector<std::string> messages;

        /// Runs `action`; if it fails, records that and returns false.
        bool attempt(Date date, const std::function<void()>& action);
    };

    /// Writes the rates of a date and says whether it could.
    using Observation = std::function<bool(Date, std::span<Rate>)>;

    HistoricalAnalysis() = default;
    ~HistoricalAnalysis() = default;

    static void sampleChanges(SequenceStatistics& statistics, Size rates, const HistoricalDates& dates,
                              const Calendar& calendar, const Observation& observe);

    ErrorLog skipped_;
};

/// Of the fixings of some indexes, on the calendar of the first.
class HistoricalRatesAnalysis : public HistoricalAnalysis {
public:
    HistoricalRatesAnalysis(SequenceStatistics& statistics, const HistoricalDates& dates,
                            const std::vector<boost::shared_ptr<InterestRateIndex>>& indexes);
};

/// How the yield curve of a past date is bootstrapped from that date's fixings.
struct HistoricalCurve {
    std::vector<boost::shared_ptr<IborIndex>> iborIndexes;
    std::vector<boost::shared_ptr<SwapIndex>> swapIndexes;
    DayCounter dayCounter;
    YieldCurveTraits traits;
    Interpolator interpolator;
    Real accuracy = defaultBootstrapAccuracy;
};

/// Of the simple forward rates of an index's tenor that start, one after another, from `initialGap` to `horizon` after
/// each date, on that index's calendar. It moves the evaluation date while it runs, and puts it back.
class HistoricalForwardRatesAnalysis : public HistoricalAnalysis {
public:
    HistoricalForwardRatesAnalysis(SequenceStatistics& statistics, const HistoricalDates& dates,
                                   const InterestRateIndex& forwardIndex, Period initialGap, Period horizon,
                                   const HistoricalCurve& curve);

    /// The dates whose fixings gave no curve or no forward rates, and for each the reason.
    const std::vector<Date>& failedDates() const { return failed_.dates; }
    const std::vector<std::string>& failedDatesErrorMessage() const { return failed_.messages; }
    /// How long after each date the forward rates start.
    const std::vector<Period>& fixingPeriods() const { return fixingPeriods_; }

private:
    ErrorLog failed_;
    std::vector<Period> fixingPeriods_;
};

} // namespace Zantor
