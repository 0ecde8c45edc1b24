/*
 * Builds a Black-Scholes process on flat curves and a constant volatility, and tells from the two
 * rates alone when exercising early gains nothing.
 */
#include "benchmarks/flatmarket.hpp"

#include "zt/quotes/simplequote.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/calendars/nullcalendar.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <algorithm>

using namespace Zantor;

boost::shared_ptr<GeneralizedBlackScholesProcess> flatBlackScholesProcess(Real spot, Rate r, Rate q,
                                                                          Volatility volatility) {
    const Date today = evaluationDate();
    const auto curve = [&](Rate rate) {
        return Handle<YieldTermStructure>(boost::make_shared<FlatForward>(today, rate, Actual365Fixed()));
    };
    // The curve of `q` goes before that of `r`, the reverse of this function's own parameters.
    return boost::make_shared<GeneralizedBlackScholesProcess>(
        makeQuoteHandle(spot), curve(q), curve(r),
        Handle<BlackVolTermStructure>(
            boost::make_shared<BlackConstantVol>(today, NullCalendar(), volatility, Actual365Fixed())));
}

// A call needs both q ≤ 0 and q ≤ r, a put the same with the rates swapped. For a call with r =
// 0.03, q = 0 passes and q = 0.01 does not.
bool earlyExerciseCannotPay(Option::Type type, Rate r, Rate q) {
    return type == Option::Call ? q <= std::min(0.0, r) : r <= std::min(0.0, q);
}
