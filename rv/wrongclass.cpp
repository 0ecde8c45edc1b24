/*
 * Words failed look-ups for users, naming an object by its short class name unless the one
 * describer installed for the whole program has an answer of its own.
 */
#include "rv/wrongclass.hpp"

#include "rv/object.hpp"
#include "rv/text.hpp"

namespace Ravlin {

namespace {

std::optional<std::string> (*installedDescriber)(const Object&) = nullptr;

} // namespace

WrongClass::WrongClass(const std::string& message, std::string_view id) : Exception(message), id_(id) {}

UnknownObject::UnknownObject(std::string_view id)
    : Exception("no object with ID '" + std::string(stripIdSuffix(id)) + "' is stored"), id_(stripIdSuffix(id)) {}

std::string className(std::string_view typeName) {
    // The namespaces before the class, and not those of its template's arguments, which users never type.
    const std::size_t qualified = typeName.substr(0, typeName.find('<')).rfind("::");
    // Cutting after the last "::" drops a leading "class " too, so the keyword needs its own cut
    // only where no namespace stands: "class A::B<C::D>" gives "B<C::D>".
    if (qualified != std::string_view::npos)
        typeName.remove_prefix(qualified + 2);
    else if (const std::size_t keyword = typeName.find(' '); keyword != std::string_view::npos)
        typeName.remove_prefix(keyword + 1);
    return std::string(typeName);
}

std::string describeObject(const Object& object) {
    // An empty answer falls through to the class name.
    if (installedDescriber)
        if (std::optional<std::string> description = installedDescriber(object))
            return *std::move(description);
    return "an object of class " + className(typeNameOf(object));
}

// Replaces any earlier describer; null brings back the class-name wording.
void installObjectDescriber(std::optional<std::string> (*describer)(const Object& object)) {
    installedDescriber = describer;
}

} // namespace Ravlin
