/*
 * Turns worksheet arguments into interest-rate and swap indexes, and lets sheets store, clear and
 * read fixings and query conventions. Specialised argument kinds first convert cells to tenors,
 * fixing types and optional curves; constructor functions then combine these with shared argument
 * constants and hand them to the library. Checks that concern one argument are attached to that
 * argument, while those that need two, such as a fixing type for a currency, run in the function
 * bodies. Fixings are written through the Index wrapper and read through the library's
 * Zantor::Index.
 */
#include "rv/wrongclass.hpp"
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/indexes/bmaindex.hpp"
#include "zt/indexes/ibor/euribor.hpp"
#include "zt/indexes/ibor/libor.hpp"
#include "zt/indexes/ibor/overnight.hpp"
#include "zt/indexes/ibor/proxyibor.hpp"
#include "zt/indexes/namedswapindex.hpp"
#include "zt/timeseries.hpp"
#include "zt/time/periodparser.hpp"
#include "zto/indexes.hpp"
#include "zto/termstructures.hpp"
#include "zto/timeseries.hpp"

namespace ZantorAddin {

using FixingChoice = std::optional<SwapIndex::FixingType>;
/// A deposit's tenor: a period, or "SW", the spot week, in any case. Normalised, so that 12M is 1Y.
struct DepositTenor;
/// As a deposit's tenor, or "ON", "TN" or "SN" for the three overnight deposits; kept as typed, in capitals.
struct LiborTenor;
/// A swap index's discounting curve; none where it is omitted, so that the index discounts on its forwarding curve.
using Discounting = std::optional<Handle<Zantor::YieldTermStructure>>;

} // namespace ZantorAddin

/// A curve, or a relinkable handle to one, as for any curve; omitted, none rather than an empty handle.
template <>
struct Ravlin::ArgumentKind<ZantorAddin::Discounting> {
    using Curve = ArgumentKind<ZantorAddin::Discounting::value_type>;
    using Value = ZantorAddin::Discounting;
    static constexpr KindTraits traits = Curve::traits;
    // The converted curve is wrapped in a filled optional, so a result from here is not the none
    // state; that state stands for an argument left out.
    static Value convert(const property_t& id, char letter) { return Curve::convert(id, letter); }
    static Takes takes() { return Curve::takes(); }
};

template <>
struct Ravlin::ArgumentKind<ZantorAddin::DepositTenor> {
    using Value = Zantor::Period;
    static constexpr KindTraits traits = ArgumentKind<Zantor::Period>::traits;
    // SW has to be caught before the period kind sees the text: "sw" becomes "SW" and then one
    // week, while "6m" becomes "6M" and is read as a period.
    static Value convert(const property_t& value, char letter) {
        // Left out, or no text, it is refused as a period is.
        if (value.type() != property_t::Type::Text)
            return ArgumentKind<Zantor::Period>::convert(value, letter).normalized();
        const std::string text = upperCase(value.get<std::string>());
        return text == "SW" ? Value(1, Zantor::Weeks) : ArgumentKind<Zantor::Period>::convert(property_t(text), 'C');
    }
    static Takes takes() { return {"a period such as 6M, or SW for the spot week", "periods such as 6M, or SW"}; }
};

template <>
struct Ravlin::ArgumentKind<ZantorAddin::LiborTenor> {
    using Value = std::string;
    // Read with the currency, which is refused first.
    static constexpr KindTraits traits{.stored = Stored::Text, .letter = 'C', .pass = Pass::Enumerations};
    // The result is the checked text and not a period, because ON, TN and SN are all one-day
    // deposits and their names tell them apart. So "6m" comes back as "6M" and "tn" as "TN", the
    // capitals that makeLibor compares.
    static Value convert(const property_t& value, char letter) {
        std::string text = upperCase(value.get<std::string>());
        // 1D is refused ahead of the general test, where the deposit converter could take it for a
        // one-day period.
        ZT_REQUIRE(text != "1D", "1D is ambigous: please specify ON, TN, or SN");
        // The converted period is thrown away: the call is made for its refusal of text that is
        // neither SW nor a period. makeLibor converts the same text again when it builds the
        // index.
        if (text != "ON" && text != "TN" && text != "SN")
            ArgumentKind<ZantorAddin::DepositTenor>::convert(text, letter);
        return text;
    }
    static Takes takes() {
        return {"a period such as 6M, SW for the spot week, or ON, TN or SN", "periods such as 6M, SW, ON, TN or SN"};
    }
};

/// A fixing type, or "Default", which leaves the choice to the market.
template <>
struct Ravlin::ArgumentKind<ZantorAddin::FixingChoice> : EnumeratedKind<ZantorAddin::FixingChoice> {
    // The comparison ignores case, so "default" gives an empty optional as "Default" does; other
    // text goes to the fixing type's converter as it was typed.
    static Value convert(const property_t& id, char letter) {
        if (upperCase(id.get<std::string>()) == "DEFAULT")
            return std::nullopt;
        return ArgumentKind<Value::value_type>::convert(id, letter);
    }
    // The lambda supplies the registry key of the fixing types, and the last entry adds Default,
    // which convert handles itself. euriborFixingTypes reuses the key, so both lists draw on the
    // same registry.
    static constexpr Choices fixingTypes{Choices::Registry::Values, [] { return typeName<Value::value_type>(); },
                                         nullptr, "Default"};
    static constexpr const Choices* choices = &fixingTypes;
};

namespace ZantorAddin {

ZT_CATEGORY(index, financial);

// Classes that only their constructor names.
ZT_OBJECT(BMAIndex, InterestRateIndex);
ZT_OBJECT(Eonia, OvernightIndex);
ZT_OBJECT(Euribor365, IborIndex);
ZT_OBJECT(ProxyIbor, IborIndex);
ZT_OBJECT(Sonia, OvernightIndex);
// These four classes add no members to their bases. They serve as distinct template arguments to
// constructor below, while the indexes themselves come from makeLibor and makeSwapIndex.
class Libor : public IborIndex {};
class EuriborSwap : public SwapIndex {};
class EuriborSwapIsdaFixA : public SwapIndex {};
class LiborSwap : public SwapIndex {};

namespace {

using Curve = Handle<Zantor::YieldTermStructure>;
using Zantor::BusinessDayConvention;

/// An index without a curve forecasts nothing.
constexpr const char* noCurve = "no curve: the index answers only with the fixings stored for it";
// yieldCurve and fwdCurve have the same type and the same meaning when omitted; only their names
// and help texts differ. Several functions share each constant, so a change here reaches them
// together.
constexpr auto yieldCurve = arg<Curve>("YieldCurve",
    "forecasting YieldTermStructure object ID. Default value = .").optional().omittedMeaning(noCurve);
constexpr auto fwdCurve = arg<Curve>("FwdCurve",
    "forwarding YieldTermStructure object ID. Default value = .").optional().omittedMeaning(noCurve);
constexpr auto discCurve = arg<Discounting>("DiscCurve",
    "discounting YieldTermStructure object ID. Default value = .").optional().omittedMeaning("the forwarding curve");

constexpr auto familyName = arg<string>("FamilyName", "index family name.");
constexpr auto iborTenor = arg<Period>("Tenor",
    "index tenor (e.g. 2D for two days , 3W for three weeks, 6M for six months, 1Y for one year).");
constexpr auto fixingDays = arg<BusinessDays>("FixingDays", "fixing days (e.g. 2).");
constexpr auto indexCurrency = arg<Currency>("Currency", "Index Currency.");
constexpr auto calendar = arg<Calendar>("Calendar", "holiday calendar (e.g. TARGET).");
constexpr auto convention = arg<BusinessDayConvention>("BDayConvention",
    "business day convention (e.g. Modified Following).");
constexpr auto endOfMonth = arg<bool>("EndOfMonth", "TRUE if the index follow the 'end of month' convention.");
constexpr auto dayCounter = arg<DayCounter>("DayCounter", "DayCounter ID.");

constexpr auto fixingType = arg<FixingChoice>("FixingType",
    "Swap index fixing type (e.g. IsdaFixA, IsdaFixB, IfrFix, IsdaFixAm, IsdaFixPm, Isda): in euros IsdaFixA, IsdaFixB "
    "or IfrFix, in dollars and yen IsdaFixAm or IsdaFixPm, in sterling and Swiss francs Isda. Default value = Default.")
    .byDefault("Default")
    .omittedMeaning("Default, which is the currency's first: IsdaFixA in euros, IsdaFixAm in dollars and yen, Isda in "
                    "sterling and Swiss francs");

/// The family of a Libor swap index, whose fixing types the currency decides: one that it does not publish is refused
/// by name.
Zantor::SwapIndexFamily liborSwapFamily(const Currency& currency, FixingChoice fixing) {
    try {
        return SwapIndex::liborFamily(currency, fixing);
    } catch (const std::exception& e) {
        // The argument's name is added here because this test runs in the body of ztLiborSwap,
        // where the currency is known, and not in a check attached to FixingType.
        ZT_FAIL("argument 'FixingType': " << e.what());
    }
}

/// The Libor indexes and swap indexes are published in five currencies.
/// The currencies in which a Libor is published.
constexpr const char* liborCurrencies[] = {"CHF", "EUR", "GBP", "JPY", "USD"};
// The currencies go in the last slot, which holds the values to keep; euriborFixingTypes fills the
// slot before it, which holds values to leave out.
constexpr Choices ofLiborCurrencies{Choices::Registry::Values, registeredUnder<Currency>.key, nullptr, nullptr, {},
                                    liborCurrencies};

// The cast by reference throws unless the any holds exactly a Currency. The code is then looked up
// in the array that also limits the choices offered, so "CHF" passes and "AUD" is refused. Adding
// a currency means changing the array, and also this message and the help texts, which spell the
// codes out.
void liborCurrency(const std::any& value) {
    Checks::realCurrency(value);
    const std::string code = std::any_cast<const Currency&>(value).code();
    ZT_REQUIRE(std::ranges::find(liborCurrencies, code) != std::end(liborCurrencies),
               "no Libor is published in " << code << ": one in EUR, USD, GBP, CHF or JPY is needed");
}

constexpr auto swapTenor = arg<Period>("Tenor", "index tenor (e.g. 1Y for one year).");

constexpr auto forceOverwrite = arg<bool>("ForceOverwrite",
    "Set to TRUE to force overwriting of existing fixings, if any. Default value = false.").byDefault(false);
// With looping, one call may give several dates while the function body handles a single Date at a
// time, as the lambda in ztIndexFixing shows.
constexpr auto fixingDates = looping<Date>("FixingDate", "fixing date(s).");
constexpr auto valueDates = looping<Date>("ValueDate", "value date.");

// Builds the function for either Euribor family; the two differ in the library class that
// T::Library names, which must be constructible from a Period and a curve handle. The tenor
// reaches the lambda as a Period, since that is the Value of its kind, with SW already turned into
// one week.
template <class T>
Function euriborConstructor() {
    return constructor<T>(
        arg<DepositTenor>("Tenor",
            "index tenor: SW (1W), 2W, 3W, 1M, 2M, 3M, 4M, 5M, 6M, 7M, 8M, 9M, 10M, 11M, 12M (1Y)."),
        yieldCurve,
        [](const Period& tenor, const Curve& curve) {
            return boost::make_shared<typename T::Library>(tenor, curve);
        });
}

// Chooses between the three overnight deposits and an ordinary tenor. The counter keeps step with
// the loop and is raised after the comparison, so ON gives 0 settlement days, TN 1 and SN 2;
// reordering the names would change the index built. The names are matched in capitals, which
// LiborTenor produces.
shared_ptr<Zantor::IborIndex> makeLibor(const Currency& currency, const string& tenor, const Curve& curve) {
    const Zantor::LiborFamily family(currency);
    for (Natural settlementDays = 0; const char* dailyTenor : {"ON", "TN", "SN"}) {
        if (tenor == dailyTenor)
            return family.dailyIndex(settlementDays, curve);
        ++settlementDays;
    }
    // Reached when no daily name matched: "SW" becomes one week and "3M" three months. The same
    // converter accepted this text when the argument was read.
    return family.index(Ravlin::ArgumentKind<DepositTenor>::convert(tenor, 'C'), curve);
}

/// The series that the looped argument `TimeSeriesID` names.
const Zantor::TimeSeries& storedSeries(const property_t& cell) {
    // Returns a reference and not a copy, so the stored series must outlive the caller's use of
    // it. The whole lookup sits inside the try block, so that failures of different kinds end in a
    // message about TimeSeriesID.
    try {
        // getIf gives a null pointer for a cell that is not text, which lets a number, say, be
        // reported by its kind.
        const auto* id = cell.getIf<string>();
        if (!id)
            Ravlin::failConversion(Ravlin::describeStored(cell.type()), "the identifier of a TimeSeries");
        // A blank among the series answers in its own row, as each does.
        if (id->empty())
            Ravlin::fail("none given: it is omitted or empty");
        return *Ravlin::Repository::instance().retrieveObject<TimeSeriesDef>(*id)->library();
    } catch (const Ravlin::WrongClass&) {
        // The identifier is read again because the pointer above is out of scope here. The second
        // retrieval names no class, so the object can be fetched and described whatever its class
        // is.
        const auto& id = cell.get<string>();
        Ravlin::fail("argument 'TimeSeriesID': '", Ravlin::stripIdSuffix(id), "' is ",
                     Ravlin::describeObject(*Ravlin::Repository::instance().retrieveObject(id)),
                     "; it must be an object of class TimeSeries");
    } catch (const std::exception& e) {
        // The messages raised above do not name the argument, so its name is passed along with the
        // text.
        Ravlin::failParameter("TimeSeriesID", e.what());
    }
}

} // namespace

// Indexes with conventions of the user's choice

ZT_FUNCTION(ztIborIndex) = constructor<IborIndex>(
    familyName, iborTenor, fixingDays, indexCurrency, calendar, convention, endOfMonth, dayCounter, fwdCurve);

ZT_FUNCTION(ztOvernightIndex) = constructor<OvernightIndex>(
    familyName,
    arg<BusinessDays>("FixingDays", "fixing days (e.g. 0)."),
    indexCurrency, calendar, dayCounter, yieldCurve);

ZT_FUNCTION(ztProxyIbor) = constructor<ProxyIbor>(
    familyName, iborTenor, fixingDays, indexCurrency, calendar, convention, endOfMonth, dayCounter,
    arg<Handle<Zantor::Quote>>("Gearing", "gearing."),
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "floating rate index."),
    arg<Handle<Zantor::Quote>>("Spread", "floating rate spread."));

// The floating side comes with the IborIndex, so the one curve asked for is the discounting curve.
ZT_FUNCTION(ztSwapIndex) = constructor<SwapIndex>(
    arg<string>("FamilyName", "index name."),
    arg<Period>("Tenor", "index tenor (e.g. 2D for two days, 3W for three weeks, 6M for six months, 1Y for one year)."),
    arg<BusinessDays>("FixingDays", "swap rate fixing days (e.g. 2)."),
    indexCurrency, calendar,
    arg<Period>("FixedLegTenor", "tenor of the underlying swap's fixed leg (e.g. 6M, 1Y, 3M).")
        .checkedBy(&Checks::positivePeriod),
    arg<BusinessDayConvention>("FixedLegBDC",
        "business day convention of the underlying swap's fixed leg (e.g. ModifiedFollowing)."),
    arg<DayCounter>("FixedLegDayCounter", "day counter of the underlying swap's fixed leg (e.g. 30/360::BondBasis)."),
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "swap's floating ibor index object ID."),
    discCurve);

// Market indexes

ZT_FUNCTION(ztBMAIndex) = constructor<BMAIndex>(yieldCurve);
ZT_FUNCTION(ztEonia) = constructor<Eonia>(yieldCurve);
ZT_FUNCTION(ztSonia) = constructor<Sonia>(yieldCurve);
ZT_FUNCTION(ztEuribor) = euriborConstructor<Euribor>();
ZT_FUNCTION(ztEuribor365) = euriborConstructor<Euribor365>();

// The arguments must stay in the order of makeLibor's parameters: currency, tenor text, curve. For
// USD and "tn" the result is the daily index with one settlement day.
ZT_FUNCTION(ztLibor) = constructor<Libor>(
    arg<Currency>("Currency", "Libor index currency: EUR, USD, GBP, CHF or JPY, the currencies of the Libor indexes; "
                              "others are refused.")
        .choosingFrom(ofLiborCurrencies)
        .checkedBy(&liborCurrency),
    arg<LiborTenor>("Tenor",
        "index tenor: ON (1D), SW (1W), 2W, 3W, 1M, 2M, 3M, 4M, 5M, 6M, 7M, 8M, 9M, 10M, 11M, 12M (1Y)."),
    yieldCurve,
    &makeLibor);

// Shapes the choices offered, while the refusal itself comes from SwapIndex::euriborFamily in the
// argument's check; the two need to agree.
constexpr const char* notFixedByEuribor[] = {"IsdaFixAm", "IsdaFixPm", "Isda"};
constexpr Choices euriborFixingTypes{Choices::Registry::Values,
                                     Ravlin::ArgumentKind<FixingChoice>::fixingTypes.key,
                                     nullptr,
                                     "Default",
                                     notFixedByEuribor};

// The check calls euriborFamily and drops its result, relying on it to throw for a fixing type
// that no Euribor swap index has. It can be attached to the argument because no currency takes
// part, whereas ztLiborSwap has to wait for two arguments.
ZT_FUNCTION(ztEuriborSwap) = constructor<EuriborSwap>(
    arg<FixingChoice>("FixingType",
        "Swap index fixing type (e.g. IsdaFixA, IsdaFixB, IfrFix); IsdaFixAm, IsdaFixPm and Isda, which no Euribor "
        "swap index fixes at, are refused. Default value = Default.")
        .byDefault("Default")
        .omittedMeaning("Default, which is IsdaFixA")
        .choosingFrom(euriborFixingTypes)
        .checkedBy([](const std::any& value) { SwapIndex::euriborFamily(std::any_cast<const FixingChoice&>(value)); }),
    swapTenor, fwdCurve, discCurve,
    [](FixingChoice fixing, Period tenor, const Curve& forwarding, const Discounting& discounting) {
        return makeSwapIndex(SwapIndex::euriborFamily(fixing), tenor, forwarding, discounting);
    });

ZT_FUNCTION(ztEuriborSwapIsdaFixA) = constructor<EuriborSwapIsdaFixA>(
    arg<Period>("Tenor", "index tenor (e.g. 1Y for one year)"),
    fwdCurve, discCurve,
    [](Period tenor, const Curve& forwarding, const Discounting& discounting) {
        return makeSwapIndex(Zantor::SwapIndexFamily::EuriborSwapIsdaFixA, tenor, forwarding, discounting);
    });

ZT_FUNCTION(ztLiborSwap) = constructor<LiborSwap>(
    arg<Currency>("Currency",
        "Libor swap index currency: EUR, USD, GBP, CHF or JPY, the currencies of the Libor swap indexes; others are "
        "refused.")
        .choosingFrom(ofLiborCurrencies)
        .checkedBy(&liborCurrency),
    fixingType, swapTenor, fwdCurve, discCurve,
    [](const Currency& currency, FixingChoice fixing, Period tenor, const Curve& forwarding,
       const Discounting& discounting) {
        // The pair is settled before the index is made: an omitted type in USD gives the IsdaFixAm
        // family, while Isda in USD is refused with a message that names FixingType.
        return makeSwapIndex(liborSwapFamily(currency, fixing), tenor, forwarding, discounting);
    });

// Fixings

ZT_FUNCTION(ztIndexAddFixings) = member<Index>("Adds fixings for the given Index object.",
    arg<vector<Date>>("FixingDates", "fixing dates, each once: a date given twice with two values is refused."),
    arg<vector<Real>>("FixingValues", "fixing values."),
    forceOverwrite,
    [](Index& index, const vector<Date>& dates, const vector<Real>& values, bool force) {
        // The sizes are compared before anything is written, so three dates with two values leave
        // the stored fixings as they were. Two empty lists pass this test.
        ZT_REQUIRE(dates.size() == values.size(), "FixingDates gives " << dates.size() << " dates and FixingValues "
                                                      << values.size() << " values: one value is needed for each date");
        index.addFixings(dates, values, force);
    });

// The series arrives as a raw cell instead of an object, so that storedSeries can judge it and
// word the failure.
ZT_FUNCTION(ztIndexAddFixings2) = member<Index>("Adds fixings for the given Index object.",
    looping<property_t>("TimeSeriesID", "TimeSeries object ID."),
    forceOverwrite,
    [](Index& index, const property_t& series, bool force) {
        const Zantor::TimeSeries& fixings = storedSeries(series);
        // Reading the cell as a string relies on storedSeries having refused a cell that is not
        // text, so the two statements must keep their order.
        index.addFixings(fixings, Ravlin::stripIdSuffix(series.get<string>()), force);
    })
    .shownAs("Zantor::Index");

ZT_FUNCTION(ztIndexClearFixings) = member<Index>("Clear all fixings for the given Index object.",
    &Index::clearFixings).shownAs("Zantor::Index");

ZT_FUNCTION(ztIndexFixing) = member<Zantor::Index>(
    "Returns the fixing for the given Index object. The fixing is retrieved from the time series if available, "
    "otherways it is forecasted.",
    fixingDates,
    arg<bool>("ForecastToday", "If set to TRUE it forces the forecasting of today's fixing even if the actual fixing "
                               "is already available in the time series. Default value = false.").byDefault(false),
    [](const Zantor::Index& index, Date date, bool forecastToday) {
        // The lookup is deferred into answeredAt, which also receives the argument's name and the
        // date, so that a failure can be tied to the date that caused it.
        return Checks::answeredAt("FixingDate", date, [&] { return index.fixing(date, forecastToday); });
    });

ZT_FUNCTION(ztIndexIsValidFixingDate) = member<Zantor::Index>(
    "Returns TRUE if the fixing date is a valid one for the given Index object.",
    fixingDates,
    &Zantor::Index::isValidFixingDate);

// Conventions

ZT_FUNCTION(ztIndexName) = member<Zantor::Index>("Returns the name for the given Index object.",
    &Zantor::Index::name);

ZT_FUNCTION(ztIndexFixingCalendar) = member<Zantor::Index>(
    "Returns the calendar (e.g. TARGET) for the given Index object.",
    &Zantor::Index::fixingCalendar);

ZT_FUNCTION(ztInterestRateIndexCurrency) = member<Zantor::InterestRateIndex>(
    "Returns the currency (e.g. EUR) for the given InterestRateIndex object.",
    &Zantor::InterestRateIndex::currency);

ZT_FUNCTION(ztInterestRateIndexDayCounter) = member<Zantor::InterestRateIndex>(
    "Returns the DayCounter (e.g. Actual/360) for the given InterestRateIndex object.",
    &Zantor::InterestRateIndex::dayCounter);

ZT_FUNCTION(ztInterestRateIndexFamilyName) = member<Zantor::InterestRateIndex>(
    "Returns the family name (e.g. EURIBOR) for the given InterestRateIndex object.",
    &Zantor::InterestRateIndex::familyName);

ZT_FUNCTION(ztInterestRateIndexFixingDays) = member<Zantor::InterestRateIndex>(
    "Returns the fixing days (e.g. 2) for the given InterestRateIndex object.",
    &Zantor::InterestRateIndex::fixingDays);

ZT_FUNCTION(ztInterestRateIndexTenor) = member<Zantor::InterestRateIndex>(
    "Returns the tenor (i.e. length, e.g. 6M, 10Y) for the given InterestRateIndex object.",
    &Zantor::InterestRateIndex::tenor);

ZT_FUNCTION(ztInterestRateIndexFixingDate) = member<Zantor::InterestRateIndex>(
    "Returns the fixing date for the given value date for the given InterestRateIndex object.",
    valueDates,
    &Zantor::InterestRateIndex::fixingDate);

ZT_FUNCTION(ztInterestRateIndexValueDate) = member<Zantor::InterestRateIndex>(
    "Returns the value date for the given fixing date for the given InterestRateIndex object.",
    looping<Date>("FixingDate", "fixing date."),
    [](const Zantor::InterestRateIndex& index, Date fixing) {
        // The neighbouring functions hand a library method straight to member; this one needs a
        // lambda to wrap the call in answeredAt, as ztIndexFixing does.
        return Checks::answeredAt("FixingDate", fixing, [&] { return index.valueDate(fixing); });
    });

ZT_FUNCTION(ztInterestRateIndexMaturity) = member<Zantor::InterestRateIndex>(
    "Returns the maturity date for the given value date for the given InterestRateIndex object.",
    valueDates,
    &Zantor::InterestRateIndex::maturityDate);

// This function and the next need an IborIndex, and the last two a SwapIndex, because the methods
// they read belong to those narrower classes.
ZT_FUNCTION(ztIborIndexBusinessDayConv) = member<Zantor::IborIndex>(
    "Returns the business day convention (e.g. Modified Following) for the given IborIndex object.",
    &Zantor::IborIndex::businessDayConvention);

ZT_FUNCTION(ztIborIndexEndOfMonth) = member<Zantor::IborIndex>(
    "Returns TRUE if the given IborIndex object follows the 'end of month' convention.",
    &Zantor::IborIndex::endOfMonth);

ZT_FUNCTION(ztSwapIndexFixedLegBDC) = member<Zantor::SwapIndex>(
    "Returns the business day convention (e.g. Modified Following) for the given SwapIndex object.",
    &Zantor::SwapIndex::fixedLegConvention);

ZT_FUNCTION(ztSwapIndexFixedLegTenor) = member<Zantor::SwapIndex>(
    "Returns the fixed leg tenor (e.g. 1Y) for the given SwapIndex object.",
    &Zantor::SwapIndex::fixedLegTenor);

} // namespace ZantorAddin
