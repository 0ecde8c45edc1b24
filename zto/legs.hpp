#pragma once

// Legs, and the pricers and rates that their coupons are made with.

#include "zt/cashflows/cashflow.hpp"
#include "zto/objects.hpp"

#include <vector>

namespace Zantor {
class FloatingRateCouponPricer;
class IborCouponPricer;
class InterestRate;
class OptionletVolatilityStructure;
} // namespace Zantor

namespace ZantorAddin {

ZT_ROOT_OBJECT(InterestRate);
ZT_ROOT_OBJECT(FloatingRateCouponPricer);
ZT_OBJECT(IborCouponPricer, FloatingRateCouponPricer);

/// What the class registry holds for each kind of Ibor pricer, and the family it is listed under.
using IborCouponPricerCreator =
    shared_ptr<Zantor::IborCouponPricer> (*)(const Handle<Zantor::OptionletVolatilityStructure>& capletVolatility);
inline constexpr const char* iborCouponPricerFamily = "class Zantor::IborCouponPricer";

/// A leg shares its flows with the instruments and legs that it was taken from or put into.
class Leg : public LibraryObject<Zantor::Leg> {
public:
    using LibraryObject::LibraryObject;

    /// One for each flow; a short list repeats its last entry. Recorded, so that they survive a load and a rebuild.
    void setCouponPricers(const std::vector<shared_ptr<FloatingRateCouponPricer>>& pricers);

    void restore(Setting setting) override;
    Ravlin::Ties ties() const override;
};
ZT_STORES(Leg, Zantor::Leg);

/// For the body of a leg's constructor: takes a leg, or a builder that converts to one.
shared_ptr<Zantor::Leg> shareLeg(Zantor::Leg leg);

/// One fixed amount for each date. A null date is passed over, and must have an amount of 0 or none.
Zantor::Leg legOfAmounts(const std::vector<Real>& amounts, const std::vector<Date>& dates);

} // namespace ZantorAddin
