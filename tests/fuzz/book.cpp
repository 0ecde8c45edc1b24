#include "tests/fuzz/book.hpp"

#include "host/ascii.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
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

Book::Book() : excel_(ZANTOR_ADDIN_PATH) {
    if (!excel_.open())
        die("the add-in did not open");
    enter(false);
}

void Book::renew() {
    // The add-in stays loaded: the fuzzer counts the coverage of its code where it was loaded first.
    if (const Value deleted = call("rvRepositoryDeleteAllObjects", {true}); deleted.failed())
        die("the objects cannot be deleted: " + textOf(deleted));
    enter(true);
}

void Book::enter(bool renewing) {
    sheet_ = std::make_unique<Host::Sheet>(excel_);
    caller_ = excel_.workbook().freshCell();
    changing_.clear();
    ids_.clear();
    lines_.clear();
    questions_.clear();
    questionObjects_.clear();
    precedents_.clear();
    answers_.clear();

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
                    changing_.insert(function->name);
                if (label == "answer")
                    questions_.push_back(formula);
                if (label != "answer" && !isConstructor(*function))
                    lines_.push_back(formula);
                if (label == "answer" || label == "action")
                    continue;
                if (isConstructor(*function)) {
                    formula.arguments.resize(std::max<std::size_t>(formula.arguments.size(), 1));
                    formula.arguments.front() = Fuzzing::formula(Formula::Kind::Literal, "", label);
                    lines_.push_back(formula);
                }
            }
            // Entered again, the book may meet holidays or fixings that an earlier input left.
            if (const Value result = sheet_->enter(entry); result.failed() && !renewing)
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
            question.arguments.push_back(sheet_->find(label) ? formula(Formula::Kind::Cells, label) : Formula());
        }
        questions_.push_back(std::move(question));
    }
    lines_.insert(lines_.end(), questions_.begin(), questions_.end());

    // No formula can give these, but VBA, a program and an object file can.
    const std::pair<const char*, double> unwritable[] = {{"vbaNaN", std::numeric_limits<double>::quiet_NaN()},
                                                         {"vbaInfinity", std::numeric_limits<double>::infinity()},
                                                         {"vbaMinusInfinity", -std::numeric_limits<double>::infinity()},
                                                         {"vbaHuge", std::numeric_limits<double>::max()},
                                                         {"vbaDenormal", std::numeric_limits<double>::denorm_min()}};
    for (const auto& [label, number] : unwritable)
        sheet_->enter({label, formula(Formula::Kind::Literal, "", number)});

    const Value ids = call("rvRepositoryListObjectIDs", {".*"});
    for (const std::string& id : ids.texts())
        ids_.insert(id);
    for (const Formula& line : lines_)
        if (isConstructor(*excel_.findFunction(line.name)))
            precedents_.emplace_back(keyOf(line.arguments.front().literal.text()), objectsNamedBy(line));
    for (const Formula& question : questions_) {
        questionObjects_.push_back(objectsNamedBy(question));
        answers_.push_back(calculate(question));
    }
}

bool Book::changesBook(const std::string& function) const {
    const Host::Registration* registration = excel_.findFunction(function);
    return registration && changing_.contains(registration->name);
}

std::set<std::string> Book::objectsNamedBy(const Formula& formula) const {
    std::set<std::string> named;
    for (const Formula& argument : formula.arguments) {
        if (argument.kind == Formula::Kind::Cells && names(argument.name))
            named.insert(keyOf(argument.name));
        if (argument.kind == Formula::Kind::Literal && argument.literal.kind() != Value::Kind::Omitted)
            for (const Value& element : argument.literal.elements())
                if (element.isText() && names(element.text()))
                    named.insert(keyOf(element.text()));
    }
    return named;
}

std::set<std::string> Book::objectsAffectedBy(const Formula& formula) const {
    std::set<std::string> affected = objectsNamedBy(formula);
    // Each object stands after those that it is built on.
    for (const auto& [id, precedents] : precedents_)
        if (std::ranges::any_of(precedents, [&](const std::string& precedent) { return affected.contains(precedent); }))
            affected.insert(id);
    return affected;
}

void Book::expectAnswersUnchangedBy(const Formula& call, const Value& result) {
    const std::set<std::string> affected = objectsAffectedBy(call);
    // Without an object of the book, a call can change only what the whole process holds, which only settings and
    // actions change; and any answer may show that.
    const bool everything = affected.empty();
    if (everything && !changesBook(call.name))
        return;
    for (std::size_t i = 0; i < questions_.size(); ++i) {
        const std::set<std::string>& asked = questionObjects_[i];
        if (!everything && std::ranges::none_of(asked, [&](const std::string& id) { return affected.contains(id); }))
            continue;
        const Value answer = calculate(questions_[i]);
        if (!(answer == answers_[i]) || answer.message() != answers_[i].message())
            die("after the failed " + textOf(call) + " = " + textOf(result) + ", " + textOf(questions_[i]) + " was " +
                textOf(answers_[i]) + " and is " + textOf(answer));
    }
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
    // An empty repository lists #N/A.
    if (const Value listed = call("rvRepositoryListObjectIDs", {".*"}); !listed.isError())
        for (const std::string& id : listed.texts())
            if (!ids_.contains(id))
                added.emplace_back(id);
    if (added.empty())
        return;
    if (const Value deleted = call("rvRepositoryDeleteObject", {Host::column(added)}); deleted.failed())
        die("the objects that a call built cannot be deleted: " + textOf(deleted));
}

} // namespace Fuzzing
