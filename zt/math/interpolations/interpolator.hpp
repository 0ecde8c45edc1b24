#pragma once

#include "zt/math/interpolations/cubicinterpolation.hpp"

namespace Zantor {

/// The choice of an interpolation scheme, as a plain value: what a curve holds in order to interpolate its nodes.
/// The types below name the choices, as in `Interpolator scheme = LogLinear();`.
class Interpolator {
public:
    enum class Scheme { BackwardFlat, ForwardFlat, Linear, LogLinear, Cubic, LogCubic };

    static constexpr Size minimumPoints = 2;

    /// Only the cubic schemes use `settings`.
    constexpr explicit Interpolator(Scheme scheme, const CubicInterpolation::Settings& settings = {})
        : scheme_(scheme), settings_(settings) {}

    /// An up-to-date interpolation that refers to the given nodes.
    Interpolation interpolate(std::span<const Real> x, std::span<const Real> y) const;

    /// Whether a change of one value moves the interpolant beyond the two intervals at its node.
    bool isGlobal() const { return scheme_ == Scheme::Cubic || scheme_ == Scheme::LogCubic; }
    /// Whether the scheme interpolates logarithms, and so needs positive values.
    bool isLogarithmic() const { return scheme_ == Scheme::LogLinear || scheme_ == Scheme::LogCubic; }

    Scheme scheme() const { return scheme_; }
    const CubicInterpolation::Settings& cubicSettings() const { return settings_; }

private:
    Scheme scheme_;
    CubicInterpolation::Settings settings_;
};

struct BackwardFlat : Interpolator {
    constexpr BackwardFlat() : Interpolator(Scheme::BackwardFlat) {}
};

struct ForwardFlat : Interpolator {
    constexpr ForwardFlat() : Interpolator(Scheme::ForwardFlat) {}
};

struct Linear : Interpolator {
    constexpr Linear() : Interpolator(Scheme::Linear) {}
};

struct LogLinear : Interpolator {
    constexpr LogLinear() : Interpolator(Scheme::LogLinear) {}
};

struct Cubic : Interpolator {
    constexpr explicit Cubic(const CubicInterpolation::Settings& settings = {})
        : Interpolator(Scheme::Cubic, settings) {}
};

struct LogCubic : Interpolator {
    constexpr explicit LogCubic(const CubicInterpolation::Settings& settings = {})
        : Interpolator(Scheme::LogCubic, settings) {}
};

} // namespace Zantor
