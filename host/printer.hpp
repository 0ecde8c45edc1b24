#pragma once

#include "host/value.hpp"

namespace Host {

/// The lines that show a calculated cell: "A1 = value", or "A1 =" above an aligned table, and then any message.
/// Values look as they do in Excel: texts without quotes, numbers to 15 significant digits.
std::string showCell(const std::string& name, const Value& value);

} // namespace Host
