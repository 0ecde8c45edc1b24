/*
 * Keeps one number that can be set by hand, and wraps plain numbers as handles to such quotes.
 */
#include "zt/quotes/simplequote.hpp"

#include "zt/errors.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

Real SimpleQuote::value() const {
    ZT_REQUIRE(isValid(), "invalid SimpleQuote");
    return value_;
}

Real SimpleQuote::setValue(Real value) {
    // From or to the null real this is no market move, as the null enters the subtraction like any
    // number.
    const Real difference = value - value_;
    if (difference != 0.0) {
        value_ = value;
        // Comes after the store, so that observers read the new value.
        notifyObservers();
    }
    return difference;
}

Handle<Quote> makeQuoteHandle(Real value) {
    return Handle<Quote>(boost::make_shared<SimpleQuote>(value));
}

std::vector<Handle<Quote>> makeQuoteHandles(const std::vector<Real>& values) {
    std::vector<Handle<Quote>> handles;
    handles.reserve(values.size());
    for (const Real value : values)
        handles.push_back(makeQuoteHandle(value));
    return handles;
}

} // namespace Zantor
