#pragma once

// Checks of what a cell gives an argument beyond what its kind refuses, declared with `checkedFromCells`. A failure is
// reported under the argument's name. What a file or a rebuild holds was taken when it was saved, and is not checked
// again.

#include <any>

namespace ZantorAddin::Checks {

/// A number above zero, such as an accuracy whose solver has no upper bound.
void positive(const std::any& value);
/// A number that is not negative.
void notNegative(const std::any& value);

/// The accuracy of a root search for a rate, a volatility or a standard deviation: positive and no coarser than a
/// basis point, beyond which the search stops about its first guess.
void searchAccuracy(const std::any& value);
/// The accuracy of a bootstrap, with its own bound.
void bootstrapAccuracy(const std::any& value);

[[noreturn]] void failZeroCount();

/// A count of at least one.
template <class Count>
void positiveCount(const std::any& value) {
    if (std::any_cast<Count>(value) == 0)
        failZeroCount();
}

/// A period from a start that may not lie before it: zero or longer.
void notNegativePeriod(const std::any& value);
/// A length or step: longer than zero.
void positivePeriod(const std::any& value);

[[noreturn]] void failEmpty();

/// A required list, which omitted would be empty. A matrix of numbers without a default needs none: its kind refuses
/// it empty.
template <class List>
void nonEmpty(const std::any& value) {
    if (std::any_cast<const List&>(value).empty())
        failEmpty();
}

} // namespace ZantorAddin::Checks
