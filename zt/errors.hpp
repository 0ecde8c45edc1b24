#pragma once

#include <iosfwd>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace Zantor {

/// The library's exception. Its text is what the user reads for the cell, with nothing added.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

/// Collects the message of a failed check, in the classic locale. Out of line, so that a check adds little code.
class Failure {
public:
    [[gnu::cold]] Failure();
    ~Failure();

    std::ostream& stream();
    [[noreturn]] void raise() const;

private:
    std::unique_ptr<std::ostringstream> text_;
};

} // namespace detail
} // namespace Zantor

/// Throws `Zantor::Error`; `message` is a chain of stream insertions: `ZT_FAIL("unknown rule " << rule)`.
#define ZT_FAIL(message)                                                                                               \
    do {                                                                                                               \
        ::Zantor::detail::Failure ztFailure;                                                                           \
        ztFailure.stream() << message;                                                                                 \
        ztFailure.raise();                                                                                             \
    } while (false)

/// Fails unless `condition` holds. The message is evaluated only on failure.
#define ZT_REQUIRE(condition, message)                                                                                 \
    do {                                                                                                               \
        if (!(condition)) [[unlikely]]                                                                                 \
            ZT_FAIL(message);                                                                                          \
    } while (false)
