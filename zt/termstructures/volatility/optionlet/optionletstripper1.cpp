/*
 * Turns term volatilities into optionlet volatilities, one strike column at a time. A calculation
 * lays out the caps once, which fixes each optionlet's dates, forward and accrual, and settles the
 * switch strike if none was given. It then prices the caps of each column, takes differences down
 * the rows and inverts Black's formula. The matrices keep the intermediate figures, and table_
 * receives the volatilities that the base classes hand out.
 */
#include "zt/termstructures/volatility/optionlet/optionletstripper1.hpp"

#include "zt/cashflows/floatingratecoupon.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/instruments/makecapfloor.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/pricingengines/capfloor/blackcapfloorengine.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/volatility/capfloor/capfloortermvolatility.hpp"
#include "zt/utilities/formatters.hpp"

#include <cmath>
#include <numeric>

namespace Zantor {

namespace {

/// Where every search starts, rather than at the last result, so that a recalculation answers as a fresh stripper:
/// each search stops within its accuracy of the root, at a point that depends on where it started.
constexpr Real stdDevGuess = 0.14;

} // namespace

// choosesSwitchStrike_ records that no strike was given, because switchStrike_ itself is
// overwritten by the first calculation.
OptionletStripper1::OptionletStripper1(boost::shared_ptr<CapFloorTermVolSurface> termVolSurface,
                                       boost::shared_ptr<IborIndex> index, Rate switchStrike, Real accuracy,
                                       Natural maxIterations, const Handle<YieldTermStructure>& discountCurve)
    : OptionletStripper(std::move(termVolSurface), std::move(index)), choosesSwitchStrike_(switchStrike == nullReal),
      switchStrike_(switchStrike), accuracy_(accuracy), maxIterations_(maxIterations), discountCurve_(discountCurve),
      capFloorPrices_(optionletCount(), table_.strikes.front().size(), 0.0), capFloorVolatilities_(capFloorPrices_),
      optionletPrices_(capFloorPrices_), stdDevs_(capFloorPrices_) {
    registerWith(discountCurve_);
}

const Matrix& OptionletStripper1::capFloorPrices() const {
    calculate();
    return capFloorPrices_;
}

const Matrix& OptionletStripper1::capFloorVolatilities() const {
    calculate();
    return capFloorVolatilities_;
}

const Matrix& OptionletStripper1::optionletPrices() const {
    calculate();
    return optionletPrices_;
}

Rate OptionletStripper1::switchStrike() const {
    if (choosesSwitchStrike_)
        calculate();
    return switchStrike_;
}

// The choice is made at each call, so a discountCurve_ handle that is empty now takes over once it
// is linked.
const Handle<YieldTermStructure>& OptionletStripper1::discounting() const {
    return discountCurve_.empty() ? index()->forwardingTermStructure() : discountCurve_;
}

void OptionletStripper1::performCalculations() const {
    const std::vector<Leg> legs = layOutCaps();
    // Needs the rates that layOutCaps has just filled in: 0.02, 0.03 and 0.04 give 0.03. The value
    // is then no longer null, so later calculations keep it even if the rates move.
    if (switchStrike_ == nullReal)
        switchStrike_ = std::accumulate(atmRates_.begin(), atmRates_.end(), 0.0) / Real(atmRates_.size());
    for (Size j = 0; j < stdDevs_.columns(); ++j)
        stripColumn(j, legs);
}

std::vector<Leg> OptionletStripper1::layOutCaps() const {
    // Schedules run backwards from their ends, so a shorter leg need not be the start of a longer one.
    std::vector<Leg> legs;
    for (Size i = 0; i < optionletCount(); ++i) {
        // The cap rate of 0.0 plays no part: only the dates, the forward and the leg are taken,
        // and stripColumn builds its own instruments from the leg.
        const boost::shared_ptr<CapFloor> cap = MakeCapFloor(CapFloor::Cap, capFloorLength(i), index(), 0.0);
        const boost::shared_ptr<FloatingRateCoupon> last = cap->finalFloatingCoupon();
        table_.fixingDates[i] = last->fixingDate();
        paymentDates_[i] = last->date();
        accrualPeriods_[i] = last->accrualPeriod();
        // The forward that prices the caplet in the cap, whose period may end before the index's tenor does.
        atmRates_[i] = last->adjustedFixing();
        legs.push_back(cap->floatingLeg());
    }
    // Must follow the loop, as it reads the fixing dates. The check after it keeps stripColumn
    // from dividing by the root of a first time that is zero or negative.
    measureFixingTimes();
    ZT_REQUIRE(table_.fixingTimes.front() > 0.0, "first optionlet fixing ("
                                                     << table_.fixingDates.front() << ") is not after reference date ("
                                                     << termVolSurface()->referenceDate() << ")");
    return legs;
}

void OptionletStripper1::stripColumn(Size j, const std::vector<Leg>& legs) const {
    const Rate strike = termVolSurface()->strikes()[j];
    // A strike equal to the switch strike uses caps. The instrument and the option type passed to
    // impliedStdDev must follow the same flag.
    const bool usesFloors = strike < switchStrike_;
    const auto termVolatility = boost::make_shared<SimpleQuote>();
    const auto engine =
        boost::make_shared<BlackCapFloorEngine>(discounting(), Handle<Quote>(termVolatility), dayCounter());

    for (Size i = 0; i < legs.size(); ++i) {
        capFloorVolatilities_[i][j] = termVolSurface()->volatility(capFloorLength(i), strike, true);
        termVolatility->setValue(capFloorVolatilities_[i][j]);
        CapFloor instrument(usesFloors ? CapFloor::Floor : CapFloor::Cap, legs[i], {strike});
        instrument.setPricingEngine(engine);
        capFloorPrices_[i][j] = instrument.NPV();

        // Rows must run upwards, because each takes the price of the cap before it: caps worth
        // 0.010 and 0.018 leave 0.008 for the second optionlet. The first cap holds a single
        // caplet, so its price needs no subtraction.
        optionletPrices_[i][j] = capFloorPrices_[i][j] - (i > 0 ? capFloorPrices_[i - 1][j] : 0.0);
        stdDevs_[i][j] = impliedStdDev(i, j, usesFloors ? Option::Put : Option::Call);
        // Undoes σ√t: a deviation of 0.10 at 0.25 years is a volatility of 0.10 / 0.5 = 0.20.
        table_.volatilities[i][j] = stdDevs_[i][j] / std::sqrt(table_.fixingTimes[i]);
    }
}

Real OptionletStripper1::impliedStdDev(Size i, Size j, Option::Type type) const {
    const Rate strike = table_.strikes[i][j];
    const Real price = optionletPrices_[i][j];
    // Scales a rate to a price: an accrual of 0.5 years with a discount factor of 0.96 gives 0.48.
    const Real annuity = accrualPeriods_[i] * discounting()->discount(paymentDates_[i]);
    try {
        return blackFormulaImpliedStdDev(type, strike, atmRates_[i], price, annuity, 0.0, stdDevGuess, accuracy_,
                                         maxIterations_);
    } catch (const std::exception& e) {
        ZT_FAIL("could not bootstrap optionlet:\n type:    "
                << type << "\n strike:  " << asPercent(strike) << "\n atm:     " << asPercent(atmRates_[i])
                << "\n price:   " << price << "\n annuity: " << annuity << "\n expiry:  " << table_.fixingDates[i]
                << "\n error:   " << e.what());
    }
}

} // namespace Zantor
