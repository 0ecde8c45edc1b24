// Every argument of the catalogue is spoiled in the ways that its kind invites: left out, emptied, one element short,
// with a blank or an error value inside, an error value in its place whatever its kind, a date at either end of the
// span of dates, an object of another class, numbers that are no market's, counts and accuracies that no reader can
// use, periods that are no periods, a text for a number, another of the texts that its page offers, a group whose
// member is gone; actions only with the last. After each spoiled call the add-in has neither
// crashed nor hung, and it has either refused the call in the words of the reference pages, naming the argument and
// none of the program's own names, or taken it and answers every question of its object. The book answers as before.
// The same values written into a saved object are refused by the load, which names the file, the item and the argument.
// What is taken is judged by the argument's page: a number whose page says nothing of leaving it out must be given.
// A quote that an object reads may move to a value that the object's cell refuses: the book is saved and loads all
// the same, and its object answers as before once the quote moves back.
//
// Where the whole is too long, a fixed seed chooses the same sample every time.

#include "tests/support/functionpages.hpp"
#include "tests/worksheet/whole/ordeal.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

namespace Testing {

namespace {

using ::testing::PrintToString;
using Values = std::vector<Value>;

/// Known faults, by function and argument, with the points of the round that mend each: 1, a number left out that its
/// page gives no default is taken; 2, a blank inside a list is taken; 3, a book saved while a quote reads a value that
/// the object's cell refuses does not load; 4, a value that no reader can use is taken, or a question answers a date
/// of 0; 5, a refusal names no argument, or a load names no item or argument. They leave this list as they are mended,
/// and the test says so of each that no longer fails. A fault of one spoil only is known as "ztF(Argument) / spoil".
const std::map<std::string, std::string> knownFaults = {};

/// Every argument's row of the function pages, by function and argument, as a label "ztF(Argument)".
const std::map<std::string, ArgumentRow>& pageRows() {
    static const std::map<std::string, ArgumentRow> rows = [] {
        std::map<std::string, ArgumentRow> found;
        for (const ArgumentRow& row : argumentRows())
            found[row.function + "(" + row.argument + ")"] = row;
        return found;
    }();
    return rows;
}

/// Whether the page of a number says what leaving it out does; one that does not must be given.
bool mayBeLeftOut(const std::string& label) {
    const auto row = pageRows().find(label);
    return row == pageRows().end() || !row->second.takes.starts_with("a number") ||
           row->second.meaning.find("Omitted:") != std::string::npos;
}

/// Whether the page says that the argument may be a quote, or a list of them, whose values an object reads when it is
/// asked.
bool takesQuote(const std::string& label) {
    const auto row = pageRows().find(label);
    return row != pageRows().end() && (row->second.takes.starts_with("a number, or an object of class Quote") ||
                                       row->second.takes.starts_with("a list of numbers, or objects of class Quote"));
}

/// Of a long list of texts, such as the calendars, each of which works alike, only a few are tried.
constexpr std::size_t textsOfALongList = 3;

/// The texts other than `given` that the page of the argument offers: all of a list of its own, a few of one of the
/// pages' long lists.
std::vector<std::string> otherTexts(const std::string& label, const std::string& given, std::mt19937& random) {
    const auto row = pageRows().find(label);
    const std::optional<AcceptedTexts> offered = row == pageRows().end() ? std::nullopt : acceptedTexts(row->second);
    if (!offered)
        return {};
    std::vector<std::string> texts;
    std::ranges::copy_if(offered->texts, std::back_inserter(texts),
                         [&](const std::string& text) { return text != given; });
    if (row->second.meaning.find("Accepts any of the ") != std::string::npos) {
        std::ranges::shuffle(texts, random);
        texts.resize(std::min(texts.size(), textsOfALongList));
    }
    return texts;
}

/// What the sweep would take for a fault but is what the function is for, each by function and argument, spoil and
/// the start of what the sweep found ("taken: " for a value that it expects to be refused), with words that the
/// rest must hold.
struct SoundOutcome {
    const char* label;
    const char* spoil;
    const char* found;
    const char* saying = "";
};

const SoundOutcome soundOutcomesOf[] = {
    // A period that moves no date may be of any length.
    {"ztPeriodEquivalent(Period)", "a very long period", "taken: "},
    {"ztPeriodLessThan(Period1)", "a very long period", "taken: "},
    {"ztPeriodLessThan(Period2)", "a very long period", "taken: "},
    {"ztFrequencyFromPeriod(Period)", "a very long period", "taken: "},
    // Whether an object exists: FALSE for one that does not.
    {"rvObjectExists(ObjectID)", "an unknown object", "taken: {FALSE}"},
    // An object built of values alone has no precedents, nor has a group whose members are gone: an empty list,
    // which a cell shows as #N/A.
    {"rvObjectPrecedentIDs(ObjectID)", "an object of another class", "a refusal without a message: #N/A"},
    {"rvObjectPrecedentIDs(ObjectID)", "a group whose member is gone", "a refusal without a message: #N/A"},
    // Numeraire 0 is the first rate's, the default.
    {"ztAnnuity(NumeraireIndex)", "zero", "taken: "},
    // No iterations: the target projected onto the intersection, as its page says.
    {"ztSphereCylinderOptimizerClosest(MaxIter)", "zero", "taken: "},
    // The search reads no Epsilon.
    {"ztArmijoLineSearch(Epsilon)", "zero", "taken: "},
    // A zero epsilon never stops a search on that criterion: it runs to MaxIterations and answers its best point,
    // and Levenberg-Marquardt stops on its other tolerances. A zero Epsfcn steps forward differences by the machine
    // precision.
    {"ztEndCriteria(RootEpsilon)", "zero", "taken: "},
    {"ztEndCriteria(FunctionEpsilon)", "zero", "taken: "},
    {"ztEndCriteria(GradientNormEpsilon)", "zero", "taken: "},
    {"ztLevenbergMarquardt(Epsfcn)", "zero", "taken: "},
    // A zero tolerance asks for a correlation that is exactly symmetric, as the book's is.
    {"ztGetCovariance(Tolerance)", "zero", "taken: "},
    {"ztCovarianceDecomposition(Tolerance)", "zero", "taken: "},
    // Without a curve an index holds fixings and forecasts none.
    {"ztBMAIndex(YieldCurve)", "omitted", "taken, but its object does not answer ztIndexFixing", "null term structure"},
    {"ztEuriborSwapIsdaFixA(FwdCurve)", "omitted", "taken, but its object does not answer ztIndexFixing",
     "null term structure"},
    // Equal weights: the lowest of eight samples is the tenth percentile, and nothing lies below it.
    {"ztStatistics(Weights)", "an empty list",
     "taken, but its object does not answer ztStatisticsExpectedShortfall(\"probe\", 0.9, ) = #NUM! "
     "(ztStatisticsExpectedShortfall - no data below the target)"},
    // A seasoned instrument, which started a month ago, needs the fixing of that day.
    {"ztMakeCapFloor(ForwardStart)", "a negative period", "taken, but its object does not answer ztInstrumentNPV",
     "fixing for February 13th, 2014"},
    {"ztMakeCms(ForwardStart)", "a negative period", "taken, but its object does not answer ztInstrumentNPV",
     "fixing for February 13th, 2014"},
    // With c = 0 and b positive the function grows without bound, and the refusal says so.
    {"ztAbcdFunction(C)", "-0",
     "taken, but its object does not answer ztAbcdFunctionMaximumLocation(\"probe\", ) = #NUM! "
     "(ztAbcdFunctionMaximumLocation - maximum not available: with c = 0"},
    // A down-and-out whose barrier lies above the spot is knocked out.
    {"ztBarrierOption(Barrier)", "1e308",
     "taken, but its object does not answer ztInstrumentNPV(\"probe\", ) = "
     "#NUM! (ztInstrumentNPV - barrier touched)"},
    // A bond that pays 1e308, or nothing at redemption, has no yield at a price of 101.5, and the refusal names it.
    {"ztFixedRateBond(Coupons)", "1e308", "taken, but its object does not answer ztBondYieldFromCleanPrice",
     "argument 'CleanPrice': no yield found for 101.5"},
    {"ztFixedRateBond(Redemption)", "1e308", "taken, but its object does not answer ztBondYieldFromCleanPrice",
     "argument 'CleanPrice': no yield found for 101.5"},
    {"ztFixedRateBond(Redemption)", "-0", "taken, but its object does not answer ztBondYieldFromCleanPrice",
     "argument 'CleanPrice': no yield found for 101.5"},
    {"ztFixedRateBond(Redemption)", "a subnormal", "taken, but its object does not answer ztBondYieldFromCleanPrice",
     "argument 'CleanPrice': no yield found for 101.5"},
    {"ztFixedRateBond(Coupons)", "minus one", "taken, but its object does not answer ztBondYieldFromCleanPrice",
     "argument 'CleanPrice': no yield found for 101.5"},
    // A strike below minus the displacement of the book's engine is one that another engine prices.
    {"ztMakeCapFloor(Strike)", "minus one", "taken, but its object does not answer ztInstrumentNPV",
     "strike + displacement (-1 + 0.001) must be non-negative"},
    {"ztMakeSwaption(Strike)", "minus one", "taken, but its object does not answer ztInstrumentNPV",
     "strike + displacement (-1 + 0.001) must be non-negative"},
    // Without FloatingStrike the spreads are volatilities, and the book's are negative.
    {"ztSabrInterpolatedSmileSection(FloatingStrike)", "omitted", "a refusal that does not name FloatingStrike",
     "argument 'VolatilitySpreads': -0.024 is negative in element 4"},
    {"ztSabrInterpolatedSmileSection1(FloatingStrike)", "omitted", "a refusal that does not name FloatingStrike",
     "argument 'VolatilitySpreads'"},
    // Without settlement days a bond issued on the spot date settles today, before its issue: no trade then.
    {"ztCmsRateBond(SettlementDays)", "-0", "taken, but its object does not answer ztBondCleanPrice",
     "argument 'SettlementDate': non tradable at March 13th, 2014 (issue date being March 17th, 2014)"},
    {"ztCmsRateBond(SettlementDays)", "a subnormal", "taken, but its object does not answer ztBondCleanPrice",
     "argument 'SettlementDate': non tradable at March 13th, 2014 (issue date being March 17th, 2014)"},
    {"ztFloatingRateBond(SettlementDays)", "-0", "taken, but its object does not answer ztBondCleanPrice",
     "argument 'SettlementDate': non tradable at March 13th, 2014 (issue date being March 17th, 2014)"},
    {"ztFloatingRateBond(SettlementDays)", "a subnormal", "taken, but its object does not answer ztBondCleanPrice",
     "argument 'SettlementDate': non tradable at March 13th, 2014 (issue date being March 17th, 2014)"},
    // No bond is alive a century on: an empty list, which a cell shows as #N/A.
    {"ztBondAlive(RefDate)", "a date long after", "a refusal without a message: #N/A"},
    // The book's fixing type, IsdaFixAm, is one of dollars and yen: a Libor swap in another currency refuses it by
    // FixingType, from a cell and in a load alike.
    {"ztLiborSwap(Currency)", "another of its texts", "a refusal that does not name Currency",
     "argument 'FixingType': "},
    {"ztLiborSwap(Currency)", "another of its texts", "the load of ", "argument 'FixingType': "},
};

bool isSound(const std::string& label, const std::string& spoil, const std::string& found) {
    // #N/A stands for a value left out.
    const std::string as = spoil == "#N/A" ? "omitted" : spoil;
    return std::ranges::any_of(soundOutcomesOf, [&](const SoundOutcome& sound) {
        return label == sound.label && as == sound.spoil && found.starts_with(sound.found) &&
               found.find(sound.saying) != std::string::npos;
    });
}

/// What a setting with a value omitted does on purpose, so that the book is made again after it: SimpleQuoteSetValue
/// resets its quote and answers #N/A.
bool resets(const std::string& label, const std::string& spoil) {
    return label == "ztSimpleQuoteSetValue(Value)" && (spoil == "omitted" || spoil == "#N/A");
}

/// Words of the program, not of the pages. A text that the user typed may be quoted as typed, and none of the
/// spoiled values holds these.
const char* const internalTokens[] = {
    "class ",  "struct ", "std::", "Impl",  "Zantor::", "Ravlin::", "xlSpecial", "operTo",
    "boost::", "::",      "xMin_", "xMax_", "-nan",     "(nan",     " nan ",     "integrations bounds"};

/// The words of refusals before they named their argument as the pages do, with a quote left open.
const char* const oldWords[] = {"Error converting parameter", "' : '"};

/// Functions that take any cell, error values among them, and hand them on: only leaving a range out is tried, but for
/// those that report no message of their own, as they read the messages of others.
const std::set<std::string> takingAnyCell = {
    "rvFilter",           "rvPack", "rvRangeRetrieveError", "rvRemoveInvalidColumns", "rvRemoveInvalidRows",
    "rvRetrieveErrorImpl"};
const std::set<std::string> reportingNothing = {"rvRangeRetrieveError", "rvRetrieveErrorImpl"};

/// The outcomes that a question may rightly have for an object built of extreme but sound values, or built alone, as
/// a probe is: a rate helper that no curve has taken up implies no quote.
const char* const soundOutcomes[] = {"the result is not a finite number", "is past max curve time",
                                     "the helper is in no curve", "and extrapolation is not allowed"};

constexpr double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();

/// A spoiled value, with what it is in a few words, and whether every argument that it reaches must refuse it. Where
/// the value is sound in itself, only the words of a refusal are judged, not what an object built of it answers.
struct Spoil {
    const char* what;
    Value value;
    bool mustBeRefused;
    bool judgesAnswers = true;
};

/// A group that names an object which is no longer stored, as a saved group may: where it stands for its members, the
/// refusal names the argument as it would for the member itself.
constexpr const char* strayGroup = "strayGroup";
constexpr const char* strayMember = "strayMember";
const Spoil strayGroupSpoil{"a group whose member is gone", strayGroup, false, false};

bool isPeriod(const Value& value) {
    static const std::regex period("([0-9]+[DWMY])+");
    return value.isText() && std::regex_match(value.text(), period);
}

bool nameSays(const std::string& name, const char* pattern) {
    return std::regex_search(name, std::regex(pattern, std::regex::icase));
}

bool isTolerance(const std::string& name) {
    return nameSays(name, "accuracy|tolerance|epsilon|precision|^eps|relativeerror");
}

bool isCount(const std::string& name) {
    return nameSays(name, "steps$|iter|^num|count$|samples$|paths$|^size$|points$|grid");
}

/// A spread between two strikes, by which a digital is replicated.
bool isGap(const std::string& name) {
    return nameSays(name, "gap$");
}

/// A bond's price, which is positive.
bool isBondPrice(const std::string& name) {
    return nameSays(name, "^(clean|dirty)price$");
}

/// The value with its element `at` replaced, or none where it has no such element.
std::optional<Value> withElement(const Value& list, std::size_t at, Value element) {
    if (!list.isArray() || at >= list.size())
        return std::nullopt;
    Values elements = list.elements();
    elements[at] = std::move(element);
    return Value::array(std::move(elements), list.columns());
}

/// A yield at which every flow is worth nothing: an answer from it is refused or of the size of nothing.
constexpr double billion = 1e9;

/// What a number may be spoiled with. A zero and a negative number are spoils only of accuracies and counts, where
/// no reader can use them; elsewhere they may well mean something, and an object built of one must answer. The
/// quantiles of an inverse distribution at 0 and 1 are no numbers, and a question on a bond at a price of 0 or below
/// has no answer.
std::vector<Spoil> numberSpoils(const std::string& name, bool takesTexts, bool ofInverse, bool ofQuestion) {
    std::vector<Spoil> spoils = {
        {"NaN", nan, true},  {"infinity", infinity, true},   {"minus infinity", -infinity, true},
        {"-0", -0.0, false}, {"a subnormal", 5e-324, false}, {"1e308", 1e308, false}};
    if (isTolerance(name) || isCount(name) || isGap(name) || (ofQuestion && isBondPrice(name))) {
        spoils.push_back({"zero", 0, true});
        spoils.push_back({"negative", -1, true});
    } else {
        spoils.push_back({"minus one", -1, false});
    }
    if (isTolerance(name))
        spoils.push_back({"below any precision", 1e-17, false});
    if (isGap(name))
        spoils.push_back({"a gap below a strike's last digit", 1e-30, true});
    if (ofInverse && name == "Probability") {
        spoils.push_back({"a probability of 0", 0, true});
        spoils.push_back({"a probability of 1", 1, true});
    }
    if (nameSays(name, "^yield$"))
        spoils.push_back({"a yield of a billion", billion, false});
    if (takesTexts)
        spoils.push_back({"a text for a number", "abc", true});
    return spoils;
}

/// What a flag may be spoiled with: Excel makes a number TRUE, and passes no text or error value as a flag.
const std::vector<Spoil> flagSpoils = {
    {"a text for a flag", "abc", true}, {"an error value", Error::Div0, true}, {"a flag of 2", 2, false}};

/// Dates far from any of the book's, which a question answers by name or with a date.
const std::vector<Spoil> farDateSpoils = {{"a date long before", 36526, false}, {"a date long after", 73051, false}};

/// The ends of the span of dates, which a body may move past: a refusal names the argument that it moved.
const std::vector<Spoil> edgeDateSpoils = {{"the last date, 31 December 2199", 109574, false, false},
                                           {"the first date, 1 January 1901", 367, false, false}};

/// An error value, which every kind refuses by the argument's name, Excel itself where it passes none as a text.
const Spoil errorValueSpoil{"an error value", Error::Div0, true};

constexpr std::string_view negativePeriod = "a negative period";

const std::vector<Spoil> periodSpoils = {{"a bad period", "1X", true},
                                         {"a period without a count", "M", true},
                                         {"a period in pieces", "1.5Y", true},
                                         {negativePeriod.data(), "-1M", false},
                                         {"an empty period", "", false}};

/// Longer than the span of dates: no date moves by it.
const Spoil veryLongPeriod{"a very long period", "1000000Y", true, false};
/// Within the span of dates, but a move by it from any of the book's dates, or from the date that it is added to,
/// passes the last one: a refusal names the argument, wherever the body moves a date by it.
const Spoil periodPastTheDates{"a period past the last date", "298Y", false, false};

/// A spoiled call, and the argument that it spoils.
struct Trial {
    Call call;
    std::size_t argument;
    Spoil spoil;
    /// For the load: the text that stands in the saved object for the spoiled value; empty where there is none.
    std::string inFile;
    /// For a spoiled element of a list, its place.
    std::optional<std::size_t> element = std::nullopt;
};

std::string textInFile(const Value& value) {
    if (!value.isNumber())
        return value.isText() && !value.text().empty() ? value.text() : "";
    const double number = value.number();
    if (std::isnan(number))
        return "nan";
    if (std::isinf(number))
        return number > 0 ? "inf" : "-inf";
    std::ostringstream out;
    out.precision(17);
    out << number;
    return std::move(out).str();
}

class Sweep : public Ordeal {
protected:
    Sweep() {
        for (const Call& object : calls(Role::Object))
            objects_.push_back(object.subject());
        for (const Call& question : calls(Role::Answer))
            answers_.push_back(make(question));
    }

    static constexpr std::size_t spoilsPerArgument = sanitized ? 2 : 100;

    /// The spoils of an argument of the call, by its kind, of which the seed chooses a sample. Those that name an
    /// argument as the pages do or not, whatever else the call makes of them, draw a sample of their own from
    /// `wording`, so that they leave the sample of the others as it was.
    std::vector<Trial> trialsOf(const Call& valid, std::mt19937& random, std::mt19937& wording) const {
        std::vector<Trial> trials;
        const std::vector<std::string> names = valid.function->argumentNames();
        const std::string_view letters = valid.function->argumentLetters();
        const bool anyCell = takingAnyCell.contains(valid.function->name);
        for (std::size_t i = valid.role == Role::Object ? 1 : 0; i < names.size(); ++i) {
            if (names[i] == "Permanent" || names[i] == "Trigger" || names[i] == "Overwrite")
                continue;
            std::vector<Trial> all, ofWording;
            const std::string label = valid.function->name + "(" + names[i] + ")";
            bool wordingOnly = false;
            const auto add = [&](Spoil spoil, std::optional<std::size_t> element = std::nullopt) {
                // An action is no part of the book: of what it names, only a group whose member is gone is tried.
                if (valid.role == Role::Action && std::string_view(spoil.what) != strayGroupSpoil.what)
                    return;
                // Where infinity means something, such as an end of a distribution, a question may take it.
                if (valid.role == Role::Answer && spoil.value.isNumber() && std::isinf(spoil.value.number()))
                    spoil.mustBeRefused = false;
                Call spoiled = valid;
                spoiled.arguments[i] = spoil.value;
                const std::string inFile = textInFile(element ? spoil.value.at(*element) : spoil.value);
                (wordingOnly ? ofWording : all).push_back({std::move(spoiled), i, spoil, inFile, element});
            };
            // Spoils that only the words of a refusal judge.
            const auto addForWording = [&](Spoil spoil, std::optional<std::size_t> element = std::nullopt) {
                wordingOnly = true;
                add(std::move(spoil), element);
                wordingOnly = false;
            };
            const Value& value = valid.arguments[i];
            if (anyCell) {
                if (value != omitted && !reportingNothing.contains(valid.function->name))
                    addForWording({"omitted", omitted, true});
                // Of #N/A alone nothing valid is left, which a function that drops what is invalid says.
                if (valid.function->name.starts_with("rvRemoveInvalid"))
                    addForWording({"#N/A", Error::NA, true});
                std::ranges::move(ofWording, std::back_inserter(trials));
                continue;
            }
            const bool ofInverse = valid.function->help.find("inverse") != std::string::npos;
            const bool ofRateHelper = valid.function->name.find("RateHelper") != std::string::npos;
            if (letters[i] == 'L' || value.isBoolean()) {
                for (const Spoil& spoil : flagSpoils)
                    add(spoil);
            } else if (letters[i] == 'E' || letters[i] == 'N') {
                for (const Spoil& spoil : numberSpoils(names[i], false, ofInverse, valid.role == Role::Answer))
                    if (letters[i] == 'E' || std::isfinite(spoil.value.number()))
                        add(spoil);
            } else if (value.isArray()) {
                add({"an empty list", omitted, false});
                // A list may have to match another in length.
                if (value.size() > 1 && (value.rows() == 1 || value.columns() == 1)) {
                    Values shorter = value.elements();
                    shorter.pop_back();
                    const std::size_t columns = value.columns() > 1 ? value.columns() - 1 : 1;
                    add({"a list one shorter", Value::array(std::move(shorter), columns), false, false});
                }
                const std::size_t last = value.size() - 1;
                const bool numbers = value.at(last).isNumber();
                // A blank is refused by its place in a list of any kind, as an error value is, but in a list of
                // objects, which passes over it.
                const bool ofObjects = isObject(value.at(0));
                for (const Spoil& inside : std::vector<Spoil>{{"a blank inside", blank, !ofObjects},
                                                              {"an error value inside", Error::Div0, true},
                                                              {"#N/A inside", Error::NA, true}})
                    add({inside.what, *withElement(value, last, inside.value), inside.mustBeRefused}, last);
                if (numbers) {
                    add({"NaN inside", *withElement(value, last, nan), true}, last);
                    add({"a text for a number inside", *withElement(value, last, "abc"), true}, last);
                    // Numbers that the list may refuse by what they are, such as times that go back or discounts
                    // that are not positive: the refusal names the list.
                    addForWording({"minus one inside", *withElement(value, last, -1), false, false}, last);
                    addForWording({"1e308 inside", *withElement(value, last, 1e308), false, false}, last);
                }
                if (isObject(value.at(0))) {
                    add({"an object of another class inside", *withElement(value, 0, strangerTo(value.at(0))), false},
                        0);
                    add({strayGroupSpoil.what, *withElement(value, 0, strayGroup), false, false}, 0);
                }
                addForWording({"an error value for the list", Error::Div0, true});
                if (numbers && value.at(last).number() > 40000 && value.at(last).number() < 60000 &&
                    (valid.role == Role::Object || valid.role == Role::Answer))
                    for (const Spoil& edge : edgeDateSpoils)
                        addForWording({edge.what, *withElement(value, last, edge.value), false, false}, last);
            } else if (isPeriod(value)) {
                for (Spoil spoil : periodSpoils) {
                    // A rate helper's periods run forward from its start.
                    spoil.mustBeRefused = spoil.mustBeRefused || (ofRateHelper && spoil.what == negativePeriod);
                    add(spoil);
                }
                addForWording(veryLongPeriod);
                addForWording(periodPastTheDates);
                addForWording(errorValueSpoil);
            } else if (isObject(value)) {
                add({"an object of another class", strangerTo(value), false});
                add({"an unknown object", "NoSuchObject", true});
                add(strayGroupSpoil);
                addForWording(errorValueSpoil);
            } else if (value.isNumber() || value == omitted) {
                for (const Spoil& spoil : numberSpoils(names[i], true, ofInverse, valid.role == Role::Answer))
                    add(spoil);
                add({"an error value", Error::Div0, true});
                // A date may be given as a period from the evaluation date.
                if (value.isNumber() && value.number() > 40000 && value.number() < 60000) {
                    for (const Spoil& spoil : periodSpoils)
                        add(spoil);
                    addForWording(periodPastTheDates);
                    if (valid.role == Role::Object || valid.role == Role::Answer)
                        for (const Spoil& spoil : edgeDateSpoils)
                            addForWording(spoil);
                    if (valid.role == Role::Answer)
                        for (const Spoil& spoil : farDateSpoils)
                            add(spoil);
                }
            } else if (value.isText()) {
                add({"an empty text", "", false});
                addForWording(errorValueSpoil);
                for (const std::string& text : otherTexts(label, value.text(), random))
                    add({"another of its texts", text, false, false});
            }
            if (value != omitted && !value.isArray()) {
                add({"omitted", omitted, !mayBeLeftOut(label)});
                // #N/A stands for a value left out, as a blank does.
                if (letters[i] == 'P')
                    addForWording({"#N/A", Error::NA, !mayBeLeftOut(label)});
            }
            // A range where one value is due is refused by the argument's name, unless the argument loops over it.
            if (letters[i] == 'P' && (value.isNumber() || value.isText() || value.isBoolean()))
                addForWording({"a range for one value", Value::array({value, value}, 1), false, false});
            std::ranges::shuffle(all, random);
            all.resize(std::min(all.size(), spoilsPerArgument));
            std::ranges::move(all, std::back_inserter(trials));
            std::ranges::shuffle(ofWording, wording);
            ofWording.resize(std::min(ofWording.size(), spoilsPerArgument));
            std::ranges::move(ofWording, std::back_inserter(trials));
        }
        return trials;
    }

    bool isObject(const Value& value) const { return value.isText() && std::ranges::count(objects_, value.text()) > 0; }

    /// An object of the book that is not `object`, and most likely of another class.
    Value strangerTo(const Value& object) const {
        const std::size_t at = std::ranges::find(objects_, object.text()) - objects_.begin();
        return objects_[(at + objects_.size() / 2) % objects_.size()];
    }

    /// The questions that the catalogue puts to the object `id`, put to `other` instead.
    std::vector<Call> questionsOf(const std::string& id, const std::string& other) const {
        std::vector<Call> questions;
        for (Call question : calls(Role::Answer))
            if (question.isMember() && question.subject() == id) {
                question.arguments.front() = other;
                questions.push_back(std::move(question));
            }
        return questions;
    }

    /// Whether the book's own object fails the question, put to it with the same other arguments.
    bool bookFails(const Call& question) const {
        const std::vector<Call> questions = calls(Role::Answer);
        for (std::size_t i = 0; i < questions.size(); ++i)
            if (questions[i].function == question.function)
                return answers_[i].failed();
        return false;
    }

    /// What the book answers to the first question of the same function as `question`; null for a function that it
    /// does not ask.
    const Value* bookAnswerTo(const Call& question) const {
        const std::vector<Call> questions = calls(Role::Answer);
        for (std::size_t i = 0; i < questions.size(); ++i)
            if (questions[i].function == question.function)
                return &answers_[i];
        return nullptr;
    }

    /// Why a question's answer to a spoiled value is of no use, where its spoil says; empty when it is not: a date of
    /// 0 from a question that answers a date, or an amount that no flows worth nothing can make.
    std::string uselessAnswer(const Trial& trial, const Value& result) const {
        if (!result.isNumber())
            return {};
        const Value* book = bookAnswerTo(trial.call);
        const std::string_view what = trial.spoil.what;
        if (std::ranges::any_of(farDateSpoils, [&](const Spoil& spoil) { return what == spoil.what; }) &&
            nameSays(trial.call.function->name, "Date$|PeriodStart$|PeriodEnd$") && result.number() == 0 && book &&
            book->isNumber() && book->number() > 30000 && book->number() < 80000)
            return "a date of 0";
        if (what == "a yield of a billion" && std::abs(result.number()) > 1e30)
            return "an amount that flows worth nothing cannot make";
        return {};
    }

    /// Each answer to a question on the object `id` that is not what the book answered.
    std::string changedAnswers(const std::string& id) {
        std::ostringstream out;
        const std::vector<Call> questions = calls(Role::Answer);
        for (std::size_t i = 0; i < questions.size(); ++i)
            if (id.empty() || questions[i].mentions(id)) {
                const Value answer = timed(questions[i]);
                if (!(answer == answers_[i]) || answer.message() != answers_[i].message())
                    out << "\n  " << questions[i] << " was " << answers_[i] << ", is " << answer;
            }
        return std::move(out).str();
    }

    /// The message without the function's name before it, nor the pages' "of class X", which names a class as users
    /// know it, such as ImpliedTermStructure. A name that is one word is the pages'; the program's, such as one with
    /// a namespace, leaves its "::" behind.
    static std::string withoutClassNames(const std::string& message) {
        static const std::regex pagesWords(
            "^[a-zA-Z0-9]+ - |^[a-zA-Z0-9]+ was not called: |(of|Construct an object of) class [a-zA-Z0-9]*");
        return std::regex_replace(message, pagesWords, "");
    }

    /// Whether the message names the argument: as a word of its own, in any case, such as "Rho" in "rho (2) must lie
    /// in [-1, 1]".
    static bool names(const std::string& message, const std::string& argument) {
        return std::regex_search(message, std::regex("\\b" + argument + "\\b", std::regex::icase));
    }

    /// What is wrong with a refusal; empty when it is sound.
    static std::string complaintAbout(const Trial& trial, const Value& result) {
        const std::string& message = result.message();
        const std::string name = trial.call.function->argumentNames()[trial.argument];
        if (message.empty() || message == trial.call.function->name + " - ")
            return "a refusal without a message";
        for (const char* token : internalTokens)
            if (withoutClassNames(message).find(token) != std::string::npos)
                return std::string("a refusal that shows \"") + token + "\"";
        for (const char* words : oldWords)
            if (message.find(words) != std::string::npos)
                return std::string("a refusal in the old words \"") + words + "\"";
        if (!namesTheSpoil(trial, message, name))
            return "a refusal that does not name " + name;
        return {};
    }

    /// Whether the message names the argument `name` that the trial spoils; or, for a date at an end of the span that
    /// the body moves past it by a period or a count given besides, that argument and the date that it moved from.
    static bool namesTheSpoil(const Trial& trial, const std::string& message, const std::string& name) {
        static const std::regex movedFromEdge(
            "argument '[A-Za-z]+': .* from (December 31st, 2199|January 1st, 1901) reach");
        const bool fromEdge = std::ranges::any_of(
            edgeDateSpoils, [&](const Spoil& edge) { return std::string_view(trial.spoil.what) == edge.what; });
        return names(message, name) || (fromEdge && std::regex_search(message, movedFromEdge));
    }

    /// Why an object or setting that the add-in took is unsound: the first question on it that fails where the book's
    /// object answered it.
    std::string unansweredBy(const std::vector<Call>& questions) {
        for (const Call& question : questions) {
            if (bookFails(question))
                continue;
            const Value answer = timed(question);
            if (!answer.failed() || (answer.isError() && answer.error() == Error::NA && answer.message().empty()))
                continue;
            if (std::ranges::none_of(soundOutcomes, [&](const char* outcome) {
                    return answer.message().find(outcome) != std::string::npos;
                }))
                return PrintToString(question) + " = " + PrintToString(answer);
        }
        return {};
    }

    /// Reports a fault of the trial unless it is known, and notes it among those found.
    void report(const Trial& trial, const std::string& fault) {
        const std::string label = labelOf(trial);
        if (isSound(label, trial.spoil.what, fault)) {
            ++sound_;
            return;
        }
        found_.insert(label);
        found_.insert(label + " / " + trial.spoil.what);
        ++faults_;
        if (!knownFaults.contains(label) && !knownFaults.contains(label + " / " + trial.spoil.what))
            ADD_FAILURE() << label << ": " << trial.call << " (" << trial.spoil.what << "): " << fault;
    }

    static std::string labelOf(const Trial& trial) {
        return trial.call.function->name + "(" + trial.call.function->argumentNames()[trial.argument] + ")";
    }

    /// Whether the call was refused.
    bool run(const Trial& trial) {
        tried_.insert(labelOf(trial));
        tried_.insert(labelOf(trial) + " / " + trial.spoil.what);
        Call made = trial.call;
        const std::string subject = trial.call.subject();
        if (made.role == Role::Object) {
            made.arguments.front() = "probe";
            made.cell = Host::Area::cell(made.cell.top, 1);
        }
        announce(PrintToString(made));
        ++calls_;
        const bool stray = made.mentions(strayGroup);
        if (stray) {
            call("ztSimpleQuote", strayMember, 0.01, 0);
            call("rvGroup", strayGroup, strayMember);
            call("rvRepositoryDeleteObject", strayMember);
        }
        const Value result = timed(made);
        if (stray)
            call("rvRepositoryDeleteObject", strayGroup);
        if (resets(labelOf(trial), trial.spoil.what) && result.isError() && result.error() == Error::NA &&
            result.message().empty()) {
            ++accepted_;
            renewBook();
            return false;
        }
        if (result.failed()) {
            if (const std::string complaint = complaintAbout(trial, result); !complaint.empty())
                report(trial, complaint + ": " + PrintToString(result));
            else
                ++refused_;
            outcomes_[familyOf(trial)][trial.spoil.what][trial.call.function->name].insert(true);
            if (made.role != Role::Answer)
                if (const std::string changed = changedAnswers(subject); !changed.empty()) {
                    report(trial, "the refusal changed the book:" + changed);
                    renewBook();
                }
            return true;
        }
        outcomes_[familyOf(trial)][trial.spoil.what][trial.call.function->name].insert(false);
        std::string unanswered;
        const bool judged = !trial.spoil.mustBeRefused && trial.spoil.judgesAnswers;
        if (made.role == Role::Object && judged) {
            for (Call setting : calls(Role::Setting))
                if (setting.isMember() && setting.subject() == subject)
                    timed(setting.with(setting.function->argumentNames().front(), "probe"));
            unanswered = unansweredBy(questionsOf(subject, "probe"));
        } else if (made.role != Role::Answer && judged) {
            unanswered = unansweredBy(questionsOf(subject, subject));
        }
        const std::string useless = made.role == Role::Answer ? uselessAnswer(trial, result) : "";
        if (made.role == Role::Object)
            call("rvRepositoryDeleteObject", "probe");
        else if (made.role != Role::Answer)
            renewBook();
        if (trial.spoil.mustBeRefused)
            report(trial, "taken: " + PrintToString(result));
        else if (!unanswered.empty())
            report(trial, "taken, but its object does not answer " + unanswered);
        else if (!useless.empty())
            report(trial, "taken, but it answers " + PrintToString(result) + ", " + useless);
        else
            ++accepted_;
        return false;
    }

    /// The name without the number of a sibling.
    static std::string stemOf(std::string name) {
        while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
            name.pop_back();
        return name;
    }

    /// A function and its numbered siblings, such as ztVolatilitySpreads and ztVolatilitySpreads2, with the argument:
    /// they take or refuse the same spoiled value alike. A period stands for a date too, so that siblings that take
    /// one by a date and the other by a tenor are compared.
    static std::string familyOf(const Trial& trial) {
        const std::string name = stemOf(trial.call.function->name);
        const bool period = std::ranges::any_of(
            periodSpoils, [&](const Spoil& spoil) { return std::string_view(spoil.what) == trial.spoil.what; });
        return name + "(" + (period ? "a date or tenor" : trial.call.function->argumentNames()[trial.argument]) + ")";
    }

    /// The saved object with the spoiled value in the place of the argument's: a plain field, a value that may be a
    /// quote, or an element of a list of either; none where the file holds no such place.
    static std::optional<std::string> spoiledFile(std::string xml, const std::string& name, const Trial& trial) {
        std::smatch match;
        if (!std::regex_search(xml, match, std::regex("<" + name + "( [^>]*)?>")))
            return std::nullopt;
        const std::size_t start = match.position() + match.length(), end = xml.find("</" + name + ">", start);
        if (end == std::string::npos)
            return std::nullopt;
        // A list, and a value that may be a list, such as a single jump, hold items; only a list of single values,
        // whose elements are the field's own items, is spoiled.
        std::size_t from = start, to = end;
        if (const std::size_t count = xml.find("<count>", start); count < end) {
            if (xml.find("<count>", count + 1) < end)
                return std::nullopt;
            for (std::size_t item = 0; item <= trial.element.value_or(0); ++item)
                if ((from = xml.find("<item>", from)) > end)
                    return std::nullopt;
                else
                    from += std::string_view("<item>").size();
            to = xml.find("</item>", from);
        } else if (trial.element) {
            return std::nullopt;
        }
        const std::string place = xml.substr(from, to - from);
        if (place.find("<which>") != std::string::npos) {
            // A value that may be a quote: a number, or the identifier of one, which is an object's and no spoiled
            // number.
            if (!(trial.element ? trial.spoil.value.at(*trial.element) : trial.spoil.value).isNumber())
                return std::nullopt;
            xml.replace(from, to - from,
                        "<which>4</which><value>" + trial.inFile + "</value>" +
                            place.substr(place.rfind("</value>") + std::string_view("</value>").size()));
        } else if (place.empty() || place.find('<') != std::string::npos) {
            return std::nullopt;
        } else {
            xml.replace(from, to - from, trial.inFile);
        }
        return xml;
    }

    /// Saves the object, writes the spoiled value in the place of the argument's and loads it over the book.
    void load(const Trial& trial) {
        const std::string name = trial.call.function->argumentNames()[trial.argument];
        const std::string id = trial.call.subject();
        const Value saved = call("rvObjectSave", id, "object.xml", true);
        if (saved.failed())
            return;
        const std::optional<std::string> xml = spoiledFile(readFile("object.xml"), name, trial);
        if (!xml)
            return;
        std::ofstream("object.xml", std::ios::binary | std::ios::trunc) << *xml;

        announce("the load of " + PrintToString(trial.call));
        ++loads_;
        Call load = find("rvObjectLoad");
        load.arguments = {".", "object\\.xml", false, true};
        const Value result = timed(load);
        const std::string label = labelOf(trial);
        tried_.insert(label);
        const std::string& message = result.message();
        if (!result.failed()) {
            report(trial, "the load took " + trial.inFile);
        } else if (message.find("object.xml") == std::string::npos || message.find("item 0") == std::string::npos ||
                   !namesTheSpoil(trial, message, name)) {
            report(trial, "the load of " + trial.inFile + " refused " + message);
        } else if (std::ranges::any_of(internalTokens, [&](const char* token) {
                       return withoutClassNames(message).find(token) != std::string::npos;
                   })) {
            report(trial, "the load of " + trial.inFile + " refused " + message);
        }
        if (const std::string changed = changedAnswers(id); !changed.empty()) {
            report(trial, "the load changed the book:" + changed);
            renewBook();
        }
    }

    /// Moves each quote that the object `valid` reads to a value that the object's cell refuses, saves the book and
    /// loads it into an empty repository: every object comes back, and the object answers as before once the quote is
    /// back where it was. In a list, the first of its quotes that can be moved so.
    void moveQuotes(const Call& valid) {
        const std::vector<std::string> names = valid.function->argumentNames();
        for (std::size_t i = 1; i < names.size(); ++i) {
            const std::string label = valid.function->name + "(" + names[i] + ")";
            const Value& argument = valid.arguments[i];
            if (!takesQuote(label))
                continue;
            if (isObject(argument)) {
                moveQuote(valid, i, argument, [](double value) { return Value(value); });
                continue;
            }
            if (!argument.isArray())
                continue;
            for (std::size_t k = 0; k < argument.size(); ++k)
                if (isObject(argument.at(k)) && moveQuote(valid, i, argument.at(k), [&](double value) {
                        std::vector<Value> elements = argument.elements();
                        elements[k] = value;
                        return Value::array(std::move(elements), argument.columns());
                    }))
                    break;
        }
    }

    /// Moves `quote`, of the argument `i` of `valid`, to the first value that the cell refuses in its place, which
    /// `placed` gives the argument, then saves and loads the book; false where the cell refuses none.
    bool moveQuote(const Call& valid, std::size_t i, const Value& quote, const std::function<Value(double)>& placed) {
        const std::string name = valid.function->argumentNames()[i];
        const Value before = call("ztQuoteValue", quote);
        if (before.failed() || !before.isNumber())
            return false;
        std::optional<double> unusable;
        for (const double candidate : {-0.2, -1.0, 0.0, 1e308}) {
            Call probe = valid.with(name, placed(candidate));
            probe.arguments.front() = "probe";
            probe.cell = Host::Area::cell(probe.cell.top, 1);
            const Value result = timed(probe);
            call("rvRepositoryDeleteObject", "probe");
            if (result.failed() && Sweep::names(result.message(), name)) {
                unusable = candidate;
                break;
            }
        }
        if (!unusable || call("ztSimpleQuoteSetValue", quote, *unusable).failed())
            return false;
        const std::string label = valid.function->name + "(" + name + ")";
        const Trial trial{valid, i, {"a quote moved to a value that the cell refuses", *unusable, false}, ""};
        announce("the book saved with " + quote.text() + " at " + textInFile(*unusable));
        tried_.insert(label);
        ++quoteMoves_;
        Values ids;
        for (const std::string& id : objects_)
            ids.push_back(id);
        call("rvObjectSave", Value::array(ids, 1), "book.xml", true);
        call("rvRepositoryDeleteAllObjects", true);
        Call load = find("rvObjectLoad");
        load.arguments = {".", "book\\.xml", false, true};
        if (const Value loaded = timed(load); loaded.failed()) {
            report(trial, "the book saved with " + quote.text() + " at " + textInFile(*unusable) +
                              " does not load: " + loaded.message());
        } else {
            call("ztSimpleQuoteSetValue", quote, before);
            if (const std::string changed = changedAnswers(valid.subject()); !changed.empty())
                report(trial, "after the load and the quote's return:" + changed);
        }
        renewBook();
        return true;
    }

    /// Siblings that take a period that another always refuses, where one reads a tenor and the other a date. Other
    /// arguments of siblings may rightly differ, as in what an omitted one stands for.
    void compareSiblings() {
        for (const auto& [family, spoils] : outcomes_)
            if (family.ends_with("(a date or tenor)"))
                for (const auto& [what, byFunction] : spoils) {
                    std::set<std::string> taking, refusing;
                    for (const auto& [function, refusals] : byFunction)
                        if (refusals.size() == 1)
                            (*refusals.begin() ? refusing : taking).insert(function);
                    if (!taking.empty() && !refusing.empty() && !knownFaults.contains(family))
                        ADD_FAILURE() << family << ": " << *taking.begin() << " takes " << what << ", "
                                      << *refusing.begin() << " refuses it";
                }
    }

    /// Only where every spoil is tried: a sample may well miss the one that fails.
    void checkKnownFaults() {
        if (sanitized)
            return;
        for (const auto& [label, point] : knownFaults)
            EXPECT_TRUE(!tried_.contains(label) || found_.contains(label))
                << label << " is mended: remove it from the known faults";
    }

    std::vector<std::string> objects_;
    Values answers_;
    std::set<std::string> tried_, found_;
    /// By family and spoil, whether each function refused it.
    std::map<std::string, std::map<std::string, std::map<std::string, std::set<bool>>>> outcomes_;
    std::size_t calls_ = 0, refused_ = 0, accepted_ = 0, sound_ = 0, faults_ = 0, loads_ = 0, quoteMoves_ = 0;
};

TEST_P(Sweep, SpoiledArgumentsAreRefusedByNameOrAnswered) {
    isolate([&] {
        std::mt19937 random(20260101 + GetParam()), wording(20270101 + GetParam());
        std::vector<Trial> loads;
        for (const Role role : {Role::Answer, Role::Object, Role::Setting, Role::UnsavedSetting, Role::Action})
            for (const Call& valid : calls(role))
                if (std::hash<std::string>()(stemOf(valid.function->name)) % shares == std::size_t(GetParam()))
                    for (const Trial& trial : trialsOf(valid, random, wording)) {
                        const bool refused = run(trial);
                        // A file holds a flag as 1 or 0, which another number is not.
                        const bool flagInFile = std::string_view(trial.spoil.what) == "a flag of 2";
                        // An identifier in a file may name what another file holds: the load says what it lacks.
                        const bool namesElsewhere = std::string(trial.spoil.what) == "an unknown object" ||
                                                    trial.spoil.what == strayGroupSpoil.what;
                        if (role == Role::Object && (refused || flagInFile) && !trial.inFile.empty() && !namesElsewhere)
                            loads.push_back(trial);
                    }
        for (const Trial& trial : loads)
            load(trial);
        for (const Call& valid : calls(Role::Object))
            if (std::hash<std::string>()(stemOf(valid.function->name)) % shares == std::size_t(GetParam()))
                moveQuotes(valid);
        compareSiblings();
        checkKnownFaults();
        if (const std::string changed = changedAnswers(""); !changed.empty())
            ADD_FAILURE() << "the book's answers changed:" << changed;
        std::cout << "share " << GetParam() << ": " << calls_ << " calls, " << refused_
                  << " refused naming the argument, " << accepted_ << " taken and answered, " << sound_
                  << " sound by their purpose, " << loads_ << " spoiled loads, " << quoteMoves_
                  << " books saved with a quote moved, " << faults_ << " faults\n";
    });
}

INSTANTIATE_TEST_SUITE_P(Share, Sweep, ::testing::Range(0, Ordeal::shares));

} // namespace

} // namespace Testing
