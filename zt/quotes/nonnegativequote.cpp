#include "zt/quotes/nonnegativequote.hpp"

#include "zt/errors.hpp"
#include "zt/utilities/formatters.hpp"

#include <boost/make_shared.hpp>

#include <locale>
#include <sstream>

namespace Zantor {

void requireNonNegative(Real value, const std::string& name) {
    ZT_REQUIRE(value >= 0.0, name << " (" << value << ") must not be negative");
}

NonNegativeQuote::NonNegativeQuote(const Handle<Quote>& quote, std::string name)
    : quote_(quote), name_(std::move(name)) {
    registerWith(quote_);
}

Real NonNegativeQuote::valueImpl() const {
    const Real value = quote_->value();
    requireNonNegative(value, name_);
    return value;
}

Handle<Quote> nonNegative(const Handle<Quote>& quote, std::string name) {
    const auto checked = boost::make_shared<NonNegativeQuote>(quote, std::move(name));
    if (!quote.empty() && quote->isValid())
        checked->value();
    return Handle<Quote>(checked);
}

std::vector<Handle<Quote>> nonNegative(const std::vector<Handle<Quote>>& quotes, const std::string& name) {
    std::vector<Handle<Quote>> checked;
    checked.reserve(quotes.size());
    for (Size i = 0; i < quotes.size(); ++i) {
        std::ostringstream element;
        element.imbue(std::locale::classic());
        element << "the " << asOrdinal(i + 1) << " of " << name;
        checked.push_back(nonNegative(quotes[i], element.str()));
    }
    return checked;
}

} // namespace Zantor
