#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

namespace Ravlin {

/// The framework's exception. Its text is the whole report.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A setting recorded in a file in a form that no save writes, such as a blank between the pricers of a leg: where a
/// setting on an object that is absent is left unset, so that the object fails naming it when asked, this one fails
/// the load.
class SpoiledRecord : public Exception {
public:
    using Exception::Exception;
};

namespace detail {

template <class Piece>
void appendPiece(std::string& message, const Piece& piece) {
    if constexpr (std::is_integral_v<Piece>)
        message += std::to_string(piece);
    else
        message += piece;
}

} // namespace detail

/// Throws an `Exception` whose text is the pieces (texts and integers) joined.
template <class... Pieces>
[[noreturn, gnu::cold]] void fail(const Pieces&... pieces) {
    std::string message;
    (detail::appendPiece(message, pieces), ...);
    throw Exception(message);
}

} // namespace Ravlin
