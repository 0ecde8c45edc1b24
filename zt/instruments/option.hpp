#pragma once

#include "zt/instruments/instrument.hpp"
#include "zt/pricingengines/pricingengine.hpp"

#include <boost/shared_ptr.hpp>

#include <iosfwd>

namespace Zantor {

class Exercise;
class Payoff;

/// An instrument with a payoff and an exercise. Either may be empty until the option is priced.
class Option : public Instrument {
public:
    /// The values double as the sign ω of the pricing formulas.
    enum Type : Integer { Put = -1, Call = 1 };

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

class Option::arguments : public virtual PricingEngine::arguments {
public:
    void validate() const override;

    boost::shared_ptr<Payoff> payoff;
    boost::shared_ptr<Exercise> exercise;
};

/// Writes "Call" or "Put"; fails for any other value.
std::ostream& operator<<(std::ostream& out, Option::Type type);

} // namespace Zantor
