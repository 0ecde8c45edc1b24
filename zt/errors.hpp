#pragma once

#include <cstddef>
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

/// A position at or past the end of what it counts, such as the index of a rate among a model's rates, whose text says
/// it in the library's words. `index` is the position, counted from 0, and `count` the number of positions, which
/// `counted` names: "the number of rates".
class IndexOutOfRange : public Error {
public:
    IndexOutOfRange(const std::string& text, std::size_t index, std::size_t count, const char* counted)
        : Error(text), index_(index), count_(count), counted_(counted) {}

    std::size_t index() const { return index_; }
    std::size_t count() const { return count_; }
    const char* counted() const { return counted_; }

private:
    std::size_t index_, count_;
    const char* counted_;
};

/// A value that a model cannot take, such as a strike not above zero in a lognormal expansion, which takes its
/// logarithm: a question at that value fails, where the model answers at others.
class OutsideTheModel : public Error {
public:
    using Error::Error;
};

namespace detail {

/// Collects the message of a failed check, in the classic locale. Out of line, so that a check adds little code.
class Failure {
public:
    [[gnu::cold]] Failure();
    ~Failure();

    std::ostream& stream();
    [[noreturn]] void raise() const;
    /// Raises the message as an `IndexOutOfRange`.
    [[noreturn]] void raiseIndex(std::size_t index, std::size_t count, const char* counted) const;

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

/// Fails with `Zantor::IndexOutOfRange` unless `index` is below `count`, which `counted` names, as in "the number of
/// rates". The message is evaluated only on failure.
#define ZT_REQUIRE_INDEX(index, count, counted, message)                                                               \
    do {                                                                                                               \
        if (!((index) < (count))) [[unlikely]] {                                                                       \
            ::Zantor::detail::Failure ztFailure;                                                                       \
            ztFailure.stream() << message;                                                                             \
            ztFailure.raiseIndex(index, count, counted);                                                               \
        }                                                                                                              \
    } while (false)

/// Fails unless `condition` holds. The message is evaluated only on failure.
#define ZT_REQUIRE(condition, message)                                                                                 \
    do {                                                                                                               \
        if (!(condition)) [[unlikely]]                                                                                 \
            ZT_FAIL(message);                                                                                          \
    } while (false)
