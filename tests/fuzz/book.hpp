#pragma once

// What the fuzz targets share: the add-in, loaded by the host as the tests load it, with the catalogue's book entered,
// so that a fuzzed call or file can name objects of every class, and cells that hold what only VBA or a file can
// pass: vbaNaN, vbaInfinity, vbaMinusInfinity, vbaHuge and vbaDenormal.

#include "host/excel.hpp"
#include "host/parser.hpp"
#include "host/sheet.hpp"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

    /// Whether every answer of the book that the call could have changed is what it was: the answers about the objects
    /// that it names and those built on them or, for a setting or action that names none, the answers about the whole
    /// process, which name no object.
    bool answersUnchangedBy(const Host::Formula& call);
    /// Aborts, naming the call, unless they are.
    void expectAnswersUnchangedBy(const Host::Formula& call, const Host::Value& result);

    /// Puts back what a setting or an action that was taken may have changed: it enters again the lines of the objects
    /// that the call names, and the settings of the book that name them, or else the settings that name no object,
    /// such as the evaluation date; and the whole book when an object of it is gone. What the whole process holds
    /// otherwise, such as fixings and holidays, stays as the call left it, and a call that names no object has the
    /// questions about the whole process answered afresh.
    void restoreAfter(const Host::Formula& call);

    /// Deletes every object and enters the book again, in new cells, and takes its answers again. What the whole
    /// process holds, such as fixings and holidays, stays as the last call left it.
    void renew();

    /// Whether the text names an object of the book, with or without its suffix.
    bool names(const std::string& id) const;

    /// Deletes every object that is not the book's, nor in `kept`, as keys. Aborts on any record that the add-in has
    /// misused or kept.
    void tidy(const std::set<std::string>& kept = {});

    /// The catalogue's objects, settings, actions and questions, as formulas, with the labels as the objects'
    /// identifiers.
    const std::vector<Host::Formula>& lines() const { return lines_; }

private:
    /// Aborts on a line of the book that fails, unless it is `renewing` the book.
    void enter(bool renewing);
    /// The objects of the book that the formula names, as keys; `throughCells`, also those whose identifiers stand
    /// in the book's cells that it names.
    std::set<std::string> objectsNamedBy(const Host::Formula& formula, bool throughCells = false) const;
    /// Those and the objects built on them.
    std::set<std::string> objectsAffectedBy(const Host::Formula& formula) const;
    /// The first question whose answer the call could have changed and that is not what it was.
    std::optional<std::size_t> changedAnswer(const Host::Formula& call);

    Host::Excel excel_;
    std::unique_ptr<Host::Sheet> sheet_;
    Host::Area caller_;
    std::set<std::string> changing_, ids_;
    /// The identifiers of `ids_` as keys.
    std::set<std::string> keys_;
    /// The objects whose identifiers the book's cells of values hold, such as usual_ObjectId, by the cells' labels in
    /// capitals.
    std::map<std::string, std::set<std::string>> cellObjects_;
    std::vector<Host::Formula> lines_, questions_;
    /// For each question, the objects that it names, and what it answered when the book was entered.
    std::vector<std::set<std::string>> questionObjects_;
    /// For each question, whether it asks about the whole process, naming no object, not even through a cell.
    std::vector<bool> aboutProcess_;
    /// Each line of the book that builds an object or makes a setting, with the object that it builds, if any, and
    /// the objects that it names.
    struct Line {
        Host::Entry entry;
        std::string builds;
        std::set<std::string> names;
    };
    std::vector<Line> entered_;
    std::vector<Host::Value> answers_;
    /// Each object of the book, by key, with the objects that its line names, in the order of the book.
    std::vector<std::pair<std::string, std::set<std::string>>> precedents_;
};

/// A few objects beside the book that an object file may replace: a quote, a curve on it and a handle on the curve,
/// with their answers. They are stored with Overwrite TRUE, so that they can be stored again over what a load left.
class SmallBook {
public:
    explicit SmallBook(Host::Excel& excel);

    /// Stores the objects again from their cells. Aborts, saying why, when one fails.
    void enter();

    /// Their identifiers, as keys.
    const std::set<std::string>& ids() const { return ids_; }

    /// The first question whose answer is not what it was, written with both answers; skipping those that ask about
    /// objects that are in `skipped`, as keys, or built on them.
    std::optional<std::string> changedAnswer(const std::set<std::string>& skipped = {});

    /// The file that `rvObjectSave` writes of the objects.
    std::string file(const std::vector<std::string>& ids);

    /// A file that holds the quote, with another value, and the curve, with a day counter that no one knows: loaded
    /// with Overwrite TRUE, it replaces the quote and then fails.
    std::string failingFile();

private:
    Host::Excel& excel_;
    Host::Sheet sheet_;
    Host::Area caller_;
    std::set<std::string> ids_;
    std::vector<Host::Formula> questions_;
    /// For each question, what it answered, and the objects that it depends on.
    std::vector<Host::Value> answers_;
    std::vector<std::set<std::string>> depends_;
};

/// The identifiers in the object file, as keys; nothing when one of them is not plain text, which a load might read
/// otherwise than this does.
std::optional<std::vector<std::string>> idsInFile(const std::string& xml);

/// Whether a call failed: it gave an error with a message. An error without one is an answer, such as the #N/A of a
/// quote that an omitted value has reset.
inline bool failed(const Host::Value& result) {
    return !result.message().empty();
}

/// Whether the function builds an object, as its help says.
bool isConstructor(const Host::Registration& function);

/// Writes the formula as a sheet spells it.
std::string textOf(const Host::Formula& formula);

} // namespace Fuzzing
