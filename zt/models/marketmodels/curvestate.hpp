#pragma once

#include "zt/types.hpp"

#include <memory>
#include <vector>

namespace Zantor {

/// A yield curve at one moment of a simulation, sampled on rate times T₀ < ... < Tₙ: the discount bonds D₀ ... Dₙ up to
/// a common factor, and the forward and swap rates that follow from them. Rate i runs from Tᵢ; a numeraire is the index
/// of a bond.
///
/// Derived classes differ in the rates from which they are set. Until then every query but those of the grid fails;
/// afterwards indices below the first valid index fail, and such entries of a returned sequence are stale. Derived
/// sequences are computed when first asked for and never allocate; a reference to one holds until the next setting, or
/// the next query with another span.
class CurveState {
public:
    virtual ~CurveState() = default;
    virtual std::unique_ptr<CurveState> clone() const = 0;

    Size numberOfRates() const { return rateTaus_.size(); }
    const std::vector<Time>& rateTimes() const { return rateTimes_; }
    const std::vector<Time>& rateTaus() const { return rateTaus_; }

    /// Dᵢ / Dⱼ.
    Real discountRatio(Size i, Size j) const;

    Rate forwardRate(Size i) const;
    const std::vector<Rate>& forwardRates() const;

    /// Of the swap from Tᵢ to Tₙ, in units of the numeraire bond.
    Real coterminalSwapAnnuity(Size numeraire, Size i) const;
    Rate coterminalSwapRate(Size i) const;
    const std::vector<Rate>& coterminalSwapRates() const;

    /// Of the swap from Tᵢ over `span` periods, cut at Tₙ, in units of the numeraire bond. A span of 0 fails.
    Real cmSwapAnnuity(Size numeraire, Size i, Size span) const;
    Rate cmSwapRate(Size i, Size span) const;
    const std::vector<Rate>& cmSwapRates(Size span) const;

protected:
    /// Fails unless there are two or more positive, increasing times.
    explicit CurveState(std::vector<Time> rateTimes);
    CurveState(const CurveState&) = default;
    CurveState& operator=(const CurveState&) = default;

    /// Each of these checks its arguments before it changes anything: forwards must be finite and above −1/τ, discount
    /// ratios pass `checkDiscountRatios`, and swap rates must be finite and leave positive discount bonds whose rates
    /// pass `checkImpliedRates`.
    void loadForwardRates(const std::vector<Rate>& rates, Size firstValidIndex);
    void loadDiscountRatios(const std::vector<DiscountFactor>& ratios, Size firstValidIndex);
    void loadSwapRates(const std::vector<Rate>& rates, Size span, Size firstValidIndex);

private:
    /// The swaps of one span from every rate time, their annuities on the scale of `discounts_`.
    struct Swaps {
        Size span = 0; ///< At most n; 0 while the contents are out of date.
        std::vector<Rate> rates;
        std::vector<Real> annuities;
    };

    void startLoading(Size firstValidIndex);
    void checkRateCount(const std::vector<Rate>& rates) const;
    void checkInitialized() const;
    void checkRateIndex(Size i) const;
    const Swaps& swaps(Size span) const;

    std::vector<Time> rateTimes_;
    std::vector<Time> rateTaus_;
    Size first_; ///< The first valid index; n until the state is set.
    std::vector<DiscountFactor> discounts_;
    mutable std::vector<Rate> forwards_;
    mutable bool forwardsCurrent_ = false;
    Swaps loadedSwaps_;
    /// Where swap rates are loaded until they have all been found sound.
    std::vector<DiscountFactor> spareDiscounts_;
    Swaps spareSwaps_;
    mutable Swaps coterminalSwaps_;
    mutable Swaps constantMaturitySwaps_;
};

/// Returns its argument, the number of forwards that a swap spans; fails for 0.
Size checkedSpan(Size spanningForwards);

// The conversions take n + 1 discount ratios and n taus, and write the entries from `firstValidIndex` on of outputs
// that the caller has sized to n. They check nothing but the sizes: `checkDiscountRatios` checks the rest.

/// Fails unless `firstValidIndex` is less than n (or n is 0), the taus are positive and finite, the discount ratios
/// from `firstValidIndex` on positive and finite, and the rates that they imply as `checkImpliedRates` wants them.
void checkDiscountRatios(Size firstValidIndex, const std::vector<DiscountFactor>& ds, const std::vector<Time>& taus);

/// Fails unless the forwards from `firstValidIndex` on are finite and above −1/τ, and the coterminal annuities and
/// swap rates finite, the annuities positive.
void checkImpliedRates(Size firstValidIndex, const std::vector<DiscountFactor>& ds, const std::vector<Time>& taus);

void forwardsFromDiscountRatios(Size firstValidIndex, const std::vector<DiscountFactor>& ds,
                                const std::vector<Time>& taus, std::vector<Rate>& fwds);

/// The last entry is written whatever `firstValidIndex` is.
void coterminalFromDiscountRatios(Size firstValidIndex, const std::vector<DiscountFactor>& discountFactors,
                                  const std::vector<Time>& taus, std::vector<Rate>& cotSwapRates,
                                  std::vector<Real>& cotSwapAnnuities);

void constantMaturityFromDiscountRatios(Size spanningForwards, Size firstValidIndex,
                                        const std::vector<DiscountFactor>& ds, const std::vector<Time>& taus,
                                        std::vector<Rate>& constMatSwapRates, std::vector<Real>& constMatSwapAnnuities);

} // namespace Zantor
