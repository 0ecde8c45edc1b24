/*
 * Lets a bond's clean price fix a node of a yield curve. The helper keeps its own bond, prices it
 * by discounting on the curve being fitted, and returns the clean price found there as the implied
 * quote. The fixed-rate variant only builds the bond and leaves the rest to the base.
 */
#include "zt/termstructures/yield/bondhelpers.hpp"

#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/legoperations.hpp"
#include "zt/instruments/bonds/fixedratebond.hpp"
#include "zt/pricingengines/bond/discountingbondengine.hpp"
#include "zt/settings.hpp"

namespace Zantor {

BondHelper::BondHelper(const Handle<Quote>& cleanPrice, const Bond& bond) : RateHelper(cleanPrice), bond_(bond) {
    ZT_REQUIRE(!bond_.cashflows().empty(), "bond with no cashflows!");
    earliestDate_ = bond_.settlementDate();
    latestDate_ = CashFlows::latestDateRead(bond_.cashflows());
    bond_.setPricingEngine(boost::make_shared<DiscountingBondEngine>(termStructure()));
    observeFlows(*this, bond_.cashflows());
    registerWith(Settings::instance().evaluationDate());
}

Real BondHelper::impliedQuoteImpl() const {
    // The bond may hold results from an earlier call, so pricing is forced: each trial value of
    // the node must give its own price.
    bond_.recalculate();
    return bond_.cleanPrice();
}

void BondHelper::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        RateHelper::accept(visitor);
}

FixedRateBondHelper::FixedRateBondHelper(const Handle<Quote>& cleanPrice, const BondTerms& terms,
                                         const Schedule& schedule, const std::vector<Rate>& coupons,
                                         const DayCounter& dayCounter)
    : BondHelper(cleanPrice, FixedRateBond(terms, schedule, coupons, dayCounter)) {}

void FixedRateBondHelper::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        BondHelper::accept(visitor);
}

} // namespace Zantor
