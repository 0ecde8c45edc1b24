#pragma once

#include "zt/instruments/instrument.hpp"
#include "zt/optiontype.hpp"
#include "zt/pricingengines/pricingengine.hpp"

#include <boost/shared_ptr.hpp>

namespace Zantor {

class Exercise;
class Payoff;

/// An instrument with a payoff and an exercise. Either may be empty until the option is priced.
class Option : public Instrument {
public:
    /// A call or a put, whose values are also `Option::Call` and `Option::Put`.
    using Type = OptionType;
    using enum OptionTypeScope::Type;

    class arguments;

    Option(boost::shared_ptr<Payoff> payoff, boost::shared_ptr<Exercise> exercise);

    const boost::shared_ptr<Payoff>& payoff() const { return payoff_; }
    const boost::shared_ptr<Exercise>& exercise() const { return exercise_; }

    /// Whether the last exercise date has passed.
    bool isExpired() const override;
    void setupArguments(PricingEngine::arguments* record) const override;
    void checkEngine(const PricingEngine& engine) const override;

protected:
    boost::shared_ptr<Payoff> payoff_;
    boost::shared_ptr<Exercise> exercise_;
};

/// An engine's record is that of the richest kind of option it prices. Every option fills it whole: `setupArguments`
/// first `clear`s it, and then gives the terms of its own kind, so that a term that the option has not, such as the
/// barrier of a barrier option valued before on the same engine, holds what a fresh record holds. An engine whose
/// fresh terms mean "none" (no dividends) then prices the plainer option; the others refuse it in `validate`.
class Option::arguments : public virtual PricingEngine::arguments {
public:
    void validate() const override;
    /// Gives every term, those of the record's own kind included, the value of a freshly made record. A kind of
    /// terms of its own overrides it.
    virtual void clear();

    boost::shared_ptr<Payoff> payoff;
    boost::shared_ptr<Exercise> exercise;
};

} // namespace Zantor
