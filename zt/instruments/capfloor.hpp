#pragma once

#include "zt/cashflows/cashflow.hpp"
#include "zt/cashflows/legrecord.hpp"
#include "zt/handle.hpp"
#include "zt/instruments/instrument.hpp"
#include "zt/optiontype.hpp"

#include <cmath>
#include <iosfwd>
#include <vector>

namespace Zantor {

class FloatingRateCoupon;
class YieldTermStructure;

/// A strip of options, one on the rate of each coupon of a floating leg.
class CapFloor : public Instrument {
public:
    /// A collar is long the cap and short the floor. The engines value one, but no constructor makes one.
    enum Type : Integer { Cap, Floor, Collar };

    /// One coupon as an engine sees it. Strikes apply to the index fixing: they are net of spread and gearing.
    struct Optionlet {
        Date startDate;
        Date fixingDate;
        Date paymentDate;
        Time accrualTime;
        Real nominal;
        Real gearing;
        Rate forward;   ///< The adjusted fixing; null once the coupon has been paid.
        Rate capRate;   ///< Null in a floor.
        Rate floorRate; ///< Null in a cap.

        /// A caplet on the coupon g·L + s struck at K is |g| options on the fixing L struck at (K − s)/g: calls for
        /// g > 0, puts for g < 0, since max(gL + s − K, 0) = |g|·max((K − s)/g − L, 0) then. A floorlet the reverse.
        OptionType sideOnFixing(OptionType onCoupon) const {
            return gearing < 0.0 ? (onCoupon == OptionType::Call ? OptionType::Put : OptionType::Call) : onCoupon;
        }
        /// How many options on the fixing the optionlet is: the nominal times |g|.
        Real size() const { return nominal * std::fabs(gearing); }
    };

    class arguments : public virtual PricingEngine::arguments {
    public:
        void validate() const override {}

        Type type = Cap;
        std::vector<Optionlet> optionlets;
    };

    using engine = GenericEngine<arguments, Instrument::results>;

    /// Shares the leg's coupons. A list of strikes shorter than the leg repeats its last entry.
    CapFloor(Type type, Leg floatingLeg, std::vector<Rate> strikes);

    Type type() const { return type_; }
    const Leg& floatingLeg() const { return floatingLeg_; }
    /// Empty for a floor.
    const std::vector<Rate>& capRates() const { return capRates_; }
    /// Empty for a cap.
    const std::vector<Rate>& floorRates() const { return floorRates_; }

    /// These three fail for an empty leg.
    Date startDate() const;
    Date maturityDate() const;
    /// Empty when the last flow is of another kind.
    boost::shared_ptr<FloatingRateCoupon> finalFloatingCoupon() const;

    /// The strike at which cap and floor are worth the same, over the coupons paid after the curve's reference date.
    Rate atmRate(const YieldTermStructure& discountCurve) const;

    /// The one Black volatility, on Actual/365 (Fixed), that gives the value `targetValue`. The instrument's own engine
    /// takes no part.
    Volatility impliedVolatility(Real targetValue, const Handle<YieldTermStructure>& discountCurve, Volatility guess,
                                 Real accuracy, Natural maxEvaluations, Volatility minVol = 1.0e-7,
                                 Volatility maxVol = 4.0) const;

    bool isExpired() const override;
    /// Fails when the leg holds anything but floating coupons.
    void setupArguments(PricingEngine::arguments* record) const override;
    void checkEngine(const PricingEngine& engine) const override;

private:
    Type type_;
    Leg floatingLeg_;
    KeptLegRecord floatingRecord_;
    std::vector<Rate> capRates_;
    std::vector<Rate> floorRates_;
};

std::ostream& operator<<(std::ostream& out, CapFloor::Type type);

} // namespace Zantor
