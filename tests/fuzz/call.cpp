// One call of a worksheet function, written as a formula: a function that builds an object or answers a question,
// with literals or the book's cells as arguments. Whatever they are, the add-in answers with a value or an error, in
// good time, and gives every record back.

#include "tests/fuzz/book.hpp"

#include <algorithm>
#include <cstdint>

namespace {

using Host::Formula, Host::Value;

Fuzzing::Book* book;

/// The book must stay as it is: a constructor may not replace one of its objects.
bool replacesBookObject(const Formula& call) {
    const Host::Registration* function = book->excel().findFunction(call.name);
    if (!Fuzzing::isConstructor(*function) || call.arguments.empty())
        return false;
    const Value id = book->calculate(call.arguments.front());
    if (id.kind() == Value::Kind::Omitted || id.isBlank() || id.isError())
        return false;
    return std::ranges::any_of(id.elements(),
                               [](const Value& element) { return element.isText() && book->names(element.text()); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    book = new Fuzzing::Book;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Formula formula = Host::parseFormula({reinterpret_cast<const char*>(data), size}, "input");
        const bool oneCall = formula.kind == Formula::Kind::Call && book->allows(formula.name) &&
                             std::ranges::none_of(formula.arguments, [](const Formula& argument) {
                                 return argument.kind == Formula::Kind::Call;
                             });
        if (!oneCall || replacesBookObject(formula))
            return -1;
        book->calculate(formula);
    } catch (const Host::SheetError&) {
        // Excel would not accept the formula.
        return -1;
    }
    book->tidy();
    return 0;
}
