/*
 * Gives the worksheet three functions on handles: two read a handle's link and whether it is
 * empty, and the third points a relinkable handle at another object.
 */
#include "worksheet/declaration.hpp"
#include "zto/handles.hpp"

namespace ZantorAddin {

ZT_CATEGORY(handles, financial);

ZT_FUNCTION(ztHandleCurrentLink) = member<HandleObject>(
    "ID of object to which this handle is linked - empty string if none.",
    &HandleObject::answeringLink).shownAs("ZantorAddin::Handle");

ZT_FUNCTION(ztHandleEmpty) = member<HandleObject>("True if handle is empty, False if not.",
    &HandleObject::empty).shownAs("ZantorAddin::Handle");

ZT_FUNCTION(ztRelinkableHandleLinkTo) = member<RelinkableHandle>("Relink the RelinkableHandle to the given object.",
    arg<string>("CurrentLink", "ID of Object to which the RelinkableHandle should be relinked; an empty string "
                               "leaves the link as it is. Default value = .")
        .byDefault("")
        .omittedMeaning("the link stays as it is")
        .shownTaking(+[] {
            // The unary plus turns the lambda into a plain function pointer, which works as long
            // as it captures nothing.
            return Ravlin::Takes{"an object of the class to which the handle links, not a handle",
                                 "objects of the class to which the handle links, not handles"};
        }),
    &RelinkableHandle::linkTo).setsWith("CurrentLink");

} // namespace ZantorAddin
