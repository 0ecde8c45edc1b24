/*
 * Reads the Markdown pages under docs/functions line by line with regular expressions and turns
 * their tables into rows that tests can compare with the add-in. The pages are parsed on first use
 * and kept in function-local statics, so a later change on disk is not seen by the same process. A
 * row's accepted texts are then cut out of its meaning, or, where the meaning links to texts.md,
 * looked up there by the anchor of the list's title.
 */
#include "tests/support/functionpages.hpp"

#include "tests/support/worksheet.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

namespace Testing {

namespace {

const std::filesystem::path& pagesFolder() {
    static const std::filesystem::path folder = sourcePath("docs/functions");
    return folder;
}

/// The texts between backticks in `text`, in their order.
std::vector<std::string> backticked(const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open + 1)) {
        const std::size_t close = text.find('`', open + 1);
        if (close == std::string::npos)
            break;
        found.push_back(text.substr(open + 1, close - open - 1));
        // Going on from the closing backtick keeps it from opening the next text: "`a` or `b`"
        // gives a and b, not " or ".
        open = close;
    }
    return found;
}

/// As the pages make anchors of titles: lower case, blanks as hyphens, other signs left out.
std::string anchorOf(const std::string& title) {
    // "Day Counts (all)" becomes "day-counts-all".
    std::string anchor;
    for (const char c : title)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
            anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (c == ' ')
            anchor += '-';
    return anchor;
}

/// The lists of texts of the pages' texts.md, by the anchor of their title.
const std::map<std::string, std::vector<std::string>>& listsOfTexts() {
    static const std::map<std::string, std::vector<std::string>> lists = [] {
        std::map<std::string, std::vector<std::string>> found;
        std::ifstream in(pagesFolder() / "texts.md");
        std::string anchor;
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("## ")) {
                anchor = anchorOf(line.substr(3));
            } else if (!anchor.empty() && line.starts_with("`") && !line.starts_with("`rvEnumerated")) {
                // Clearing the anchor makes the first line of texts under a title the whole list;
                // later lines are passed over until the next title.
                found[anchor] = backticked(line);
                anchor.clear();
            }
        }
        return found;
    }();
    return lists;
}

} // namespace

const std::vector<ArgumentRow>& argumentRows() {
    static const std::vector<ArgumentRow> rows = [] {
        std::vector<std::filesystem::path> pages;
        for (const auto& entry : std::filesystem::directory_iterator(pagesFolder()))
            if (entry.path().extension() == ".md")
                pages.push_back(entry.path());
        // A directory iterator promises no order, so the sort is what fixes the order of the rows.
        std::ranges::sort(pages);
        std::vector<ArgumentRow> found;
        // A heading counts only if it is a single word. The last group of a row is greedy, so a
        // meaning may itself hold bars.
        const std::regex heading(R"(^## (\w+)$)"), row(R"(^\| `(\w+)` \| ([^|]*) \| (.*) \|$)");
        for (const std::filesystem::path& file : pages) {
            std::ifstream page(file);
            std::string function;
            for (std::string line; std::getline(page, line);) {
                std::smatch match;
                if (std::regex_match(line, match, heading))
                    function = match[1];
                else if (!function.empty() && std::regex_match(line, match, row))
                    found.push_back({function, match[1], match[2], match[3]});
            }
        }
        return found;
    }();
    return rows;
}

std::optional<AcceptedTexts> acceptedTexts(const ArgumentRow& row) {
    // Group 1 is the list's anchor and group 3 the one text that may be added to it.
    static const std::regex longList(
        R"(Accepts any of the \d+ texts of \[[^\]]*\]\(texts\.md#([^)]*)\)(, or `([^`]*)`)?\.)");
    const std::string& meaning = row.meaning;
    // The last " Accepts " counts, and its leading blank means that a meaning which begins with
    // the word offers no texts.
    const std::size_t accepts = meaning.rfind(" Accepts ");
    if (accepts == std::string::npos)
        return std::nullopt;
    AcceptedTexts offered{meaning.substr(0, accepts), {}};
    if (std::smatch match; std::regex_search(meaning, match, longList)) {
        // An anchor without a list in texts.md throws std::out_of_range here.
        offered.texts = listsOfTexts().at(match[1]);
        if (match[3].matched)
            offered.texts.push_back(match[3]);
        return offered;
    }
    // Each text stands first, its meaning after it in brackets.
    const std::string list = meaning.substr(accepts + 9);
    // Backticks within brackets belong to an explanation: "`A` (like `B`), `C`" gives A and C.
    // Brackets inside an accepted text are jumped over with it and leave the depth alone.
    for (std::size_t depth = 0, at = 0; at < list.size(); ++at) {
        depth += list[at] == '(' ? 1 : list[at] == ')' ? -1 : 0;
        if (depth == 0 && list[at] == '`') {
            const std::size_t close = list.find('`', at + 1);
            offered.texts.push_back(list.substr(at + 1, close - at - 1));
            at = close;
        }
    }
    return offered;
}

} // namespace Testing
