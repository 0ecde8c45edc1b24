#pragma once

#include "zt/instruments/oneassetoption.hpp"
#include "zt/instruments/payoffs.hpp"

#include <span>

namespace Zantor {

/// A payoff applied to one number derived from the prices of several assets.
class BasketPayoff : public Payoff {
public:
    explicit BasketPayoff(boost::shared_ptr<Payoff> basePayoff) : basePayoff_(std::move(basePayoff)) {}

    const boost::shared_ptr<Payoff>& basePayoff() const { return basePayoff_; }
    /// The number to which the payoff applies. Fails without prices.
    virtual Real accumulate(std::span<const Real> prices) const = 0;

    std::string name() const override { return basePayoff_->name(); }
    std::string description() const override { return basePayoff_->description(); }
    Real operator()(Real price) const override { return (*basePayoff_)(price); }

private:
    boost::shared_ptr<Payoff> basePayoff_;
};

class MinBasketPayoff : public BasketPayoff {
public:
    using BasketPayoff::BasketPayoff;
    Real accumulate(std::span<const Real> prices) const override;
};

class MaxBasketPayoff : public BasketPayoff {
public:
    using BasketPayoff::BasketPayoff;
    Real accumulate(std::span<const Real> prices) const override;
};

struct MultiAssetOption {
    class results : public Instrument::results, public Greeks {
    public:
        void reset() override;
    };
};

/// The engine protocol of an option with a basket payoff. The library has an engine for it, but no instrument.
struct BasketOption {
    using engine = GenericEngine<Option::arguments, MultiAssetOption::results>;
};

} // namespace Zantor
