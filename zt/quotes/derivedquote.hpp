#pragma once

#include "zt/handle.hpp"
#include "zt/quotes/quote.hpp"

#include <functional>

namespace Zantor {

/// Base of the quotes that are computed from other market objects. It passes every notification on, because an
/// observer may have relied on `isValid` without ever asking for the value.
class DerivedQuote : public Quote, public virtual Observer {
public:
    void update() override { notifyObservers(); }

protected:
    /// Whether the handle is linked, and to a valid quote.
    static bool hasValue(const Handle<Quote>& quote) { return !quote.empty() && quote->isValid(); }
};

/// A function of two quotes.
class CompositeQuote : public DerivedQuote {
public:
    CompositeQuote(const Handle<Quote>& element1, const Handle<Quote>& element2, std::function<Real(Real, Real)> f);

    Real value() const override;
    bool isValid() const override { return hasValue(element1_) && hasValue(element2_); }

private:
    Handle<Quote> element1_;
    Handle<Quote> element2_;
    std::function<Real(Real, Real)> f_;
};

} // namespace Zantor
