#include "zt/quotes/nonnegativequote.hpp"

#include "zt/errors.hpp"
#include "zt/utilities/formatters.hpp"

#include <boost/make_shared.hpp>

#include <locale>
#include <sstream>

namespace Zantor {

namespace {

std::string nameOfElement(Size i, const std::string& name) {
    std::ostringstream element;
    element.imbue(std::locale::classic());
    element << "the " << asOrdinal(i + 1) << " of " << name;
    return element.str();
}

std::string placeInTable(Size row, Size column) {
    std::ostringstream place;
    place.imbue(std::locale::classic());
    place << " in row " << row + 1 << ", column " << column + 1;
    return place.str();
}

Handle<Quote> checked(const Handle<Quote>& quote, std::string name, std::string where) {
    const auto checked =
        boost::make_shared<CheckedQuote>(quote, [name = std::move(name), where = std::move(where)](Real value) {
            requireNonNegative(value, name, where);
        });
    if (!quote.empty() && quote->isValid())
        checked->value();
    return Handle<Quote>(checked);
}

} // namespace

void requireNonNegative(Real value, const std::string& name, const std::string& where) {
    ZT_REQUIRE(value >= 0.0, name << " (" << value << ")" << where << " must not be negative");
}

void requireNonNegative(const std::vector<Real>& values, const std::string& name) {
    for (Size i = 0; i < values.size(); ++i)
        if (!(values[i] >= 0.0))
            requireNonNegative(values[i], nameOfElement(i, name));
}

void requireNonNegative(const Matrix& values, const std::string& name) {
    for (Size i = 0; i < values.rows(); ++i)
        for (Size j = 0; j < values.columns(); ++j)
            if (!(values[i][j] >= 0.0))
                requireNonNegative(values[i][j], name, placeInTable(i, j));
}

std::vector<Handle<Quote>> nonNegative(const std::vector<Handle<Quote>>& quotes, const std::string& name) {
    std::vector<Handle<Quote>> result;
    result.reserve(quotes.size());
    for (Size i = 0; i < quotes.size(); ++i)
        result.push_back(checked(quotes[i], nameOfElement(i, name), {}));
    return result;
}

void requirePositive(Real value, const std::string& name) {
    ZT_REQUIRE(value > 0.0, name << " (" << value << ") must be positive");
}

} // namespace Zantor
