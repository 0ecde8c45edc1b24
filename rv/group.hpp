#pragma once

// The framework's own two stored classes, and lists of objects in which a group stands for its members.

#include "rv/object.hpp"

#include <functional>
#include <string>
#include <vector>

namespace Ravlin {

/// A named list of identifiers, which may be groups themselves. Made in a cell, it names only stored objects that a
/// book entered afresh could build; loaded, it may name objects that are no longer there.
class Group : public Object {
public:
    explicit Group(std::vector<std::string> objectIDs);

    const std::vector<std::string>& objectIDs() const { return objectIDs_; }

private:
    std::vector<std::string> objectIDs_;
};

/// A named block of numbers, read through its "Values" property.
class Range : public Object {};

enum class Expansion {
    Members,          ///< A group is replaced by its members.
    LibraryMembers,   ///< The same, for a list of library objects.
    MembersAndGroups, ///< A group follows its members.
};

/// How a listed object is taken from the repository.
enum class Retrieval {
    Answering, ///< As a question takes it: rebuilt where it is dirty, failing where it cannot be.
    Defined,   ///< As a save writes it: rebuilt where it can be, else as last built, on the definition that stands.
};

/// Retrieves the listed objects in order, skipping empty identifiers and expanding groups up to ten levels deep: an
/// identifier that names nothing, a group's member among them, fails as `UnknownObject`.
void forEachObject(const std::vector<std::string>& ids, Expansion expansion,
                   const std::function<void(const std::string& id, const boost::shared_ptr<Object>&)>& visit,
                   Retrieval retrieval = Retrieval::Answering);

[[noreturn]] void failListElement(const std::string& id, const std::string& wanted);

/// The listed objects, each of which must be a `T`.
template <class T>
std::vector<boost::shared_ptr<T>> getObjectVector(const std::vector<std::string>& ids,
                                                  Expansion expansion = Expansion::Members,
                                                  Retrieval retrieval = Retrieval::Answering) {
    std::vector<boost::shared_ptr<T>> objects;
    forEachObject(
        ids, expansion,
        [&](const std::string& id, const boost::shared_ptr<Object>& object) {
            if (!objects.emplace_back(boost::dynamic_pointer_cast<T>(object)))
                failListElement(id, typeName<T>());
        },
        retrieval);
    return objects;
}

/// The library objects, as `L`, of the listed objects, each of which must be a `T`.
template <class T, class L = typename T::Library>
std::vector<boost::shared_ptr<L>> getLibraryObjectVector(const std::vector<std::string>& ids) {
    std::vector<boost::shared_ptr<L>> objects;
    for (const auto& object : getObjectVector<T>(ids, Expansion::LibraryMembers))
        objects.push_back(object->template getLibraryObject<L>());
    return objects;
}

} // namespace Ravlin
