#pragma once

// The Rendistato: the mean yield of a basket of BTPs, and the Euribor swap that is comparable to the basket.

#include "zt/patterns/lazyobject.hpp"
#include "zt/quotes/derivedquote.hpp"

#include <optional>
#include <vector>

namespace Zantor {

class BTP;
class Date;
class Euribor;
class YieldTermStructure;

/// BTPs weighted by their outstanding amounts, each with a clean price. It passes on changes of the prices.
class RendistatoBasket : public Observer, public Observable {
public:
    /// The lists must be equally long. No amount may be negative, and at least one must be positive. A price that a
    /// quote has already must be positive and finite.
    RendistatoBasket(std::vector<boost::shared_ptr<BTP>> btps, std::vector<Real> outstandings,
                     std::vector<Handle<Quote>> cleanPriceQuotes);

    Size size() const { return btps_.size(); }
    const std::vector<boost::shared_ptr<BTP>>& btps() const { return btps_; }
    const std::vector<Handle<Quote>>& cleanPriceQuotes() const { return cleanPriceQuotes_; }
    const std::vector<Real>& outstandings() const { return outstandings_; }
    Real outstanding() const { return outstanding_; }
    const std::vector<Real>& weights() const { return weights_; }

    void update() override { notifyObservers(); }

private:
    std::vector<boost::shared_ptr<BTP>> btps_;
    std::vector<Real> outstandings_;
    std::vector<Handle<Quote>> cleanPriceQuotes_;
    Real outstanding_ = 0.0;
    std::vector<Real> weights_;
};

/// Yields are annually compounded on Actual/Actual (ISMA), durations are modified, and both are as of the settlement
/// date of the basket's first bond.
///
/// Swaps of 1 to 15 years that start a day after spot are taken as par bonds that pay their fair rates. The equivalent
/// swap is the one before the first whose duration exceeds the basket's, but at least the one-year swap.
class RendistatoCalculator : public LazyObject {
public:
    RendistatoCalculator(boost::shared_ptr<RendistatoBasket> basket, boost::shared_ptr<Euribor> euriborIndex,
                         Handle<YieldTermStructure> discountCurve);

    /// The weighted means of `yields` and `durations`.
    Rate yield() const;
    Time duration() const;
    /// One for each bond.
    const std::vector<Rate>& yields() const { return figures().yields; }
    const std::vector<Time>& durations() const { return figures().durations; }

    /// One for each swap. The search values no swap after the first that is too long: from there on the rates and
    /// durations are null, and the yields the solver's first guess, 5 %.
    std::vector<Time> swapLengths() const;
    const std::vector<Rate>& swapRates() const { return figures().swapRates; }
    const std::vector<Rate>& swapYields() const { return figures().swapBondYields; }
    const std::vector<Time>& swapDurations() const { return figures().swapBondDurations; }

    Time equivalentSwapLength() const;
    Rate equivalentSwapRate() const;
    Rate equivalentSwapYield() const;
    Time equivalentSwapDuration() const;
    /// The basket's yield less the equivalent swap's rate.
    Spread equivalentSwapSpread() const;

    /// Passes on every notification: one of its quotes may have been found invalid, which leaves nothing calculated.
    void update() override;

private:
    struct Figures {
        std::vector<Rate> yields;
        std::vector<Time> durations;
        std::vector<Rate> swapRates;
        std::vector<Rate> swapBondYields;
        std::vector<Time> swapBondDurations;
        Size equivalentSwapIndex = 0;
    };

    const Figures& figures() const;
    void performCalculations() const override;
    void findEquivalentSwap(Figures& figures, Date settlementDate) const;
    Real weightedMean(const std::vector<Real>& values) const;

    boost::shared_ptr<RendistatoBasket> basket_;
    boost::shared_ptr<Euribor> euriborIndex_;
    Handle<YieldTermStructure> discountCurve_;
    mutable std::optional<Figures> figures_; ///< Empty while they are being calculated.
};

/// One of a calculator's figures. It is valid whenever the calculation succeeds.
class RendistatoQuote : public DerivedQuote {
protected:
    using Figure = Real (RendistatoCalculator::*)() const;

    RendistatoQuote(boost::shared_ptr<RendistatoCalculator> calculator, Figure figure);

private:
    Real valueImpl() const override { return (*calculator_.*figure_)(); }
    bool isValidImpl() const override;

    boost::shared_ptr<RendistatoCalculator> calculator_;
    Figure figure_;
};

class RendistatoEquivalentSwapLengthQuote : public RendistatoQuote {
public:
    explicit RendistatoEquivalentSwapLengthQuote(const boost::shared_ptr<RendistatoCalculator>& calculator)
        : RendistatoQuote(calculator, &RendistatoCalculator::equivalentSwapLength) {}
};

class RendistatoEquivalentSwapSpreadQuote : public RendistatoQuote {
public:
    explicit RendistatoEquivalentSwapSpreadQuote(const boost::shared_ptr<RendistatoCalculator>& calculator)
        : RendistatoQuote(calculator, &RendistatoCalculator::equivalentSwapSpread) {}
};

} // namespace Zantor
