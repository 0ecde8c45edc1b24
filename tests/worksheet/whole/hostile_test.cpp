// Every call of the catalogue is made again with arguments that no sensible user would give. No text here holds a path,
// so whatever is written stays in the scratch folder.
//
// Counts are tried at a million and at two billion. Between the two lie requests that the add-in rightly accepts and
// that take minutes, such as a hundred million paths; they are left out.

#include "tests/worksheet/whole/ordeal.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <regex>

namespace Testing {

namespace {

using ::testing::PrintToString;
using Values = std::vector<Value>;

constexpr int firstDate = 367, lastDate = 109574;
constexpr double nullReal = std::numeric_limits<float>::max();
constexpr double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();

// No cell holds NaN or infinity, but a program that calls the add-in can pass them. -0.2 stands for a negative
// volatility and 1.5 for a correlation above 1.
const Values hostileNumbers = {0,      1,   -1,       1e-300,    1e6,  2147483647, -2147483648.0, nullReal, 1e300,
                               -1e300, nan, infinity, -infinity, -0.2, 1.5};
const Values hostileDates = {firstDate, 41710, 41711, lastDate};
const Values hostilePeriods = {"0D", "1D", "-1Y", "1Y1W", "150Y", "2147483647D", "-2147483648M", "999999999Y"};
const Values strangers = {omitted,
                          blank,
                          Error::NA,
                          Error::Div0,
                          true,
                          "",
                          "nan",
                          "-inf",
                          "(*",
                          std::string(255, 'x'),
                          "deleted",
                          row({1, 2}),
                          table({{"a", blank}, {Error::Ref, false}})};

void append(Values& values, const Values& more) {
    values.insert(values.end(), more.begin(), more.end());
}

/// The array cut, or prolonged with its last row and column. Nothing is left of it when either size is 0.
Value resized(const Value& array, std::size_t rows, std::size_t columns) {
    Values elements;
    for (std::size_t i = 0; i < rows * columns; ++i)
        elements.push_back(
            array.at(std::min(i / columns, array.rows() - 1), std::min(i % columns, array.columns() - 1)));
    return elements.empty() ? omitted : Value::array(std::move(elements), columns);
}

/// Hostile values of the kind of a valid single value.
Values perversionsOf(const Value& valid) {
    static const std::regex period("[0-9]+[DWMY]");
    Values values;
    if (valid.isText() && std::regex_match(valid.text(), period))
        return hostilePeriods;
    if (valid.isBoolean())
        return {!valid.boolean()};
    if (valid.isText())
        return {"", 0, -1, 1e300};
    append(values, hostileNumbers);
    if (valid.isNumber()) {
        if (valid.number() > 40000 && valid.number() < 60000)
            append(values, hostileDates);
        append(values, {-valid.number(), valid.number() - 1, valid.number() + 1});
    }
    return values;
}

/// Other shapes, another order, and single bad elements.
Values distortionsOf(const Value& array) {
    const std::size_t rows = array.rows(), columns = array.columns();
    Values values = {resized(array, 1, 1),
                     resized(array, rows - 1, columns),
                     resized(array, rows + 1, columns),
                     resized(array, rows, columns - 1),
                     resized(array, rows, columns + 1),
                     resized(array, 40, columns)};
    const Values elements = array.elements();
    values.push_back(Value::array({elements.rbegin(), elements.rend()}, columns));
    values.push_back(Value::array(Values(elements.size(), elements.front()), columns));
    values.push_back(Value::array(Values(elements.size(), 0), columns));
    for (const std::size_t position : {std::size_t{0}, elements.size() - 1}) {
        Values intruders = perversionsOf(elements[position]);
        append(intruders, {blank, Error::NA, "deleted"});
        for (const Value& intruder : intruders) {
            Values changed = elements;
            changed[position] = intruder;
            values.push_back(Value::array(std::move(changed), columns));
        }
    }
    return values;
}

class Hostile : public Ordeal {
protected:
    Hostile() {
        call("rvRepositoryDeleteObject", create("ztSimpleQuote", "deleted", 1)).boolean();
        for (const Call& object : calls(Role::Object))
            objects_.push_back(object.subject());
        for (const std::string& type : call("rvListEnumeratedTypes").texts())
            enumerations_.push_back(call("rvEnumeratedType", type).elements());
        for (const std::string& group : call("rvListEnumeratedClasses").texts())
            enumerations_.push_back(call("rvEnumeratedClass", group).elements());
    }

    /// A function that makes a variant of `valid` and then uses what that has built or changed.
    auto attemptsOn(const Call& valid) {
        announce(PrintToString(valid));
        return [this, preparations = preparationsFor(valid), uses = usesAfter(valid)](const Call& hostile) {
            announce(PrintToString(hostile));
            for (const Call& preparation : preparations)
                survive(preparation);
            if (!survive(hostile).isError())
                for (const Call& use : uses)
                    survive(use);
        };
    }

    void exchangeObjects(const Call& valid) {
        std::vector<std::size_t> places;
        for (std::size_t i = valid.subject().empty() ? 0 : 1; i < valid.arguments.size(); ++i) {
            const Value& argument = valid.arguments[i];
            if (std::ranges::count(objects_, argument.isArray() ? argument.at(0) : argument) > 0)
                places.push_back(i);
        }
        if (places.empty())
            return;

        const auto tryOut = attemptsOn(valid);
        for (const std::size_t i : places) {
            Call hostile = valid;
            for (const Value& object : objects_) {
                Values elements = valid.arguments[i].elements();
                elements.front() = object;
                hostile.arguments[i] = Value::array(std::move(elements), valid.arguments[i].columns());
                tryOut(hostile);
            }
        }
        if (valid.role != Role::Answer)
            renewBook();
    }

    void attack(const Call& valid) {
        const auto tryOut = attemptsOn(valid);
        const std::vector<Values> candidates = hostileArguments(valid);
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            Call hostile = valid;
            for (const Value& candidate : candidates[i]) {
                hostile.arguments[i] = candidate;
                tryOut(hostile);
            }
        }
        // Lists that must be equally long get past that check only together.
        for (const std::size_t length : {0, 1, 2, 3})
            tryOut(withListsCut(valid, length));

        std::mt19937 random(valid.cell.top);
        for (std::size_t round = 0; round < roundsPerArgument * candidates.size(); ++round) {
            Call hostile = valid;
            for (int change = 0; change < 3; ++change) {
                const std::size_t i = random() % candidates.size();
                hostile.arguments[i] = candidates[i][random() % candidates[i].size()];
            }
            tryOut(hostile);
        }
    }

private:
    static constexpr std::size_t roundsPerArgument = sanitized ? 4 : 50;

    std::vector<Call> usesAfter(const Call& valid) {
        if (valid.role == Role::Answer || valid.subject().empty())
            return {};
        std::vector<Call> uses = usesOf(valid.subject());
        std::erase_if(uses,
                      [&](const Call& use) { return use.role != Role::Answer && use.cell.top <= valid.cell.top; });
        return uses;
    }

    /// A setting may be possible only once, so each attempt gets the object as the book has it at that line.
    std::vector<Call> preparationsFor(const Call& valid) const {
        std::vector<Call> lines;
        if ((valid.role == Role::Setting || valid.role == Role::UnsavedSetting) && valid.isMember())
            for (const Call& line : book())
                if (line.subject() == valid.subject() && line.cell.top < valid.cell.top)
                    lines.push_back(line);
        return lines;
    }

    std::vector<Values> hostileArguments(const Call& valid) const {
        std::vector<Values> candidates;
        const std::vector<std::string> names = valid.function->argumentNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            // One frame handles these for all functions.
            if (names[i] == "Trigger" || names[i] == "Permanent" ||
                (valid.role == Role::Object && names[i] == "Overwrite"))
                candidates.push_back({Error::Ref});
            else if (valid.role == Role::Object && i == 0)
                candidates.push_back({valid.arguments[i]});
            else
                candidates.push_back(hostileValues(valid.arguments[i], valid.function->argumentLetters()[i]));
        }
        return candidates;
    }

    Values hostileValues(const Value& valid, char letter) const {
        if (letter == 'L')
            return {true, false};
        if (letter == 'E' || letter == 'N')
            return perversionsOf(valid);
        Values values = strangers;
        append(values, valid.isArray() ? distortionsOf(valid) : perversionsOf(valid));
        if (valid.isArray())
            append(values, {0, -1, 1e300});
        else if (valid.isText())
            append(values, siblingsOf(valid));
        if (valid.isText() || valid.isNumber())
            values.push_back(resized(valid, 40, 1));
        return values;
    }

    /// The other entries of an enumeration; of the long ones a sample, with the null entry.
    Values siblingsOf(const Value& entry) const {
        Values siblings;
        for (const Values& entries : enumerations_) {
            if (std::ranges::count(entries, entry) == 0)
                continue;
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries.size() < 20 || i % 20 == 0 || entries[i].text().starts_with("No"))
                    siblings.push_back(entries[i]);
        }
        return siblings;
    }

    static Call withListsCut(Call call, std::size_t length) {
        for (Value& argument : call.arguments)
            if (argument.isArray())
                argument = resized(argument, length, std::min(length, argument.columns()));
        return call;
    }

    Values objects_;
    std::vector<Values> enumerations_;
};

TEST_P(Hostile, Arguments) {
    isolate([&] {
        for (const Call& question : myShareOf(calls(Role::Answer)))
            attack(question);
        for (const Call& object : myShareOf(calls(Role::Object))) {
            attack(object);
            renewBook();
        }
    });
    // These may change more than objects: fixings, holidays, the log.
    for (const Role role : {Role::Setting, Role::UnsavedSetting, Role::Action})
        for (const Call& change : myShareOf(calls(role)))
            isolate([&] { attack(change); });
}

/// Every object in the place of every other: most are of the wrong class, and the rest of another size, in a circle
/// with the one being built, or otherwise unfit. The objects of members are exchanged by `usesOf`.
TEST_P(Hostile, Objects) {
    isolate([&] {
        for (const Call& valid : myShareOf(calls()))
            exchangeObjects(valid);
    });
}

/// The whole book in a market that has gone mad.
TEST_P(Hostile, Markets) {
    std::vector<Call> shocks;
    for (const Value& date : {Value(firstDate), Value(41714), Value(43543), Value(lastDate)})
        shocks.push_back(find("ztSettingsSetEvaluationDate").with("EvalDate", date));
    for (const char* quote : {"swapQuote", "spreadQuote", "volQuote", "meanReversion"})
        for (const Value& value : Values{omitted, 0, -1, 1e-300, 100, 1e300})
            shocks.push_back(find("ztSimpleQuoteSetValue").with("ObjectId", quote).with("Value", value));

    for (const Call& shock : myShareOf(shocks)) {
        isolate([&] {
            announce(PrintToString(shock));
            survive(shock);
            for (const Role role : {Role::Answer, Role::Object, Role::Answer})
                for (const Call& call : calls(role))
                    if (role == Role::Answer || call.subject() != shock.subject())
                        survive(call);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Share, Hostile, ::testing::Range(0, Ordeal::shares));

} // namespace

} // namespace Testing
