/*
 * Keeps one shared log state, made of a back end, a file name and a threshold, behind free
 * functions that forward to it. Messages are filtered by level before the back end sees them. A
 * new file or level is checked first and recorded last, once the back end has taken it.
 */
#include "rv/logger.hpp"

#include "rv/codepage.hpp"
#include "rv/exception.hpp"
#include "rv/logwriter.hpp"

namespace Ravlin {

namespace {

constexpr int levelOff = 0, levelDebug = 5;

class Logger {
public:
    // Built on first use; if the constructor throws, the next call tries again.
    static Logger& instance() {
        static Logger logger;
        return logger;
    }

    const std::string& file() const { return file_; }
    int level() const { return level_; }

    void setFile(const std::string& file, int level) {
        const std::filesystem::path path = pathFromText(file);
        std::error_code ignored;
        // A bare name such as `a.log` has no parent path and skips this test, which an empty path
        // would fail.
        if (path.has_parent_path() && !exists(path.parent_path(), ignored))
            fail("Invalid parent path : ", file);
        // Checked before the stream opens, since opening to append creates a missing file.
        checkLogLevel(level);

        try {
            std::ofstream stream(path, std::ios::app | std::ios::binary);
            if (!stream)
                fail("cannot open ", file);
            writer_->setFile(std::move(stream));
        } catch (const std::exception& e) {
            fail("unable to set logfile: ", e.what());
        }
        file_ = file;
        setLevel(level);
    }

    void setLevel(int level) {
        checkLogLevel(level);
        writer_->setThreshold(level);
        level_ = level;
    }

    void writeMessage(const std::string& message, int level) {
        // With a threshold of 3, levels 1 to 3 pass and 4 is dropped.
        if (level > levelOff && level <= level_)
            writer_->write(message, level);
    }

private:
    Logger() {
        try {
            writer_ = makeLogWriter();
        } catch (const std::exception& e) {
            fail("Logger::Logger: error initializing: ", e.what());
        }
    }

    std::unique_ptr<LogWriter> writer_;
    std::string file_;
    int level_ = levelOff;
};

} // namespace

void checkLogLevel(int level) {
    if (level < levelOff || level > levelDebug)
        fail(level, " is no log level: it must be from 0 (off) to 5 (debug)");
}

std::string logSetFile(const std::string& file, int level) {
    Logger::instance().setFile(file, level);
    return file;
}

std::string logFile() {
    return Logger::instance().file();
}

void logSetLevel(int level) {
    Logger::instance().setLevel(level);
}

int logLevel() {
    return Logger::instance().level();
}

void logWriteMessage(const std::string& message, int level) noexcept {
    // `instance()` belongs inside the `try`: the first call builds the logger, and an exception
    // that left a `noexcept` function would end the process.
    try {
        Logger::instance().writeMessage(message, level);
    } catch (...) {
        // The log is where failures are reported, so its own have nowhere to go.
    }
}

} // namespace Ravlin
