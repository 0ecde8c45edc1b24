// Every text that a page lists as accepted works where the page offers it, or the page says that it is refused: each
// function's first call in the catalogue is made again with each text of each of its lists in turn, and of an object
// the questions that the catalogue asks of it too.

#include "tests/worksheet/whole/catalogue.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace Testing {

namespace {

/// The texts between backticks in `text`, each once, in their order.
std::vector<std::string> backticked(const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open + 1)) {
        const std::size_t close = text.find('`', open + 1);
        if (close == std::string::npos)
            break;
        found.push_back(text.substr(open + 1, close - open - 1));
        open = close;
    }
    return found;
}

struct Offered {
    std::string meaning; ///< The page's words for the argument.
    std::vector<std::string> texts;
};

/// From the pages: for each function and argument, what it accepts.
class Pages {
public:
    Pages() {
        const std::filesystem::path folder = sourcePath("docs/functions");
        readLists(folder / "texts.md");
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".md" && entry.path().filename() != "texts.md")
                readPage(entry.path());
    }

    const std::map<std::string, Offered>& of(const std::string& function) const { return arguments_.at(function); }
    bool has(const std::string& function) const { return arguments_.contains(function); }

private:
    void readLists(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::string line, anchor;
        while (std::getline(in, line)) {
            if (line.starts_with("## ")) {
                anchor = anchorOf(line.substr(3));
            } else if (!anchor.empty() && line.starts_with("`") && !line.starts_with("`rvEnumerated")) {
                lists_[anchor] = backticked(line);
                anchor.clear();
            }
        }
    }

    /// As the pages make anchors of titles: lower case, blanks as hyphens, other signs left out.
    static std::string anchorOf(const std::string& title) {
        std::string anchor;
        for (const char c : title)
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
                anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            else if (c == ' ')
                anchor += '-';
        return anchor;
    }

    void readPage(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::string line, function;
        static const std::regex heading(R"(^## (\w+))");
        static const std::regex row(R"(^\| `(\w+)` \| [^|]* \| (.*) \|$)");
        static const std::regex longList(
            R"(Accepts any of the \d+ texts of \[[^\]]*\]\(texts\.md#([^)]*)\)(, or `([^`]*)`)?\.)");
        std::smatch match;
        while (std::getline(in, line)) {
            if (std::regex_search(line, match, heading)) {
                function = match[1];
            } else if (!function.empty() && std::regex_match(line, match, row)) {
                const std::string name = match[1], meaning = match[2];
                const std::size_t accepts = meaning.rfind(" Accepts ");
                if (accepts == std::string::npos)
                    continue;
                Offered offered{meaning.substr(0, accepts), {}};
                if (std::regex_search(meaning, match, longList)) {
                    offered.texts = lists_.at(match[1]);
                    if (match[3].matched)
                        offered.texts.push_back(match[3]);
                } else {
                    // Each text stands first, its meaning after it in brackets.
                    std::string list = meaning.substr(accepts + 9);
                    for (std::size_t depth = 0, at = 0; at < list.size(); ++at) {
                        depth += list[at] == '(' ? 1 : list[at] == ')' ? -1 : 0;
                        if (depth == 0 && list[at] == '`') {
                            const std::size_t close = list.find('`', at + 1);
                            offered.texts.push_back(list.substr(at + 1, close - at - 1));
                            at = close;
                        }
                    }
                }
                arguments_[function][name] = std::move(offered);
            }
        }
    }

    std::map<std::string, std::vector<std::string>> lists_;
    std::map<std::string, std::map<std::string, Offered>> arguments_;
};

/// Whether the page says of `text` that it is refused.
bool saidRefused(const std::string& meaning, const std::string& text) {
    if (meaning.find("others are refused") != std::string::npos)
        return true;
    const std::size_t at = meaning.find(text);
    return at != std::string::npos && meaning.find("refused", at) != std::string::npos;
}

/// Failures that say that the catalogue's other values do not suit the text, which others would: the text works.
bool fitsNoData(const std::string& message) {
    for (const char* words :
         {"is past max curve time", "two dates correspond to the same time", "non increasing option times",
          "first date incompatible with", "is not an IMM date", "dates must be sorted unique", "barrier touched",
          "the search range is empty", "root not bracketed", "Data holds discount factors",
          // What another argument, or the engine, decides.
          "FixingType must be one of", "ThirdParameter is required for this payoff",
          "frequency not allowed for this interest rate", "not a geometric average option",
          "needs the other end to be Periodic too", "requires the first and last values to be equal",
          "cannot be bootstrapped with",
          // A question that the scheme has no answer to, which others do.
          "derivative not implemented", "primitive not implemented",
          // A question about what the object was built without.
          "has no currency"})
        if (message.find(words) != std::string::npos)
            return true;
    return false;
}

/// A refusal by another argument than `argument`: its value does not suit the text, which another would.
bool refusedByAnother(const std::string& message, const std::string& argument) {
    return message.find("argument '") != std::string::npos &&
           message.find("argument '" + argument + "'") == std::string::npos;
}

/// An empty list answers #N/A with nothing to say.
bool fails(const Value& result) {
    return result.failed() && !(result == Error::NA && result.message().empty());
}

using Accepted = CatalogueTest;

TEST_F(Accepted, EveryTextThatAPageListsWorksOrIsSaidToBeRefused) {
    const Pages pages;
    std::set<std::string> walked;
    std::size_t tried = 0;
    for (const Call& original : calls()) {
        if ((original.role != Role::Object && original.role != Role::Answer) || !pages.has(original.function->name) ||
            !walked.insert(original.function->name).second)
            continue;
        const std::string object = original.role == Role::Object ? original.subject() : "";
        std::vector<Call> settings, questions;
        std::vector<Value> answers;
        for (const Call& call : calls())
            if (!object.empty() && call.subject() == object && call.role == Role::Setting)
                settings.push_back(call);
            else if (!object.empty() && call.subject() == object && call.role == Role::Answer) {
                questions.push_back(call);
                answers.push_back(make(call));
            }
        // A call builds the object anew, without what was set on it since.
        const auto build = [&](const Call& call) {
            const Value built = make(call);
            for (const Call& setting : settings)
                make(setting);
            return built;
        };
        const std::vector<std::string> names = original.function->argumentNames();
        for (const auto& [argument, offered] : pages.of(original.function->name)) {
            if (std::ranges::find(names, argument) == names.end())
                continue;
            for (const std::string& text : offered.texts) {
                ++tried;
                const Call changed = original.with(argument, text);
                const Value built = build(changed);
                Value failure = built;
                for (std::size_t i = 0; i < questions.size() && !fails(failure); ++i) {
                    if (const Value answer = make(questions[i]); fails(answer) && !fails(answers[i]))
                        failure = answer;
                }
                if (fails(failure) && !fitsNoData(failure.message()) &&
                    !refusedByAnother(failure.message(), argument)) {
                    EXPECT_TRUE(saidRefused(offered.meaning, text))
                        << changed << ": " << failure.message() << " where the page says: " << offered.meaning;
                    if (built.failed() && saidRefused(offered.meaning, text)) {
                        EXPECT_CELL_FAILS(built, "argument '" + argument + "'");
                    }
                }
                if (!object.empty())
                    build(original);
            }
        }
    }
    EXPECT_GT(tried, 1000u);
}

} // namespace

} // namespace Testing
