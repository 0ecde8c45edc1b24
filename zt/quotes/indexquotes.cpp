/*
 * Reads numbers off an index: two quotes ask it for a fixing, and the third solves the index's
 * swap for the fixed rate that makes it worth nothing. The fixing quotes keep no answer, while the
 * swap is kept and laid out again for a new evaluation date.
 */
#include "zt/quotes/indexquotes.hpp"

#include "zt/errors.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/instruments/vanillaswap.hpp"
#include "zt/time/calendar.hpp"

#include <utility>

namespace Zantor {

LastFixingQuote::LastFixingQuote(boost::shared_ptr<Index> index) : index_(std::move(index)) {
    registerWith(index_);
}

Real LastFixingQuote::valueImpl() const {
    // Comes first, so that an empty history fails with the index's name in the message.
    ZT_REQUIRE(isValidImpl(), index_->name() << " has no fixing");
    return index_->fixing(referenceDate());
}

bool LastFixingQuote::isValidImpl() const {
    return !index_->timeSeries().empty();
}

Date LastFixingQuote::referenceDate() const {
    return index_->timeSeries().lastDate();
}

ForwardValueQuote::ForwardValueQuote(boost::shared_ptr<IborIndex> index, Date fixingDate)
    : index_(std::move(index)), fixingDate_(fixingDate) {
    registerWith(index_);
}

Real ForwardValueQuote::valueImpl() const {
    try {
        return index_->fixing(fixingDate_);
    } catch (const std::exception& e) {
        // The curve's or the history's words do not say which fixing the quote stands for.
        ZT_FAIL("the fixing of " << fixingDate_ << " cannot be forecast: " << e.what());
    }
}

ForwardSwapQuote::ForwardSwapQuote(boost::shared_ptr<SwapIndex> swapIndex, const Handle<Quote>& spread, Period fwdStart)
    : swapIndex_(std::move(swapIndex)), spread_(spread), fwdStart_(fwdStart) {
    registerWith(swapIndex_); // The index passes on changes of the evaluation date too.
    registerWith(spread_);
    // Built here so that a swap that cannot be laid out fails the constructor, not the first
    // reading.
    currentSwap();
}

const VanillaSwap& ForwardSwapQuote::currentSwap() const {
    return *swap_.get([this] {
        // Goes from spot forward by `fwdStart_`, then back to the fixing date of that start,
        // because `underlyingSwap` is asked by fixing date.
        const Date spot = swapIndex_->valueDate(swapIndex_->dealingDate());
        const Date start = swapIndex_->fixingCalendar().advance(spot, fwdStart_);
        return swapIndex_->underlyingSwap(swapIndex_->fixingDate(start));
    });
}

Real ForwardSwapQuote::valueImpl() const {
    const VanillaSwap& swap = currentSwap();
    const Real floatingNPV = swap.floatingLegNPV();
    const Spread spread = spread_.empty() ? 0.0 : spread_->value();
    const Real fixedAnnuity = swap.fixedLegBPS() / basisPoint;
    ZT_REQUIRE(fixedAnnuity != 0.0, "result not available");
    // Solves floating value + rate × fixed annuity = 0 for the rate. With a floating value of
    // 0.12, annuities of 4 floating and -4 fixed, and a spread of 0.0025, it is -(0.12 + 0.01) /
    // -4 = 0.0325.
    return -(floatingNPV + swap.floatingLegBPS() / basisPoint * spread) / fixedAnnuity;
}

bool ForwardSwapQuote::isValidImpl() const {
    try {
        // Only a failure counts; the number is dropped.
        currentSwap().NPV();
    } catch (const std::exception&) {
        return false;
    }
    return spread_.empty() || spread_->isValid();
}

} // namespace Zantor
