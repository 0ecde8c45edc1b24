/*
 * Turns Markdown into a whole HTML page in two layers. Blocks cuts the text into lines and writes
 * one block after another, each step moving at_ past the lines that it used; Inline then reads the
 * text of a heading, paragraph, cell or list item by its characters. Both keep views of the
 * caller's text and a reference to the caller's Links, so they must not outlive the call of page
 * that makes them. A mark that is not closed within its text is shown as plain characters, but a
 * fenced block without an end throws.
 */
#include "docs/html.hpp"

#include <cctype>
#include <stdexcept>
#include <vector>

namespace Html {

namespace {

// The quote is escaped too because the result also stands inside a double-quoted href. The input
// is read once, character by character, so the '&' of an entity just written is not escaped again.
// An apostrophe stays as it is, so the result does not fit a single-quoted attribute.
std::string escaped(std::string_view text) {
    std::string result;
    for (const char c : text)
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        default: result += c;
        }
    return result;
}

// Reads one run of text from left to right. at_ only moves forward, so an object serves one call
// of html(); nested text gets an Inline of its own, with its own position.
class Inline {
public:
    Inline(std::string_view text, const Links& links) : text_(text), links_(links) {}

    std::string html() {
        std::string result;
        while (at_ < text_.size())
            result += next();
        return result;
    }

private:
    // Each call moves at_ by at least one character, which is what ends the loop in html().
    std::string next() {
        const char c = text_[at_];
        // Tested first, so that an escaped backtick, star or bracket opens nothing. A backslash
        // before a letter, or at the end, is shown. The cast is needed because ispunct is
        // undefined for a negative char.
        if (c == '\\' && at_ + 1 < text_.size() && std::ispunct(static_cast<unsigned char>(text_[at_ + 1]))) {
            at_ += 2;
            return escaped(text_.substr(at_ - 1, 1));
        }
        if (c == '`')
            if (const std::size_t end = text_.find('`', at_ + 1); end != std::string_view::npos) {
                std::string code(text_.substr(at_ + 1, end - at_ - 1));
                // A table escapes a bar even in a code span.
                for (std::size_t bar = code.find("\\|"); bar != std::string::npos; bar = code.find("\\|", bar))
                    code.erase(bar, 1);
                at_ = end + 1;
                return "<code>" + escaped(code) + "</code>";
            }
        if (text_.substr(at_).starts_with("**"))
            if (const std::size_t end = text_.find("**", at_ + 2); end != std::string_view::npos) {
                // The inner text is read again, so bold text may hold code and links.
                const std::string_view inner = text_.substr(at_ + 2, end - at_ - 2);
                at_ = end + 2;
                return "<strong>" + Inline(inner, links_).html() + "</strong>";
            }
        // Where link() finds no link it leaves at_ on the bracket, which is then written as a
        // plain character below.
        if (c == '[')
            if (const auto link = this->link())
                return *link;
        // A character of several UTF-8 bytes passes byte by byte and comes out whole, since
        // escaped changes ASCII characters only.
        ++at_;
        return escaped(text_.substr(at_ - 1, 1));
    }

    /// "[text](target)"; its text is read as Markdown too.
    std::optional<std::string> link() {
        // The label runs to the first "](" and the target from there to the first ')', so a target
        // cannot hold a closing bracket. Both ends are sought before at_ moves.
        const std::size_t close = text_.find("](", at_);
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::size_t end = text_.find(')', close);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string label = Inline(text_.substr(at_ + 1, close - at_ - 1), links_).html();
        const std::optional<std::string> target = links_(std::string(text_.substr(close + 2, end - close - 2)));
        at_ = end + 1;
        // Without an answer from links_ the label remains, with its bold and code, and the target
        // is dropped.
        return target ? "<a href=\"" + escaped(*target) + "\">" + label + "</a>" : label;
    }

    std::string_view text_;
    const Links& links_;
    std::size_t at_ = 0;
};

// The lines are views into the text, which must outlive them. "a\n\nb" gives "a", "" and "b"; a
// newline at the very end adds no empty line.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// For a line of blanks alone find_first_not_of gives npos, and the minimum makes that the line's
// length.
std::size_t indentOf(std::string_view line) {
    return std::min(line.find_first_not_of(' '), line.size());
}

/// The length of a list item's mark, "- " or "1. ", after its indent; 0 for a line that is no item.
std::size_t itemMark(std::string_view line) {
    line.remove_prefix(indentOf(line));
    if (line.starts_with("- "))
        return 2;
    // "12. x" has two digits and the mark ". ", so 4; "1.x" lacks the blank and gives 0.
    std::size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
        ++digits;
    return digits > 0 && line.substr(digits).starts_with(". ") ? digits + 2 : 0;
}

/// The cells of a table's row, cut at the bars that are not escaped.
std::vector<std::string_view> cellsOf(std::string_view row) {
    std::vector<std::string_view> cells;
    // Drops the opening bar and keeps the closing one: in "| a | b |" the last character that is
    // no blank is at 8, so the eight characters from 1 remain. A cell is stored when its closing
    // bar is met, so text after the last bar makes no cell.
    row = row.substr(1, row.find_last_not_of(' '));
    std::size_t start = 0;
    for (std::size_t i = 0; i < row.size(); ++i)
        if (row[i] == '\\')
            ++i;
        else if (row[i] == '|') {
            cells.push_back(row.substr(start, i - start));
            start = i + 1;
        }
    for (std::string_view& cell : cells) {
        cell.remove_prefix(std::min(cell.find_first_not_of(' '), cell.size()));
        // For a cell of blanks npos + 1 wraps to 0, which leaves it empty.
        cell = cell.substr(0, cell.find_last_not_of(' ') + 1);
    }
    return cells;
}

// Walks the lines once through at_, which the methods share: each starts on the first line of its
// block and leaves at_ on the first line after it.
class Blocks {
public:
    Blocks(std::string_view markdown, const Links& links) : lines_(linesOf(markdown)), links_(links) {}

    std::string html() {
        std::string result;
        while (at_ < lines_.size())
            result += block();
        return result;
    }

private:
    // Needs at_ below the number of lines. Every branch uses at least one line, or html() would
    // not end; paragraph() can rely on that because the tests above have taken the lines that it
    // refuses.
    std::string block() {
        const std::string_view line = lines_[at_];
        if (line.empty() || line.starts_with("<!--")) {
            ++at_;
            return "";
        }
        if (line.starts_with("```"))
            return fenced();
        // The blank in each mark tells the levels apart: "## x" does not start with "# ", so the
        // order of the three does not matter.
        for (const auto& [mark, tag] : {std::pair{"# ", "h1"}, {"## ", "h2"}, {"### ", "h3"}})
            if (line.starts_with(mark)) {
                ++at_;
                const std::string_view heading = line.substr(std::string_view(mark).size());
                return "<" + std::string(tag) + " id=\"" + anchor(heading) + "\">" + inline_(heading) + "</" + tag +
                       ">\n";
            }
        if (line.starts_with('|'))
            return table();
        if (itemMark(line) > 0)
            return list(indentOf(line));
        return paragraph();
    }

    std::string inline_(std::string_view text) const { return Inline(text, links_).html(); }

    std::string fenced() {
        std::string code;
        // The opening line is skipped with whatever follows its backticks, and the lines inside
        // are escaped but not read as Markdown.
        for (++at_; at_ < lines_.size() && !lines_[at_].starts_with("```"); ++at_)
            code += escaped(lines_[at_]) + "\n";
        if (at_ == lines_.size())
            throw std::runtime_error("a fenced block has no end");
        ++at_;
        return "<pre>" + code + "</pre>\n";
    }

    std::string paragraph() {
        // Lines are joined by a blank before they are read, so bold text or a link may run over a
        // line end.
        std::string text;
        for (; at_ < lines_.size() && startsParagraphLine(lines_[at_]); ++at_)
            text += (text.empty() ? "" : " ") + std::string(lines_[at_]);
        return "<p>" + inline_(text) + "</p>\n";
    }

    // Must refuse the headings, tables, fences and items that block() hands to other methods; a
    // kind added there and not here would be swallowed by a paragraph above it.
    static bool startsParagraphLine(std::string_view line) {
        return !line.empty() && !line.starts_with("# ") && !line.starts_with("## ") && !line.starts_with("### ") &&
               !line.starts_with('|') && !line.starts_with("```") && itemMark(line) == 0;
    }

    std::string table() {
        std::string result = "<table>\n";
        // The first row is the head. The line of dashes is passed over before head is cleared, and
        // is known only by starting with "|---", without a blank after the bar.
        for (bool head = true; at_ < lines_.size() && lines_[at_].starts_with('|'); ++at_) {
            if (lines_[at_].starts_with("|---"))
                continue;
            result += "<tr>";
            for (const std::string_view cell : cellsOf(lines_[at_]))
                result += (head ? "<th>" : "<td>") + inline_(cell) + (head ? "</th>" : "</td>");
            result += "</tr>\n";
            head = false;
        }
        return result + "</table>\n";
    }

    /// Items at `indent`, each with the lines indented further below it, and lists nested in it.
    std::string list(std::size_t indent) {
        // The first item's mark decides for the whole list. Reading at indent is within the line
        // because callers come here only on a line with an item mark.
        const bool ordered = lines_[at_][indent] != '-';
        std::string result = ordered ? "<ol>\n" : "<ul>\n";
        while (at_ < lines_.size() && indentOf(lines_[at_]) == indent && itemMark(lines_[at_]) > 0) {
            std::string text(lines_[at_].substr(indent + itemMark(lines_[at_])));
            std::string nested;
            // An empty line ends the item and with it the list, so numbered items set apart by
            // empty lines start again at 1.
            for (++at_; at_ < lines_.size() && !lines_[at_].empty() && indentOf(lines_[at_]) > indent; ++at_) {
                if (itemMark(lines_[at_]) > 0) {
                    nested += list(indentOf(lines_[at_]));
                    // The nested list has left at_ on the first line after itself; the step back
                    // makes up for the loop's own ++at_, which would otherwise skip that line.
                    --at_;
                } else {
                    text += " " + std::string(lines_[at_].substr(indentOf(lines_[at_])));
                }
            }
            result += "<li>" + inline_(text) + (nested.empty() ? "" : "\n" + nested) + "</li>\n";
        }
        return result + (ordered ? "</ol>\n" : "</ul>\n");
    }

    std::vector<std::string_view> lines_;
    const Links& links_;
    std::size_t at_ = 0;
};

} // namespace

// "When a load fails" becomes "when-a-load-fails", the form that links to a heading use after '#'.
// Other punctuation vanishes, and two headings of the same words get the same anchor, of which a
// browser finds the first.
std::string anchor(std::string_view heading) {
    std::string result;
    for (const char c : heading)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (c == ' ')
            result += '-';
    return result;
}

// The title is escaped but not read as Markdown. The Blocks object lives only within this
// expression, so markdown and links need to last no longer than the call.
std::string page(std::string_view markdown, const std::string& title, const Links& links) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escaped(title) +
           "</title>\n<style>\nbody { font-family: sans-serif; max-width: 70em; margin: 1em auto; padding: 0 1em; }\n"
           "table { border-collapse: collapse; }\nth, td { border: 1px solid #ccc; padding: 0.2em 0.5em; "
           "vertical-align: top; text-align: left; }\ncode { background: #f4f4f4; }\n</style>\n</head>\n<body>\n" +
           Blocks(markdown, links).html() + "</body>\n</html>\n";
}

} // namespace Html
