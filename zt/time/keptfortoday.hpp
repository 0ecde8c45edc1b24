#pragma once

#include "zt/settings.hpp"
#include "zt/time/calendar.hpp"

#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

namespace Zantor {

/// A value worked out from the evaluation date on the calendars as they are, kept for as long as both stay: it no
/// longer holds once the evaluation date has moved or any calendar's holidays have been edited, though neither need
/// notify its keeper. Every cache of dates counted from today keeps them in one, so that none misses either move.
/// Without a value (`std::monostate`), it keeps only whether what its owner laid out elsewhere still holds.
template <class T = std::monostate>
class KeptForToday {
public:
    /// The value, if one is kept and still holds.
    const T* find() const { return holds() ? &value_ : nullptr; }

    /// Keeps `value` for today on the calendars as they are now.
    const T& keep(T value) {
        value_ = std::move(value);
        stamp();
        return value_;
    }

    /// The value, made first by `make()` (which may also return nothing, for `std::monostate`) where none holds.
    /// Should `make` fail, nothing is kept, and the next call makes it again.
    template <class Make>
    const T& get(Make&& make) {
        if (!holds()) [[unlikely]] {
            forget();
            if constexpr (std::is_void_v<std::invoke_result_t<Make&>>)
                make();
            else
                value_ = make();
            stamp();
        }
        return value_;
    }

    /// Keeps nothing: the next question makes the value again.
    void forget() { date_ = Date(); }

private:
    bool holds() const { return !date_.isNull() && date_ == evaluationDate() && edits_ == Calendar::editCount(); }
    void stamp() {
        date_ = evaluationDate();
        edits_ = Calendar::editCount();
    }

    [[no_unique_address]] T value_{};
    Date date_;               ///< The evaluation date for which the value was worked out, null while none is kept,
    std::uint64_t edits_ = 0; ///< and the holiday edits that it knows of.
};

} // namespace Zantor
