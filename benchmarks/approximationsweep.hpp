#pragma once

#include <cstdio>

/// Prices a sweep of American options on the Bjerksund-Stensland and Barone-Adesi-Whaley approximations, against a
/// tree, and writes what each answers and refuses; `everyCell` also writes each cell.
void sweepApproximations(std::FILE* out, bool everyCell);
