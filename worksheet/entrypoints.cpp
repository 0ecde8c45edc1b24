// The four functions through which Excel drives the add-in. No exception leaves them.

#include "rv/enumerations.hpp"
#include "rv/excel/platform.hpp"
#include "rv/excel/registration.hpp"
#include "rv/excel/repositoryxl.hpp"
#include "rv/excel/results.hpp"
#include "rv/version.hpp"
#include "zt/settings.hpp"
#include "zto/enumerations.hpp"
#include "zto/serializationfactory.hpp"

using namespace Ravlin;

namespace {

/// Builds the process-wide objects once. They outlive `xlAutoClose`, for Excel may open the add-in again.
void constructAddinStatics() {
    // Objects that are still stored when the process ends may look at the date as they go, so it must outlive them.
    Zantor::Settings::instance();
    static RepositoryXL repository;
    static EnumTypeRegistry types;
    static EnumClassRegistry classes;
    static EnumPairRegistry pairs;
    static ZantorAddin::SerializationFactory factory;
}

/// Runs `steps` with the add-in's file name. A failure is shown to the user, after `failureText`.
int runEntryPoint(const char* failureText, void (*steps)(const XLOPER& dllName)) noexcept {
    try {
        constructAddinStatics();
        steps(ExcelOwnedValue(xlGetName));
        return 1;
    } catch (const std::exception& e) {
        const TempValue message(failureText + std::string(e.what()));
        tryCallExcel(xlcAlert, nullptr, {message});
    } catch (...) {
    }
    return 0;
}

} // namespace

RV_EXPORT int xlAutoOpen() {
    return runEntryPoint("Error loading ZantorXL: ", [](const XLOPER& dllName) {
        RepositoryXL::instance().configure(Configuration::askExcel());
        registerFunctions(dllName);
        ZantorAddin::initializeAddin();
    });
}

RV_EXPORT int xlAutoClose() {
    return runEntryPoint("Error unloading ZantorXL: ", [](const XLOPER& dllName) {
        unregisterFunctions(dllName);
        ZantorAddin::shutdownAddin();
        RepositoryXL::instance().clear();
    });
}

RV_EXPORT void xlAutoFree(XLOPER* value) {
    freeOper(value);
}

RV_EXPORT XLOPER* xlAddInManagerInfo(XLOPER* action) {
    constexpr int askingForName = 1;
    static XLOPER answer;
    errorToOper(xlerrValue, answer);
    try {
        if (coerce(*action, xltypeInt).value.integer == askingForName)
            scalarToOper(std::string("ZantorAddin ") + version, answer);
    } catch (...) {
    }
    return &answer;
}
