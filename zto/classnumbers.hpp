#pragma once

#include <span>
#include <string_view>

namespace ZantorAddin {

/// Object files know a class only by its position in this table, so nothing in it may ever move.
std::span<const std::string_view> classNamesByNumber();

} // namespace ZantorAddin
