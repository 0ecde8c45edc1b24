#pragma once

#include "host/ascii.hpp"
#include "host/call.hpp"
#include "host/records.hpp"
#include "host/value.hpp"
#include "host/workbook.hpp"

#include <deque>
#include <span>
#include <variant>

namespace Host {

class Application;
class SharedLibrary;

/// A caller is the value that `xlfCaller` answers: a reference for a cell or range, an array for a menu, a text for a
/// button, and this for VBA.
inline constexpr Error vba = Error::Ref;

/// The stand-in for Excel: it loads one add-in, answers its callbacks and calls its functions.
/// The callback has no context, so only one can exist at a time.
class Excel {
public:
    /// Loads the add-in without opening it.
    explicit Excel(const std::string& addInFile);

    /// Closes the add-in if it is open, and unloads it.
    ~Excel();

    /// Call `xlAutoOpen` and `xlAutoClose`, and tell whether they succeeded.
    bool open();
    bool close();
    bool isOpen() const { return isOpen_; }

    /// Calls `xlAddInManagerInfo`.
    Value managerInfo(const Value& action);

    /// Calls a function as a formula in `caller` would. A result with errors comes with the add-in's message.
    /// An unknown function gives #NAME?, an argument that does not convert #VALUE!, and no result #NUM!.
    Value call(const Value& caller, const std::string& function, const std::vector<Value>& arguments);

    /// For benchmarks: `repeat` costs the entry point, its callbacks and a copy of the result, and fetches no message.
    PreparedCall prepare(const Value& caller, const std::string& function, const std::vector<Value>& arguments) const;
    Value repeat(const PreparedCall& call);

    Workbook& workbook() { return workbook_; }

    /// Null for a function that is not registered now.
    const Registration* findFunction(const std::string& name) const;
    std::size_t functionCount() const { return functions_.size(); }

    /// Every `xlfRegister` call so far, in order.
    const std::deque<Registration>& registrations() const { return registrations_; }
    const std::vector<std::string>& alerts() const { return alerts_; }

    /// What the add-in has done that Excel would not tolerate, and the records that it has not given back.
    std::vector<std::string> faults() const;

    void setWizardOpen(bool open);

    /// Has callback number `function` succeed `after` more times and then fail once with `returnCode`.
    void failCallback(int function, int returnCode = xlretFailed, int after = 0);

    /// Passes C texts of any length, as a program that calls the entry points itself can.
    void liftTextLimit() { textLimit_ = std::string::npos; }

private:
    using Arguments = std::span<XLOPER* const>;

    /// A callback's answer. A value or text that the host holds, or has written into `answerText_`, is lent as it
    /// stands.
    using Answer = std::variant<Value, const Value*, std::string_view>;

    struct PlannedFailure {
        int function, returnCode, after;
    };

    template <class Function>
    Function& entryPoint(const std::string& name) const;
    Value takeResult(char letter, void* result);
    Value takeRecord(XLOPER& record);
    std::string messageFor(const Value& caller);

    // The callbacks, in callbacks.cpp. An empty answer is a failure.
    static int dispatch(int function, XLOPER* result, int count, XLOPER* arguments[]) noexcept;
    int callBack(int function, XLOPER* result, Arguments arguments);
    int plannedReturnCode(int function);
    bool isAllowed(int function) const;
    std::optional<Answer> answer(int function, Arguments arguments);
    Value setName(Arguments arguments);
    Value registerFunction(Arguments arguments);
    Value registerId(const std::string& procedure) const;
    Value unregisterFunction(const Value& id);
    Value callFunction(Arguments arguments);

    static inline Excel* instance_ = nullptr;

    std::string addInFile_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<SharedLibrary> addIn_;
    void (*autoFree_)(XLOPER*) = nullptr;
    bool isOpen_ = false;
    std::size_t textLimit_ = xlMaxTextLength;

    Workbook workbook_;
    Ledger ledger_;
    std::deque<Registration> registrations_;
    /// Name to index of `registrations_`.
    std::unordered_map<std::string, std::size_t, CaselessHash, CaselessEqual> functions_;
    const PreparedCall* running_ = nullptr;
    std::string answerText_;

    std::vector<std::string> alerts_, faults_;
    std::vector<PlannedFailure> plannedFailures_;
};

} // namespace Host
