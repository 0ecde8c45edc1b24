#pragma once

#include "zt/quotes/derivedquote.hpp"

#include <string>
#include <vector>

namespace Zantor {

/// Fails unless `value` is zero or more: "<name> (-0.1) must not be negative".
void requireNonNegative(Real value, const std::string& name);

/// The value of another quote, refused while it is negative: for an input that no model reads as negative, such as a
/// volatility. The failure names the input; the quote behind it may still be set to anything.
class NonNegativeQuote : public DerivedQuote {
public:
    NonNegativeQuote(const Handle<Quote>& quote, std::string name);

private:
    Real valueImpl() const override;
    bool isValidImpl() const override { return hasValue(quote_) && quote_->value() >= 0.0; }

    Handle<Quote> quote_;
    std::string name_;
};

/// `quote` behind a `NonNegativeQuote`. A present value is checked at once.
Handle<Quote> nonNegative(const Handle<Quote>& quote, std::string name);
/// The same for each of a list, named "the 2nd of <name>".
std::vector<Handle<Quote>> nonNegative(const std::vector<Handle<Quote>>& quotes, const std::string& name);

} // namespace Zantor
