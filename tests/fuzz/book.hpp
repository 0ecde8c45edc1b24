#pragma once

// What the fuzz targets share: the add-in, loaded by the host as the tests load it, with the catalogue's book entered,
// so that a fuzzed call or file can name objects of every class.

#include "host/excel.hpp"
#include "host/parser.hpp"
#include "host/sheet.hpp"

#include <set>

namespace Fuzzing {

class Book {
public:
    /// Runs in a folder of its own. Aborts, saying why, when the add-in does not open or a line of the book fails.
    Book();

    Host::Excel& excel() { return excel_; }

    /// The value of the formula, calculated in one cell kept for the purpose. Arguments may name the book's cells.
    /// Throws a `SheetError` for a formula that Excel would not accept.
    Host::Value calculate(const Host::Formula& formula) { return sheet_.calculate(formula, caller_); }
    Host::Value call(const std::string& function, const std::vector<Host::Value>& arguments) {
        return excel_.call(caller_, function, arguments);
    }

    /// Whether the function builds an object or answers a question, and so changes no setting, file or log, nor
    /// any object of the book.
    bool allows(const std::string& function) const;

    /// Whether the text names an object of the book, with or without its suffix.
    bool names(const std::string& id) const;

    /// Deletes every object that is not the book's. Aborts on any record that the add-in has misused or kept.
    void tidy();

    /// The catalogue's objects and questions, as formulas, with the labels as the objects' identifiers.
    const std::vector<Host::Formula>& lines() const { return lines_; }

private:
    Host::Excel excel_;
    Host::Sheet sheet_;
    Host::Area caller_;
    std::set<std::string> forbidden_, ids_;
    std::vector<Host::Formula> lines_;
};

/// Whether the function builds an object, as its help says.
bool isConstructor(const Host::Registration& function);

/// Writes the formula as a sheet spells it.
std::string textOf(const Host::Formula& formula);

} // namespace Fuzzing
