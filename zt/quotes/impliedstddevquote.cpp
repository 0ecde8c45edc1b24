/*
 * Inverts the Black formula for quoted option prices. A valuation with no result kept calls the
 * derived class's `impliedStdDev`, which settles option type, strike, forward and price and passes
 * them to `invert`; that adds the guess and the limits of the search, held in the base. The guess
 * is rewritten by valuations and outlives notifications, which drop only the result.
 */
#include "zt/quotes/impliedstddevquote.hpp"

#include "zt/errors.hpp"
#include "zt/math/solvers1d/solver1d.hpp"
#include "zt/pricingengines/blackformula.hpp"

namespace Zantor {

namespace {

/// In percent.
Real rateOfFuturesPrice(Real price) {
    return 100.0 - price;
}

} // namespace

Real BlackInversionQuote::valueImpl() const {
    if (!result_) {
        try {
            result_ = impliedStdDev();
        } catch (const GuessOutsideRange& failure) {
            // The guesses taken from the quote's own answers lie inside the range: this one was given.
            if (refuseGuess_ && guess_ != nullReal)
                refuseGuess_(guess_, failure);
            // Without a refusal, or after one that returns, the search's own failure goes on.
            // `result_` is still empty, so the next reading searches again.
            throw;
        }
        // An end of the range answers whatever the guess, and cannot start the search.
        if (*result_ > 0.0 && *result_ < maxImpliedStdDev)
            guess_ = *result_;
    }
    return *result_;
}

// The result goes before the observers are told, as one of them may read the quote at once and
// would get the old number.
void BlackInversionQuote::update() {
    result_.reset();
    notifyObservers();
}

Real BlackInversionQuote::invert(OptionType type, Real strike, Real forward, Real price) const {
    constexpr DiscountFactor undiscounted = 1.0;
    constexpr Real noDisplacement = 0.0;
    return blackFormulaImpliedStdDev(type, strike, forward, price, undiscounted, noDisplacement, guess_, accuracy_,
                                     maxIterations_);
}

ImpliedStdDevQuote::ImpliedStdDevQuote(OptionType optionType, const Handle<Quote>& forward, const Handle<Quote>& price,
                                       Real strike, Real guess, Real accuracy, Natural maxIterations,
                                       GuessRefusal refuseGuess)
    : BlackInversionQuote(guess, accuracy, maxIterations, refuseGuess), optionType_(optionType), strike_(strike),
      forward_(forward), price_(price) {
    registerWith(forward_);
    registerWith(price_);
}

Real ImpliedStdDevQuote::impliedStdDev() const {
    const Real price = price_->value();
    return invert(optionType_, strike_, forward_->value(), price);
}

EurodollarFuturesImpliedStdDevQuote::EurodollarFuturesImpliedStdDevQuote(
    const Handle<Quote>& forward, const Handle<Quote>& callPrice, const Handle<Quote>& putPrice, Real strike,
    Real guess, Real accuracy, Natural maxIterations, GuessRefusal refuseGuess)
    : BlackInversionQuote(guess, accuracy, maxIterations, refuseGuess), strikeRate_(rateOfFuturesPrice(strike)),
      forward_(forward), callPrice_(callPrice), putPrice_(putPrice) {
    registerWith(forward_);
    registerWith(callPrice_);
    registerWith(putPrice_);
}

Real EurodollarFuturesImpliedStdDevQuote::forwardRate() const {
    return rateOfFuturesPrice(forward_->value());
}

// The forward is checked first, since `forwardRate` reads it to tell which option matters.
bool EurodollarFuturesImpliedStdDevQuote::isValidImpl() const {
    return hasValue(forward_) && hasValue(strikeRate_ > forwardRate() ? putPrice_ : callPrice_);
}

// With a strike of 94 and a futures price of 95 the rates are 6 and 5: the strike rate is the
// higher, so the put's price is inverted as a call on the rate. At equal rates the call's price is
// used. `isValidImpl` makes the same choice and must change along with this one.
Real EurodollarFuturesImpliedStdDevQuote::impliedStdDev() const {
    // A put on the future is a call on the rate, and the other way round.
    const Real forward = forwardRate();
    return strikeRate_ > forward ? invert(OptionType::Call, strikeRate_, forward, putPrice_->value())
                                 : invert(OptionType::Put, strikeRate_, forward, callPrice_->value());
}

} // namespace Zantor
