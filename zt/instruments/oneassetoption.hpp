#pragma once

#include "zt/instruments/option.hpp"

namespace Zantor {

/// Sensitivities per unit change of their variable; theta is per year. Those that an engine does not give stay null.
class Greeks : public virtual PricingEngine::results {
public:
    void reset() override;

    Real delta = nullReal;
    Real gamma = nullReal;
    Real theta = nullReal;
    Real vega = nullReal;
    Real rho = nullReal;
    Real dividendRho = nullReal;
};

class MoreGreeks : public virtual PricingEngine::results {
public:
    void reset() override;

    Real itmCashProbability = nullReal;
    Real deltaForward = nullReal;
    Real elasticity = nullReal;
    Real thetaPerDay = nullReal;
    Real strikeSensitivity = nullReal;
};

/// An option on one underlying.
class OneAssetOption : public Option {
public:
    class results : public Instrument::results, public Greeks, public MoreGreeks {
    public:
        void reset() override;
    };
    using engine = GenericEngine<arguments, results>;

    using Option::Option;

    /// Each calculates first, and fails with "... not provided" when the engine gave no such figure.
    /// All are 0 once the option has expired.
    Real delta() const;
    Real deltaForward() const;
    Real elasticity() const;
    Real gamma() const;
    Real theta() const;
    Real thetaPerDay() const;
    Real vega() const;
    Real rho() const;
    Real dividendRho() const;
    Real itmCashProbability() const;

    void fetchResults(const PricingEngine::results* record) const override;
    void checkEngine(const PricingEngine& engine) const override;

protected:
    void setupExpired() const override;

private:
    Real provided(const Real& figure, const char* name) const;

    mutable Greeks greeks_;
    mutable MoreGreeks moreGreeks_;
};

/// An option that is nothing but its payoff and exercise.
class VanillaOption : public OneAssetOption {
public:
    using OneAssetOption::OneAssetOption;
};

/// The exercise is not required to be European.
class EuropeanOption : public VanillaOption {
public:
    using VanillaOption::VanillaOption;
};

} // namespace Zantor
