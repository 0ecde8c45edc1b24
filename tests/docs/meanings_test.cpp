// The help texts that Excel's function wizard shows name the texts that an argument takes: in brackets, as in
// "frequency (e.g. Annual, Semiannual, Every4Month)", in a list that opens the help, in capitals, or as its default.
// Each text so named must be one that the argument's registry accepts.

#include "rv/enumerations.hpp"
#include "rv/excel/function.hpp"
#include "rv/text.hpp"
#include "zt/settings.hpp"
#include "zto/enumerations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

using Ravlin::Argument, Ravlin::Choices;

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" '");
    return first == std::string_view::npos ? ""
                                           : std::string(text.substr(first, text.find_last_not_of(" '") + 1 - first));
}

/// The parts of `text` between `separators` outside brackets.
std::vector<std::string> split(std::string_view text, std::initializer_list<std::string_view> separators) {
    std::vector<std::string> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        depth += text[at] == '(' || text[at] == '{' ? 1 : text[at] == ')' || text[at] == '}' ? -1 : 0;
        for (const std::string_view separator : separators)
            if (depth == 0 && text.substr(at).starts_with(separator)) {
                parts.push_back(trimmed(text.substr(start, at - start)));
                start = at + separator.size();
                at = start - 1;
                break;
            }
    }
    parts.push_back(trimmed(text.substr(start)));
    return parts;
}

/// Each item of a list such as "e.g. Wednesday, or Wed" or "Long = purchase, Short = sale", without what explains it.
void addItems(std::string_view list, std::vector<std::string>& texts) {
    for (const std::string_view example : {"e.g. ", "e.g ", "i.e. "})
        if (list.starts_with(example))
            list.remove_prefix(example.size());
    for (std::string item : split(list, {", or ", ", ", " or "})) {
        std::size_t colon = item.find(':');
        while (colon != std::string::npos && item.compare(colon, 2, "::") == 0)
            colon = item.find(':', colon + 2);
        item = trimmed(item.substr(0, std::min(colon, item.find(" = "))));
        if (!item.empty() && item != ".." && item != "etc" && item != "etc.")
            texts.push_back(item);
    }
}

/// The texts that a help names as choices.
std::vector<std::string> namedTexts(std::string help) {
    std::vector<std::string> texts;
    if (const std::size_t start = help.rfind("Default value = "); start != std::string::npos) {
        std::string value = trimmed(help.substr(start + 16));
        if (value.ends_with('.'))
            value.pop_back();
        // What reads as code, such as "Zantor::DayCounter()", is no text.
        if (!value.empty() && value.find("::") == std::string::npos)
            texts.push_back(value);
        help.erase(start);
    }
    for (std::size_t open = help.find('('); open != std::string::npos; open = help.find('(', open + 1)) {
        std::size_t close = open;
        for (int depth = 0; close < help.size(); ++close)
            if ((depth += help[close] == '(' ? 1 : help[close] == ')' ? -1 : 0) == 0)
                break;
        addItems(help.substr(open + 1, close - open - 1), texts);
        open = close;
    }
    // A list of single words that opens the help, as in "Discount, ZeroRate, or ForwardRate."
    std::string opening = help.substr(0, help.find(". "));
    if (opening.ends_with('.'))
        opening.pop_back();
    const std::vector<std::string> words = split(opening, {", or ", ", ", " or "});
    if (words.size() > 1 && std::ranges::none_of(words, [](const std::string& word) {
            return word.find_first_of(" (") != std::string::npos && word != "etc.";
        }))
        addItems(opening, texts);
    // Words in capitals, as in "PAYER to pay the fixed rate".
    for (const std::string& word : split(help, {" ", ",", "."}))
        if (word.size() > 2 && std::ranges::all_of(word, [](char c) { return c >= 'A' && c <= 'Z'; }))
            texts.push_back(word);
    return texts;
}

bool accepts(const Argument& argument, const std::string& text) {
    const Choices& choices = *argument.choices;
    const std::string key = choices.key();
    if (choices.besides && Ravlin::CaseInsensitiveEqual()(text, choices.besides))
        return true;
    switch (choices.registry) {
    case Choices::Registry::Values: return Ravlin::EnumTypeRegistry::instance().find(key, text) != nullptr;
    case Choices::Registry::Classes: return Ravlin::EnumClassRegistry::instance().find(key, text) != nullptr;
    case Choices::Registry::FirstsOfPairs:
    case Choices::Registry::SecondsOfPairs:
        for (const std::string& pair : Ravlin::EnumPairRegistry::instance().getTypeElements(key)) {
            const std::size_t bar = pair.find(" | ");
            const bool second = choices.registry == Choices::Registry::SecondsOfPairs;
            if (Ravlin::CaseInsensitiveEqual()(second ? pair.substr(bar + 3) : pair.substr(0, bar), text))
                return true;
        }
    }
    return false;
}

class Meanings : public ::testing::Test {
protected:
    Meanings() {
        Zantor::Settings::instance();
        ZantorAddin::initializeAddin();
    }

    Ravlin::EnumTypeRegistry types_;
    Ravlin::EnumClassRegistry classes_;
    Ravlin::EnumPairRegistry pairs_;
};

TEST_F(Meanings, FindTheTextsThatAHelpNames) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"frequency (e.g. Annual, Every4Month). Default value = Annual.", {"Annual", "Annual", "Every4Month"}},
        {"Discount, ZeroRate, or ForwardRate.", {"Discount", "ZeroRate", "ForwardRate"}},
        {"A, B, LogLinear, etc. Default value = C.", {"C", "A", "B", "LogLinear"}},
        {"rule (Simple:1+rt, Compounded:(1+r)^t, Continuous:e^{rt}).", {"Simple", "Compounded", "Continuous"}},
        {"Month (e.g. January, or Jan, or '1').", {"January", "Jan", "1"}},
        {"Position (Long = purchase, Short = sale).", {"Long", "Short"}},
        {"PAYER to pay the fixed rate, RECEIVER to receive it.", {"PAYER", "RECEIVER"}},
        {"type (e.g IborByBlack, ..). Default value = .", {"IborByBlack"}},
        {"day counter (e.g. 30/360::BondBasis). Default value = Zantor::DayCounter().", {"30/360::BondBasis"}},
        {"the first date, as in a schedule", {}},
    };
    for (const auto& [help, texts] : cases)
        EXPECT_EQ(namedTexts(help), texts) << help;
}

/// Texts that a help names for which the argument has no entry, since they name nothing that it can build.
const std::map<std::tuple<std::string, std::string, std::string>, std::string> namingNothing = {};

TEST_F(Meanings, EveryTextThatAHelpNamesIsAccepted) {
    std::size_t checked = 0;
    for (const Ravlin::WorksheetFunction* function : Ravlin::WorksheetFunction::all())
        for (const Argument& argument : function->arguments()) {
            if (!argument.choices)
                continue;
            for (const std::string& text : namedTexts(argument.help)) {
                ++checked;
                EXPECT_TRUE(accepts(argument, text) || namingNothing.contains({function->name(), argument.name, text}))
                    << function->name() << " " << argument.name << " names " << text;
            }
        }
    EXPECT_GT(checked, 500u);
}

} // namespace
