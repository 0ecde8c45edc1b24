/*
 * Writes an option type as a word; a value that is neither enumerator falls through to the
 * failure.
 */
#include "zt/optiontype.hpp"

#include "zt/errors.hpp"

#include <ostream>

namespace Zantor {

std::ostream& operator<<(std::ostream& out, OptionType type) {
    switch (type) {
    case OptionType::Call: return out << "Call";
    case OptionType::Put: return out << "Put";
    }
    ZT_FAIL("unknown option type");
}

} // namespace Zantor
