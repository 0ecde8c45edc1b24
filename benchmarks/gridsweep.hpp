#pragma once

#include <cstdio>

/// Prices a sweep of ordinary options on the three finite-difference grids, against Black-Scholes and a tree, and
/// writes what each grid answers and refuses; `everyCell` also writes each cell.
void sweepGrids(std::FILE* out, bool everyCell);
