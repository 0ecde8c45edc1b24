#pragma once

#include "zt/instruments/oneassetoption.hpp"

namespace Zantor {

class ForwardOptionArguments : public Option::arguments {
public:
    void clear() override { *this = ForwardOptionArguments(); }

    Real moneyness = nullReal;
    Date resetDate;
};

/// An option whose strike is set on the reset date, to `moneyness` times the underlying.
/// The library has no engine for it.
class ForwardVanillaOption : public OneAssetOption {
public:
    using arguments = ForwardOptionArguments;

    ForwardVanillaOption(Real moneyness, Date resetDate, boost::shared_ptr<Payoff> payoff,
                         boost::shared_ptr<Exercise> exercise);

    void setupArguments(PricingEngine::arguments* record) const override;
    void checkEngine(const PricingEngine& engine) const override;

private:
    Real moneyness_;
    Date resetDate_;
};

} // namespace Zantor
