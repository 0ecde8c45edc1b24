#pragma once

// The failures of a look-up, which finds no object of the identifier or one of another class than the one it takes,
// and how users are told of the object that they named.

#include "rv/exception.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace Ravlin {

class Object;

/// Its text is what any caller sees. An argument of a worksheet function says it again in its own words, from the
/// identifier and what the argument takes; `id` is empty where the thrower does not know it.
class WrongClass : public Exception {
public:
    WrongClass(const std::string& message, std::string_view id);
    const std::string& id() const { return id_; }

private:
    std::string id_;
};

/// No object of the identifier is stored: "no object with ID 'a' is stored". An argument of a worksheet function says
/// it after its own name.
class UnknownObject : public Exception {
public:
    explicit UnknownObject(std::string_view id);
    /// Without its update suffix.
    const std::string& id() const { return id_; }

private:
    std::string id_;
};

/// "EndCriteria" for "class ZantorAddin::EndCriteria": a class as the reference pages name it.
std::string className(std::string_view typeName);

/// "an object of class EndCriteria", or what the describer installed says of it.
std::string describeObject(const Object& object);

/// For objects that their class alone does not describe, such as relinkable handles: the describer answers nothing for
/// the others. There is one.
void installObjectDescriber(std::optional<std::string> (*describer)(const Object& object));

} // namespace Ravlin
