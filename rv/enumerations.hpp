#pragma once

// The registries that turn the texts which users type into values and creator functions.

#include "rv/exception.hpp"
#include "rv/singleton.hpp"
#include "rv/text.hpp"
#include "rv/typename.hpp"

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ravlin {

/// "DayCounter" for "class Zantor::DayCounter", "Option Type" for "enum Zantor::Option::Type": the name under which the
/// reference pages list the texts registered under a type, and a family's name as it stands.
std::string textsTitle(std::string_view type);

/// A text that is registered under no identifier of its type: "'x' is not among the texts of DayCounter". An argument
/// of a worksheet function says it after its own name.
class UnknownText : public Exception {
public:
    UnknownText(std::string_view type, std::string_view text);
    /// The text as given.
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

/// Tables of values by identifier, one per type name. Identifiers match in any case, type names only exactly.
class Registry {
public:
    Registry();
    ~Registry();

    /// Adds or replaces an entry.
    void registerType(const std::string& type, const std::string& id, std::any value);
    void clear();

    bool hasType(std::string_view type) const;
    /// Both in byte order.
    std::vector<std::string> getTypes() const;
    std::vector<std::string> getTypeElements(const std::string& type) const;

    /// Null when there is no such entry; fails when there is no such type.
    const std::any* find(std::string_view type, std::string_view id) const;

    /// The entry, which must have been registered as a `T`.
    template <class T>
    const T& get(std::string_view type, std::string_view id) const {
        return std::any_cast<const T&>(require(find(type, id), type, id));
    }

protected:
    static const std::any& require(const std::any* entry, std::string_view type, std::string_view id);

private:
    struct Tables;
    std::unique_ptr<Tables> tables_;
};

/// Values of enumerations and of small value classes, under the name of their type.
class EnumTypeRegistry : public Registry, public Singleton<EnumTypeRegistry> {};

/// Functions that build an object of the class that the identifier names.
class EnumClassRegistry : public Registry, public Singleton<EnumClassRegistry> {};

/// Such functions under two identifiers, which are listed as "first | second".
class EnumPairRegistry : public Registry, public Singleton<EnumPairRegistry> {
public:
    void registerPair(const std::string& type, const std::string& first, const std::string& second, std::any value) {
        registerType(type, first + separator + second, std::move(value));
    }

    template <class T>
    const T& getPair(std::string_view type, const std::string& first, const std::string& second) const {
        return std::any_cast<const T&>(
            require(find(type, first + separator + second), type, first + separator + second));
    }

private:
    static constexpr const char* separator = " | ";
};

/// The value of the enumerated type `T` that `id` names.
template <class T>
const T& enumLookup(std::string_view id) {
    return EnumTypeRegistry::instance().get<T>(typeName<T>(), id);
}

} // namespace Ravlin
