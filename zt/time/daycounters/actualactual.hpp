#pragma once

#include "zt/time/daycounter.hpp"

namespace Zantor {

/// Actual days over the actual length of a year.
class ActualActual : public DayCounter {
public:
    enum Convention : Integer {
        ISMA,       ///< The share of a reference coupon period.
        Bond,       ///< The same as `ISMA`.
        ISDA,       ///< The days in each calendar year over the length of that year.
        Historical, ///< The same as `ISDA`.
        Actual365,  ///< The same as `ISDA`.
        AFB,        ///< Whole years back from the end, and the rest over 366 if it holds a 29 February, else 365.
        Euro        ///< The same as `AFB`.
    };

    explicit ActualActual(Convention convention = ISDA);

private:
    static boost::shared_ptr<const Impl> implementation(Convention convention);
};

} // namespace Zantor
