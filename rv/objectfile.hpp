#pragma once

// The XML form of a list of value objects: a Boost.Serialization archive of version 9.

#include "rv/valueobject.hpp"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ravlin {

using ValueObjects = std::vector<boost::shared_ptr<ValueObject>>;

/// The classes by the numbers under which files know them; null where a number stands for no value object.
using ClassTable = std::span<const ValueObjectClass* const>;

/// Where the texts of the XML are as a cell holds them, in the code page, or in the UTF-8 of a file.
enum class TextsIn { CodePage, Utf8 };

/// A text of an object that the code page holds with a '?', whether as a character that it lacks or as its own: the
/// text as it is held, and in UTF-8 the characters that it stands for. Two identifiers that differ only in characters
/// that the code page lacks become one text.
struct HeldWithQuestionMark {
    std::size_t item; ///< The object's place in the list.
    std::string text;
    std::string characters;
};

/// A text that a file cannot hold as given, and so no file is written.
struct UnwritableText : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// In UTF-8, fails with `UnwritableText` for a text that is no text of the code page.
std::string writeObjectList(const ValueObjects& objects, ClassTable classes, TextsIn texts = TextsIn::CodePage);

/// Fails with the archive library's errors on any text that is not such an archive, whole. The text is taken, not
/// copied: a file may be large. From UTF-8, each text is read into the code page as `textFromUtf8` reads it, and
/// `heldWithQuestionMark`, where given, has those that hold a '?' added.
ValueObjects readObjectList(std::string xml, ClassTable classes, TextsIn texts = TextsIn::CodePage,
                            std::vector<HeldWithQuestionMark>* heldWithQuestionMark = nullptr);

} // namespace Ravlin
