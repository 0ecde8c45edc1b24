#pragma once

#include "zt/instruments/oneassetoption.hpp"

namespace Zantor {

struct Barrier {
    enum Type : Integer { Unspecified = -1, DownIn, UpIn, DownOut, UpOut };
};

/// An option that comes into being (in) or dies (out) when the underlying touches a barrier. The rebate is paid at
/// expiry by a knock-in that never came into being, and at once by a knock-out that dies.
class BarrierOption : public OneAssetOption {
public:
    class arguments : public Option::arguments {
    public:
        void validate() const override;
        void clear() override { *this = arguments(); }

        Barrier::Type barrierType = Barrier::Unspecified;
        Real barrier = nullReal;
        Real rebate = nullReal;
    };

    class engine : public GenericEngine<BarrierOption::arguments, OneAssetOption::results> {
    protected:
        /// Whether the underlying lies strictly beyond the barrier.
        bool triggered(Real underlying) const;
    };

    /// The barrier, a price of the underlying, must be positive.
    BarrierOption(Barrier::Type barrierType, Real barrier, Real rebate, boost::shared_ptr<Payoff> payoff,
                  boost::shared_ptr<Exercise> exercise);

    void setupArguments(PricingEngine::arguments* record) const override;
    void checkEngine(const PricingEngine& engine) const override;

private:
    Barrier::Type barrierType_;
    Real barrier_;
    Real rebate_;
};

} // namespace Zantor
