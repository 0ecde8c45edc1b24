#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Testing {

/// An empty folder of the running test's own, removed with all in it.
class ScratchFolder {
public:
    ScratchFolder() {
        remove_all(path_);
        create_directories(path_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() { remove_all(path_); }

    /// Relative, so that it fits a cell wherever the build lies.
    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    std::string contents(const std::string& name) const {
        std::ifstream stream(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), {}};
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }

private:
    static std::string nameOfTest() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("scratch.") + test->test_suite_name() + "." + test->name();
        std::erase(name, '/');
        return name;
    }

    std::filesystem::path path_ = nameOfTest();
};

} // namespace Testing
