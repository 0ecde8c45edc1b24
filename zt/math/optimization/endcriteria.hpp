#pragma once

#include "zt/types.hpp"

#include <iosfwd>

namespace Zantor {

/// When an optimiser stops.
class EndCriteria {
public:
    /// Why it stopped. Streams as the enumerator's name.
    enum Type : Integer {
        None,
        MaxIterations,
        StationaryPoint,
        StationaryFunctionValue,
        StationaryFunctionAccuracy,
        ZeroGradientNorm,
        Unknown
    };

    /// `maxStationaryStateIterations` must exceed 1 and be below `maxIterations`; `nullSize` means half of
    /// `maxIterations`, at most 100. A `gradientNormEpsilon` of `nullReal` means `functionEpsilon`. The epsilons
    /// must be finite and not negative.
    EndCriteria(Size maxIterations, Size maxStationaryStateIterations, Real rootEpsilon, Real functionEpsilon,
                Real gradientNormEpsilon);

    Size maxIterations() const { return maxIterations_; }
    Size maxStationaryStateIterations() const { return maxStationaryStateIterations_; }
    Real rootEpsilon() const { return rootEpsilon_; }
    Real functionEpsilon() const { return functionEpsilon_; }
    Real gradientNormEpsilon() const { return gradientNormEpsilon_; }

    /// Each check returns whether to stop, and only then sets `outcome`.
    bool checkMaxIterations(Size iteration, Type& outcome) const;
    /// These two count the consecutive changes below their epsilon in `stationaryIterations`, and stop when there are
    /// more than `maxStationaryStateIterations`.
    bool checkStationaryPoint(Real xOld, Real xNew, Size& stationaryIterations, Type& outcome) const;
    bool checkStationaryFunctionValue(Real fxOld, Real fxNew, Size& stationaryIterations, Type& outcome) const;

private:
    bool staysPut(Real change, Real epsilon, Size& stationaryIterations) const;

    Size maxIterations_;
    Size maxStationaryStateIterations_;
    Real rootEpsilon_;
    Real functionEpsilon_;
    Real gradientNormEpsilon_;
};

std::ostream& operator<<(std::ostream& out, EndCriteria::Type outcome);

/// Fails, naming the setting and its value, unless `value` is finite and not negative.
void requireTolerance(const char* name, Real value);

} // namespace Zantor
