#pragma once

// Legs, and the pricers and rates that their coupons are made with.

#include "zt/cashflows/cashflow.hpp"
#include "zt/cashflows/legrecord.hpp"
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

/// What every function that sets the pricers of a leg's coupons sets wholly, whether the leg's own or a bond's.
inline constexpr const char* couponPricersSetting = "coupon pricers";

/// What each element of a list of rates or pricers goes with, coupon by coupon: see `Argument::pairedWith`.
inline constexpr const char* eachCouponOfItsPlace = "the coupon of its place";

/// A leg shares its flows with the instruments and legs that it was taken from or put into.
class Leg : public LibraryObject<Zantor::Leg> {
public:
    using LibraryObject::LibraryObject;

    /// One for each flow; a short list repeats its last entry. The setter's call is recorded, with the identifiers as
    /// it was given them, so that the pricers survive a load and a rebuild and follow a group that the call names. The
    /// pricers that files of older books record by their identifiers are set again on restoring, and give way to these.
    void setCouponPricers(const std::vector<shared_ptr<FloatingRateCouponPricer>>& pricers);

    void restore(Setting setting) override;
    Ravlin::Ties ties() const override;

    /// The record of the leg's flows, kept for valuing them again and again.
    const Zantor::LegRecord& record() const { return record_.of(*library()); }

private:
    Zantor::KeptLegRecord record_;
    void setRecordedPricers(const std::vector<shared_ptr<FloatingRateCouponPricer>>& pricers);
};
ZT_STORES(Leg, Zantor::Leg);

/// For the body of a leg's constructor: takes a leg, or a builder that converts to one.
shared_ptr<Zantor::Leg> shareLeg(Zantor::Leg leg);

/// One fixed amount for each date. A null date is passed over, and must have an amount of 0 or none.
Zantor::Leg legOfAmounts(const std::vector<Real>& amounts, const std::vector<Date>& dates);

} // namespace ZantorAddin
