#pragma once

#include "zt/time/period.hpp"

#include <string_view>

namespace Zantor::PeriodParser {

/// Reads 3M, -2w or a sum such as 1Y6M. The result is not normalised.
Period parse(std::string_view text);

/// Reads one signed number followed by one of the letters D, W, M and Y, in either case.
Period parseOnePeriod(std::string_view text);

} // namespace Zantor::PeriodParser
