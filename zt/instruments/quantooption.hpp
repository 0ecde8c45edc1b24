#pragma once

#include "zt/instruments/forwardvanillaoption.hpp"
#include "zt/instruments/oneassetoption.hpp"

namespace Zantor {

/// The sensitivities of an option to the currency that it pays in.
struct QuantoFigures {
    Real exchangeRateVega = nullReal;
    Real foreignRho = nullReal;
    Real correlationSensitivity = nullReal;
};

class QuantoOptionResults : public OneAssetOption::results {
public:
    void reset() override {
        OneAssetOption::results::reset();
        quanto = {};
    }

    QuantoFigures quanto;
};

/// The option `Base`, paid in another currency at a fixed exchange rate. The library has no engine for it.
template <class Base>
class QuantoOption : public Base {
public:
    using Base::Base;

    /// Null where the engine gave none; 0 once the option has expired.
    const QuantoFigures& quantoFigures() const {
        this->calculate();
        return figures_;
    }

    void checkEngine(const PricingEngine& engine) const override {
        Base::checkEngine(engine);
        Instrument::requireResultsOf<QuantoOptionResults>(engine);
    }

    void fetchResults(const PricingEngine::results* record) const override {
        Base::fetchResults(record);
        figures_ =
            Instrument::resultsAs<QuantoOptionResults>(record, "no quanto results returned from pricing engine").quanto;
    }

private:
    void setupExpired() const override {
        Base::setupExpired();
        figures_ = {0.0, 0.0, 0.0};
    }

    mutable QuantoFigures figures_;
};

class QuantoVanillaOption : public QuantoOption<OneAssetOption> {
public:
    using QuantoOption::QuantoOption;
};

class QuantoForwardVanillaOption : public QuantoOption<ForwardVanillaOption> {
public:
    using QuantoOption::QuantoOption;
};

} // namespace Zantor
