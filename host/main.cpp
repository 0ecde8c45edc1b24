// zantor-host: calculates a text sheet with the add-in.

#include "host/excel.hpp"
#include "host/printer.hpp"
#include "host/sheet.hpp"
#include "host/system.hpp"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>

namespace {

using namespace Host;

constexpr int exitSuccess = 0, exitCellInError = 1, exitTrouble = 2;

constexpr std::string_view usage = "Usage: zantor-host [--addin FILE] SHEET\n";
constexpr std::string_view help = R"(
Loads the add-in as Excel would, calculates SHEET from top to bottom and prints each value.

  --addin FILE  the add-in to load (default: ZantorXL.xll beside this program)
  --help        show this text

A sheet is a text file with one cell to a line:

  # A comment.
  A1 = rvRange("r", {1,2;3,4})
  names = rvObjectPropertyNames(A1)
  B1:C1 = rvStringSplit("a b", " ", )

  C1 = (A1 + 1) * -B1 / 2
  check C1 = 0.0125 within 1e-12

On the left stands a cell, the range of an array formula, or a label for a cell
whose place does not matter. Cells and labels match in any case, and a name that
reads as a cell is that cell: "r1", "g1" and "usd1" are the cells R1, G1 and
USD1, never labels. On the right stands a literal (1.5, 2%, "text", TRUE, #N/A,
{1,2;3,4}), an earlier cell or range, or a call, whose arguments are such
formulas or are omitted; or such formulas joined by + - * / and brackets, which
calculate as in Excel. A line may be broken after an opening bracket, a comma,
a semicolon or an operator. Entering a cell again recalculates that cell alone.

A check compares two formulas: it fails, as a cell in error does, when they
differ by more than the tolerance after "within", and prints nothing otherwise.

A comment that starts with "## " is printed before the next cell. A cell whose
formula is followed by a semicolon is printed only if it fails.

Exit status: 0 if all is well, 1 if a cell or a check ends in error, 2 if the
sheet cannot be read or the add-in does not work.
)";

struct Options {
    std::string addIn, sheet;
};

// Gives nothing back when the words do not fit the usage: an unknown option, a second sheet, no
// sheet, or --addin as the last word, which fails the first test and is then refused for its
// leading dash. A repeated --addin replaces the earlier file.
std::optional<Options> readOptions(const std::vector<std::string>& words) {
    Options options;
    for (auto word = words.begin(); word != words.end(); ++word) {
        if (*word == "--addin" && word + 1 != words.end())
            options.addIn = *++word;
        else if (!word->starts_with('-') && options.sheet.empty())
            options.sheet = *word;
        else
            return std::nullopt;
    }
    // An empty name after --addin also selects the default.
    if (options.addIn.empty())
        options.addIn = (programFolder() / "ZantorXL.xll").string();
    return options.sheet.empty() ? std::nullopt : std::optional(options);
}

std::string readFile(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    // Opening a directory for reading can succeed on Linux, so the stream's state alone would not
    // refuse one.
    if (!file || std::filesystem::is_directory(name))
        throw std::runtime_error("cannot read " + name);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// Prints every entry's value, and returns the cells whose last entry failed.
std::vector<std::string> calculate(const std::vector<Entry>& entries, Excel& excel) {
    Sheet sheet(excel);
    // By cell, and then each check by its place in the sheet.
    std::map<std::pair<std::uint64_t, std::size_t>, const Entry*> failed;
    for (const Entry& entry : entries) {
        const Value value = sheet.enter(entry);
        // The address tells whether this is the first entry; later remarks get a blank line before
        // them.
        if (!entry.remarks.empty())
            std::cout << (&entry == entries.data() ? "" : "\n") << entry.remarks;
        if (!entry.quiet || value.failed())
            std::cout << showCell(entry.cells, value) << std::flush;
        // Checks take the highest first half, which sorts them behind the cells, and their index
        // keeps them apart: checks at entries 4 and 7 have the keys (max, 4) and (max, 7). A cell
        // has one key however often it is entered, so if A1 fails and a later A1 succeeds, the
        // erase below drops the failure.
        const auto place = entry.formula.kind == Formula::Kind::Check
                               ? std::pair(std::numeric_limits<std::uint64_t>::max(),
                                           static_cast<std::size_t>(&entry - entries.data()))
                               : std::pair(sheet.place(entry.cells).key(), std::size_t{0});
        if (value.failed())
            failed[place] = &entry;
        else
            failed.erase(place);
    }

    std::vector<std::string> reports;
    for (const auto& [place, entry] : failed)
        reports.push_back(entry->formula.position + ": " + entry->cells + " ends in error");
    return reports;
}

/// Standard output is flushed before each line, so that the two streams keep their order in one file or pipe.
void printError(std::string_view line) {
    std::cout << std::flush;
    std::cerr << line << '\n' << std::flush;
}

void report(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        printError(line);
}

int run(const Options& options) {
    // Parsing comes first, so a mistake in the sheet ends the run before Excel is created for the
    // add-in.
    const std::vector<Entry> entries = parseSheet(readFile(options.sheet), options.sheet);

    Excel excel(options.addIn);
    if (!excel.open()) {
        report(excel.alerts());
        throw std::runtime_error(options.addIn + " did not open");
    }
    // The Sheet is local to calculate and so is destroyed before close runs.
    const std::vector<std::string> failures = calculate(entries, excel);
    const bool closed = excel.close();

    report(failures);
    // Alerts and faults are read after closing, so that those raised by closing are reported too.
    report(excel.alerts());
    report(excel.faults());
    // Trouble with the add-in outranks a failed cell: a run with both ends with 2, not 1.
    if (!closed || !excel.faults().empty())
        return exitTrouble;
    return failures.empty() ? exitSuccess : exitCellInError;
}

} // namespace

// The handlers cover the whole body, so an exception from reading, parsing or running ends in
// status 2. SheetError derives from std::runtime_error, so its handler must stand before the
// general one, which would add the program's name to a text that already starts with a position.
int main(int count, char* words[]) try {
    const std::vector<std::string> arguments(words + 1, words + count);
    // Looks at every word, so --help wins even beside words that readOptions would refuse.
    if (std::ranges::count(arguments, "--help") > 0) {
        std::cout << usage << help;
        return exitSuccess;
    }
    if (const auto options = readOptions(arguments))
        return run(*options);
    printError(std::string(usage) + "Try --help.");
    return exitTrouble;
} catch (const SheetError& e) {
    printError(e.what());
    return exitTrouble;
} catch (const std::exception& e) {
    printError(std::string("zantor-host: ") + e.what());
    return exitTrouble;
}
