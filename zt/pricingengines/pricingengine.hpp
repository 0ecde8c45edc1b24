#pragma once

#include "zt/patterns/observable.hpp"

namespace Zantor {

/// Values instruments of one family. The instrument drives it: `reset`, fill and validate the arguments, `calculate`,
/// read the results. An engine keeps nothing between valuations, so many instruments may share one.
class PricingEngine : public Observable {
public:
    /// The terms of the instrument being valued.
    class arguments {
    public:
        virtual ~arguments() = default;
        virtual void validate() const = 0;
    };

    class results {
    public:
        virtual ~results() = default;
        virtual void reset() = 0;
    };

    virtual arguments* getArguments() const = 0;
    virtual const results* getResults() const = 0;
    virtual void reset() = 0;
    virtual void calculate() const = 0;
};

// An engine's `Observer` side follows its `PricingEngine` base, which is to hold no more than its `Observable` side, so
// that the word before it is the engine's observers, where a long notification asks for the engine.
static_assert(sizeof(PricingEngine) == sizeof(Observable), "an engine's observers lie just before its Observer side");

/// An engine that owns its two records and passes changes of the market data it observes on to its instruments.
template <class Arguments, class Results>
class GenericEngine : public PricingEngine, public Observer {
public:
    PricingEngine::arguments* getArguments() const override { return &arguments_; }
    const PricingEngine::results* getResults() const override { return &results_; }
    void reset() override { results_.reset(); }
    void update() override { notifyObservers(); }

protected:
    mutable Arguments arguments_;
    mutable Results results_;
};

} // namespace Zantor
