#pragma once

#include <cstdio>

/// Writes every NPV, leg NPV and fair rate of the two 1,000-swap books of the repricing benchmarks, and the books'
/// sums, exactly (as `%a`), before and after each of five moves of three quotes: two runs of the program that differ
/// in no line valued every swap to the bit alike.
void printSwapBookValues(std::FILE* out);

/// Values a spot book of `swaps` swaps, or the spread book of 1,000 whatever `swaps`, and then reprices it `rounds`
/// times, each after a move of the first quote and the curve's refit: for counting the instructions of a repricing, or
/// the memory that it reads, as the difference of two counts.
void repriceSwapBookRounds(bool spread, int rounds, int swaps);
