#pragma once

#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/indexes/ibor/euribor.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/yield/interpolatedyieldcurve.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

namespace Testing {

/// Six-month Euribor on a curve that rises from 3 % today.
class CapMarketTest : public MarketTest {
protected:
    boost::shared_ptr<Zantor::YieldTermStructure> risingCurve(Zantor::Date start, Zantor::Rate shortRate) const {
        using namespace Zantor;
        return boost::make_shared<InterpolatedZeroCurve>(std::vector{start, start + 20 * Years},
                                                         std::vector{shortRate, shortRate + 0.015}, dayCounter);
    }

    const Zantor::DayCounter dayCounter = Zantor::Actual365Fixed();
    const Zantor::Calendar calendar = Zantor::TARGET();
    Zantor::RelinkableHandle<Zantor::YieldTermStructure> curve{risingCurve(today, 0.03)};
    const boost::shared_ptr<Zantor::IborIndex> euribor = boost::make_shared<Zantor::Euribor6M>(curve);
};

} // namespace Testing
