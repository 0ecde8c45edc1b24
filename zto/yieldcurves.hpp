#pragma once

// The texts by which users choose what a curve's nodes hold and how they are joined.

#include "rv/typename.hpp"
#include "zt/termstructures/yield/interpolatedyieldcurve.hpp"

#include <string>

namespace ZantorAddin {

struct YieldCurveScheme {
    Zantor::YieldCurveTraits traits;
    Zantor::Interpolator interpolator;
};

/// All match the identifiers in any case. They differ in how they word a failure.
YieldCurveScheme interpolatedCurveScheme(const std::string& traitsID, const std::string& interpolatorID);
YieldCurveScheme piecewiseCurveScheme(const std::string& traitsID, const std::string& interpolatorID);
/// For the curves of a historical analysis.
YieldCurveScheme historicalCurveScheme(const std::string& traitsID, const std::string& interpolatorID);

} // namespace ZantorAddin

RV_TYPE_NAME(Zantor::YieldCurveTraits, "enum ZantorAddin::InterpolatedYieldCurve::Traits");
RV_TYPE_NAME(Zantor::Interpolator, "enum ZantorAddin::InterpolatedYieldCurve::Interpolator");
