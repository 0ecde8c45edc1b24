// The reference pages that scripts/docs writes speak to users: of defaults and classes as users know them.

#include "rv/excel/function.hpp"
#include "rv/excel/registration.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

/// The text of each page that scripts/docs writes, by its name.
std::map<std::string, std::string> pages() {
    std::map<std::string, std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(ZANTOR_SOURCE_DIR "/docs/functions")) {
        std::ifstream file(entry.path(), std::ios::binary);
        texts[entry.path().filename().string()] = {std::istreambuf_iterator<char>(file), {}};
    }
    return texts;
}

/// What a page says of a function, in the paragraph under its signature.
std::string described(const std::string& page, const std::string& function) {
    const std::size_t signature = page.find("\n`" + function + "(");
    const std::size_t start = page.find("\n\n", signature) + 2;
    return signature == std::string::npos ? "" : page.substr(start, page.find('\n', start) - start);
}

// An omitted argument is said in a user's words, and a class is named as users see it: never as the code writes
// them, "Zantor::Date()", "std::vector<bool>(40, true)", "id of existing ZantorAddin::AssetSwap object".
TEST(Pages, SayDefaultsAndClassesInAUsersWords) {
    for (const auto& [name, text] : pages()) {
        if (name == "README.md") // whose messages quote the add-in's own
            continue;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.find("Default value ="), std::string::npos) << name << ": " << line;
            if (!line.starts_with("| `") && !line.starts_with("Construct") && !line.starts_with("Retrieve"))
                continue;
            for (const std::string_view code : {"Zantor::", "ZantorAddin::", "Ravlin::", "std::", "Null\\<", "Impl\\<"})
                EXPECT_EQ(line.find(code), std::string::npos) << name << ": " << line;
        }
    }
}

// Neither a blank nor an omitted link unlinks a handle, and its help must not promise it.
TEST(Pages, SayThatAnEmptyLinkKeepsAHandlesLink) {
    const std::string page = pages().at("handles.md");
    const std::size_t row = page.find("| `CurrentLink` |", page.find("\n## ztRelinkableHandleLinkTo"));
    ASSERT_NE(row, std::string::npos);
    const std::string currentLink = page.substr(row, page.find('\n', row) - row);
    EXPECT_EQ(currentLink.find("null object"), std::string::npos) << currentLink;
    EXPECT_NE(currentLink.find("an empty string leaves the link as it is"), std::string::npos) << currentLink;
}

// A tolerance of 10^12 by default looks like a slip for 10^-12; the page says that it is meant.
TEST(Pages, SayThatACovarianceToleranceOmittedChecksNothing) {
    const std::string page = pages().at("matrix.md");
    for (const char* function : {"\n## ztCovarianceDecomposition\n", "\n## ztGetCovariance\n"}) {
        const std::size_t row = page.find("| `Tolerance` |", page.find(function));
        ASSERT_NE(row, std::string::npos) << function;
        const std::string tolerance = page.substr(row, page.find('\n', row) - row);
        EXPECT_NE(tolerance.find("Omitted: 1e+12, so that no asymmetry is refused"), std::string::npos) << tolerance;
    }
}

// A text that another rule of the argument always refuses is said to be refused, and not listed among those that
// the argument accepts; the page of the texts still lists it.
TEST(Pages, ListNoTextThatTheArgumentAlwaysRefusesAmongThoseThatItAccepts) {
    const struct {
        const char *page, *function, *argument;
        std::vector<const char*> refused;
    } cases[] = {
        {"index.md", "ztEuriborSwap", "FixingType", {"IsdaFixAm", "IsdaFixPm", "Isda"}},
        {"options.md", "ztCaAsianOption", "AverageType", {"Arithmetic"}},
    };
    const std::string texts = pages().at("texts.md");
    for (const auto& [page, function, argument, refused] : cases) {
        const std::string text = pages().at(page);
        const std::size_t at =
            text.find("| `" + std::string(argument) + "` |", text.find("\n## " + std::string(function)));
        ASSERT_NE(at, std::string::npos) << function;
        const std::string row = text.substr(at, text.find('\n', at) - at);
        const std::string accepts = row.substr(row.find(" Accepts "));
        for (const char* each : refused) {
            EXPECT_EQ(accepts.find("`" + std::string(each) + "`"), std::string::npos) << row;
            EXPECT_NE(row.find(each), std::string::npos) << row;
        }
    }
    EXPECT_NE(texts.find("`IsdaFixAm`"), std::string::npos);
}

// A rate that compounds refuses the frequencies that give no periods a year; every page of a rate with a Compounding
// and a Frequency names all three, and says that Frequency is refused by the name of what it stands for.
TEST(Pages, NameEveryFrequencyThatACompoundedRateRefuses) {
    std::size_t functions = 0;
    for (const auto& [name, text] : pages()) {
        for (std::size_t at = text.find("\n## "); at != std::string::npos;) {
            const std::size_t next = text.find("\n## ", at + 1);
            const std::string section = text.substr(at, next - at);
            at = next;
            const std::size_t row = section.find("\n| `Frequency` |");
            if (row == std::string::npos || section.find("\n| `Compounding` |") == std::string::npos)
                continue;
            ++functions;
            const std::string frequency = section.substr(row + 1, section.find('\n', row + 1) - row - 1);
            EXPECT_NE(frequency.find("refuses NoFrequency, Frequency and Once, which give no periods a year; Frequency "
                                     "is another name of NoFrequency, and is refused by that name"),
                      std::string::npos)
                << name << section.substr(0, section.find('\n', 1)) << ": " << frequency;
        }
    }
    EXPECT_GE(functions, 23u);
}

// A summary says the figure that its function answers, where the registered help names another: ztFunctionCount
// counts the zt functions alone, not the rv ones, ztTimeSeriesSize the dates, and the downside variance of
// {-2, -1, 1, 3} is 5, the squares below zero over their count less one, not the variance of -2 and -1, 0.5; that of
// a standard normal distribution is 1, E[X² | X < 0], not 0.3634. Each of the family, its deviations among them, says
// its own figure. A schedule's next date at one of its dates is that date, and its previous date the one before.
TEST(Pages, SummariesSayTheFigureThatTheFunctionAnswers) {
    const struct {
        const char *page, *function, *said;
    } cases[] = {
        {"utilities.md", "ztFunctionCount", "whose names begin with zt"},
        {"timeseries.md", "ztTimeSeriesSize", "the number of dates"},
        {"statistics.md", "ztStatisticsDownsideVariance", "(4 + 1) / 1 = 5"},
        {"statistics.md", "ztStatisticsRegret", "measured from the target"},
        {"statistics.md", "ztStatisticsGaussianDownsideVariance", "E[X² | X < 0]"},
        {"statistics.md", "ztStatisticsDownsideDeviation", "gives √5"},
        {"statistics.md", "ztStatisticsGaussianDownsideDeviation", "√E[X² | X < 0]"},
        {"statistics.md", "ztGaussianDownsideVariance", "give 1"},
        {"statistics.md", "ztGaussianDownsideDeviation", "√E[X² | X < 0]"},
        {"statistics.md", "ztGaussianRegret", "E[(X − Target)² | X < Target]"},
        {"sequencestatistics.md", "ztSequenceStatisticsDownsideVariance", "gives {5}"},
        {"sequencestatistics.md", "ztSequenceStatisticsDownsideDeviation", "gives {√5}"},
        {"sequencestatistics.md", "ztSequenceStatisticsRegret", "measured from the target"},
        {"sequencestatistics.md", "ztSequenceStatisticsSemiVariance", "measured from the mean"},
        {"schedule.md", "ztScheduleNextDate", "on or after the input reference date"},
        {"schedule.md", "ztSchedulePreviousDate", "preceding the input reference date"},
    };
    for (const auto& [page, function, said] : cases) {
        const std::string summary = described(pages().at(page), function);
        EXPECT_NE(summary.find(said), std::string::npos) << function << ": " << summary;
    }
    EXPECT_NE(described(pages().at("timeseries.md"), "ztTimeSeriesSize"),
              described(pages().at("timeseries.md"), "ztTimeSeriesFirstDate"));
}

// The function wizard shows the registered help, so it too says the figure that the function answers: a prime's
// position counts from 0, no figure of those below a level is called their variance, which is measured from their own
// mean, a potential upside is a percentile, not one over a value at risk, and a schedule's next date may be the date
// given.
TEST(Pages, TheWizardsHelpSaysTheFigureThatTheFunctionAnswers) {
    const struct {
        const char *function, *said;
        std::size_t argument; ///< 0 for the function's help; else the argument's position from 1.
    } cases[] = {
        {"ztPrimeNumber", "2 gives 5", 1},
        {"ztTimeSeriesSize", "the number of dates", 0},
        {"ztFunctionCount", "whose names begin with zt", 0},
        {"ztMarketModelEvolverNumeraires", "the discount bond that is the numeraire", 0},
        {"ztStatisticsDownsideVariance", "measured from zero", 0},
        {"ztGaussianDownsideVariance", "E[X^2 | X < 0]", 0},
        {"ztSequenceStatisticsRegret", "distance from the target", 0},
        {"ztStatisticsPotentialUpside", "the percentile at Centile, or 0 where it is below zero", 0},
        {"ztScheduleNextDate", "on or after the input reference date", 0},
    };
    std::map<std::string, Ravlin::Registration> sent;
    for (const Ravlin::WorksheetFunction* function : Ravlin::WorksheetFunction::all())
        sent.emplace(function->name(), Ravlin::registered(*function));
    for (const auto& [function, said, argument] : cases) {
        const Ravlin::Registration& record = sent.at(function);
        const std::string& help = argument == 0 ? record.help : record.argumentHelps.at(argument - 1);
        EXPECT_NE(help.find(said), std::string::npos) << function << ": " << help;
    }
    for (const auto& [function, record] : sent)
        for (const char* wrong : {"variance of observations below", "reciprocal of VAR"})
            EXPECT_EQ(record.help.find(wrong), std::string::npos) << function << ": " << record.help;
}

TEST(Pages, SayWhatTheNumerairesOfAnEvolverAre) {
    const std::string page = pages().at("marketmodelevolvers.md");
    const std::string numeraires = described(page, "ztMarketModelEvolverNumeraires");
    EXPECT_NE(numeraires, described(page, "ztMarketModelEvolverCurrentStep"));
    EXPECT_NE(numeraires.find("numeraire"), std::string::npos) << numeraires;
}

// A function's section says what a newcomer would otherwise find by trying: the worksheet's page examples test that
// each of these holds.
TEST(Pages, SayWhatTheFunctionAnswersWhereItsHelpLeavesItToGuess) {
    const struct {
        const char *page, *function, *said;
    } cases[] = {
        {"matrix.md", "ztPrimeNumber", "2 gives 5"},
        {"statistics.md", "ztStatisticsPercentile", "{1, 2, 3, 4} gives 2 at 0.5 and 4 at 0.95"},
        {"statistics.md", "ztStatisticsValueAtRisk", "A loss is counted positive"},
        {"statistics.md", "ztStatisticsExpectedShortfall", "no data below the"},
        {"termstructures.md", "ztZeroCurve", "interpolates the zero rates linearly"},
        {"quotes.md", "ztCompositeQuote", "No other text is taken"},
        {"date.md", "ztFrequencyFromPeriod", "\"No-Frequency\" (0D, 0W or 0M) is `NoFrequency`"},
        {"framework.md", "rvObjectPropertyValues", "\"<VECTOR>\""},
        {"index.md", "ztIndexAddFixings", "blank in row 2, column 1"},
        {"timeseries.md", "ztTimeSeries", "0 stands for a missing fixing"},
    };
    for (const auto& [page, function, said] : cases) {
        const std::string text = pages().at(page);
        const std::size_t start = text.find("\n## " + std::string(function) + "\n");
        ASSERT_NE(start, std::string::npos) << function;
        const std::string section = text.substr(start, text.find("\n## ", start + 1) - start);
        EXPECT_NE(section.find(said), std::string::npos) << function << ": " << section;
    }
    EXPECT_EQ(pages().at("matrix.md").find("N=2 returns 3"), std::string::npos);
}

/// A help as its page gives it: without the sentence of its default, which the page says in its own words.
std::string withoutDefault(const std::string& help) {
    const std::size_t sentence = help.rfind("Default value = ");
    return help.substr(0, sentence == std::string::npos ? help.size() : help.find_last_not_of(' ', sentence - 1) + 1);
}

/// The section of a function on its page, with the page's escapes taken out; empty where no page has it.
std::string sectionOf(const std::string& function) {
    for (const auto& [name, text] : pages())
        if (const std::size_t start = text.find("\n## " + function + "\n"); start != std::string::npos) {
            std::string section = text.substr(start, text.find("\n## ", start + 1) - start);
            std::erase(section, '\\');
            return section;
        }
    return "";
}

// Excel's function wizard holds 255 characters of a help: a longer one is registered as its words that fit, so that
// no word ends cut short, "... and is refused by t", and the page keeps the whole.
TEST(Pages, KeepTheWholeOfAHelpThatTheWizardHoldsInPart) {
    std::size_t shortened = 0;
    for (const Ravlin::WorksheetFunction* function : Ravlin::WorksheetFunction::all()) {
        const Ravlin::Registration whole = function->registration(), sent = Ravlin::registered(*function);
        ASSERT_EQ(sent.argumentHelps.size(), whole.argumentHelps.size()) << function->name();
        std::vector<std::tuple<std::string, std::string, std::string>> helps{{"help", whole.help, sent.help}};
        for (std::size_t i = 0; i < whole.argumentHelps.size(); ++i)
            helps.emplace_back(whole.argumentNames[i], whole.argumentHelps[i], sent.argumentHelps[i]);
        // The wizard drops the last two characters of the last help, which are blanks for it.
        std::string& last = std::get<2>(helps.back());
        ASSERT_TRUE(last.ends_with("  ")) << function->name() << ": " << last;
        last.resize(last.size() - 2);

        for (const auto& [subject, full, registered] : helps) {
            SCOPED_TRACE(std::string(function->name()) + " " + subject + ": " + registered);
            EXPECT_LE(registered.size() + (&registered == &last ? 2 : 0), 255u);
            if (registered == full)
                continue;
            ++shortened;
            ASSERT_TRUE(full.starts_with(registered));
            EXPECT_EQ(full[registered.size()], ' ');
            EXPECT_NE(registered.back(), ' ');
            // No word that fits is left out, one that ends on the room's last character among them.
            const std::size_t room = 255 - (&registered == &last ? 2 : 0),
                              next = full.find_first_not_of(' ', registered.size());
            EXPECT_GT(std::min(full.find(' ', next), full.size()), room);
            EXPECT_NE(sectionOf(function->name()).find(withoutDefault(full)), std::string::npos);
        }
    }
    EXPECT_GE(shortened, 38u);
}

} // namespace
