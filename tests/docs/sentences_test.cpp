// Every sentence that a refusal can show is explained on the pages: each sentence that the code raises holds the text
// of an entry of Messages written for its rule. The sentences are gathered from the sources, so that a new wording is
// met where it is written: the messages of ZT_REQUIRE and ZT_FAIL and of Ravlin's `fail`, the texts given to an
// exception, in brackets or braces, a `message` built to be raised, a variable that is raised, as it is built
// before in its function, and what a helper of the same file returns where a raising call hands it on. A sentence's
// form is its literal pieces, between which the code inserts values. What a caller hands to a helper that raises, such
// as "TRUE or FALSE" to the one that says "cannot read the text '…' as …", completes the helper's sentence, whose own
// form is met where the helper raises it.

#include "docs/messages.hpp"
#include "tests/support/scratchfolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// A sentence that the code raises: its literal pieces, in order, and where it is written.
struct Form {
    std::vector<std::string> pieces;
    std::string place;

    std::string text() const {
        std::string joined;
        for (const std::string& piece : pieces)
            joined += (joined.empty() ? "" : " … ") + piece;
        return joined;
    }
};

/// The end of the literal, character or raw string that starts at `at`.
std::size_t endOfLiteral(const std::string& code, std::size_t at) {
    if (code[at] == '"' && at > 0 && code[at - 1] == 'R') {
        const std::string delimiter = ")" + code.substr(at + 1, code.find('(', at) - at - 1) + "\"";
        return code.find(delimiter, at) + delimiter.size();
    }
    const char quote = code[at];
    std::size_t end = at + 1;
    while (end < code.size() && code[end] != quote)
        end += code[end] == '\\' ? 2 : 1;
    return end + 1;
}

/// Whether a quote at `at` opens a literal, and is no digit separator as in 1'000.
bool opensLiteral(const std::string& code, std::size_t at) {
    return code[at] == '"' ||
           (code[at] == '\'' && (at == 0 || !std::isalnum(static_cast<unsigned char>(code[at - 1]))));
}

/// The code without its comments, literals kept.
std::string withoutComments(const std::string& code) {
    std::string kept;
    for (std::size_t at = 0; at < code.size();) {
        if (opensLiteral(code, at)) {
            const std::size_t end = std::min(endOfLiteral(code, at), code.size());
            kept.append(code, at, end - at);
            at = end;
        } else if (code.compare(at, 2, "//") == 0) {
            at = code.find('\n', at);
        } else if (code.compare(at, 2, "/*") == 0) {
            at = code.find("*/", at) + 2;
        } else {
            kept += code[at++];
        }
        if (at == std::string::npos)
            break;
    }
    return kept;
}

/// The text of a plain literal's body, with its escapes read.
std::string unescaped(std::string_view body) {
    std::string text;
    for (std::size_t at = 0; at < body.size(); ++at) {
        if (body[at] != '\\' || at + 1 == body.size()) {
            text += body[at];
            continue;
        }
        const char escaped = body[++at];
        text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
    }
    return text;
}

/// The words of a text, as a sentence counts them: runs of two letters or more.
std::size_t wordsIn(std::string_view text) {
    static const std::regex word("[A-Za-z]{2,}");
    return std::distance(std::cregex_iterator(text.data(), text.data() + text.size(), word), std::cregex_iterator());
}

/// Whether the pieces make a sentence: a word or more after an "argument 'X': " that names the argument, whether the
/// name is written or inserted, or two words or more where none is named. Else they are a fragment of a sentence
/// written elsewhere, or the frame of one that is handed on, as in "argument 'Matrix': " << e.what().
bool holdsASentence(const std::vector<std::string>& pieces) {
    static const std::regex naming(R"(^argument '\w*': )");
    std::vector<std::string> rest = pieces;
    bool named = false;
    if (!rest.empty() && std::regex_search(rest[0], naming)) {
        rest[0] = std::regex_replace(rest[0], naming, "", std::regex_constants::format_first_only);
        named = true;
    } else if (rest.size() > 1 && rest[0] == "argument '" && rest[1].starts_with("': ")) {
        rest.erase(rest.begin());
        rest[0].erase(0, 3);
        named = true;
    }
    std::size_t count = 0;
    for (const std::string& piece : rest)
        count += wordsIn(piece);
    return count >= (named ? 1u : 2u);
}

/// The literal pieces of `code` from `from` up to `to`, literals side by side joined into one, as the compiler joins
/// them.
std::vector<std::string> piecesIn(const std::string& code, std::size_t from, std::size_t to) {
    std::vector<std::string> pieces;
    std::size_t lastEnd = std::string::npos;
    for (std::size_t i = from; i < to; ++i) {
        if (!opensLiteral(code, i))
            continue;
        const std::size_t end = endOfLiteral(code, i);
        if (code[i] == '"' && code[i - 1] != 'R') {
            const std::string text = unescaped(std::string_view(code).substr(i + 1, end - i - 2));
            if (lastEnd != std::string::npos && code.find_first_not_of(" \t\r\n", lastEnd) == i)
                pieces.back() += text;
            else
                pieces.push_back(text);
            lastEnd = end;
        }
        i = end - 1;
    }
    return pieces;
}

/// The end of the statement or bracket that starts at `at`: with `bracketed`, just past the bracket that closes the
/// one before `at`, else at the semicolon outside brackets. `firstComma`, if given, receives the first comma outside
/// inner brackets.
std::size_t endOfPart(const std::string& code, std::size_t at, bool bracketed, std::size_t* firstComma = nullptr) {
    for (int depth = bracketed ? 1 : 0; at < code.size() && (bracketed ? depth > 0 : code[at] != ';' || depth > 0);
         ++at) {
        if (opensLiteral(code, at)) {
            at = endOfLiteral(code, at) - 1;
            continue;
        }
        const char c = code[at];
        depth += c == '(' || c == '[' || c == '{' ? 1 : c == ')' || c == ']' || c == '}' ? -1 : 0;
        if (firstComma && c == ',' && depth == 1 && *firstComma == std::string::npos)
            *firstComma = at;
    }
    return at;
}

/// The pieces of the local variable `name` as it is built before `at` in its function, which starts on the last line
/// before that opens at the margin: its declaration, and what is streamed, added or assigned to it.
std::vector<std::string> piecesOfVariable(const std::string& code, const std::string& name, std::size_t at) {
    std::size_t start = at;
    while (start > 0) {
        start = code.rfind('\n', start - 1);
        if (start == std::string::npos) {
            start = 0;
            break;
        }
        if (start + 1 < code.size() && std::string_view(" \t\r\n}#").find(code[start + 1]) == std::string_view::npos)
            break;
    }
    const std::regex building(R"((^|[;{}])\s*(?:(?:const\s+)?[\w:<>]+(?:\s*[&*])?\s+)?)" + name +
                              R"(\s*(<<|\+=|=(?!=)|\{|\())");
    std::vector<std::string> pieces;
    for (auto match = std::sregex_iterator(code.begin() + start, code.begin() + at, building);
         match != std::sregex_iterator(); ++match) {
        const std::size_t from = start + match->position(0) + match->length(0);
        for (std::string& piece : piecesIn(code, from, std::min(endOfPart(code, from, false), at)))
            pieces.push_back(std::move(piece));
    }
    return pieces;
}

/// Where parts of the code start and end.
using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

/// The operands of a message from `from` up to `to`: what stands between the commas, `<<` and `+` outside brackets.
Ranges operands(const std::string& code, std::size_t from, std::size_t to) {
    Ranges found;
    std::size_t start = from;
    int depth = 0;
    for (std::size_t at = from; at < to; ++at) {
        if (opensLiteral(code, at)) {
            at = endOfLiteral(code, at) - 1;
            continue;
        }
        const char c = code[at];
        depth += c == '(' || c == '[' || c == '{' ? 1 : c == ')' || c == ']' || c == '}' ? -1 : 0;
        const std::size_t separator = depth != 0                       ? 0
                                      : code.compare(at, 2, "<<") == 0 ? 2
                                      : c == ',' || c == '+'           ? 1
                                                                       : 0;
        if (separator > 0) {
            found.emplace_back(start, at);
            start = at + separator;
            at = start - 1;
        }
    }
    found.emplace_back(start, to);
    return found;
}

/// An entry of fewer words than this is too common a phrase, as " for the " or "missing ", to name a rule where other
/// words of its clause stand beside it.
constexpr std::size_t wordsOfARule = 3;

/// The sentences that the function `helper` of `code` returns, where a raising call hands on what it returns: each
/// `return` of its body is a form of its own, a returned variable standing for what the function builds in it. A
/// helper raised from several places is met once.
void addReturnedForms(const std::string& code, const std::string& name, const std::string& helper,
                      std::vector<Form>& forms) {
    const std::regex definition(R"((^|\n)[^\n;]*\bstd::string\s+)" + helper + R"(\s*\([^;{]*\)\s*(const\s*)?\{)");
    std::smatch found;
    if (!std::regex_search(code, found, definition))
        return;
    const std::size_t open = found.position(0) + found.length(0);
    const std::size_t close = endOfPart(code, open, true);
    const std::string place = name + ":" + std::to_string(std::count(code.begin(), code.begin() + open, '\n') + 1);
    if (std::ranges::any_of(forms, [&](const Form& form) { return form.place == place; }))
        return;
    static const std::regex returning(R"(\breturn\b)"),
        returnedVariable(R"(^\s*(?:std::move\()?([A-Za-z]\w*)\)?(?:\.str\(\))?\s*$)");
    for (auto match = std::sregex_iterator(code.begin() + open, code.begin() + close, returning);
         match != std::sregex_iterator(); ++match) {
        const std::size_t from = open + match->position(0) + match->length(0),
                          to = std::min(endOfPart(code, from, false), close);
        Form form{piecesIn(code, from, to), place};
        if (std::smatch variable;
            std::regex_match(code.cbegin() + from, code.cbegin() + to, variable, returnedVariable))
            form.pieces = piecesOfVariable(code, variable[1], from);
        // A place or a name that the helper words for others, as " in row 2, column 1", holds no phrase of a rule.
        if (holdsASentence(form.pieces) &&
            std::ranges::any_of(form.pieces, [](const std::string& piece) { return wordsIn(piece) >= wordsOfARule; }))
            forms.push_back(std::move(form));
    }
}

/// The forms raised in one source file: by a call that raises, with its message in brackets or braces, or built as a
/// `message` that is raised afterwards. A call's operand that is a local variable (a member's name ends in '_') stands
/// for what its function builds in it, where that is a sentence.
/// With `fragments`, also the texts handed to a helper that raises.
void addForms(const fs::path& file, const std::string& name, std::vector<Form>& forms, bool fragments = false) {
    std::ifstream in(file, std::ios::binary);
    const std::string code = withoutComments({std::istreambuf_iterator<char>(in), {}});
    static const std::regex raising(
        R"((^|[^\w.>])(ZT_REQUIRE_INDEX|ZT_REQUIRE|ZT_FAIL|fail|throw\s+[\w:]+|Exception|Error)(\s*\(|\{)|\bmessage\s*=[^=])"),
        raisingOrHanding(
            R"((^|[^\w.>])(ZT_REQUIRE_INDEX|ZT_REQUIRE|ZT_FAIL|fail\w*|throw\s+[\w:]+|Exception|Error)(\s*\(|\{)|\bmessage\s*=[^=])"),
        variable(R"(^\s*([A-Za-z]\w*[A-Za-z0-9])(\.str\(\))?\s*$)"), helperCall(R"(^\s*([A-Za-z]\w*)\s*\(.*\)\s*$)");
    for (auto match = std::sregex_iterator(code.begin(), code.end(), fragments ? raisingOrHanding : raising);
         match != std::sregex_iterator(); ++match) {
        const char last = code[match->position(0) + match->length(0) - 1];
        const bool call = last == '(' || last == '{';
        const std::size_t open = match->position(0) + match->length(0) - (call ? 0 : 1);
        // A call ends at its closing bracket, an assignment at its semicolon.
        std::size_t firstComma = std::string::npos;
        const std::size_t at = endOfPart(code, open, call, &firstComma);
        // A requirement's condition is no part of its message.
        std::size_t from = open;
        if ((*match)[2] == "ZT_REQUIRE") {
            if (firstComma == std::string::npos)
                continue;
            from = firstComma + 1;
        }
        Form form{{}, name + ":" + std::to_string(std::count(code.begin(), code.begin() + open, '\n') + 1)};
        const std::size_t to = at - (call ? 1 : 0);
        if (!call)
            form.pieces = piecesIn(code, from, to);
        Ranges parts = call ? operands(code, from, to) : Ranges{};
        // A requirement of an index names the index, the count and what it counts before its message.
        if ((*match)[2] == "ZT_REQUIRE_INDEX")
            parts.erase(parts.begin(), parts.begin() + std::min<std::ptrdiff_t>(3, std::ssize(parts)));
        for (const auto& [start, end] : parts) {
            std::vector<std::string> pieces = piecesIn(code, start, end);
            if (std::smatch helper;
                pieces.empty() && std::regex_match(code.cbegin() + start, code.cbegin() + end, helper, helperCall))
                addReturnedForms(code, name, helper[1], forms);
            if (std::smatch raised; std::regex_match(code.cbegin() + start, code.cbegin() + end, raised, variable)) {
                // A variable that holds no sentence of its own, such as a list of names, is a value inserted.
                pieces = piecesOfVariable(code, raised[1], match->position(0));
                if (!holdsASentence(pieces))
                    pieces.clear();
            }
            std::ranges::move(pieces, std::back_inserter(form.pieces));
        }
        if (holdsASentence(form.pieces))
            forms.push_back(std::move(form));
    }
}

/// Every form that the add-in's sources raise, in the order of their files.
std::vector<Form> raisedForms(bool fragments = false) {
    std::vector<Form> forms;
    std::vector<fs::path> files;
    for (const char* folder : {"zt", "zto", "rv", "worksheet"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZANTOR_SOURCE_DIR) / folder))
            if (entry.path().extension() == ".cpp" || entry.path().extension() == ".hpp")
                files.push_back(entry.path());
    std::ranges::sort(files);
    for (const fs::path& file : files)
        addForms(file, file.lexically_relative(ZANTOR_SOURCE_DIR).generic_string(), forms, fragments);
    return forms;
}

/// An entry of Messages, with whether it keys a family of sentences.
struct Entry {
    const Guide::Message* message;
    bool family;
};

std::vector<Entry> entries() {
    std::vector<Entry> all;
    for (const Guide::Messages& part : Guide::messages)
        for (const Guide::Message& message : part.messages)
            all.push_back({&message, part.families});
    return all;
}

bool isAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

/// What ends a clause within a piece, besides the piece's ends, where values are inserted.
constexpr std::string_view clauseEnds = ",:;.!?()[]'\"\n";

/// The words of the clause of `piece` that stand before and after the text at `at`, its blanks and marks aside; none
/// for a text of blanks and marks alone.
std::pair<std::size_t, std::size_t> wordsBesideInItsClause(std::string_view piece, std::size_t at,
                                                           std::string_view text) {
    constexpr std::string_view edges = " ,:;.!?()[]'\"\n";
    const std::size_t first = text.find_first_not_of(edges);
    if (first == std::string_view::npos)
        return {0, 0};
    const std::string_view left = piece.substr(0, at + first),
                           right = piece.substr(at + text.find_last_not_of(edges) + 1);
    const std::size_t start = left.find_last_of(clauseEnds);
    return {wordsIn(start == std::string_view::npos ? left : left.substr(start + 1)),
            wordsIn(right.substr(0, right.find_first_of(clauseEnds)))};
}

/// Whether the text at `at` in `piece` makes up its clause whole: no word stands between its own words and the
/// clause's ends.
bool makesUpItsClause(std::string_view piece, std::size_t at, std::string_view text) {
    const auto [before, after] = wordsBesideInItsClause(piece, at, text);
    return before + after == 0;
}

/// Whether the text at `at` in `piece`, where it begins open (with a blank or a mark), begins its clause, no word
/// standing in it before; and where it ends open, ends it but for one word, as "must be less than the number of " does
/// before "steps" or "rates". So " is not positive" is no part of "input matrix is not positive definite", nor " is
/// before the " of a new wording of another date's rule.
bool standsForItsClause(std::string_view piece, std::size_t at, std::string_view text) {
    if (text.find_first_not_of(" ,:;.!?()[]'\"\n") == std::string_view::npos)
        return true;
    const auto [before, after] = wordsBesideInItsClause(piece, at, text);
    return (isAlnum(text.front()) || before == 0) && (isAlnum(text.back()) || after <= 1);
}

/// Whether the entry explains the form. A family's entry keys its sentences on a word or two that they share, wherever
/// it stands. An entry written for a rule stands in a piece on whole words; one of fewer than `wordsOfARule` words only
/// where it makes up its clause whole, and a longer one as `standsForItsClause` says: an end of the entry that is open,
/// as in " is not positive", says that a value stands there in its rule's sentence, not other words.
bool explains(const Entry& entry, const Form& form) {
    const std::string_view text = entry.message->text;
    for (const std::string& piece : form.pieces)
        for (std::size_t at = piece.find(text); at != std::string::npos; at = piece.find(text, at + 1)) {
            if (entry.family)
                return true;
            const std::size_t end = at + text.size();
            const bool wholeWords = !(isAlnum(text.front()) && at > 0 && isAlnum(piece[at - 1])) &&
                                    !(isAlnum(text.back()) && end < piece.size() && isAlnum(piece[end]));
            if (wholeWords && (wordsIn(text) >= wordsOfARule ? standsForItsClause(piece, at, text)
                                                             : makesUpItsClause(piece, at, text)))
                return true;
        }
    return false;
}

/// The first entry written for a rule that explains the form, wherever the form is raised: a family's entry, such as
/// "must ", says how to read the sentences that share its words, not what one of them means, so it explains none.
const Guide::Message* entryOf(const Form& form) {
    for (const Entry& entry : entries())
        if (!entry.family && explains(entry, form))
            return entry.message;
    return nullptr;
}

/// The texts of the short entries written for rules that stand in the form but do not explain it, as a reader of the
/// failure needs them.
std::string shortEntriesBeside(const Form& form) {
    std::string named;
    for (const Entry& entry : entries())
        if (!entry.family && !explains(entry, form) && std::ranges::any_of(form.pieces, [&](const std::string& piece) {
                return piece.find(entry.message->text) != std::string::npos;
            }))
            named += (named.empty() ? "" : ", ") + std::string("\"") + entry.message->text + "\"";
    return named;
}

/// The forms that `code` raises, as a source file of its own named `name`, in the running test's own folder: tests
/// run at once would otherwise write one file over another's and read each other's sentences.
std::vector<Form> formsOf(const std::string& code, const std::string& name = "sample") {
    const Testing::ScratchFolder folder;
    const fs::path file = folder.file("sentences-sample.cpp");
    std::ofstream(file) << code;
    std::vector<Form> forms;
    addForms(file, name, forms);
    return forms;
}

TEST(Sentences, TheFormsOfASentenceAreItsLiteralPieces) {
    const std::vector<Form> forms = formsOf(R"(// ZT_FAIL("a comment says nothing")
        ZT_REQUIRE(name != "x, y", "argument 'X': " << name << " is no name, so it is " << 1'000 << " off");
        Ravlin::fail("the pattern '", pattern, "' is no regular expression");
        throw UnknownObject("no such object");
        failAt(argument, value, "is handed on");
        ZT_FAIL("argument 'Matrix': " << e.what());
        ZT_FAIL("argument '" << name << "': " << e.what());
        stream.fail("not raised");
        ZT_FAIL(R"x(a raw "text")x" << ", and another");
        throw Error("one sentence "
                    "on two lines");
        std::string message = first + ", which is " + "kept";
        message += " and added to";
        if (message == "not raised") {}
        class Refusal : public Error {
            const char* text() const { return "not raised"; }
        };
        throw Zantor::Error{"raised in braces"};
    }

void refuse(int count, const char* name) {
        std::ostringstream text;
        const std::string unused = "not raised";
        text << "argument '" << name << "': " << count << (count == 1 ? " element" : " elements");
        text << " too many";
        ZT_FAIL(text.str());
    }

void handOn(const std::string& path, const char* a, const char* b) {
        const std::string names = "'" + std::string(a) + "' or '" + b + "'";
        ZT_FAIL("argument " << names << ": " << e.what());
        const std::string context = "Error reading file " + path + ": ";
        fail(context, e.what());
    )");
    std::vector<std::vector<std::string>> pieces;
    for (const Form& form : forms)
        pieces.push_back(form.pieces);
    const std::vector<std::vector<std::string>> expected = {
        {"argument 'X': ", " is no name, so it is ", " off"},
        {"the pattern '", "' is no regular expression"},
        {"no such object"},
        {", and another"},
        {"one sentence on two lines"},
        {", which is ", "kept"},
        {"raised in braces"},
        {"argument '", "': ", " element", " elements", " too many"},
        {"Error reading file ", ": "},
    };
    EXPECT_EQ(pieces, expected);
}

// A sentence without an entry fails here, naming where it is written. Each sentence, the library's as the add-in's,
// needs an entry written for its rule: a family's entry, such as "must ", says how to read a sentence, not what this
// one means.
TEST(Sentences, EverySentenceThatARefusalCanShowHasAnEntryInMessages) {
    const std::vector<Form> forms = raisedForms();
    ASSERT_GT(forms.size(), 500u) << "the sources were not found under " << ZANTOR_SOURCE_DIR;
    for (const Form& form : forms)
        if (entryOf(form) == nullptr) {
            const std::string beside = shortEntriesBeside(form);
            ADD_FAILURE() << form.place << ": \"" << form.text() << "\" has no entry in docs/messages.cpp"
                          << " written for its rule, outside the families"
                          << ": add one whose text is a part of it, of " << wordsOfARule
                          << " words or more, or the whole of a literal piece"
                          << (beside.empty() ? ""
                                             : "; the entries " + beside +
                                                   " stand in it, but are too short to name its rule there");
        }
}

// The walk sees each shape in which a new wording may be written, and an entry explains only the sentences of its
// rule: each wording below is one that no entry explains, so that the walk fails on it.
TEST(Sentences, TheWalkFailsOnANewWordingOfEachShape) {
    struct Shape {
        const char* shape;
        std::string code;
        const char* file = "sample";
    };
    const Shape shapes[] = {
        {"one word after the argument's name", R"(ZT_FAIL("argument 'Nominal': unheardof");)"},
        {"one word after a value", R"(ZT_FAIL("argument 'Nominal': " << x << " unheardof");)"},
        {"a short entry among other words",
         R"(ZT_FAIL("argument 'Weights': " << w << " is unheard of in element " << i);)"},
        {"a list count's words in another rule",
         R"(ZT_FAIL(omitted << " is omitted, and stands for the unheard date after " << after);)"},
        {"a variable", R"(void refuse(const char* argument) {
             const std::string text = "argument '" + std::string(argument) + "': an unheard refusal";
             ZT_FAIL(text);
         })"},
        {"a stream", R"(void refuse(int count) {
             std::ostringstream text;
             text << count << " unheard " << (count == 1 ? "refusal" : "refusals");
             Ravlin::fail(text.str());
         })"},
        {"a variable among the operands", R"(void refuse(const std::string& path) {
             const std::string context = "an unheard refusal of " + path + ": ";
             Ravlin::fail(context, e.what());
         })"},
        {"braces", R"(throw Zantor::Error{"an unheard refusal in braces"};)"},
        {"a sentence returned by a helper", R"(std::string reason(int count) {
             std::ostringstream text;
             text << count << " unheard refusals of a helper";
             return std::move(text).str();
         }

void refuse(int count) {
             ZT_FAIL(reason(count));
         })"},
        // An entry of three words or more names its own rule's clause, not the words of another's: " is not positive"
        // stands where a value is inserted, " is before the " before the one word that names a date.
        {"an entry among the words of another rule's clause", R"(ZT_FAIL("input matrix is not positive unheard");)"},
        {"a date's rule in a new wording",
         R"(ZT_FAIL("argument 'Date': " << date << " is before the unheard date, " << bound);)"},
        // A sentence that the library raises in the words of families alone, as "already" and "must ", is no more
        // explained than one of the add-in's.
        {"a library's sentence in a family's words", R"(ZT_REQUIRE(x, "the unheard curve is already stored");)",
         "zt/termstructures/sample.cpp"},
        {"a library's sentence in two families' words",
         R"(ZT_REQUIRE(x, "unheard rate (" << r << ") must be negative, not allowed");)", "zt/sample.cpp"},
    };
    for (const auto& [shape, code, file] : shapes) {
        const std::vector<Form> forms = formsOf(code, file);
        if (forms.size() != 1) {
            ADD_FAILURE() << shape << ": the walk does not see " << code;
            continue;
        }
        const Guide::Message* entry = entryOf(forms[0]);
        EXPECT_EQ(entry, nullptr) << shape << ": \"" << forms[0].text() << "\" is taken as explained by \""
                                  << entry->text << "\"";
    }
    // Each entry written for a rule, of fewer words than name one, among other words of its clause; an entry that
    // ends a clause on both sides, as "' date (" does, names that clause wherever it stands.
    std::size_t shortEntries = 0;
    for (const Entry& entry : entries()) {
        const std::string_view text = entry.message->text;
        const std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
        const bool closed = first != std::string_view::npos && clauseEnds.find(text[first]) != std::string_view::npos &&
                            clauseEnds.find(text[last]) != std::string_view::npos;
        if (entry.family || wordsIn(text) >= wordsOfARule || closed)
            continue;
        std::string code = "ZT_FAIL(\"an unheard ";
        for (const char c : text)
            code += (c == '"' || c == '\\' ? "\\" : "") + std::string(1, c);
        const std::vector<Form> forms = formsOf(code + " wording\");");
        if (forms.size() != 1) {
            ADD_FAILURE() << "the walk does not see " << code;
            continue;
        }
        EXPECT_EQ(entryOf(forms[0]), nullptr)
            << "\"" << forms[0].text() << "\" is taken as explained by \"" << text << "\"";
        ++shortEntries;
    }
    EXPECT_GT(shortEntries, 50u);
}

// An entry's text is a part of some sentence that the code raises, or of a text handed to a helper that raises it:
// an entry that explains none is stale. An entry with a sheet is shown live by the cell that fails with it, which
// also holds for a sentence put together from the answers of routines, such as a repository's account of a setting.
TEST(Sentences, EveryEntryOfMessagesExplainsASentenceThatTheCodeRaises) {
    const std::vector<Form> forms = raisedForms(true);
    for (const Entry& entry : entries())
        if (*entry.message->sheet == '\0') {
            EXPECT_TRUE(std::ranges::any_of(forms, [&](const Form& form) { return explains(entry, form); }))
                << "\"" << entry.message->text << "\" is in no sentence that the code raises";
        }
}

} // namespace
