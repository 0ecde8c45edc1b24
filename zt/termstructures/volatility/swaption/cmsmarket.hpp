#pragma once

#include "zt/handle.hpp"
#include "zt/math/matrix.hpp"
#include "zt/patterns/lazyobject.hpp"
#include "zt/time/date.hpp"
#include "zt/time/keptfortoday.hpp"
#include "zt/time/period.hpp"

#include <vector>

namespace Zantor {

class HaganPricer;
class IborIndex;
class Quote;
class Swap;
class SwapIndex;
class SwaptionVolatilityStructure;
class YieldTermStructure;

/// The spreads over Ibor at which spot-starting CMS swaps are quoted, by swap length and swap index, against what the
/// pricers make of them. The swaps are those of `MakeCms`, so the CMS legs are paid and their values negative.
class CmsMarket : public LazyObject {
public:
    /// What an error is measured in: the spread, the value of the CMS leg, or the value of its forward piece, which is
    /// the part after the next shorter swap length.
    enum class Measure { Spread, Price, ForwardPrice };

    /// `swapLengths` must increase. `bidAskSpreads` has a row for each, with a bid and an ask for each swap index, and
    /// there is a pricer for each swap index. Fails if the market cannot be priced now.
    CmsMarket(std::vector<Period> swapLengths, std::vector<boost::shared_ptr<SwapIndex>> swapIndexes,
              boost::shared_ptr<IborIndex> iborIndex, std::vector<std::vector<Handle<Quote>>> bidAskSpreads,
              std::vector<boost::shared_ptr<HaganPricer>> pricers, const Handle<YieldTermStructure>& discountCurve);

    std::vector<Period> swapTenors() const;

    /// Registers `observer` with what the market is priced on besides its pricers, and so besides the volatility that
    /// they read: the spreads' quotes, the swap and Ibor indexes and the discount curve. The indexes pass on changes
    /// of the evaluation date and of the holidays that date the legs.
    void registerWithMarket(Observer& observer) const;

    /// Gives these to the pricers, for all their users and for good, and prices the market with them.
    void reprice(const Handle<SwaptionVolatilityStructure>& volatility, Real meanReversion);

    /// The volatility and mean reversion of each pricer, as `reprice` replaces them: `restorePricers` gives them back.
    struct PricerTerms {
        std::vector<Handle<SwaptionVolatilityStructure>> volatilities;
        std::vector<Handle<Quote>> meanReversions;
    };
    PricerTerms pricerTerms() const;
    void restorePricers(const PricerTerms& terms);

    /// A row for each swap, the length running fastest: the index's tenor and the length, in their own units; bid, ask,
    /// mid, model spread, its error and its distance from the bid-ask range, in basis points; market value, model value
    /// and error of the CMS leg; the same three for its forward piece.
    Matrix browse() const;

    /// Fails unless there is a weight, not negative, for each swap length (row) and swap index (column).
    void checkWeights(const Matrix& weights) const;
    /// √weight × (model − market), row after row.
    Array weightedErrors(Measure measure, const Matrix& weights) const;
    /// Their root mean square.
    Real weightedError(Measure measure, const Matrix& weights) const;

private:
    struct Comparison {
        Real error() const { return model - market; }

        Real market = 0.0;
        Real model = 0.0;
    };

    struct Node {
        const Comparison& in(Measure measure) const;

        Spread bid = 0.0;
        Spread ask = 0.0;
        Comparison spread;
        Comparison price;
        Comparison forwardPrice;
    };

    /// Each leg is a swap of its own, so that it is valued again only when its own market data have changed.
    struct Legs {
        boost::shared_ptr<Swap> ibor;
        std::vector<boost::shared_ptr<Swap>> forwardCms; ///< By swap index.
    };

    void performCalculations() const override;
    std::vector<Legs> makeLegs() const;
    Node priceNode(const Legs& legs, Size length, Size index, const Node& shorter) const;

    std::vector<Period> swapLengths_;
    std::vector<boost::shared_ptr<SwapIndex>> swapIndexes_;
    boost::shared_ptr<IborIndex> iborIndex_;
    std::vector<std::vector<Handle<Quote>>> bidAskSpreads_;
    std::vector<boost::shared_ptr<HaganPricer>> pricers_;
    Handle<YieldTermStructure> discountCurve_;

    mutable KeptForToday<std::vector<Legs>> legs_; ///< By swap length.
    mutable std::vector<std::vector<Node>> nodes_; ///< By swap length, then swap index.
};

} // namespace Zantor
