/*
 * Keeps a yield curve as discount bonds, known up to a common factor, and derives forwards, swap
 * rates and annuities from them on demand. Each load validates its input, resets the caches
 * through `startLoading` and then stores the new curve; queries fill the caches when first needed
 * and reuse them until the next load. As const queries write to those caches, threads that share
 * one object must take turns even to read it.
 */
#include "zt/models/marketmodels/curvestate.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/utilities.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zantor {

namespace {

/// Takes `term` from a sliding sum of τⱼ·Dⱼ₊₁, which then runs over the periods from `begin` to `end`. Where that
/// leaves fewer than half its digits, as only bonds many orders of magnitude apart can, it adds those up afresh.
Real withoutTerm(Real sum, Real term, const std::vector<Time>& taus, const std::vector<DiscountFactor>& ds, Size begin,
                 Size end) {
    sum -= term;
    // The factor is about 1.5e-8. Taking 1 from 3 leaves 2, which is kept; taking 1 from 1 + 1e-10
    // leaves mostly rounding error, so the sum is redone. With no periods left the redone sum is
    // exactly 0.
    if (sum >= term * 0x1p-26)
        return sum;
    sum = 0.0;
    for (Size j = begin; j < end; ++j)
        sum += taus[j] * ds[j + 1];
    return sum;
}

} // namespace

CurveState::CurveState(std::vector<Time> rateTimes) : rateTimes_(std::move(rateTimes)) {
    checkIncreasingTimesAndCalculateTaus(rateTimes_, rateTaus_);
    const Size n = numberOfRates();
    // One past the last rate means that nothing is loaded, which is what `checkInitialized` tests.
    first_ = n;
    discounts_.assign(n + 1, 1.0);
    forwards_.resize(n);
    // Span 0 marks an empty cache; no query can match it, because `checkedSpan` rejects 0.
    loadedSwaps_ = spareSwaps_ = coterminalSwaps_ =
        constantMaturitySwaps_ = {0, std::vector<Rate>(n), std::vector<Real>(n)};
    spareDiscounts_ = discounts_;
}

Real CurveState::discountRatio(Size i, Size j) const {
    checkInitialized();
    // Index n is allowed here, unlike for rates, as n rates have n + 1 bonds.
    ZT_REQUIRE(std::min(i, j) >= first_ && std::max(i, j) <= numberOfRates(), "invalid index");
    return discounts_[i] / discounts_[j];
}

Rate CurveState::forwardRate(Size i) const {
    checkRateIndex(i);
    return forwardRates()[i];
}

// Elements before the first valid index may be left from an earlier load and mean nothing. The
// reference shows the values of the next load once that has been made and queried.
const std::vector<Rate>& CurveState::forwardRates() const {
    checkInitialized();
    if (!forwardsCurrent_) {
        forwardsFromDiscountRatios(first_, discounts_, rateTaus_, forwards_);
        forwardsCurrent_ = true;
    }
    return forwards_;
}

Real CurveState::coterminalSwapAnnuity(Size numeraire, Size i) const {
    return cmSwapAnnuity(numeraire, i, numberOfRates());
}

Rate CurveState::coterminalSwapRate(Size i) const {
    return cmSwapRate(i, numberOfRates());
}

const std::vector<Rate>& CurveState::coterminalSwapRates() const {
    return cmSwapRates(numberOfRates());
}

Real CurveState::cmSwapAnnuity(Size numeraire, Size i, Size span) const {
    checkInitialized();
    ZT_REQUIRE(numeraire >= first_ && numeraire <= numberOfRates(), "invalid numeraire");
    checkRateIndex(i);
    // The cached annuity is in the units of the stored bonds, and the division removes their
    // common factor. Bonds 1, 0.95 and 0.90 with taus of 1 give 1.85 from rate 0, or about 2.056
    // in units of the last bond.
    return swaps(span).annuities[i] / discounts_[numeraire];
}

Rate CurveState::cmSwapRate(Size i, Size span) const {
    checkRateIndex(i);
    return swaps(span).rates[i];
}

// The result refers to a cache, so a later query for another span may overwrite it; copy it to
// hold two spans at once.
const std::vector<Rate>& CurveState::cmSwapRates(Size span) const {
    checkInitialized();
    return swaps(span).rates;
}

void CurveState::loadForwardRates(const std::vector<Rate>& rates, Size firstValidIndex) {
    checkRateCount(rates);
    // All checks come before `startLoading`, so rejected rates leave the former curve in place.
    for (Size i = firstValidIndex; i < numberOfRates(); ++i)
        ZT_REQUIRE(std::isfinite(rates[i]) && rateTaus_[i] * rates[i] > -1.0,
                   "forward rate " << i << " (" << rates[i] << ") must be finite and above -1/tau ("
                                   << -1.0 / rateTaus_[i] << ")");
    startLoading(firstValidIndex);
    // The first live bond is set to 1, which is free to choose since only ratios are given out. A
    // tau of 0.5 and a rate of 4% make the next one 1 / 1.02 ≈ 0.9804.
    DiscountFactor discount = discounts_[first_] = 1.0;
    for (Size i = first_; i < numberOfRates(); ++i) {
        forwards_[i] = rates[i];
        discount /= rateTaus_[i] * rates[i] + 1.0;
        discounts_[i + 1] = discount;
    }
    // The rates were stored as given, so queries return them without a round trip through the
    // bonds.
    forwardsCurrent_ = true;
}

void CurveState::loadDiscountRatios(const std::vector<DiscountFactor>& ratios, Size firstValidIndex) {
    ZT_REQUIRE(ratios.size() == discounts_.size(),
               "too many discount ratios: " << discounts_.size() << " required, " << ratios.size() << " provided");
    checkDiscountRatios(firstValidIndex, ratios, rateTaus_);
    startLoading(firstValidIndex);
    // Stored without rescaling. Ratios before the first valid index are copied unchecked, but the
    // index checks refuse access to them.
    discounts_ = ratios;
}

/// Backwards from Dₙ = 1: a swap's annuity needs only later bonds, and then Dᵢ = Sᵢ·Aᵢ + D at the swap's end.
void CurveState::loadSwapRates(const std::vector<Rate>& rates, Size span, Size firstValidIndex) {
    const Size n = numberOfRates();
    span = std::min(checkedSpan(span), n);
    checkRateCount(rates);

    // The recursion works in spare buffers, so a rate that fails halfway leaves the current curve
    // untouched.
    std::vector<DiscountFactor>& discounts = spareDiscounts_;
    discounts[n] = 1.0;
    Real annuity = 0.0;
    for (Size i = n; i-- > firstValidIndex;) {
        const Size end = std::min(i + span, n);
        annuity += rateTaus_[i] * discounts[i + 1];
        // The sum came from rate i + 1, so the period that falls off the far end must go. With 4
        // rates and span 2, rate 2 covers periods 2 and 3; rate 1 adds period 1 and drops 3.
        if (end < n)
            annuity = withoutTerm(annuity, rateTaus_[end] * discounts[end + 1], rateTaus_, discounts, i, end);
        spareSwaps_.rates[i] = rates[i];
        spareSwaps_.annuities[i] = annuity;
        // With taus of 1, a last rate of 5% gives 1·0.05 + 1 = 1.05. A rate of 4% before it, over
        // both periods, has annuity 2.05 and gives 0.04·2.05 + 1 = 1.082.
        discounts[i] = rates[i] * annuity + discounts[end];
        ZT_REQUIRE(std::isfinite(rates[i]) && discounts[i] > 0.0 && std::isfinite(discounts[i]),
                   "swap rate " << i << " (" << rates[i] << ") must be finite and leave a positive discount bond");
    }
    // Positive, finite bonds can still imply forwards or annuities that overflow or vanish.
    checkImpliedRates(firstValidIndex, discounts, rateTaus_);
    startLoading(firstValidIndex);
    // Swapping keeps both sets of buffers at full size for the next load. It must follow
    // `startLoading`, which may still throw.
    std::swap(discounts_, spareDiscounts_);
    std::swap(loadedSwaps_, spareSwaps_);
    // Set last, since `startLoading` cleared it; from here on a query for this span gets the
    // loaded rates themselves.
    loadedSwaps_.span = span;
}

void CurveState::startLoading(Size firstValidIndex) {
    ZT_REQUIRE(firstValidIndex < numberOfRates(),
               "first valid index must be less than " << numberOfRates() << ": " << firstValidIndex << " not allowed");
    first_ = firstValidIndex;
    forwardsCurrent_ = false;
    // Without this, a query for a span cached earlier would return swap rates of the previous
    // curve.
    loadedSwaps_.span = coterminalSwaps_.span = constantMaturitySwaps_.span = 0;
}

void CurveState::checkRateCount(const std::vector<Rate>& rates) const {
    ZT_REQUIRE(rates.size() == numberOfRates(),
               "rates mismatch: " << numberOfRates() << " required, " << rates.size() << " provided");
}

void CurveState::checkInitialized() const {
    ZT_REQUIRE(first_ < numberOfRates(), "curve state not initialized yet");
}

void CurveState::checkRateIndex(Size i) const {
    checkInitialized();
    ZT_REQUIRE(i >= first_ && i < numberOfRates(), "invalid index");
}

const CurveState::Swaps& CurveState::swaps(Size span) const {
    // Capping makes longer swaps coterminal: with 10 rates, span 15 shares the cache of span 10.
    span = std::min(checkedSpan(span), numberOfRates());
    if (span == loadedSwaps_.span)
        return loadedSwaps_;

    const bool coterminal = span == numberOfRates();
    // Coterminal swaps have a cache of their own, so they survive a change of constant-maturity
    // span; the other cache holds one span at a time.
    Swaps& cache = coterminal ? coterminalSwaps_ : constantMaturitySwaps_;
    if (cache.span != span) {
        if (coterminal)
            coterminalFromDiscountRatios(first_, discounts_, rateTaus_, cache.rates, cache.annuities);
        else
            constantMaturityFromDiscountRatios(span, first_, discounts_, rateTaus_, cache.rates, cache.annuities);
        cache.span = span;
    }
    return cache;
}

// A span of 0 would give an empty annuity, by which the swap rate is then divided.
Size checkedSpan(Size spanningForwards) {
    ZT_REQUIRE(spanningForwards > 0, "a swap must span at least one forward");
    return spanningForwards;
}

void checkDiscountRatios(Size firstValidIndex, const std::vector<DiscountFactor>& ds, const std::vector<Time>& taus) {
    const Size n = taus.size();
    ZT_REQUIRE(ds.size() == n + 1,
               "discount ratios (" << ds.size() << ") must be one more than the taus (" << n << ")");
    ZT_REQUIRE(n == 0 || firstValidIndex < n,
               "first valid index (" << firstValidIndex << ") must be less than the number of rates (" << n << ")");
    // The taus must pass before the implied rates are formed, as those divide by them.
    checkTaus(taus);
    for (Size i = firstValidIndex; i <= n; ++i)
        ZT_REQUIRE(std::isfinite(ds[i]) && ds[i] > 0.0,
                   "discount ratio " << i << " (" << ds[i] << ") must be finite and positive");
    checkImpliedRates(firstValidIndex, ds, taus);
}

void checkImpliedRates(Size firstValidIndex, const std::vector<DiscountFactor>& ds, const std::vector<Time>& taus) {
    const Size n = taus.size();
    for (Size i = firstValidIndex; i < n; ++i) {
        const Rate forward = (ds[i] - ds[i + 1]) / (ds[i + 1] * taus[i]);
        // Rounding can reach the bound even with positive bonds: 1e-20 followed by 1, with tau 1,
        // gives exactly −1 and fails.
        ZT_REQUIRE(std::isfinite(forward) && taus[i] * forward > -1.0,
                   "implied forward rate " << i << " (" << forward << ") must be finite and above -1/tau ("
                                           << -1.0 / taus[i] << ")");
    }
    // Every annuity of a swap from Tᵢ is a partial sum of the coterminal one, so positive and finite with it, and its
    // rate is at most 1/τᵢ + Fᵢ.
    Real annuity = 0.0;
    for (Size i = n; i-- > firstValidIndex;) {
        const Real term = taus[i] * ds[i + 1];
        annuity += term;
        // The term is tested by itself because a product that underflows to 0 would not show in
        // the running sum.
        ZT_REQUIRE(term > 0.0 && std::isfinite(annuity),
                   "implied annuity from rate " << i << " (" << annuity << ") must be positive and finite");
        const Rate swapRate = (ds[i] - ds[n]) / annuity;
        ZT_REQUIRE(std::isfinite(swapRate), "implied swap rate " << i << " (" << swapRate << ") must be finite");
    }
}

// Checks sizes only, so the bonds and taus must already be valid. Elements before the first valid
// index are left alone.
void forwardsFromDiscountRatios(Size firstValidIndex, const std::vector<DiscountFactor>& ds,
                                const std::vector<Time>& taus, std::vector<Rate>& fwds) {
    ZT_REQUIRE(taus.size() == fwds.size(), "taus.size()!=fwds.size()");
    ZT_REQUIRE(ds.size() == fwds.size() + 1, "ds.size()!=fwds.size()+1");
    for (Size i = firstValidIndex; i < fwds.size(); ++i)
        fwds[i] = (ds[i] - ds[i + 1]) / (ds[i + 1] * taus[i]);
}

void coterminalFromDiscountRatios(Size firstValidIndex, const std::vector<DiscountFactor>& discountFactors,
                                  const std::vector<Time>& taus, std::vector<Rate>& cotSwapRates,
                                  std::vector<Real>& cotSwapAnnuities) {
    const Size n = cotSwapRates.size();
    ZT_REQUIRE(taus.size() == n, "taus.size()!=cotSwapRates.size()");
    ZT_REQUIRE(cotSwapAnnuities.size() == n, "cotSwapAnnuities.size()!=cotSwapRates.size()");
    ZT_REQUIRE(discountFactors.size() == n + 1, "discountFactors.size()!=cotSwapRates.size()+1");
    if (n == 0)
        return;

    Real annuity = 0.0;
    // The bound is capped, so a first valid index of n or more still computes the last swap; the
    // return above keeps n − 1 from wrapping round at 0. Bonds 1, 0.95 and 0.90 with taus of 1
    // give 0.05 / 0.90 ≈ 5.56%, then 0.10 / 1.85 ≈ 5.41%.
    for (Size i = n; i-- > std::min(firstValidIndex, n - 1);) {
        annuity += taus[i] * discountFactors[i + 1];
        cotSwapAnnuities[i] = annuity;
        cotSwapRates[i] = (discountFactors[i] - discountFactors[n]) / annuity;
    }
}

void constantMaturityFromDiscountRatios(Size spanningForwards, Size firstValidIndex,
                                        const std::vector<DiscountFactor>& ds, const std::vector<Time>& taus,
                                        std::vector<Rate>& constMatSwapRates,
                                        std::vector<Real>& constMatSwapAnnuities) {
    const Size n = constMatSwapRates.size();
    ZT_REQUIRE(taus.size() == n, "taus.size()!=nConstMatSwapRates");
    ZT_REQUIRE(constMatSwapAnnuities.size() == n, "constMatSwapAnnuities.size()!=nConstMatSwapRates");
    ZT_REQUIRE(ds.size() == n + 1, "ds.size()!=nConstMatSwapRates+1");
    const Size span = std::min(checkedSpan(spanningForwards), n);

    // The annuity is a sliding sum over the periods from i to `end`.
    Real annuity = 0.0;
    for (Size i = firstValidIndex, end = firstValidIndex; i < n; ++i) {
        // `end` only moves forward, and stops at n, so the last swaps get shorter: with 4 rates
        // and span 2, rate 0 covers periods 0 and 1, but rate 3 covers only period 3.
        for (; end < std::min(i + span, n); ++end)
            annuity += taus[end] * ds[end + 1];
        constMatSwapAnnuities[i] = annuity;
        constMatSwapRates[i] = (ds[i] - ds[end]) / annuity;
        // Period i goes only after its swap is done, which leaves the sum ready for i + 1. With
        // span 1 nothing remains and the next sum starts from 0.
        annuity = withoutTerm(annuity, taus[i] * ds[i + 1], taus, ds, i + 1, end);
    }
}

} // namespace Zantor
