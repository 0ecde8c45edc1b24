#pragma once

// What the function pages in docs/functions say of each argument, for the tests that hold the add-in to its pages.

#include <optional>
#include <string>
#include <vector>

namespace Testing {

/// An argument's row on its function's page.
struct ArgumentRow {
    std::string function, argument;
    /// What it takes, such as "a number" or "a list of dates: …".
    std::string takes;
    /// What it means, and where the page says so, what leaving it out does ("Omitted: …") and the texts that it
    /// accepts ("Accepts …").
    std::string meaning;
};

/// Every argument's row, page after page in the order of their names, and on each page in its order.
const std::vector<ArgumentRow>& argumentRows();

/// The texts that a row offers, in its order, with the row's meaning before "Accepts".
struct AcceptedTexts {
    std::string meaning;
    std::vector<std::string> texts;
};

/// What the row says that the argument accepts: a list of its own, or one of the pages' lists of texts, with one
/// more text or not; none where it offers no texts.
std::optional<AcceptedTexts> acceptedTexts(const ArgumentRow& row);

} // namespace Testing
