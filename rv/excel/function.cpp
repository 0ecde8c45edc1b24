/*
 * Turns declarations of worksheet functions into entry points that Excel can call, and into the
 * registration data and value object classes that go with them. A call gathers the passed
 * pointers, reads them as plain stored values, converts those pass by pass and runs the declared
 * body, or builds and stores an object where there is a builder. A recorded call made again, and
 * an object built from its value object, join the same conversion after the reading of cells.
 * Entries list themselves in one shared registry as they are constructed, and lookups and
 * registration work from that list. Failures travel as exceptions up to the entry point, which
 * logs them unless the function is anonymous and returns null.
 */
#include "rv/excel/function.hpp"

#include "rv/excel/convertoper.hpp"
#include "rv/excel/functioncall.hpp"
#include "rv/excel/loop.hpp"
#include "rv/excel/repositoryxl.hpp"
#include "rv/excel/results.hpp"
#include "rv/text.hpp"
#include "rv/wrongclass.hpp"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <tuple>

namespace Ravlin {

namespace {

// Sizes the fixed arrays of passed pointers and converted values, so the arity of a function, with
// the arguments added to a constructor, must not exceed it.
constexpr std::size_t maxArguments = xlMaxCallbackArguments;
// The order in which kinds are converted. An argument whose pass is not listed here would never be
// converted.
constexpr Pass passes[] = {Pass::Plain, Pass::LibraryValues, Pass::Enumerations, Pass::Objects};

// These four frame the declared arguments of a constructor: ObjectId comes before them, then
// Permanent, Trigger and Overwrite follow. Other functions take at most the trigger, as their last
// argument.
constexpr auto objectIdArgument = arg<std::string>("ObjectId", "id of object to be created");
constexpr auto permanentArgument = arg<bool>("Permanent", "object permanent/nonpermanent").byDefault(false);
constexpr auto triggerArgument = arg<property_t>("Trigger", "dependency tracking trigger");
constexpr auto overwriteArgument = arg<bool>("Overwrite", "overwrite flag");

// A static inside the function is constructed at first use, so entries may register themselves
// during static initialization, whatever order their source files are initialized in.
std::vector<WorksheetFunction*>& declared() {
    static std::vector<WorksheetFunction*> functions;
    return functions;
}

const OPER& record(const void* passed) {
    return *static_cast<const OPER*>(passed);
}

// At most 255 characters are copied, so the terminator lands at index 255 at the latest, the last
// of the buffer. A longer text is cut.
void stringToChar(std::string_view text, char (&buffer)[xlMaxTextLength + 1]) {
    buffer[text.copy(buffer, xlMaxTextLength)] = '\0';
}

/// The name without the namespace that it starts with.
std::string unqualified(const std::string& name) {
    // The name must hold a "::". Only the first qualifier goes: "A::B::C" gives "B::C".
    return name.substr(name.find("::") + 2);
}

/// As a value object holds it: identifiers without their suffixes.
property_t withoutSuffixes(const property_t& value) {
    if (const auto* id = value.getIf<std::string>())
        return std::string(stripIdSuffix(*id));
    // Lists are stripped element by element, nested ones too. What is neither text nor list comes
    // back unchanged.
    if (const auto* list = value.getIf<property_t::List>()) {
        property_t::List stripped;
        for (const property_t& element : *list)
            stripped.push_back(withoutSuffixes(element));
        return stripped;
    }
    return value;
}

/// Recorded calls are lists: the function's name, then its arguments after `ObjectId`.
class Replayer : public CallReplayer {
public:
    std::set<std::string> namedObjects(const property_t::List& call) const override {
        return function(call).namedObjects(std::span(call).subspan(1));
    }

    // Unlike its neighbours this never fails: an empty call, one without a name, or a name that is
    // not recorded gives an empty setting.
    std::string_view setting(const property_t::List& call) const override {
        const auto* name = call.empty() ? nullptr : call.front().getIf<std::string>();
        const WorksheetFunction* function = name ? WorksheetFunction::findRecorded(*name) : nullptr;
        return function ? function->setting() : std::string_view();
    }

    void replay(const boost::shared_ptr<Object>& object, const property_t::List& call) const override {
        function(call).replay(object, std::span(call).subspan(1));
    }

private:
    // The one check that a call starts with the name of a recorded function. Once it has passed,
    // the call is not empty and `subspan(1)` is valid for the callers above.
    static const WorksheetFunction& function(const property_t::List& call) {
        if (call.empty() || !call.front().getIf<std::string>())
            fail("a recorded call names no function");
        const std::string& name = call.front().get<std::string>();
        const WorksheetFunction* function = WorksheetFunction::findRecorded(name);
        if (!function)
            fail("a call of ", name, " is not one that is made again");
        return *function;
    }
};

// Defined before the line that installs it, since statics of one source file are initialized from
// top to bottom.
const Replayer replayer;
[[maybe_unused]] const bool replayerInstalled = (installCallReplayer(replayer), true);

/// Converts each argument from `first` on with `convertOne`, pass by pass, which decides what is reported when several
/// are bad; then, once all are converted, applies the rules that other arguments decide. Whoever asks, a cell, a file,
/// a rebuild or a recorded call, goes this way.
template <class ConvertOne>
void convertArguments(std::span<const Argument> arguments, std::size_t first, std::span<const property_t> stored,
                      std::any* values, ConvertOne convertOne) {
    // The whole list is walked once for each pass. With an object argument first and a plain
    // number second, the number is converted first, and if it is bad the object is not touched.
    for (const Pass pass : passes)
        for (std::size_t i = first; i < arguments.size(); ++i)
            if (arguments[i].kind->pass == pass)
                convertOne(i);
    applyRulesWithOthers(arguments, stored, values);
}

/// Fails naming the arguments whose kinds blame their values for `failure`, a failure of the body or the builder:
/// "argument 'PeriodToStart': …", or "argument 'A' or 'B': …" where several values are alike to blame, with the words
/// of the first. A kind that blames last is heard only where no other blames. Returns where none is to blame.
void blameArguments(std::span<const Argument> arguments, const std::any* values, const std::exception& failure) {
    std::string names, words;
    // The first round asks the kinds that blame at once, the second those that blame last. `fail`
    // throws, so the second round is reached only when the first found nobody to blame.
    for (const bool last : {false, true}) {
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const Kind& kind = *arguments[i].kind;
            // An empty value means that nothing was converted for this argument, so there is
            // nothing to blame.
            if (!kind.blame || kind.blamesLast != last || !values[i].has_value())
                continue;
            std::string said = kind.blame(failure, values[i]);
            if (said.empty())
                continue;
            names += (names.empty() ? "'" : " or '") + std::string(arguments[i].reportedName) + "'";
            if (words.empty())
                words = std::move(said);
        }
        if (!words.empty())
            fail("argument ", names, ": ", words);
    }
}

} // namespace

// The list has a null where the declaration holds its body instead of an argument; it is skipped.
// An argument that loops changes the result letter to P, because the answer may then be an array
// or hold error values, which only a whole record can carry.
Function::Function(const char* help, std::span<const Argument* const> arguments, char resultLetter, Body body)
    : help_(help), resultLetter_(resultLetter), body_(std::move(body)) {
    for (const Argument* argument : arguments) {
        if (!argument)
            continue;
        arguments_.push_back(*argument);
        if (argument->loops)
            resultLetter_ = 'P';
    }
}

// The object goes in front after the delegated constructor has copied the rest, so it is argument
// 0 and the declared ones start at 1. Its help is left empty here and filled in by `registration`.
Function::Function(const std::type_info& subject, const Kind& subjectKind, const char* help,
                   std::span<const Argument* const> arguments, char resultLetter, Body body, Subject subjectOf)
    : Function(help, arguments, resultLetter, std::move(body)) {
    class_ = &subject;
    subject_ = subjectOf;
    arguments_.insert(arguments_.begin(), {objectIdArgument.name, "", &subjectKind, 'C', Precedent::Never});
}

// Has no body, and answers with letter C because a cell receives the id as text. A set `builder_`
// is what marks a constructor everywhere below.
Function::Function(const std::type_info& built, std::span<const Argument* const> arguments, Builder builder)
    : Function("", arguments, 'C', nullptr) {
    class_ = &built;
    builder_ = std::move(builder);
}

Function::Function(Function&&) noexcept = default;

Function::~Function() = default;

Function&& Function::returningCell() && {
    resultLetter_ = 'P';
    return std::move(*this);
}

Function&& Function::shownAs(const char* className) && {
    shownClass_ = className;
    return std::move(*this);
}

Function&& Function::skippedByWizard() && {
    skippedByWizard_ = true;
    return std::move(*this);
}

// The trigger stays in the signature and in the argument count, but an error value in it no longer
// stops the call.
Function&& Function::ignoringTrigger() && {
    trigger_ = Trigger::Ignored;
    return std::move(*this);
}

Function&& Function::withoutTrigger() && {
    trigger_ = Trigger::Absent;
    return std::move(*this);
}

Function&& Function::overflowingWith(std::initializer_list<const char*> arguments) && {
    overflowing_.assign(arguments);
    return std::move(*this);
}

// One argument decides both dimensions, so it is named whichever of them is too large.
Function&& Function::sizedBy(const char* argument, Sizer size) && {
    return std::move(*this).sizedBy(argument, argument, size);
}

Function&& Function::sizedBy(const char* rowsArgument, const char* columnsArgument, Sizer size) && {
    rowsSizedBy_ = rowsArgument;
    columnsSizedBy_ = columnsArgument;
    sizer_ = size;
    return std::move(*this);
}

Function&& Function::hidden() && {
    hidden_ = true;
    return std::move(*this);
}

Function&& Function::anonymous() && {
    anonymous_ = true;
    return std::move(*this);
}

// Leaves "#" out of the type text. Letter R delivers a whole record as P does, but skips the step
// in `evaluate` that turns an extreme number into #N/A for P. Being anonymous, the function
// returns null on failure and logs nothing.
Function&& Function::notMacroEquivalent() && {
    macroEquivalent_ = false;
    resultLetter_ = 'R';
    return std::move(*this).anonymous();
}

Function&& Function::recorded() && {
    recording_ = Recording::Last;
    return std::move(*this);
}

// The given name replaces the function's own as the answer of `setting`.
Function&& Function::recordedAs(const char* setting) && {
    setting_ = setting;
    return std::move(*this).recorded();
}

// The text of this argument is then checked as the object's own id is, before the call goes on.
Function&& Function::setsWith(const char* argument) && {
    setWith_ = argument;
    return std::move(*this);
}

Function&& Function::recordedEachTime() && {
    recording_ = Recording::Each;
    return std::move(*this);
}

Function&& Function::loadedStrictly() && {
    loadPolicy_.strict = true;
    return std::move(*this);
}

Function&& Function::loadedAsHandle(const char* linkField, LoadPolicy::Link link, const char* ownLinkProperty) && {
    loadPolicy_.linkField = linkField;
    loadPolicy_.link = link;
    loadPolicy_.ownLinkProperty = ownLinkProperty;
    return std::move(*this);
}

// `declaration` may only be bound here, not read: `RV_FUNCTION` defines the entry before the
// declaration it refers to, which is not yet initialized at this point. Whatever depends on its
// contents is worked out later, on demand.
WorksheetFunction::WorksheetFunction(const char* name, const Category& category, const Function& declaration)
    : name_(name), category_(category), declaration_(declaration) {
    declared().push_back(this);
}

// Registration order depends on the order in which source files are initialized, so a sorted copy
// gives a stable one: by rank, then category name, then function name. The names are compared as
// text, not as pointers.
std::vector<WorksheetFunction*> WorksheetFunction::all() {
    std::vector<WorksheetFunction*> functions = declared();
    std::ranges::sort(functions, {}, [](const WorksheetFunction* f) {
        return std::tuple(f->category_.rank, std::string_view(f->category_.name), std::string_view(f->name_));
    });
    return functions;
}

std::vector<LoadableClass> WorksheetFunction::loadableClasses() {
    std::vector<LoadableClass> classes;
    for (WorksheetFunction* function : declared())
        if (function->declaration_.builder_)
            classes.push_back({&function->valueObjectClass(), function->declaration_.loadPolicy_});
    return classes;
}

// Built on first request, when the declaration is surely complete. The creator is assigned last
// and doubles as the mark that the class is ready.
const ValueObjectClass& WorksheetFunction::valueObjectClass() {
    if (!valueObjectClass_.creator) {
        valueObjectClass_.name = name_;
        for (const Argument& argument : declaration_.arguments_)
            valueObjectClass_.fields.push_back(argument.field());
        valueObjectClass_.creator = [this](const boost::shared_ptr<ValueObject>& valueObject) {
            // By name, and checked: a file's class name may belie its class number, or a user property hide a field.
            std::vector<property_t> stored;
            for (std::size_t i = 0; i < valueObjectClass_.fields.size(); ++i) {
                const Field& field = valueObjectClass_.fields[i];
                // `value` refers to the element just added, so a default assigned in the condition
                // below also reaches `stored`. The value object is updated only if there is a
                // default; otherwise the empty value goes on to the field's check.
                property_t& value = stored.emplace_back(valueObject->getProperty(field.name));
                // A number that a file leaves blank stands for its default, as in a cell; one without is refused.
                if (value.empty() && !(value = declaration_.arguments_[i].storedDefault()).empty())
                    valueObject->setProperty(field.name, value);
                field.check(value);
            }
            return build(valueObject, stored, Origin::ValueObject);
        };
    }
    return valueObjectClass_;
}

// The order of the `add` calls is a contract with `call` and `construct`, which find arguments by
// position. A constructor with two arguments of its own has ObjectId at 0, its own at 1 and 2,
// Permanent at 3, Trigger at 4 and Overwrite at 5. The type text starts with the result letter and
// then has the letter of each argument in that order.
Registration WorksheetFunction::registration() const {
    const Function& f = declaration_;
    Registration entry{{f.resultLetter_}, f.help_, {}, {}, f.hidden_};
    const auto add = [&entry](const Argument& argument) {
        entry.typeText += argument.letter;
        entry.argumentNames.emplace_back(argument.name);
        entry.argumentHelps.emplace_back(argument.help);
    };

    if (f.builder_)
        add(objectIdArgument);
    std::ranges::for_each(f.arguments_, add);
    if (f.builder_)
        add(permanentArgument);
    if (f.trigger_ != Function::Trigger::Absent)
        add(triggerArgument);
    if (f.builder_)
        add(overwriteArgument);
    if (f.macroEquivalent_)
        entry.typeText += '#';

    if (f.builder_)
        entry.help = "Construct an object of class " +
                     (f.shownClass_ ? f.shownClass_ : unqualified(qualifiedName(*f.class_))) + " and return its id";
    else if (f.class_)
        entry.argumentHelps.front() =
            "id of existing " + (f.shownClass_ ? f.shownClass_ : qualifiedName(*f.class_)) + " object";
    return entry;
}

std::span<const Argument> WorksheetFunction::arguments() const {
    return declaration_.arguments_;
}

// Must equal the number of arguments registered, because `call` takes that many pointers from the
// variadic list, and reading beyond what was passed is undefined. The 4 are the arguments that
// `registration` adds to a constructor.
std::size_t WorksheetFunction::arity() const {
    const Function& f = declaration_;
    return f.arguments_.size() + (f.builder_ ? 4 : f.trigger_ != Function::Trigger::Absent);
}

// No exception may cross into Excel, so everything that can fail stands inside the `try`.
void* WorksheetFunction::call(void* first, std::va_list others) noexcept {
    const Function& f = declaration_;
    std::array<const void*, maxArguments> pointers;
    // Needs an arity from 1 to `maxArguments`: the first pointer comes as a named parameter, the
    // others from the variadic list.
    const std::span passed(pointers.data(), arity());
    passed.front() = first;
    for (const void*& pointer : passed.subspan(1))
        pointer = va_arg(others, void*);

    // Declared outside the `try`, so that the handlers can still name the call when they log. It
    // stays empty for an anonymous function, or if its own construction fails.
    std::optional<FunctionCall> call;
    const auto report = [&](const char* message) {
        if (!f.anonymous_)
            RepositoryXL::logError(message, call ? &*call : nullptr);
    };
    try {
        if (!f.anonymous_)
            call.emplace(name_);
        if (f.skippedByWizard_ && FunctionCall::calledByFunctionWizard())
            return nullptr;
        // The trigger is last, except in a constructor, where Overwrite follows it. With an arity
        // of 6 that is index 4.
        if (f.trigger_ == Function::Trigger::Checked)
            checkNoErrorValue(record(passed[passed.size() - (f.builder_ ? 2 : 1)]), triggerArgument.name);

        AddinOwnedValue result;
        if (f.builder_)
            construct(passed, result);
        else
            evaluate(passed, result);
        return deliver(result);
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("unknown error type");
    }
    return nullptr;
}

// Reads the arguments first and converts them second. `stored` keeps the plain values for the
// checks and for recording, and `values` holds what the body takes.
void WorksheetFunction::evaluate(Passed passed, OPER& result) const {
    const std::vector<Argument>& arguments = declaration_.arguments_;
    std::vector<property_t> stored(arguments.size());
    std::array<std::any, maxArguments> values;
    std::optional<Loop> loop;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A record is handed on as a pointer to Excel's own value, without conversion. A looping
        // argument is left unread here, since it is a block that `Loop` takes apart later.
        if (arguments[i].kind->isRecord)
            values[i] = &record(passed[i]);
        else if (!arguments[i].loops)
            stored[i] = arguments[i].read(passed[i]);
    }
    // Before the conversion, which would rebuild what they name and fail without naming the argument.
    refuseUnbuildableTargets(stored);
    const OtherArguments others(arguments, values.data());
    convertArguments(arguments, 0, stored, values.data(), [&](std::size_t i) {
        if (arguments[i].kind->isRecord)
            return;
        // The loop gets the slot from which the body takes this argument. There is room for one
        // loop, so a function can have only one looping argument.
        if (arguments[i].loops)
            loop.emplace(arguments[i], record(passed[i]), values[i], others);
        else
            arguments[i].convert(stored[i], Origin::Cell, values[i]);
    });

    // Asked once the arguments are converted and before the body runs, so that an impossible size
    // costs no calculation.
    refuseOversizedAnswer(values.data());

    // Runs the body for one answer. The loop uses it as well, so a failure in a looped cell gets
    // the same explanation as one in a single call.
    const auto answer = [&](OPER& cell) {
        try {
            declaration_.body_(values.data(), cell);
        } catch (const std::exception& e) {
            // Throws if some argument is to blame. What follows is for failures that no argument
            // explains.
            blameArguments(arguments, values.data(), e);
            // A question fails while what the object is set with cannot be built: the failure says which.
            const std::string* id = declaration_.class_ ? stored.front().getIf<std::string>() : nullptr;
            const std::string why = id ? Repository::instance().unbuildableSetting(*id) : std::string();
            // The part of `why` before its first colon serves as a key: if the message already
            // contains it, the failure is passed on unchanged rather than explained twice.
            if (why.empty() || std::string_view(e.what()).find(why.substr(0, why.find(':'))) != std::string_view::npos)
                throw;
            fail(e.what(), "; ", why);
        }
    };
    // A looped answer leaves here, so the finiteness checks, the #N/A step and the recording below
    // apply to single answers only.
    if (loop)
        return loop->loopOverRange(answer, result);
    answer(result);
    if (declaration_.overflowing_.empty())
        requireFinite(result);
    else
        requireFinite(result, [&] { return overflowCause(values.data()); });
    // A function that takes records may be handing on the caller's own error values.
    if (std::ranges::none_of(arguments, [](const Argument& argument) { return argument.kind->isRecord; }))
        explainNonFiniteElements(result);
    // Plus or minus the largest float, as a single number, becomes #N/A. Only a record can carry
    // an error value, so letter E, which returns a bare number, is left alone, and array elements
    // are not looked at here.
    if (declaration_.resultLetter_ == 'P' && result.type == xltypeNum &&
        std::abs(result.value.number) == std::numeric_limits<float>::max())
        errorToOper(xlerrNA, result);
    // Reached only after the body and the checks have succeeded, so a failed call is not recorded.
    if (declaration_.recording_ != Function::Recording::None)
        recordOn(stored);
}

// Runs in two steps: a yes or no question for each argument, then the search for a reason only
// where the answer was yes. It returns at once when the repository holds nothing gone.
void WorksheetFunction::refuseUnbuildableTargets(std::span<const property_t> stored) const {
    const Repository& repository = Repository::instance();
    if (!repository.mayHoldGone())
        return;
    const Function& f = declaration_;
    const auto standsOnGone = [&repository](const std::string& id) { return repository.standsOnGone(id); };
    for (std::size_t i = 0; i < f.arguments_.size(); ++i) {
        const Argument& argument = f.arguments_[i];
        // What an argument names: the objects that it builds on or records, and, by a text, a member's own object or
        // what a setter sets it with. None of them may stand on something gone.
        const bool namesByText =
            (i == 0 && f.class_ && !f.builder_) || (f.setWith_ && std::string_view(f.setWith_) == argument.name);
        const std::string* text = namesByText ? stored[i].getIf<std::string>() : nullptr;
        // Each identifier once: a member's own object is usually a precedent too.
        bool textAsked = false;
        // Compares addresses, not contents: it notes whether the very string in `stored[i]` has
        // been asked about, so that the condition below does not ask a second time.
        const auto ask = [&](const std::string& id) {
            textAsked = textAsked || &id == text;
            return standsOnGone(id);
        };
        if (!(argument.precedent != Precedent::Never && argument.field().anyPrecedent(stored[i], ask)) &&
            !(text && !textAsked && standsOnGone(*text)))
            continue;
        // A set, so when several names are to blame the alphabetically first with a reason is
        // reported. If none gives a reason, the next argument is examined.
        std::set<std::string> named;
        argument.field().addPrecedents(stored[i], named);
        if (text && !text->empty())
            named.emplace(stripIdSuffix(*text));
        for (const std::string& id : named)
            if (const std::string why = repository.whyGoneBelow(id); !why.empty())
                fail("argument '", argument.name, "': ", why);
    }
}

// When both dimensions are too large, the argument that sizes the rows is named.
void WorksheetFunction::refuseOversizedAnswer(Function::Values values) const {
    if (!declaration_.sizer_)
        return;
    const AnswerSize size = declaration_.sizer_(OtherArguments(declaration_.arguments_, values));
    const bool tooManyRows = size.rows > worksheetSize.rows;
    if (tooManyRows || size.columns > worksheetSize.columns)
        fail("argument '", tooManyRows ? declaration_.rowsSizedBy_ : declaration_.columnsSizedBy_,
             "': the answer would have ", size.rows, size.rows == 1 ? " row and " : " rows and ", size.columns,
             size.columns == 1 ? " column" : " columns", ", more than a worksheet holds, ", worksheetSize.rows,
             " rows and ", worksheetSize.columns, " columns");
}

std::string WorksheetFunction::overflowCause(Function::Values values) const {
    const std::vector<Argument>& arguments = declaration_.arguments_;
    std::ostringstream cause;
    cause << "for";
    for (std::size_t n = 0; n < declaration_.overflowing_.size(); ++n) {
        const std::string_view name = declaration_.overflowing_[n];
        // For three names the separators are " ", ", " and " or ", giving "for a (1), b (2) or c
        // (3)"; for two, "for a (1) or b (2)". A name that is no argument, or whose value is not a
        // double, appears without a number.
        cause << (n == 0 ? " " : n + 1 == declaration_.overflowing_.size() ? " or " : ", ") << name;
        const auto at = std::ranges::find_if(arguments, [&](const Argument& a) { return a.name == name; });
        if (at == arguments.end())
            continue;
        if (const auto* number = std::any_cast<double>(&values[at - arguments.begin()]))
            cause << " (" << *number << ")";
    }
    return std::move(cause).str();
}

// Only for a member function: the first stored value must be the text id of the object that keeps
// the call. That id is left out of the list, so the call can be replayed on another object.
void WorksheetFunction::recordOn(std::span<const property_t> stored) const {
    const std::vector<Argument>& arguments = declaration_.arguments_;
    property_t::List call{name_};
    // Suffixes are removed only from arguments that name other objects, unless the argument is
    // declared to keep them. Other texts are recorded as they were given.
    for (std::size_t i = 1; i < arguments.size(); ++i)
        call.push_back(arguments[i].precedent == Precedent::Never || arguments[i].keepsSuffix
                           ? stored[i]
                           : withoutSuffixes(stored[i]));
    Repository::instance().retrieveObject(stored.front().get<std::string>())->recordCall(std::move(call));
}

// Null both for an unknown name and for a function that is declared but not recorded.
const WorksheetFunction* WorksheetFunction::findRecorded(std::string_view name) {
    for (const WorksheetFunction* function : declared())
        if (function->name_ == name && function->declaration_.recording_ != Function::Recording::None)
            return function;
    return nullptr;
}

// Empty for a function recorded each time, and for one not recorded at all.
std::string_view WorksheetFunction::setting() const {
    if (declaration_.recording_ != Function::Recording::Last)
        return {};
    return declaration_.setting_ ? declaration_.setting_ : name_;
}

// The recorded arguments lack the object, so `arguments[i - 1]` belongs to `declared[i]`. The
// count is checked first because the loop indexes by the declaration, and a list read from
// elsewhere may be shorter.
std::set<std::string> WorksheetFunction::namedObjects(std::span<const property_t> arguments) const {
    const std::vector<Argument>& declared = declaration_.arguments_;
    if (arguments.size() + 1 != declared.size())
        fail("a recorded call of ", name_, " has ", arguments.size(), " arguments instead of ", declared.size() - 1);
    std::set<std::string> ids;
    for (std::size_t i = 1; i < declared.size(); ++i)
        declared[i].field().addPrecedents(arguments[i - 1], ids);
    return ids;
}

void WorksheetFunction::replay(const boost::shared_ptr<Object>& object, std::span<const property_t> arguments) const {
    // Called for its check of the count alone; the conversion below indexes `arguments` without
    // another test.
    namedObjects(arguments);
    const std::vector<Argument>& declared = declaration_.arguments_;
    std::array<std::any, maxArguments> values;
    if (!declaration_.subject_)
        fail(name_, " cannot be made again on a given object");
    // The object is given directly instead of being looked up by id, so slot 0 is filled here and
    // conversion starts at 1.
    declaration_.subject_(object, values[0]);
    // An empty element stands in for the id, so that `stored` lines up with the declared
    // arguments.
    std::vector<property_t> stored(1);
    stored.insert(stored.end(), arguments.begin(), arguments.end());
    convertArguments(declared, 1, stored, values.data(),
                     [&](std::size_t i) { declared[i].convertRecorded(arguments[i - 1], values[i]); });
    // The body needs somewhere to write, but the answer is dropped: a replay is made for its
    // effect on the object.
    AddinOwnedValue result;
    try {
        declaration_.body_(values.data(), result);
    } catch (const std::exception& e) {
        blameArguments(declared, values.data(), e);
        throw;
    }
}

void WorksheetFunction::construct(Passed passed, OPER& result) {
    const std::vector<Argument>& arguments = declaration_.arguments_;
    boost::container::small_vector<property_t, 16> stored;
    stored.reserve(arguments.size());
    for (const Argument& argument : arguments) {
        // The index is worked out before the element is added, so the first argument reads
        // `passed[1]`, just after ObjectId.
        property_t& value = stored.emplace_back(argument.read(passed[stored.size() + 1]));
        // An object named by a single text is stored without its suffix, so the value object holds
        // the bare identifier.
        if (argument.letter == 'C' && argument.kind->pass == Pass::Objects)
            value = std::string(stripIdSuffix(value.get<std::string>()));
    }
    // With n declared arguments, Permanent is at n + 1, the trigger at n + 2 and Overwrite at n +
    // 3, the last.
    const bool permanent = permanentArgument.read(passed[arguments.size() + 1]).get<bool>();
    const bool overwrite = overwriteArgument.read(passed.back()).get<bool>();
    const std::string id(stripIdSuffix(static_cast<const char*>(passed.front())));

    // Has to come before `build`, whose conversion of objects would fail without naming the
    // argument.
    refuseUnbuildableTargets(stored);
    const auto valueObject = ValueObject::make(valueObjectClass(), id, stored, permanent, true);
    // Storing is the last step, so if the build fails the repository is not asked to replace
    // anything under this id.
    boost::shared_ptr<Object> object = build(valueObject, valueObject->values(), Origin::Cell);
    scalarToOper(Repository::instance().storeObject(id, std::move(object), overwrite, Origin::Cell), result);
}

// Shared by a new call and by the creator of the value object class, which differ only in
// `origin`. `stored` must have one element for each declared argument, in the same order.
boost::shared_ptr<Object> WorksheetFunction::build(const boost::shared_ptr<ValueObject>& valueObject,
                                                   std::span<const property_t> stored, Origin origin) const {
    const std::vector<Argument>& arguments = declaration_.arguments_;
    std::vector<std::any> values(arguments.size());
    convertArguments(arguments, 0, stored, values.data(),
                     [&](std::size_t i) { arguments[i].convert(stored[i], origin, values[i]); });
    boost::shared_ptr<Object> object;
    try {
        object = declaration_.builder_(values.data());
    } catch (const std::exception& e) {
        blameArguments(arguments, values.data(), e);
        throw;
    }
    // Attached only once the builder has succeeded, so the object carries the values it was made
    // from.
    object->attach(valueObject);
    return object;
}

// Excel gets the address of `result_`, which therefore has to outlive the call, and the next call
// of the same function overwrites it. A result whose type is still 0 was never written and gives
// null.
void* WorksheetFunction::deliver(AddinOwnedValue& result) {
    if (result.type == 0)
        return nullptr;
    switch (declaration_.resultLetter_) {
    case 'E': result_.number = result.value.number; break;
    case 'N': result_.integer = truncateToInteger(result.value.number); break;
    case 'L': result_.flag = result.value.boolean; break;
    case 'C': stringToChar(textOf(result), result_.text); break;
    // Ownership is given up here, since the local `result` in `call` is destroyed before Excel
    // reads the record.
    default: result_.record = result.release(); break;
    }
    return &result_;
}

} // namespace Ravlin
