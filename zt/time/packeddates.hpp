#pragma once

#include "zt/time/date.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Zantor {

/// Three dates in one word of 64 bits, losslessly: a date's serial number, at most that of 31 December 2199 and zero
/// for the null date, takes 17 bits. What keeps dates by the thousand, such as a coupon, holds them so in a third of
/// the room that three `Date`s take.
class PackedDates {
public:
    static constexpr int bitsPerDate = 17;
    static constexpr std::size_t count = 3;

    constexpr PackedDates() = default;
    constexpr PackedDates(Date first, Date second, Date third)
        : word_(bitsOf(first) | bitsOf(second) << bitsPerDate | bitsOf(third) << (2 * bitsPerDate)) {}

    /// The date at `position`, 0 to 2, as it was given.
    constexpr Date operator[](std::size_t position) const {
        // Every date that was given is a valid one or the null date, so it takes no check again.
        return std::bit_cast<Date>(static_cast<Integer>((word_ >> (position * bitsPerDate)) & mask));
    }

private:
    static_assert(Date::maxSerial < (1 << bitsPerDate) && Date::minSerial > 0,
                  "a date's serial number, and zero for the null date, fit in its bits");
    static_assert(count * bitsPerDate <= 64, "the dates fit in one word");
    static_assert(sizeof(Date) == sizeof(Integer) && std::is_trivially_copyable_v<Date>,
                  "a date is its serial number alone");

    static constexpr std::uint64_t mask = (std::uint64_t{1} << bitsPerDate) - 1;

    static constexpr std::uint64_t bitsOf(Date date) { return static_cast<std::uint64_t>(date.serialNumber()); }

    std::uint64_t word_ = 0;
};

} // namespace Zantor
