#include "rv/group.hpp"

#include "rv/exception.hpp"
#include "rv/objectwrapper.hpp"
#include "rv/repository.hpp"
#include "rv/wrongclass.hpp"

namespace Ravlin {

namespace {

using Visitor = std::function<void(const std::string&, const boost::shared_ptr<Object>&)>;

/// How deep groups may nest: a group that holds itself would never end.
constexpr int maxDepth = 10;

boost::shared_ptr<Object> retrieve(const std::string& id, Retrieval retrieval) {
    Repository& repository = Repository::instance();
    if (retrieval == Retrieval::Answering)
        return repository.retrieveObject(id);
    // One that cannot be built today, on an object gone or on a day that its arguments do not fit, is still defined
    // by the value object of its last build, which another book or another day may build.
    if (boost::shared_ptr<Object> built = repository.retrieveIfBuildable(id))
        return built;
    return repository.inspect(id).object();
}

/// `outermost` is the listed group that `ids` come from, which a failure names; empty at the top.
void expand(const std::vector<std::string>& ids, Expansion expansion, Retrieval retrieval, const Visitor& visit,
            int level, const std::string& outermost) {
    for (const std::string& id : ids) {
        if (id.empty())
            continue;
        const boost::shared_ptr<Object> object = retrieve(id, retrieval);
        const auto* group = dynamic_cast<const Group*>(object.get());
        const std::string& named = level == 0 ? id : outermost;
        if (group && level + 1 >= maxDepth)
            fail("the groups of '", named, "' nest more than ", maxDepth, " deep, as a group that holds itself does");
        if (group)
            expand(group->objectIDs(), expansion, retrieval, visit, level + 1, named);
        if (!group || expansion == Expansion::MembersAndGroups)
            visit(id, object);
    }
}

} // namespace

Group::Group(std::vector<std::string> objectIDs) : objectIDs_(std::move(objectIDs)) {
    if (objectIDs_.empty())
        fail("Input list is empty");
}

void forEachObject(const std::vector<std::string>& ids, Expansion expansion, const Visitor& visit,
                   Retrieval retrieval) {
    expand(ids, expansion, retrieval, visit, 0, "");
}

void failListElement(const std::string& id, const std::string& wanted) {
    throw WrongClass(
        "Error retrieving object with id '" + id + "' - unable to convert reference to type '" + wanted + "'", id);
}

} // namespace Ravlin
