#include "worksheet/declaration.hpp"
#include "zt/cashflows/fixedratecoupon.hpp"
#include "zt/cashflows/iborcoupon.hpp"
#include "zt/cashflows/iborcouponpricer.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zto/indexes.hpp"
#include "zto/legs.hpp"
#include "zto/schedule.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(couponvectors, financial);

// Classes that only their constructors name.
class FixedRateLeg : public Leg {};
class IborLeg : public Leg {};

namespace {

using Zantor::BusinessDayConvention;

constexpr auto paymentConvention = arg<BusinessDayConvention>("PaymentBDC",
    "payment business day convention. Default value = Following.").byDefault("Following");
constexpr auto nominals = arg<vector<Real>>("Nominals", "Nominal amount vector.");
constexpr auto schedule = arg<shared_ptr<Zantor::Schedule>>("ScheduleID", "Schedule object ID.");
constexpr auto paymentDayCounter = arg<DayCounter>("DayCounter", "Payment DayCounter ID.");

Zantor::FixedRateLeg fixedLeg(BusinessDayConvention convention, const vector<Real>& notionals,
                              const Zantor::Schedule& dates) {
    return Zantor::FixedRateLeg(dates).withNotionals(notionals).withPaymentAdjustment(convention);
}

} // namespace

ZT_FUNCTION(ztFixedRateLeg) = constructor<FixedRateLeg>(
    paymentConvention, nominals, schedule,
    arg<vector<Rate>>("Coupons", "coupon fixed rates."),
    paymentDayCounter,
    [](auto convention, const auto& notionals, const auto& dates, const auto& rates, const DayCounter& dayCounter) {
        return shareLeg(fixedLeg(convention, notionals, *dates).withCouponRates(rates, dayCounter));
    });

ZT_FUNCTION(ztFixedRateLeg2) = constructor<FixedRateLeg>(
    paymentConvention, nominals, schedule,
    arg<vector<shared_ptr<Zantor::InterestRate>>>("Coupons", "coupon InterestRate IDs."),
    [](auto convention, const auto& notionals, const auto& dates, const auto& storedRates) {
        vector<Zantor::InterestRate> rates;
        for (const auto& rate : storedRates)
            rates.push_back(*rate);
        return shareLeg(fixedLeg(convention, notionals, *dates).withCouponRates(std::move(rates)));
    });

ZT_FUNCTION(ztIborLeg) = constructor<IborLeg>(
    paymentConvention, nominals, schedule,
    arg<vector<Natural>>("FixingDays", "fixing days (e.g. 2). Default value = std::vector<Zantor::Natural>()."),
    arg<bool>("IsInArrears", "TRUE if the fixing is in arrears. Default value = false.").byDefault(false),
    paymentDayCounter,
    arg<vector<Rate>>("Floors", "floor strikes. Default value = std::vector<Zantor::Rate>()."),
    arg<vector<Real>>("Gearings", "floating rate gearings. Default value = 1.0."),
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "floating rate index."),
    arg<vector<Spread>>("Spreads", "floating rate spreads. Default value = 0.0."),
    arg<vector<Rate>>("Caps", "cap strikes. Default value = std::vector<Zantor::Rate>()."),
    [](auto convention, const auto& notionals, const auto& dates, const auto& fixingDays, bool inArrears,
       const DayCounter& dayCounter, const auto& floors, const auto& gearings, const auto& index, const auto& spreads,
       const auto& caps) {
        return shareLeg(Zantor::IborLeg(*dates, index)
            .withNotionals(notionals)
            .withPaymentDayCounter(dayCounter)
            .withPaymentAdjustment(convention)
            .withFixingDays(fixingDays)
            .withGearings(gearings)
            .withSpreads(spreads)
            .withCaps(caps)
            .withFloors(floors)
            .inArrears(inArrears));
    });

ZT_FUNCTION(ztIborCouponPricer) = constructor<IborCouponPricer>(
    arg<Handle<Zantor::OptionletVolatilityStructure>>("Volatility", "Caplet Volatility Structure object ID."),
    arg<string>("IborCouponPricerType", "Ibor Coupon Pricer Type (e.g IborByBlack, ..)."),
    [](const auto& volatility, const string& type) {
        const auto& registry = Ravlin::EnumClassRegistry::instance();
        return registry.get<IborCouponPricerCreator>(iborCouponPricerFamily, type)(volatility);
    });

} // namespace ZantorAddin
