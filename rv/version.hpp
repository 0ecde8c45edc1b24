#pragma once

namespace Ravlin {

/// Of the framework, and of the add-in layers that are released with it.
inline constexpr const char* version = "1.4.0";

/// The release of Boost whose archive format the object files have, whichever one the add-in is built with.
inline constexpr const char* boostVersion = "1_52";

} // namespace Ravlin
