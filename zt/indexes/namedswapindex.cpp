/*
 * Builds a swap index from a family and a tenor by way of a fixed table. The family picks a
 * listing, which carries a name and refers to a market's conventions. The market and the swap
 * tenor then settle the period of the fixed leg and the tenor of the floating index, and both go
 * into the `SwapIndex`. The table is built at the first call and shared by later ones.
 */
#include "zt/indexes/namedswapindex.hpp"

#include "zt/errors.hpp"
#include "zt/indexes/ibor/euribor.hpp"
#include "zt/indexes/ibor/libor.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualactual.hpp"
#include "zt/time/daycounters/actualfixed.hpp"
#include "zt/time/daycounters/thirty360.hpp"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <utility>

namespace Zantor {

namespace {

/// The length of a leg's periods, in months, for swaps of up to one year and for longer ones.
struct LegMonths {
    Integer upToOneYear;
    Integer longer;

    Period periodFor(Period swapTenor) const {
        // With {12, 6}, a one-year swap gets 12 months, normalized to one year, and a two-year
        // swap gets 6 months. Where both lengths agree the tenors are not compared.
        const bool isShort = upToOneYear == longer || swapTenor <= Period(1, Years);
        return Period(isShort ? upToOneYear : longer, Months).normalized();
    }
};

enum class FloatingRate { Euribor, Libor };

struct Market {
    FloatingRate floatingRate;
    Currency currency;
    Natural settlementDays;
    Calendar fixingCalendar;
    LegMonths fixedLeg;
    DayCounter fixedLegDayCounter;
    LegMonths floatingLeg;
};

struct Listing {
    SwapIndexFamily family;
    const char* name;
    // A reference, so the market must outlive the listing; both are static in `listingOf`.
    const Market& market;
};

const Listing& listingOf(SwapIndexFamily family) {
    using enum SwapIndexFamily;
    constexpr FloatingRate libor = FloatingRate::Libor;
    // These statics are initialized in order of declaration, so the day counter and calendars must
    // stay above the markets that copy them, and the markets above the listings.
    static const Thirty360 bondBasis(Thirty360::BondBasis);
    static const UnitedKingdom london(UnitedKingdom::Exchange);
    static const UnitedStates treasuries(UnitedStates::GovernmentBond);

    static const Market euribor{FloatingRate::Euribor, EURCurrency(), 2, TARGET(), {12, 12}, bondBasis, {3, 6}};
    // Differs from `euribor` only in the floating rate, which makes the swap float on euro Libor.
    static const Market euro{libor, EURCurrency(), 2, TARGET(), {12, 12}, bondBasis, {3, 6}};
    static const Market franc{libor, CHFCurrency(), 2, TARGET(), {12, 12}, bondBasis, {3, 6}};
    // The one market here whose fixed leg changes with the swap's length: yearly up to one year,
    // half-yearly beyond.
    static const Market sterling{libor, GBPCurrency(), 0, london, {12, 6}, Actual365Fixed(), {3, 6}};
    static const Market yen{libor, JPYCurrency(), 2, TARGET(), {6, 6}, ActualActual(ActualActual::ISDA), {6, 6}};
    static const Market dollar{libor, USDCurrency(), 2, treasuries, {6, 6}, bondBasis, {3, 3}};

    // Families that share a market, such as the Am and Pm ones, differ in name alone. A new family
    // needs a row here, or the lookup below fails.
    static const Listing listings[] = {
        {EuriborSwapIsdaFixA, "EuriborSwapIsdaFixA", euribor},
        {EuriborSwapIsdaFixB, "EuriborSwapIsdaFixB", euribor},
        {EuriborSwapIfrFix, "EuriborSwapIfrFix", euribor},
        {EurLiborSwapIsdaFixA, "EurLiborSwapIsdaFixA", euro},
        {EurLiborSwapIsdaFixB, "EurLiborSwapIsdaFixB", euro},
        {EurLiborSwapIfrFix, "EurLiborSwapIfrFix", euro},
        {ChfLiborSwapIsdaFix, "ChfLiborSwapIsdaFix", franc},
        {GbpLiborSwapIsdaFix, "GbpLiborSwapIsdaFix", sterling},
        {JpyLiborSwapIsdaFixAm, "JpyLiborSwapIsdaFixAm", yen},
        {JpyLiborSwapIsdaFixPm, "JpyLiborSwapIsdaFixPm", yen},
        {UsdLiborSwapIsdaFixAm, "UsdLiborSwapIsdaFixAm", dollar},
        {UsdLiborSwapIsdaFixPm, "UsdLiborSwapIsdaFixPm", dollar},
    };
    const auto found = std::ranges::find(listings, family, &Listing::family);
    ZT_REQUIRE(found != std::end(listings), "unknown swap index family (" << static_cast<Integer>(family) << ")");
    return *found;
}

boost::shared_ptr<IborIndex> floatingIndex(const Market& market, Period swapTenor,
                                           const Handle<YieldTermStructure>& forwarding) {
    // On a {3, 6} market a one-year swap floats on the three-month rate and a two-year swap on the
    // six-month one. The table holds whole months only, so the daily index classes are never
    // needed.
    const Period tenor = market.floatingLeg.periodFor(swapTenor);
    if (market.floatingRate == FloatingRate::Euribor)
        return boost::make_shared<Euribor>(tenor, forwarding);
    // `LiborFamily` accepts only five currencies, so a Libor market added to the table must use
    // one of them.
    return LiborFamily(market.currency).index(tenor, forwarding);
}

} // namespace

boost::shared_ptr<SwapIndex> makeSwapIndex(SwapIndexFamily family, Period tenor,
                                           const Handle<YieldTermStructure>& forwarding,
                                           std::optional<Handle<YieldTermStructure>> discounting) {
    const Listing& listing = listingOf(family);
    const Market& market = listing.market;
    // A ten-year GbpLiborSwapIsdaFix gets 0 settlement days, a six-month fixed leg and six-month
    // sterling Libor. `forwarding` reaches only the floating index, while `discounting` is handed
    // on as given, unset included.
    return boost::make_shared<SwapIndex>(listing.name, tenor, market.settlementDays, market.currency,
                                         market.fixingCalendar, market.fixedLeg.periodFor(tenor), ModifiedFollowing,
                                         market.fixedLegDayCounter, floatingIndex(market, tenor, forwarding),
                                         std::move(discounting));
}

} // namespace Zantor
