#pragma once

#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/instruments/exercise.hpp"
#include "zt/instruments/oneassetoption.hpp"
#include "zt/instruments/payoffs.hpp"
#include "zt/processes/blackscholesprocess.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/calendars/nullcalendar.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

namespace Testing {

/// Flat rates and volatility around one spot.
struct FlatMarket {
    double spot = 100.0;
    double r = 0.05;
    double q = 0.0;
    double vol = 0.2;
};

/// Builds options on flat markets. Times are Actual/360, so that 180 days are half a year.
class BlackScholesTest : public MarketTest {
protected:
    using Process = boost::shared_ptr<Zantor::GeneralizedBlackScholesProcess>;
    using PayoffPointer = boost::shared_ptr<Zantor::StrikedTypePayoff>;
    using ExercisePointer = boost::shared_ptr<Zantor::Exercise>;

    Zantor::Handle<Zantor::YieldTermStructure> flatCurve(double rate) const {
        return Zantor::Handle<Zantor::YieldTermStructure>(
            boost::make_shared<Zantor::FlatForward>(today, rate, Zantor::Actual360()));
    }

    Process process(const FlatMarket& market, const Zantor::Handle<Zantor::Quote>& spot) const {
        using namespace Zantor;
        const Handle<BlackVolTermStructure> volatility(
            boost::make_shared<BlackConstantVol>(today, NullCalendar(), market.vol, Actual360()));
        return boost::make_shared<GeneralizedBlackScholesProcess>(spot, flatCurve(market.q), flatCurve(market.r),
                                                                  volatility);
    }
    Process process(const FlatMarket& market) const { return process(market, Zantor::makeQuoteHandle(market.spot)); }

    static PayoffPointer plain(Zantor::Option::Type type, double strike) {
        return boost::make_shared<Zantor::PlainVanillaPayoff>(type, strike);
    }
    ExercisePointer european(int days = 360) const {
        return boost::make_shared<Zantor::EuropeanExercise>(today + days);
    }
    ExercisePointer american(int days = 360, bool payoffAtExpiry = false) const {
        return boost::make_shared<Zantor::AmericanExercise>(today, today + days, payoffAtExpiry);
    }

    static void keepOptionsExpiringTodayAlive() { Zantor::Settings::instance().includeReferenceDateEvents() = true; }

    /// The option with an `Engine` on the market.
    template <class Engine, class Instrument, class... Extra>
    Instrument with(Instrument option, const FlatMarket& market, Extra... extra) const {
        option.setPricingEngine(boost::make_shared<Engine>(process(market), extra...));
        return option;
    }
};

} // namespace Testing
