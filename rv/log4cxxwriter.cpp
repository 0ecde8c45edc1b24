#ifdef ZANTOR_LOG4CXX

#include "rv/logwriter.hpp"

#include <log4cxx/helpers/writer.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>
#include <log4cxx/writerappender.h>

namespace Ravlin {

namespace {

log4cxx::LevelPtr levelNumbered(int level) {
    using log4cxx::Level;
    static constexpr int codes[] = {Level::OFF_INT,  Level::FATAL_INT, Level::ERROR_INT,
                                    Level::WARN_INT, Level::INFO_INT,  Level::DEBUG_INT};
    return Level::toLevel(codes[level]);
}

/// Takes the place of log4cxx's own file appender, which does not throw when it cannot open its file, and which
/// turns the characters that the C locale lacks into question marks, in the file's name as in the messages.
class FileOutput : public log4cxx::helpers::Writer {
public:
    explicit FileOutput(std::ofstream file) : stream_(std::move(file)) {}

    void write(const log4cxx::LogString& text, log4cxx::helpers::Pool&) override {
        stream_.clear();
        stream_ << std::string(text.begin(), text.end());
    }
    void flush(log4cxx::helpers::Pool&) override { stream_.flush(); }
    void close(log4cxx::helpers::Pool&) override { stream_.close(); }

private:
    std::ofstream stream_;
};

/// Writes through the root logger, and leaves alone the appenders that log4cxx's own configuration gave it.
class Log4cxxWriter : public LogWriter {
public:
    Log4cxxWriter() { root_->setLevel(log4cxx::Level::getOff()); }

    // log4cxx may stay in the process after the add-in has been unloaded, and must then hold nothing of it.
    ~Log4cxxWriter() override { detach(); }

    void setFile(std::ofstream file) override {
        auto appender = std::make_shared<log4cxx::WriterAppender>();
        appender->setLayout(std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%p - %m\r\n")));
        appender->setWriter(std::make_shared<FileOutput>(std::move(file)));

        detach();
        appender_ = std::move(appender);
        root_->addAppender(appender_);
    }

    void write(const std::string& message, int level) override {
        root_->logLS(levelNumbered(level), log4cxx::LogString(message.begin(), message.end()), LOG4CXX_LOCATION);
    }

    void setThreshold(int level) override { root_->setLevel(levelNumbered(level)); }

private:
    void detach() {
        if (appender_)
            root_->removeAppender(appender_);
    }

    log4cxx::LoggerPtr root_ = log4cxx::Logger::getRootLogger();
    log4cxx::AppenderPtr appender_;
};

} // namespace

std::unique_ptr<LogWriter> makeLogWriter() {
    return std::make_unique<Log4cxxWriter>();
}

} // namespace Ravlin

#endif
