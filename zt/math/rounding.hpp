#pragma once

#include "zt/types.hpp"

namespace Zantor {

/// Rounds to a number of decimal places. It works on the binary value: 1.005 lies just below the tie and gives 1.00.
class Rounding {
public:
    enum Type : Integer {
        NoRounding,
        AwayFromZero,
        TowardZero,
        Nearest,           ///< Away from zero when the dropped fraction is at least `digit`/10.
        NearestIfPositive, ///< Negative values are truncated.
        NearestIfNegative  ///< Positive values are truncated.
    };

    /// Leaves every value as it is.
    constexpr Rounding() = default;
    /// A negative `precision` rounds to tens, hundreds and so on.
    constexpr explicit Rounding(Integer precision, Type type = Nearest, Integer digit = 5)
        : precision_(precision), type_(type), digit_(digit) {}

    Real operator()(Real value) const;

    Integer precision() const { return precision_; }
    Type type() const { return type_; }
    Integer digit() const { return digit_; }

private:
    bool roundsUp(Real droppedFraction, bool negative) const;

    Integer precision_ = 0;
    Type type_ = NoRounding;
    Integer digit_ = 5;
};

} // namespace Zantor
