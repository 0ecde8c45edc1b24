#pragma once

#include <fstream>
#include <memory>
#include <string>

namespace Ravlin {

/// The back end of the log. Levels are those of "rv/logger.hpp" and have been checked. Failures are exceptions.
class LogWriter {
public:
    virtual ~LogWriter() = default;

    /// Writes to the open `file` from now on, and closes the previous one.
    virtual void setFile(std::ofstream file) = 0;

    /// Writes the level's name, " - ", the message, a carriage return and a line feed, and flushes them.
    virtual void write(const std::string& message, int level) = 0;

    /// For a back end that others write to as well; `write` receives only messages within the threshold.
    virtual void setThreshold(int) {}
};

/// A writer over log4cxx where the build has that library, and over a plain file where it has not.
std::unique_ptr<LogWriter> makeLogWriter();

} // namespace Ravlin
