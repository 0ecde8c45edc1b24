#pragma once

#include "zt/time/date.hpp"

#include <boost/shared_ptr.hpp>

#include <string>

namespace Zantor {

/// A convention that turns two dates into a number of days and a time in years, both negative when `d2` is the earlier.
/// A default-constructed day counter is empty and fails when asked.
class DayCounter {
public:
    class Impl {
    public:
        /// `daysPerYear` for a convention whose year fraction is the actual days over that constant, zero for any
        /// other.
        explicit Impl(std::string name, Real daysPerYear = 0.0) : name_(std::move(name)), daysPerYear_(daysPerYear) {}
        virtual ~Impl() = default;

        const std::string& name() const { return name_; }
        /// The constant that the actual days are divided by, or zero.
        Real daysPerYear() const { return daysPerYear_; }
        virtual Integer dayCount(Date d1, Date d2) const { return d2 - d1; }
        virtual Time yearFraction(Date d1, Date d2, Date refPeriodStart, Date refPeriodEnd) const = 0;

    private:
        std::string name_;
        Real daysPerYear_;
    };

    /// The year fractions from one date to others, without reference period, for a loop over many: the same as
    /// `yearFraction` gives, computed inline where the convention divides the actual days by a constant, which spares
    /// a curve two virtual calls for each new date that it is asked. Valid while the day counter lives.
    class YearFractionsFrom {
    public:
        YearFractionsFrom(const DayCounter& dayCounter, Date start)
            : impl_(&dayCounter.impl()), start_(start), daysPerYear_(impl_->daysPerYear()) {}

        Time operator()(Date end) const {
            if (dividesDays())
                return ofDays(end);
            return impl_->yearFraction(start_, end, Date(), Date());
        }
        /// Whether the convention divides the actual days by a constant, which `ofDays` then does.
        bool dividesDays() const { return daysPerYear_ != 0.0; }
        /// The year fraction to `end` of a convention that `dividesDays`.
        Time ofDays(Date end) const { return (end - start_) / daysPerYear_; }

    private:
        const Impl* impl_;
        Date start_;
        Real daysPerYear_;
    };

    DayCounter() = default;

    bool empty() const { return !impl_; }
    std::string name() const { return impl().name(); }
    Integer dayCount(Date d1, Date d2) const { return impl().dayCount(d1, d2); }
    /// Only Actual/Actual (ISMA) reads the reference period, the regular coupon period that the dates belong to.
    Time yearFraction(Date d1, Date d2, Date refPeriodStart = Date(), Date refPeriodEnd = Date()) const {
        return impl().yearFraction(d1, d2, refPeriodStart, refPeriodEnd);
    }

    /// By name; two empty day counters are equal.
    friend bool operator==(const DayCounter& a, const DayCounter& b);

protected:
    explicit DayCounter(boost::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

    /// The one object of a convention that has no parameters.
    template <class Convention>
    static const boost::shared_ptr<const Impl>& shared() {
        static const boost::shared_ptr<const Impl> impl(new Convention);
        return impl;
    }

private:
    const Impl& impl() const {
        if (!impl_)
            failEmpty();
        return *impl_;
    }
    [[noreturn]] static void failEmpty();

    boost::shared_ptr<const Impl> impl_;
};

std::ostream& operator<<(std::ostream& out, const DayCounter& dayCounter);

} // namespace Zantor
