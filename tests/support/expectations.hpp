#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>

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

} // namespace Testing

/// Expects `expression` to throw with a message that contains `fragment`.
#define EXPECT_FAILS(expression, fragment) EXPECT_TRUE(::Testing::failsWith([&] { (void)(expression); }, fragment))
