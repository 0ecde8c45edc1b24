#pragma once

// The groups of the framework's own functions. They are registered in this order, before all others.

#include "rv/excel/declaration.hpp"
#include "rv/exception.hpp"
#include "rv/repository.hpp"

#include <string>
#include <vector>

namespace Ravlin {

enum class FunctionGroup {
    Enumerations = -9,
    Repository,
    Group,
    Logging,
    Object,
    Utilities,
    Range,
    Serialization,
    Properties
};

constexpr Category frameworkCategory(FunctionGroup group) {
    return {"rv", "Ravlin", static_cast<int>(group)};
}

using Texts = std::vector<std::string>;

/// The framework's refusal of an identifier, a name or a list that is omitted or empty.
[[noreturn]] inline void failNoneGiven() {
    fail("none given: it is omitted or empty");
}

/// Fails unless an object of identifier `id` is stored.
inline void requireStored(const std::string& id) {
    if (!Repository::instance().objectExists(id))
        fail("no object with ID '", id, "' is stored");
}

} // namespace Ravlin
