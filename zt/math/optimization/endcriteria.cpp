/*
 * Decides when an iteration should stop, against limits that the constructor validates once. The
 * object keeps no history: the caller owns the count of stationary iterations and passes the same
 * variable in on every check. The two stationary checks share the counting in `staysPut`, and each
 * needs a counter of its own if both are used, since a large change in either quantity resets the
 * one it is given.
 */
#include "zt/math/optimization/endcriteria.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

EndCriteria::EndCriteria(Size maxIterations, Size maxStationaryStateIterations, Real rootEpsilon, Real functionEpsilon,
                         Real gradientNormEpsilon)
    : maxIterations_(maxIterations),
      maxStationaryStateIterations_(maxStationaryStateIterations == nullSize ? std::min<Size>(maxIterations / 2, 100)
                                                                             : maxStationaryStateIterations),
      rootEpsilon_(rootEpsilon), functionEpsilon_(functionEpsilon),
      gradientNormEpsilon_(gradientNormEpsilon == nullReal ? functionEpsilon : gradientNormEpsilon) {
    // The derived default has to pass too: a `maxIterations` of 1000 gives 100 and 60 gives 30,
    // but 3 gives 1 and fails, so 4 is the smallest that works with `nullSize`.
    ZT_REQUIRE(maxStationaryStateIterations_ > 1,
               "maxStationaryStateIterations (" << maxStationaryStateIterations_ << ") must be greater than one");
    ZT_REQUIRE(maxStationaryStateIterations_ < maxIterations_,
               "maxStationaryStateIterations (" << maxStationaryStateIterations_
                                                << ") must be less than maxIterations (" << maxIterations_ << ")");
    // The members are checked rather than the arguments, as `nullReal` has been replaced in them
    // by now.
    requireTolerance("rootEpsilon", rootEpsilon_);
    requireTolerance("functionEpsilon", functionEpsilon_);
    requireTolerance("gradientNormEpsilon", gradientNormEpsilon_);
}

void requireTolerance(const char* name, Real value) {
    ZT_REQUIRE(std::isfinite(value) && value >= 0.0, name << " (" << value << ") must be finite and not negative");
}

bool EndCriteria::checkMaxIterations(Size iteration, Type& outcome) const {
    // The limit itself already stops: with a maximum of 100, iteration 99 goes on and 100 does
    // not.
    if (iteration < maxIterations_)
        return false;
    outcome = MaxIterations;
    return true;
}

bool EndCriteria::checkStationaryPoint(Real xOld, Real xNew, Size& stationaryIterations, Type& outcome) const {
    if (!staysPut(xNew - xOld, rootEpsilon_, stationaryIterations))
        return false;
    outcome = StationaryPoint;
    return true;
}

bool EndCriteria::checkStationaryFunctionValue(Real fxOld, Real fxNew, Size& stationaryIterations,
                                               Type& outcome) const {
    if (!staysPut(fxNew - fxOld, functionEpsilon_, stationaryIterations))
        return false;
    outcome = StationaryFunctionValue;
    return true;
}

bool EndCriteria::staysPut(Real change, Real epsilon, Size& stationaryIterations) const {
    // A change equal to `epsilon` counts as movement, so an epsilon of 0 never lets the count
    // grow. A NaN change fails the comparison and is counted as stationary.
    stationaryIterations = std::fabs(change) >= epsilon ? 0 : stationaryIterations + 1;
    // With a limit of 10, the eleventh small change in a row stops.
    return stationaryIterations > maxStationaryStateIterations_;
}

std::ostream& operator<<(std::ostream& out, EndCriteria::Type outcome) {
    switch (outcome) {
    case EndCriteria::None: return out << "None";
    case EndCriteria::MaxIterations: return out << "MaxIterations";
    case EndCriteria::StationaryPoint: return out << "StationaryPoint";
    case EndCriteria::StationaryFunctionValue: return out << "StationaryFunctionValue";
    case EndCriteria::StationaryFunctionAccuracy: return out << "StationaryFunctionAccuracy";
    case EndCriteria::ZeroGradientNorm: return out << "ZeroGradientNorm";
    case EndCriteria::Unknown: return out << "Unknown";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    ZT_FAIL("unknown EndCriteria::Type (" << static_cast<Integer>(outcome) << ")");
}

} // namespace Zantor
