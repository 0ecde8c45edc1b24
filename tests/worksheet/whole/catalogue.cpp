/*
 * Turns the sheets of the catalogue folder into a list of calls, and replays them through the
 * worksheet. A reader takes the sheets in order, resolves each name to a value defined earlier,
 * and ends with a question for each function that is neither called nor a constructor. The fixture
 * keeps the list, enters its objects and settings in the same order, and then moves to its scratch
 * folder. Calls point into the fixture's own deque of registrations, which must be filled before
 * the reader runs and must outlive them.
 */
#include "tests/worksheet/whole/catalogue.hpp"

#include "host/ascii.hpp"
#include "host/parser.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace Testing {

namespace fs = std::filesystem;
using Host::Formula, Host::Registration, Host::upperCase;

namespace {

bool isConstructor(const Registration& function) {
    return function.help.starts_with("Construct an object of class");
}

/// The unqualified class that a member's help names; empty for other functions.
std::string classOfMember(const Registration& function) {
    const std::string& help = function.argumentHelps.front();
    if (!help.starts_with("id of existing "))
        return {};
    // The name starts after the last colon or space before " object", so "id of existing
    // Zantor::Swap object" and "id of existing Swap object" both give "Swap".
    const std::size_t end = help.find(" object"), start = help.find_last_of(": ", end - 1) + 1;
    return help.substr(start, end - start);
}

class CatalogueReader {
public:
    explicit CatalogueReader(const std::deque<Registration>& functions) : functions_(functions) {}

    // Callable on an rvalue only, because it moves the finished list out of the reader.
    std::vector<Call> read(const fs::path& folder) && {
        // The set sorts the paths. A directory is iterated in no specified order, while a line may
        // name only what an earlier line or sheet defined.
        for (const fs::path& file : std::set<fs::path>(fs::directory_iterator(folder), {}))
            for (const Host::Entry& entry : Host::parseSheet(readFile(file), file.filename().string()))
                addLine(entry.cells, entry.formula);

        std::set<const Registration*> called;
        for (const Call& call : calls_)
            called.insert(call.function);
        // An uncalled constructor is passed over here, so it has no call at all; the count of
        // classes in the completeness test is what shows it.
        for (const Registration& function : functions_)
            if (!called.contains(&function) && !isConstructor(function))
                addImplicitQuestion(function);
        return std::move(calls_);
    }

private:
    void addLine(const std::string& label, const Formula& formula) {
        // A line that is no call only names a value for later lines, and adds nothing to the list.
        if (formula.kind != Formula::Kind::Call)
            return define(label, valueOf(formula), formula);

        const auto function = std::ranges::find(functions_, formula.name, &Registration::name);
        if (function == functions_.end())
            throw Host::SheetError(formula.position, "no function is named " + formula.name);
        // Arguments that the formula leaves off at the end keep a default value. One argument too
        // many makes `at` throw.
        std::vector<Value> arguments(function->argumentLetters().size());
        for (std::size_t i = 0; i < formula.arguments.size(); ++i)
            arguments.at(i) = valueOf(formula.arguments[i]);

        if (!isConstructor(*function))
            return add(roleOf(label, formula), *function, std::move(arguments));
        // The label replaces whatever the formula gave as first argument, and is also the value
        // that later lines get when they name this cell. It is defined after the arguments are
        // resolved, so an object cannot refer to itself.
        define(label, arguments.front() = label, formula);
        add(Role::Object, *function, std::move(arguments));
    }

    void addImplicitQuestion(const Registration& function) {
        std::vector<Value> arguments;
        for (const std::string& name : function.argumentNames())
            arguments.push_back(valueOrOmitted("usual_" + name));
        // The cell named after the class takes precedence over a `usual_` cell for the first
        // argument: a member of Swap gets the cell `Swap`, in any case of letters.
        if (const std::string className = classOfMember(function); !className.empty())
            arguments.front() = valueOrOmitted(className);
        add(Role::Answer, function, std::move(arguments));
    }

    void add(Role role, const Registration& function, std::vector<Value> arguments) {
        // The position in the list gives each call a cell of its own, so making a call again
        // reuses its cell and disturbs no other.
        calls_.push_back({role, &function, std::move(arguments), Host::Area::cell(static_cast<int>(calls_.size()), 0)});
    }

    static Role roleOf(const std::string& label, const Formula& formula) {
        static const std::map<std::string, Role> roles{{"set", Role::Setting},
                                                       {"unsaved", Role::UnsavedSetting},
                                                       {"answer", Role::Answer},
                                                       {"action", Role::Action}};
        if (!roles.contains(label))
            throw Host::SheetError(formula.position, label + " does not say what the call is");
        return roles.at(label);
    }

    void define(const std::string& label, const Value& value, const Formula& formula) {
        // Labels are compared in upper case, so `Curve` after `curve` is a duplicate. The first
        // definition stays and the second throws.
        if (!values_.emplace(upperCase(label), value).second)
            throw Host::SheetError(formula.position, label + " is taken");
    }

    Value valueOf(const Formula& formula) const {
        if (formula.kind == Formula::Kind::Literal)
            return formula.literal;
        // Cell references are tried before labels, so a label that reads as one could never be
        // reached by name.
        if (const auto cells = Host::readA1(formula.name))
            return *cells;
        // Checked here because valueOrOmitted would turn a misspelt name into an omitted argument
        // without a word.
        if (!values_.contains(upperCase(formula.name)))
            throw Host::SheetError(formula.position, "no earlier cell is named " + formula.name);
        return valueOrOmitted(formula.name);
    }

    Value valueOrOmitted(const std::string& label) const {
        const auto found = values_.find(upperCase(label));
        return found == values_.end() ? omitted : found->second;
    }

    const std::deque<Registration>& functions_;
    std::map<std::string, Value> values_;
    std::vector<Call> calls_;
};

} // namespace

std::string Call::subject() const {
    return (role == Role::Object || isMember()) && arguments.front().isText() ? arguments.front().text() : "";
}

bool Call::isMember() const {
    return !classOfMember(*function).empty();
}

bool Call::mentions(const std::string& text) const {
    const Value wanted(text);
    return std::ranges::any_of(arguments, [&](const Value& argument) {
        // Elements are compared whole: "6M" is found in a list that holds "6M", not in one that
        // holds "16M".
        return argument.isArray() ? std::ranges::count(argument.elements(), wanted) > 0 : argument == wanted;
    });
}

Call Call::with(const std::string& name, Value value) const {
    const std::vector<std::string> names = function->argumentNames();
    Call changed = *this;
    // An unknown name gives the position past the last argument, where `at` throws. The copy keeps
    // its cell, so making it replaces what the original call left there.
    changed.arguments.at(std::ranges::find(names, name) - names.begin()) = std::move(value);
    return changed;
}

std::string readFile(const fs::path& file) {
    // Binary mode keeps line ends as they are, so offsets in the text are offsets in the file. A
    // file that cannot be opened reads as empty.
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

std::ostream& operator<<(std::ostream& out, const Call& call) {
    constexpr std::size_t longest = 100;
    out << call.function->name << '(';
    for (const Value& argument : call.arguments) {
        const std::string text = argument == omitted ? "" : ::testing::PrintToString(argument);
        out << (&argument == call.arguments.data() ? "" : ", ") << text.substr(0, longest)
            << (text.size() > longest ? "..." : "");
    }
    return out << ')';
}

CatalogueTest::CatalogueTest()
    : calls_(CatalogueReader(functions_).read(sourcePath("tests/worksheet/whole/catalogue"))) {
    // If a line of the book fails, this throws while the current folder is still the starting one,
    // so nothing is left to restore although the destructor does not run.
    enter(book());
    fs::current_path(folder_.path());
}

CatalogueTest::~CatalogueTest() {
    // Runs before the members are destroyed, so the process has left the scratch folder by the
    // time `folder_` goes.
    fs::current_path(startingFolder_);
}

std::vector<Call> CatalogueTest::calls(Role role) const {
    std::vector<Call> chosen;
    std::ranges::copy_if(calls_, std::back_inserter(chosen), [role](const Call& call) { return call.role == role; });
    return chosen;
}

Call CatalogueTest::find(const std::string& functionOrObject) const {
    // For an identifier, the call that builds the object comes before those that name its cell,
    // since the reader refuses names not yet defined.
    for (const Call& call : calls_)
        if (call.function->name == functionOrObject || call.subject() == functionOrObject)
            return call;
    throw std::invalid_argument("the catalogue has no " + functionOrObject);
}

Call CatalogueTest::find(const std::string& member, const std::string& object) const {
    for (const Call& call : calls_)
        if (call.function->name == member && call.subject() == object)
            return call;
    throw std::invalid_argument("the catalogue has no " + member + " of " + object);
}

Value CatalogueTest::require(const Call& call) {
    Value result = make(call);
    if (result.failed())
        throw std::runtime_error(::testing::PrintToString(call) + " = " + ::testing::PrintToString(result));
    return result;
}

std::vector<Call> CatalogueTest::book() const {
    std::vector<Call> lines = calls_;
    std::erase_if(lines, [](const Call& call) { return call.role == Role::Answer || call.role == Role::Action; });
    return lines;
}

void CatalogueTest::enter(const std::vector<Call>& lines) {
    // The order matters, as later lines use the objects of earlier ones. The first failure throws
    // and leaves the rest unentered.
    for (const Call& call : lines)
        require(call);
}

} // namespace Testing
