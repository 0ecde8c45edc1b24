/*
 * Demangles run-time type names with Boost, for messages and registry keys.
 */
#include "rv/typename.hpp"

#include <boost/core/demangle.hpp>

namespace Ravlin {

std::string qualifiedName(const std::type_info& type) {
    return boost::core::demangle(type.name());
}

} // namespace Ravlin
