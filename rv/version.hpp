#pragma once

namespace Ravlin {

/// Of the framework, and of the add-in layers that are released with it.
inline constexpr const char* version = "1.4.0";

} // namespace Ravlin
