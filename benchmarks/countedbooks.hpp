#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

/// The parts of a book whose instructions are counted, each run once in frames of its own: callgrind zeroes its counts
/// on entering `CountedParts::fromZero` and writes them out on leaving `CountedParts::counted`, which calls it
/// (`--zero-before`, `--dump-after`; one function cannot take both), while it collects only inside the add-in's entry
/// points, so that what the book's building before, the host and this program do costs nothing. Each part's name is
/// written on its own line as it ends, so that the n-th name is the n-th dump's.
class CountedParts {
public:
    explicit CountedParts(std::FILE* out) : out_(out) {}

    /// Runs `work`, which calculates the cells of the part `name` and tells whether each answered. False, and nothing
    /// written, where one did not.
    [[gnu::noinline]] bool counted(const std::string& name, const std::function<bool()>& work);

private:
    [[gnu::noinline]] static bool fromZero(const std::function<bool()>& work);

    std::FILE* out_;
};

/// The names of the counted books, in the order in which `scripts/speed books` runs them: each names a sheet built
/// once, whose parts are named after it (`swaps` gives `swaps.value`, `swaps.quote`, ...).
std::vector<std::string> countedBookNames();

/// Builds the book `name` and runs its counted parts. `folder` is where the books saved by the example sheets lie,
/// for the book that loads them. False, saying why on standard error, for an unknown name or a cell refused.
bool runCountedBook(std::FILE* out, const std::string& name, const std::string& folder);

/// The books of American options and of options on shared engines, which live with their benchmarks.
bool countAmericanBook(CountedParts& parts, const std::string& name, int steps);
bool countEuropeanOptionBook(CountedParts& parts, const std::string& name);
bool countApproximationOptionBook(CountedParts& parts, const std::string& name);
