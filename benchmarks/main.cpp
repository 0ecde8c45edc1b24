// Every benchmark with a figure to reach shows it in its label: state.SetLabel("target: 25 ns").

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
