/*
 * Refines the table of an OptionletStripper1 with at-the-money points. Each calculation starts
 * from a fresh copy of that stripper's results. For each tenor of the curve it prices the
 * at-the-money cap at its term volatility, searches for the spread that gives the same price on
 * the stripped volatilities, and inserts the resulting points row by row. The three result vectors
 * are filled in step, one entry per tenor.
 */
#include "zt/termstructures/volatility/optionlet/optionletstripper2.hpp"

#include "zt/indexes/iborindex.hpp"
#include "zt/instruments/makecapfloor.hpp"
#include "zt/math/solvers1d/brent.hpp"
#include "zt/pricingengines/capfloor/blackcapfloorengine.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/volatility/capfloor/capfloortermvolatility.hpp"
#include "zt/termstructures/volatility/optionlet/optionletstripper1.hpp"
#include "zt/termstructures/volatility/optionlet/spreadedoptionletvolatility.hpp"
#include "zt/termstructures/volatility/optionlet/strippedoptionletadapter.hpp"

#include <algorithm>

namespace Zantor {

namespace {

using Volatilities = Handle<OptionletVolatilityStructure>;

/// The spread over `volatilities` at which `cap` is worth `price`. It replaces the cap's engine.
Volatility impliedSpread(CapFloor& cap, Real price, const Handle<YieldTermStructure>& discountCurve,
                         const Volatilities& volatilities) {
    constexpr Real accuracy = 1.0e-6, guess = 0.0001, widest = 0.1;

    const auto spread = boost::make_shared<SimpleQuote>();
    const Volatilities spreaded(boost::make_shared<SpreadedOptionletVolatility>(volatilities, Handle<Quote>(spread)));
    cap.setPricingEngine(boost::make_shared<BlackCapFloorEngine>(discountCurve, spreaded));
    // The quote is shared with the spreaded structure, which observes it and reads it at each
    // query, so setting it is enough to reprice the cap for a trial.
    const auto mismatch = [&](Volatility trial) {
        spread->setValue(trial);
        return cap.NPV() - price;
    };
    Brent solver;
    solver.setMaxEvaluations(10000);
    return solver.solve(mismatch, accuracy, guess, -widest, widest);
}

} // namespace

OptionletStripper2::OptionletStripper2(boost::shared_ptr<OptionletStripper1> stripper1,
                                       const Handle<CapFloorTermVolCurve>& atmCurve)
    : OptionletStripper(stripper1->termVolSurface(), stripper1->index()), stripper1_(std::move(stripper1)),
      atmCurve_(atmCurve) {
    ZT_REQUIRE(dayCounter() == atmCurve_->dayCounter(), "different day counters provided");
    registerWith(stripper1_);
    registerWith(atmCurve_);
}

std::vector<Rate> OptionletStripper2::atmCapFloorStrikes() const {
    calculate();
    return atmStrikes_;
}

std::vector<Real> OptionletStripper2::atmCapFloorPrices() const {
    calculate();
    return atmPrices_;
}

std::vector<Volatility> OptionletStripper2::spreadsVol() const {
    calculate();
    return spreads_;
}

void OptionletStripper2::performCalculations() const {
    copyResultsOf(*stripper1_);
    // Entries are appended below, so without clearing, a recalculation would leave the old ones in
    // front.
    atmStrikes_.clear();
    atmPrices_.clear();
    spreads_.clear();

    const Handle<YieldTermStructure>& curve = index()->forwardingTermStructure();
    // Reads stripper1_, not this table, so points inserted for one tenor do not alter the spread
    // or volatilities found for the next.
    const Volatilities stripped(boost::make_shared<StrippedOptionletAdapter>(stripper1_));
    for (const Period tenor : atmCurve_->optionTenors()) {
        const Volatility termVolatility = atmCurve_->volatility(tenor, 0.0);
        const boost::shared_ptr<CapFloor> cap =
            MakeCapFloor(CapFloor::Cap, tenor, index())
                .withPricingEngine(boost::make_shared<BlackCapFloorEngine>(curve, termVolatility, dayCounter()));
        const Size caplets = cap->floatingLeg().size();
        ZT_REQUIRE(caplets > 0, "at-the-money cap of length " << tenor << " has no caplet on " << index()->name());

        const Rate strike = atmStrikes_.emplace_back(cap->capRates().front());
        // Taken before impliedSpread, which replaces the engine that this price rests on.
        const Real price = atmPrices_.emplace_back(cap->NPV());
        const Volatility spread = spreads_.emplace_back(impliedSpread(*cap, price, curve, stripped));
        // With a 6M index a 1Y cap has one caplet and reaches optionlets 0 and 1, a 2Y cap has
        // three and reaches 0 to 3; with both tenors the first two rows gain two points each. The
        // second bound stops at the end of the grid.
        for (Size i = 0; i <= caplets && i < optionletCount(); ++i)
            insertPoint(i, strike, stripped->volatility(table_.fixingTimes[i], strike) + spread);
    }
}

void OptionletStripper2::insertPoint(Size i, Rate strike, Volatility volatility) const {
    std::vector<Rate>& strikes = table_.strikes[i];
    std::vector<Volatility>& volatilities = table_.volatilities[i];
    // Kept as an offset because it serves both vectors, which must stay aligned. The row has to be
    // sorted: 0.025 goes into 0.02, 0.03 at offset 1.
    const auto position = std::ranges::lower_bound(strikes, strike) - strikes.begin();
    strikes.insert(strikes.begin() + position, strike);
    volatilities.insert(volatilities.begin() + position, volatility);
}

} // namespace Zantor
