// Writes docs/functions/, one page per category, from the records that the add-in registers with Excel and from its
// registries, which it builds here as it does when Excel opens it.
// With --check it writes nothing, and fails unless the pages are current.

#include "rv/enumerations.hpp"
#include "rv/excel/function.hpp"
#include "zt/settings.hpp"
#include "zto/enumerations.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

using Pages = std::map<std::string, std::string>;
using Ravlin::Argument, Ravlin::Choices, Ravlin::WorksheetFunction;

const fs::path root = ZANTOR_SOURCE_DIR;
const fs::path folder = root / "docs" / "functions";
const std::string notice = "<!-- Written by scripts/docs from the add-in's declarations and registries. -->\n";

const std::string introduction = R"(# Worksheet functions

A constructor stores an object under its `ObjectId` (or a generated identifier, if that is empty) and returns the identifier
with a counter, as in `Curve#0003`; other functions take it with or without the counter. `Permanent` objects survive
`rvRepositoryDeleteAllObjects`, and `Overwrite` lets a cell take an identifier over from another. `Trigger` only makes the cell
depend on others, and fails the call if it holds an error value. These common arguments are not repeated in the tables.

A date is a serial number, an IMM code such as `Z4`, or a period from the evaluation date such as `6M`. A list is a range, or a
text cut at `,` and `;`. An omitted argument, a blank cell and #N/A take the default. Identifiers, and the texts of calendars,
day counters, conventions and the like, match in any case; beside each argument that takes such a text stand the texts that it
accepts, and [texts.md](texts.md) has the long lists. A call that fails shows #NUM!, and `rvRangeRetrieveError` of that cell
says why; a cell that uses it then shows #VALUE!. [Keeping a book in files](../books.md) says what `rvObjectSave` and
`rvObjectLoad` keep.

## By task

Each line names the functions in the order in which a sheet calls them. The [examples](../../examples) do each of these.

- **A curve** ([usd.sheet](../../examples/usd.sheet), [swaps.sheet](../../examples/swaps.sheet)):
  `ztSettingsSetEvaluationDate`; `ztSimpleQuote` for each market quote; `ztRelinkableHandleYieldTermStructure` and an index
  such as `ztLibor` or `ztEuribor` that forecasts on it; a rate helper for each quote, `ztDepositRateHelper`,
  `ztFuturesRateHelper`, `ztFraRateHelper`, `ztSwapRateHelper2` or `ztOISRateHelper`; `ztPiecewiseYieldCurve` on the
  helpers; `ztRelinkableHandleLinkTo` from the handle to the curve; then `ztYieldTSDiscount`, `ztYieldTSZeroRate` and
  `ztYieldTSForwardRate`. A curve from given nodes is `ztZeroCurve`, `ztDiscountCurve` or `ztFlatForward`.
- **A swap book and its risk** ([swaps.sheet](../../examples/swaps.sheet)): a curve as above; `ztDiscountingSwapEngine`;
  `ztSchedule` for each leg; `ztVanillaSwap` (or `ztMakeVanillaSwap` from a tenor, `ztOvernightIndexedSwap`, `ztFRA`);
  `ztIndexAddFixings` for the coupons already fixed; `ztInstrumentSetPricingEngine`; `ztInstrumentNPV`,
  `ztVanillaSwapFairRate`, `ztVanillaSwapFixedLegAnalysis` and `ztVanillaSwapFloatingLegAnalysis`; `ztBucketAnalysis` of
  the quotes against the trades; `rvGroup` and `rvObjectSave` to keep the book, `rvObjectLoad` to open it again.
- **Caps and swaptions** ([usd.sheet](../../examples/usd.sheet), [caps.sheet](../../examples/caps.sheet),
  [swaptions.sheet](../../examples/swaptions.sheet)): a curve and its index; for caps a flat
  `ztConstantOptionletVolatility`, or `ztCapFloorTermVolSurface`, `ztOptionletStripper1` and `ztStrippedOptionletAdapter`;
  `ztBlackCapFloorEngine`; `ztMakeCapFloor` or `ztCapFloor` on a leg; `ztInstrumentNPV`, `ztCapFloorAtmRate` and
  `ztCapFloorImpliedVolatility`. For swaptions a flat `ztConstantSwaptionVolatility`, or `ztSwaptionVTSMatrix` and
  `ztSwaptionVolCube1`; `ztBlackSwaptionEngine`; a swap index such as `ztLiborSwap`; `ztMakeSwaption`, or `ztSwaption` on a
  `ztVanillaSwap` and a `ztEuropeanExercise`; `ztInstrumentNPV` and `ztSwaptionImpliedVolatility`.
- **A bond** ([usd.sheet](../../examples/usd.sheet), [bonds.sheet](../../examples/bonds.sheet)): `ztSchedule` of its
  coupons; `ztFixedRateBond` (or `ztZeroCouponBond`, `ztFloatingRateBond`); `ztBondAccruedAmount`,
  `ztBondCleanPriceFromYield`, `ztBondYieldFromCleanPrice` and `ztBondDurationFromYield`; on a curve
  `ztBondCleanPriceFromYieldTermStructure` and `ztBondZSpreadFromCleanPrice`, or `ztBondEngine`,
  `ztInstrumentSetPricingEngine` and `ztBondCleanPrice`. A curve from bond prices is `ztBondHelper` for each, then
  `ztPiecewiseYieldCurve`.
- **An option** ([options.sheet](../../examples/options.sheet)): `ztBlackConstantVol` or `ztBlackVarianceSurface`;
  `ztGeneralizedBlackScholesProcess` with the spot, rates and volatility; `ztStrikedTypePayoff`; `ztEuropeanExercise` or
  `ztAmericanExercise`; `ztVanillaOption` (or `ztEuropeanOption`, `ztBarrierOption`, `ztDaAsianOption`); `ztPricingEngine` or
  `ztBinomialPricingEngine` with an engine code from [pricingengines](pricingengines.md); `ztInstrumentSetPricingEngine`;
  `ztInstrumentNPV`, `ztDelta`, `ztGamma` and `ztVega`.
- **A market model** ([marketmodel.sheet](../../examples/marketmodel.sheet)): `ztEvolutionDescription` of the rate times;
  `ztLMMCurveState` and `ztLMMCurveStateSetOnForwardRates`; `ztExponentialForwardCorrelation` and
  `ztCotSwapFromFwdCorrelation`; `ztPiecewiseConstantAbcdVariance` for each swap rate;
  `ztCTSMMCapletMaxHomogeneityCalibration` and `ztCTSMMCapletCalibrationCalibrate`; `ztPseudoRootFacade` and
  `ztCotSwapToFwdAdapter`; a product such as `ztMarketModelMultiStepRatchet`; `ztForwardRatePc` with
  `ztMTBrownianGeneratorFactory` and `ztMoneyMarketMeasure`; `ztAccountingEngine` and
  `ztAccountingEngineMultiplePathValues`.

## Categories

| category | for | functions | in Excel's function wizard under |
|---|---|---|---|
)";

/// What each category is for, on the index page. A category without a line here fails the build of the pages.
const std::map<std::string, std::string> purposes = {
    {"abcd", "fitting the abcd form (a + b t) e^(-c t) + d of a volatility to market volatilities"},
    {"accountingengines", "discounting the cash flows of a market-model product along simulated paths"},
    {"alphaform", "the alpha forms by which a caplet calibration shifts variance between periods"},
    {"assetswap", "asset swaps of a bond against a floating rate, and their fair spread and price"},
    {"bonds", "fixed, floating and zero-coupon bonds: prices, yields, accrual, duration, spreads"},
    {"browniangenerators", "the random numbers on which a market model's paths are drawn"},
    {"btp", "Italian government bonds (BTP, CCTEU) and the Rendistato index of their yields"},
    {"calendar", "holiday calendars: business days, adjusting and advancing dates, adding holidays"},
    {"capfloor", "caps and floors, from a leg or from a tenor: their rates, legs and implied volatility"},
    {"capletvolstructure", "cap volatility quotes, and the caplet volatilities stripped from them"},
    {"cmsmarket", "a market of CMS spreads, against which CMS pricers are calibrated"},
    {"cmsmarketcalibration", "calibrating a swaption cube's SABR parameters and mean reversion to a CMS market"},
    {"correlation", "correlations of forward and swap rates, and their estimation from historical curves"},
    {"couponvectors", "legs of fixed, Ibor, CMS, digital and range coupons, and the pricers of their coupons"},
    {"credit", "default curves from CDS quotes, and credit default swaps"},
    {"ctsmmcapletcalibration", "calibrating a coterminal swap market model to caplets and swaptions"},
    {"curvestate", "the state of a market model's curve: forward, coterminal and constant-maturity swap rates"},
    {"date", "dates: month ends, weekdays, IMM and ECB dates"},
    {"daycounter", "day counts and year fractions"},
    {"defaulttermstructures", "default probability curves"},
    {"driftcalculators", "the drifts of the rates of a market model"},
    {"evolutiondescription", "the rate times and steps of a market model, and its numeraires"},
    {"exercise", "the dates on which an option may be exercised: European, Bermudan, American"},
    {"fra", "forward rate agreements"},
    {"framework", "the repository of objects, groups, object files, enumerations, ranges and the log"},
    {"handles", "relinkable handles: linking them to another object, and asking where they point"},
    {"index", "interest-rate indexes (Libor, Euribor, overnight, swap indexes) and their fixings"},
    {"instruments", "what every instrument has: its value, its engine, its other results"},
    {"interpolation", "one- and two-dimensional interpolations: splines, and abcd and SABR forms fitted to points"},
    {"leg", "a leg's cash flows: their values, yields, durations and table; interest rates and their conversions"},
    {"marketmodelevolvers", "evolvers that move a market model's rates along a path"},
    {"marketmodels", "market models of forward rates: volatilities, covariances, adapters, Jacobians"},
    {"matrix", "matrix decompositions, square roots, and the normal distribution"},
    {"optimization", "minimisers, line searches and the criteria at which they stop"},
    {"options", "equity and FX options (vanilla, barrier, Asian, forward-start, with dividends) and their Greeks"},
    {"overnightindexedswap", "overnight indexed swaps: their legs, fair rate and spread"},
    {"payoffs", "payoffs of options and of ratchets"},
    {"piecewiseyieldcurve", "yield curves bootstrapped from rate helpers, and their nodes"},
    {"prices", "a mid price from bid, ask, last and close"},
    {"pricingengines", "engines that price instruments, chosen by code, and the Black and Bachelier formulas"},
    {"processes", "the Black-Scholes process of an equity or FX rate: spot, rates and volatility"},
    {"products", "the products that a market model prices by simulation"},
    {"quotes", "market quotes, simple or derived from others, and the risk of instruments to them by bucket"},
    {"randomsequencegenerator", "pseudo-random and low-discrepancy sequences"},
    {"rangeaccrual", "range accrual coupons and their pricers"},
    {"ratehelpers", "the instruments to which a curve is fitted: deposits, FRAs, futures, swaps, OIS, bonds"},
    {"schedule", "schedules of coupon dates"},
    {"sequencestatistics", "statistics of vectors of samples, such as the values of simulated paths"},
    {"settings", "the evaluation date and the other settings of the running add-in"},
    {"shortratemodels", "short-rate models (Hull-White, Vasicek) and the convexity of futures"},
    {"smilesection", "volatility smiles at one expiry: flat, interpolated, SABR"},
    {"statistics", "statistics of samples, and risk measures of a normal distribution"},
    {"swap", "swaps of any two legs, and CMS swaps"},
    {"swaption", "swaptions: on a swap, or from a swap index and an expiry, and their implied volatility"},
    {"swaptionvolstructure", "swaption volatilities: flat, a matrix of expiries and lengths, SABR cubes"},
    {"termstructures", "yield curves from nodes, flat, spread or implied, and what a curve answers"},
    {"timeseries", "series of values by date"},
    {"utilities", "the versions of the add-in and the library"},
    {"vanillaswap", "fixed-for-floating swaps: their legs, fair rate, fair spread and flow tables"},
    {"volatilities", "Black volatilities of an equity or FX rate: constant, surfaces, SABR; at-the-money curves"},
    {"volatilitymodels", "volatility models of a market model's rates"},
};

const std::string textsIntroduction = R"(# Accepted texts

The texts that arguments of registered kinds accept: enumerations, calendars, day counters, currencies, and the names under
which engines, payoffs, pricers and interpolations are built. They match in any case. Each list is read from the add-in's
registries, and the function named under it gives the same list in a cell.
)";

/// What the registry does not show of a list.
const std::map<std::string, const char*> textNotes = {
    {"class Zantor::Calendar", "Two to four of them also join, as in `JoinHolidays(TARGET, UK settlement)`, whose "
                               "holidays are those of any member, or `JoinBusinessDays(TARGET, UK settlement)`, whose "
                               "holidays are those of all."},
};

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string escaped(std::string_view text) {
    std::string result;
    for (const char c : text.substr(0, text.find_last_not_of(' ') + 1)) {
        if (std::string_view("\\|*<_[`").find(c) != std::string_view::npos)
            result += '\\';
        result += c;
    }
    return result;
}

/// In a table, even a code span must not hold a bare '|'.
std::string code(std::string_view text) {
    std::string result = "`";
    for (const char c : text)
        result += c == '|' ? std::string("\\|") : std::string(1, c);
    return result + "`";
}

/// A list of texts that arguments accept, as the registries hold it.
struct TextList {
    std::string key;
    std::vector<std::string> texts;
    const char* (*meaning)(std::string_view text) = nullptr;
    /// A text that the argument takes besides them, which the registry does not hold.
    const char* besides = nullptr;
    /// Where they stand, for the list's own page.
    std::string origin;

    /// "Calendar" for "class Zantor::Calendar"; a family's name as it stands.
    std::string title() const {
        const std::string name = key.substr(key.find(' ') == std::string::npos ? 0 : key.find(' ') + 1);
        return name.substr(name.find("::") == std::string::npos ? 0 : name.find("::") + 2);
    }
    /// As Markdown makes it of the heading.
    std::string anchor() const {
        std::string anchor;
        for (const char c : title())
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
                anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            else if (c == ' ')
                anchor += '-';
        return anchor;
    }
    bool isLong() const { return texts.size() > longList; }

    static constexpr std::size_t longList = 20;
};

/// The halves of pairs "first | second", each once, in their order.
std::vector<std::string> halves(const std::vector<std::string>& pairs, bool second) {
    std::vector<std::string> texts;
    for (const std::string& pair : pairs) {
        const std::size_t bar = pair.find(" | ");
        std::string half = second ? pair.substr(bar + 3) : pair.substr(0, bar);
        if (std::ranges::find(texts, half) == texts.end())
            texts.push_back(std::move(half));
    }
    return texts;
}

/// What the argument accepts, if that is registered.
std::optional<TextList> textsOf(const Argument& argument) {
    using enum Choices::Registry;
    if (!argument.choices)
        return std::nullopt;
    const Choices& choices = *argument.choices;
    const std::string key = choices.key();
    TextList list{key, {}, choices.meaning, choices.besides, {}};
    switch (choices.registry) {
    case Values:
        list.texts = Ravlin::EnumTypeRegistry::instance().getTypeElements(key);
        list.origin = "`rvEnumeratedType(\"" + key + "\")` lists them.";
        break;
    case Classes:
        list.texts = Ravlin::EnumClassRegistry::instance().getTypeElements(key);
        list.origin = "`rvEnumeratedClass(\"" + key + "\")` lists them.";
        break;
    case FirstsOfPairs:
    case SecondsOfPairs:
        const bool second = choices.registry == SecondsOfPairs;
        list.key += second ? " (second of a pair)" : " (first of a pair)";
        list.texts = halves(Ravlin::EnumPairRegistry::instance().getTypeElements(key), second);
        list.origin = std::string("The ") + (second ? "second" : "first") +
                      " halves of the pairs that `rvEnumeratedPair(\"" + key +
                      "\")` lists, as in `Discount | LogLinear`; every pair of them is accepted.";
        break;
    }
    return list;
}

/// The texts one after another, each with its meaning if it has one: in brackets, or after a colon on a line of its
/// own.
std::string listed(const TextList& list, bool byLines) {
    std::string text;
    for (const std::string& entry : list.texts) {
        text += (byLines ? "- " : text.empty() ? "" : ", ") + code(entry);
        if (const char* meaning = list.meaning ? list.meaning(entry) : nullptr)
            text += byLines ? ": " + escaped(meaning) + "\n" : " (" + escaped(meaning) + ")";
        else if (list.meaning)
            throw std::runtime_error("no meaning is given for " + entry + " of " + list.key);
    }
    return text;
}

std::string accepted(const TextList& list) {
    const std::string besides = list.besides ? std::string(", or ") + code(list.besides) : "";
    if (list.isLong())
        return " Accepts any of the " + std::to_string(list.texts.size()) + " texts of [" + list.title() +
               "](texts.md#" + list.anchor() + ")" + besides + ".";
    return " Accepts " + listed(list, false) + besides + ".";
}

using Lists = std::map<std::string, TextList>;

std::string describe(const WorksheetFunction& function, Lists& lists) {
    const Ravlin::Registration record = function.registration();
    const std::vector<std::string>& names = record.argumentNames;
    const bool isConstructor = Ravlin::concatenate(names, ",").ends_with("Permanent,Trigger,Overwrite");
    std::string signature, rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        signature += (i > 0 ? ", " : "") + names[i];
        const bool common = names[i] == "Trigger" || (isConstructor && (i == 0 || i + 3 >= names.size()));
        if (common)
            continue;
        const auto argument = std::ranges::find(
            function.arguments(), names[i], [](const Argument& declared) { return std::string_view(declared.name); });
        std::string meaning = escaped(record.argumentHelps.at(i));
        if (argument != function.arguments().end())
            if (const auto list = textsOf(*argument)) {
                meaning += meaning.ends_with('.') ? "" : ".";
                meaning += accepted(*list);
                lists.emplace(list->key, *list);
            }
        rows += "| `" + names[i] + "` | " + meaning + " |\n";
    }
    return "\n## " + std::string(function.name()) + "\n\n`" + function.name() + "(" + signature + ")`\n\n" +
           escaped(record.help) + "\n" + (rows.empty() ? "" : "\n| argument | meaning |\n|---|---|\n" + rows);
}

std::string textsPage(const Lists& lists) {
    std::map<std::string, const TextList*> byTitle;
    for (const auto& [key, list] : lists)
        if (!byTitle.emplace(list.title(), &list).second)
            throw std::runtime_error("two lists are called " + list.title());
    std::string page = notice + textsIntroduction;
    for (const auto& [title, list] : byTitle) {
        page += "\n## " + title + "\n\n" + list->origin;
        if (const auto note = textNotes.find(list->key); note != textNotes.end())
            page += " " + std::string(note->second);
        // With their meanings they stand one to a line.
        page += "\n\n" + listed(*list, list->meaning) + (list->meaning ? "" : "\n");
    }
    return page;
}

/// Every function that the text names in backquotes must exist, so that the paths by task stay true.
void requireFunctions(const std::string& text,
                      const std::map<std::string, std::vector<const WorksheetFunction*>>& functions) {
    std::set<std::string> known;
    for (const auto& [category, members] : functions)
        for (const WorksheetFunction* function : members)
            known.insert(function->name());
    for (std::size_t start = text.find('`'); start != std::string::npos; start = text.find('`', start + 1)) {
        const std::size_t end = text.find('`', start + 1);
        const std::string name = text.substr(start + 1, end - start - 1);
        if ((name.starts_with("zt") || name.starts_with("rv")) && !known.contains(name))
            throw std::runtime_error("docs/reference.cpp names a function that does not exist: " + name);
        start = end;
    }
}

Pages generate() {
    // The process-wide objects that the add-in builds when Excel opens it, and the tables of the registries.
    Zantor::Settings::instance();
    Ravlin::EnumTypeRegistry types;
    Ravlin::EnumClassRegistry classes;
    Ravlin::EnumPairRegistry pairs;
    ZantorAddin::initializeAddin();

    std::map<std::string, std::vector<const WorksheetFunction*>> functions;
    for (const WorksheetFunction* function : WorksheetFunction::all())
        if (!function->registration().hidden)
            functions[function->category().name == std::string_view("rv") ? "framework" : function->category().name]
                .push_back(function);

    Pages pages{{"README.md", notice + introduction}};
    Lists lists;
    for (const auto& [category, members] : functions) {
        std::string& page = pages[category + ".md"] = notice + "# " + category + "\n";
        for (const WorksheetFunction* function : members)
            page += describe(*function, lists);
        const auto purpose = purposes.find(category);
        if (purpose == purposes.end())
            throw std::runtime_error("say in docs/reference.cpp what the category " + category + " is for");
        pages["README.md"] += "| [" + category + "](" + category + ".md) | " + purpose->second + " | " +
                              std::to_string(members.size()) + " | " + members.front()->category().excelCategory +
                              " |\n";
    }
    pages["texts.md"] = textsPage(lists);
    requireFunctions(introduction, functions);
    return pages;
}

Pages existing() {
    Pages pages;
    if (exists(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            pages[entry.path().filename().string()] = contents(entry.path());
    return pages;
}

} // namespace

int main(int count, char* arguments[]) try {
    const Pages pages = generate();
    if (count > 1 && arguments[1] == std::string_view("--check")) {
        if (pages != existing())
            throw std::runtime_error("docs/functions is out of date: run scripts/docs");
        return 0;
    }
    remove_all(folder);
    create_directories(folder);
    for (const auto& [name, text] : pages)
        if (!(std::ofstream(folder / name, std::ios::binary) << text << std::flush))
            throw std::runtime_error("cannot write " + name);
} catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
}
