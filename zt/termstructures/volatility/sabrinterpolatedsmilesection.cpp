/*
 * Fits a SABR smile to live quotes on demand. The constructor checks the number of quotes and
 * observes them; queries go through `fitted`, which brings the calculation up to date first. A
 * calculation turns the valid quotes into absolute strikes and volatilities, builds a new
 * interpolation on them and fits it.
 */
#include "zt/termstructures/volatility/sabrinterpolatedsmilesection.hpp"

#include "zt/errors.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/utilities/formatters.hpp"

namespace Zantor {

SabrInterpolatedSmileSection::SabrInterpolatedSmileSection(Date optionDate, const Handle<Quote>& forward,
                                                           std::vector<Rate> strikes, bool hasFloatingStrikes,
                                                           const Handle<Quote>& atmVolatility,
                                                           std::vector<Handle<Quote>> volatilities, SabrFit fit,
                                                           DayCounter dayCounter)
    : LazySmileSection(optionDate, std::move(dayCounter)), forward_(forward), strikes_(std::move(strikes)),
      hasFloatingStrikes_(hasFloatingStrikes), atmVolatility_(atmVolatility), volHandles_(std::move(volatilities)),
      fit_(std::move(fit)) {
    requireOnePerStrike(strikes_.size(), volHandles_.size(), "volatilities");
    registerWith(forward_);
    registerWith(atmVolatility_);
    for (const Handle<Quote>& volatility : volHandles_)
        registerWith(volatility);
}

// Wraps plain numbers in quotes, so that both ways of construction share one check and one
// calculation.
SabrInterpolatedSmileSection::SabrInterpolatedSmileSection(Date optionDate, Rate forward, std::vector<Rate> strikes,
                                                           bool hasFloatingStrikes, Volatility atmVolatility,
                                                           const std::vector<Volatility>& volatilities, SabrFit fit,
                                                           DayCounter dayCounter)
    : SabrInterpolatedSmileSection(optionDate, makeQuoteHandle(forward), std::move(strikes), hasFloatingStrikes,
                                   makeQuoteHandle(atmVolatility), makeQuoteHandles(volatilities), std::move(fit),
                                   std::move(dayCounter)) {}

const SABRInterpolation& SabrInterpolatedSmileSection::fitted() const {
    calculate();
    return sabrInterpolation_.value();
}

void SabrInterpolatedSmileSection::performCalculations() const {
    const Rate forward = forward_->value();
    // The interpolation is built from spans over the two vectors, so the old one goes before they
    // are refilled. If a quote then fails in the loop, no outdated fit remains.
    sabrInterpolation_.reset();
    actualStrikes_.clear();
    vols_.clear();
    for (Size i = 0; i < volHandles_.size(); ++i) {
        if (!volHandles_[i]->isValid())
            continue;
        // With floating strikes, a forward of 0.03 and a spread of −0.01 give the strike 0.02, and
        // an at-the-money volatility of 0.20 with a spread of 0.015 gives 0.215.
        actualStrikes_.push_back(strikes_[i] + (hasFloatingStrikes_ ? forward : 0.0));
        vols_.push_back(volHandles_[i]->value() + (hasFloatingStrikes_ ? atmVolatility_->value() : 0.0));
        ZT_REQUIRE(vols_.back() >= 0.0, "volatility spread (" << volHandles_[i]->value() << ") at the "
                                                              << asOrdinal(i + 1) << " strike leaves a negative "
                                                              << "volatility (" << vols_.back() << ")");
    }
    // The vectors must be complete by now, as growth could move the data under the spans.
    // Construction alone fits nothing, hence `update`.
    sabrInterpolation_.emplace(actualStrikes_, vols_, exerciseTime(), forward, fit_).update();
}

} // namespace Zantor
