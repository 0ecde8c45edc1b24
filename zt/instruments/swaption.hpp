#pragma once

#include "zt/handle.hpp"
#include "zt/instruments/option.hpp"
#include "zt/instruments/vanillaswap.hpp"

namespace Zantor {

class YieldTermStructure;

struct Settlement {
    enum Type : Integer { Physical, Cash };
};

/// Writes "Delivery" or "Cash"; fails for any other value.
std::ostream& operator<<(std::ostream& out, Settlement::Type type);

/// An option to enter a vanilla swap, which it shares with the caller. The swap stands in for a payoff, and needs no
/// engine of its own.
class Swaption : public Option {
public:
    class arguments : public VanillaSwap::arguments, public Option::arguments {
    public:
        void validate() const override;

        boost::shared_ptr<VanillaSwap> swap;
        Settlement::Type settlementType = Settlement::Physical;
    };

    Swaption(boost::shared_ptr<VanillaSwap> swap, boost::shared_ptr<Exercise> exercise,
             Settlement::Type delivery = Settlement::Physical);

    const boost::shared_ptr<VanillaSwap>& underlyingSwap() const { return swap_; }
    VanillaSwap::Type type() const { return swap_->type(); }
    Settlement::Type settlementType() const { return settlementType_; }

    /// The flat, undisplaced Black volatility, on Actual/365 (Fixed), at which the swaption is worth `price`. The
    /// swaption's own engine plays no part.
    Volatility impliedVolatility(Real price, const Handle<YieldTermStructure>& discountCurve, Volatility guess,
                                 Real accuracy, Natural maxEvaluations, Volatility minVol = 1.0e-7,
                                 Volatility maxVol = 4.0) const;

    void setupArguments(PricingEngine::arguments* record) const override;
    void checkEngine(const PricingEngine& engine) const override;

private:
    boost::shared_ptr<VanillaSwap> swap_;
    Settlement::Type settlementType_;
};

} // namespace Zantor
