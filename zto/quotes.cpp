#include "zto/quotes.hpp"

#include "zt/errors.hpp"
#include "zt/quotes/simplequote.hpp"

#include <cmath>

namespace ZantorAddin {

Real SimpleQuote::setValue(Real value) {
    const Real current = library()->isValid() ? library()->value() : nullReal;
    ZT_REQUIRE(std::isfinite(value - current),
               "the change from " << current << " to Value (" << value << ") is not a finite number");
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
