// The ordinary books whose instructions the project records in benchmarks/books.counts: each is built from its cells
// as a desk builds it, and its counted parts are what a desk pays every day, the first valuation and the moves. See
// docs/speed.md for the rule that holds them, and `scripts/speed books` for the command that counts them.

#include "benchmarks/countedbooks.hpp"

#include "host/excel.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

bool CountedParts::counted(const std::string& name, const std::function<bool()>& work) {
    if (!fromZero(work))
        return false;
    std::fprintf(out_, "%s\n", name.c_str());
    return true;
}

bool CountedParts::fromZero(const std::function<bool()>& work) {
    return work();
}

namespace {

using Host::Value;

constexpr double today = 41711; // Thursday 13 March 2014

/// An open add-in with the evaluation date set, and the cells of a book: those entered once while it is built, which
/// must all answer, and those prepared to be calculated again.
class Sheet {
public:
    Sheet() : excel_(ZANTOR_ADDIN_PATH) {
        built_ = excel_.open();
        enter(0, 0, "ztSettingsSetEvaluationDate", {today});
    }

    /// Calculates a cell, in `column` at `row`, once.
    void enter(int row, int column, const std::string& function, const std::vector<Value>& arguments) {
        if (!built_)
            return;
        const Value answer = excel_.call(Host::Area::cell(row, column), function, arguments);
        if (answer.isError()) {
            std::cerr << function << " in row " << row << ", column " << column << ": " << answer.message() << '\n';
            built_ = false;
        }
    }

    Host::PreparedCall prepare(int row, int column, const std::string& function,
                               const std::vector<Value>& arguments) const {
        return excel_.prepare(Host::Area::cell(row, column), function, arguments);
    }

    /// Calculates the prepared cells again, in order: false at the first that fails, saying which.
    bool run(const std::vector<Host::PreparedCall>& cells) {
        for (const auto& cell : cells)
            if (!run(cell))
                return false;
        return true;
    }
    bool run(const Host::PreparedCall& cell) {
        if (!excel_.repeat(cell).isError())
            return true;
        std::cerr << cell.function().name << " failed in a cell of the book\n";
        return false;
    }

    /// Whether every cell entered so far answered.
    bool built() const { return built_; }

private:
    Host::Excel excel_;
    bool built_ = false;
};

/// The arguments of a cell: the identifiers that it names first, then the terms.
std::vector<Value> withIds(const std::vector<std::string>& ids, const std::vector<Value>& terms) {
    std::vector<Value> arguments(ids.begin(), ids.end());
    arguments.insert(arguments.end(), terms.begin(), terms.end());
    return arguments;
}

std::string numbered(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

/// The moves of the evaluation date: the setting's cell a day on, `days` times.
std::vector<Host::PreparedCall> dayByDay(const Sheet& sheet, int days) {
    std::vector<Host::PreparedCall> moves;
    for (int day = 1; day <= days; ++day)
        moves.push_back(sheet.prepare(0, 0, "ztSettingsSetEvaluationDate", {today + day}));
    return moves;
}

/// A level of the curves' quotes at `years`, from 0.3 % short to 2.8 % long.
double levelAt(double years) {
    return 0.028 - 0.025 * std::exp(-years / 8.0);
}

/// 1,000 payer swaps of 1 to 30 years at 2 %, starting at spot, each from its cell and its NPV asked from the cell
/// beside, on a Euribor 6M index that forecasts on `curve` and an engine that discounts on it.
class SwapBook {
public:
    static constexpr int swapCount = 1000;

    SwapBook(Sheet& sheet, const std::string& curve) : sheet_(sheet) {
        sheet.enter(0, 20, "ztEuribor", {"euribor6M", "6M", curve});
        sheet.enter(1, 20, "ztDiscountingSwapEngine", {"swapEngine", curve});
        // Today's fixing, which the swaps' first coupons need once the evaluation date has moved past it.
        sheet.enter(2, 20, "ztIndexAddFixings", {"euribor6M", today, 0.004});
        for (int i = 0; i < swapCount; ++i) {
            const std::string id = numbered("swap", i), tenor = std::to_string(1 + i % 30) + "Y";
            building_.push_back(sheet.prepare(i, 21, "ztMakeVanillaSwap",
                                              {id, tenor, "euribor6M", 0.02, "0D", Host::omitted, 0.0, "swapEngine"}));
            values_.push_back(sheet.prepare(i, 22, "ztInstrumentNPV", {id}));
        }
    }

    bool build() { return sheet_.run(building_); }
    bool value() { return sheet_.run(values_); }

    /// Each move of the evaluation date followed by the book's values.
    bool valueAfterEach(const std::vector<Host::PreparedCall>& moves) {
        for (const auto& move : moves)
            if (!sheet_.run(move) || !value())
                return false;
        return true;
    }

private:
    Sheet& sheet_;
    std::vector<Host::PreparedCall> building_, values_;
};

/// The cells of a curve fitted log-linearly to helpers on Euribor and Eonia indexes of no curve of their own, each
/// helper on a quote of its own in the cell beside, the quote at `levelAt` the helper's length.
class FittedCurve {
public:
    explicit FittedCurve(Sheet& sheet) : sheet_(sheet) {
        int row = 0;
        for (const char* tenor : {"1W", "2W", "1M", "2M", "3M", "6M", "9M", "12M"})
            sheet.enter(row++, 3, "ztEuribor", {index(tenor), tenor});
        sheet.enter(row, 3, "ztEonia", {"helperEonia"});
    }

    /// The index of `tenor` that the helpers take.
    static std::string index(const std::string& tenor) { return "helperIndex" + tenor; }

    /// The helper `id` made by `function` from the terms, with its quote in the place `quotePlace` among them.
    void helper(const std::string& id, double years, const std::string& function, std::vector<Value> terms,
                std::size_t quotePlace = 0) {
        const int row = static_cast<int>(helpers_.size());
        const std::string quote = "q" + id;
        cells_.push_back(sheet_.prepare(row, 1, "ztSimpleQuote", {quote, levelAt(years), 0.0001}));
        terms.insert(terms.begin() + static_cast<std::ptrdiff_t>(quotePlace), Value(quote));
        cells_.push_back(sheet_.prepare(row, 2, function, withIds({id}, terms)));
        moves_.push_back(sheet_.prepare(row, 5, "ztSimpleQuoteSetValue", {quote, levelAt(years) + 0.0001}));
        helpers_.push_back(id);
    }
    void deposit(const std::string& tenor, double years) {
        helper("d" + tenor, years, "ztDepositRateHelper", {index(tenor)});
    }
    /// An annual 30/360 swap against Euribor 6M.
    void swap(int years) {
        helper(numbered("s", years), years, "ztSwapRateHelper2",
               {std::to_string(years) + "Y", "TARGET", "Annual", "Modified Following", "30/360 (Bond Basis)",
                index("6M"), 0.0, "0D"});
    }

    /// The curve "curve" on the helpers so far, and a discount factor asked of it, which fits it.
    void close() {
        cells_.push_back(sheet_.prepare(0, 4, "ztPiecewiseYieldCurve", {"curve", 0, "TARGET", Host::column(helpers_)}));
        cells_.push_back(sheet_.prepare(1, 4, "ztYieldTSDiscount", {"curve", "10Y"}));
    }

    /// The quotes' cells, the helpers', the curve's and the discount factor's, calculated.
    bool build() { return sheet_.run(cells_); }
    /// The quote of helper `i` set a basis point up, from a cell of its own, as a feed sets it.
    const Host::PreparedCall& quoteMoved(std::size_t i) const { return moves_.at(i); }

private:
    Sheet& sheet_;
    std::vector<Value> helpers_;
    std::vector<Host::PreparedCall> cells_, moves_;
};

/// The 1,000 swaps on a curve of 8 deposits and 22 annual swaps against Euribor 6M, out to 30 years: the swaps built,
/// valued a first time, valued after the first deposit's quote is set a basis point up, and after the evaluation
/// date moves a day.
bool countSwapBook(CountedParts& parts, const std::string& name) {
    Sheet sheet;
    FittedCurve curve(sheet);
    for (int weeks : {1, 2})
        curve.deposit(std::to_string(weeks) + "W", weeks / 52.0);
    for (int months : {1, 2, 3, 6, 9, 12})
        curve.deposit(std::to_string(months) + "M", months / 12.0);
    for (int years : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 25, 30})
        curve.swap(years);
    curve.close();
    if (!sheet.built() || !curve.build())
        return false;
    SwapBook book(sheet, "curve");
    const auto dateMoved = dayByDay(sheet, 1);
    return sheet.built() && parts.counted(name + ".build", [&] { return book.build(); }) &&
           parts.counted(name + ".value", [&] { return book.value(); }) &&
           parts.counted(name + ".quote", [&] { return sheet.run(curve.quoteMoved(0)) && book.value(); }) &&
           parts.counted(name + ".date", [&] { return book.valueAfterEach(dateMoved); });
}

/// A curve of 30 helpers of four kinds: 5 Euribor deposits out to 3 months, 8 FRAs on Euribor 3M from 1x4 to 18x21, 5
/// Eonia OIS of 2 to 6 years and 12 annual swaps against Euribor 6M of 7 to 30 years, built and fitted. Then the 1,000
/// swaps on it, built and valued, each valued again after every one of 20 moves of the evaluation date a day on.
bool countCurveBook(CountedParts& parts, const std::string& name) {
    Sheet sheet;
    FittedCurve curve(sheet);
    for (int weeks : {1, 2})
        curve.deposit(std::to_string(weeks) + "W", weeks / 52.0);
    for (int months : {1, 2, 3})
        curve.deposit(std::to_string(months) + "M", months / 12.0);
    for (int start : {1, 2, 3, 6, 9, 12, 15, 18})
        curve.helper(numbered("fra", start), (start + 3) / 12.0, "ztFraRateHelper",
                     {std::to_string(start) + "M", FittedCurve::index("3M")});
    for (int years : {2, 3, 4, 5, 6})
        curve.helper(numbered("ois", years), years, "ztOISRateHelper", {2, std::to_string(years) + "Y", "helperEonia"},
                     2);
    for (int years : {7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 25, 30})
        curve.swap(years);
    curve.close();
    const auto moves = dayByDay(sheet, 20);
    if (!sheet.built() || !parts.counted(name + ".build", [&] { return curve.build(); }))
        return false;
    SwapBook book(sheet, "curve");
    return sheet.built() && book.build() && book.value() &&
           parts.counted(name + ".dates", [&] { return book.valueAfterEach(moves); });
}

/// A book of instruments, each in its cell, on a flat curve of continuous rates on a quote of 3 %, with the setters of
/// their engine and the cells of their values beside them: valued a first time, and again after the quote is set a
/// basis point up.
class BookOnAFlatCurve {
public:
    BookOnAFlatCurve() : moved_(sheet.prepare(6, 0, "ztSimpleQuoteSetValue", {"rate", 0.0301})) {
        sheet.enter(1, 0, "ztSimpleQuote", {"rate", 0.03, 0.0001});
        sheet.enter(2, 0, "ztFlatForward", {"flat", 0, "TARGET", "rate"});
    }

    /// The instrument `id`, built by its cell, set with `engine` (where one is named) and valued by `valuing`.
    void add(const std::string& id, const std::string& function, const std::vector<Value>& terms,
             const std::string& engine, const std::string& valuing) {
        const int row = static_cast<int>(values_.size());
        sheet.enter(row, 2, function, withIds({id}, terms));
        if (!engine.empty())
            sheet.enter(row, 3, "ztInstrumentSetPricingEngine", {id, engine});
        values_.push_back(sheet.prepare(row, 4, valuing, {id}));
    }

    bool count(CountedParts& parts, const std::string& name) {
        return sheet.built() && parts.counted(name + ".value", [this] { return sheet.run(values_); }) &&
               parts.counted(name + ".move", [this] { return sheet.run(moved_) && sheet.run(values_); });
    }

    Sheet sheet;

private:
    Host::PreparedCall moved_;
    std::vector<Host::PreparedCall> values_;
};

/// 100 caps and floors in turn on Euribor 6M, of 1 to 10 years, struck from 1 % to 5.95 %, on a Black engine over a
/// flat optionlet volatility of 25 %.
bool countCapBook(CountedParts& parts, const std::string& name) {
    BookOnAFlatCurve book;
    book.sheet.enter(3, 0, "ztEuribor", {"capIndex", "6M", "flat"});
    book.sheet.enter(4, 0, "ztConstantOptionletVolatility",
                     {"capVolatility", 0, "TARGET", "Modified Following", 0.25, "Actual/365 (Fixed)"});
    book.sheet.enter(5, 0, "ztBlackCapFloorEngine", {"capEngine", "flat", "capVolatility"});
    for (int i = 0; i < 100; ++i)
        book.add(numbered("cap", i), "ztMakeCapFloor",
                 {i % 2 == 0 ? "Cap" : "Floor", std::to_string(1 + i % 10) + "Y", "capIndex", 0.01 + 0.0005 * i, "0D",
                  "capEngine"},
                 "", "ztInstrumentNPV");
    return book.count(parts, name);
}

/// 100 fixed-rate bonds of 2 to 30 years, issued up to a year ago, paying 1 % to 5.95 % once or twice a year on
/// Actual/Actual (ISMA), on a discounting bond engine: their clean prices.
bool countBondBook(CountedParts& parts, const std::string& name) {
    BookOnAFlatCurve book;
    book.sheet.enter(3, 0, "ztBondEngine", {"bondEngine", "flat"});
    for (int i = 0; i < 100; ++i) {
        const double issued = today - 30 * (i % 12), matures = issued + std::round(365.25 * (2 + i % 29));
        const std::string schedule = numbered("schedule", i);
        book.sheet.enter(
            i, 1, "ztSchedule",
            {schedule, issued, matures, i % 2 == 0 ? "1Y" : "6M", "TARGET", "Unadjusted", "Unadjusted", "Backward"});
        book.add(numbered("bond", i), "ztFixedRateBond",
                 {Host::omitted, "EUR", 2, 100.0, schedule, 0.01 + 0.0005 * i, "Actual/Actual (ISMA)", "Following",
                  100.0, issued, "TARGET"},
                 "bondEngine", "ztBondCleanPrice");
    }
    return book.count(parts, name);
}

/// Each book in `folder` (every file ending in .xml, by name) loaded into an empty repository: the part `NAME.STEM`.
bool countLoadBook(CountedParts& parts, const std::string& name, const std::string& folder) {
    std::vector<std::string> stems;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".xml")
            stems.push_back(entry.path().stem().string());
    std::ranges::sort(stems);
    if (stems.empty()) {
        std::cerr << "no book to load in " << folder << '\n';
        return false;
    }
    Sheet sheet;
    for (const std::string& stem : stems) {
        const auto load = sheet.prepare(0, 1, "rvObjectLoad", {folder, stem + "\\.xml"});
        const auto clear = sheet.prepare(0, 2, "rvRepositoryDeleteAllObjects", {});
        if (!sheet.built() || !parts.counted(name + "." + stem, [&] { return sheet.run(load); }) || !sheet.run(clear))
            return false;
    }
    return true;
}

using CountedBook = std::function<bool(CountedParts&, const std::string& name, const std::string& folder)>;

const std::vector<std::pair<std::string, CountedBook>>& countedBooks() {
    const auto american = [](int steps) {
        return [steps](CountedParts& parts, const std::string& name, const std::string&) {
            return countAmericanBook(parts, name, steps);
        };
    };
    const auto alone = [](bool (*count)(CountedParts&, const std::string&)) {
        return [count](CountedParts& parts, const std::string& name, const std::string&) { return count(parts, name); };
    };
    static const std::vector<std::pair<std::string, CountedBook>> books = {
        {"swaps", alone(countSwapBook)},
        {"curve", alone(countCurveBook)},
        {"american20", american(20)},
        {"american50", american(50)},
        {"american100", american(100)},
        {"caps", alone(countCapBook)},
        {"bonds", alone(countBondBook)},
        {"european", alone(countEuropeanOptionBook)},
        {"approximations", alone(countApproximationOptionBook)},
        {"load", countLoadBook},
    };
    return books;
}

} // namespace

std::vector<std::string> countedBookNames() {
    std::vector<std::string> names;
    for (const auto& [name, book] : countedBooks())
        names.push_back(name);
    return names;
}

bool runCountedBook(std::FILE* out, const std::string& name, const std::string& folder) {
    CountedParts parts(out);
    for (const auto& [known, book] : countedBooks())
        if (known == name) {
            if (book(parts, name, folder))
                return true;
            std::cerr << "the book " << name << " failed\n";
            return false;
        }
    std::cerr << "no book is named " << name << '\n';
    return false;
}
