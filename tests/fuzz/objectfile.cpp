// An object file, loaded as `rvObjectLoadString` loads it: through the reader of the archive, the value objects and
// the creators of the add-in's objects. Whatever the text is, the load gives the identifiers or an error, in good time,
// and nothing else happens.

#include "tests/fuzz/book.hpp"

#include <cstdint>

namespace {

Fuzzing::Book* book;

/// Excel can neither name nor delete an object whose identifier is longer than a text of a cell.
bool namesUnreachableObject(const std::string& xml) {
    constexpr std::string_view start = "<ObjectId>";
    for (std::size_t at = xml.find(start); at != std::string::npos; at = xml.find(start, at + 1))
        if (xml.find('<', at + start.size()) - at - start.size() > xlMaxTextLength)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    book = new Fuzzing::Book;
    // An object file does not fit in a cell, so the load is called as a program would call it.
    book->excel().liftTextLimit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    // A text that Excel passes ends at its first null.
    if (xml.find('\0') != std::string::npos || namesUnreachableObject(xml))
        return -1;
    // Objects of the book are never replaced.
    book->call("rvObjectLoadString", {xml, false});
    book->tidy();
    return 0;
}
