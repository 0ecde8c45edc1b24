#pragma once

#include "zt/optiontype.hpp"
#include "zt/quotes/derivedquote.hpp"

#include <optional>

namespace Zantor {

class GuessOutsideRange;

/// Raises, in place of a search's failure from a guess that was given and lies outside the range searched, what the
/// caller who gave it says of it.
using GuessRefusal = void (*)(Real guess, const GuessOutsideRange& failure);

/// Base of the quotes that invert the undiscounted Black formula for σ√T. The result is kept until the next
/// notification, and the last one inside the range searched, above 0 and below 24, starts the next search. A price
/// that no standard deviation gives fails with the inversion's message, until a notification brings one that can be
/// inverted.
class BlackInversionQuote : public DerivedQuote {
public:
    void update() final;

protected:
    /// A null `guess` starts the first search from an approximation.
    BlackInversionQuote(Real guess, Real accuracy, Natural maxIterations, GuessRefusal refuseGuess)
        : guess_(guess), accuracy_(accuracy), maxIterations_(maxIterations), refuseGuess_(refuseGuess) {}

    virtual Real impliedStdDev() const = 0;
    Real invert(OptionType type, Real strike, Real forward, Real price) const;

private:
    Real valueImpl() const final;

    mutable Real guess_;
    Real accuracy_;
    Natural maxIterations_;
    GuessRefusal refuseGuess_;
    mutable std::optional<Real> result_;
};

/// The standard deviation implied by an option's price.
class ImpliedStdDevQuote : public BlackInversionQuote {
public:
    ImpliedStdDevQuote(OptionType optionType, const Handle<Quote>& forward, const Handle<Quote>& price, Real strike,
                       Real guess = nullReal, Real accuracy = 1.0e-6, Natural maxIterations = 100,
                       GuessRefusal refuseGuess = nullptr);

private:
    bool isValidImpl() const override { return hasValue(price_) && hasValue(forward_); }
    Real impliedStdDev() const override;

    OptionType optionType_;
    Real strike_;
    Handle<Quote> forward_;
    Handle<Quote> price_;
};

/// The standard deviation of the rate, 100 less the futures price, implied by whichever of the call and the put on the
/// future is out of the money. Forward and strike are given as futures prices.
class EurodollarFuturesImpliedStdDevQuote : public BlackInversionQuote {
public:
    EurodollarFuturesImpliedStdDevQuote(const Handle<Quote>& forward, const Handle<Quote>& callPrice,
                                        const Handle<Quote>& putPrice, Real strike, Real guess = nullReal,
                                        Real accuracy = 1.0e-6, Natural maxIterations = 100,
                                        GuessRefusal refuseGuess = nullptr);

private:
    bool isValidImpl() const override;
    Real impliedStdDev() const override;
    Real forwardRate() const;

    Real strikeRate_;
    Handle<Quote> forward_;
    Handle<Quote> callPrice_;
    Handle<Quote> putPrice_;
};

} // namespace Zantor
