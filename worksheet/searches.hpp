#pragma once

// The root searches of the worksheet functions, such as a yield from a price, refused in the words of their arguments.

#include "zt/types.hpp"

#include <functional>

namespace ZantorAddin {

/// The `sought` figure, such as "yield", that `search` finds for the `targetName` argument's value `target` from the
/// Guess argument's `guess`. Where there is none, or the search cannot find it, the refusal names both arguments and
/// gives the search's reason.
Zantor::Real searched(const char* sought, const char* targetName, Zantor::Real target, Zantor::Real guess,
                      const std::function<Zantor::Real()>& search);

} // namespace ZantorAddin
