#pragma once

// The log: silent until a file is set, then one line per message, the level's name, " - " and the message.
// Levels are 0 off, 1 fatal, 2 error, 3 warning, 4 information and 5 debug.

#include <string>

namespace Ravlin {

inline constexpr int logLevelError = 2, logLevelWarning = 3, logLevelInfo = 4;

/// Fails unless `level` is one of the levels, from 0 to 5.
void checkLogLevel(int level);

/// Appends to `file` from now on and returns its name. A bad level or folder fails and changes nothing.
std::string logSetFile(const std::string& file, int level);
std::string logFile();

/// Sets the threshold: messages of this level or a lower number are written.
void logSetLevel(int level);
int logLevel();

/// Never fails; a level outside 1 to 5 writes nothing.
void logWriteMessage(const std::string& message, int level) noexcept;

} // namespace Ravlin
