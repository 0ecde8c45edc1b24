#pragma once

#include "zt/handle.hpp"
#include "zt/quotes/quote.hpp"

#include <vector>

namespace Zantor {

/// A quote whose value is set by hand. It is invalid while it holds the null real.
class SimpleQuote : public Quote {
public:
    explicit SimpleQuote(Real value = nullReal) : value_(value) {}

    Real value() const override;
    bool isValid() const override { return value_ != nullReal; }

    /// Returns the new value minus the old one. Observers are notified only of a change.
    Real setValue(Real value);
    void reset() { setValue(nullReal); }

private:
    Real value_;
};

/// A handle to a new simple quote: a plain number where a quote is expected.
Handle<Quote> makeQuoteHandle(Real value);
std::vector<Handle<Quote>> makeQuoteHandles(const std::vector<Real>& values);

} // namespace Zantor
