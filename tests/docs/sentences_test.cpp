// Every sentence that a refusal can show is explained on the pages: each sentence that the code raises holds the text
// of an entry of Messages. The sentences are gathered from the sources, so that a new wording is met where it is
// written: the messages of ZT_REQUIRE and ZT_FAIL and of Ravlin's `fail`, the texts given to an exception, and a
// `message` built to be raised. A sentence's form is its literal pieces, between which the code inserts values. What
// a caller hands to a helper that raises, such as "TRUE or FALSE" to the one that says "cannot read the text '…' as
// …", completes the helper's sentence, whose own form is met where the helper raises it.

#include "docs/messages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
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

/// Whether the pieces hold two words or more, besides an "argument 'X': " that names the argument: else they are a
/// fragment of a sentence written elsewhere, or the frame of one that is handed on.
bool holdsTwoWords(const std::vector<std::string>& pieces) {
    static const std::regex word("[A-Za-z]{2,}"), naming(R"(^argument '\w*': )");
    std::size_t words = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string piece = i == 0 ? std::regex_replace(pieces[i], naming, "") : pieces[i];
        words += std::distance(std::sregex_iterator(piece.begin(), piece.end(), word), std::sregex_iterator());
    }
    return words >= 2;
}

/// The forms raised in one source file: by a call that raises, or built as a `message` that is raised afterwards.
/// With `fragments`, also the texts handed to a helper that raises.
void addForms(const fs::path& file, const std::string& name, std::vector<Form>& forms, bool fragments = false) {
    std::ifstream in(file, std::ios::binary);
    const std::string code = withoutComments({std::istreambuf_iterator<char>(in), {}});
    static const std::regex raising(
        R"((^|[^\w.>])(ZT_REQUIRE|ZT_FAIL|fail|throw\s+[\w:]+|Exception|Error)\s*\(|\bmessage\s*=[^=])"),
        raisingOrHanding(
            R"((^|[^\w.>])(ZT_REQUIRE|ZT_FAIL|fail\w*|throw\s+[\w:]+|Exception|Error)\s*\(|\bmessage\s*=[^=])");
    for (auto match = std::sregex_iterator(code.begin(), code.end(), fragments ? raisingOrHanding : raising);
         match != std::sregex_iterator(); ++match) {
        const bool call = code[match->position(0) + match->length(0) - 1] == '(';
        const std::size_t open = match->position(0) + match->length(0) - (call ? 0 : 1);
        // A call ends at its closing bracket, an assignment at its semicolon.
        std::size_t at = open, firstComma = std::string::npos;
        for (int depth = call ? 1 : 0; at < code.size() && (call ? depth > 0 : code[at] != ';' || depth > 0); ++at) {
            if (opensLiteral(code, at)) {
                at = endOfLiteral(code, at) - 1;
                continue;
            }
            const char c = code[at];
            depth += c == '(' || c == '[' || c == '{' ? 1 : c == ')' || c == ']' || c == '}' ? -1 : 0;
            if (c == ',' && depth == 1 && firstComma == std::string::npos)
                firstComma = at;
        }
        // A requirement's condition is no part of its message.
        std::size_t from = open;
        if ((*match)[2] == "ZT_REQUIRE") {
            if (firstComma == std::string::npos)
                continue;
            from = firstComma + 1;
        }
        Form form{{}, name + ":" + std::to_string(std::count(code.begin(), code.begin() + open, '\n') + 1)};
        // Literals side by side are one, as the compiler joins them.
        std::size_t lastEnd = std::string::npos;
        for (std::size_t i = from; i + (call ? 1 : 0) < at; ++i) {
            if (!opensLiteral(code, i))
                continue;
            const std::size_t end = endOfLiteral(code, i);
            if (code[i] == '"' && code[i - 1] != 'R') {
                const std::string text = unescaped(std::string_view(code).substr(i + 1, end - i - 2));
                const bool adjoining = lastEnd != std::string::npos && code.find_first_not_of(" \t\r\n", lastEnd) == i;
                if (adjoining)
                    form.pieces.back() += text;
                else
                    form.pieces.push_back(text);
                lastEnd = end;
            }
            i = end - 1;
        }
        if (holdsTwoWords(form.pieces))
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

bool explains(const Guide::Message& message, const Form& form) {
    return std::ranges::any_of(form.pieces,
                               [&](const std::string& piece) { return piece.find(message.text) != std::string::npos; });
}

/// The first entry that explains the form; with `ownRule`, the first that is no family's.
const Guide::Message* entryOf(const Form& form, bool ownRule = false) {
    for (const Guide::Messages& part : Guide::messages)
        if (!ownRule || !part.families)
            for (const Guide::Message& message : part.messages)
                if (explains(message, form))
                    return &message;
    return nullptr;
}

/// Whether the form is raised by the add-in's own code, which names the argument and the rule in the pages' words.
bool ofTheAddIn(const Form& form) {
    return !form.place.starts_with("zt/");
}

TEST(Sentences, TheFormsOfASentenceAreItsLiteralPieces) {
    const fs::path file = fs::temp_directory_path() / "sentences-sample.cpp";
    std::ofstream(file) << R"(// ZT_FAIL("a comment says nothing")
        ZT_REQUIRE(name != "x, y", "argument 'X': " << name << " is no name, so it is " << 1'000 << " off");
        Ravlin::fail("the pattern '", pattern, "' is no regular expression");
        throw UnknownObject("no such object");
        failAt(argument, value, "is handed on");
        ZT_FAIL("argument 'Matrix': " << e.what());
        stream.fail("not raised");
        ZT_FAIL(R"x(a raw "text")x" << ", and another");
        throw Error("one sentence "
                    "on two lines");
        std::string message = first + ", which is " + "kept";
        message += " and added to";
        if (message == "not raised") {}
    )";
    std::vector<Form> forms;
    addForms(file, "sample", forms);
    fs::remove(file);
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
    };
    EXPECT_EQ(pieces, expected);
}

// A sentence without an entry fails here, naming where it is written. A sentence of the add-in's own needs an entry
// written for its rule: a family's entry, such as "must ", says how to read a sentence, not what this one means.
TEST(Sentences, EverySentenceThatARefusalCanShowHasAnEntryInMessages) {
    const std::vector<Form> forms = raisedForms();
    ASSERT_GT(forms.size(), 500u) << "the sources were not found under " << ZANTOR_SOURCE_DIR;
    for (const Form& form : forms)
        if (entryOf(form, ofTheAddIn(form)) == nullptr)
            ADD_FAILURE() << form.place << ": \"" << form.text() << "\" has no entry in docs/messages.cpp"
                          << (ofTheAddIn(form) ? " outside its families" : "")
                          << ": add one whose text is a part of it";
}

// An entry's text is a part of some sentence that the code raises, or of a text handed to a helper that raises it:
// an entry that explains none is stale. An entry with a sheet is shown live by the cell that fails with it, which
// also holds for a sentence put together from the answers of routines, such as a repository's account of a setting.
TEST(Sentences, EveryEntryOfMessagesExplainsASentenceThatTheCodeRaises) {
    const std::vector<Form> forms = raisedForms(true);
    for (const Guide::Messages& part : Guide::messages)
        for (const Guide::Message& message : part.messages)
            if (*message.sheet == '\0') {
                EXPECT_TRUE(std::ranges::any_of(forms, [&](const Form& form) { return explains(message, form); }))
                    << "\"" << message.text << "\" is in no sentence that the code raises";
            }
}

} // namespace
