#include "rv/excel/functions/categories.hpp"

namespace Ravlin {

namespace {

constexpr Category category = frameworkCategory(FunctionGroup::Properties);

void named(const std::any& value) {
    if (std::any_cast<const std::string&>(value).empty())
        failNoneGiven();
}

} // namespace

RV_FUNCTION(rvObjectPropertyNames) = member<Object>("retrieve the property names of a given object.",
    [](const Object& object) { return object.properties()->getPropertyNamesVector(); });

RV_FUNCTION(rvObjectPropertyValues) = member<Object>("retrieve the value(s) of one or more named properties.",
    looping<std::string>("PropertyName", "property name(s) to be queried.").checkedBy(&named),
    [](const Object& object, const std::string& name) {
        // A name is only looked up: a failure says that the object has no such property.
        try {
            return object.properties()->getProperty(name);
        } catch (const std::exception&) {
            fail("argument 'PropertyName': the object has no property '", name, "'");
        }
    });

} // namespace Ravlin
