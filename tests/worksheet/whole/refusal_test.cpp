// A refused call changes nothing. Every constructor and setter of the catalogue is called with one bad argument of
// each kind, and every answer of the book must then be what it was.

#include "tests/worksheet/whole/catalogue.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace Testing {

namespace {

/// Calls that change their object before they fail, by function and object. Each is a fault that is being mended,
/// and leaves this list then.
const std::map<std::string, std::string> knownFaults = {};

std::string labelOf(const Call& call) {
    return call.function->name + "(" + call.subject() + ")";
}

/// A bad argument of one kind, put into a copy of the call; none where the call has no argument of that kind.
using Spoiler = std::function<std::optional<Call>(const Call&, const std::set<std::string>& objects)>;

/// The arguments that may be spoiled: not the new object's identifier, nor those that every constructor has.
std::vector<std::size_t> spoilable(const Call& call) {
    const std::vector<std::string> names = call.function->argumentNames();
    std::vector<std::size_t> places;
    for (std::size_t i = call.role == Role::Object ? 1 : 0; i < call.arguments.size(); ++i)
        if (names[i] != "Permanent" && names[i] != "Trigger" && names[i] != "Overwrite")
            places.push_back(i);
    return places;
}

/// The first argument for which `spoil` gives a bad value.
std::optional<Call> spoilFirst(const Call& call, const std::function<std::optional<Value>(std::size_t)>& spoil) {
    for (const std::size_t i : spoilable(call)) {
        if (std::optional<Value> bad = spoil(i)) {
            Call spoiled = call;
            spoiled.arguments[i] = std::move(*bad);
            return spoiled;
        }
    }
    return std::nullopt;
}

/// The value with its first number, or first element that is a number, replaced.
std::optional<Value> withFirstNumber(const Value& value, char letter, double number) {
    if (letter == 'E' || (letter == 'P' && value.isNumber()))
        return number;
    if (!value.isArray())
        return std::nullopt;
    std::vector<Value> elements = value.elements();
    const auto first = std::ranges::find_if(elements, &Value::isNumber);
    if (first == elements.end())
        return std::nullopt;
    *first = number;
    return Value::array(std::move(elements), value.columns());
}

const std::map<std::string, Spoiler> spoilers = {
    {"not finite",
     [](const Call& call, const std::set<std::string>&) {
         return spoilFirst(call, [&](std::size_t i) {
             return withFirstNumber(call.arguments[i], call.function->argumentLetters()[i],
                                    std::numeric_limits<double>::quiet_NaN());
         });
     }},
    {"negative count",
     [](const Call& call, const std::set<std::string>&) {
         return spoilFirst(call, [&](std::size_t i) {
             return call.function->argumentLetters()[i] == 'N' ? std::optional<Value>(-1) : std::nullopt;
         });
     }},
    {"empty list",
     [](const Call& call, const std::set<std::string>&) {
         return spoilFirst(call, [&](std::size_t i) {
             return call.arguments[i].isArray() ? std::optional<Value>(omitted) : std::nullopt;
         });
     }},
    {"unknown object",
     [](const Call& call, const std::set<std::string>& objects) {
         const auto spoil = [&](std::size_t i) -> std::optional<Value> {
             const Value& value = call.arguments[i];
             if (value.isText() && objects.contains(value.text()))
                 return "NoSuchObject";
             if (!value.isArray() || !value.at(0).isText() || !objects.contains(value.at(0).text()))
                 return std::nullopt;
             std::vector<Value> elements = value.elements();
             elements.front() = "NoSuchObject";
             return Value::array(std::move(elements), value.columns());
         };
         // A member's other objects first: without its own, nothing is there to change.
         Call others = call;
         if (call.isMember())
             others.arguments.front() = omitted;
         std::optional<Call> spoiled = spoilFirst(others, spoil);
         if (spoiled && call.isMember())
             spoiled->arguments.front() = call.arguments.front();
         return spoiled ? spoiled : spoilFirst(call, spoil);
     }},
};

/// The answers of the book's questions, in their order.
std::vector<Value> answersOf(CatalogueTest& book) {
    std::vector<Value> answers;
    for (const Call& question : book.calls(Role::Answer))
        answers.push_back(book.make(question));
    return answers;
}

/// Each answer that differs between `was` and `is`, with both.
std::string changes(const CatalogueTest& book, const std::vector<Value>& was, const std::vector<Value>& is) {
    std::ostringstream out;
    const std::vector<Call> questions = book.calls(Role::Answer);
    for (std::size_t i = 0; i < is.size(); ++i)
        if (!(is[i] == was[i]) || is[i].message() != was[i].message())
            out << "\n  " << questions[i] << " was " << was[i] << ", is " << is[i];
    return std::move(out).str();
}

class RefusedCall : public CatalogueTest, public ::testing::WithParamInterface<int> {
public:
    static constexpr int shares = 4;

protected:
    RefusedCall() {
        for (const Call& object : calls(Role::Object))
            objects_.insert(object.subject());
        for (const Role role : {Role::Object, Role::Setting, Role::UnsavedSetting})
            for (const Call& call : calls(role))
                if (call.cell.top % shares == GetParam())
                    changes_.push_back(call);
        answers_ = ask();
    }

    std::vector<Value> ask() { return answersOf(*this); }

    /// Each answer that differs from the book's, with what it was and what it is.
    std::string differences(const std::vector<Value>& answers) const { return changes(*this, answers_, answers); }

    /// The book as it was entered, in an Excel started afresh.
    void renewBook() {
        restart();
        enter(book());
    }

    /// Makes the call in its own cell, so that a constructor that takes it replaces nothing of the book.
    Value makeAside(Call call) {
        if (call.role == Role::Object) {
            call.arguments.front() = "probe";
            call.cell = Host::Area::cell(call.cell.top, 1);
        }
        return make(call);
    }

    std::set<std::string> objects_;
    std::vector<Call> changes_;
    std::vector<Value> answers_;
};

TEST_P(RefusedCall, ChangesNoAnswerOfTheBook) {
    std::set<std::string> faulty;
    for (const Call& valid : changes_) {
        for (const auto& [kind, spoil] : spoilers) {
            const std::optional<Call> spoiled = spoil(valid, objects_);
            if (!spoiled)
                continue;
            if (!makeAside(*spoiled).failed()) {
                // Taken: it is no refusal, and a setter may rightly have changed its object.
                if (valid.role == Role::Object)
                    call("rvRepositoryDeleteObject", "probe");
                else
                    renewBook();
                continue;
            }
            const std::string changed = differences(ask());
            if (changed.empty())
                continue;
            if (!knownFaults.contains(labelOf(valid)))
                ADD_FAILURE() << "after the refused " << *spoiled << " (" << kind << "):" << changed;
            faulty.insert(labelOf(valid));
            renewBook();
        }
    }
    for (const auto& [label, fault] : knownFaults) {
        const bool tried = std::ranges::any_of(changes_, [&](const Call& call) { return labelOf(call) == label; });
        EXPECT_TRUE(!tried || faulty.contains(label)) << label << " is mended: remove it from the known faults";
    }
}

INSTANTIATE_TEST_SUITE_P(Share, RefusedCall, ::testing::Range(0, RefusedCall::shares));

using RefusedCalibration = CatalogueTest;

/// A calibration that fails on its way puts back what its trials wrote into the cube and the pricers, which the book's
/// CMS legs, swap and bond price with. The CMS market's legs fix today: once today's fixings must be stored, the first
/// trial fails on the missing one once it has refitted the cube.
TEST_F(RefusedCalibration, ChangesNoAnswerOfTheBook) {
    call("ztSettingsSetEnforceTodaysHistoricFixings", true);
    const std::vector<Value> before = answersOf(*this);
    EXPECT_CELL_FAILS(make(find("ztCmsMarketCalibrationCompute")),
                      "argument 'Guess': no calibration found from {0.5, 0.03}: 1st leg: Missing Euribor3M Actual/360 "
                      "fixing for March 13th, 2014");
    EXPECT_EQ(changes(*this, before, answersOf(*this)), "");
}

} // namespace

} // namespace Testing
