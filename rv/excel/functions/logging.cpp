/*
 * Lets a worksheet read and set the log's file and threshold and write messages to it. The
 * functions pass straight to the logger, which holds the state; what is added here is the checking
 * of arguments and the wording of a refusal.
 */
#include "rv/excel/functions/categories.hpp"
#include "rv/logger.hpp"

namespace Ravlin {

namespace {

constexpr Category category = frameworkCategory(FunctionGroup::Logging);

// Shared by two functions: `rvLogSetFile` adds the threshold's rule to it, while
// `rvLogWriteMessage` takes it without one.
constexpr auto level =
    arg<std::int32_t>("LogLevel", "threshold for log messages. Default value = 4.").byDefault(logLevelInfo);

/// A threshold that the log takes; a message's own level may be any, and one outside them writes nothing.
void aLogLevel(const std::any& value) {
    checkLogLevel(std::any_cast<std::int32_t>(value));
}

} // namespace

RV_FUNCTION(rvLogFile) = function("get log file.", [] { return logFile(); });

RV_FUNCTION(rvLogLevel) = function("get log level.", [] { return logLevel(); });

// Skipped by the wizard, since evaluating a half-typed formula would otherwise switch the log to
// whatever path stands there so far.
RV_FUNCTION(rvLogSetFile) = function("begin logging to named file.",
    arg<std::string>("LogFileName", "path and name of log file.").checkedBy(&namesAPath),
    level.checkedBy(&aLogLevel),
    [](const std::string& file, std::int32_t threshold) {
        // The threshold has its own rule above, so a failure at this point is reported against the
        // file name.
        try {
            return logSetFile(file, threshold);
        } catch (const std::exception& e) {
            fail("argument 'LogFileName': ", e.what());
        }
    }).skippedByWizard();

// Declares its own argument instead of using `level`, whose default would turn an omitted
// threshold into a silent reset.
RV_FUNCTION(rvLogSetLevel) = function("set threshold for log messages.",
    arg<std::int32_t>("LogLevel", "threshold for log messages.").checkedBy(&aLogLevel),
    &logSetLevel);

RV_FUNCTION(rvLogWriteMessage) = function("log a message.",
    arg<std::string>("LogMessage", "message to be logged."),
    level,
    &logWriteMessage);

} // namespace Ravlin
