// What the stand-in for Excel answers when the add-in calls back.

#include "host/ascii.hpp"
#include "host/coercion.hpp"
#include "host/excel.hpp"
#include "host/system.hpp"

#include <algorithm>

namespace Host {

namespace {

// It leaves out `xltypeInt` and includes `xltypeNum`, so a coercion without a type argument
// answers a number as a double and not as a 16-bit integer.
constexpr unsigned anyValueType =
    xltypeNum | xltypeStr | xltypeBool | xltypeErr | xltypeMulti | xltypeMissing | xltypeNil;

// An index past the end reads as an omitted value, so a callback can ask for optional arguments
// without looking at the count. The pointers themselves are not tested here, because `callBack`
// has already turned down null ones.
Value argument(std::span<XLOPER* const> arguments, std::size_t index) {
    return index < arguments.size() ? readRecord(*arguments[index]) : omitted;
}

/// A text argument where it stands. For any other, what `Value::text` makes of it, kept in `spare`, or its exception.
std::string_view textArgument(std::span<XLOPER* const> arguments, std::size_t index, std::string& spare) {
    if (const auto text = index < arguments.size() ? textOf(*arguments[index]) : std::nullopt)
        return *text;
    // The returned view points into `spare`, which must therefore outlive it and not be reused
    // while the view is needed.
    return spare = argument(arguments, index).text();
}

template <class Type>
Value valueOr(const std::optional<Type>& value, Error error) {
    return value ? Value(*value) : Value(error);
}

/// The start of Excel's international settings: separators, country code, and the letters of R1C1 notation.
Value internationalSettings(Letters letters) {
    return row({1, 1, ".", ",", ",", std::string(1, letters.row), std::string(1, letters.column)});
}

unsigned wantedTypes(const Value& types) {
    return types.isNumber() ? static_cast<unsigned>(types.number()) : anyValueType;
}

/// Whether Excel gives the answer, a number, as a 16-bit integer.
bool answersInteger(int function, std::span<XLOPER* const> arguments) {
    // A coercion to `xltypeInt` alone answers an integer record, while one to `xltypeInt |
    // xltypeNum` keeps the double.
    return function == xlStack || function == xlGetHwnd ||
           (function == xlCoerce && !(wantedTypes(argument(arguments, 1)) & xltypeNum));
}

} // namespace

int Excel::dispatch(int function, XLOPER* result, int count, XLOPER* arguments[]) noexcept {
    // There is no instance until the constructor has finished loading the add-in, so a callback
    // made during loading fails here.
    if (!instance_)
        return xlretFailed;
    if (count < 0 || count > static_cast<int>(xlMaxCallbackArguments))
        return xlretInvCount;
    // The add-in is the caller and this function is `noexcept`, so an exception must end here. It
    // becomes an entry in `faults_` and a return code, and `result` stays unwritten.
    try {
        return instance_->callBack(function, result, {arguments, static_cast<std::size_t>(count)});
    } catch (const std::exception& e) {
        instance_->faults_.push_back("callback " + std::to_string(function) + ": " + e.what());
        return xlretInvXloper;
    }
}

int Excel::callBack(int function, XLOPER* result, Arguments arguments) {
    if (std::ranges::count(arguments, nullptr) > 0)
        throw Fault("an argument is a null pointer");

    // Permission comes first, so that a forbidden callback does not count towards a planned
    // failure.
    int returnCode = isAllowed(function) ? plannedReturnCode(function) : xlretInvXlfn;
    std::optional<Answer> answered;
    // The answer is worked out only if the call is to succeed, so a planned failure has no side
    // effects. An empty answer, such as a coercion that finds no conversion, becomes
    // `xlretFailed`.
    if (returnCode == xlretSuccess && !(answered = answer(function, arguments)))
        returnCode = xlretFailed;
    // Tested only after the answer, because callbacks such as `xlcAlert` do their work even when
    // no result is wanted. With a result record, a failed call still fills it with #VALUE!.
    if (!result)
        return returnCode;

    const Value* value = answered ? std::get_if<Value>(&*answered) : nullptr;
    if (const auto* held = answered ? std::get_if<const Value*>(&*answered) : nullptr)
        value = *held;
    // The cast keeps the low 16 bits, so the 65535 that `xlStack` answers arrives as -1.
    if (value && value->isNumber() && answersInteger(function, arguments)) {
        result->type = xltypeInt;
        result->value.integer = static_cast<std::int16_t>(*toInteger(*value));
    } else if (value) {
        *result = ledger_.lend(*value, function);
    } else {
        *result = answered ? ledger_.lend(std::get<std::string_view>(*answered), function) : Record(Error::Value).get();
    }
    return returnCode;
}

// With `after` at 2, two calls find 2 and 1 and succeed; the third finds 0, fails and removes the
// plan. The return code is copied first because erasing ends the iterator's validity.
int Excel::plannedReturnCode(int function) {
    const auto planned = std::ranges::find(plannedFailures_, function, &PlannedFailure::function);
    if (planned == plannedFailures_.end() || planned->after-- > 0)
        return xlretSuccess;
    const int returnCode = planned->returnCode;
    plannedFailures_.erase(planned);
    return returnCode;
}

// Outside a running function everything is allowed. Within one, commands, registering and
// unregistering are refused even to a macro-equivalent function, and the remaining callbacks need
// the # in its type text.
bool Excel::isAllowed(int function) const {
    if (!running_ || function & xlSpecial || function == xlUDF || function == xlfCaller)
        return true;
    const bool isCommand = function & xlCommand || function == xlfRegister || function == xlfUnregister;
    return !isCommand && running_->function().isMacroEquivalent();
}

// A text view in the answer is read after this method has returned, so it must point to a member
// such as `answerText_` and not to the local `spare`.
std::optional<Excel::Answer> Excel::answer(int function, Arguments arguments) {
    const auto given = [arguments](std::size_t index) { return argument(arguments, index); };
    std::string spare;
    const auto givenText = [arguments, &spare](std::size_t index) { return textArgument(arguments, index, spare); };

    switch (function) {
    case xlFree:
        for (const XLOPER* record : arguments)
            ledger_.takeBack(*record);
        return true;
    case xlStack: return 0xFFFF;
    // References are resolved first, since `coerce` expects a value that is no reference.
    case xlCoerce: return coerce(workbook_.dereference(given(0)), wantedTypes(given(1)));
    case xlGetHwnd: return application_->mainWindow();
    case xlGetName: return std::string_view(addInFile_);
    case xlUDF: return callFunction(arguments);
    case xlcAlert: alerts_.push_back(given(0).text()); return true;

    case xlfCaller: return running_ ? Answer(&running_->caller()) : Answer(Value(vba));
    case xlfReftext: {
        const Value reference = given(0);
        if (!reference.isReference())
            return Error::Value;
        workbook_.writeReference(answerText_, reference.area());
        return std::string_view(answerText_);
    }
    case xlfTextref: return valueOr(workbook_.readReference(givenText(0)), Error::Ref);
    case xlfGetCell: {
        if (given(0) != 1)
            return Error::Value;
        const Value reference = given(1);
        if (!reference.isReference())
            return Error::Value;
        // A range answers the address of its top left cell.
        const Area area = reference.area();
        workbook_.writeAddress(answerText_, Area::cell(area.top, area.left));
        return std::string_view(answerText_);
    }
    case xlfGetWorkspace: return given(0) == 37 ? internationalSettings(workbook_.letters()) : Error::Value;

    case xlfSetName: return setName(arguments);
    case xlfGetName: return valueOr(workbook_.definition(givenText(0)), Error::Name);
    case xlfGetDef: {
        const auto area = workbook_.readReference(givenText(0));
        const auto name = area ? workbook_.nameOf(*area) : std::nullopt;
        // A text that is no reference and an area without a name both end as #NAME?.
        return name ? Answer(*name) : Error::Name;
    }

    case xlfRegister: return registerFunction(arguments);
    case xlfRegisterId: return registerId(given(1).text());
    case xlfUnregister: return unregisterFunction(given(0));
    default: throw Fault("there is no such callback");
    }
}

Value Excel::setName(Arguments arguments) {
    std::string spare;
    const std::string name(textArgument(arguments, 0, spare));
    // A name alone deletes the definition; a second argument defines it.
    if (arguments.size() == 1)
        return workbook_.deleteName(name);
    workbook_.defineName(name, argument(arguments, 1).area());
    return true;
}

Value Excel::registerFunction(Arguments arguments) {
    Registration function;
    std::size_t next = 0;
    // The order of this list is the order of the arguments of `xlfRegister`. Missing ones become
    // empty texts, while an error value, an array or a reference makes `value()` throw, which
    // `dispatch` records.
    for (std::string* field :
         {&function.module, &function.procedure, &function.typeText, &function.name, &function.argumentText,
          &function.macroType, &function.category, &function.shortcut, &function.helpTopic, &function.help})
        *field = toText(argument(arguments, next++)).value();
    while (next < arguments.size())
        function.argumentHelps.push_back(argument(arguments, next++).text());

    // The checks come before anything is stored, so a registration that fails leaves both tables
    // as they were.
    checkTypeText(function);
    function.entryPoint = addIn_->find(function.procedure);
    if (function.module != addInFile_ || !function.entryPoint)
        throw Fault(function.module + " does not export " + function.procedure);

    // The id is the index that the new entry is about to get, so it must be taken before the push.
    // Registering a name again points it to the newer entry and keeps the older one.
    const std::size_t id = functions_[function.name] = registrations_.size();
    registrations_.push_back(std::move(function));
    return id;
}

Value Excel::registerId(const std::string& procedure) const {
    const auto found = functions_.find(procedure);
    return found == functions_.end() ? Value(Error::Value) : Value(found->second);
}

Value Excel::unregisterFunction(const Value& id) {
    const auto index = id.isNumber() ? toInteger(id) : std::nullopt;
    // A negative id becomes a huge unsigned number, so this one comparison turns it down too.
    if (!index || static_cast<std::size_t>(*index) >= registrations_.size())
        return Error::Value;
    // Only the name goes. The entry stays, which keeps later ids and the pointers in prepared
    // calls valid.
    return functions_.erase(registrations_[*index].name) == 1;
}

Value Excel::callFunction(Arguments arguments) {
    const std::string name = argument(arguments, 0).text();
    // Tested here because `prepare` throws for an unknown name, which would be recorded as a
    // fault.
    if (!findFunction(name))
        return Error::Name;
    std::vector<Value> values;
    for (const XLOPER* record : arguments.subspan(1))
        values.push_back(readRecord(*record));
    // A nested call inherits the caller of the function that makes it.
    return repeat(prepare(running_ ? running_->caller() : vba, name, values));
}

} // namespace Host
