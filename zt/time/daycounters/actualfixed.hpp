#pragma once

#include "zt/time/daycounter.hpp"

namespace Zantor {

/// Actual days over 360.
class Actual360 : public DayCounter {
public:
    Actual360();
};

/// Actual days over 365.
class Actual365Fixed : public DayCounter {
public:
    Actual365Fixed();
};

/// Actual days, without any 29 February, over 365.
class Actual365NoLeap : public DayCounter {
public:
    Actual365NoLeap();
};

} // namespace Zantor
