#pragma once

// The groups of the framework's own functions. They are registered in this order, before all others.

#include "rv/excel/declaration.hpp"
#include "rv/exception.hpp"
#include "rv/group.hpp"
#include "rv/repository.hpp"
#include "rv/wrongclass.hpp"

#include <algorithm>
#include <any>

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

/// The rule of a file's or folder's name: an empty text names none, nor does one of blanks alone, which is an empty
/// cell's look.
inline void namesAPath(const std::any& value) {
    if (std::any_cast<const std::string&>(value).find_first_not_of(" \t") == std::string::npos)
        failNoneGiven();
}

/// Fails unless an object of identifier `id` is stored.
inline void requireStored(const std::string& id) {
    if (!Repository::instance().objectExists(id))
        throw UnknownObject(id);
}

/// The rule of an argument that is a list of identifiers of one object at least, each of which is stored. An empty
/// identifier names none, and is passed over where the list skips it.
inline void someStored(const std::any& value) {
    const auto& ids = std::any_cast<const Texts&>(value);
    if (std::ranges::all_of(ids, &std::string::empty))
        failNoneGiven();
    for (const std::string& id : ids)
        if (!id.empty())
            requireStored(id);
}

/// The rule of a list of identifiers of what an object is built on: one at least, each of an object that a book
/// entered afresh from the cells that stand could build (see `Repository::requireBuildable`).
inline void someBuildable(const std::any& value) {
    const auto& ids = std::any_cast<const Texts&>(value);
    if (std::ranges::all_of(ids, &std::string::empty))
        failNoneGiven();
    for (const std::string& id : ids)
        if (!id.empty())
            Repository::instance().requireBuildable(id);
}

/// The rule of a list of identifiers of objects to save, in which a group stands for its members: one at least, each
/// stored, and so each member of its groups, which a saved group may name though it is gone. An object that cannot be
/// built today is saved on its definition (see `Retrieval::Defined`).
inline void someStoredWithMembers(const std::any& value) {
    someStored(value);
    forEachObject(
        std::any_cast<const Texts&>(value), Expansion::Members, [](const auto&, const auto&) {}, Retrieval::Defined);
}

/// The rule of an argument that is the identifier of a stored object.
inline void storedOne(const std::any& value) {
    const auto& id = std::any_cast<const std::string&>(value);
    if (id.empty())
        failNoneGiven();
    requireStored(id);
}

} // namespace Ravlin
