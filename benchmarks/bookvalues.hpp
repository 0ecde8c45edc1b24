#pragma once

#include <cstdio>

/// Writes every NPV, leg NPV and fair rate of the two 1,000-swap books of the repricing benchmarks, and the books'
/// sums, exactly (as `%a`), before and after each of five moves of three quotes: two runs of the program that differ
/// in no line valued every swap to the bit alike.
void printSwapBookValues(std::FILE* out);
