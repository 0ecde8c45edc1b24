#pragma once

#include <cstdio>

/// Prices a sweep of American options on the Bjerksund-Stensland approximation, against a tree, and writes what it
/// answers and refuses; `everyCell` also writes each cell.
void sweepApproximations(std::FILE* out, bool everyCell);
