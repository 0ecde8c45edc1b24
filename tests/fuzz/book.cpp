#include "tests/fuzz/book.hpp"

#include "host/text.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace Fuzzing {

namespace fs = std::filesystem;
using Host::Formula, Host::Value;

namespace {

[[noreturn]] void die(const std::string& problem) {
    std::cerr << problem << std::endl;
    std::abort();
}

std::string readFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

/// The unqualified class that a member's help names; empty for other functions.
std::string classOfMember(const Host::Registration& function) {
    const std::string& help = function.argumentHelps.front();
    if (!help.starts_with("id of existing "))
        return {};
    const std::size_t end = help.find(" object"), start = help.find_last_of(": ", end - 1) + 1;
    return help.substr(start, end - start);
}

/// Identifiers compare without regard to case or suffix.
std::string keyOf(std::string id) {
    id.erase(std::min(id.find('#'), id.size()));
    return Host::upperCase(id);
}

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

void write(std::ostream& out, const Formula& formula) {
    switch (formula.kind) {
    case Formula::Kind::Literal:
        if (formula.literal.kind() != Value::Kind::Omitted)
            out << formula.literal;
        break;
    case Formula::Kind::Cells: out << formula.name; break;
    case Formula::Kind::Call:
        out << formula.name << '(';
        for (const Formula& argument : formula.arguments)
            write(out << (&argument == formula.arguments.data() ? "" : ", "), argument);
        out << ')';
        break;
    case Formula::Kind::Operation:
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

bool isConstructor(const Host::Registration& function) {
    return function.help.starts_with("Construct an object of class");
}

std::string textOf(const Formula& formula) {
    std::ostringstream out;
    write(out, formula);
    return std::move(out).str();
}

Book::Book() : excel_(ZANTOR_ADDIN_PATH), sheet_(excel_) {
    if (!excel_.open())
        die("the add-in did not open");
    caller_ = excel_.workbook().freshCell();

    // As the catalogue's tests read it: an object's identifier is its label, and actions are no part of the book.
    std::set<std::string> called;
    const fs::path catalogue = ZANTOR_SOURCE_DIR "/tests/worksheet/whole/catalogue";
    for (const fs::path& file : std::set<fs::path>(fs::directory_iterator(catalogue), {})) {
        for (Host::Entry& entry : Host::parseSheet(readFile(file), file.filename().string())) {
            Formula& formula = entry.formula;
            if (formula.kind == Formula::Kind::Call) {
                const Host::Registration* function = excel_.findFunction(formula.name);
                if (!function)
                    die(formula.position + ": no function is named " + formula.name);
                called.insert(function->name);
                const std::string& label = entry.cells;
                if (label == "set" || label == "unsaved" || label == "action")
                    forbidden_.insert(function->name);
                if (label == "answer")
                    lines_.push_back(formula);
                if (label == "answer" || label == "action")
                    continue;
                if (isConstructor(*function)) {
                    formula.arguments.resize(std::max<std::size_t>(formula.arguments.size(), 1));
                    formula.arguments.front() = Fuzzing::formula(Formula::Kind::Literal, "", label);
                    lines_.push_back(formula);
                }
            }
            if (const Value result = sheet_.enter(entry); result.failed())
                die(formula.position + ": " + entry.cells + " = " + textOf(result));
        }
    }

    // A function that no line calls is a question, put with the cells that the catalogue keeps for its arguments.
    for (const Host::Registration& function : excel_.registrations()) {
        if (called.contains(function.name) || isConstructor(function))
            continue;
        Formula question = formula(Formula::Kind::Call, function.name);
        for (const std::string& name : function.argumentNames()) {
            const std::string label = &name == &function.argumentNames().front() && !classOfMember(function).empty()
                                          ? classOfMember(function)
                                          : "usual_" + name;
            question.arguments.push_back(sheet_.find(label) ? formula(Formula::Kind::Cells, label) : Formula());
        }
        lines_.push_back(std::move(question));
    }

    const Value ids = call("rvRepositoryListObjectIDs", {".*"});
    for (const std::string& id : ids.texts())
        ids_.insert(id);
}

bool Book::allows(const std::string& function) const {
    const Host::Registration* registration = excel_.findFunction(function);
    return registration && !forbidden_.contains(registration->name);
}

bool Book::names(const std::string& id) const {
    return std::ranges::any_of(ids_, [key = keyOf(id)](const std::string& known) { return keyOf(known) == key; });
}

void Book::tidy() {
    if (const std::vector<std::string> faults = excel_.faults(); !faults.empty()) {
        std::string all = "the add-in misused records:";
        for (const std::string& fault : faults)
            all += "\n" + fault;
        die(all);
    }
    std::vector<Value> added;
    for (const std::string& id : call("rvRepositoryListObjectIDs", {".*"}).texts())
        if (!ids_.contains(id))
            added.emplace_back(id);
    if (added.empty())
        return;
    if (const Value deleted = call("rvRepositoryDeleteObject", {Host::column(added)}); deleted.failed())
        die("the objects that a call built cannot be deleted: " + textOf(deleted));
}

} // namespace Fuzzing
