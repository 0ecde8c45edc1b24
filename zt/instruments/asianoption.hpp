#pragma once

#include "zt/instruments/oneassetoption.hpp"

#include <vector>

namespace Zantor {

struct Average {
    enum Type : Integer { Unspecified = -1, Arithmetic, Geometric };
};

/// An option on the average of the underlying, taken continuously from today to expiry.
class ContinuousAveragingAsianOption : public OneAssetOption {
public:
    class arguments : public Option::arguments {
    public:
        void validate() const override;
        void clear() override { *this = arguments(); }

        Average::Type averageType = Average::Unspecified;
    };
    using engine = GenericEngine<arguments, results>;

    ContinuousAveragingAsianOption(Average::Type averageType, boost::shared_ptr<Payoff> payoff,
                                   boost::shared_ptr<Exercise> exercise);

    void setupArguments(PricingEngine::arguments* record) const override;
    void checkEngine(const PricingEngine& engine) const override;

private:
    Average::Type averageType_;
};

/// An option on the average of the underlying over a list of fixing dates.
class DiscreteAveragingAsianOption : public OneAssetOption {
public:
    class arguments : public Option::arguments {
    public:
        void validate() const override;
        void clear() override { *this = arguments(); }

        Average::Type averageType = Average::Unspecified;
        Real runningAccumulator = nullReal;
        Size pastFixings = nullSize;
        std::vector<Date> fixingDates; ///< Ascending.
    };
    using engine = GenericEngine<arguments, results>;

    /// `runningAccumulator` is the sum (arithmetic) or product (geometric) of the `pastFixings` already known. Some
    /// fixings must be past, or some dates given.
    DiscreteAveragingAsianOption(Average::Type averageType, Real runningAccumulator, Size pastFixings,
                                 std::vector<Date> fixingDates, boost::shared_ptr<Payoff> payoff,
                                 boost::shared_ptr<Exercise> exercise);

    void setupArguments(PricingEngine::arguments* record) const override;
    void checkEngine(const PricingEngine& engine) const override;

private:
    Average::Type averageType_;
    Real runningAccumulator_;
    Size pastFixings_;
    std::vector<Date> fixingDates_;
};

} // namespace Zantor
