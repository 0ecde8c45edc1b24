/*
 * Declares worksheet functions over three registries of enumerations: one kind lists the names
 * that a registry holds, the other returns the elements under one such name. Two templates make
 * them all, so that a registry differs from the next only in its template arguments and help text.
 */
#include "rv/enumerations.hpp"
#include "rv/excel/functions/categories.hpp"

#include <algorithm>

namespace Ravlin {

namespace {

constexpr Category category = frameworkCategory(FunctionGroup::Enumerations);

// Arrays with names of their own, because a string literal cannot be a template argument and
// `registeredType` takes the name of its lister as one.
constexpr char typeLister[] = "rvListEnumeratedTypes";
constexpr char classLister[] = "rvListEnumeratedClasses";
constexpr char pairLister[] = "rvListEnumeratedPairs";

/// A name under which the registry holds a type, as the function `lister` lists them.
template <class Registry, const char* lister>
void registeredType(const std::any& value) {
    const auto& type = std::any_cast<const std::string&>(value);
    if (type.empty())
        failNoneGiven();
    // The refusal points to the function that lists valid names: an unknown name given to
    // `rvEnumeratedPair` is answered with `rvListEnumeratedPairs`.
    if (!Registry::instance().hasType(type))
        fail("'", type, "' is not among the names that ", lister, " lists");
}

template <class Registry, const char* lister>
Function elementsOfType(const char* help) {
    // Rule and body ask the same registry, so a name that passes the rule is one that the body can
    // look up.
    return function(help,
        arg<std::string>("EnumId", "name of enumerated type.").checkedBy(&registeredType<Registry, lister>),
        [](const std::string& type) { return Registry::instance().getTypeElements(type); });
}

template <class Registry>
Function types(const char* help) {
    // The registry is asked when the function runs, not while the declaration is being made.
    return function(help, [] { return Registry::instance().getTypes(); });
}

} // namespace

// Registry and lister are paired by hand here; a mismatched pair would compile and send the user
// to the wrong list.
RV_FUNCTION(rvEnumeratedClass) =
    elementsOfType<EnumClassRegistry, classLister>("return the members of a given enumerated class.");
RV_FUNCTION(rvEnumeratedPair) =
    elementsOfType<EnumPairRegistry, pairLister>("return the members of a given enumerated pair.");
RV_FUNCTION(rvEnumeratedType) =
    elementsOfType<EnumTypeRegistry, typeLister>("return the members of a given enumerated type.");

RV_FUNCTION(rvListEnumeratedClasses) = types<EnumClassRegistry>("list supported enumerated classes.");
RV_FUNCTION(rvListEnumeratedPairs) = types<EnumPairRegistry>("list supported enumerated pairs.");
RV_FUNCTION(rvListEnumeratedTypes) = types<EnumTypeRegistry>("list supported enumerated types.");

} // namespace Ravlin
