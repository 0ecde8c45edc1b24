#pragma once

#include "zt/instruments/option.hpp"
#include "zt/patterns/observable.hpp"
#include "zt/time/daycounter.hpp"

#include <functional>

namespace Zantor {

/// The Black volatilities of one expiry, by strike. Strikes are not checked against the section's range.
class SmileSection : public virtual Observable, public virtual Observer {
public:
    virtual Rate minStrike() const = 0;
    virtual Rate maxStrike() const = 0;
    /// The forward; null when the section has none, and then the prices fail.
    virtual Rate atmLevel() const = 0;

    /// Both fail once a floating section has expired, and where the section gives no volatility of 0 or more.
    Volatility volatility(Rate strike) const;
    Real variance(Rate strike) const;

    /// The dates are null for a section built from a time.
    virtual Date exerciseDate() const { return exerciseDate_; }
    virtual Date referenceDate() const { return referenceDate_; }
    /// Fails once a floating section has expired.
    virtual Time exerciseTime() const;
    virtual const DayCounter& dayCounter() const { return dayCounter_; }

    Real optionPrice(Rate strike, Option::Type type, DiscountFactor discount) const;
    /// From a spread of two options `gap` apart, centred on the strike as far as strike 0 allows.
    Real digitalOptionPrice(Rate strike, Option::Type type, DiscountFactor discount, Real gap) const;
    /// The risk-neutral density, from two digital calls `gap` apart.
    Real density(Rate strike, DiscountFactor discount, Real gap) const;
    /// Per volatility point, that is, per 0.01.
    Real vega(Rate strike, DiscountFactor discount) const;

    /// Follows the evaluation date, if the section floats. It tells nobody, and it does not fail when the section
    /// expires: the section's queries do.
    void update() override;

protected:
    /// With a null reference date the section floats: time is measured from the evaluation date.
    SmileSection(Date exerciseDate, DayCounter dayCounter, Date referenceDate = Date());
    explicit SmileSection(Time exerciseTime, DayCounter dayCounter = DayCounter());
    /// For a section that overrides the exercise data.
    SmileSection() = default;

    virtual Volatility volatilityImpl(Rate strike) const = 0;
    virtual Real varianceImpl(Rate strike) const;

private:
    void requireNotExpired() const;
    /// Leaves the time as it was once the section has expired.
    void measureExerciseTime();
    Rate requiredAtmLevel() const;

    bool isFloating_ = false;
    Date referenceDate_;
    Date exerciseDate_;
    DayCounter dayCounter_;
    Time exerciseTime_ = 0.0;
};

/// The same volatility at every strike.
class FlatSmileSection : public SmileSection {
public:
    FlatSmileSection(Date exerciseDate, Volatility volatility, DayCounter dayCounter, Date referenceDate = Date(),
                     Rate atmLevel = nullReal);
    FlatSmileSection(Time exerciseTime, Volatility volatility, DayCounter dayCounter, Rate atmLevel = nullReal);

    Rate minStrike() const override { return -maxReal; }
    Rate maxStrike() const override { return maxReal; }
    Rate atmLevel() const override { return atmLevel_; }

private:
    Volatility volatilityImpl(Rate) const override { return volatility_; }

    Volatility volatility_;
    Rate atmLevel_;
};

/// The section that `make` cuts from a structure, cut when it is first asked and again after the structure changes, so
/// that it answers as one cut afresh would: its bad quotes fail its questions, not its making.
class DeferredSmileSection : public SmileSection {
public:
    DeferredSmileSection(const boost::shared_ptr<Observable>& source,
                         std::function<boost::shared_ptr<SmileSection>()> make);

    Rate minStrike() const override { return section().minStrike(); }
    Rate maxStrike() const override { return section().maxStrike(); }
    Rate atmLevel() const override { return section().atmLevel(); }
    Date exerciseDate() const override { return section().exerciseDate(); }
    Date referenceDate() const override { return section().referenceDate(); }
    Time exerciseTime() const override { return section().exerciseTime(); }
    const DayCounter& dayCounter() const override { return section().dayCounter(); }

    void update() override;

private:
    Volatility volatilityImpl(Rate strike) const override { return section().volatility(strike); }
    Real varianceImpl(Rate strike) const override { return section().variance(strike); }
    const SmileSection& section() const;

    std::function<boost::shared_ptr<SmileSection>()> make_;
    mutable boost::shared_ptr<SmileSection> section_;
};

} // namespace Zantor
