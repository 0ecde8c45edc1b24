#include "rv/group.hpp"

#include "rv/exception.hpp"
#include "rv/repository.hpp"
#include "rv/wrongclass.hpp"

namespace Ravlin {

namespace {

using Visitor = std::function<void(const std::string&, const boost::shared_ptr<Object>&)>;

/// How deep groups may nest: a group that holds itself would never end.
constexpr int maxDepth = 10;

/// `outermost` is the listed group that `ids` come from, which a failure names; empty at the top.
void expand(const std::vector<std::string>& ids, Expansion expansion, const Visitor& visit, int level,
            const std::string& outermost) {
    for (const std::string& id : ids) {
        if (id.empty())
            continue;
        const boost::shared_ptr<Object> object = Repository::instance().retrieveObject(id);
        const auto* group = dynamic_cast<const Group*>(object.get());
        const std::string& named = level == 0 ? id : outermost;
        if (group && level + 1 >= maxDepth)
            fail("the groups of '", named, "' nest more than ", maxDepth, " deep, as a group that holds itself does");
        if (group)
            expand(group->objectIDs(), expansion, visit, level + 1, named);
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
    expand(ids, expansion, visit, 0, "");
}

void failListElement(const std::string& id, const std::string& wanted) {
    throw WrongClass(
        "Error retrieving object with id '" + id + "' - unable to convert reference to type '" + wanted + "'", id);
}

} // namespace Ravlin
