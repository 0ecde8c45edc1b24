/*
 * Stores the dates, times and values of a curve's nodes and keeps an interpolation that refers to
 * those vectors. A finished curve is checked and interpolated in the constructor, while a
 * bootstrap lays the nodes out with setDates, fills them, extends the interpolation node by node
 * and then changes values in place. Each of these changes raises the version.
 */
#include "zt/termstructures/interpolatedcurve.hpp"

#include "zt/errors.hpp"
#include "zt/termstructures/termstructure.hpp"

#include <algorithm>
#include <utility>

namespace Zantor {

namespace {

void checkDateCount(const std::vector<Date>& dates, Size required) {
    ZT_REQUIRE(dates.size() >= required, "not enough input dates given");
}

} // namespace

InterpolatedCurve::InterpolatedCurve(std::vector<Date> dates, std::vector<Real> data, const DayCounter& dayCounter,
                                     const Interpolator& interpolator, ValueCheck checkValue)
    : dates_(std::move(dates)), times_(dates_.size()), data_(std::move(data)), interpolator_(interpolator) {
    // Has to precede the reading of data_[0]; with the size check after it, it ensures that there
    // is a first value.
    checkDateCount(dates_, Interpolator::minimumPoints);
    ZT_REQUIRE(data_.size() == dates_.size(), "dates/data count mismatch");
    checkValue(0, data_[0]);
    for (Size i = 1; i < dates_.size(); ++i) {
        ZT_REQUIRE(dates_[i] > dates_[i - 1], "invalid date (" << dates_[i] << ", vs " << dates_[i - 1] << ")");
        times_[i] = dayCounter.yearFraction(dates_[0], dates_[i]);
        // Distinct dates can share a time: under a 30/360 count the 30th and 31st of a month may
        // coincide, and an interpolation would divide by zero.
        ZT_REQUIRE(!close(times_[i], times_[i - 1]),
                   "two dates correspond to the same time under this curve's day count convention");
        checkValue(i, data_[i]);
    }
    interpolation_ = interpolator_.interpolate(times_, data_);
}

Date InterpolatedCurve::firstOf(const std::vector<Date>& dates) {
    checkDateCount(dates, 1);
    return dates.front();
}

Real InterpolatedCurve::integral(Time t) const {
    const Time end = times_.back();
    // Extrapolation is allowed even here, because during a bootstrap the interpolation may end
    // well before the last node. Beyond the end, a last value of 0.03 at time 2 adds 0.03 × 1 for
    // t = 3.
    if (t <= end)
        return interpolation_.primitive(t, true);
    return interpolation_.primitive(end, true) + data_.back() * (t - end);
}

void InterpolatedCurve::setDates(const std::vector<Date>& dates, const TermStructure& curve) {
    // Resizing can move the vectors that the interpolation refers to, so it is dropped first. With
    // an unchanged count the old values stay, as the start for a warm fit.
    if (dates.size() != data_.size()) {
        interpolation_ = Interpolation();
        times_.resize(dates.size());
        data_.resize(dates.size());
    }
    ++version_;
    dates_ = dates;
    std::ranges::transform(dates_, times_.begin(), [&](Date date) { return curve.timeFromReference(date); });
}

void InterpolatedCurve::fill(Real value) {
    ++version_;
    std::ranges::fill(data_, value);
}

void InterpolatedCurve::interpolateThrough(Size lastNode) {
    // Views and not copies, so that values written later into data_ are seen at the next update.
    // For lastNode = 1 they cover two points.
    const auto times = std::span(times_).first(lastNode + 1);
    const auto data = std::span(data_).first(lastNode + 1);
    ++version_;
    try {
        interpolation_ = interpolator_.interpolate(times, data);
    } catch (const Error&) {
        // Two points may be too few for a global scheme, hence the straight line. A local scheme
        // has no such excuse, so its error is passed on.
        if (!interpolator_.isGlobal())
            throw;
        interpolation_ = Linear().interpolate(times, data);
    }
}

void InterpolatedCurve::setValues(Size first, Size last, Real value) {
    // Raised before the update, which may refuse the value and throw after data_ has already
    // changed.
    ++version_;
    std::ranges::fill(std::span(data_).subspan(first, last - first + 1), value);
    interpolation_.update();
}

} // namespace Zantor
