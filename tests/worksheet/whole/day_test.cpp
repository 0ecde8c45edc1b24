// A day at the desk, drawn at random from a seed: quotes move, under a calibrated cube too, objects are stored again
// from their cells or from others, over what cells or loads stored and with what was set on them, a group of pricers
// is stored again with other members, settings are typed, files are saved and loaded in any order, a load fails,
// Excel is started again and yesterday's book is loaded over today's, or the trades before their market; an object is
// stored under a name that holds another class and back, an engine or what an engine, pricer or group is built on is
// deleted and stored again, as are what plain objects are built on, with or without a link that names them, and two
// such at once, the trades as saved before anything was set on them are loaded over the book, an object's
// own cell is calculated again after a load, rate helpers are asked after a curve on them failed and another fitted
// them, also once stored again or as a quote and back, and a curve fitted on its own index through a handle is broken
// by a tenor that cannot be fitted and mended, a curve is entered on itself, and the evaluation date moves while
// something is gone. The handle is stored again from another cell on the other curve; a file of the handle is loaded
// once what its link stands on is deleted, with the handle deleted too (the load fails) or with that object in the
// file after the handle, and the curves it links to are stored as another class and back. A group is made on an object
// whose quote may be gone or of another class; a file of an engine and the quote beneath its curve, the engine first,
// is loaded once the quote is deleted; and the CMS leg as an older build saved it is loaded after its setter cell set
// other pricers. After every step each answer of the book must be that of the same book entered afresh in the cells of
// a new process, on the market, settings and fixings that the day has left.
//
// A failure prints the seed and the steps of its day. To walk one day again:
//
//     ZANTOR_DAY_SEED=17 ctest --preset release -R RandomDay --output-on-failure
//
// and ZANTOR_DAYS=N walks N days from the first seed.
//
// An object stored again from a cell over one that another cell or a load stored keeps what was set on it; stored
// from the cell that stored it last, it takes what Excel's setter cells that name that cell set anew. The link that a
// load gave a handle as its own is no setting but its construction, as its cell's argument, while the link that a
// setter gave it, which a file holds apart, is a setting as the others. Not walked: such
// a store when this process has no setter cell for one of its settings, which the object then loses, as a book
// entered afresh without that setter cell would.

#include "host/excel.hpp"
#include "tests/support/reload.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"
#include "tests/worksheet/whole/catalogue.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace Testing {

namespace {

using Values = std::vector<Value>;

const int today = serial(2014, 3, 13);
const Value act365 = "Actual/365 (Fixed)", act360 = "Actual/360";

/// An object's cell: its constructor and the arguments after `ObjectId`, up to `Permanent`.
struct Line {
    std::string id, function;
    Values arguments;
    /// The argument that a user changes when the market moves, if any; a quote's value.
    int moves = -1;
    /// Whether it goes to the trades file rather than the market file.
    bool trade = false;
    /// Deleted, and not stored again since.
    bool absent = false;
};

/// A setter's cell. Its key names the object and what is set on it, and a few alternatives stand ready.
struct Setting {
    std::string key, function, object;
    Values arguments; ///< After the object.
};

Values schedule(int from, int to, const char* tenor) {
    return {from, to, tenor, "TARGET", "Modified Following", "Modified Following"};
}

/// The book, in an order in which each object follows those that it names.
std::vector<Line> book() {
    const Value act365 = Testing::act365, act360 = Testing::act360;
    const Value cmsDates = column({today, serial(2015, 3, 13), serial(2019, 3, 13), serial(2024, 3, 13), 56321});
    const auto fourTimes = [](const Value& values) { return Host::stack({values, values, values, values}); };
    const Value guess = row({0.04, 0.5, 0.4, -0.1});
    std::vector<Line> lines = {
        // Rates.
        {"qd6m", "ztSimpleQuote", {0.012}, 0},
        {"qd1y", "ztSimpleQuote", {0.015}, 0},
        {"qd2y", "ztSimpleQuote", {0.019}, 0},
        {"qd10y", "ztSimpleQuote", {0.03}, 0},
        {"dep6m", "ztDepositRateHelper2", {"qd6m", "6M", 2, "TARGET", "Modified Following", true, act360}},
        {"dep1y", "ztDepositRateHelper2", {"qd1y", "1Y", 2, "TARGET", "Modified Following", true, act360}},
        {"dep2y", "ztDepositRateHelper2", {"qd2y", "2Y", 2, "TARGET", "Modified Following", true, act360}},
        {"dep10y", "ztDepositRateHelper2", {"qd10y", "10Y", 2, "TARGET", "Modified Following", true, act360}},
        {"disc", "ztPiecewiseYieldCurve", {0, "TARGET", column({"dep6m", "dep1y", "dep2y", "dep10y"}), act365}},
        {"qflat", "ztSimpleQuote", {0.025}, 0},
        {"flat", "ztFlatForward", {0, "TARGET", "qflat", act365}},
        {"qspread", "ztSimpleQuote", {0.001}, 0},
        {"eng", "ztDiscountingSwapEngine", {"disc"}},
        {"eng2", "ztDiscountingSwapEngine", {"flat"}},
        // Caps.
        {"qcapvol", "ztSimpleQuote", {0.25}, 0},
        {"capeng", "ztBlackCapFloorEngine2", {"flat", "qcapvol", 0, act365}},
        {"capeng2", "ztBlackCapFloorEngine2", {"disc", "qcapvol", 0, act365}},
        // Credit.
        {"qhaz", "ztSimpleQuote", {0.02}, 0},
        {"hz", "ztFlatHazardRate", {0, "TARGET", "qhaz", act365}},
        {"ceng", "ztMidPointCdsEngine", {"hz", 0.4, "disc"}},
        {"ceng2", "ztMidPointCdsEngine", {"hz", 0.4, "flat"}},
        // A share, whose cells hold numbers.
        {"bsvol", "ztBlackConstantVol", {today, "TARGET", 0.22, act365}, 2},
        {"share", "ztGeneralizedBlackScholesProcess", {"bsvol", 100, act365, today, 0.03, 0.015}, 1},
        {"oeng", "ztPricingEngine", {"AE", "share"}},
        {"oeng2", "ztBinomialPricingEngine", {"LR", "share", 51}},
        // The CMS market, calibrated, on curves of its own.
        {"qzero", "ztSimpleQuote", {0.02}, 0},
        {"zero", "ztFlatForward", {0, "TARGET", "qzero", act365}},
        {"cmsdisc", "ztDiscountCurve", {cmsDates, column({1, 0.998, 0.965, 0.85, 0.38}), act365}},
        {"flat3m", "ztFlatForward", {0, "TARGET", 0.02, act365, "Compounded", "Annual"}},
        {"eur3m", "ztEuribor", {"3M", "flat3m"}},
        {"swap1y", "ztEuriborSwap", {"IsdaFixA", "1Y", "zero", "cmsdisc"}},
        {"swap2y", "ztEuriborSwapIsdaFixA", {"2Y", "zero", "cmsdisc"}},
        {"atm",
         "ztSwaptionVTSMatrix",
         {"TARGET", "Modified Following", column({"1Y", "3Y"}), column({"2Y", "5Y"}),
          table({{0.30, 0.29}, {0.28, 0.27}}), act365}},
        {"criteria", "ztEndCriteria", {200, 20, 1e-8, 1e-8, 1e-8}},
        {"fitter", "ztLevenbergMarquardt", {1e-8, 1e-8, 1e-8}},
        {"cube",
         "ztSwaptionVolCube1",
         {"atm", column({"1Y", "3Y"}), column({"2Y", "5Y"}), column({-0.01, -0.005, 0, 0.01, 0.02}),
          table({{0.085, 0.03, 0, -0.024, -0.027},
                 {0.08, 0.029, 0, -0.023, -0.026},
                 {0.07, 0.026, 0, -0.022, -0.026},
                 {0.07, 0.025, 0, -0.02, -0.025}}),
          "swap2y", "swap1y", true, fourTimes(guess), column({false, true, false, false}), true, "criteria", 0.01,
          "fitter"}},
        {"cubeh", "ztRelinkableHandleSwaptionVolatilityStructure", {"cube"}},
        {"reversion", "ztSimpleQuote", {0.03}},
        {"cubepricer", "ztCmsCouponPricer", {"cubeh", "ConundrumByBlack", "ExactYield", "reversion"}},
        {"cmsmarket",
         "ztCmsMarket",
         {column({"1Y", "2Y"}), "swap2y", "eur3m", table({{0.001, 0.0012}, {0.0014, 0.0017}}), "cubepricer",
          "cmsdisc"}},
        {"cmc", "ztCmsMarketCalibration", {"cubeh", "cmsmarket", column({1, 1}), "OnSpread"}},
        {"fewsteps", "ztEndCriteria", {3, 2, 1e-4, 1e-4, 1e-4}},
        {"simplex", "ztSimplex", {0.05}},
        {"swvol", "ztConstantSwaptionVolatility", {0, "TARGET", "Following", 0.2, act365}},
        {"flatpricer", "ztCmsCouponPricer", {"swvol", "ConundrumByBlack", "Standard", "reversion"}},
        // Its members change: see `groupMembers`.
        {"pricers", "rvGroup", {column({"cubepricer"})}},
    };
    // What the trades name of the market, they name through a handle, an index or a setting.
    const std::vector<Line> trades = {
        {"h", "ztRelinkableHandleYieldTermStructure", {"disc"}},
        {"fs", "ztForwardSpreadedTermStructure", {"h", "qspread"}},
        // Two objects of one index name, on two curves: one set of fixings, which the cube's swap indexes hear too.
        {"ib", "ztEuribor", {"6M", "fs"}},
        {"ib2", "ztEuribor", {"6M", "flat"}},
        {"fixsch", "ztSchedule", schedule(serial(2013, 12, 16), serial(2018, 12, 17), "1Y")},
        {"floatsch", "ztSchedule", schedule(serial(2013, 12, 16), serial(2018, 12, 17), "6M")},
        {"swap", "ztVanillaSwap", {"Payer", 1e6, "fixsch", 0.02, "30/360 (Bond Basis)", "floatsch", "ib", 0, act360}},
        {"capsch", "ztSchedule", schedule(serial(2014, 1, 15), serial(2017, 1, 16), "6M")},
        {"capleg", "ztIborLeg", {"Following", 1e6, "capsch", 2, false, act360, omitted, 1, "ib2", 0}},
        {"cap", "ztCapFloor", {"Cap", "capleg", column({0.02})}},
        {"cdssch", "ztSchedule", schedule(serial(2014, 3, 20), serial(2019, 3, 20), "6M")},
        {"cds",
         "ztCreditDefaultSwap",
         {"Buyer", 1e7, 0.005, 0.01, "cdssch", "Following", act360, true, true, serial(2014, 3, 17),
          serial(2014, 3, 18)}},
        {"payoff", "ztStrikedTypePayoff", {"Vanilla", "Call", 105}},
        {"expiry", "ztEuropeanExercise", {serial(2015, 3, 13)}},
        {"option", "ztEuropeanOption", {"payoff", "expiry"}},
        {"cmssch", "ztSchedule", schedule(serial(2015, 3, 16), serial(2016, 9, 15), "6M")},
        {"cmsleg", "ztCmsLeg", {"Following", 1e6, "cmssch", 2, false, act360, omitted, 1, "swap2y", 0.001}},
    };
    for (Line line : trades) {
        line.trade = true;
        lines.push_back(std::move(line));
    }
    return lines;
}

/// The settings that the book starts with. The first alternative is the one set at first.
const std::vector<std::pair<Setting, std::vector<Values>>>& settingsOfTheBook() {
    static const std::vector<std::pair<Setting, std::vector<Values>>> settings = {
        {{"swapEngine", "ztInstrumentSetPricingEngine", "swap", {}}, {{"eng"}, {"eng2"}}},
        {{"handleLink", "ztRelinkableHandleLinkTo", "h", {}}, {{"disc"}, {"flat"}}},
        {{"capEngine", "ztInstrumentSetPricingEngine", "cap", {}}, {{"capeng"}, {"capeng2"}}},
        {{"cdsEngine", "ztInstrumentSetPricingEngine", "cds", {}}, {{"ceng"}, {"ceng2"}}},
        {{"optionEngine", "ztInstrumentSetPricingEngine", "option", {}}, {{"oeng"}, {"oeng2"}}},
        {{"cmsPricer", "ztLegSetCouponPricers", "cmsleg", {}}, {{"cubepricer"}, {"flatpricer"}, {"pricers"}}},
        {{"calibration", "ztCmsMarketCalibrationCompute", "cmc", {}},
         {{"fewsteps", "simplex", column({0.5, 0.03}), true}}},
    };
    return settings;
}

/// What the group of pricers may hold.
const Value groupMembers[] = {column({"cubepricer"}), column({"flatpricer"})};

/// What a day may delete: engines that instruments are set with, what engines, pricers and the group of pricers are
/// built on, and what plain objects are built on, which a link may name too (`qflat` under `flat`).
const char* const deletable[] = {"eng",  "eng2",       "capeng2", "ceng",  "ceng2", "oeng2",   "hz",
                                 "qhaz", "flatpricer", "swvol",   "bsvol", "qflat", "qspread", "qd2y"};

/// The days on which the swap's and the cap's first coupons fixed.
const int fixingDates[] = {serial(2013, 12, 13), serial(2014, 1, 14)};

/// What the user has left: every object's cell, every setting, and the fixings of six-month Euribor.
struct State {
    std::vector<Line> objects = book();
    std::map<std::string, Setting> settings;
    std::map<int, double> fixings;
    int date = today;

    State() {
        for (const auto& [setting, alternatives] : settingsOfTheBook()) {
            Setting made = setting;
            made.arguments = alternatives.front();
            settings[made.key] = made;
        }
        fixings = {{fixingDates[0], 0.0033}, {fixingDates[1], 0.0035}};
    }

    Line& object(const std::string& id) { return *std::ranges::find(objects, id, &Line::id); }

    /// Whether an object has been deleted, or holds another class than in the morning's book: then some objects of
    /// the book cannot be built, and their questions fail. Objects after the book's, as a spoiled file adds, are not
    /// of it.
    bool irregular() const {
        const std::vector<Line> morning = book();
        for (std::size_t i = 0; i < std::min(objects.size(), morning.size()); ++i)
            if (objects[i].absent || objects[i].function != morning[i].function)
                return true;
        return false;
    }

    /// A text that differs whenever the fresh book would.
    std::string key() const {
        std::ostringstream out;
        out.precision(17);
        for (const Line& line : objects) {
            out << line.id << (line.absent ? "!" : "") << ',' << line.function;
            for (const Value& argument : line.arguments)
                out << ',' << argument;
            out << ';';
        }
        for (const auto& [key, setting] : settings) {
            out << key;
            for (const Value& argument : setting.arguments)
                out << ',' << argument;
            out << ';';
        }
        for (const auto& [date, value] : fixings)
            out << date << '=' << value << ';';
        out << "on " << date;
        return std::move(out).str();
    }
};

/// What a saved file holds: its objects as they were, with their settings and, if it holds an index, the fixings.
struct File {
    std::string name;
    std::vector<std::string> ids;
    State saved;

    bool holds(const std::string& id) const { return std::ranges::find(ids, id) != ids.end(); }

    /// What a successful load with Overwrite leaves.
    void loadInto(State& state) const {
        for (const std::string& id : ids)
            state.object(id) = saved.objects[std::ranges::find(saved.objects, id, &Line::id) - saved.objects.begin()];
        for (const auto& [key, setting] : saved.settings)
            if (holds(setting.object))
                state.settings[key] = setting;
        // The file holds the link that the handle answered on and its other link apart: a load gives it back the link
        // that its cell gave it as its own, and sets again the link that a setter gave it, as the other settings; a
        // handle saved without one has none.
        if (holds("h") && !saved.settings.contains("handleLink"))
            state.settings.erase("handleLink");
        if (holds("ib") || holds("ib2"))
            for (const auto& [date, value] : saved.fixings)
                state.fixings[date] = value;
    }
};

/// The book's answers, as texts: numbers to all their digits.
using Answers = std::vector<std::string>;

const std::vector<std::pair<std::string, Values>>& questions() {
    static const std::vector<std::pair<std::string, Values>> asked = {
        {"ztYieldTSDiscount", {"disc", serial(2016, 3, 14)}},
        // Right after the curve that they follow was asked.
        {"ztRateHelperImpliedQuote", {"dep6m"}},
        {"ztRateHelperImpliedQuote", {"dep10y"}},
        {"ztYieldTSDiscount", {"h", serial(2016, 3, 14)}},
        {"ztHandleCurrentLink", {"h"}},
        {"ztYieldTSDiscount", {"fs", serial(2018, 3, 13)}},
        {"ztInstrumentNPV", {"swap"}},
        {"ztInstrumentNPV", {"cap"}},
        {"ztInstrumentNPV", {"cds"}},
        {"ztInstrumentNPV", {"option"}},
        {"ztSwaptionVTSVolatility2", {"cube", "2Y", "3Y", 0.03}},
        {"ztLegNPV", {"cmsleg", "cmsdisc"}},
        {"ztIndexFixing", {"ib2", fixingDates[0]}},
        {"ztIndexFixing", {"ib", fixingDates[1]}},
    };
    return asked;
}

std::string textOf(const Value& value) {
    if (value.isNumber()) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.17g", value.number());
        return digits;
    }
    std::ostringstream out;
    out << value;
    if (!value.message().empty())
        out << " " << value.message();
    return std::move(out).str();
}

/// Equal, both failures, or numbers within a relative 1e-10: a bootstrap or a fit may start from where it stopped
/// before.
bool agree(const std::string& found, const std::string& expected) {
    if (found == expected || (found.starts_with('#') && expected.starts_with('#')))
        return true;
    char* end = nullptr;
    const double x = std::strtod(found.c_str(), &end);
    if (*end != '\0' || found.empty())
        return false;
    const double y = std::strtod(expected.c_str(), &end);
    if (*end != '\0' || expected.empty())
        return false;
    return std::abs(x - y) <= 1e-10 * std::max({std::abs(x), std::abs(y), 1.0});
}

/// Runs `work` in a copy of this process and hands back what it wrote, so that the book here stays as it is.
std::string inCopy(const std::function<std::string()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe");
    std::fflush(nullptr);
    const pid_t copy = fork();
    if (copy < 0)
        throw std::runtime_error("no fork");
    if (copy == 0) {
        close(pipeEnds[0]);
        std::string result;
        try {
            result = "+" + work();
        } catch (const std::exception& e) {
            result = std::string("-") + e.what();
        }
        for (std::size_t written = 0; written < result.size();) {
            const ssize_t n = write(pipeEnds[1], result.data() + written, result.size() - written);
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
        close(pipeEnds[1]);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(copy, &status, 0);
    if (result.empty() || status != 0)
        throw std::runtime_error("the copy of the process died");
    if (result.front() == '-')
        throw std::runtime_error(result.substr(1));
    return result.substr(1);
}

class RandomDay : public WorksheetTest {
protected:
    RandomDay() { setDate(); }

    void setDate(int date = today) { ASSERT_FALSE(call("ztSettingsSetEvaluationDate", date).failed()); }

    /// Arguments for every position of the function, with Overwrite TRUE if asked.
    Values argumentsOf(const Line& line, bool overwrite) {
        const Host::Registration* function = excel().findFunction(line.function);
        if (!function)
            throw std::invalid_argument("no function " + line.function);
        const std::vector<std::string> names = function->argumentNames();
        Values arguments(names.size(), omitted);
        arguments[0] = line.id;
        std::ranges::copy(line.arguments, arguments.begin() + 1);
        if (overwrite)
            arguments[std::ranges::find(names, "Overwrite") - names.begin()] = true;
        return arguments;
    }

    Value store(const std::string& cell, const Line& line, bool overwrite) {
        return callFromWith(cell, line.function, argumentsOf(line, overwrite));
    }

    Value set(const Setting& setting) {
        Values arguments = setting.arguments;
        arguments.insert(arguments.begin(), setting.object);
        return callFromWith("set_" + setting.key, setting.function, arguments);
    }

    Value addFixings(const std::string& index, const std::map<int, double>& fixings) {
        std::vector<Value> dates, values;
        for (const auto& [date, value] : fixings) {
            dates.emplace_back(date);
            values.emplace_back(value);
        }
        return callFromVba("ztIndexAddFixings", index, column(dates), column(values), true);
    }

    /// Enters the whole book in cells: objects, settings and fixings. Throws at a cell that fails, unless the state
    /// is irregular, in which some must.
    void enterBook(const State& state) {
        const bool irregular = state.irregular();
        for (const Line& line : state.objects)
            if (const Value stored = line.absent ? Value(true) : store(line.id, line, false);
                stored.failed() && !irregular)
                throw std::runtime_error(line.id + " = " + textOf(stored));
        for (const auto& [key, setting] : state.settings)
            if (const Value made = set(setting); made.failed() && !irregular)
                throw std::runtime_error(key + " = " + textOf(made));
        // Both indexes hear the same fixings; one of them may stand on what is gone.
        Value added = addFixings("ib", state.fixings);
        if (added.failed() && irregular)
            added = addFixings("ib2", state.fixings);
        if (added.failed() && !irregular)
            throw std::runtime_error("fixings = " + textOf(added));
    }

    Answers answers() {
        Answers found;
        for (const auto& [function, arguments] : questions())
            found.push_back(textOf(callWith(function, arguments)));
        return found;
    }

    /// Those of the same book entered in a new process, which this one never sees.
    Answers freshAnswers(const State& state) {
        const std::string key = state.key();
        if (const auto known = fresh_.find(key); known != fresh_.end())
            return known->second;
        const bool irregular = state.irregular();
        const std::string written = inCopy([&] {
            restart();
            setDate(state.date);
            enterBook(state);
            std::string all;
            for (const std::string& answer : answers())
                all += answer + '\n';
            return all;
        });
        Answers found;
        std::istringstream lines(written);
        for (std::string answer; std::getline(lines, answer);) {
            // The book is sound: each of its questions has an answer.
            if (!irregular && (answer.empty() || answer.starts_with('#')))
                throw std::runtime_error("the fresh book answers " + answer);
            found.push_back(answer);
        }
        return fresh_[key] = found;
    }

    /// Saves the state's objects of the file in a new process, with the fixings of the state, and writes the text
    /// `spoiled` over the last occurrence of `replacing` in it.
    void saveInCopy(const State& state, const File& file, const std::string& replacing = {},
                    const std::string& spoiled = {}) {
        inCopy([&] {
            restart();
            setDate(state.date);
            enterBook(state);
            save(file);
            return std::string();
        });
        if (replacing.empty())
            return;
        std::string text = folder_.contents(file.name);
        const std::size_t at = text.rfind(replacing);
        if (at == std::string::npos)
            throw std::runtime_error("nothing to spoil in " + file.name);
        text.replace(at, replacing.size(), spoiled);
        folder_.write(file.name, text);
    }

    Value save(const File& file) {
        std::vector<Value> ids;
        for (const std::string& id : file.ids)
            ids.emplace_back(id);
        const Value saved = call("rvObjectSave", column(ids), folder_.file(file.name), true);
        if (saved.failed())
            throw std::runtime_error("the save of " + file.name + " failed: " + textOf(saved));
        return saved;
    }

    Value load(const std::string& cell, const std::string& pattern, bool overwrite) {
        return callFrom(cell, "rvObjectLoad", folder_.path(), pattern, false, overwrite);
    }

    std::map<std::string, Answers> fresh_;
    const ScratchFolder folder_;
};

/// The ids of the market's objects, or of the trades.
std::vector<std::string> idsOf(bool trades) {
    std::vector<std::string> ids;
    for (const Line& line : book())
        if (line.trade == trades)
            ids.push_back(line.id);
    return ids;
}

std::vector<int> seeds() {
    if (const char* one = std::getenv("ZANTOR_DAY_SEED"))
        return {std::atoi(one)};
    int days = sanitized ? 10 : 300;
    if (const char* count = std::getenv("ZANTOR_DAYS"))
        days = std::atoi(count);
    std::vector<int> all(static_cast<std::size_t>(days));
    for (int i = 0; i < days; ++i)
        all[static_cast<std::size_t>(i)] = i + 1;
    return all;
}

TEST_F(RandomDay, EveryStepAnswersAsTheSameBookEnteredAfresh) {
    constexpr int stepsPerDay = 14;
    int failedDays = 0;
    for (const int seed : seeds()) {
        std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
        const auto draw = [&random](int below) {
            return static_cast<int>(std::uniform_int_distribution<>(0, below - 1)(random));
        };
        const auto near = [&random](double value) {
            return value * std::uniform_real_distribution<>(0.8, 1.2)(random);
        };
        std::ostringstream steps;
        steps.precision(17);

        restart();
        setDate();
        fresh_.clear();
        State state;
        enterBook(state);
        // The morning's files of the book, which the day may save again.
        std::map<std::string, File> files;
        for (const bool trades : {false, true}) {
            const File file{trades ? "trades.xml" : "market.xml", idsOf(trades), state};
            save(file);
            files[file.name] = file;
        }
        // The setter cells of this process, as last typed, which Excel calculates again with the object that they
        // set. A load may have set the object otherwise since.
        std::map<std::string, Setting> setterCells = state.settings;
        // The cell or load that stored each object last, whose store again keeps nothing that was set on it.
        std::map<std::string, std::string> owners;
        for (const Line& line : state.objects)
            owners[line.id] = line.id;
        const auto ownedBy = [&owners](const std::vector<std::string>& ids, const std::string& cell) {
            for (const std::string& id : ids)
                owners[id] = cell;
        };
        std::set<std::string> storedByOwnCell;
        for (const Line& line : state.objects)
            storedByOwnCell.insert(line.id);
        // A deleted object's cell holds it no more: a load or another cell that stores it next stores it under a name
        // that no object held, and the cell calculated again then stores over it only with Overwrite TRUE.
        const auto deleted = [&storedByOwnCell](const std::string& id) { storedByOwnCell.erase(id); };
        int cells = 0;
        const auto otherCell = [&cells] { return "other" + std::to_string(++cells); };

        // Yesterday the market stood elsewhere, the settings were drawn anew, and one fixing differed.
        State yesterday;
        for (Line& line : yesterday.objects)
            if (line.moves >= 0)
                line.arguments[static_cast<std::size_t>(line.moves)] =
                    near(line.arguments[static_cast<std::size_t>(line.moves)].number());
        for (const auto& [setting, alternatives] : settingsOfTheBook())
            yesterday.settings[setting.key].arguments =
                alternatives[static_cast<std::size_t>(draw(static_cast<int>(alternatives.size())))];
        yesterday.fixings = {{fixingDates[0], 0.0031}};
        File yesterdaysBook{"yesterday.xml", idsOf(false), yesterday};
        for (const std::string& id : idsOf(true))
            yesterdaysBook.ids.push_back(id);
        saveInCopy(yesterday, yesterdaysBook);
        // The trades as saved before anything was set on them: a handle keeps the link that it was built with.
        State unset;
        unset.settings.clear();
        const File bare{"bare.xml", idsOf(true), unset};
        saveInCopy(unset, bare);

        const std::vector<std::string> quotes = [&] {
            std::vector<std::string> ids;
            for (const Line& line : state.objects)
                if (line.moves >= 0)
                    ids.push_back(line.id);
            return ids;
        }();
        const auto settingsOn = [&](const std::string& object) {
            std::vector<std::string> keys;
            for (const auto& [key, setting] : state.settings)
                if (setting.object == object)
                    keys.push_back(key);
            return keys;
        };
        const auto settingOf = [&](const std::string& object) {
            std::vector<std::string> keys;
            for (const auto& [key, setting] : setterCells)
                if (setting.object == object)
                    keys.push_back(key);
            return keys;
        };
        // The link that the handle answers on: a setter's, else its own.
        const auto handleLink = [&state] {
            const auto set = state.settings.find("handleLink");
            return set != state.settings.end() ? set->second.arguments.front() : state.object("h").arguments.front();
        };

        std::string failure;
        for (int step = 0; step < stepsPerDay && failure.empty(); ++step) {
            std::ostringstream said;
            said.precision(10);
            Value result;
            bool mustFail = false;
            const bool irregular = state.irregular();
            switch (draw(26)) {
            case 0: { // A quote or a number of the market moves.
                Line& line = state.object(quotes[static_cast<std::size_t>(draw(static_cast<int>(quotes.size())))]);
                if (line.absent ||
                    line.function != book()[static_cast<std::size_t>(&line - state.objects.data())].function)
                    continue;
                Value& moved = line.arguments[static_cast<std::size_t>(line.moves)];
                const Value unmoved = moved;
                moved = near(moved.number());
                if (line.function == "ztSimpleQuote" && draw(2) == 0) {
                    said << "ztSimpleQuoteSetValue(" << line.id << ", " << moved.number() << ")";
                    result = call("ztSimpleQuoteSetValue", line.id, moved);
                } else {
                    const std::string cell = otherCell();
                    said << cell << " = " << line.function << "(" << line.id << ", … " << moved.number()
                         << " …, Overwrite TRUE)";
                    result = store(cell, line, true);
                    if (!result.failed()) {
                        owners[line.id] = cell;
                    } else if (irregular) {
                        // What it is built on is gone: refused, as in a book entered afresh.
                        said << ", refused";
                        moved = unmoved;
                        result = Value(true);
                    }
                }
                break;
            }
            case 1: { // An object is stored again, unchanged, from its own cell or another. Over what another cell
                      // or a load stored it keeps what was set on it; from its own cell, Excel calculates again the
                      // setter cells that name it. Not while some of the book cannot be built, where a setter cell
                      // that fails leaves what was set before, and a book entered afresh has nothing set.
                if (irregular)
                    continue;
                const Line& line =
                    state.objects[static_cast<std::size_t>(draw(static_cast<int>(state.objects.size())))];
                const bool own = draw(2) == 0;
                // Its own cell, where it has stored in this process, is calculated again as it stands, which a load
                // or another cell may have replaced.
                const bool overwrite = !own || !storedByOwnCell.contains(line.id) || draw(2) == 0;
                const std::string cell = own ? line.id : otherCell();
                // Stored again by what stored it last, it loses a setting that no setter cell of this process makes:
                // see the note at the top.
                if (owners[line.id] == cell && std::ranges::any_of(settingsOn(line.id), [&](const std::string& key) {
                        return !setterCells.contains(key);
                    }))
                    continue;
                said << cell << " = " << line.function << "(" << line.id << ", …, Overwrite "
                     << (overwrite ? "TRUE" : "FALSE") << ")";
                result = store(cell, line, overwrite);
                if (result.failed())
                    break;
                owners[line.id] = cell;
                state.object(line.id).absent = false;
                if (own)
                    storedByOwnCell.insert(line.id);
                if (own)
                    for (const std::string& key : settingOf(line.id)) {
                        said << "; set_" << key;
                        state.settings[key] = setterCells[key];
                        if (const Value made = set(setterCells[key]); made.failed())
                            result = made;
                    }
                break;
            }
            case 2: { // A setting is typed; not while it may fail, as above.
                if (irregular)
                    continue;
                const auto& [setting, alternatives] =
                    settingsOfTheBook()[static_cast<std::size_t>(draw(static_cast<int>(settingsOfTheBook().size())))];
                Setting& made = state.settings.try_emplace(setting.key, setting).first->second;
                // Another than the last, where there is one.
                const auto last = std::ranges::find(alternatives, made.arguments);
                const int count = static_cast<int>(alternatives.size());
                made.arguments = alternatives[static_cast<std::size_t>(
                    last == alternatives.end() || count == 1
                        ? draw(count)
                        : (last - alternatives.begin() + 1 + draw(count - 1)) % count)];
                said << "set_" << setting.key << " = " << made.function << "(" << made.object << ", "
                     << made.arguments.front() << ")";
                result = set(made);
                setterCells[setting.key] = made;
                break;
            }
            case 3: { // A fixing is entered through either index object, which must be there.
                if (irregular)
                    continue;
                const int date = fixingDates[draw(2)];
                const double value = 0.003 + 0.0001 * draw(10);
                const char* index = draw(2) == 0 ? "ib" : "ib2";
                said << "ztIndexAddFixings(" << index << ", " << date << ", " << value << ", TRUE)";
                state.fixings[date] = value;
                result = addFixings(index, {{date, value}});
                break;
            }
            case 4: { // The market or the trades are saved, unless an object that they hold is gone.
                if (irregular)
                    continue;
                const bool trades = draw(2) == 0;
                const File file{trades ? "trades.xml" : "market.xml", idsOf(trades), state};
                said << "rvObjectSave(" << file.name << ")";
                result = save(file);
                files[file.name] = file;
                break;
            }
            case 5:
            case 6: { // A saved file is loaded over the book, with Overwrite; or without, which must fail and change
                      // nothing, for the book's own cells hold its objects.
                auto chosen = files.begin();
                std::advance(chosen, draw(static_cast<int>(files.size())));
                // The trades cannot be built on a market of which some is gone or changed class.
                if (irregular && chosen->first == "trades.xml")
                    continue;
                const bool overwrite = draw(4) != 0;
                said << "rvObjectLoad(" << chosen->first << ", Overwrite " << (overwrite ? "TRUE" : "FALSE") << ")";
                const std::string cell = otherCell();
                result = load(cell, chosen->first, overwrite);
                if (overwrite) {
                    chosen->second.loadInto(state);
                    ownedBy(chosen->second.ids, cell);
                } else {
                    mustFail = true;
                }
                break;
            }
            case 7: { // A load that fails at its last object, after it has replaced some of the market.
                if (irregular)
                    continue;
                State spoiled = state;
                for (const char* id : {"qflat", "qhaz", "qd1y"}) {
                    Value& value = spoiled.object(id).arguments[0];
                    value = near(value.number());
                }
                spoiled.objects.push_back({"spoiled", "ztFlatForward", {0, "TARGET", "qflat", "Actual/360"}});
                const File partial{
                    "partial.xml", {"qflat", "qhaz", "flat", "dep1y", "qd1y", "disc", "spoiled"}, spoiled};
                saveInCopy(spoiled, partial, "Actual/360", "NoSuchDayCounter");
                said << "rvObjectLoad(partial.xml, Overwrite TRUE), which fails at its last object";
                result = load(otherCell(), "partial\\.xml", true);
                mustFail = true;
                break;
            }
            case 8: { // Excel starts again and loads the book: market and trades, in turn or as one folder.
                restart();
                setDate();
                setterCells.clear();
                storedByOwnCell.clear();
                state = State();
                state.settings.clear();
                state.fixings.clear();
                // The trades before their market fail, for engines that are not there, and the market then loads
                // under them; the trades are loaded again over what that failed load stored of them.
                const int order = draw(3);
                said << "a new process loads "
                     << (order == 0   ? "market.xml and trades.xml as one folder"
                         : order == 1 ? "market.xml, then trades.xml"
                                      : "trades.xml, which fails, then market.xml and trades.xml with Overwrite TRUE");
                files["market.xml"].loadInto(state);
                files["trades.xml"].loadInto(state);
                if (order == 0) {
                    result = load("book", "(market|trades)\\.xml", false);
                    ownedBy(idsOf(false), "book");
                    ownedBy(idsOf(true), "book");
                } else {
                    if (order == 2) {
                        if (const Value early = load("trades", "trades\\.xml", false); !early.failed()) {
                            result = early;
                            mustFail = true;
                            break;
                        }
                    }
                    result = load("market", "market\\.xml", false);
                    if (!result.failed())
                        result = load("trades", "trades\\.xml", order == 2);
                    ownedBy(idsOf(false), "market");
                    ownedBy(idsOf(true), "trades");
                }
                break;
            }
            case 9: { // Yesterday's book is loaded over today's.
                said << "rvObjectLoad(yesterday.xml, Overwrite TRUE)";
                const std::string cell = otherCell();
                result = load(cell, "yesterday\\.xml", true);
                yesterdaysBook.loadInto(state);
                ownedBy(yesterdaysBook.ids, cell);
                break;
            }
            case 10: { // A market file loaded from the same cell again replaces what that cell loaded.
                said << "marketCell = rvObjectLoad(market.xml, Overwrite TRUE), twice";
                result = load("marketCell", "market\\.xml", true);
                if (!result.failed())
                    result = load("marketCell", "market\\.xml", true);
                files["market.xml"].loadInto(state);
                ownedBy(files["market.xml"].ids, "marketCell");
                break;
            }
            case 12: { // An object is stored from another cell under a name that holds another class, or back again.
                static const Line others[] = {
                    {"hz", "ztSimpleQuote", {0.02}},     {"qhaz", "ztFlatForward", {0, "TARGET", 0.02, act365}},
                    {"capeng", "ztSimpleQuote", {0.01}}, {"flat", "ztSimpleQuote", {0.01}},
                    {"disc", "ztSimpleQuote", {0.01}},
                };
                const Line& other = others[draw(static_cast<int>(std::size(others)))];
                Line& line = state.object(other.id);
                const Line before = line;
                if (line.function == other.function) {
                    const std::vector<Line> morning = book();
                    line = *std::ranges::find(morning, other.id, &Line::id);
                    line.trade = false;
                } else {
                    line = other;
                }
                const std::string cell = otherCell();
                said << cell << " = " << line.function << "(" << line.id << ", …, Overwrite TRUE)";
                result = store(cell, line, true);
                if (!result.failed()) {
                    owners[line.id] = cell;
                } else if (irregular) {
                    // What it is built on holds another class too: refused, as in a book entered afresh.
                    said << ", refused";
                    line = before;
                    result = Value(true);
                }
                break;
            }
            case 13: { // An engine that instruments are set with, what an engine, a pricer or the group of pricers
                       // is built on, or what plain objects are built on, with or without a setting or link that names
                       // them, is deleted; or, deleted, stored again from a new cell.
                Line& line = state.object(deletable[draw(std::size(deletable))]);
                if (line.absent) {
                    const std::string cell = otherCell();
                    said << cell << " = " << line.function << "(" << line.id << ", …), after its deletion";
                    line.absent = false;
                    const bool builtOnWhatIsGone = state.irregular();
                    result = store(cell, line, false);
                    if (!result.failed()) {
                        owners[line.id] = cell;
                    } else if (builtOnWhatIsGone) {
                        said << ", refused";
                        line.absent = true;
                        result = Value(true);
                    }
                    break;
                }
                said << "rvRepositoryDeleteObject(" << line.id << ")";
                result = call("rvRepositoryDeleteObject", line.id);
                line.absent = true;
                deleted(line.id);
                break;
            }
            case 14: { // The trades as saved before anything was set on them are loaded over the book.
                if (irregular)
                    continue;
                said << "rvObjectLoad(bare.xml, Overwrite TRUE)";
                const std::string cell = otherCell();
                result = load(cell, "bare\\.xml", true);
                bare.loadInto(state);
                ownedBy(bare.ids, cell);
                break;
            }
            case 15: { // A curve on the discount curve's helpers that cannot fit them fails at its first question;
                       // then a curve that fits them is built, and a helper asked before that curve has been answers
                       // on it, as the helper of a fresh book asked after its only curve. Or the curve that fits comes
                       // first, and the helper fails with the curve stored last, as in a fresh book that holds it.
                       // Both are then deleted.
                if (irregular)
                    continue;
                const Line& disc = state.object("disc");
                Line unfit{"unfit", disc.function, disc.arguments}, refit{"refit", disc.function, disc.arguments};
                unfit.arguments.resize(9, omitted);
                unfit.arguments[7] = "Discount";
                unfit.arguments[8] = "BackwardFlat";
                const int helper = draw(2);
                const bool unfitLast = draw(2) == 0;
                if (unfitLast)
                    said << "refit = ztPiecewiseYieldCurve(disc's helpers); ";
                said << "unfit = ztPiecewiseYieldCurve(disc's helpers, Discount, BackwardFlat), asked; ";
                if (!unfitLast)
                    said << "refit = ztPiecewiseYieldCurve(disc's helpers); ";
                said << "ztRateHelperImpliedQuote(" << (helper == 0 ? "dep6m" : "dep10y") << "); both deleted";
                if (unfitLast)
                    if (result = store("refit", refit, true); result.failed())
                        break;
                if (result = store("unfit", unfit, true); result.failed())
                    break;
                if (const Value asked = call("ztYieldTSDiscount", "unfit", serial(2016, 3, 14)); !asked.failed()) {
                    failure = "unfit fits its helpers: " + textOf(asked);
                    break;
                }
                if (!unfitLast)
                    if (result = store("refit", refit, true); result.failed())
                        break;
                // The helper stored again, from another cell or as a quote and back, is asked after the book's curve.
                if (const int again = draw(3); again > 0) {
                    const Line& asked = state.object(helper == 0 ? "dep6m" : "dep10y");
                    const std::string cell = otherCell();
                    said << "; " << cell << " = " << (again == 2 ? "ztSimpleQuote, then " : "") << asked.function << "("
                         << asked.id << ", …, Overwrite TRUE); ztYieldTSDiscount(disc)";
                    if (again == 2)
                        if (result = store(cell, {asked.id, "ztSimpleQuote", {0.01}}, true); result.failed())
                            break;
                    if (result = store(cell, asked, true); result.failed())
                        break;
                    owners[asked.id] = cell;
                    call("ztYieldTSDiscount", "disc", serial(2016, 3, 14));
                }
                const std::string found = textOf(call("ztRateHelperImpliedQuote", helper == 0 ? "dep6m" : "dep10y"));
                const std::string expected =
                    unfitLast ? "#NUM!" : freshAnswers(state)[static_cast<std::size_t>(1 + helper)];
                for (const char* id : {"unfit", "refit"})
                    if (result = call("rvRepositoryDeleteObject", id); result.failed())
                        break;
                if (!agree(found, expected))
                    failure = "\n    ztRateHelperImpliedQuote = " + found + " for a fresh book's " + expected;
                break;
            }
            case 16: { // A curve fitted to a FRA on an index that forecasts on a handle linked to that curve: the
                       // index typed with a tenor that cannot be fitted, then typed back, answers as before. A handle
                       // built linked to the flat curve answers on it meanwhile, as in a book entered afresh, where
                       // the setter cell fails. The loop is then deleted.
                if (irregular)
                    continue;
                const auto loopIndex = [](const char* tenor) -> Line {
                    return {"loopib", "ztEuribor", {tenor, "loophandle"}};
                };
                const bool builtOnFlat = draw(2) == 0;
                const std::vector<Line> loop = {
                    {"loophandle", "ztRelinkableHandleYieldTermStructure", {builtOnFlat ? Value("flat") : omitted}},
                    loopIndex("6M"),
                    {"loopfra", "ztFraRateHelper", {near(0.004), "1M", "loopib"}},
                    {"loopcurve", "ztPiecewiseYieldCurve", {0, "TARGET", column({"loopfra"}), act365}},
                };
                said << "a curve looped through a handle" << (builtOnFlat ? " built on flat" : "")
                     << " on its index; loopib = ztEuribor(200Y), asked, then 6M";
                const auto discount = [&](const char* curve = "loophandle") {
                    return textOf(call("ztYieldTSDiscount", curve, serial(2014, 6, 13)));
                };
                for (const Line& line : loop)
                    if (result = store(line.id, line, true); result.failed())
                        break;
                if (result.failed() ||
                    (result = callFrom("looplink", "ztRelinkableHandleLinkTo", "loophandle", "loopcurve")).failed())
                    break;
                const std::string before = discount();
                if (result = store("loopib", loopIndex("200Y"), true); result.failed())
                    break;
                if (const std::string broken = discount();
                    builtOnFlat ? broken != discount("flat") : broken.find("year 2214") == std::string::npos) {
                    failure = "\n    with a 200Y index the looped handle answers " + broken;
                    break;
                }
                if (result = store("loopib", loopIndex("6M"), true); result.failed())
                    break;
                if (const std::string after = discount(); after != before || after.starts_with('#'))
                    failure = "\n    the looped curve answers " + after + " for " + before + " before";
                for (const char* id : {"loopcurve", "loopfra", "loopib", "loophandle"})
                    if (result = call("rvRepositoryDeleteObject", id); result.failed())
                        break;
                break;
            }
            case 17: { // A curve's cell, or another, is entered on the curve itself: refused, and nothing changes.
                const Line& line = state.object("fs");
                if (line.absent)
                    continue;
                const bool own = draw(2) == 0;
                const std::string cell = own ? line.id : otherCell();
                said << cell << " = ztForwardSpreadedTermStructure(fs, fs, qspread"
                     << (own ? ")" : ", Overwrite TRUE)");
                result = store(cell, {"fs", "ztForwardSpreadedTermStructure", {"fs", "qspread"}}, !own);
                mustFail = true;
                break;
            }
            case 18: { // The evaluation date moves a day on, or back, whatever is gone.
                state.date = state.date == today ? today + 1 : today;
                said << "ztSettingsSetEvaluationDate(" << state.date << ")";
                result = call("ztSettingsSetEvaluationDate", state.date);
                break;
            }
            case 19: { // Two of what a day may delete are deleted in one call.
                Line& first = state.object(deletable[draw(std::size(deletable))]);
                Line& second = state.object(deletable[draw(std::size(deletable))]);
                if (&first == &second || first.absent || second.absent)
                    continue;
                said << "rvRepositoryDeleteObject({" << first.id << "; " << second.id << "})";
                result = call("rvRepositoryDeleteObject", column({first.id, second.id}));
                first.absent = second.absent = true;
                deleted(first.id);
                deleted(second.id);
                break;
            }
            case 11: { // The group of pricers is stored again from another cell, with the other members.
                if (irregular)
                    continue;
                Line& line = state.object("pricers");
                line.arguments[0] = line.arguments[0] == groupMembers[0] ? groupMembers[1] : groupMembers[0];
                const std::string cell = otherCell();
                said << cell << " = rvGroup(pricers, " << line.arguments[0] << ", Overwrite TRUE)";
                result = store(cell, line, true);
                if (!result.failed())
                    owners[line.id] = cell;
                break;
            }
            case 20: { // The handle is stored again from another cell on the other curve. It takes that cell's link
                       // over what it was built with or what a load linked it to, and keeps a link that a setter cell
                       // made, as in a book entered afresh, where that setter cell comes after it.
                Line& line = state.object("h");
                if (line.absent)
                    continue;
                const Line before = line;
                line.arguments = {line.arguments.front() == Value("disc") ? "flat" : "disc"};
                const std::string cell = otherCell();
                said << cell << " = ztRelinkableHandleYieldTermStructure(h, " << line.arguments.front()
                     << ", Overwrite TRUE)";
                result = store(cell, line, true);
                if (!result.failed()) {
                    owners[line.id] = cell;
                } else if (irregular) {
                    said << ", refused";
                    line = before;
                    result = Value(true);
                }
                break;
            }
            case 21:   // What the handle's link stands on and the handle are deleted, and a file of the handle alone
                       // is loaded: the file holds the link that the handle answered on, so the load fails naming what
                       // is gone, and keeps the handle, which stands on its own link as a cell's handle does; where
                       // that was only a setter's link, the handle answers on its own, as a book entered afresh whose
                       // setter cell fails.
            case 22: { // Or what its link stands on is deleted, and a file of the handle and that, the handle first,
                       // is loaded with Overwrite TRUE: the load brings it back, and the handle stands on its link.
                if (irregular)
                    continue;
                const bool alone = draw(2) == 0;
                const std::string base = handleLink() == Value("disc") ? "qd2y" : "qflat";
                const File file{"handle.xml",
                                alone ? std::vector<std::string>{"h"} : std::vector<std::string>{"h", base}, state};
                save(file);
                const std::string cell = otherCell();
                if (alone) {
                    said << "rvRepositoryDeleteObject({" << base << "; h}); " << cell
                         << " = rvObjectLoad(handle.xml with h), which fails";
                    result = call("rvRepositoryDeleteObject", column({base, "h"}));
                    state.object(base).absent = true;
                    deleted(base);
                    deleted("h");
                } else {
                    said << "rvRepositoryDeleteObject(" << base << "); " << cell
                         << " = rvObjectLoad(handle.xml with h, " << base << ", Overwrite TRUE)";
                    result = call("rvRepositoryDeleteObject", base);
                    deleted(base);
                }
                if (result.failed())
                    break;
                result = load(cell, "handle\\.xml", !alone);
                mustFail = alone;
                file.loadInto(state);
                ownedBy(file.ids, cell);
                break;
            }
            case 23: { // A group is made on an object on a quote that may be gone or hold another class: refused where
                       // a book entered afresh could not build that object, and deleted.
                const Line& hz = state.object("hz");
                const Line& qhaz = state.object("qhaz");
                const bool buildable = !hz.absent && (hz.function != "ztFlatHazardRate" ||
                                                      (!qhaz.absent && qhaz.function == "ztSimpleQuote"));
                said << "g2 = rvGroup(g2, {hz})" << (buildable ? ", then deleted" : ", refused");
                result = store(otherCell(), {"g2", "rvGroup", {column({"hz"})}}, true);
                mustFail = !buildable;
                if (!result.failed())
                    call("rvRepositoryDeleteObject", "g2");
                break;
            }
            case 24: { // What an engine's curve is built on is deleted, and a file of the engine and it, the engine
                       // first, is loaded with Overwrite TRUE: each item is built after what it stands on through the
                       // repository, and the load brings all back.
                if (irregular)
                    continue;
                const File file{"through.xml", {"eng2", "qflat"}, state};
                save(file);
                const std::string cell = otherCell();
                said << "rvRepositoryDeleteObject(qflat); " << cell
                     << " = rvObjectLoad(through.xml with eng2, qflat, Overwrite TRUE)";
                if (result = call("rvRepositoryDeleteObject", "qflat"); result.failed())
                    break;
                deleted("qflat");
                result = load(cell, "through\\.xml", true);
                file.loadInto(state);
                ownedBy(file.ids, cell);
                break;
            }
            case 25: { // The CMS leg as an older build saved it, which recorded its pricers by their identifiers, is
                       // loaded with Overwrite TRUE after its setter cell set others: the file's pricers are set.
                if (irregular)
                    continue;
                const Values pricers = state.settings.at("cmsPricer").arguments;
                if (pricers.front() == Value("pricers"))
                    continue;
                const File file{"oldleg.xml", {"cmsleg"}, state};
                save(file);
                folder_.write(file.name,
                              withPricersAsAnOlderBuildRecorded(folder_.contents(file.name), {pricers.front().text()}));
                Setting& made = state.settings.at("cmsPricer");
                made.arguments = {pricers.front() == Value("cubepricer") ? "flatpricer" : "cubepricer"};
                const std::string cell = otherCell();
                said << "set_cmsPricer = ztLegSetCouponPricers(cmsleg, " << made.arguments.front() << "); " << cell
                     << " = rvObjectLoad(oldleg.xml, an older build's with " << pricers.front() << ", Overwrite TRUE)";
                if (result = set(made); result.failed())
                    break;
                setterCells[made.key] = made;
                result = load(cell, "oldleg\\.xml", true);
                file.loadInto(state);
                ownedBy(file.ids, cell);
                break;
            }
            }
            steps << "  " << step + 1 << ". " << said.str() << "\n";
            if (result.failed() != mustFail) {
                failure = "the step " + std::string(mustFail ? "succeeded" : "failed") + ": " + textOf(result);
                break;
            }
            const Answers found = answers(), expected = freshAnswers(state);
            for (std::size_t i = 0; i < found.size(); ++i)
                if (!agree(found[i], expected[i])) {
                    std::ostringstream question;
                    question << questions()[i].first << "(";
                    for (const Value& argument : questions()[i].second)
                        question << (&argument == questions()[i].second.data() ? "" : ", ") << argument;
                    failure += "\n    " + question.str() + ") = " + found[i] + " for a fresh book's " + expected[i];
                }
        }
        if (!failure.empty()) {
            ++failedDays;
            ADD_FAILURE() << "the day of seed " << seed << " (ZANTOR_DAY_SEED=" << seed << "):\n"
                          << steps.str() << "  then " << failure;
        }
    }
    EXPECT_EQ(failedDays, 0);
}

} // namespace

} // namespace Testing
