// Every benchmark with a figure to reach shows it in its label: state.SetLabel("target: 25 ns").
//
// With `--book-values` the program runs no benchmark and writes the values of the swap books instead; with
// `--reprice spot|spread N [SWAPS]` it reprices a book N times; with `--grid-sweep [cells]` it prices a sweep of
// options on the finite-difference grids (benchmarks/gridsweep.cpp); with `--approximation-sweep [cells]` one of
// American options on the Bjerksund-Stensland and Barone-Adesi-Whaley approximations
// (benchmarks/approximationsweep.cpp); with `--american-book STEPS [OPTION]` it values a book of American options
// on the grid and writes its values (benchmarks/americanbook.cpp); with `--counted-book NAME [FOLDER]` it builds the
// counted book NAME and runs its counted parts once, writing their names (benchmarks/countedbooks.cpp), and with
// `--counted-books` it writes the books' names.

#include "benchmarks/americanbook.hpp"
#include "benchmarks/approximationsweep.hpp"
#include "benchmarks/bookvalues.hpp"
#include "benchmarks/countedbooks.hpp"
#include "benchmarks/gridsweep.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--book-values") == 0) {
        printSwapBookValues(stdout);
        return 0;
    }
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "--grid-sweep") == 0) {
        sweepGrids(stdout, argc == 3 && std::strcmp(argv[2], "cells") == 0);
        return 0;
    }
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "--approximation-sweep") == 0) {
        sweepApproximations(stdout, argc == 3 && std::strcmp(argv[2], "cells") == 0);
        return 0;
    }
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--american-book") == 0) {
        printAmericanBookValues(stdout, std::atoi(argv[2]), argc == 4 ? std::atoi(argv[3]) : -1);
        return 0;
    }
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--reprice") == 0) {
        repriceSwapBookRounds(std::strcmp(argv[2], "spread") == 0, std::atoi(argv[3]),
                              argc == 5 ? std::atoi(argv[4]) : 1000);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--counted-books") == 0) {
        for (const std::string& name : countedBookNames())
            std::printf("%s\n", name.c_str());
        return 0;
    }
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--counted-book") == 0)
        return runCountedBook(stdout, argv[2], argc == 4 ? argv[3] : ".") ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
