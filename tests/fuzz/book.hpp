#pragma once

// What the fuzz targets share: the add-in, loaded by the host as the tests load it, with the catalogue's book entered,
// so that a fuzzed call or file can name objects of every class, and cells that hold what only VBA or a file can
// pass: vbaNaN, vbaInfinity, vbaMinusInfinity, vbaHuge and vbaDenormal.

#include "host/excel.hpp"
#include "host/parser.hpp"
#include "host/sheet.hpp"

#include <memory>
#include <set>

namespace Fuzzing {

class Book {
public:
    /// Runs in a folder of its own. Aborts, saying why, when the add-in does not open or a line of the book fails.
    Book();

    Host::Excel& excel() { return excel_; }

    /// The value of the formula, calculated in one cell kept for the purpose. Arguments may name the book's cells.
    /// Throws a `SheetError` for a formula that Excel would not accept.
    Host::Value calculate(const Host::Formula& formula) { return sheet_->calculate(formula, caller_); }
    Host::Value call(const std::string& function, const std::vector<Host::Value>& arguments) {
        return excel_.call(caller_, function, arguments);
    }

    /// Whether the function changes a setting, a file, the log or an object of the book, as the catalogue's settings
    /// and actions do, rather than building an object or answering a question.
    bool changesBook(const std::string& function) const;

    /// Aborts, naming the call, unless every answer of the book that the call could have changed is what it was: the
    /// answers about the objects that it names and those built on them or, for a setting or action that names none,
    /// all answers.
    void expectAnswersUnchangedBy(const Host::Formula& call, const Host::Value& result);

    /// Deletes every object and enters the book again, in new cells, and takes its answers again. What the whole
    /// process holds, such as fixings and holidays, stays as the last call left it.
    void renew();

    /// Whether the text names an object of the book, with or without its suffix.
    bool names(const std::string& id) const;

    /// Deletes every object that is not the book's. Aborts on any record that the add-in has misused or kept.
    void tidy();

    /// The catalogue's objects, settings, actions and questions, as formulas, with the labels as the objects'
    /// identifiers.
    const std::vector<Host::Formula>& lines() const { return lines_; }

private:
    /// Aborts on a line of the book that fails, unless it is `renewing` the book.
    void enter(bool renewing);
    /// The objects of the book that the formula names, as keys.
    std::set<std::string> objectsNamedBy(const Host::Formula& formula) const;
    /// Those and the objects built on them.
    std::set<std::string> objectsAffectedBy(const Host::Formula& formula) const;

    Host::Excel excel_;
    std::unique_ptr<Host::Sheet> sheet_;
    Host::Area caller_;
    std::set<std::string> changing_, ids_;
    std::vector<Host::Formula> lines_, questions_;
    /// For each question, the objects that it names, and what it answered when the book was entered.
    std::vector<std::set<std::string>> questionObjects_;
    std::vector<Host::Value> answers_;
    /// Each object of the book, by key, with the objects that its line names, in the order of the book.
    std::vector<std::pair<std::string, std::set<std::string>>> precedents_;
};

/// Whether the function builds an object, as its help says.
bool isConstructor(const Host::Registration& function);

/// Writes the formula as a sheet spells it.
std::string textOf(const Host::Formula& formula);

} // namespace Fuzzing
