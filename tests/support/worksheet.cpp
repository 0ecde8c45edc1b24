/*
 * Drives a simulated Excel for the tests: loads an add-in into it, calls the add-in's functions
 * from cells or as VBA, and checks what comes back. The workbook belongs to the host object, and
 * the sheet beside it resolves addresses and labels and calculates parsed formulas, so the two are
 * made and dropped together. Calls go straight to the host with ready values, while formula text
 * is parsed first and goes through the sheet. The free functions at the end turn a cell's value
 * into a test result that says what was found.
 */
#include "tests/support/worksheet.hpp"

#include "host/excel.hpp"
#include "host/sheet.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <utility>

namespace Testing {

using ::testing::PrintToString;

int serial(int year, int month, int day) {
    using namespace std::chrono;
    // Counting from 30 December 1899 makes 1 March 1900 day 61, as in Excel, which counts a 29
    // February 1900 that never was. Earlier days come out one too high: 1 January 1900 gives 2
    // where Excel has 1.
    const sys_days date = std::chrono::year(year) / month / day, origin = 1899y / December / 30;
    return static_cast<int>((date - origin).count());
}

std::string sourcePath(const std::string& relativePath) {
    return ZANTOR_SOURCE_DIR "/" + relativePath;
}

WorksheetTest::WorksheetTest() : WorksheetTest(ZANTOR_ADDIN_PATH) {}

WorksheetTest::WorksheetTest(std::string addIn) : addIn_(std::move(addIn)) {
    start();
}

WorksheetTest::~WorksheetTest() {
    quit();
}

void WorksheetTest::restart() {
    quit();
    start();
}

void WorksheetTest::start() {
    excel_ = std::make_unique<Host::Excel>(addIn_);
    sheet_ = std::make_unique<Host::Sheet>(*excel_);
    // A throw here during construction means that the destructor, and so quit(), does not run; the
    // two pointers free what was made.
    if (!excel_->open())
        throw std::runtime_error("the add-in did not open: " + PrintToString(excel_->alerts()) +
                                 PrintToString(excel_->faults()));
}

void WorksheetTest::quit() {
    // A test can close the host itself through excel(), and then there is nothing left to close.
    if (excel_->isOpen()) {
        EXPECT_TRUE(excel_->close()) << PrintToString(excel_->alerts());
    }
    // Read after closing, so that faults raised while the add-in closes count too, and before the
    // host that holds them is gone.
    EXPECT_EQ(excel_->faults(), std::vector<std::string>());
    // The sheet was built on the host, so it goes first.
    sheet_.reset();
    excel_.reset();
}

Value WorksheetTest::callWith(const std::string& function, const std::vector<Value>& arguments) {
    return excel_->call(excel_->workbook().freshCell(), function, arguments);
}

Value WorksheetTest::callFromWith(const std::string& cells, const std::string& function,
                                  const std::vector<Value>& arguments) {
    Value result = excel_->call(sheet_->place(cells), function, arguments);
    // The result is stored whether it failed or not, so a later read of these cells finds the
    // error as well.
    setCell(cells, result);
    return result;
}

Value WorksheetTest::callFromVbaWith(const std::string& function, const std::vector<Value>& arguments) {
    return excel_->call(Host::vba, function, arguments);
}

Value WorksheetTest::eval(const std::string& formula) {
    return sheet_->calculate(Host::parseFormula(formula, "formula"), excel_->workbook().freshCell());
}

Value WorksheetTest::enter(const std::string& cells, const std::string& formula) {
    return sheet_->enter({cells, Host::parseFormula(formula, "formula")});
}

Value WorksheetTest::run(const std::string& lines) {
    Value last;
    for (const Host::Entry& entry : Host::parseSheet(lines, "sheet")) {
        last = sheet_->enter(entry);
        // Only a failed function call stops the run; an entry of another kind may hold an error
        // value on purpose. Entries before the failing one have already been entered.
        if (last.failed() && entry.formula.kind == Host::Formula::Kind::Call)
            throw Host::SheetError(entry.formula.position, entry.cells + " = " + PrintToString(last));
    }
    return last;
}

Value WorksheetTest::cell(const std::string& cells) const {
    return excel_->workbook().value(reference(cells));
}

void WorksheetTest::setCell(const std::string& cells, const Value& value) {
    excel_->workbook().setValue(sheet_->place(cells), value);
}

Host::Area WorksheetTest::reference(const std::string& cells) const {
    if (const auto area = sheet_->find(cells))
        return *area;
    throw std::invalid_argument("no cell is named " + cells);
}

void WorksheetTest::expectRefusals(const std::vector<Refusal>& refusals) {
    // A snapshot of the identifiers and their update counters; the counters reveal an object
    // replaced under the same identifier. If the list itself is an error, it stands in for the
    // counters too.
    const auto repository = [this] {
        const Value ids = call("rvRepositoryListObjectIDs");
        return std::pair(ids, ids.isError() ? ids : call("rvObjectUpdateCounter", ids));
    };
    for (const Refusal& refusal : refusals) {
        std::ostringstream formula;
        formula << refusal.function;
        for (const Value& argument : refusal.arguments)
            formula << (&argument == refusal.arguments.data() ? "(" : ", ") << argument;
        formula << ")";
        // Taken anew for each refusal, so that a change made by one is not blamed on the next.
        const auto before = repository();
        EXPECT_CELL_FAILS(callWith(refusal.function, refusal.arguments), refusal.message) << formula.str();
        EXPECT_EQ(repository(), before) << formula.str() << " stored or replaced an object";
    }
}

void WorksheetTest::expectEachAsAloneOnOneEngine(const std::vector<std::pair<std::string, std::string>>& kinds,
                                                 const std::function<std::string()>& engine,
                                                 const std::function<std::vector<Value>(const std::string&)>& figures) {
    // The setter's refusal, or what the valuation answers.
    const auto outcome = [&](const std::string& instrument, const std::string& on) {
        if (Value set = call("ztInstrumentSetPricingEngine", instrument, on); set.failed())
            return std::vector<Value>{set};
        return figures ? figures(instrument) : std::vector<Value>{call("ztInstrumentNPV", instrument)};
    };
    std::vector<std::vector<Value>> alone;
    for (const auto& kind : kinds)
        alone.push_back(outcome(kind.second, engine()));
    // Two kinds that answer alike alone could not show the terms of one left to the other.
    for (std::size_t a = 0; a < kinds.size(); ++a)
        for (std::size_t b = a + 1; b < kinds.size(); ++b)
            EXPECT_NE(alone[a], alone[b]) << kinds[a].first << " and " << kinds[b].first << " answer alike alone";
    // Ordered pairs, since it matters which kind had the engine first: three kinds give six pairs,
    // each with a new engine.
    for (std::size_t a = 0; a < kinds.size(); ++a)
        for (std::size_t b = 0; b < kinds.size(); ++b)
            if (a != b) {
                const std::string shared = engine();
                // The second turn shows whether A left terms to B, the third whether B left any to
                // A.
                for (const std::size_t turn : {a, b, a})
                    EXPECT_EQ(outcome(kinds[turn].second, shared), alone[turn])
                        << kinds[turn].first << " in the turns " << kinds[a].first << ", " << kinds[b].first << ", "
                        << kinds[a].first;
            }
}

::testing::AssertionResult cellFails(const Value& value, const std::string& fragment) {
    if (value.failed() && value.message().find(fragment) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected a failure with \"" << fragment << "\", found " << value;
}

::testing::AssertionResult cellsNear(const Value& value, const std::vector<double>& expected, double tolerance) {
    // The bound is inclusive: 2.5 is near 2 within 0.5. NaN is near nothing, as its comparison is
    // false.
    const auto isNear = [tolerance](const Value& element, double number) {
        return element.isNumber() && std::abs(element.number() - number) <= tolerance;
    };
    // Differing lengths compare unequal, so a missing or extra element fails too.
    if (std::ranges::equal(value.elements(), expected, isNear))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << (expected.empty() ? Value("nothing") : column(expected))
                                         << " within " << tolerance << ", found " << value;
}

} // namespace Testing
