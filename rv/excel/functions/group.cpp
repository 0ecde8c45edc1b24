#include "rv/excel/functions/categories.hpp"
#include "rv/exception.hpp"
#include "rv/group.hpp"
#include "rv/repository.hpp"

namespace Ravlin {

namespace {

constexpr Category category = frameworkCategory(FunctionGroup::Group);

} // namespace

// A group made in a cell names at least one object, and only what is stored and could be built afresh, as what is built
// on a group is built on its members; a saved one may name what its file holds further on.
RV_FUNCTION(rvGroup) = constructor<Group>(
    arg<Texts>("ObjectIdList", "a list of object IDs.").listingObjects().checkedInCellsBy(&someBuildable));

RV_FUNCTION(rvGroupList) = member<Group>("Return the list of object IDs contained in a Group object.",
    &Group::objectIDs);

RV_FUNCTION(rvGroupSize) = member<Group>("Return the number of object IDs contained in a Group object.",
    [](const Group& group) { return group.objectIDs().size(); });

} // namespace Ravlin
