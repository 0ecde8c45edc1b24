#pragma once

#include "zt/time/daycounter.hpp"

namespace Zantor {

/// 1/1: every period, even an empty one, is one day and one year; −1 when the dates are reversed.
class OneDayCounter : public DayCounter {
public:
    OneDayCounter();
};

} // namespace Zantor
