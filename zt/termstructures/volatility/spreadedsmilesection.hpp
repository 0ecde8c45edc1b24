/*
 * Stores no results: each query reads the underlying section, and volatilities also the quote, at
 * the time of asking. The base part is default-built with null dates, which is why the exercise
 * data have to be forwarded.
 */
#pragma once

#include "zt/handle.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/termstructures/volatility/smilesection.hpp"

namespace Zantor {

/// Another section with a quoted spread added to every volatility. All else is the underlying section's.
class SpreadedSmileSection : public SmileSection {
public:
    SpreadedSmileSection(boost::shared_ptr<SmileSection> underlyingSection, const Handle<Quote>& spread)
        : underlyingSection_(std::move(underlyingSection)), spread_(spread) {
        registerWith(underlyingSection_);
        registerWith(spread_);
    }

    Rate minStrike() const override { return underlyingSection_->minStrike(); }
    Rate maxStrike() const override { return underlyingSection_->maxStrike(); }
    Rate atmLevel() const override { return underlyingSection_->atmLevel(); }
    Date exerciseDate() const override { return underlyingSection_->exerciseDate(); }
    Date referenceDate() const override { return underlyingSection_->referenceDate(); }
    Time exerciseTime() const override { return underlyingSection_->exerciseTime(); }
    const DayCounter& dayCounter() const override { return underlyingSection_->dayCounter(); }

    // The base version would tell nobody, and observers of this section would miss changes of the
    // quote or the underlying section.
    void update() override { notifyObservers(); }

private:
    Volatility volatilityImpl(Rate strike) const override {
        // A volatility of 0.20 with a spread of -0.01 gives 0.19. The base class checks the sum
        // again.
        return underlyingSection_->volatility(strike) + spread_->value();
    }

    boost::shared_ptr<SmileSection> underlyingSection_;
    Handle<Quote> spread_;
};

} // namespace Zantor
