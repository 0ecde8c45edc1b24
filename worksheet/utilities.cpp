/*
 * Answers questions about the build: version texts, compiler and run-time settings, and how many
 * analytics functions are registered. The texts are fixed when the code is compiled, while the
 * count is taken from the registry at each evaluation.
 */
#include "rv/version.hpp"
#include "worksheet/declaration.hpp"

#include <boost/config.hpp>

#include <algorithm>

namespace ZantorAddin {

ZT_CATEGORY(utilities, financial);

namespace {

// Only ztVersion returns this literal. The other two version functions read Ravlin::version, so
// changing one leaves the other as it was.
constexpr const char* libraryVersion = "1.4.1";

// The Windows add-in is one file that carries its run-time library with it.
#ifdef _WIN32
constexpr const char* runtimeLibrary = "Multithreaded Static Runtime library";
#else
constexpr const char* runtimeLibrary = "Multithreaded Dynamic Runtime library";
#endif

#ifdef NDEBUG
constexpr const char* configuration = "Release Configuration";
#else
constexpr const char* configuration = "Debug Configuration";
#endif

string addinVersion(bool verbose) {
    const string name = string("ZantorXL ") + Ravlin::version;
    if (!verbose)
        return name;
    // The date and time are those at which this source was compiled, so a build that does not
    // recompile it keeps the earlier stamp.
    return Ravlin::concatenate({name, BOOST_COMPILER, runtimeLibrary, configuration, __DATE__ " " __TIME__}, " - ");
}

/// The framework's own functions do not count.
Size functionCount() {
    // The prefix test is case-sensitive and includes the functions of this category,
    // ztFunctionCount among them.
    return std::ranges::count_if(Ravlin::WorksheetFunction::all(), [](const Ravlin::WorksheetFunction* entry) {
        return std::string_view(entry->name()).starts_with("zt");
    });
}

} // namespace

ZT_FUNCTION(ztVersion) = function("returns the version number of Zantor.",
    [] { return string(libraryVersion); });

ZT_FUNCTION(ztAddinVersion) = function("returns the version number of ZantorAddin (a.k.a ZantorObject).",
    [] { return string(Ravlin::version); });

ZT_FUNCTION(ztxlVersion) = function("returns the version number of ZantorXL.",
    arg<bool>("Verbose", "TRUE to get the verbose version string. Default value = false.").byDefault(false),
    &addinVersion);

ZT_FUNCTION(ztFunctionCount) = function(
    "returns the number of the analytics functions in this Addin, whose names begin with zt.",
    &functionCount).ignoringTrigger().anonymous();

} // namespace ZantorAddin
