/*
 * Loads an add-in, calls its entry points and turns the pointers they return into values. `call`
 * prepares a call and passes it to `repeat`, which keeps `running_` on it while the entry point
 * runs, so that callbacks can tell which function is asking. The result is then read, its memory
 * given back and its content checked; a `Fault` on the way is recorded and becomes #VALUE!.
 */
#include "host/excel.hpp"

#include "host/ascii.hpp"
#include "host/system.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Host {

namespace {

template <class Predicate>
bool anyElement(const Value& value, Predicate holds) {
    if (!value.isArray())
        return holds(value);
    for (std::size_t i = 0, size = value.size(); i < size; ++i)
        if (holds(value.at(i)))
            return true;
    return false;
}

/// Throws a `Fault` for a result that no cell can show.
void checkResult(const Value& result) {
    if (anyElement(result, [](const Value& e) { return e.isNumber() && !std::isfinite(e.number()); }))
        throw Fault("the result holds a number that is not finite");
    if (result.isText() && !fitsRecord(result))
        throw Fault("the result is a text of more than 255 characters");
}

} // namespace

Excel::Excel(const std::string& addInFile) : addInFile_(addInFile) {
    if (instance_)
        throw std::logic_error("only one Excel can run in a process at a time");
    application_ = std::make_unique<Application>(dispatch);
    addIn_ = std::make_unique<SharedLibrary>(addInFile);
    autoFree_ = entryPoint<void(XLOPER*)>("xlAutoFree");
    // Set last, so that a constructor that throws leaves the way free for another attempt.
    instance_ = this;
}

Excel::~Excel() {
    // Closing needs the library still loaded, and `instance_` is cleared last so that callbacks
    // made while closing or unloading are still answered.
    if (isOpen_)
        close();
    addIn_.reset();
    instance_ = nullptr;
}

template <class Function>
Function& Excel::entryPoint(const std::string& name) const {
    if (Function* found = addIn_->find<Function>(name))
        return *found;
    throw std::runtime_error(addInFile_ + " does not export " + name);
}

bool Excel::open() {
    isOpen_ = entryPoint<int()>("xlAutoOpen")() == 1;
    return isOpen_;
}

bool Excel::close() {
    // Cleared before the call, so that the destructor does not close a second time if the entry
    // point is missing and this throws.
    isOpen_ = false;
    return entryPoint<int()>("xlAutoClose")() == 1;
}

Value Excel::managerInfo(const Value& action) {
    // The record lives until the result has been read, in case the add-in returns a pointer to it.
    Record argument(action);
    return takeResult('P', entryPoint<XLOPER*(XLOPER*)>("xlAddInManagerInfo")(&argument.get()));
}

Value Excel::call(const Value& caller, const std::string& function, const std::vector<Value>& arguments) {
    if (!findFunction(function))
        return Value(Error::Name).withMessage("no function is named " + function);

    const PreparedCall prepared = prepare(caller, function, arguments);
    Value result = repeat(prepared);
    // A refusal or a fault already carries its own message, which is kept. Otherwise one error in
    // an array is enough to ask the add-in.
    if (result.message().empty() && anyElement(result, [](const Value& e) { return e.isError(); }))
        return std::move(result).withMessage(messageFor(caller));
    return result;
}

PreparedCall Excel::prepare(const Value& caller, const std::string& function,
                            const std::vector<Value>& arguments) const {
    const Registration* registration = findFunction(function);
    if (!registration)
        throw std::invalid_argument("no function is named " + function);
    return {*registration, caller, arguments, workbook_, textLimit_};
}

Value Excel::repeat(const PreparedCall& call) {
    if (!call.refusal().empty())
        return Value(Error::Value).withMessage(call.refusal());

    // Calls nest when a function uses `xlUDF`, so the outer call is kept and put back. That
    // happens before the result is taken, so `xlAutoFree` runs under the outer call's permissions,
    // or without limits if there is none.
    const PreparedCall* const outer = std::exchange(running_, &call);
    void* const returned = call.invoke();
    running_ = outer;

    try {
        Value result = takeResult(call.function().resultLetter(), returned);
        checkResult(result);
        return result;
    } catch (const Fault& fault) {
        faults_.push_back(call.function().name + ": " + fault.what());
        return Value(Error::Value).withMessage(faults_.back());
    }
}

Value Excel::takeResult(char letter, void* result) {
    // A null pointer is tested before the letter, since the cases below dereference it.
    if (!result)
        return Error::Num;
    switch (letter) {
    case 'C': return static_cast<const char*>(result);
    case 'E': return *static_cast<const double*>(result);
    case 'N': return *static_cast<const std::int32_t*>(result);
    case 'L': return *static_cast<const std::int16_t*>(result) != 0;
    default: return takeRecord(*static_cast<XLOPER*>(result));
    }
}

Value Excel::takeRecord(XLOPER& record) {
    // The record must be read before it is given back, because its memory may be gone afterwards.
    Value value = readRecord(record);
    if (record.type & xlbitXLFree)
        ledger_.takeBack(record);
    else if (record.type & xlbitDLLFree)
        autoFree_(&record);
    // A returned reference stands for the contents of its area.
    if (value.isReference())
        return workbook_.value(value.area());
    return value;
}

std::string Excel::messageFor(const Value& caller) {
    const std::string function = caller.isReference() ? "rvRetrieveErrorImpl" : "rvVbaError";
    if (!findFunction(function))
        return {};

    // The question must leave no trace: it uses up no planned failure, and comes from a button, the one kind of caller
    // whose success clears no message.
    auto planned = std::exchange(plannedFailures_, {});
    // This uses `repeat` and not `call`, which would ask for a message again if the answer were
    // itself an error.
    const Value message = repeat(prepare("Button 1", function, {caller.isReference() ? caller : omitted}));
    plannedFailures_ = std::move(planned);
    return message.isText() ? message.text() : std::string();
}

const Registration* Excel::findFunction(const std::string& name) const {
    const auto found = functions_.find(name);
    // The pointer stays valid when more functions are registered, because a deque does not move
    // its elements when one is added at the end.
    return found == functions_.end() ? nullptr : &registrations_[found->second];
}

std::vector<std::string> Excel::faults() const {
    std::vector<std::string> all = faults_;
    // Leaks are added to the copy only, so asking twice does not list them twice.
    std::ranges::move(ledger_.leaks(), std::back_inserter(all));
    return all;
}

void Excel::setWizardOpen(bool open) {
    application_->showFunctionWizard(open);
}

void Excel::failCallback(int function, int returnCode, int after) {
    // Plans for the same function run one after another: the second starts counting once the first
    // has fired.
    plannedFailures_.push_back({function, returnCode, after});
}

} // namespace Host
