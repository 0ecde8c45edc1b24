#pragma once

// The XML form of a list of value objects: a Boost.Serialization archive of version 9.

#include "rv/valueobject.hpp"

#include <boost/shared_ptr.hpp>

#include <span>
#include <string>
#include <vector>

namespace Ravlin {

using ValueObjects = std::vector<boost::shared_ptr<ValueObject>>;

/// The classes by the numbers under which files know them; null where a number stands for no value object.
using ClassTable = std::span<const ValueObjectClass* const>;

std::string writeObjectList(const ValueObjects& objects, ClassTable classes);

/// Fails with the archive library's errors on any text that is not such an archive, whole. The text is taken, not
/// copied: a file may be large.
ValueObjects readObjectList(std::string xml, ClassTable classes);

} // namespace Ravlin
