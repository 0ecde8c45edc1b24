#pragma once

// The catalogue is one small book, the sheets of catalogue/, with an object of every class and a valid call of every
// function. The label of a line says what the call is:
//
//     euribor = ztEuribor(, "6M", curve)   An object. Its identifier, left out, is the label.
//     set = ztIndexAddFixings(...)         A setting that object files keep.
//     unsaved = ztSettingsSet...(...)      A setting that they do not keep: one of the whole process.
//     answer = ztInstrumentNPV(swap)       A question, which gives the same answer whenever it is asked.
//     action = ztRand()                    Anything else. It is no part of the book, which it may well spoil.
//
// A function that no line calls is a question too. Its object is the cell labelled with the class in its help, its
// argument `Name` is the cell `usual_Name`, and an argument without such a cell is omitted.

#include "host/excel.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

namespace Testing {

#ifdef __SANITIZE_ADDRESS__
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif

enum class Role { Object, Setting, UnsavedSetting, Answer, Action };

struct Call {
    Role role;
    const Host::Registration* function;
    /// One for each that the function takes. Identifiers have no suffix.
    std::vector<Value> arguments;
    Host::Area cell;

    /// The object that it builds or, for a member, works on; else empty.
    std::string subject() const;
    bool isMember() const;
    /// Whether an argument, or an element of one, is this text.
    bool mentions(const std::string& text) const;
    /// The same call with another value of the argument `name`.
    Call with(const std::string& name, Value value) const;
};

std::string readFile(const std::filesystem::path& file);

/// Writes the formula, with long values cut short.
std::ostream& operator<<(std::ostream& out, const Call& call);

/// Starts with the book entered, and runs in a scratch folder.
class CatalogueTest : public WorksheetTest {
public:
    /// In the order of the sheets, followed by the questions that they leave implicit.
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> calls(Role role) const;
    /// The objects and the settings.
    std::vector<Call> book() const;
    /// The first call of a function, or the one that builds an object. Throws when there is none.
    Call find(const std::string& functionOrObject) const;
    Call find(const std::string& member, const std::string& object) const;

    Value make(const Call& call) { return excel().call(call.cell, call.function->name, call.arguments); }
    /// As `make`, but throws when the call fails.
    Value require(const Call& call);
    void enter(const std::vector<Call>& lines);

protected:
    CatalogueTest();
    ~CatalogueTest() override;

private:
    ScratchFolder folder_;
    std::filesystem::path startingFolder_ = std::filesystem::current_path();
    std::deque<Host::Registration> functions_ = excel().registrations();
    std::vector<Call> calls_;
};

} // namespace Testing
