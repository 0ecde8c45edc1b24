#pragma once

#include <cstdio>

/// Values the book of American options of the benchmarks on grids of `steps` time steps, option by option, moves its
/// spot from 100 to 101 and values it again, and writes each option's two values exactly (as `%a`), or its refusal.
/// The first valuation of the option numbered `counted` goes through a function of its own, whose instructions
/// callgrind can count alone.
void printAmericanBookValues(std::FILE* out, int steps, int counted = -1);
