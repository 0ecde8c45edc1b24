#pragma once

#include "zt/instruments/capfloor.hpp"

namespace Zantor {

class AffineModel;

/// Values each optionlet under a short-rate model, as an option on a discount bond that expires when the coupon starts
/// to accrue; under a negative gearing a cap is puts on the fixing and a floor calls. Fails for a coupon that accrues
/// before it fixes.
class AnalyticCapFloorEngine : public CapFloor::engine {
public:
    /// `termStructure` only turns dates into times, and only for a model that is not fitted to a curve of its own.
    explicit AnalyticCapFloorEngine(boost::shared_ptr<AffineModel> model,
                                    const Handle<YieldTermStructure>& termStructure = {});

    void calculate() const override;

private:
    const YieldTermStructure& timeline() const;

    boost::shared_ptr<AffineModel> model_;
    Handle<YieldTermStructure> termStructure_;
};

} // namespace Zantor
