#include "rv/excel/functions/categories.hpp"
#include "rv/group.hpp"

namespace Ravlin {

namespace {

constexpr Category category = frameworkCategory(FunctionGroup::Group);

} // namespace

RV_FUNCTION(rvGroup) = constructor<Group>(
    arg<Texts>("ObjectIdList", "a list of object IDs."));

RV_FUNCTION(rvGroupList) = member<Group>("Return the list of object IDs contained in a Group object.",
    &Group::objectIDs);

RV_FUNCTION(rvGroupSize) = member<Group>("Return the number of object IDs contained in a Group object.",
    [](const Group& group) { return group.objectIDs().size(); });

} // namespace Ravlin
