/*
 * Enters a catalogue of worksheet formulas through the loaded add-in, records the answers of
 * questions about them, and tells whether a later call changed one of those answers. Entering
 * comes first, as it fills the lists of objects, dependencies and answers that the other methods
 * read. A call is judged by the objects that it names and those built on them, or, where it names
 * none, by the questions about the whole process. Afterwards the lines that a call touched can be
 * entered again and the objects that it added deleted. A smaller book of three objects makes the
 * same comparison within a given host, and can save its objects as XML, whole or altered.
 */
#include "tests/fuzz/book.hpp"

#include "host/ascii.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>

namespace Fuzzing {

namespace fs = std::filesystem;
using Host::Formula, Host::Value;

namespace {

// Aborts rather than throws, so no handler on the way can turn the failure into an ordinary
// result.
[[noreturn]] void die(const std::string& problem) {
    std::cerr << problem << std::endl;
    std::abort();
}

// A file that cannot be opened reads as an empty text; binary mode keeps the line ends as they are
// stored.
std::string readFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

/// The unqualified class that a member's help names; empty for other functions.
std::string classOfMember(const Host::Registration& function) {
    // front() needs at least one argument help; enter() asks for the class only while it looks at
    // a function's first argument.
    const std::string& help = function.argumentHelps.front();
    if (!help.starts_with("id of existing "))
        return {};
    // The search goes back from " object" to the nearest colon or blank, which drops any
    // qualifier: "id of existing Ns::Curve object" and "id of existing Curve object" both give
    // "Curve".
    const std::size_t end = help.find(" object"), start = help.find_last_of(": ", end - 1) + 1;
    return help.substr(start, end - start);
}

/// Identifiers compare without regard to case or suffix.
std::string keyOf(std::string id) {
    // Without a '#', find gives npos, which erase would refuse with an exception; the minimum
    // turns that into the text's end, where nothing is erased. So "fuzzCurve#0001" and "FuzzCurve"
    // both become "FUZZCURVE".
    id.erase(std::min(id.find('#'), id.size()));
    return Host::upperCase(id);
}

// Builds a formula that stands in no sheet, so its position is a fixed word for messages to show.
Formula formula(Formula::Kind kind, std::string name, Value literal = {}) {
    Formula formula;
    formula.kind = kind;
    formula.position = "catalogue";
    formula.name = std::move(name);
    formula.literal = std::move(literal);
    return formula;
}

std::string textOf(const Value& value) {
    std::ostringstream out;
    out << value;
    return std::move(out).str();
}

// Writes a formula by recursion, the inner formulas to the same stream. An operation needs two
// arguments and a check three, which are read without a test of their number.
void write(std::ostream& out, const Formula& formula) {
    switch (formula.kind) {
    case Formula::Kind::Literal:
        // An omitted argument writes nothing, but its comma stays, so the arguments after it keep
        // their places, as in "f(a, , b)".
        if (formula.literal.kind() != Value::Kind::Omitted)
            out << formula.literal;
        break;
    case Formula::Kind::Cells: out << formula.name; break;
    case Formula::Kind::Call:
        out << formula.name << '(';
        // The first argument is known by its address, so the separator is written before the later
        // ones alone.
        for (const Formula& argument : formula.arguments)
            write(out << (&argument == formula.arguments.data() ? "" : ", "), argument);
        out << ')';
        break;
    case Formula::Kind::Operation:
        // The brackets show how operations nest without any rule of precedence, as in "(a + (b *
        // c))".
        write(out << '(', formula.arguments[0]);
        write(out << ' ' << formula.name << ' ', formula.arguments[1]);
        out << ')';
        break;
    case Formula::Kind::Check:
        write(out << "check ", formula.arguments[0]);
        write(out << " = ", formula.arguments[1]);
        write(out << " within ", formula.arguments[2]);
    }
}

} // namespace

// The opening words of the help are the sole mark of a constructor here; if that wording changed,
// constructors would be taken for ordinary functions and would not get their labels as
// identifiers.
bool isConstructor(const Host::Registration& function) {
    return function.help.starts_with("Construct an object of class");
}

std::string textOf(const Formula& formula) {
    std::ostringstream out;
    write(out, formula);
    return std::move(out).str();
}

// On this first entry a line that fails ends the process, so the fuzzing starts from a book whose
// lines all gave a result.
Book::Book() : excel_(ZANTOR_ADDIN_PATH) {
    if (!excel_.open())
        die("the add-in did not open");
    enter(false);
}

void Book::renew() {
    // The add-in stays loaded: the fuzzer counts the coverage of its code where it was loaded first.
    if (const Value deleted = call("rvRepositoryDeleteAllObjects", {true}); deleted.failed())
        die("the objects cannot be deleted: " + textOf(deleted));
    // A line that fails is let pass here, unlike on the first entry.
    enter(true);
}

// The steps depend on each other: the lines must stand before the identifiers can be listed, the
// identifiers before a formula can be searched for objects, and the cells that hold objects before
// it is known which questions concern the process. The answers are taken when these are ready.
void Book::enter(bool renewing) {
    // What follows appends to these members, so without clearing them a second entry would double
    // the lines and questions, and the answers would no longer stand at their questions' indices.
    sheet_ = std::make_unique<Host::Sheet>(excel_);
    caller_ = excel_.workbook().freshCell();
    changing_.clear();
    ids_.clear();
    keys_.clear();
    cellObjects_.clear();
    lines_.clear();
    questions_.clear();
    questionObjects_.clear();
    aboutProcess_.clear();
    precedents_.clear();
    answers_.clear();
    entered_.clear();

    // As the catalogue's tests read it: an object's identifier is its label, and actions are no part of the book.
    std::set<std::string> called;
    // Cells of values are kept aside until the identifiers are known. They are then read in order,
    // so a cell that refers to another one finds the objects of that cell if it was entered
    // before.
    std::vector<Host::Entry> values;
    const fs::path catalogue = ZANTOR_SOURCE_DIR "/tests/worksheet/whole/catalogue";
    // A directory lists its files in no particular order; the set sorts them by path, so the lines
    // are entered in the same order on every run.
    for (const fs::path& file : std::set<fs::path>(fs::directory_iterator(catalogue), {})) {
        for (Host::Entry& entry : Host::parseSheet(readFile(file), file.filename().string())) {
            Formula& formula = entry.formula;
            if (formula.kind == Formula::Kind::Call) {
                const Host::Registration* function = excel_.findFunction(formula.name);
                if (!function)
                    die(formula.position + ": no function is named " + formula.name);
                // The registered name is stored, not the one that the line writes, as the sets are
                // later searched by registered names.
                called.insert(function->name);
                const std::string& label = entry.cells;
                // The label decides what a call is for. "set", "unsaved" and "action" mark its
                // function as one that changes the book, "answer" makes it a question, and neither
                // an answer nor an action is entered in the sheet.
                if (label == "set" || label == "unsaved" || label == "action")
                    changing_.insert(function->name);
                if (label == "answer")
                    questions_.push_back(formula);
                if (label != "answer" && !isConstructor(*function))
                    lines_.push_back(formula);
                if (label == "answer" || label == "action")
                    continue;
                if (isConstructor(*function)) {
                    // A constructor called without arguments still needs a first one, to hold the
                    // identifier.
                    formula.arguments.resize(std::max<std::size_t>(formula.arguments.size(), 1));
                    // The helper is named with its namespace because the local variable `formula`
                    // hides it here.
                    formula.arguments.front() = Fuzzing::formula(Formula::Kind::Literal, "", label);
                    lines_.push_back(formula);
                }
            }
            // Entered again, the book may meet holidays or fixings that an earlier input left.
            if (const Value result = sheet_->enter(entry); result.failed() && !renewing)
                die(formula.position + ": " + entry.cells + " = " + textOf(result));
            // What the line builds or names is filled in below, as the identifiers are not listed
            // yet. A line that failed on renewal is kept too, so restoreAfter can try it again.
            if (formula.kind == Formula::Kind::Call)
                entered_.push_back({entry, {}, {}});
            if ((formula.kind == Formula::Kind::Literal && formula.literal.kind() != Value::Kind::Omitted) ||
                formula.kind == Formula::Kind::Cells)
                values.push_back(entry);
        }
    }

    // A function that no line calls is a question, put with the cells that the catalogue keeps for its arguments.
    for (const Host::Registration& function : excel_.registrations()) {
        if (called.contains(function.name) || isConstructor(function))
            continue;
        // Each argument is a reference to a cell. A member's first argument takes the cell
        // labelled with its class, another one the cell "usual_" and its name, as usual_ObjectId
        // for ObjectId. Where the sheet has no such cell, a default formula takes the place, so
        // the later arguments do not shift.
        Formula question = formula(Formula::Kind::Call, function.name);
        for (const std::string& name : function.argumentNames()) {
            const std::string label = &name == &function.argumentNames().front() && !classOfMember(function).empty()
                                          ? classOfMember(function)
                                          : "usual_" + name;
            question.arguments.push_back(sheet_->find(label) ? formula(Formula::Kind::Cells, label) : Formula());
        }
        questions_.push_back(std::move(question));
    }
    // The questions are lines too, and stand after the catalogue's own.
    lines_.insert(lines_.end(), questions_.begin(), questions_.end());

    // No formula can give these, but VBA, a program and an object file can.
    const std::pair<const char*, double> unwritable[] = {{"vbaNaN", std::numeric_limits<double>::quiet_NaN()},
                                                         {"vbaInfinity", std::numeric_limits<double>::infinity()},
                                                         {"vbaMinusInfinity", -std::numeric_limits<double>::infinity()},
                                                         {"vbaHuge", std::numeric_limits<double>::max()},
                                                         {"vbaDenormal", std::numeric_limits<double>::denorm_min()}};
    // These cells are not recorded in `entered_`, so restoreAfter does not enter them again.
    for (const auto& [label, number] : unwritable)
        sheet_->enter({label, formula(Formula::Kind::Literal, "", number)});

    // The identifiers are kept as the repository spells them, to be compared with later listings;
    // their keys serve to recognise them in formulas.
    const Value ids = call("rvRepositoryListObjectIDs", {".*"});
    for (const std::string& id : ids.texts())
        ids_.insert(id);
    for (const std::string& id : ids_)
        keys_.insert(keyOf(id));
    // Cells such as usual_ObjectId hold an object's identifier, and others the value of such a cell.
    for (const Host::Entry& entry : values)
        if (std::set<std::string> held = objectsNamedBy(entry.formula, true); !held.empty())
            cellObjects_[Host::upperCase(entry.cells)] = std::move(held);
    // The order of the lines is kept, as objectsAffectedBy relies on it. A set also holds the
    // object's own key, since its label is its first argument; this adds nothing there, as an
    // object that is affected already is merely inserted again.
    for (const Formula& line : lines_)
        if (isConstructor(*excel_.findFunction(line.name)))
            precedents_.emplace_back(keyOf(line.arguments.front().literal.text()), objectsNamedBy(line));
    // A line that builds an object is known by its key alone, not by what it is built on; an empty
    // `builds` marks the other lines, which go by the objects that they name.
    for (Line& line : entered_) {
        const Formula& formula = line.entry.formula;
        if (isConstructor(*excel_.findFunction(formula.name)))
            line.builds = keyOf(formula.arguments.front().literal.text());
        else
            line.names = objectsNamedBy(formula);
    }
    // Three lists run beside `questions_`, index by index. A question is about the process when it
    // names no object, either directly or through a cell. One that reaches an object through a
    // cell alone belongs to neither group, and changedAnswer passes over it.
    for (const Formula& question : questions_) {
        questionObjects_.push_back(objectsNamedBy(question));
        aboutProcess_.push_back(
            questionObjects_.back().empty() && std::ranges::none_of(question.arguments, [&](const Formula& argument) {
                return argument.kind == Formula::Kind::Cells && cellObjects_.contains(Host::upperCase(argument.name));
            }));
        answers_.push_back(calculate(question));
    }
}

// The lookup leads from the name as written to the registered one, which the set holds. A function
// that is not found changes nothing.
bool Book::changesBook(const std::string& function) const {
    const Host::Registration* registration = excel_.findFunction(function);
    return registration && changing_.contains(registration->name);
}

// Gives keys of the book's objects, found in the formula's direct arguments; a call or operation
// nested in an argument is not searched. With `throughCells`, a reference to a cell also stands
// for the objects whose identifiers that cell holds.
std::set<std::string> Book::objectsNamedBy(const Formula& formula, bool throughCells) const {
    std::set<std::string> named;
    const auto name = [&](const Formula& argument) {
        if (argument.kind == Formula::Kind::Cells && names(argument.name))
            named.insert(keyOf(argument.name));
        if (const auto cell = cellObjects_.find(Host::upperCase(argument.name));
            throughCells && argument.kind == Formula::Kind::Cells && cell != cellObjects_.end())
            named.insert(cell->second.begin(), cell->second.end());
        // A literal may be an array, so each of its elements is tried, and those that are no text
        // are passed over.
        if (argument.kind == Formula::Kind::Literal && argument.literal.kind() != Value::Kind::Omitted)
            for (const Value& element : argument.literal.elements())
                if (element.isText() && names(element.text()))
                    named.insert(keyOf(element.text()));
    };
    // The formula of a cell of values is itself the value.
    if (formula.kind != Formula::Kind::Call)
        name(formula);
    for (const Formula& argument : formula.arguments)
        name(argument);
    return named;
}

// One pass is enough because of the order: if B is built on A and C on B, a call that names A adds
// B and then, as B is in the set by now, C.
std::set<std::string> Book::objectsAffectedBy(const Formula& formula) const {
    std::set<std::string> affected = objectsNamedBy(formula);
    // Each object stands after those that it is built on.
    for (const auto& [id, precedents] : precedents_)
        if (std::ranges::any_of(precedents, [&](const std::string& precedent) { return affected.contains(precedent); }))
            affected.insert(id);
    return affected;
}

// Gives the index of the first question whose answer differs from the recorded one, and calculates
// just the questions that the call could have touched. The recorded answers stay as they were.
std::optional<std::size_t> Book::changedAnswer(const Formula& call) {
    const std::set<std::string> affected = objectsAffectedBy(call);
    // Without an object of the book, a call can change only what the whole process holds, which only settings and
    // actions change, and which the questions about it show: the evaluation date, holidays, the settings.
    const bool global = affected.empty();
    if (global && !changesBook(call.name))
        return std::nullopt;
    for (std::size_t i = 0; i < questions_.size(); ++i) {
        const std::set<std::string>& asked = questionObjects_[i];
        if (global ? !aboutProcess_[i]
                   : std::ranges::none_of(asked, [&](const std::string& id) { return affected.contains(id); }))
            continue;
        const Value answer = calculate(questions_[i]);
        // The messages are compared as well, so two answers that count as equal but explain
        // themselves differently are a change.
        if (!(answer == answers_[i]) || answer.message() != answers_[i].message())
            return i;
    }
    return std::nullopt;
}

bool Book::answersUnchangedBy(const Formula& call) {
    return !changedAnswer(call);
}

// For a call that failed, and so should have left no trace. The question is calculated once more
// for the message, so the value shown after "is" comes from that second calculation.
void Book::expectAnswersUnchangedBy(const Formula& call, const Value& result) {
    if (const std::optional<std::size_t> changed = changedAnswer(call))
        die("after the failed " + textOf(call) + " = " + textOf(result) + ", " + textOf(questions_[*changed]) +
            " was " + textOf(answers_[*changed]) + " and is " + textOf(calculate(questions_[*changed])));
}

// Enters the concerned lines in their first order, so an object is built again before the lines
// that use it. Should objects of the book still be missing, the whole book is renewed, which also
// takes all answers afresh.
void Book::restoreAfter(const Formula& call) {
    // Objects reached through cells count here, as the call could change them just as well as
    // those that it names itself.
    const std::set<std::string> named = objectsNamedBy(call, true);
    const Host::Registration* function = excel_.findFunction(call.name);
    for (const Line& line : entered_) {
        bool concerned = false;
        if (!line.builds.empty())
            concerned = named.contains(line.builds);
        else if (!named.empty())
            concerned = std::ranges::any_of(line.names, [&](const std::string& id) { return named.contains(id); });
        else // Naming no object, the call can have undone only a setting of the same function.
            concerned = line.names.empty() && excel_.findFunction(line.entry.formula.name) == function;
        // The result is not looked at: an object that could not be built again is noticed by the
        // listing below.
        if (concerned)
            sheet_->enter(line.entry);
    }
    // A call may have deleted objects of the book, which the lines of the objects that it names do not all bring back.
    std::set<std::string> present;
    // The parameter `call` hides the method of that name, hence `this`. A listing that is an error
    // leaves the set empty, so a book with objects is then renewed.
    if (const Value listed = this->call("rvRepositoryListObjectIDs", {".*"}); !listed.isError())
        for (const std::string& id : listed.texts())
            present.insert(id);
    // Both sets are sorted alike, as includes needs. Further objects that the call built do no
    // harm here; tidy deletes those.
    if (!std::ranges::includes(present, ids_))
        return renew();
    // What the whole process holds may have changed, as the call was free to change it, and the book cannot put it
    // back: the questions about it are answered afresh.
    if (named.empty())
        for (std::size_t i = 0; i < questions_.size(); ++i)
            if (aboutProcess_[i])
                answers_[i] = calculate(questions_[i]);
}

bool Book::names(const std::string& id) const {
    return keys_.contains(keyOf(id));
}

// `kept` must hold keys, in upper case and without a suffix: "FUZZCURVE" keeps an object listed as
// "fuzzCurve". The misuse of records is reported first, before further calls are made.
void Book::tidy(const std::set<std::string>& kept) {
    if (const std::vector<std::string> faults = excel_.faults(); !faults.empty()) {
        std::string all = "the add-in misused records:";
        for (const std::string& fault : faults)
            all += "\n" + fault;
        die(all);
    }
    std::vector<Value> added;
    // An empty repository lists #N/A.
    if (const Value listed = call("rvRepositoryListObjectIDs", {".*"}); !listed.isError())
        for (const std::string& id : listed.texts())
            if (!ids_.contains(id) && !kept.contains(keyOf(id)))
                added.emplace_back(id);
    // Without this return the delete function would be called with an empty column.
    if (added.empty())
        return;
    if (const Value deleted = call("rvRepositoryDeleteObject", {Host::column(added)}); deleted.failed())
        die("the objects that a call built cannot be deleted: " + textOf(deleted));
}

namespace {

/// Each object with what it is built on, in the order in which they are stored.
constexpr std::pair<const char*, const char*> smallBook[] = {
    {"FUZZQUOTE", R"x(fuzzQuote = ztSimpleQuote("fuzzQuote", 2%, 0, , , TRUE))x"},
    {"FUZZCURVE",
     R"x(fuzzCurve = ztFlatForward("fuzzCurve", 0, "TARGET", fuzzQuote, "Actual/365 (Fixed)", , , , , TRUE))x"},
    {"FUZZHANDLE", R"x(fuzzHandle = ztRelinkableHandleYieldTermStructure("fuzzHandle", fuzzCurve, , , TRUE))x"},
};

/// Each question with the last object that it depends on, and so on those before it.
constexpr std::pair<const char*, const char*> smallQuestions[] = {
    {"FUZZQUOTE", "ztQuoteValue(fuzzQuote)"},
    {"FUZZCURVE", "ztYieldTSDiscount(fuzzCurve, 43543)"},
    {"FUZZHANDLE", "ztYieldTSDiscount(fuzzHandle, 43543)"},
};

} // namespace

// The answers are taken once the three objects stand, and a question that fails at this point ends
// the process, so each recorded answer is a value to compare with.
SmallBook::SmallBook(Host::Excel& excel) : excel_(excel), sheet_(excel), caller_(excel.workbook().freshCell()) {
    enter();
    for (const auto& [last, question] : smallQuestions) {
        // A question depends on the objects from the first up to its last one: for FUZZCURVE that
        // is FUZZQUOTE and FUZZCURVE. The names are compared as texts, since equal literals need
        // not share an address.
        std::set<std::string> depends;
        for (const auto& [id, line] : smallBook) {
            depends.insert(id);
            if (id == std::string_view(last))
                break;
        }
        depends_.push_back(std::move(depends));
        questions_.push_back(Host::parseFormula(question, "small book"));
        answers_.push_back(sheet_.calculate(questions_.back(), caller_));
        if (answers_.back().failed())
            die(std::string(question) + " = " + textOf(answers_.back()));
    }
}

// Follows the order of the table, as each later formula refers to the cell before it. Entering the
// lines again adds no second identifier, `ids_` being a set.
void SmallBook::enter() {
    for (const auto& [id, line] : smallBook) {
        ids_.insert(id);
        for (const Host::Entry& entry : Host::parseSheet(line, "small book"))
            if (const Value result = sheet_.enter(entry); result.failed())
                die(std::string(line) + " = " + textOf(result));
    }
}

// `skipped` holds identifiers in upper case, as the table spells them. Skipping FUZZCURVE leaves
// the quote's question alone, since the handle's depends on the curve too.
std::optional<std::string> SmallBook::changedAnswer(const std::set<std::string>& skipped) {
    for (std::size_t i = 0; i < questions_.size(); ++i) {
        if (std::ranges::any_of(depends_[i], [&](const std::string& id) { return skipped.contains(id); }))
            continue;
        const Value answer = sheet_.calculate(questions_[i], caller_);
        if (!(answer == answers_[i]) || answer.message() != answers_[i].message())
            return textOf(questions_[i]) + " was " + textOf(answers_[i]) + " and is " + textOf(answer);
    }
    return std::nullopt;
}

// Saves the objects to a file in the working folder and gives back its text. The file is removed
// once readFile has returned and so closed it.
std::string SmallBook::file(const std::vector<std::string>& ids) {
    // A text of the add-in is cut to fit a cell.
    const fs::path saved = "smallbook.xml";
    std::vector<Value> list(ids.begin(), ids.end());
    if (const Value count = excel_.call(caller_, "rvObjectSave", {Host::column(list), saved.string(), true});
        count.failed())
        die("the small book cannot be saved: " + textOf(count));
    std::string xml = readFile(saved);
    fs::remove(saved);
    return xml;
}

// The text stays well formed, but the day counter that it names is made up and the first value is
// another than the one saved, so a load that fails midway would show in the answers if it left
// that value behind.
std::string SmallBook::failingFile() {
    std::string xml = file({"fuzzQuote", "fuzzCurve"});
    const std::size_t value = xml.find("<Value>"), end = xml.find("</Value>", value);
    // The part replaced runs up to the closing tag, which stays: "<Value>0.02</Value>" becomes
    // "<Value>0.05</Value>". If no such element were found, replace would throw.
    xml.replace(value, end - value, "<Value>0.05");
    const std::string known = "Actual/365 (Fixed)";
    xml.replace(xml.find(known), known.size(), "NoSuchDayCounter");
    return xml;
}

// Gives the keys in the order of the file, duplicates included, so
// "<ObjectId>fuzzQuote#0001</ObjectId>" yields "FUZZQUOTE". No value at all means that some
// identifier cannot be read by this plain search, which differs from an empty list, where the file
// has none.
std::optional<std::vector<std::string>> idsInFile(const std::string& xml) {
    constexpr std::string_view start = "<ObjectId";
    std::vector<std::string> ids;
    for (std::size_t at = xml.find(start); at != std::string::npos; at = xml.find(start, at + 1)) {
        // Not <ObjectIdList>.
        if (at + start.size() < xml.size() &&
            std::string(">/ \t\r\n").find(xml[at + start.size()]) == std::string::npos)
            continue;
        const std::size_t open = xml.find('>', at), close = xml.find('<', open);
        // The tests for npos come first, as compare would throw on such a position. Anything but a
        // closing tag after the text, such as an inner element or a comment, makes the identifier
        // unreadable here.
        if (open == std::string::npos || close == std::string::npos || xml.compare(close, 2, "</") != 0)
            return std::nullopt;
        const std::string id = xml.substr(open + 1, close - open - 1);
        // An '&' begins an entity, which is not decoded here, so the key could be wrong.
        if (id.find('&') != std::string::npos)
            return std::nullopt;
        // Blanks around the identifier are cut off; an element of blanks alone counts as an empty
        // identifier rather than being left out.
        const std::size_t first = id.find_first_not_of(" \t\r\n"), last = id.find_last_not_of(" \t\r\n");
        ids.push_back(first == std::string::npos ? std::string() : keyOf(id.substr(first, last - first + 1)));
    }
    return ids;
}

} // namespace Fuzzing
