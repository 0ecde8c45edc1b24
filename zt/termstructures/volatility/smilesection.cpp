/*
 * Turns volatilities by strike into variances, option and digital prices, density and vega.
 * volatility() and variance() check expiry and then call the virtual volatilityImpl() or
 * varianceImpl(), so a subclass need supply little more than its volatilities, strike range and
 * forward. The prices stack up: density() takes two digitals, a digital takes two option prices,
 * and an option price takes the variance at its strike. DeferredSmileSection instead passes its
 * queries to an inner section that it builds on demand.
 */
#include "zt/termstructures/volatility/smilesection.hpp"

#include "zt/errors.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/volatility/volatilitytermstructure.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

// Callers add the full gap to this end, so the width survives the floor at 0. For a gap of 0.01,
// strike 0.03 gives 0.025 to 0.035, while strike 0.002 gives 0 to 0.01.
Rate lowerEndOfGap(Rate strike, Real gap) {
    return std::max(strike - gap / 2.0, 0.0);
}

} // namespace

SmileSection::SmileSection(Date exerciseDate, DayCounter dayCounter, Date referenceDate)
    : isFloating_(referenceDate.isNull()), referenceDate_(orEvaluationDate(referenceDate)), exerciseDate_(exerciseDate),
      dayCounter_(std::move(dayCounter)) {
    if (isFloating_)
        registerWith(Settings::instance().evaluationDate());
    // Must come before the measuring, which skips an expired section and would leave its time at
    // 0.
    requireNotExpired();
    measureExerciseTime();
}

SmileSection::SmileSection(Time exerciseTime, DayCounter dayCounter)
    : dayCounter_(std::move(dayCounter)), exerciseTime_(exerciseTime) {
    ZT_REQUIRE(exerciseTime >= 0.0, "expiry time must be positive: " << exerciseTime << " not allowed");
}

// Expiry on the reference date itself passes. So does a section built from a time or with the
// default constructor: both of its dates are null and therefore equal.
void SmileSection::requireNotExpired() const {
    ZT_REQUIRE(exerciseDate_ >= referenceDate_,
               "expiry date (" << exerciseDate_ << ") must be greater than reference date (" << referenceDate_ << ")");
}

void SmileSection::measureExerciseTime() {
    if (exerciseDate_ >= referenceDate_)
        exerciseTime_ = dayCounter_.yearFraction(referenceDate_, exerciseDate_);
}

Time SmileSection::exerciseTime() const {
    requireNotExpired();
    return exerciseTime_;
}

Volatility SmileSection::volatility(Rate strike) const {
    requireNotExpired();
    return requireVolatility(volatilityImpl(strike), exerciseTime(), strike);
}

Real SmileSection::variance(Rate strike) const {
    requireNotExpired();
    return varianceImpl(strike);
}

void SmileSection::update() {
    if (isFloating_) {
        referenceDate_ = evaluationDate();
        measureExerciseTime();
    }
}

Real SmileSection::varianceImpl(Rate strike) const {
    // The square would hide a volatility below 0.
    const Volatility sigma = requireVolatility(volatilityImpl(strike), exerciseTime(), strike);
    return sigma * sigma * exerciseTime();
}

Rate SmileSection::requiredAtmLevel() const {
    const Rate forward = atmLevel();
    ZT_REQUIRE(forward != nullReal, "smile section must provide atm level to compute option price");
    return forward;
}

Real SmileSection::optionPrice(Rate strike, Option::Type type, DiscountFactor discount) const {
    const Rate forward = requiredAtmLevel();
    // At strike 0 the price does not depend on the volatility, which some smiles cannot give there.
    const Real stdDev = std::fabs(strike) < machineEpsilon ? 0.2 : std::sqrt(variance(strike));
    return blackFormula(type, strike, forward, stdDev, discount);
}

// A call loses value as the strike rises, so its slope is negated; a put's is not. With calls
// worth 0.0104 and 0.0100 at strikes 0.001 apart, the slope is -0.4 and the digital 0.4. The gap
// is a divisor and must be above 0.
Real SmileSection::digitalOptionPrice(Rate strike, Option::Type type, DiscountFactor discount, Real gap) const {
    const Rate lower = lowerEndOfGap(strike, gap);
    const Real slope = (optionPrice(lower + gap, type, discount) - optionPrice(lower, type, discount)) / gap;
    return type == Option::Call ? -slope : slope;
}

// Away from strike 0 this is a second difference of call prices. For strike 0.03 and gap 0.01 the
// digitals sit at 0.025 and 0.035, and their options at 0.02, 0.03, 0.03 and 0.04.
Real SmileSection::density(Rate strike, DiscountFactor discount, Real gap) const {
    const auto digitalCall = [&](Rate at) { return digitalOptionPrice(at, Option::Call, discount, gap); };
    const Rate lower = lowerEndOfGap(strike, gap);
    return (digitalCall(lower) - digitalCall(lower + gap)) / gap;
}

Real SmileSection::vega(Rate strike, DiscountFactor discount) const {
    const Rate forward = requiredAtmLevel();
    const Real stdDev = std::sqrt(variance(strike));
    // The derivative is by σ√T, so the factor √T turns it into one by σ.
    return blackFormulaStdDevDerivative(strike, forward, stdDev, discount) * std::sqrt(exerciseTime()) * 0.01;
}

FlatSmileSection::FlatSmileSection(Date exerciseDate, Volatility volatility, DayCounter dayCounter, Date referenceDate,
                                   Rate atmLevel)
    : SmileSection(exerciseDate, std::move(dayCounter), referenceDate), volatility_(volatility), atmLevel_(atmLevel) {}

FlatSmileSection::FlatSmileSection(Time exerciseTime, Volatility volatility, DayCounter dayCounter, Rate atmLevel)
    : SmileSection(exerciseTime, std::move(dayCounter)), volatility_(volatility), atmLevel_(atmLevel) {}

DeferredSmileSection::DeferredSmileSection(const boost::shared_ptr<Observable>& source,
                                           std::function<boost::shared_ptr<SmileSection>()> make)
    : make_(std::move(make)) {
    registerWith(source);
}

void DeferredSmileSection::update() {
    // Dropped before the notice goes out, so that an observer that queries at once gets a new
    // section and not the old one.
    section_.reset();
    notifyObservers();
}

// If `make_` throws, section_ stays empty and the next query tries again. References obtained
// through here, such as that of dayCounter(), should not be kept past the next update().
const SmileSection& DeferredSmileSection::section() const {
    if (!section_)
        section_ = make_();
    return *section_;
}

} // namespace Zantor
