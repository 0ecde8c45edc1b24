#pragma once

#include "zt/handle.hpp"
#include "zt/quotes/quote.hpp"

#include <functional>

namespace Zantor {

/// Base of the quotes that are computed from other market objects. It passes every notification on, because an
/// observer may have relied on `isValid` without ever asking for the value. Relinking a handle can make such a quote
/// its own input; a query then fails instead of exhausting the stack.
class DerivedQuote : public Quote, public virtual Observer {
public:
    Real value() const final;
    bool isValid() const final;
    void update() override { notifyObservers(); }

protected:
    virtual Real valueImpl() const = 0;
    virtual bool isValidImpl() const = 0;

    /// Whether the handle is linked, and to a valid quote.
    static bool hasValue(const Handle<Quote>& quote) { return !quote.empty() && quote->isValid(); }

private:
    mutable bool inQuery_ = false;
};

/// A function of two quotes.
class CompositeQuote : public DerivedQuote {
public:
    CompositeQuote(const Handle<Quote>& element1, const Handle<Quote>& element2, std::function<Real(Real, Real)> f);

private:
    Real valueImpl() const override;
    bool isValidImpl() const override { return hasValue(element1_) && hasValue(element2_); }

    Handle<Quote> element1_;
    Handle<Quote> element2_;
    std::function<Real(Real, Real)> f_;
};

/// Whether a quote that reports a value gives it now: one behind a `CheckedQuote` whose rule refuses it does not, until
/// it moves back.
bool givesValue(const Handle<Quote>& quote);

/// The value of another quote, handed to `check` each time it is read: for an input that moves, whose bad values are to
/// fail where they are read rather than where the reader is built. It is valid whenever that quote is, so that a bad
/// value is never taken for a missing one.
class CheckedQuote : public DerivedQuote {
public:
    CheckedQuote(const Handle<Quote>& quote, std::function<void(Real)> check);

private:
    Real valueImpl() const override;
    bool isValidImpl() const override { return hasValue(quote_); }

    Handle<Quote> quote_;
    std::function<void(Real)> check_;
};

} // namespace Zantor
