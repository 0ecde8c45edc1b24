#include "zt/quotes/derivedquote.hpp"

#include "zt/errors.hpp"

#include <utility>

namespace Zantor {

CompositeQuote::CompositeQuote(const Handle<Quote>& element1, const Handle<Quote>& element2,
                               std::function<Real(Real, Real)> f)
    : element1_(element1), element2_(element2), f_(std::move(f)) {
    registerWith(element1_);
    registerWith(element2_);
}

Real CompositeQuote::value() const {
    ZT_REQUIRE(isValid(), "invalid CompositeQuote");
    const Real second = element2_->value();
    return f_(element1_->value(), second);
}

} // namespace Zantor
