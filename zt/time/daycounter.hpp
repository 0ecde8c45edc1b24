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
        explicit Impl(std::string name) : name_(std::move(name)) {}
        virtual ~Impl() = default;

        const std::string& name() const { return name_; }
        virtual Integer dayCount(Date d1, Date d2) const { return d2 - d1; }
        virtual Time yearFraction(Date d1, Date d2, Date refPeriodStart, Date refPeriodEnd) const = 0;

    private:
        std::string name_;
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
