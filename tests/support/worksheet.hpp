#pragma once

// The fixture for tests that reach the add-in through cells.
//
//     TEST_F(WorksheetTest, KeepsARange) {
//         run(R"(A1 = rvRange("r", {1,2;3,4}))");
//         EXPECT_EQ(eval("rvObjectClassName(A1)"), "rvRange");
//         EXPECT_EQ(call("rvStringSplit", "a b", " "), column({"a", "b"}));
//         EXPECT_CELL_FAILS(call("rvGroupSize", "nothing"), "unknown ID");
//     }

#include "host/value.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Host {
class Excel;
class Sheet;
} // namespace Host

namespace Testing {

using Host::blank, Host::omitted, Host::Error, Host::Value;
using Host::column, Host::row, Host::table;

/// Excel's serial number of a day from March 1900 on.
int serial(int year, int month, int day);

/// The full name of a file or folder of the source tree.
std::string sourcePath(const std::string& relativePath);

/// A call that must fail, and part of what it must say.
struct Refusal {
    std::string function;
    std::vector<Value> arguments;
    std::string message;
};

/// Every test has a newly loaded and opened add-in and an empty workbook. It fails if, at its end, the add-in does not
/// close cleanly or has leaked or misused a record.
///
/// `cells` is an address ("A1", "B2:D2") or a label; formulas are in the notation of "host/parser.hpp".
class WorksheetTest : public ::testing::Test {
public:
    /// Calls a function from a cell that was not used before. Arguments left off at the end are omitted.
    template <class... Arguments>
    Value call(const std::string& function, const Arguments&... arguments) {
        return callWith(function, {Value(arguments)...});
    }
    Value callWith(const std::string& function, const std::vector<Value>& arguments);

    /// Calls a constructor and returns the new object's identifier; throws with the cell's message if it fails.
    template <class... Arguments>
    std::string create(const std::string& function, const Arguments&... arguments) {
        return call(function, arguments...).text();
    }

    /// Calls from the given cells, which keep the result: to recalculate a cell, or to be an array formula.
    template <class... Arguments>
    Value callFrom(const std::string& cells, const std::string& function, const Arguments&... arguments) {
        return callFromWith(cells, function, {Value(arguments)...});
    }
    Value callFromWith(const std::string& cells, const std::string& function, const std::vector<Value>& arguments);

    template <class... Arguments>
    Value callFromVba(const std::string& function, const Arguments&... arguments) {
        return callFromVbaWith(function, {Value(arguments)...});
    }
    Value callFromVbaWith(const std::string& function, const std::vector<Value>& arguments);

    /// Makes each call, which must fail with its message and leave the repository as it was: the same objects, none
    /// of them replaced.
    void expectRefusals(const std::vector<Refusal>& refusals);

    /// Sets each instrument, named by its kind, with an engine of its own from `engine` and values it; then, for each
    /// two kinds A and B, sets A, B and A again with one new engine and values each in its turn: every turn must
    /// answer as that instrument alone did, to the bit, or be refused as it was alone. No two kinds may answer alike
    /// alone. `figures` are what a valuation answers, the value by default.
    void expectEachAsAloneOnOneEngine(const std::vector<std::pair<std::string, std::string>>& kinds,
                                      const std::function<std::string()>& engine,
                                      const std::function<std::vector<Value>(const std::string&)>& figures = {});

    /// Calculates a formula in a cell that was not used before.
    Value eval(const std::string& formula);

    /// Calculates a formula in the given cells, which keep the result.
    Value enter(const std::string& cells, const std::string& formula);

    /// Calculates lines of a sheet and returns the last value. Throws at the first call that fails.
    Value run(const std::string& lines);

    Value cell(const std::string& cells) const;
    void setCell(const std::string& cells, const Value& value);

    /// The cells themselves, not their value.
    Host::Area reference(const std::string& cells) const;

    /// For names, deleted cells, the wizard, failing callbacks and registrations; include "host/excel.hpp".
    Host::Excel& excel() { return *excel_; }

    /// Quits Excel and starts it again. Nothing is left of the workbook or the add-in, not even its fixings.
    void restart();

protected:
    WorksheetTest();
    /// With another add-in than the product, such as one that holds functions of its own beside the product's.
    explicit WorksheetTest(std::string addIn);
    ~WorksheetTest() override;

private:
    void start();
    void quit();

    std::string addIn_;
    std::unique_ptr<Host::Excel> excel_;
    std::unique_ptr<Host::Sheet> sheet_;
};

/// Succeeds for an error value, or an array with failed elements, whose message contains `fragment`.
::testing::AssertionResult cellFails(const Value& value, const std::string& fragment);

/// Succeeds when the value has as many elements as `expected`, and each is a number within `tolerance` of its own.
::testing::AssertionResult cellsNear(const Value& value, const std::vector<double>& expected, double tolerance);

} // namespace Testing

#define EXPECT_CELL_FAILS(...) EXPECT_TRUE(::Testing::cellFails(__VA_ARGS__))

/// EXPECT_CELLS_NEAR(value, {1.0, 2.0}, 1e-12)
#define EXPECT_CELLS_NEAR(...) EXPECT_TRUE(::Testing::cellsNear(__VA_ARGS__))
