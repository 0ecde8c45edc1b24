#pragma once

#include "zt/types.hpp"

#include <iosfwd>

namespace Zantor {

/// Only the scope of the enumerators of `OptionType`, so that they are named `OptionType::Call` and `OptionType::Put`
/// (or `Option::Call` and `Option::Put`) and stay out of the namespace.
struct OptionTypeScope {
    enum Type : Integer { Put = -1, Call = 1 };
};

/// A call or a put. The values double as the sign ω of the pricing formulas. `Option::Type` is the same type.
using OptionType = OptionTypeScope::Type;

/// Writes "Call" or "Put"; fails for any other value.
std::ostream& operator<<(std::ostream& out, OptionType type);

} // namespace Zantor
