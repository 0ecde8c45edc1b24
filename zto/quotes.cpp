#include "zto/quotes.hpp"

#include "zt/quotes/simplequote.hpp"

namespace ZantorAddin {

Real SimpleQuote::setValue(Real value) {
    // Recorded first: the quote keeps the value even when one of its observers fails.
    properties()->setProperty("Value", value);
    return library()->setValue(value);
}

Real SimpleQuote::tickValue() const {
    return properties()->getSystemProperty("TickValue").get<double>();
}

void SimpleQuote::setTickValue(Real value) {
    properties()->setProperty("TickValue", value);
}

} // namespace ZantorAddin
