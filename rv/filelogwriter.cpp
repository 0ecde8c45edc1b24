#ifndef ZANTOR_LOG4CXX

#include "rv/logwriter.hpp"

namespace Ravlin {

namespace {

class FileLogWriter : public LogWriter {
public:
    void setFile(std::ofstream file) override { stream_ = std::move(file); }

    void write(const std::string& message, int level) override {
        static constexpr const char* names[] = {"OFF", "FATAL", "ERROR", "WARN", "INFO", "DEBUG"};
        stream_.clear(); // A disk that was full need not be so for ever.
        stream_ << names[level] << " - " << message << "\r\n" << std::flush;
    }

private:
    std::ofstream stream_;
};

} // namespace

std::unique_ptr<LogWriter> makeLogWriter() {
    return std::make_unique<FileLogWriter>();
}

} // namespace Ravlin

#endif
