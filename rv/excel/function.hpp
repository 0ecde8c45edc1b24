#pragma once

#include "rv/excel/arguments.hpp"
#include "rv/excel/callbacks.hpp"
#include "rv/loadpolicy.hpp"

#include <any>
#include <cstdarg>
#include <functional>
#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace Ravlin {

/// The rows and columns of an answer; a list counts as a column.
struct AnswerSize {
    std::size_t rows = 1, columns = 1;
};

/// What a worksheet holds: an answer larger than this has no range that can show it.
inline constexpr AnswerSize worksheetSize{1'048'576, 16'384};

/// All that is declared of a worksheet function but its name. Made by `function`, `member` and `constructor`.
class Function {
public:
    /// The size of the answer, from the converted arguments, before any of it is worked out.
    using Sizer = AnswerSize (*)(const OtherArguments& values);

    /// The converted arguments, in the order of the declaration; a member's own object comes first.
    using Values = const std::any*;
    using Body = std::function<void(Values, OPER& result)>;
    using Builder = std::function<boost::shared_ptr<Object>(Values)>;
    /// A member's own object as its body takes it; fails for an object of another class.
    using Subject = void (*)(const boost::shared_ptr<Object>& object, std::any& value);

    /// In `arguments`, null entries are passed over.
    Function(const char* help, std::span<const Argument* const> arguments, char resultLetter, Body body);
    /// `subject` may be null for a member that is never recorded.
    Function(const std::type_info& subject, const Kind& subjectKind, const char* help,
             std::span<const Argument* const> arguments, char resultLetter, Body body, Subject subjectOf = nullptr);
    Function(const std::type_info& built, std::span<const Argument* const> arguments, Builder builder);
    Function(Function&&) noexcept;
    ~Function();

    /// Registers the result as P instead of its own letter. The library's null real then shows as #N/A.
    Function&& returningCell() &&;
    /// The arguments whose size alone can carry the result of sound values beyond the largest number, such as a
    /// deflator that scales a price or a spot that divides a sensitivity: a result that is not a finite number is
    /// refused naming them, with their values. None of them is given a bound that such a value could not reach.
    Function&& overflowingWith(std::initializer_list<const char*> arguments) &&;
    /// An answer whose size follows from its arguments, such as a matrix with a row and a column for each rate time,
    /// or a row for each sample asked: `size` tells it from their values. An answer larger than a worksheet holds is
    /// refused naming `argument`, once the arguments are converted and before the body runs, so that none of it is
    /// worked out or stored.
    Function&& sizedBy(const char* argument, Sizer size) &&;
    /// The same where one argument fixes the rows and another the columns: the refusal names the one that exceeds.
    Function&& sizedBy(const char* rowsArgument, const char* columnsArgument, Sizer size) &&;
    /// The class that the help texts name, where it is not the declared one.
    Function&& shownAs(const char* className) &&;
    /// Answers nothing while Excel's function wizard evaluates the formula.
    Function&& skippedByWizard() &&;
    /// `Trigger` is registered, but an error value in it is let pass.
    Function&& ignoringTrigger() &&;
    Function&& withoutTrigger() &&;
    /// Not listed by Excel.
    Function&& hidden() &&;
    /// Does not ask who is calling, logs no failure and clears no message; so it may run inside another such call.
    Function&& anonymous() &&;
    /// Takes and returns a reference, and cannot use the callbacks of macro sheets; implies `anonymous`.
    Function&& notMacroEquivalent() &&;
    /// A member that changes its object: a successful call is recorded in the object's value object, and made again
    /// on the object that a load or a rebuild builds. Only the last call counts, unless each adds to the object.
    /// Its arguments may not loop.
    Function&& recorded() &&;
    /// As `recorded`, for one of several functions that each set all of `setting`: the last call of any of them counts.
    Function&& recordedAs(const char* setting) &&;
    Function&& recordedEachTime() &&;
    /// A member that sets its object with the object that the argument `argument` names, as an engine or a handle's
    /// link, and that the object then follows. A call from a cell is refused, and changes nothing, while that object
    /// is built on one that has been deleted, as a book entered afresh could not build it; so is a recorded member's
    /// call for every object that it names.
    Function&& setsWith(const char* argument) &&;
    /// A constructor whose objects a load restores strictly; see `LoadPolicy::strict`.
    Function&& loadedStrictly() &&;
    /// A constructor of a handle whose target the argument `linkField` names; see `LoadPolicy::linkField` and
    /// `LoadPolicy::ownLinkProperty`.
    Function&& loadedAsHandle(const char* linkField, LoadPolicy::Link link, const char* ownLinkProperty) &&;

private:
    friend class WorksheetFunction;

    enum class Trigger { Checked, Ignored, Absent };
    enum class Recording { None, Last, Each };

    const char* help_ = nullptr;
    const std::type_info* class_ = nullptr;
    const char* shownClass_ = nullptr;
    std::vector<Argument> arguments_;
    char resultLetter_;
    Body body_;
    Builder builder_;
    Subject subject_ = nullptr;
    Trigger trigger_ = Trigger::Checked;
    Recording recording_ = Recording::None;
    const char* setting_ = nullptr; ///< Of a recorded function; null for its own name.
    const char* setWith_ = nullptr; ///< See `setsWith`.
    std::vector<const char*> overflowing_;
    const char* rowsSizedBy_ = nullptr; ///< See `sizedBy`.
    const char* columnsSizedBy_ = nullptr;
    Sizer sizer_ = nullptr;
    LoadPolicy loadPolicy_;
    bool skippedByWizard_ = false, hidden_ = false, anonymous_ = false, macroEquivalent_ = true;
};

struct Category {
    const char* name;
    const char* excelCategory;
    /// Categories are registered by rank, then by name.
    int rank;
};

/// What Excel is told of a function, each help whole: `registered` gives it as the function wizard can hold it.
struct Registration {
    std::string typeText;
    std::string help;
    std::vector<std::string> argumentNames, argumentHelps;
    bool hidden;
};

/// A declared function under its name: the frame in which its body runs, and the storage of its result.
class WorksheetFunction {
public:
    /// For objects of static storage, as `RV_FUNCTION` makes them. `declaration` need not be initialised yet.
    WorksheetFunction(const char* name, const Category& category, const Function& declaration);
    WorksheetFunction(const WorksheetFunction&) = delete;
    WorksheetFunction& operator=(const WorksheetFunction&) = delete;

    /// In the order of registration.
    static std::vector<WorksheetFunction*> all();
    /// The value-object class of every constructor, and how a load treats its objects.
    static std::vector<LoadableClass> loadableClasses();

    const char* name() const { return name_; }
    const Category& category() const { return category_; }
    Registration registration() const;
    /// As declared: a member's own object first, and none of the arguments that every constructor has.
    std::span<const Argument> arguments() const;

    /// Runs the function on what Excel has passed. The result stays valid until the next call; null is a failure.
    void* call(void* first, std::va_list others) noexcept;

    /// The recorded member of this name; null when there is none.
    static const WorksheetFunction* findRecorded(std::string_view name);
    /// What a recorded call of this function sets wholly, so that a later call of the same setting replaces it; empty
    /// when each call adds to what earlier ones set.
    std::string_view setting() const;
    /// The objects that a recorded call of this function names; `arguments` are those after `ObjectId`.
    std::set<std::string> namedObjects(std::span<const property_t> arguments) const;
    /// Makes a recorded call of this function again on `object`.
    void replay(const boost::shared_ptr<Object>& object, std::span<const property_t> arguments) const;

private:
    using Passed = std::span<const void* const>;

    std::size_t arity() const;
    const ValueObjectClass& valueObjectClass();

    void evaluate(Passed passed, OPER& result) const;
    /// Records a successful call of a recorded member on its object.
    void recordOn(std::span<const property_t> stored) const;
    /// Refuses, naming the argument, a call on an object that stands on one that is gone, or that would set its object
    /// with one: a book entered afresh could not build it.
    void refuseUnbuildableTargets(std::span<const property_t> stored) const;
    /// Refuses, before the body runs, an answer that the declaration sizes beyond what a worksheet holds.
    void refuseOversizedAnswer(Function::Values values) const;
    /// Which of the arguments declared as overflowing it, with their values, a result that is not finite is for.
    std::string overflowCause(Function::Values values) const;
    void construct(Passed passed, OPER& result);
    boost::shared_ptr<Object> build(const boost::shared_ptr<ValueObject>& valueObject,
                                    std::span<const property_t> stored, Origin origin) const;
    void* deliver(AddinOwnedValue& result);

    const char* name_;
    const Category& category_;
    const Function& declaration_;
    ValueObjectClass valueObjectClass_;

    union {
        OPER record;
        double number;
        std::int32_t integer;
        std::uint16_t flag;
        char text[xlMaxTextLength + 1];
    } result_{};
};

} // namespace Ravlin
