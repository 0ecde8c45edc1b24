/*
 * Registers the texts for duration, position, settlement and swap types, and for the pricers of
 * Ibor coupons. Enumeration values go through enumerate(); the pricers are registered as functions
 * in a family of their own.
 */
#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/iborcouponpricer.hpp"
#include "zt/instruments/overnightindexedswap.hpp"
#include "zt/instruments/swaption.hpp"
#include "zt/instruments/vanillaswap.hpp"
#include "zt/position.hpp"
#include "zto/enumerations.hpp"
#include "zto/legs.hpp"

namespace ZantorAddin {

namespace {

// Each swap class has a Type of its own, so "Payer" and "Receiver" must be registered once per
// class. A class fits if it has a nested Type with those two values.
template <class Swap>
void enumerateSwapType() {
    enumerate<typename Swap::Type>({{"Payer", Swap::Payer}, {"Receiver", Swap::Receiver}});
}

// Both "IborByBlack" and "DummyIborByBlack" lead here, so they build the same pricer from the
// given volatility.
shared_ptr<Zantor::IborCouponPricer> blackIborPricer(const Handle<Zantor::OptionletVolatilityStructure>& volatility) {
    return boost::make_shared<Zantor::BlackIborCouponPricer>(volatility);
}

} // namespace

ZT_ENUMERATIONS {
    using Zantor::Duration, Zantor::Position, Zantor::Settlement;

    enumerate<Duration::Type>(
        {{"Macaulay", Duration::Macaulay}, {"Modified", Duration::Modified}, {"Simple", Duration::Simple}});
    enumerate<Position::Type>({{"Long", Position::Long}, {"Short", Position::Short}});
    enumerate<Settlement::Type>({
        {"Cash", Settlement::Cash},
        {"Physical", Settlement::Physical},
        // As the help of the swaption's settlement names them.
        {"CashSettlement", Settlement::Cash},
        {"PhysicalSettlement", Settlement::Physical},
    });
    enumerateSwapType<Zantor::OvernightIndexedSwap>();
    enumerateSwapType<Zantor::VanillaSwap>();

    enumerateClasses<IborCouponPricerCreator>(
        iborCouponPricerFamily, {{"DummyIborByBlack", blackIborPricer}, {"IborByBlack", blackIborPricer}});
}

} // namespace ZantorAddin
