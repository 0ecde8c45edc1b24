// One call of a worksheet function, written as a formula, with literals or the book's cells as arguments; the cells
// also hold what only VBA or a file can pass. Whatever they are, the add-in answers with a value or an error, in good
// time, and gives every record back; and a call that fails changes no answer of the book. A text may name no other
// folder, so that files are saved, loaded and logged only in the one where the target runs.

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

/// Whether a text of the formula could name a file or folder outside the current one.
bool leavesFolder(const Formula& formula) {
    const auto outside = [](const Value& value) {
        if (!value.isText())
            return false;
        const std::string& text = value.text();
        return text.find_first_of("/\\~") != std::string::npos || text.find("..") != std::string::npos;
    };
    if (formula.kind == Formula::Kind::Literal && formula.literal.kind() != Value::Kind::Omitted &&
        std::ranges::any_of(formula.literal.elements(), outside))
        return true;
    return std::ranges::any_of(formula.arguments, leavesFolder);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    book = new Fuzzing::Book;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Value result;
    Formula formula;
    try {
        formula = Host::parseFormula({reinterpret_cast<const char*>(data), size}, "input");
        const bool oneCall = formula.kind == Formula::Kind::Call && book->excel().findFunction(formula.name) &&
                             std::ranges::none_of(formula.arguments, [](const Formula& argument) {
                                 return argument.kind == Formula::Kind::Call;
                             });
        if (!oneCall || leavesFolder(formula) || replacesBookObject(formula))
            return -1;
        result = book->calculate(formula);
    } catch (const Host::SheetError&) {
        // Excel would not accept the formula.
        return -1;
    }
    if (result.failed())
        book->expectAnswersUnchangedBy(formula, result);
    book->tidy();
    // A setting or an action that is taken may rightly change the book, which the next input must find as it was.
    if (!result.failed() && book->changesBook(formula.name))
        book->renew();
    return 0;
}
