#include "rv/object.hpp"

#include "rv/exception.hpp"
#include "rv/logger.hpp"

#include <algorithm>
#include <iomanip>
#include <ostream>

namespace Ravlin {

Object::~Object() {
    for (const auto& action : lastActions_) {
        try {
            action();
        } catch (const std::exception&) {
            // Nobody is left to be told.
        }
    }
}

void Object::restoreIfPossible(Setting setting) {
    try {
        restore(setting);
    } catch (const std::exception& e) {
        logWriteMessage("Unable to restore a setting of object '" + properties_->storedId() + "': " + e.what(),
                        logLevelWarning);
    }
}

void Object::dump(std::ostream& out) const {
    constexpr int width = 20;
    std::vector<std::string> names = properties_->getPropertyNamesVector();
    std::ranges::sort(names);
    out << '\n' << std::left;
    for (const std::string& name : names)
        out << "property = " << std::setw(width) << name << " value = " << std::setw(width)
            << properties_->getProperty(name) << '\n';
    out << "Permanent = " << std::setw(width) << std::boolalpha << permanent() << "\n\n";
}

std::string typeNameOf(const Object& object) {
    return "class " + qualifiedName(typeid(object));
}

void failLibraryCast(const std::string& held, const std::string& wanted) {
    fail("Error retrieving library object - unable to convert reference", " from type ", "\n    ", held, " to type ",
         "\n    ", wanted);
}

} // namespace Ravlin
