#pragma once

// All that the add-in needs of the operating system in order to reach Excel.

#include "rv/excel/excelrecords.hpp"

#include <cstdint>

/// Marks a function that the add-in exports under its undecorated name.
#ifdef _WIN32
#define RV_EXPORT extern "C" __declspec(dllexport)
#else
#define RV_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace Ravlin::Platform {

/// Calls Excel's `Excel4v`, found at run time. Answers `xlretFailed` where the process has none.
int callBack(int function, XLOPER* result, int count, XLOPER* arguments[]) noexcept;

/// Whether the function wizard of this Excel is open. `mainWindow` gives the low 16 bits of the handle of Excel's
/// main window; it is called only where there are windows to compare with.
bool functionWizardIsOpen(std::uint16_t (*mainWindow)());

} // namespace Ravlin::Platform
