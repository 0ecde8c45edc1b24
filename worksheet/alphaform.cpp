/*
 * Makes alpha forms from rate times and an alpha coefficient, then reads or changes them through
 * functions written against AlphaForm. Those functions name no concrete class, so they serve both
 * forms constructed here.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/models/marketmodels/calibration/alphaform.hpp"
#include "zto/marketmodelparts.hpp"

namespace ZantorAddin {

ZT_CATEGORY(alphaform, financial);

// Classes that only their constructor names.
ZT_OBJECT(AlphaFormInverseLinear, AlphaForm);
ZT_OBJECT(AlphaFormLinearHyperbolic, AlphaForm);

namespace {

// Shared by both constructors, which pass the two arguments on in the order listed.
constexpr auto rateTimes =
    arg<vector<Time>>("RateTimes", "rate fixing times.").checkedBy(&Checks::nonEmpty<vector<Time>>);
constexpr auto alpha = arg<Real>("Alpha", "alpha coefficient.");

} // namespace

ZT_FUNCTION(ztAlphaFormInverseLinear) = constructor<AlphaFormInverseLinear>(rateTimes, alpha);
ZT_FUNCTION(ztAlphaFormLinearHyperbolic) = constructor<AlphaFormLinearHyperbolic>(rateTimes, alpha);

ZT_FUNCTION(ztAlphaFormOperator) = member<Zantor::AlphaForm>("returns the Alpha Form value at time i.",
    arg<RateIndex>("Time", "integer corresponding to i-th time."),
    &Zantor::AlphaForm::operator()).returningCell();

// Changes the existing object in place, so a later ztAlphaFormOperator call on it works from the
// new alpha.
ZT_FUNCTION(ztAlphaFormSetAlpha) = member<Zantor::AlphaForm>("set the Alpha parameter value to Alpha Form.",
    arg<Real>("Alpha", "Alpha parameter value for Alpha Form."),
    &Zantor::AlphaForm::setAlpha).recorded();

} // namespace ZantorAddin
