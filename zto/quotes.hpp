#pragma once

#include "zto/objects.hpp"

namespace Zantor {
class Quote;
class SimpleQuote;
} // namespace Zantor

namespace ZantorAddin {

ZT_ROOT_OBJECT(Quote);

/// A number that users set. Every change is recorded, so that a saved quote is the current one.
class SimpleQuote : public Holding<Zantor::SimpleQuote, Quote> {
public:
    /// Returns the change. The null real withdraws the quote. Fails, changing nothing, on a value that is not finite
    /// or a change that is not.
    Real setValue(Real value);

    /// The tick value is for the user's own sensitivity work; it lives only in the value object.
    Real tickValue() const;
    void setTickValue(Real value);
};
ZT_STORES(SimpleQuote, Zantor::SimpleQuote);

} // namespace ZantorAddin
