#include "rv/excel/functions/categories.hpp"
#include "rv/logger.hpp"

namespace Ravlin {

namespace {

constexpr Category category = frameworkCategory(FunctionGroup::Logging);

constexpr auto level =
    arg<std::int32_t>("LogLevel", "threshold for log messages. Default value = 4.").byDefault(logLevelInfo);

} // namespace

RV_FUNCTION(rvLogFile) = function("get log file.", [] { return logFile(); });

RV_FUNCTION(rvLogLevel) = function("get log level.", [] { return logLevel(); });

RV_FUNCTION(rvLogSetFile) = function("begin logging to named file.",
    arg<std::string>("LogFileName", "path and name of log file."),
    level,
    &logSetFile).skippedByWizard();

RV_FUNCTION(rvLogSetLevel) = function("set threshold for log messages.",
    arg<std::int32_t>("LogLevel", "threshold for log messages."),
    &logSetLevel);

RV_FUNCTION(rvLogWriteMessage) = function("log a message.",
    arg<std::string>("LogMessage", "message to be logged."),
    level,
    &logWriteMessage);

} // namespace Ravlin
