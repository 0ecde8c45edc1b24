#pragma once

// CMS coupons by static replication with swaptions: P. Hagan, "Convexity conundrums", Wilmott (2003).

#include "zt/cashflows/cmscouponpricer.hpp"
#include "zt/cashflows/gfunction.hpp"
#include "zt/optiontype.hpp"

#include <optional>

namespace Zantor {

class SmileSection;

/// The swap rate is lognormal, so that a floor at or below 0 is worthless; so is a cap at or above 200 %. Prices are
/// discounted on the index's forwarding curve, which must be linked even for a coupon that has fixed.
class HaganPricer : public CmsCouponPricer {
public:
    HaganPricer(const Handle<SwaptionVolatilityStructure>& volatility, GFunctionFactory::YieldCurveModel model,
                const Handle<Quote>& meanReversion);

    const Handle<Quote>& meanReversion() const { return meanReversion_; }
    /// Notifies the coupons.
    void setMeanReversion(const Handle<Quote>& meanReversion);

    void initialize(const FloatingRateCoupon& coupon) final;

    Rate swapletRate() const final;
    Rate capletRate(Rate effectiveCap) const final;
    Rate floorletRate(Rate effectiveFloor) const final;

protected:
    /// What the replication of a coupon that has not fixed yet works with.
    struct Market {
        /// A call is the payer swaption.
        Real swaptionPrice(OptionType type, Rate strike) const;

        Rate swapRate;           ///< The forward.
        Real annuity;            ///< Of the underlying swap.
        DiscountFactor discount; ///< To the coupon's payment.
        std::unique_ptr<GFunction> gFunction;
        boost::shared_ptr<SmileSection> smile;
        Real atmVariance;
    };

private:
    /// The expected swap rate, and the expected payoff of an option on it, under the measure of the payment date.
    virtual Rate expectedRate(const Market& market) const = 0;
    virtual Rate optionletRate(const Market& market, OptionType type, Rate strike) const = 0;

    Market marketOf(const CmsCoupon& coupon, DiscountFactor discount) const;
    Rate adjustedFixing() const;
    Real annuity() const final;

    GFunctionFactory::YieldCurveModel model_;
    Handle<Quote> meanReversion_;

    const CmsCoupon* coupon_ = nullptr;
    DiscountFactor discount_ = 1.0;
    std::optional<Market> market_; ///< None once the coupon has fixed.
    mutable std::optional<Rate> adjustedFixing_;
};

/// The closed form, which takes G to be linear and the convexity correction from the volatility at the money.
class AnalyticHaganPricer final : public HaganPricer {
public:
    using HaganPricer::HaganPricer;

private:
    Rate expectedRate(const Market& market) const override;
    Rate optionletRate(const Market& market, OptionType type, Rate strike) const override;
};

/// Integrates swaption prices over the whole smile.
class NumericHaganPricer final : public HaganPricer {
public:
    /// Receiver swaptions count from the strike `lowerLimit`. `precision` is the absolute accuracy of each integral.
    NumericHaganPricer(const Handle<SwaptionVolatilityStructure>& volatility, GFunctionFactory::YieldCurveModel model,
                       const Handle<Quote>& meanReversion, Rate lowerLimit = 0.0, Rate upperLimit = 1.0,
                       Real precision = 1.0e-6);

    /// The upper limit given to the constructor. Each call is integrated up to eight standard deviations above the
    /// forward of its own coupon instead, so that a price depends on no coupon priced before it.
    Rate upperLimit() const { return upperLimit_; }

private:
    Rate expectedRate(const Market& market) const override;
    Rate optionletRate(const Market& market, OptionType type, Rate strike) const override;

    Rate lowerLimit_;
    Rate upperLimit_;
    Real precision_;
};

} // namespace Zantor
