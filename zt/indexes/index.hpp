#pragma once

#include "zt/patterns/observable.hpp"
#include "zt/time/calendar.hpp"
#include "zt/timeseries.hpp"

#include <boost/shared_ptr.hpp>

#include <span>
#include <string>

namespace Zantor {

struct FixingHistory;

/// A source of fixings: values published for dates. The stored fixings belong to the index's name, not to the object
/// (see `IndexManager`), and every change to them reaches the index's observers.
class Index : public virtual Observable, public virtual Observer {
public:
    const std::string& name() const { return name_; }
    const Calendar& fixingCalendar() const { return fixingCalendar_; }
    /// The business days of the fixing calendar, unless overridden.
    virtual bool isValidFixingDate(Date date) const;

    virtual Real fixing(Date fixingDate, bool forecastTodaysFixing = false) const = 0;
    /// The stored fixings. The reference stays valid, and current, as long as the index lives.
    const TimeSeries& timeSeries() const;

    /// Stores the fixings and notifies once. Fails, storing none, if a date is no fixing date or, without
    /// `forceOverwrite`, already has another value.
    void addFixings(std::span<const Date> dates, std::span<const Real> values, bool forceOverwrite = false);
    void addFixings(const TimeSeries& fixings, bool forceOverwrite = false);
    void addFixing(Date date, Real value, bool forceOverwrite = false);
    void clearFixings();
    /// Makes the stored fixings those of `fixings`, unjudged, and notifies once: for putting back fixings as they
    /// stood, some of which may fall on a day that a holiday added since has closed.
    void restoreFixings(const TimeSeries& fixings);

    void update() override { notifyObservers(); }

protected:
    Index(std::string name, Calendar fixingCalendar);

private:
    std::string name_;
    Calendar fixingCalendar_;
    boost::shared_ptr<FixingHistory> history_;
};

/// Whether a fixing `value` may be given for a date whose stored value is `present`, null where none is: only where
/// none is or where the two are `close`, unless `forceOverwrite`.
bool fixingMayBeGiven(Real present, Real value, bool forceOverwrite);

} // namespace Zantor
