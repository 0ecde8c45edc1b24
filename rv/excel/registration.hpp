#pragma once

#include "rv/excel/excelrecords.hpp"

namespace Ravlin {

/// Announces every declared function to Excel, or withdraws it. `dllName` is Excel's answer to `xlGetName`.
/// A refused callback throws, and leaves the functions before it as they are.
void registerFunctions(const XLOPER& dllName);
void unregisterFunctions(const XLOPER& dllName);

} // namespace Ravlin
