/*
 * Turns the text of a sheet, or of one formula, into Entry and Formula trees by recursive descent.
 * The methods share one cursor, at_, which takeClosing alone sets back. A formula passes through
 * operations twice, for + and - and inside that for * and /, then through factor and primary,
 * which go back to formula for brackets and arguments with a greater depth. The first mistake
 * throws a SheetError with its position, so a caller gets a full result or none.
 */
#include "host/parser.hpp"

#include "host/ascii.hpp"
#include "host/coercion.hpp"

#include <algorithm>

namespace Host {

namespace {

// Limits recursion and thus the stack, and also the operators in one row, as each operation
// becomes the left argument of the next: 64 pluses pass and the 65th fails.
constexpr int maxNesting = 64;

std::string remarksIn(std::string_view comments) {
    constexpr std::string_view mark = "## ";
    std::string remarks;
    while (!comments.empty()) {
        const std::string_view line = comments.substr(0, comments.find_first_of("\r\n"));
        if (line.starts_with(mark))
            remarks.append(line.substr(mark.size())) += '\n';
        comments.remove_prefix(std::min(line.size() + 1, comments.size()));
    }
    return remarks;
}

class Parser {
public:
    Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {
        if (constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF"; text_.starts_with(byteOrderMark))
            text_.remove_prefix(byteOrderMark.size());
    }

    std::vector<Entry> sheet() {
        std::vector<Entry> entries;
        // The gap holds the comments above the next entry. A comment on the previous entry's own
        // line is not in it, as entry() has passed that already.
        for (std::string_view gap = skipToEntry(); !atEnd(); gap = skipToEntry()) {
            entries.push_back(entry());
            entries.back().remarks = remarksIn(gap);
        }
        return entries;
    }

    Formula wholeFormula() {
        skipLines();
        Formula result = formula(0);
        skipLines();
        if (!atEnd())
            fail("expected the end of the formula");
        return result;
    }

private:
    struct Place {
        std::size_t offset = 0, line = 1, lineStart = 0;
    };

    /// Where an error value could stand, a comment needs a blank after its '#'.
    enum class Comments { Spaced, Any };

    /// Returns the blank lines and comments passed over.
    std::string_view skipToEntry() {
        const std::size_t start = at_.offset;
        skipLines(Comments::Any);
        return text_.substr(start, at_.offset - start);
    }

    Entry entry() {
        if (!startsName())
            fail("expected a cell, such as A1");
        Entry result;
        const std::string start = position();
        result.cells = name();
        // Tried first, so "check = 1" enters a cell labelled check; without the '=' the word
        // starts a check.
        if (take('='))
            result.formula = formula(0);
        else if (upperCase(result.cells) == "CHECK")
            result.formula = check(start);
        else
            fail("expected '='");
        skipBlanks(Comments::Any);
        result.quiet = take(';') || result.formula.kind == Formula::Kind::Check;
        skipBlanks(Comments::Any);
        if (!atEnd() && peek() != '\n')
            fail("expected the end of the line");
        return result;
    }

    /// "check LEFT = RIGHT within TOLERANCE", after its first word.
    Formula check(const std::string& start) {
        Formula result{.kind = Formula::Kind::Check, .position = start, .name = "check"};
        result.arguments.push_back(formula(0));
        if (!take('='))
            fail("expected '='");
        result.arguments.push_back(formula(0));
        skipBlanks();
        if (!takeWord("WITHIN"))
            fail("expected 'within' and a tolerance");
        result.arguments.push_back(formula(0));
        return result;
    }

    /// Terms joined by + and -, each of factors joined by * and /.
    Formula formula(int depth) {
        if (depth > maxNesting)
            fail("the formula is nested too deeply");
        // The inner call is the operand of the outer, so * and / bind tighter: 1 + 2 * 3 becomes
        // +(1, *(2, 3)). Both loops group from the left: 8 - 2 - 1 becomes -(-(8, 2), 1).
        return operations("+-", [&] { return operations("*/", [&] { return factor(depth); }); });
    }

    template <class Operand>
    Formula operations(std::string_view operators, const Operand& operand) {
        Formula result = operand();
        for (int count = 0; skipBlanks(), !atEnd() && operators.find(peek()) != std::string_view::npos; ++count) {
            if (count == maxNesting)
                fail("too many operations in a row");
            Formula operation{.kind = Formula::Kind::Operation, .position = position(), .name = {peek()}};
            ++at_.offset;
            // A line may break after an operator, not before one: the loop's own test skips blanks
            // but no line ends.
            skipLines();
            operation.arguments = {std::move(result), operand()};
            result = std::move(operation);
        }
        return result;
    }

    /// A minus before anything but a number is an operation: 0 - x.
    Formula factor(int depth) {
        if (depth > maxNesting)
            fail("the formula is nested too deeply");
        skipBlanks();
        // "-2" stays one literal, while "--2" is 0 - (-2). The minus takes just the next factor,
        // so -A1 * B1 is (0 - A1) * B1.
        if (peek() == '-' && !isDigit(peek(1)) && peek(1) != '.') {
            Formula operation{.kind = Formula::Kind::Operation, .position = position(), .name = "-"};
            ++at_.offset;
            operation.arguments = {Formula{.position = operation.position, .literal = 0.0}, factor(depth + 1)};
            return operation;
        }
        if (take('(')) {
            Formula result = formula(depth + 1);
            if (!takeClosing(')'))
                fail("expected ')'");
            return result;
        }
        return primary(depth);
    }

    // Tries the literals before names, so TRUE is a truth value, while TRUEST is a name because
    // takeWord needs the word to end there. A name followed by '(' is a call, otherwise a cell, a
    // range or a label.
    Formula primary(int depth) {
        skipBlanks();
        Formula result;
        result.position = position();
        if (take('{')) {
            result.literal = array();
        } else if (const auto value = singleValue()) {
            result.literal = *value;
        } else if (startsName()) {
            result.name = name();
            result.kind = take('(') ? Formula::Kind::Call : Formula::Kind::Cells;
            if (result.kind == Formula::Kind::Call)
                result.arguments = arguments(depth + 1);
        } else {
            fail("expected a value, a cell or a call");
        }
        return result;
    }

    std::vector<Formula> arguments(int depth) {
        if (depth > maxNesting)
            fail("calls are nested too deeply");
        std::vector<Formula> result;
        if (takeClosing(')'))
            return result;
        do {
            skipLines();
            // Nothing before a comma or bracket leaves a default Formula, so "f(1, )" has two
            // arguments and "f(,)" two as well; "f()" returned above with none.
            result.push_back(peek() == ',' || peek() == ')' ? Formula() : formula(depth));
        } while (take(','));
        if (!takeClosing(')'))
            fail("expected ',' or ')'");
        return result;
    }

    Value array() {
        std::vector<Value> rows;
        do {
            skipLines();
            const std::string start = position();
            rows.push_back(arrayRow());
            if (rows.back().size() != rows.front().size())
                throw SheetError(start, "the rows of an array must be equally long");
        } while (take(';'));
        if (!takeClosing('}'))
            fail("expected ',', ';' or '}'");
        return stack(rows);
    }

    Value arrayRow() {
        std::vector<Value> elements;
        do {
            skipLines();
            const auto value = singleValue();
            if (!value)
                fail("expected a number, a text, TRUE, FALSE or an error value");
            elements.push_back(*value);
        } while (take(','));
        return row(elements);
    }

    // Leaves the cursor alone when it returns nothing, so callers can try something else. A quote,
    // digit, dot or sign commits it: from there a bad spelling throws.
    std::optional<Value> singleValue() {
        if (peek() == '"')
            return quotedText();
        if (isDigit(peek()) || peek() == '.' || peek() == '-' || peek() == '+')
            return number();
        for (const bool truth : {true, false})
            if (takeWord(truth ? "TRUE" : "FALSE"))
                return truth;
        for (const Error error : allErrors)
            if (takeWord(errorName(error)))
                return error;
        return std::nullopt;
    }

    std::string quotedText() {
        const std::string start = position();
        std::string text;
        for (++at_.offset; !atEnd() && peek() != '\n'; ++at_.offset) {
            if (peek() == '"') {
                ++at_.offset;
                // A second quote stands for one quote in the text: "a""b" reads as a"b. Anything
                // else means the first quote closed the text, and the cursor is already past it.
                if (peek() != '"')
                    return text;
            }
            text += peek();
        }
        throw SheetError(start, "the text has no closing quote");
    }

    double number() {
        std::size_t length = 1;
        const auto isExponentSign = [&] {
            return (peek(length) == '-' || peek(length) == '+') && upperCase(peek(length - 1)) == 'E';
        };
        // Takes the longest run, so "1x" goes to readNumber whole instead of leaving the x behind.
        // A sign belongs to the number just after an E: "1e-12" is one spelling, but "1-2" stops
        // after the 1.
        while (isNameCharacter(peek(length)) || peek(length) == '%' || isExponentSign())
            ++length;
        const std::string_view spelling = text_.substr(at_.offset, length);
        const auto value = readNumber(spelling);
        if (!value)
            fail(std::string(spelling) + " is not a number");
        at_.offset += length;
        return *value;
    }

    bool startsName() const { return isLetter(peek()) || peek() == '_' || peek() == '$'; }

    std::string name() {
        std::size_t length = 1;
        while (isNameCharacter(peek(length)) || peek(length) == '$' || peek(length) == ':')
            ++length;
        const std::string spelling(text_.substr(at_.offset, length));
        // A spelling with '$' or ':' must be an address that readA1 accepts; others may be labels.
        // The cursor has not moved yet, so the error points at the name's start.
        if (!std::ranges::all_of(spelling, isNameCharacter) && !readA1(spelling))
            fail(spelling + " is not a range within A1:IV65536");
        at_.offset += length;
        return spelling;
    }

    bool takeWord(std::string_view word) {
        if (upperCase(text_.substr(at_.offset, word.size())) != word || isNameCharacter(peek(word.size())))
            return false;
        at_.offset += word.size();
        return true;
    }

    // Blanks and a comment stay skipped even when the character is not there.
    bool take(char character) {
        skipBlanks();
        if (peek() != character)
            return false;
        ++at_.offset;
        return true;
    }

    /// Looks on later lines too, but stays where it is if the bracket is not there.
    bool takeClosing(char bracket) {
        const Place start = at_;
        skipLines();
        if (take(bracket))
            return true;
        // Line and line start go back with the offset, so a following fail() points to where the
        // bracket was expected.
        at_ = start;
        return false;
    }

    /// Skips blanks and a comment, up to the end of the line.
    void skipBlanks(Comments comments = Comments::Spaced) {
        while (peek() == ' ' || peek() == '\t' || peek() == '\r')
            ++at_.offset;
        // Stops on the line end, not past it, so that skipLines counts the line. Before a letter,
        // '#' may start #N/A and stays.
        if (peek() == '#' && (comments == Comments::Any || !isLetter(peek(1))))
            at_.offset = std::min(text_.find('\n', at_.offset), text_.size());
    }

    void skipLines(Comments comments = Comments::Spaced) {
        // The one place that passes a line end, which keeps the line count and line start right
        // for position().
        for (skipBlanks(comments); peek() == '\n'; skipBlanks(comments))
            at_ = {at_.offset + 1, at_.line + 1, at_.offset + 1};
    }

    // The offset must not pass the end, or this equality would miss it and substr would throw.
    bool atEnd() const { return at_.offset == text_.size(); }
    char peek(std::size_t ahead = 0) const {
        return at_.offset + ahead < text_.size() ? text_[at_.offset + ahead] : '\0';
    }

    std::string position() const {
        return file_ + ':' + std::to_string(at_.line) + ':' + std::to_string(at_.offset - at_.lineStart + 1);
    }
    [[noreturn]] void fail(const std::string& problem) const { throw SheetError(position(), problem); }

    std::string_view text_;
    const std::string& file_;
    Place at_;
};

} // namespace

std::vector<Entry> parseSheet(std::string_view text, const std::string& file) {
    return Parser(text, file).sheet();
}

Formula parseFormula(std::string_view text, const std::string& file) {
    return Parser(text, file).wholeFormula();
}

} // namespace Host
