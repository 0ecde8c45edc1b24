/*
 * Builds caps and floors for the worksheet, either from a ready leg and a list of strikes or from
 * market terms and one strike, and reads figures back from them. Both builders share the
 * capOrFloor argument, which keeps collars out. The readers work on the library's instrument, most
 * simply by naming one of its methods. The builder from market terms checks the strike against the
 * engine before it builds, and the engine against the instrument afterwards.
 */
#include "worksheet/checks.hpp"
#include "worksheet/legarguments.hpp"
#include "worksheet/volatilityarguments.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/instruments/makecapfloor.hpp"
#include "zt/pricingengines/capfloor/blackcapfloorengine.hpp"
#include "zto/capfloors.hpp"
#include "zto/flowanalysis.hpp"
#include "zto/indexes.hpp"
#include "zto/legs.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(capfloor, financial);

namespace {

using Cap = Zantor::CapFloor;
using Curve = Zantor::YieldTermStructure;

/// A collar is a cap and a floor of two strikes, which these builders, of one strike, do not take.
void capOrFloorType(const std::any& value) {
    // The std::any must hold exactly a Cap::Type, or the cast itself throws.
    ZT_REQUIRE(std::any_cast<Cap::Type>(value) != Cap::Collar, "a collar needs two strikes: give a Cap or a Floor");
}

constexpr const char* collar[] = {"Collar"};
// Starts from the values registered for Cap::Type and names Collar as the exception. The check in
// capOrFloorType stands behind it and refuses the value itself, however it was given.
constexpr Choices capsAndFloors{Choices::Registry::Values, registeredUnder<Cap::Type>.key, nullptr, nullptr, collar};

constexpr auto capOrFloor = arg<Cap::Type>("OptionType", "option type (Cap or Floor); Collar is refused.")
    .choosingFrom(capsAndFloors)
    .checkedBy(&capOrFloorType);

} // namespace


// The leg arrives as a pointer and is dereferenced, since the instrument is made from the leg
// itself. Strikes are a list here, unlike the single Strike of ztMakeCapFloor.
ZT_FUNCTION(ztCapFloor) = constructor<CapFloor>(
    capOrFloor,
    arg<shared_ptr<Zantor::Leg>>("LegID", "coupon vector."),
    arg<vector<Rate>>("Strikes", "strikes."),
    [](Cap::Type type, const auto& leg, const auto& strikes) { return boost::make_shared<Cap>(type, *leg, strikes); })
    .loadedStrictly();

ZT_FUNCTION(ztMakeCapFloor) = constructor<CapFloor>(
    capOrFloor,
    arg<Period>("Length", "as period (e.g. 10Y).").checkedBy(&Checks::positivePeriod),
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "floating IborIndex object ID."),
    arg<Rate>("Strike", "strike. Default value = Zantor::Null<Zantor::Rate>().")
        .byDefault(nullReal)
        .omittedMeaning("at the money"),
    arg<Period>("ForwardStart",
        "as period (if zero days the first caplet is removed). Default value = 0D, no forward start.")
        .byDefault("0D"),
    arg<shared_ptr<Zantor::PricingEngine>>("PricingEngineID", "CapFloor PricingEngine object ID."),
    [](Cap::Type type, Period length, const auto& index, Rate strike, Period forwardStart,
       const auto& engine) -> shared_ptr<Cap> {
        // An omitted strike arrives as nullReal. The test comes before the build, so that the
        // error can name the cause. A strike of 0.03 passes with any engine here; an omitted one
        // passes only where the cast to BlackCapFloorEngine succeeds.
        ZT_REQUIRE(strike != nullReal || boost::dynamic_pointer_cast<Zantor::BlackCapFloorEngine>(engine),
                   "Strike is omitted, which stands for the at-the-money rate, and only a Black engine finds it: "
                   "PricingEngineID is another engine");
        // The type is spelled out because the builder chain is converted to a pointer here; with
        // auto the variable would hold whatever the chain returns.
        shared_ptr<Cap> capFloor =
            Zantor::MakeCapFloor(type, length, index, strike, forwardStart).withPricingEngine(engine);
        // Needs the finished instrument, because it is the instrument that judges the engine. A
        // refusal names PricingEngineID.
        Checks::requireEngineFor(*capFloor, *engine, "PricingEngineID");
        return capFloor;
    });

ZT_FUNCTION(ztCapFloorType) = member<Cap>("Returns the type (e.g. Cap, Floor) for the given CapFloor object.",
    &Cap::type);

ZT_FUNCTION(ztCapFloorCapRates) = member<Cap>("Returns the cap rates for the given CapFloor object.",
    &Cap::capRates);

ZT_FUNCTION(ztCapFloorFloorRates) = member<Cap>("Returns the floor rates for the given CapFloor object.",
    &Cap::floorRates);

ZT_FUNCTION(ztCapFloorStartDate) = member<Cap>(
    "Returns the start (i.e. first accrual) date for the given CapFloor object.",
    &Cap::startDate);

ZT_FUNCTION(ztCapFloorMaturityDate) = member<Cap>(
    "Returns the maturity (i.e. last payment) date for the given CapFloor object.",
    &Cap::maturityDate);

// Declared on the add-in's own CapFloor and not on Cap, so the library's instrument is reached
// through library() before its floating leg is read.
ZT_FUNCTION(ztCapFloorLegAnalysis) = member<CapFloor>("Returns the cash flow analysis for the given CapFloor object.",
    afterDateArgument,
    [](const CapFloor& cap, Date afterDate) { return flowAnalysis(cap.library()->floatingLeg(), afterDate); });

ZT_FUNCTION(ztCapFloorAtmRate) = member<Cap>("Returns the at-the-money rate for the given CapFloor object.",
    arg<Linked<Curve>>("YieldCurve", "discounting YieldTermStructure object ID."),
    [](const Cap& cap, const auto& curve) { return cap.atmRate(*curve); });

ZT_FUNCTION(ztCapFloorImpliedVolatility) = VolatilityArguments::impliedVolatility<Cap>(
    "Returns the volatility implied by the given price for the given CapFloor object.");

} // namespace ZantorAddin
