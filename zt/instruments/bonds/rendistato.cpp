/*
 * Computes a yield and a duration for each bond of a weighted basket, then looks for the swap
 * whose duration best matches from below. The basket checks its input once and forwards price
 * changes; the calculator works lazily and keeps all its figures together, so each getter may set
 * off the whole calculation. The quotes at the end expose single figures of the calculator to
 * other observers.
 */
#include "zt/instruments/bonds/rendistato.hpp"

#include "zt/indexes/ibor/euribor.hpp"
#include "zt/instruments/bonds/btp.hpp"
#include "zt/instruments/makevanillaswap.hpp"
#include "zt/pricingengines/bond/bondfunctions.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zt/time/daycounters/actualactual.hpp"
#include "zt/utilities/formatters.hpp"

#include <cmath>
#include <numeric>

namespace Zantor {

namespace {

constexpr Size swapCount = 15;
// Besides starting the solver, this is the fixed rate of the swaps built in the search, whose fair
// rate does not depend on it, and the filler for yields not reached.
constexpr Rate firstGuess = 0.05;

struct YieldAndDuration {
    Rate yield;
    Time duration;
};

// The duration is taken at the yield just solved, under the same conventions, so the two figures
// belong together. Passing the settlement date overrides the bond's own.
YieldAndDuration yieldAndDuration(const Bond& bond, Real cleanPrice, Date settlementDate) {
    const DayCounter dayCounter = ActualActual(ActualActual::ISMA);
    const Rate yield = BondFunctions::yield(bond, cleanPrice, dayCounter, Compounded, Annual, settlementDate, 1.0e-10,
                                            100, firstGuess);
    return {yield,
            BondFunctions::duration(bond, {yield, dayCounter, Compounded, Annual}, Duration::Modified, settlementDate)};
}

} // namespace

RendistatoBasket::RendistatoBasket(std::vector<boost::shared_ptr<BTP>> btps, std::vector<Real> outstandings,
                                   std::vector<Handle<Quote>> cleanPriceQuotes)
    : btps_(std::move(btps)), outstandings_(std::move(outstandings)), cleanPriceQuotes_(std::move(cleanPriceQuotes)) {
    ZT_REQUIRE(!btps_.empty(), "empty RendistatoCalculator Basket");
    const auto requireOneEach = [this](Size count, const char* what) {
        ZT_REQUIRE(count == size(),
                   "mismatch between number of BTPs (" << size() << ") and number of " << what << " (" << count << ")");
    };
    // The lengths must agree before the loops below, which use one index for all three lists.
    requireOneEach(outstandings_.size(), "outstandings");
    requireOneEach(cleanPriceQuotes_.size(), "clean prices quotes");

    // Not-a-number gets its own check, as it would also fail the comparison with 0 and be reported
    // as negative.
    for (Size i = 0; i < size(); ++i) {
        ZT_REQUIRE(!std::isnan(outstandings_[i]), "outstanding for " << asOrdinal(i + 1) << " bond, maturity "
                                                                     << btps_[i]->maturityDate()
                                                                     << ", is not a number");
        ZT_REQUIRE(outstandings_[i] >= 0.0,
                   "negative outstanding for " << asOrdinal(i + 1) << " bond, maturity " << btps_[i]->maturityDate());
        outstanding_ += outstandings_[i];
    }
    // A zero total would make the weights below meaningless, and large amounts can overflow to
    // infinity when summed. Amounts of 300 and 100 give weights of 0.75 and 0.25.
    ZT_REQUIRE(outstanding_ > 0.0 && std::isfinite(outstanding_),
               "total outstanding (" << outstanding_ << ") must be positive and finite");
    for (const Real amount : outstandings_)
        weights_.push_back(amount / outstanding_);

    // A price that a quote takes later fails where the calculator reads it.
    for (Size i = 0; i < size(); ++i) {
        const Handle<Quote>& quote = cleanPriceQuotes_[i];
        // Registration comes before the skip, so that a quote without a price yet is still
        // observed when it gets one.
        registerWith(quote);
        if (quote.empty() || !quote->isValid())
            continue;
        const Real price = quote->value();
        ZT_REQUIRE(!std::isnan(price), "clean price for " << asOrdinal(i + 1) << " bond, maturity "
                                                          << btps_[i]->maturityDate() << ", is not a number");
        ZT_REQUIRE(price > 0.0 && std::isfinite(price),
                   "clean price (" << price << ") for " << asOrdinal(i + 1) << " bond, maturity "
                                   << btps_[i]->maturityDate() << ", must be positive and finite");
    }
}

RendistatoCalculator::RendistatoCalculator(boost::shared_ptr<RendistatoBasket> basket,
                                           boost::shared_ptr<Euribor> euriborIndex,
                                           Handle<YieldTermStructure> discountCurve)
    : basket_(std::move(basket)), euriborIndex_(std::move(euriborIndex)), discountCurve_(std::move(discountCurve)) {
    registerWith(basket_);
    registerWith(euriborIndex_);
    registerWith(discountCurve_);
    // The settlement date is counted from the evaluation date, so a change of that date makes all
    // figures stale.
    registerWith(Settings::instance().evaluationDate());
}

// `LazyObject` forwards a notification only if it counts as calculated, which it does not after a
// failure. Setting the flag first makes it forward, and the base then clears it so that the next
// read calculates again.
void RendistatoCalculator::update() {
    calculated_ = true;
    LazyObject::update();
}

const RendistatoCalculator::Figures& RendistatoCalculator::figures() const {
    calculate();
    // A price quote that is itself derived from this calculator would lead back here in
    // mid-calculation, when `figures_` is empty. This check then stops it.
    ZT_REQUIRE(figures_, "RendistatoCalculator depends on its own results");
    return *figures_;
}

// The figures are gathered in a local object and stored last, so an exception on the way leaves
// `figures_` empty rather than stale or half filled.
void RendistatoCalculator::performCalculations() const {
    figures_.reset();
    const Date settlementDate = basket_->btps().front()->settlementDate();
    Figures figures;
    for (Size i = 0; i < basket_->size(); ++i) {
        const Real cleanPrice = basket_->cleanPriceQuotes()[i]->value();
        const YieldAndDuration bond = yieldAndDuration(*basket_->btps()[i], cleanPrice, settlementDate);
        figures.yields.push_back(bond.yield);
        figures.durations.push_back(bond.duration);
    }
    findEquivalentSwap(figures, settlementDate);
    figures_ = std::move(figures);
}

// With a basket duration of 4.2 and swap durations of 0.97, 1.9, 2.8, 3.7 and 4.5, the search
// stops at the fifth swap and leaves the index at 3, the four-year swap. The fifth swap's figures
// are kept too. If no swap is too long, the fifteen-year one is chosen.
void RendistatoCalculator::findEquivalentSwap(Figures& figures, Date settlementDate) const {
    figures.swapRates.assign(swapCount, nullReal);
    figures.swapBondYields.assign(swapCount, firstGuess);
    figures.swapBondDurations.assign(swapCount, nullReal);

    // Works on the local figures, since calling `duration()` here would re-enter `figures()` and
    // fail.
    const Time basketDuration = weightedMean(figures.durations);
    for (Size i = 0; i < swapCount; ++i) {
        const boost::shared_ptr<VanillaSwap> swap =
            MakeVanillaSwap(static_cast<Integer>(i + 1) * Years, euriborIndex_, firstGuess, 1 * Days)
                .withDiscountingTermStructure(discountCurve_);
        figures.swapRates[i] = swap->fairRate();
        // Paying the fair rate and priced at 100, this bond stands for the swap's fixed leg, so
        // its yield and duration are comparable with those of the BTPs.
        const FixedRateBond bond({.settlementDays = 3}, swap->fixedSchedule(), {figures.swapRates[i]},
                                 swap->fixedDayCount());
        const YieldAndDuration atPar = yieldAndDuration(bond, 100.0, settlementDate);
        figures.swapBondYields[i] = atPar.yield;
        figures.swapBondDurations[i] = atPar.duration;
        // The first swap never ends the search, so index 0 always has figures. An equal duration
        // is still accepted.
        if (i > 0 && atPar.duration > basketDuration)
            return;
        figures.equivalentSwapIndex = i;
    }
}

// Needs one value for each bond, in basket order. The weights add up to 1, so no division follows:
// yields of 0.03 and 0.05 weighted 0.75 and 0.25 give 0.035.
Real RendistatoCalculator::weightedMean(const std::vector<Real>& values) const {
    return std::inner_product(values.begin(), values.end(), basket_->weights().begin(), 0.0);
}

Rate RendistatoCalculator::yield() const {
    return weightedMean(yields());
}

Time RendistatoCalculator::duration() const {
    return weightedMean(durations());
}

// Needs no calculation, as the lengths are fixed: 1.0, 2.0 and so on up to 15.0.
std::vector<Time> RendistatoCalculator::swapLengths() const {
    std::vector<Time> lengths(swapCount);
    std::iota(lengths.begin(), lengths.end(), 1.0);
    return lengths;
}

Time RendistatoCalculator::equivalentSwapLength() const {
    return static_cast<Time>(figures().equivalentSwapIndex + 1);
}

// The index points to a swap that the search has valued, so the rate is not one of the null
// fillers.
Rate RendistatoCalculator::equivalentSwapRate() const {
    return swapRates()[figures().equivalentSwapIndex];
}

Rate RendistatoCalculator::equivalentSwapYield() const {
    return swapYields()[figures().equivalentSwapIndex];
}

Time RendistatoCalculator::equivalentSwapDuration() const {
    return swapDurations()[figures().equivalentSwapIndex];
}

// A basket yield of 0.035 against a swap rate of 0.03 gives 0.005.
Spread RendistatoCalculator::equivalentSwapSpread() const {
    return yield() - equivalentSwapRate();
}

RendistatoQuote::RendistatoQuote(boost::shared_ptr<RendistatoCalculator> calculator, Figure figure)
    : calculator_(std::move(calculator)), figure_(figure) {
    registerWith(calculator_);
}

// Tries the value itself, so asking for validity can run the whole calculation. A missing price or
// a solver that fails shows up as an invalid quote instead of an exception.
bool RendistatoQuote::isValidImpl() const {
    try {
        valueImpl();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Zantor
