/*
 * Fails on numbers of the wrong sign, with a message that names the culprit. The list and matrix
 * forms test the elements in order and call the single-number form only for the first that fails,
 * so no text is put together for elements that pass.
 */
#include "zt/quotes/nonnegativequote.hpp"

#include "zt/errors.hpp"
#include "zt/utilities/formatters.hpp"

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
    // A global locale with digit grouping could otherwise turn row 1000 into 1,000.
    place.imbue(std::locale::classic());
    place << " in row " << row + 1 << ", column " << column + 1;
    return place.str();
}

} // namespace

// A NaN compares false and fails too; the loops below negate `>=` to the same end, where `< 0.0`
// would let it through.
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

// Zero fails here, and so does a NaN.
void requirePositive(Real value, const std::string& name) {
    ZT_REQUIRE(value > 0.0, name << " (" << value << ") must be positive");
}

} // namespace Zantor
