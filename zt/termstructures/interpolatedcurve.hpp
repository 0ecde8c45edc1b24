#pragma once

#include "zt/errors.hpp"
#include "zt/math/interpolations/interpolator.hpp"
#include "zt/time/date.hpp"

#include <cstdint>
#include <vector>

namespace Zantor {

class DayCounter;
class TermStructure;

/// The nodes of a curve, each a date, its time and a value, and the interpolation through them. The first node lies on
/// the reference date.
class InterpolatedCurve {
public:
    /// Fails if `value` cannot stand at that node.
    using ValueCheck = void (*)(Size node, Real value);

    /// Fails on fewer than two dates, on lists of different lengths, and unless dates and times strictly increase.
    InterpolatedCurve(std::vector<Date> dates, std::vector<Real> data, const DayCounter& dayCounter,
                      const Interpolator& interpolator, ValueCheck checkValue);
    /// Without nodes, for a bootstrap to fill.
    explicit InterpolatedCurve(const Interpolator& interpolator) : interpolator_(interpolator) {}

    // The interpolation refers to the vectors.
    InterpolatedCurve(const InterpolatedCurve&) = delete;
    InterpolatedCurve& operator=(const InterpolatedCurve&) = delete;

    /// The reference date of a curve on these dates. Fails if there are none.
    static Date firstOf(const std::vector<Date>& dates);

    /// Fails while a bootstrap has yet to lay the nodes out, as on a curve that was frozen before its first fit.
    void requireNodes() const { ZT_REQUIRE(!dates_.empty(), "the curve has no nodes yet"); }

    const std::vector<Date>& dates() const { return dates_; }
    const std::vector<Time>& times() const { return times_; }
    const std::vector<Real>& data() const { return data_; }
    const Interpolator& interpolator() const { return interpolator_; }

    /// The interpolant, prolonged beyond the last node that it spans.
    Real value(Time t) const { return interpolation_(t, true); }
    /// `value` at each of `times`, into `results` of the same size, in one pass through the nodes if `times` increase.
    void values(std::span<const Time> times, std::span<Real> results) const {
        interpolation_.values(times, results, true);
    }
    Real slopeAtEnd() const { return interpolation_.derivative(times_.back(), true); }
    /// The integral from time zero, with the last value held flat beyond the last node.
    Real integral(Time t) const;

    /// Never zero, and different after every change of the nodes or of the interpolation.
    std::uint64_t version() const { return version_; }

    /// Moves the nodes to `dates`, timed as `curve` times them. If their number changes, the values and the
    /// interpolation are gone until `fill` and `interpolateThrough`.
    void setDates(const std::vector<Date>& dates, const TermStructure& curve);
    void fill(Real value);
    /// Interpolates through the nodes from 0 to `lastNode`, linearly while they are too few for a global scheme.
    void interpolateThrough(Size lastNode);
    /// Sets the nodes from `first` to `last` and refreshes the interpolation.
    void setValues(Size first, Size last, Real value);

private:
    std::vector<Date> dates_;
    std::vector<Time> times_;
    std::vector<Real> data_;
    Interpolator interpolator_;
    Interpolation interpolation_;
    std::uint64_t version_ = 1;
};

} // namespace Zantor
