#include "rv/enumerations.hpp"
#include "rv/excel/functions/categories.hpp"

namespace Ravlin {

namespace {

constexpr Category category = frameworkCategory(FunctionGroup::Enumerations);

template <class Registry>
Function elementsOfType(const char* help) {
    return function(help, arg<std::string>("EnumId", "name of enumerated type."),
                    [](const std::string& type) { return Registry::instance().getTypeElements(type); });
}

template <class Registry>
Function types(const char* help) {
    return function(help, [] { return Registry::instance().getTypes(); });
}

} // namespace

RV_FUNCTION(rvEnumeratedClass) = elementsOfType<EnumClassRegistry>("return the members of a given enumerated class.");
RV_FUNCTION(rvEnumeratedPair) = elementsOfType<EnumPairRegistry>("return the members of a given enumerated pair.");
RV_FUNCTION(rvEnumeratedType) = elementsOfType<EnumTypeRegistry>("return the members of a given enumerated type.");

RV_FUNCTION(rvListEnumeratedClasses) = types<EnumClassRegistry>("list supported enumerated classes.");
RV_FUNCTION(rvListEnumeratedPairs) = types<EnumPairRegistry>("list supported enumerated pairs.");
RV_FUNCTION(rvListEnumeratedTypes) = types<EnumTypeRegistry>("list supported enumerated types.");

} // namespace Ravlin
