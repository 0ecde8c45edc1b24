// No market has a rate of NaN or of infinity. A formula cannot pass one, but VBA, a program and an object file can,
// and every number that builds or changes an object is refused then, naming its argument and its place in a list.

#include "tests/support/scratchfolder.hpp"
#include "tests/worksheet/whole/catalogue.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <regex>

namespace Testing {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();

struct Bad {
    double number;
    const char* reason;
};

const Bad badNumbers[] = {{nan, "not a number"}, {infinity, "not finite (inf)"}, {-infinity, "not finite (-inf)"}};

/// A number of a call: an argument, or an element of a list, counted row by row.
struct Place {
    std::size_t argument;
    std::optional<std::size_t> element;
};

/// Whether the help of an omitted argument gives a number as its default.
bool defaultsToNumber(const std::string& help) {
    static const std::regex number(
        R"(.*Default value = (-?[0-9][0-9.]*(e-?[0-9]+)?|Zantor::Null<Zantor::(Real|Rate|Spread)>\(\)))"
        R"(\.?\s*)");
    return std::regex_match(help, number);
}

/// Where the call passes the add-in a number. Integers under the letter N are not among them: Excel itself refuses
/// NaN for them.
std::vector<Place> numbersOf(const Call& call) {
    const std::string_view letters = call.function->argumentLetters();
    const std::vector<std::string> names = call.function->argumentNames();
    std::vector<Place> places;
    for (std::size_t i = call.role == Role::Object ? 1 : 0; i < call.arguments.size(); ++i) {
        const Value& value = call.arguments[i];
        if (names[i] == "Permanent" || names[i] == "Trigger" || names[i] == "Overwrite")
            continue;
        const bool number = value.isNumber() || (value == omitted && defaultsToNumber(call.function->argumentHelps[i]));
        if (letters[i] == 'E' || (letters[i] == 'P' && number))
            places.push_back({i, std::nullopt});
        else if (value.isArray())
            for (std::size_t element = 0; element < value.size(); ++element)
                if (value.at(element).isNumber()) {
                    places.push_back({i, element});
                    break;
                }
    }
    return places;
}

Call withNumber(const Call& call, const Place& place, double number) {
    Call changed = call;
    Value& argument = changed.arguments[place.argument];
    if (!place.element) {
        argument = number;
    } else {
        std::vector<Value> elements = argument.elements();
        elements[*place.element] = number;
        argument = Value::array(std::move(elements), argument.columns());
    }
    if (call.role == Role::Object) {
        // In a cell of its own, so that nothing of the book is replaced should the call be taken.
        changed.arguments.front() = "probe" + std::to_string(call.cell.top);
        changed.cell = Host::Area::cell(call.cell.top, 1);
    }
    return changed;
}

/// What the refusal must say besides the argument's name: why, and in a list where.
std::string flawAt(const Call& call, const Place& place, const Bad& bad) {
    if (!place.element)
        return bad.reason;
    const std::size_t columns = call.arguments[place.argument].columns();
    return std::string(bad.reason) + " in row " + std::to_string(*place.element / columns + 1) + ", column " +
           std::to_string(*place.element % columns + 1);
}

using NonFiniteNumbers = CatalogueTest;

TEST_F(NonFiniteNumbers, AreRefusedByEveryConstructorAndSetterNamingTheArgument) {
    std::size_t tried = 0;
    for (const Role role : {Role::Object, Role::Setting, Role::UnsavedSetting}) {
        for (const Call& valid : calls(role)) {
            for (const Place& place : numbersOf(valid)) {
                for (const Bad& bad : badNumbers) {
                    const Call bent = withNumber(valid, place, bad.number);
                    const Value result = make(bent);
                    ++tried;
                    const std::string name = "argument '" + valid.function->argumentNames()[place.argument] + "'";
                    const std::string flaw = flawAt(valid, place, bad);
                    EXPECT_TRUE(result.failed() && result.message().find(name) != std::string::npos &&
                                result.message().find(flaw) != std::string::npos)
                        << bent << " = " << result << "\n  expected: " << name << ", " << flaw;
                }
            }
        }
    }
    // The catalogue gives some 700 numbers to its constructors and setters.
    EXPECT_GT(tried, 1500u);
}

TEST_F(NonFiniteNumbers, AreRefusedInAListWithTheirRowAndColumn) {
    const Value dates = column({41711, 42076, 43537});
    EXPECT_CELL_FAILS(call("ztZeroCurve", "z", dates, column({0.01, nan, 0.02}), "Actual/365 (Fixed)"),
                      "ztZeroCurve - argument 'CurveYields': "
                      "not a number in row 2, column 1");
    EXPECT_CELL_FAILS(call("ztDiscountCurve", "d", row({41711, 42076, 43537}), row({1, 0.99, infinity}), "Actual/360"),
                      "'CurveDiscounts': not finite (inf) in row 1, column 3");
    EXPECT_CELL_FAILS(call("ztGetCovariance", column({0.1, 0.2}), table({{1, 0.5}, {0.5, -infinity}})),
                      "argument 'Matrix': not finite (-inf) in "
                      "row 2, column 2");
    // A number that stands for a quote, or a date.
    EXPECT_CELL_FAILS(call("ztFlatForward", "f", 0, "TARGET", nan, "Actual/360"), "argument 'Rate': not a number");
    EXPECT_CELL_FAILS(call("ztSettingsSetEvaluationDate", nan), "argument 'EvalDate': not a number");
    // Where a text that reads as a number is that number, a formula can spell them.
    EXPECT_CELL_FAILS(call("ztFlatForward", "f", 0, "TARGET", "nan", "Actual/360"), "'Rate': not a number");
    EXPECT_CELL_FAILS(call("ztFlatForward", "f", 0, "TARGET", "-Infinity", "Actual/360"), "'Rate': not finite (-inf)");
    EXPECT_CELL_FAILS(call("ztZeroCurve", "z", column({41711, "inf"}), column({0.01, 0.02}), "Actual/365 (Fixed)"),
                      "'CurveDates': not finite (inf) in row 2, column 1");
    // The library's null real is a number, and means "not given".
    EXPECT_EQ(create("ztSimpleQuote", "q", std::numeric_limits<float>::max()), "q#0000");
    EXPECT_CELL_FAILS(call("ztQuoteValue", "q"), "argument 'ObjectId': the quote has no value");
}

TEST_F(NonFiniteNumbers, AreRefusedInEachElementOfALoopedArgument) {
    create("ztFlatForward", "f", 0, "TARGET", 0.02, "Actual/360", "Continuous");
    const Value discounts = call("ztYieldTSDiscount", "f", column({41711, nan, 42076}));
    ASSERT_TRUE(discounts.failed());
    EXPECT_CELL_FAILS(discounts, "not a number in row 2, column 1");
}

TEST_F(NonFiniteNumbers, AreAdmittedWhereInfinityMeansSomething) {
    EXPECT_EQ(call("ztNormSDist", -infinity), 0);
    EXPECT_CELLS_NEAR(call("ztNormDist", infinity, 3, 2), {1.0}, 1e-15);
    EXPECT_EQ(call("ztNormDist", infinity, 3, 2, false), 0);
    EXPECT_CELLS_NEAR(call("ztGaussianShortfall", infinity, 0.5, 0.2), {1.0}, 1e-15);
    EXPECT_EQ(call("ztStatisticsShortfall", "Statistics", infinity), 1);
    EXPECT_EQ(call("ztStatisticsShortfall", "Statistics", -infinity), 0);
    EXPECT_EQ(call("ztSequenceStatisticsShortfall", "SequenceStatistics", infinity), column({1, 1}));
    EXPECT_EQ(call("ztInterpolationIsInRange", "Interpolation", column({0.5, infinity})), column({true, false}));
    EXPECT_EQ(call("ztInterpolation2DIsInRange", "Interpolation2D", 1.5, -infinity), false);
    // Only infinity: a NaN means nothing there either, and the mean and width of a distribution must be finite.
    EXPECT_CELL_FAILS(call("ztNormSDist", nan), "argument 'Z': not a number");
    EXPECT_CELL_FAILS(call("ztStatisticsShortfall", "Statistics", nan), "argument 'Target': not a number");
    EXPECT_CELL_FAILS(call("ztNormDist", 1, infinity), "argument 'Mean': not finite (inf)");
    EXPECT_CELL_FAILS(call("ztStatisticsAverageShortfall", "Statistics", infinity),
                      "argument 'Target': not finite (inf)");
}

class NonFiniteNumbersInAFile : public WorksheetTest {
protected:
    /// Saves the object, changes a number in its file, forgets it and loads the file again.
    Value reloadWith(const std::string& id, const std::string& number, const std::string& replacement) {
        EXPECT_FALSE(call("rvObjectSave", id, folder.file("object.xml"), true).failed());
        std::string xml = folder.contents("object.xml");
        const std::size_t at = xml.find(number);
        EXPECT_NE(at, std::string::npos) << xml;
        folder.write("object.xml", xml.replace(at, number.size(), replacement));
        call("rvRepositoryDeleteAllObjects");
        return call("rvObjectLoad", folder.path(), "object\\.xml");
    }

    ScratchFolder folder;
};

TEST_F(NonFiniteNumbersInAFile, AreRefusedNamingTheFileTheItemAndTheArgument) {
    call("rvLogSetFile", folder.file("log"));
    create("ztSimpleQuote", "q", 0.25, 0.001);
    const Value quote = reloadWith("q", "<Value>0.25</Value>", "<Value>nan</Value>");
    EXPECT_CELL_FAILS(quote, "object.xml: Error processing item 0: object 'q': argument 'Value': not a number");
    EXPECT_EQ(call("rvObjectExists", "q"), false);

    create("ztZeroCurve", "z", column({41711, 42076}), column({0.01, 0.02}), "Actual/365 (Fixed)");
    const Value curve = reloadWith("z", "<item>0.02</item>", "<item>-inf</item>");
    EXPECT_TRUE(curve.failed());
    // The cell's text is cut short, the log's is not.
    EXPECT_NE(folder.contents("log").find("object.xml: Error processing item 0: object 'z': argument 'CurveYields': "
                                          "not finite (-inf) in element 2"),
              std::string::npos);
}

TEST_F(NonFiniteNumbersInAFile, AreRefusedInACallThatTheFileRecords) {
    const Value times = column({0.5, 1, 1.5});
    create("ztAlphaFormLinearHyperbolic", "unchanged", times, 0.5);
    create("ztAlphaFormLinearHyperbolic", "alpha", times, 0.5);
    ASSERT_EQ(call("ztAlphaFormSetAlpha", "alpha", 0.25), true);
    const Value asBuilt = call("ztAlphaFormOperator", "unchanged", 1);

    call("rvLogSetFile", folder.file("log"));
    // The load stores the object as it was built, and fails naming the setting that it could not make again.
    EXPECT_CELL_FAILS(reloadWith("alpha", "<value>0.25</value>", "<value>nan</value>"),
                      "object.xml: Error processing item 0: Unable to restore a setting of object 'alpha': the "
                      "recorded call ztAlphaFormSetAlpha failed: ");
    EXPECT_EQ(call("ztAlphaFormOperator", "alpha", 1), asBuilt);
    EXPECT_NE(folder.contents("log").find("the recorded call ztAlphaFormSetAlpha failed: argument 'Alpha': "
                                          "not a number"),
              std::string::npos);
}

} // namespace

} // namespace Testing
