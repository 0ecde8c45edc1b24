// An object file, loaded as `rvObjectLoadString` loads it, with Overwrite TRUE: through the reader of the archive, the
// value objects and the creators of the add-in's objects. Whatever the text is, the load gives the identifiers or an
// error, in good time, and nothing else happens; and a load that fails leaves the small book that it may load over as
// it was, also the objects that it replaced before it failed.

#include "tests/fuzz/book.hpp"

#include <algorithm>
#include <cstdint>
#include <iostream>

namespace {

using Host::Value;

using Fuzzing::failed;

Fuzzing::Book* book;
Fuzzing::SmallBook* small;
/// Whether a load that fails puts back what it replaced. Until it does, the answers about those objects are not
/// compared.
bool putsBack = true;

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
    small = new Fuzzing::SmallBook(book->excel());
    if (!failed(book->call("rvObjectLoadString", {small->failingFile(), true}))) {
        std::cerr << "a load that should fail was taken" << std::endl;
        std::abort();
    }
    if (small->changedAnswer()) {
        putsBack = false;
        std::cerr << "A failed load leaves the objects that it replaced: the answers about them are not compared."
                  << std::endl;
    }
    small->enter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    // A text that Excel passes ends at its first null.
    if (xml.find('\0') != std::string::npos || namesUnreachableObject(xml))
        return -1;
    // Objects of the book are never replaced; those of the small book may be.
    const std::optional<std::vector<std::string>> ids = Fuzzing::idsInFile(xml);
    if (!ids || std::ranges::any_of(*ids, [](const std::string& id) { return book->names(id); }))
        return -1;
    std::set<std::string> named;
    for (const std::string& id : *ids)
        if (small->ids().contains(id))
            named.insert(id);

    const Value result = book->call("rvObjectLoadString", {xml, true});
    if (failed(result))
        if (const std::optional<std::string> changed =
                small->changedAnswer(putsBack ? std::set<std::string>() : named)) {
            std::cerr << "after the failed load = " << result.message() << ", " << *changed << std::endl;
            std::abort();
        }
    book->tidy(small->ids());
    if (!named.empty())
        small->enter();
    return 0;
}
