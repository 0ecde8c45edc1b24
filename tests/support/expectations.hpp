#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace Testing {

/// Succeeds when `action` throws a standard exception whose text contains `fragment`.
template <class Action>
::testing::AssertionResult failsWith(Action&& action, const std::string& fragment) {
    try {
        action();
    } catch (const std::exception& e) {
        if (std::string(e.what()).find(fragment) != std::string::npos)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "failed with \"" << e.what() << "\", not \"" << fragment << '"';
    }
    return ::testing::AssertionFailure() << "did not fail; expected \"" << fragment << '"';
}

/// `text` with the first `from` at or after `start` replaced with `to`; a failure, and `text` as it was, where there is
/// none.
inline std::string replaced(std::string text, const std::string& from, const std::string& to, std::size_t start = 0) {
    const std::size_t at = text.find(from, start);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

/// Whether every test must run here, as where the project's own checks run (`ZANTOR_EVERY_TEST_RUNS` set to anything
/// but 0).
inline bool everyTestMustRun() {
    const char* const value = std::getenv("ZANTOR_EVERY_TEST_RUNS");
    return value && *value && std::string_view(value) != "0";
}

} // namespace Testing

/// Expects `expression` to throw with a message that contains `fragment`.
#define EXPECT_FAILS(expression, fragment) EXPECT_TRUE(::Testing::failsWith([&] { (void)(expression); }, fragment))

/// Skips a test that needs what the machine lacks (the superuser's rights, a file system that keeps attributes, a
/// processor's instructions), which can show nothing there, saying why; where every test must run, the lack is a
/// failure, so that a way that no test tried never passes for one that was tried.
#define SKIP_FOR_WANT_OF(reason)                                                                                       \
    do {                                                                                                               \
        if (::Testing::everyTestMustRun())                                                                             \
            FAIL() << "this machine cannot run the test: " << reason;                                                  \
        GTEST_SKIP() << reason;                                                                                        \
    } while (false)
