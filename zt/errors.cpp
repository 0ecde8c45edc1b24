#include "zt/errors.hpp"

#include <boost/assert.hpp>

#include <locale>
#include <sstream>

namespace Zantor::detail {

Failure::Failure() : text_(std::make_unique<std::ostringstream>()) {
    text_->imbue(std::locale::classic());
}

Failure::~Failure() = default;

std::ostream& Failure::stream() {
    return *text_;
}

void Failure::raise() const {
    throw Error(text_->str());
}

void Failure::raiseIndex(std::size_t index, std::size_t count, const char* counted) const {
    throw IndexOutOfRange(text_->str(), index, count, counted);
}

} // namespace Zantor::detail

// Boost calls these for a failed assertion, above all the dereference of an empty shared pointer.
namespace boost {

void assertion_failed(const char* expression, const char*, const char*, long) {
    throw std::runtime_error(std::string("Boost assertion failed: ") + expression);
}

void assertion_failed_msg(const char* expression, const char*, const char* function, const char* file, long line) {
    assertion_failed(expression, function, file, line);
}

} // namespace boost
