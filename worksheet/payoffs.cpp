/*
 * Declares the worksheet functions that make payoffs and read them back. Striked payoffs come from
 * one constructor that chooses the kind by name, whereas the sticky and ratchet family is produced
 * by two templates, for one strike and for two, which keep argument names and order the same
 * across the classes. The readers mostly call methods of the payoff, but the third parameter is
 * fetched from the properties stored with the object.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/instruments/stickyratchet.hpp"
#include "zto/enumerations/options.hpp"

namespace ZantorAddin {

ZT_CATEGORY(payoffs, financial);

// The six sticky and ratchet types below name this one as parent, so it stands directly under
// Payoff for the whole family.
ZT_OBJECT(DoubleStickyRatchetPayoff, Payoff);
ZT_OBJECT(RatchetPayoff, DoubleStickyRatchetPayoff);
ZT_OBJECT(RatchetMaxPayoff, DoubleStickyRatchetPayoff);
ZT_OBJECT(RatchetMinPayoff, DoubleStickyRatchetPayoff);
ZT_OBJECT(StickyPayoff, DoubleStickyRatchetPayoff);
ZT_OBJECT(StickyMaxPayoff, DoubleStickyRatchetPayoff);
ZT_OBJECT(StickyMinPayoff, DoubleStickyRatchetPayoff);

namespace {

// Serves both as the argument's name in ztStrikedTypePayoff and as the key by which
// ztPayoffThirdParameter finds the value again. Sharing the constant keeps the two from drifting
// apart.
constexpr const char* thirdParameter = "ThirdParameter";

constexpr auto gearing1 = arg<Real>("Gearing1", "gearing 1 (for strike 1).");
constexpr auto gearing2 = arg<Real>("Gearing2", "gearing 2 (for strike 2).");
// The spreads default to zero, so they can be omitted, while the gearings have no default.
constexpr auto spread1 = arg<Real>("Spread1", "spread 1 (for strike 1).").byDefault(0);
constexpr auto spread2 = arg<Real>("Spread2", "spread 2 (for strike 2).").byDefault(0);
constexpr auto accrualFactor = arg<Real>("AccrualFactor", "accrual factor.");

/// Whatever their helps say, `Gearing2` and `Spread2` apply to the forward rate here.
template <class Stored>
Function withOneStrike() {
    return constructor<Stored>(
        gearing1,
        gearing2,
        spread1,
        spread2,
        arg<Real>("InitialValue", "initial value for strike (forward rate or coupon/accrualFactor)."),
        accrualFactor);
}

// The caller names Stored and the compiler deduces the pack, so extra leading arguments can be
// given without naming their types. Four callers pass none and get nine arguments;
// ztDoubleStickyRatchetPayoff passes two and gets eleven.
template <class Stored>
Function withTwoStrikes(const auto&... types) {
    // The extra arguments must stay in front, ahead of the gearings, since the order of this list
    // is the order in which the sheet supplies them.
    return constructor<Stored>(
        types...,
        gearing1,
        gearing2,
        arg<Real>("Gearing3", "gearing 3 (for forward rate 3)."),
        spread1,
        spread2,
        arg<Real>("Spread3", "spread 3 (for forward rate 3).").byDefault(0),
        arg<Real>("InitialValue1", "initial value for strike 1 (forward rate or coupon/accrualFactor)."),
        arg<Real>("InitialValue2", "initial value for strike 2 (forward rate or coupon/accrualFactor)."),
        accrualFactor);
}

} // namespace

ZT_FUNCTION(ztStrikedTypePayoff) = constructor<StrikedTypePayoff>(
    arg<string>("PayoffID",
        "payoff ID (e.g. Vanilla, PercentageStrike, AssetOrNothing, CashOrNothing, Gap); SuperShare, which needs a "
        "cash amount that no argument gives, is refused.")
        .choosingFrom(payoffKinds),
    arg<Zantor::Option::Type>("OptionType", "option type."),
    arg<Real>("Strike", "strike."),
    arg<Real>(thirdParameter,
        "the 3rd paramenter for the payoff definition of CashOrNothing (cash), Gap (determines the size of the "
        "payoff), SuperFund (second strike). Default value = Zantor::Null<Zantor::Real>().")
        .byDefault(nullReal)
        .omittedMeaning("none, which Vanilla, PlainVanilla, AssetOrNothing and PercentageStrike payoffs do without; "
                        "CashOrNothing, Gap and SuperFund refuse it omitted"),
    &makePayoff);

// Shares its argument list with ztStickyPayoff; the stored class alone tells the two apart.
ZT_FUNCTION(ztRatchetPayoff) = withOneStrike<RatchetPayoff>();
ZT_FUNCTION(ztStickyPayoff) = withOneStrike<StickyPayoff>();
ZT_FUNCTION(ztRatchetMaxPayoff) = withTwoStrikes<RatchetMaxPayoff>();
ZT_FUNCTION(ztRatchetMinPayoff) = withTwoStrikes<RatchetMinPayoff>();
ZT_FUNCTION(ztStickyMaxPayoff) = withTwoStrikes<StickyMaxPayoff>();
ZT_FUNCTION(ztStickyMinPayoff) = withTwoStrikes<StickyMinPayoff>();

// Here the two choices that the other functions fix by their class are given as numbers. By the
// help texts, Type1 = -1 with Type2 = 0 describes a single ratchet.
ZT_FUNCTION(ztDoubleStickyRatchetPayoff) = withTwoStrikes<DoubleStickyRatchetPayoff>(
    arg<Real>("Type1", " Sticky (type1=1) or Ratchet (type1=-1) payoff ."),
    arg<Real>("Type2", " Strike type (type2=1 for Min, type2=-1 for Max, type2=0 for single sticky/ratchet) ."));

ZT_FUNCTION(ztPayoffName) = member<Zantor::Payoff>(
    "returns the type (e.g. Vanilla, CashOrNothing, etc.) for the given Payoff object.",
    &Zantor::Payoff::name);

ZT_FUNCTION(ztPayoffDescription) = member<Zantor::Payoff>(
    "returns the description (e.g. CashOrNothing, strike 32.2, cash payoff 2.5) for the given Payoff object.",
    &Zantor::Payoff::description);

// Calls the payoff as a function of the underlying, without an option or an engine. A vanilla call
// struck at 100 gives 10 for an underlying of 110 and 0 for 90.
ZT_FUNCTION(ztPayoffValue) = member<Zantor::Payoff>(
    "returns the payoff value given an underlying reference level for the given Payoff object.",
    arg<Real>("Underlying", "underlying reference level."),
    &Zantor::Payoff::operator());

// Declared on TypePayoff and not on Payoff, because a general payoff need not have a call or put
// type.
ZT_FUNCTION(ztPayoffOptionType) = member<Zantor::TypePayoff>(
    "returns the option-type (e.g. Call, Put) for the given Payoff object.",
    &Zantor::TypePayoff::optionType);

ZT_FUNCTION(ztPayoffStrike) = member<Zantor::StrikedTypePayoff>("returns the strike for the given Payoff object.",
    &Zantor::StrikedTypePayoff::strike).returningCell();

// Works on the stored object and not on the Zantor class, since the properties that hold the
// constructor's arguments belong to the former.
ZT_FUNCTION(ztPayoffThirdParameter) = member<StrikedTypePayoff>("returns the third parameter of a StrikedType payoff.",
    [](const StrikedTypePayoff& payoff) {
        // Reads back the argument as recorded under its name, so the same function serves a cash
        // amount or a second strike without knowing the kind of payoff.
        return payoff.properties()->getSystemProperty(thirdParameter).get<Real>();
    }).returningCell();

} // namespace ZantorAddin
