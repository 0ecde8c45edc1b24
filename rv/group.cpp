#include "rv/group.hpp"

#include "rv/exception.hpp"
#include "rv/repository.hpp"
#include "rv/wrongclass.hpp"

namespace Ravlin {

namespace {

using Visitor = std::function<void(const std::string&, const boost::shared_ptr<Object>&)>;

void expand(const std::vector<std::string>& ids, Expansion expansion, const Visitor& visit, int level) {
    if (level >= 10)
        fail(expansion == Expansion::LibraryMembers ? "getLibraryObjectVector" : "getObjectVector",
             " - nesting level exceeds 10. (Possible infinite recursion?)");
    for (const std::string& id : ids) {
        if (id.empty())
            continue;
        const boost::shared_ptr<Object> object = Repository::instance().retrieveObject(id);
        const auto* group = dynamic_cast<const Group*>(object.get());
        if (group)
            expand(group->objectIDs(), expansion, visit, level + 1);
        if (!group || expansion == Expansion::MembersAndGroups)
            visit(id, object);
    }
}

} // namespace

Group::Group(std::vector<std::string> objectIDs) : objectIDs_(std::move(objectIDs)) {
    if (objectIDs_.empty())
        fail("Input list is empty");
}

void forEachObject(const std::vector<std::string>& ids, Expansion expansion, const Visitor& visit) {
    expand(ids, expansion, visit, 0);
}

void failListElement(const std::string& id, const std::string& wanted) {
    throw WrongClass(
        "Error retrieving object with id '" + id + "' - unable to convert reference to type '" + wanted + "'", id);
}

} // namespace Ravlin
