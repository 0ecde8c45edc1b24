/*
 * Turns quoted standard deviations into volatilities when first asked and interpolates them by
 * strike. Construction checks the input and sets up the interpolation over the section's own
 * arrays, before any quote has been converted. A change in an observed quote arrives through
 * update, and volatilityImpl calls calculate before it reads the interpolation, so that
 * performCalculations can refresh it.
 */
#include "zt/termstructures/volatility/interpolatedsmilesection.hpp"

#include "zt/errors.hpp"
#include "zt/quotes/derivedquote.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/utilities/ordering.hpp"

#include <cmath>

namespace Zantor {

// Both bases bring an update, so this override runs each in turn; with one call left out, that
// base would not hear of the change.
void LazySmileSection::update() {
    LazyObject::update();
    SmileSection::update();
}

void LazySmileSection::requireOnePerStrike(Size strikes, Size values, const char* what) {
    ZT_REQUIRE(strikes == values, "mismatch between number of strikes (" << strikes << ") and number of " << what
                                                                         << " (" << values << ")");
}

InterpolatedSmileSection::InterpolatedSmileSection(Date exerciseDate, std::vector<Rate> strikes,
                                                   std::vector<Handle<Quote>> stdDevs, const Handle<Quote>& atmLevel,
                                                   DayCounter dayCounter, const Scheme& scheme, Date referenceDate)
    : LazySmileSection(exerciseDate, std::move(dayCounter), referenceDate), strikes_(std::move(strikes)),
      stdDevs_(std::move(stdDevs)), atmLevel_(atmLevel), scheme_(scheme) {
    initialize();
    observeQuotes();
}

InterpolatedSmileSection::InterpolatedSmileSection(Time exerciseTime, std::vector<Rate> strikes,
                                                   std::vector<Handle<Quote>> stdDevs, const Handle<Quote>& atmLevel,
                                                   const Scheme& scheme, DayCounter dayCounter)
    : LazySmileSection(exerciseTime, std::move(dayCounter)), strikes_(std::move(strikes)), stdDevs_(std::move(stdDevs)),
      atmLevel_(atmLevel), scheme_(scheme) {
    initialize();
    observeQuotes();
}

InterpolatedSmileSection::InterpolatedSmileSection(Time exerciseTime, std::vector<Rate> strikes,
                                                   const std::vector<Real>& stdDevs, Rate atmLevel,
                                                   const Scheme& scheme, DayCounter dayCounter)
    : LazySmileSection(exerciseTime, std::move(dayCounter)), strikes_(std::move(strikes)),
      stdDevs_(makeQuoteHandles(stdDevs)), atmLevel_(makeQuoteHandle(atmLevel)), scheme_(scheme) {
    // The quotes are made here from plain numbers, so there is no outside quote to observe.
    initialize();
}

void InterpolatedSmileSection::initialize() {
    requireOnePerStrike(strikes_.size(), stdDevs_.size(), "standard deviations");
    requireIncreasing(strikes_, "strikes");
    exerciseTimeSquareRoot_ = std::sqrt(exerciseTime());
    // Holds zeros until the first calculation. The interpolation is made over this storage, so
    // later code overwrites the elements and must not resize the vector.
    vols_.resize(strikes_.size());
    // A level that its quote's rule refuses now is read, and refused, when the section is asked, as the quote may
    // move back; one that is not there at all refuses the section.
    if (scheme_.followsAtmLevel && (givesValue(atmLevel_) || !atmLevel_->isValid()))
        interpolatedAtmLevel_ = atmLevel_->value();
    // A scheme that does not follow the level receives the null value here and ignores it.
    interpolation_ = scheme_.interpolate(strikes_, vols_, interpolatedAtmLevel_);
}

void InterpolatedSmileSection::observeQuotes() {
    for (const Handle<Quote>& stdDev : stdDevs_)
        registerWith(stdDev);
    registerWith(atmLevel_);
}

void InterpolatedSmileSection::performCalculations() const {
    // A time of 0 is accepted at construction and refused here. A negative time has no real root,
    // and the comparison refuses that as well.
    ZT_REQUIRE(exerciseTimeSquareRoot_ > 0.0, "smile volatility not available: the time to expiry is 0");
    // With T = 0.25 the stored root is 0.5, so a standard deviation of 0.1 becomes a volatility of
    // 0.2.
    for (Size i = 0; i < vols_.size(); ++i)
        vols_[i] = stdDevs_[i]->value() / exerciseTimeSquareRoot_;
    if (scheme_.followsAtmLevel) {
        const Rate atmLevel = atmLevel_->value();
        if (atmLevel != interpolatedAtmLevel_) {
            // The volatilities must be filled in first, since a scheme may fit them as it is made.
            // The level is recorded only afterwards: if making it throws, the old level stays and
            // the next calculation tries again.
            interpolation_ = scheme_.interpolate(strikes_, vols_, atmLevel);
            interpolatedAtmLevel_ = atmLevel;
        }
    }
    // The volatilities were changed in place, so an interpolation that was kept has to recompute
    // what it derived from them.
    interpolation_.update();
}

Volatility InterpolatedSmileSection::volatilityImpl(Rate strike) const {
    calculate();
    return interpolation_(strike, true);
}

} // namespace Zantor
