// Every text that a page lists as accepted works where the page offers it: each function's first call in the
// catalogue, whether it builds an object, answers or acts, is made again with each text of each of its lists in turn,
// and of an object the questions that the catalogue asks of it too. A text that the argument always refuses is no text
// that it accepts, and its page does not list it.

#include "tests/support/functionpages.hpp"
#include "tests/worksheet/whole/catalogue.hpp"

#include <map>
#include <set>

namespace Testing {

namespace {

/// From the pages: for each function and argument, what it accepts.
class Pages {
public:
    Pages() {
        for (const ArgumentRow& row : argumentRows())
            if (std::optional<AcceptedTexts> offered = acceptedTexts(row))
                arguments_[row.function][row.argument] = std::move(*offered);
    }

    const std::map<std::string, AcceptedTexts>& of(const std::string& function) const {
        return arguments_.at(function);
    }
    bool has(const std::string& function) const { return arguments_.contains(function); }

private:
    std::map<std::string, std::map<std::string, AcceptedTexts>> arguments_;
};

/// Failures that say that the catalogue's other values do not suit the text, which others would: the text works.
bool fitsNoData(const std::string& message) {
    for (const char* words :
         {"is past max curve time", "two dates correspond to the same time", "non increasing option times",
          "first date incompatible with", "is not an IMM date", "dates must be sorted unique", "barrier touched",
          "the search range is empty", "root not bracketed", "Data holds discount factors",
          // What another argument, or the engine, decides.
          "FixingType must be one of", "has no periods a year for a compounded rate", "not a geometric average option",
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

TEST_F(Accepted, EveryTextThatAPageListsWorks) {
    const Pages pages;
    std::set<std::string> walked;
    std::size_t tried = 0;
    for (const Call& original : calls()) {
        if ((original.role != Role::Object && original.role != Role::Answer && original.role != Role::Action) ||
            !pages.has(original.function->name) || !walked.insert(original.function->name).second)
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
                EXPECT_FALSE(fails(failure) && !fitsNoData(failure.message()) &&
                             !refusedByAnother(failure.message(), argument))
                    << changed << ": " << failure.message() << " where the page says: " << offered.meaning;
                if (!object.empty())
                    build(original);
            }
        }
    }
    EXPECT_GT(tried, 1000u);
}

} // namespace

} // namespace Testing
