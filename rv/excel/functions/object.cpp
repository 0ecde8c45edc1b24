/*
 * Answers questions about stored objects, mostly for a whole list of identifiers at once.
 * `queryEach` joins a checked list argument to a query for one identifier, and `eachAnswered` runs
 * that query down the list. What concerns the calling cell, as well as the update counter, is
 * asked of `RepositoryXL`; the rest comes from `Repository`, often through `inspect`.
 */
#include "rv/excel/functions/categories.hpp"
#include "rv/excel/repositoryxl.hpp"
#include "rv/objectwrapper.hpp"

namespace Ravlin {

namespace {

constexpr Category category = frameworkCategory(FunctionGroup::Object);

/// The answers to one question for each of a list of identifiers, in its order.
template <class Query>
auto eachAnswered(Query query) {
    // The query is captured by copy, because the returned body runs long after the declaration
    // that made it.
    return [query](const Texts& list) {
        // `decltype` does not evaluate its operand, so `front` is not called and an empty list is
        // no problem here. The query must return a value, as a vector cannot hold references.
        std::vector<decltype(query(list.front()))> answers;
        // Answers match the list by position and repeats are kept: "a", "b", "a" gives three
        // answers. An exception for one identifier abandons the whole answer.
        for (const std::string& id : list)
            answers.push_back(query(id));
        return answers;
    };
}

/// A function that answers one question for each of a list of identifiers of stored objects.
template <class Query>
Function queryEach(const char* help, const TypedArgument<Texts>& ids, Query query) {
    // The list is marked as naming objects here, so the declarations below need only give its
    // name, help and rule.
    return function(help, ids.namingObjects(), eachAnswered(query));
}

// Returns a reference to the wrapper, not a copy; the queries below read from it at once and keep
// nothing of it.
const ObjectWrapper& inspect(const std::string& id) {
    return Repository::instance().inspect(id);
}

/// A list of identifiers, of one at least.
void given(const std::any& value) {
    // Only a list without entries is refused. One empty identifier passes, unlike under
    // `someStored`, so that `rvObjectExists` can answer false for it.
    if (std::any_cast<const Texts&>(value).empty())
        failNoneGiven();
}

} // namespace

RV_FUNCTION(rvObjectCallerAddress) = queryEach("retrieve address of cell in which object resides.",
    arg<Texts>("ObjectId", "ID of object to be queried.").checkedBy(&someStored),
    [](const std::string& id) { return RepositoryXL::instance().callerAddress(id); });

RV_FUNCTION(rvObjectCallerKey) = queryEach(
    "retrieve unique ID of the CallingRange object associated with the cell in which object resides.",
    arg<Texts>("ObjectId", "ID of object to be queried.").checkedBy(&someStored),
    [](const std::string& id) { return RepositoryXL::instance().callerKey(id); });

// The lambda's deduced return type is a plain value, so the name is copied out of the object's
// properties.
RV_FUNCTION(rvObjectClassName) = queryEach("get the object class name",
    arg<Texts>("ObjectID", "Object ID name.").checkedBy(&someStored),
    [](const std::string& id) { return inspect(id).object()->properties()->className(); });

RV_FUNCTION(rvObjectCreationTime) = queryEach(
    "The time at which the Object was initially created, return the time of initing object.",
    arg<Texts>("ObjectID", "object ID.").checkedBy(&someStored),
    [](const std::string& id) { return toDaySerial(inspect(id).creationTime()); });

// A blank or an empty identifier names no stored object.
RV_FUNCTION(rvObjectExists) = function("list the IDs of objects in repository matching regex.",
    arg<Texts>("ObjectID", "Object ID name.").keepingBlanks().checkedBy(&given),
    eachAnswered([](const std::string& id) { return Repository::instance().objectExists(id); }));

RV_FUNCTION(rvObjectIsOrphan) = queryEach("get the object property orphan ",
    arg<Texts>("ObjectId", "Object ID name.").checkedBy(&someStored),
    [](const std::string& id) { return RepositoryXL::instance().isOrphan(id); });

// Permanence is a property of the object itself, reached through its wrapper, whereas the times
// are kept by the wrapper.
RV_FUNCTION(rvObjectIsPermanent) = queryEach("get the object property permanent",
    arg<Texts>("ObjectID", "Object ID name.").checkedBy(&someStored),
    [](const std::string& id) { return inspect(id).object()->permanent(); });

// Takes a single identifier because its answer is already a list; through `queryEach` it would
// become a list of lists.
RV_FUNCTION(rvObjectPrecedentIDs) = function("A list of the Object's precedent Objects, return the object's list.",
    arg<std::string>("ObjectID", "object ID.").checkedBy(&storedOne),
    [](const std::string& id) { return Repository::instance().precedentIDs(id); });

RV_FUNCTION(rvObjectUpdateCounter) = queryEach("get the object property update counter",
    arg<Texts>("ObjectID", "Object ID name.").checkedBy(&someStored),
    [](const std::string& id) { return RepositoryXL::instance().updateCounter(id); });

// Reads the wrapper's update time, where `rvObjectCreationTime` reads its creation time; both are
// converted to a day serial in the same way.
RV_FUNCTION(rvObjectUpdateTime) = queryEach(
    "The time at which the Object was last recreated, return the last udate time.",
    arg<Texts>("ObjectID", "object ID.").checkedBy(&someStored),
    [](const std::string& id) { return toDaySerial(inspect(id).updateTime()); });

} // namespace Ravlin
