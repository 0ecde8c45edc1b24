#include "rv/excel/platform.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace Ravlin::Platform {

#ifdef _WIN32

namespace {

Excel4vFunction findCallback() {
    // Excel has loaded the library already; loading one by name could pick up a stranger's file.
    const HMODULE library = GetModuleHandleA("XLCall32.dll");
    if (!library)
        return nullptr;
    return reinterpret_cast<Excel4vFunction>(reinterpret_cast<void*>(GetProcAddress(library, "Excel4v")));
}

struct WizardSearch {
    std::uint16_t mainWindow;
    bool found = false;
};

BOOL CALLBACK lookForWizard(HWND window, LPARAM parameter) {
    // The buffer's size cuts off the version number that follows this name.
    constexpr char dialogClass[] = "bosa_sdm_XL";
    char className[sizeof dialogClass] = {};
    GetClassNameA(window, className, sizeof className);

    auto& search = *reinterpret_cast<WizardSearch*>(parameter);
    search.found = _stricmp(className, dialogClass) == 0 &&
                   LOWORD(reinterpret_cast<std::uintptr_t>(GetParent(window))) == search.mainWindow;
    return !search.found;
}

} // namespace

bool functionWizardIsOpen(std::uint16_t (*mainWindow)()) {
    static const std::uint16_t window = mainWindow();
    WizardSearch search{window};
    EnumWindows(lookForWizard, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

#else

namespace {

Excel4vFunction findCallback() {
    return reinterpret_cast<Excel4vFunction>(dlsym(RTLD_DEFAULT, "Excel4v"));
}

} // namespace

bool functionWizardIsOpen(std::uint16_t (*)()) {
    // There are no windows to look at, so a program that imitates the wizard exports this function.
    static const auto hook = reinterpret_cast<bool (*)()>(dlsym(RTLD_DEFAULT, "RavlinFunctionWizardIsOpen"));
    return hook && hook();
}

#endif

int callBack(int function, XLOPER* result, int count, XLOPER* arguments[]) noexcept {
    static Excel4vFunction excel = nullptr;
    if (!excel)
        excel = findCallback();
    return excel ? excel(function, result, count, arguments) : xlretFailed;
}

} // namespace Ravlin::Platform
