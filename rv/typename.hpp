#pragma once

// Type names as users see them, in messages and as the keys of the enumeration registries.

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Ravlin {

/// "Zantor::Option::Type": the name with its namespaces and no keyword.
std::string qualifiedName(const std::type_info& type);

/// "class Zantor::Calendar", "enum Zantor::Frequency", "double". Specialise it where users know another name.
template <class T>
struct TypeName {
    static std::string get() { return (std::is_enum_v<T> ? "enum " : "class ") + qualifiedName(typeid(T)); }
};

template <class T>
const std::string& typeName() {
    static const std::string name = TypeName<T>::get();
    return name;
}

template <class T>
struct TypeName<boost::shared_ptr<T>> {
    static std::string get() { return "class boost::shared_ptr<" + typeName<T>() + ">"; }
};

} // namespace Ravlin

/// Gives `Type` the name `text`. Use it outside any namespace.
#define RV_TYPE_NAME(Type, text)                                                                                       \
    template <>                                                                                                        \
    struct Ravlin::TypeName<Type> {                                                                                    \
        static std::string get() { return text; }                                                                      \
    }

RV_TYPE_NAME(bool, "bool");
RV_TYPE_NAME(double, "double");
RV_TYPE_NAME(std::int32_t, "long");
RV_TYPE_NAME(std::uint32_t, "unsigned int");
RV_TYPE_NAME(std::size_t, "size_t");
RV_TYPE_NAME(std::string, "class std::string");
