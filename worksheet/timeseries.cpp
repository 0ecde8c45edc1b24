/*
 * Makes time series from worksheet ranges or from the fixings of an index, and reads them back.
 * The constructors wrap the library's TimeSeries in a TimeSeriesDef, while the readers are written
 * against TimeSeries itself.
 */
#include "worksheet/declaration.hpp"
#include "zt/indexes/index.hpp"
#include "zt/timeseries.hpp"
#include "zto/indexes.hpp"
#include "zto/timeseries.hpp"

namespace ZantorAddin {

ZT_CATEGORY(timeseries, financial);

namespace {

using Zantor::TimeSeries;

template <class Getter>
Function inspector(const char* help, Getter getter) {
    return member<TimeSeries>(help, getter).shownAs("Zantor::TimeSeriesDef");
}

} // namespace

ZT_FUNCTION(ztTimeSeries) = constructor<TimeSeriesDef>(
    arg<vector<Date>>("Dates", "dates, each once: a date given twice with two values is refused."),
    arg<vector<Real>>("Values",
        "values, one for each date, of either sign: 0 stands for none, and a blank cell is refused."),
    [](const vector<Date>& dates, const vector<Real>& values) {
        // The series is made from the members of fixings and not from the raw arguments, so that
        // it holds what SheetFixings has checked and kept. The last argument is the name its
        // messages use for the dates.
        const SheetFixings fixings(dates, values, "Dates");
        return boost::make_shared<TimeSeries>(fixings.dates, fixings.values);
    });

// A new TimeSeries object is made from the index's series, so the worksheet object is not the
// index's own.
ZT_FUNCTION(ztTimeSeriesFromIndex) = constructor<TimeSeriesDef>(
    arg<shared_ptr<Zantor::Index>>("Index", "Index object ID."),
    [](const shared_ptr<Zantor::Index>& index) { return boost::make_shared<TimeSeries>(index->timeSeries()); });

ZT_FUNCTION(ztTimeSeriesDates) = inspector("Returns the dates for which historical data exist.", &TimeSeries::dates);
ZT_FUNCTION(ztTimeSeriesValues) = inspector("Returns the historical data.", &TimeSeries::values);
ZT_FUNCTION(ztTimeSeriesEmpty) = inspector("Returns whether the series contains any data.", &TimeSeries::empty);

ZT_FUNCTION(ztTimeSeriesSize) = inspector("Returns the number of dates for which the series holds a datum.",
    &TimeSeries::size);

ZT_FUNCTION(ztTimeSeriesFirstDate) = inspector("Returns the first date for which a historical datum exists.",
    &TimeSeries::firstDate);

ZT_FUNCTION(ztTimeSeriesLastDate) = inspector("Returns the last date for which a historical datum exists.",
    &TimeSeries::lastDate);

ZT_FUNCTION(ztTimeSeriesValue) = member<TimeSeries>(
    "Returns the data corresponding to the given dates; a date for which the series holds none fails, naming it.",
    looping<Date>("Dates", "fixing date(s)."),
    [](const TimeSeries& series, Date date) {
        // The lookup marks a missing date with nullReal instead of failing. Without the test
        // below, that marker would reach the cell looking like a fixing.
        const Real value = series[date];
        ZT_REQUIRE(value != Zantor::nullReal, "argument 'Dates': the series holds no value at " << date);
        return value;
    }).shownAs("ZantorAddin::TimeSeriesDef");

} // namespace ZantorAddin
