#pragma once

#include "zt/time/daycounter.hpp"

namespace Zantor {

/// Months of 30 days in years of 360.
class Thirty360 : public DayCounter {
public:
    enum Convention : Integer {
        USA,           ///< An end on the 31st counts as the 30th only after a start on the 30th or 31st.
        BondBasis,     ///< The same as `USA`.
        European,      ///< Every 31st counts as the 30th.
        EurobondBasis, ///< The same as `European`.
        Italian        ///< So do 28 and 29 February.
    };

    explicit Thirty360(Convention convention = BondBasis);

private:
    static boost::shared_ptr<const Impl> implementation(Convention convention);
};

/// Twelfths of a year between dates that are whole months apart, and 30/360 (bond basis) otherwise.
class SimpleDayCounter : public DayCounter {
public:
    SimpleDayCounter();
};

} // namespace Zantor
