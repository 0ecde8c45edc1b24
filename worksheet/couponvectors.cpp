/*
 * Declares worksheet functions that build coupon legs, the replication object of digital legs and
 * the pricers of Ibor and CMS coupons. A function's declaration lists its arguments and, where
 * more than plain construction is needed, ends in a lambda that takes the converted values in that
 * same order, so an argument that moves must move in both places. The leg lambdas check what spans
 * several arguments, set the terms on a Zantor builder and hand the result to shareLeg. Two
 * templates, floatingLeg and digitalLeg, cover the Ibor and CMS variants, which differ in builder,
 * index argument and stored class. The replication object's gap returns in digitalLeg as the bound
 * on call strikes.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "worksheet/legarguments.hpp"
#include "zt/cashflows/cmscoupon.hpp"
#include "zt/cashflows/conundrumpricer.hpp"
#include "zt/cashflows/digitalleg.hpp"
#include "zt/cashflows/fixedratecoupon.hpp"
#include "zt/cashflows/iborcoupon.hpp"
#include "zt/cashflows/iborcouponpricer.hpp"
#include "zt/cashflows/rangeaccrualcoupon.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolstructure.hpp"
#include "zto/cmscouponpricers.hpp"
#include "zto/indexes.hpp"
#include "zto/legs.hpp"
#include "zto/schedules.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

/// The position of a digital leg's calls or puts, and whether a rate at the strike pays. Left out, they are not
/// `given`, which only a leg without those options may be.
struct DigitalSpecs {
    // Without `given`, this and includesAtm are mere fillers: requireStrikes must have run before
    // anything relies on them.
    Zantor::Position::Type position;
    bool includesAtm;
    // The default lets the entries of the table of texts leave it out; the one place that sets it
    // to false is the conversion of an empty text.
    bool given = true;
};

} // namespace ZantorAddin

/// Unlike an enumeration, one of four texts, typed exactly.
template <>
struct Ravlin::ArgumentKind<ZantorAddin::DigitalSpecs> {
    using Value = ZantorAddin::DigitalSpecs;
    // Borrowed from std::string, since the value arrives as text and convert reads it as such.
    static constexpr KindTraits traits = ArgumentKind<std::string>::traits;
    // The single source for both the conversion and the list in messages. A new choice needs a new
    // row here and nothing in convert or listed. The position and the ATM flag must agree with the
    // row's text, because no other code ties them together.
    static constexpr struct {
        const char* text;
        Value value;
    } specs[] = {{"Short - ATM included", {Zantor::Position::Short, true}},
                   {"Short - ATM excluded", {Zantor::Position::Short, false}},
                   {"Long - ATM included", {Zantor::Position::Long, true}},
                   {"Long - ATM excluded", {Zantor::Position::Long, false}}};

    // Joins the quoted texts in table order. The separator goes before a text and is left out
    // while the result is still empty, so the list neither starts nor ends with a comma.
    static std::string listed() {
        std::string texts;
        for (const auto& choice : specs)
            texts += std::string(texts.empty() ? "" : ", ") + '"' + choice.text + '"';
        return texts;
    }
    // Compares whole texts, with case and spaces: "Long - ATM included" gives {Long, true}, while
    // "long - ATM included" matches no row and ends in the failure that lists the choices.
    static Value convert(const property_t& value, char) {
        const std::string& text = value.get<std::string>();
        // Absence is not an error here, because a leg may have calls but no puts, or neither.
        // Whether it is acceptable depends on the strikes, which this conversion cannot see, so
        // requireStrikes decides it later.
        if (text.empty())
            return {Zantor::Position::Long, false, false};
        // The texts are all different, so the first match is the only one and the order of the
        // rows does not affect the result.
        for (const auto& choice : specs)
            if (text == choice.text)
                return choice.value;
        fail("'", text, "' is none of ", listed());
    }
    static Takes takes() { return {"one of " + listed(), "texts, each one of " + listed()}; }
};

namespace ZantorAddin {

ZT_CATEGORY(couponvectors, financial);

ZT_ROOT_OBJECT(DigitalReplication);
ZT_OBJECT(NumericHaganPricer, CmsCouponPricer);

// Classes that only their constructors name.
class CmsLeg : public Leg {};
// Built by the same Zantor::CmsLeg builder as CmsLeg; the separate class is what keeps the results
// of the two constructors apart by type.
class CmsZeroLeg : public Leg {};
class DigitalCmsLeg : public Leg {};
class DigitalIborLeg : public Leg {};
class FixedRateLeg : public Leg {};
class IborLeg : public Leg {};
class RangeAccrualLeg : public Leg {};

namespace {

using Zantor::BusinessDayConvention;

// The default is written as the text a user would type, not as an enumerator.
constexpr auto paymentConvention = arg<BusinessDayConvention>("PaymentBDC",
    "payment business day convention. Default value = Following.").byDefault("Following");
// An empty vector is refused before the lambda runs, so the builders get at least one notional.
// digitalLeg spells out its own copy of this argument with a slightly different description; a
// changed check has to be made in both.
constexpr auto nominals =
    arg<vector<Real>>("Nominals", "Nominal amount vector.").checkedBy(&Checks::nonEmpty<vector<Real>>);
constexpr auto schedule = scheduleArgument;
constexpr auto paymentDayCounter = arg<DayCounter>("DayCounter", "Payment DayCounter ID.");
// The lambdas pass the converted value to withTerms as a vector of Natural, so the builder gets no
// negative number of days. An omitted argument stays an empty vector up to the builder.
constexpr auto fixingDaysArgument = arg<vector<BusinessDays>>("FixingDays",
    "fixing days (e.g. 2). Default value = std::vector<Zantor::Natural>().").omittedMeaning("the index's fixing days");
constexpr auto inArrearsArgument = arg<bool>("IsInArrears",
    "TRUE if the fixing is in arrears. Default value = false.").byDefault(false);
/// A cap or floor on a coupon is one on its index, divided by the gearing.
constexpr auto gearingsArgument = arg<vector<Real>>("Gearings", "floating rate gearings. Default value = 1.0.")
    .checkedBy(&Checks::factorsOrZero);
// Carries no check, unlike the gearings, so a negative spread passes this stage.
constexpr auto spreadsArgument = arg<vector<Spread>>("Spreads", "floating rate spreads. Default value = 0.0.");
// This and the swap index are handed to the leg templates as parameters, since the type of index
// is what separates an Ibor leg from a CMS leg there.
constexpr auto iborIndexArgument = arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "floating rate index.");
constexpr auto swapIndexArgument = arg<shared_ptr<Zantor::SwapIndex>>("SwapIndex", "underlying SwapIndex object ID.");
constexpr auto yieldCurveModel = arg<Zantor::GFunctionFactory::YieldCurveModel>("YieldCurveModel",
    "model of the yield curve (e.g Standard, ExactYield, ParallelShifts, NonParallelShifts).");

// Returns an unfinished builder: the caller still has to add the coupon rates, either as numbers
// with one day counter or as InterestRate objects. What both fixed-rate functions share belongs
// here, and what differs stays with them.
Zantor::FixedRateLeg fixedLeg(BusinessDayConvention convention, const vector<Real>& notionals,
                              const Zantor::Schedule& dates) {
    return Zantor::FixedRateLeg(dates).withNotionals(notionals).withPaymentAdjustment(convention);
}

/// Sets the terms that all floating legs have.
template <class Builder>
Builder withTerms(Builder builder, BusinessDayConvention convention, const vector<Real>& notionals,
                  const vector<Natural>& fixingDays, const DayCounter& dayCounter, const vector<Real>& gearings,
                  const vector<Spread>& spreads) {
    // The setters must change this local builder in place, since the value of the chain is dropped
    // and the builder itself is returned. The caller then goes on with the terms peculiar to its
    // leg, such as caps, options or triggers.
    builder.withNotionals(notionals)
        .withPaymentDayCounter(dayCounter)
        .withPaymentAdjustment(convention)
        .withFixingDays(fixingDays)
        .withGearings(gearings)
        .withSpreads(spreads);
    return builder;
}

/// The strikes and cash payoffs of a digital leg's calls or puts, by the names under which the user gives them.
struct DigitalOptions {
    // The vectors are held by reference, so an instance may not outlive the lambda's arguments.
    // digitalLeg makes it as a temporary for the length of one check.
    const char* strikesName;
    const vector<Rate>& strikes;
    const char* payoffName;
    const vector<Rate>& payoffs;
};

/// Options need their specs, a cash payoff needs a strike, and a strike may be no lower than `lowest`, which `why`
/// explains.
void requireStrikes(const DigitalOptions& options, const char* specsName, DigitalSpecs specs, Rate lowest,
                    const char* why) {
    // The rule runs one way: specs without strikes pass and have no options to act on, while a
    // strike of 0.03 with omitted specs is refused, because the filler position Long would
    // otherwise be taken for the user's choice.
    ZT_REQUIRE(options.strikes.empty() || specs.given,
               "argument '" << specsName << "': none given: it is omitted or empty, and " << options.strikesName
                            << " gives options, whose position it says");
    // The reverse is allowed: strikes without payoffs describe asset-or-nothing options.
    ZT_REQUIRE(!options.strikes.empty() || options.payoffs.empty(),
               options.payoffName << " is given without " << options.strikesName << ": a cash payoff needs a strike");
    // The bound itself is allowed. With a gap of 0.0001 the lowest call strike is 0.00005, so
    // 0.00005 passes and 0.00004 is refused. The test is written as what must hold, so a strike
    // that is not a number fails it too. Without strikes the loop does nothing.
    for (const Rate strike : options.strikes)
        ZT_REQUIRE(strike >= lowest, options.strikesName << " (" << strike << ") must be at least " << lowest << why);
}

/// A leg that pays everything at the end cannot fix in arrears, and ignores that argument.
enum class Payments { EachPeriod, AtTheEnd };

// Stored is the class under which the result is kept and Builder the Zantor class that makes the
// coupons; they vary independently, as the two CMS functions show. The index argument must yield
// what Builder's constructor takes next to the schedule.
template <class Stored, class Builder>
Function floatingLeg(const auto& indexArgument, Payments payments) {
    // The payments choice is captured by value, because the lambda is called long after this
    // function has returned and its parameter is gone.
    return constructor<Stored>(
        paymentConvention, nominals, schedule, fixingDaysArgument, inArrearsArgument, paymentDayCounter,
        arg<vector<Rate>>("Floors", "floor strikes. Default value = std::vector<Zantor::Rate>().")
            .omittedMeaning("no floor"),
        gearingsArgument, indexArgument, spreadsArgument,
        arg<vector<Rate>>("Caps", "cap strikes. Default value = std::vector<Zantor::Rate>().")
            .omittedMeaning("no cap"),
        [payments](auto convention, const auto& notionals, const auto& dates, const auto& fixingDays, bool inArrears,
                   const DayCounter& dayCounter, const auto& floors, const auto& gearings, const auto& index,
                   const auto& spreads, const auto& caps) {
            // Runs before the leg is built, with the argument names as labels, so that a complaint
            // speaks of the user's Floors and Caps. Either vector may be empty when its argument
            // is omitted.
            requireOrdered({"Floors", floors}, {"Caps", caps}, false);
            // Kept in a variable because the checks below need the finished coupons. With
            // AtTheEnd, IsInArrears = TRUE turns into inArrears(false) and withZeroPayments(true);
            // with EachPeriod, the user's value goes through unchanged and zero payments are off.
            Zantor::Leg leg =
                withTerms(Builder(*dates, index), convention, notionals, fixingDays, dayCounter, gearings, spreads)
                    .withCaps(caps)
                    .withFloors(floors)
                    .inArrears(inArrears && payments == Payments::EachPeriod)
                    .withZeroPayments(payments == Payments::AtTheEnd);
            // Both amount checks must come before the leg is shared, since the move there leaves
            // this variable without its coupons.
            requireFiniteAmounts({"Floors", floors}, leg);
            requireFiniteAmounts({"Caps", caps}, leg);
            return shareLeg(std::move(leg));
        });
}

// Works like floatingLeg, with calls and puts in place of caps and floors and without a choice of
// payments, so IsInArrears reaches the builder as given. The strikes are checked against the
// replication object, which is why that argument matters even before the leg is built.
template <class Stored, class Builder>
Function digitalLeg(const auto& indexArgument) {
    return constructor<Stored>(
        paymentConvention,
        arg<vector<Real>>("Nominals", "nominal amount vector.").checkedBy(&Checks::nonEmpty<vector<Real>>),
        schedule,
        arg<vector<BusinessDays>>("FixingDays", "fixing days. Default value = std::vector<Zantor::Natural>().")
            .omittedMeaning("the index's fixing days"),
        inArrearsArgument, paymentDayCounter, gearingsArgument, indexArgument, spreadsArgument,
        arg<vector<Rate>>("CallStrikes", "option strikes. If omitted, no call is assumed. "
                                         "Default value = std::vector<Zantor::Rate>().")
            .omittedMeaning("no call, and then no CallPayoff either"),
        arg<DigitalSpecs>("CallSpecs", "call position (Short, Long) and ATM inclusion.")
            .byDefault("")
            .omittedMeaning("none, which only a leg without CallStrikes takes"),
        arg<vector<Rate>>("CallPayoff", "payoff if the call ends ITM. If omitted, asset-or-nothing option is assumed. "
                                        "Default value = std::vector<Zantor::Rate>().")
            .omittedMeaning("an asset-or-nothing call"),
        arg<vector<Rate>>("PutStrikes", "option strikes. If omitted, no put is assumed. "
                                        "Default value = std::vector<Zantor::Rate>().")
            .omittedMeaning("no put, and then no PutPayoff either"),
        arg<DigitalSpecs>("PutSpecs", "put position (Short, Long) and ATM inclusion.")
            .byDefault("")
            .omittedMeaning("none, which only a leg without PutStrikes takes"),
        arg<vector<Rate>>("PutPayoff", "payoff if the put ends ITM. If omitted, asset-or-nothing option is assumed. "
                                       "Default value = std::vector<Zantor::Rate>().")
            .omittedMeaning("an asset-or-nothing put"),
        arg<shared_ptr<Zantor::DigitalReplication>>("Replication", "replication object ID."),
        [](auto convention, const auto& notionals, const auto& dates, const auto& fixingDays, bool inArrears,
           const DayCounter& dayCounter, const auto& gearings, const auto& index, const auto& spreads,
           const auto& callStrikes, DigitalSpecs callSpecs, const auto& callPayoffs, const auto& putStrikes,
           DigitalSpecs putSpecs, const auto& putPayoffs, const auto& replication) {
            // A call is replicated with strikes half the gap below and above its own.
            requireStrikes({"CallStrikes", callStrikes, "CallPayoff", callPayoffs}, "CallSpecs", callSpecs,
                           replication->gap() / 2.0, ", half the Gap of Replication");
            // Puts have the fixed bound 0.0, whatever the gap. A put strike of 0 therefore passes,
            // while a call strike of 0 is refused with the default gap.
            requireStrikes({"PutStrikes", putStrikes, "PutPayoff", putPayoffs}, "PutSpecs", putSpecs, 0.0, "");
            // The `given` flag stops here: the builder receives position and ATM inclusion even
            // for absent options, along with an empty strike vector. That is harmless only because
            // the checks above have tied missing specs to missing strikes.
            return shareLeg(
                withTerms(Builder(*dates, index), convention, notionals, fixingDays, dayCounter, gearings, spreads)
                    .inArrears(inArrears)
                    .withCalls({callStrikes, callSpecs.position, callSpecs.includesAtm, callPayoffs})
                    .withPuts({putStrikes, putSpecs.position, putSpecs.includesAtm, putPayoffs})
                    .withReplication(*replication));
        });
}

} // namespace

// One day counter applies to the whole vector of rates, which is why it is an argument here and
// not in ztFixedRateLeg2.
ZT_FUNCTION(ztFixedRateLeg) = constructor<FixedRateLeg>(
    paymentConvention, nominals, schedule,
    arg<vector<Rate>>("Coupons", "coupon fixed rates.").checkedBy(&Checks::nonEmpty<vector<Rate>>),
    paymentDayCounter,
    [](auto convention, const auto& notionals, const auto& dates, const auto& rates, const DayCounter& dayCounter) {
        return shareLeg(fixedLeg(convention, notionals, *dates).withCouponRates(rates, dayCounter));
    });

ZT_FUNCTION(ztFixedRateLeg2) = constructor<FixedRateLeg>(
    paymentConvention, nominals, schedule,
    arg<vector<shared_ptr<Zantor::InterestRate>>>("Coupons", "coupon InterestRate IDs.")
        .pairedByPlace(eachCouponOfItsPlace)
        .checkedBy(&Checks::nonEmpty<vector<shared_ptr<Zantor::InterestRate>>>),
    [](auto convention, const auto& notionals, const auto& dates, const auto& storedRates) {
        // The stored objects come as shared pointers while the builder takes values, so the rates
        // are copied one by one in their order. The leg then holds rates of its own, apart from
        // the objects on the worksheet.
        vector<Zantor::InterestRate> rates;
        for (const auto& rate : storedRates)
            rates.push_back(*rate);
        return shareLeg(fixedLeg(convention, notionals, *dates).withCouponRates(std::move(rates)));
    });

ZT_FUNCTION(ztIborLeg) = floatingLeg<IborLeg, Zantor::IborLeg>(iborIndexArgument, Payments::EachPeriod);
ZT_FUNCTION(ztCmsLeg) = floatingLeg<CmsLeg, Zantor::CmsLeg>(swapIndexArgument, Payments::EachPeriod).loadedStrictly();
// Differs from ztCmsLeg in the payments choice, which moves everything to the end and makes
// IsInArrears without effect.
ZT_FUNCTION(ztCmsZeroLeg) = floatingLeg<CmsZeroLeg, Zantor::CmsLeg>(swapIndexArgument, Payments::AtTheEnd);

ZT_FUNCTION(ztDigitalIborLeg) = digitalLeg<DigitalIborLeg, Zantor::DigitalIborLeg>(iborIndexArgument);
// Has its own SwapIndex argument because the description differs from the shared one; type and
// name are the same.
ZT_FUNCTION(ztDigitalCmsLeg) = digitalLeg<DigitalCmsLeg, Zantor::DigitalCmsLeg>(
    arg<shared_ptr<Zantor::SwapIndex>>("SwapIndex", "swap rate index."));

// The gap chosen here limits the legs that use the object: digitalLeg refuses a call strike below
// half of it, so a gap of 0.01 rules out calls struck under 0.005.
ZT_FUNCTION(ztDigitalReplication) = constructor<DigitalReplication>(
    arg<Zantor::Replication::Type>("Replication", "Replication type (Sub, Central or Super)."),
    arg<Real>("Gap", "spread in strikes used in call/put replication, at least 3.67e-11 (the machine epsilon to the "
        "power 2/3): below it the rounding of the two rates that the replication subtracts and divides by the gap "
        "outweighs their difference. Default value = 0.0001.")
        .byDefault(0.0001)
        .checkedBy(&Checks::strikeGap));

// Takes no IsInArrears argument, and the builder is not told about it either. The lower strikes
// are required while the upper ones may be left out, so a range can be open at the top but not at
// the bottom.
ZT_FUNCTION(ztRangeAccrualLeg) = constructor<RangeAccrualLeg>(
    paymentConvention, nominals, schedule, fixingDaysArgument, paymentDayCounter,
    arg<vector<Rate>>("LowerStrikes", "lower strikes.")
        .checkedBy(&Checks::nonEmpty<vector<Rate>>),
    gearingsArgument,
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "underlying IborIndex object ID."),
    spreadsArgument,
    arg<vector<Rate>>("UpperStrikes", "upper strikes. Default value = std::vector<Zantor::Rate>().")
        .omittedMeaning("no upper strike, so that the range has no top"),
    arg<Period>("ObservationsTenor", "observations tenor period.").checkedBy(&Checks::positivePeriod),
    arg<BusinessDayConvention>("ObservationsBDC",
        "observations business day convention. Default value = Modified Following.").byDefault("Modified Following"),
    [](auto convention, const auto& notionals, const auto& dates, const auto& fixingDays, const DayCounter& dayCounter,
       const auto& lower, const auto& gearings, const auto& index, const auto& spreads, const auto& upper,
       Period observationTenor, auto observationConvention) {
        // Also called when UpperStrikes is omitted, and then sees an empty second vector.
        requireOrdered({"LowerStrikes", lower}, {"UpperStrikes", upper}, true);
        return shareLeg(withTerms(Zantor::RangeAccrualLeg(*dates, index), convention, notionals, fixingDays, dayCounter,
                                  gearings, spreads)
            .withLowerTriggers(lower)
            .withUpperTriggers(upper)
            .withObservationTenor(observationTenor)
            .withObservationConvention(observationConvention));
    });

// The family name is supplied by a function, so the string is made when the choices are asked for
// and the object itself can be constexpr. It must be the family that ztIborCouponPricer looks up,
// or the names offered would not be those it can find.
constexpr Choices iborPricerTypes{Choices::Registry::Classes, [] { return string(iborCouponPricerFamily); }};
constexpr Choices cmsPricerTypes{Choices::Registry::Classes, [] { return string(cmsCouponPricerFamily); }};

ZT_FUNCTION(ztIborCouponPricer) = constructor<IborCouponPricer>(
    arg<Handle<Zantor::OptionletVolatilityStructure>>("Volatility", "Caplet Volatility Structure object ID."),
    arg<string>("IborCouponPricerType", "Ibor Coupon Pricer Type (e.g IborByBlack, ..).").choosingFrom(iborPricerTypes),
    [](const auto& volatility, const string& type) {
        // The registry returns a creator for the family and type, which is then called at once
        // with the volatility. The template argument has to be the creator type of that family,
        // since it fixes which arguments the call takes.
        const auto& registry = Ravlin::EnumClassRegistry::instance();
        return registry.get<IborCouponPricerCreator>(iborCouponPricerFamily, type)(volatility);
    });

ZT_FUNCTION(ztCmsCouponPricer) = constructor<CmsCouponPricer>(
    arg<Handle<Zantor::SwaptionVolatilityStructure>>("Volatility", "Swaption Volatility Structure object ID."),
    arg<string>("CmsCouponPricerType",
        "Cms Coupon Pricer Type (e.g ConundrumByBlack, ConundrumByNumericalIntegration); ClassicalAnaliticalFormula "
        "names no pricer and is refused.")
        .choosingFrom(cmsPricerTypes),
    yieldCurveModel,
    arg<Handle<Zantor::Quote>>("MeanReversion", "mean reversion quote."),
    [](const auto& volatility, const string& type, auto model, const auto& meanReversion) {
        // Same lookup as for Ibor pricers, but this family's creators also take the yield curve
        // model and the mean reversion. A new pricer type has to fit these three arguments to be
        // chosen by name.
        const auto& registry = Ravlin::EnumClassRegistry::instance();
        return registry.get<CmsCouponPricerCreator>(cmsCouponPricerFamily, type)(volatility, model, meanReversion);
    });

// Names its class directly instead of choosing it by text, which leaves room for limits and a
// precision that the creators of ztCmsCouponPricer do not take.
ZT_FUNCTION(ztConundrumPricerByNumericalIntegration) = constructor<NumericHaganPricer>(
    arg<Handle<Zantor::SwaptionVolatilityStructure>>("SwaptionVol", "Volatility Cube by Sabr."),
    yieldCurveModel,
    arg<Handle<Zantor::Quote>>("MeanReversion", "mean reversion."),
    arg<Rate>("LowerLimit", "lower limit. Default value = 0.0.").byDefault(0.0),
    arg<Rate>("UpperLimit",
        "upper limit, which the pricer keeps and answers as given but no integration reads: each coupon's cap is "
        "integrated up to eight standard deviations above its own forward. Default value = 1.0.")
        .byDefault(1.0),
    arg<Real>("Precision", "precision. Default value = 1.0e-6.")
        .byDefault(1.0e-6)
        .checkedBy(&Checks::integrationPrecision));

// Reads the stored value back without computing anything, so a pricer built with the default
// answers 1.0 whatever its coupons are.
ZT_FUNCTION(ztConundrumPricerByNumericalIntegrationUpperLimit) = member<Zantor::NumericHaganPricer>(
    "Returns the upper limit of the integral as given to the pricer; each coupon is integrated up to eight standard "
    "deviations above its own forward.",
    &Zantor::NumericHaganPricer::upperLimit);

} // namespace ZantorAddin
