// Writes docs/functions/, one page per category, from the records that the add-in registers with Excel and from its
// registries, which it builds here as it does when Excel opens it.

#include "docs/guide.hpp"
#include "docs/html.hpp"
#include "docs/messages.hpp"
#include "rv/enumerations.hpp"
#include "rv/excel/function.hpp"
#include "zt/settings.hpp"
#include "zt/types.hpp"
#include "zto/enumerations.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Pages = std::map<std::string, std::string>;
using Ravlin::Argument, Ravlin::Choices, Ravlin::WorksheetFunction;

const fs::path root = ZANTOR_SOURCE_DIR;
const fs::path folder = root / "docs" / "functions";
const std::string notice = "<!-- Written by scripts/docs from the add-in's declarations and registries. -->\n";

const std::string textsIntroduction = R"(# Accepted texts

The texts that arguments of registered kinds accept: enumerations, calendars, day counters, currencies, and the names under
which engines, payoffs, pricers and interpolations are built. They match in any case. Each list is read from the add-in's
registries, and the function named under it gives the same list in a cell.
)";

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string escaped(std::string_view text) {
    std::string result;
    for (const char c : text.substr(0, text.find_last_not_of(' ') + 1)) {
        if (std::string_view("\\|*<_[`").find(c) != std::string_view::npos)
            result += '\\';
        result += c;
    }
    return result;
}

/// In a table, even a code span must not hold a bare '|'.
std::string code(std::string_view text) {
    std::string result = "`";
    for (const char c : text)
        result += c == '|' ? std::string("\\|") : std::string(1, c);
    return result + "`";
}

/// A list of texts that arguments accept, as the registries hold it.
struct TextList {
    std::string key;
    std::vector<std::string> texts;
    const char* (*meaning)(std::string_view text) = nullptr;
    /// A text that the argument takes besides them, which the registry does not hold.
    const char* besides = nullptr;
    /// Texts of the registry that the argument refuses all the same.
    std::span<const char* const> refused = {};
    /// Where the argument refuses all but these texts of the registry, these; else empty.
    std::span<const char* const> only = {};
    /// Where they stand, for the list's own page.
    std::string origin;

    /// "Calendar" for "class Zantor::Calendar"; a family's name as it stands.
    std::string title() const { return Ravlin::textsTitle(key); }
    /// As Markdown makes it of the heading.
    std::string anchor() const { return Html::anchor(title()); }
    bool isLong() const { return texts.size() > longList; }

    static constexpr std::size_t longList = 20;
};

/// The halves of pairs "first | second", each once, in their order.
std::vector<std::string> halves(const std::vector<std::string>& pairs, bool second) {
    std::vector<std::string> texts;
    for (const std::string& pair : pairs) {
        const std::size_t bar = pair.find(" | ");
        std::string half = second ? pair.substr(bar + 3) : pair.substr(0, bar);
        if (std::ranges::find(texts, half) == texts.end())
            texts.push_back(std::move(half));
    }
    return texts;
}

/// What the argument accepts, if that is registered.
std::optional<TextList> textsOf(const Argument& argument) {
    using enum Choices::Registry;
    if (!argument.choices)
        return std::nullopt;
    const Choices& choices = *argument.choices;
    const std::string key = choices.key();
    TextList list{choices.heading(), {}, choices.meaning, choices.besides, choices.refused, choices.only, {}};
    switch (choices.registry) {
    case Values:
        list.texts = Ravlin::EnumTypeRegistry::instance().getTypeElements(key);
        list.origin = "`rvEnumeratedType(\"" + key + "\")` lists them.";
        break;
    case Classes:
        list.texts = Ravlin::EnumClassRegistry::instance().getTypeElements(key);
        list.origin = "`rvEnumeratedClass(\"" + key + "\")` lists them.";
        break;
    case FirstsOfPairs:
    case SecondsOfPairs:
        const bool second = choices.registry == SecondsOfPairs;
        list.texts = halves(Ravlin::EnumPairRegistry::instance().getTypeElements(key), second);
        list.origin = std::string("The ") + (second ? "second" : "first") +
                      " halves of the pairs that `rvEnumeratedPair(\"" + key +
                      "\")` lists, as in `Discount | LogLinear`; every pair of them is accepted.";
        break;
    }
    return list;
}

/// The texts one after another, each with its meaning if it has one: in brackets, or after a colon on a line of its
/// own.
std::string listed(const TextList& list, bool byLines) {
    std::string text;
    for (const std::string& entry : list.texts) {
        text += (byLines ? "- " : text.empty() ? "" : ", ") + code(entry);
        if (const char* meaning = list.meaning ? list.meaning(entry) : nullptr)
            text += byLines ? ": " + escaped(meaning) + "\n" : " (" + escaped(meaning) + ")";
        else if (list.meaning)
            throw std::runtime_error("no meaning is given for " + entry + " of " + list.key);
    }
    return text;
}

std::string accepted(const TextList& list) {
    const std::string besides = list.besides ? std::string(", or ") + code(list.besides) : "";
    if (list.isLong())
        return " Accepts any of the " + std::to_string(list.texts.size()) + " texts of [" + list.title() +
               "](texts.md#" + list.anchor() + ")" + besides + ".";
    return " Accepts " + listed(list, false) + besides + ".";
}

using Lists = std::map<std::string, TextList>;

/// What the argument takes, from the kind to which its declaration converts.
std::string takes(const Argument& argument) {
    const Ravlin::Takes element = argument.shownTakes ? argument.shownTakes() : argument.kind->takes();
    switch (argument.kind->rank) {
    case 0:
        return argument.loops ? element.one + "; or a list of them, with a result for each in its place" : element.one;
    case 1: {
        const std::string paired =
            argument.pairedWith ? std::string(", each with ") + argument.pairedWith + " and no blank between them" : "";
        return "a list of " + element.many + paired + ": a row, a column or a range, or a text cut at `,` and `;`";
    }
    default: return "a range of " + element.many + ", a row of the range to each row";
    }
}

/// The registered help texts name classes as the code does; the pages name them as users see them, as the column of
/// what an argument takes does: without namespaces or template parameters, and a handle by its interface.
std::string shownClasses(std::string text) {
    const auto startsWord = [&text](std::size_t at) {
        return at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
    };
    for (const std::string_view space : {"ZantorAddin::", "Zantor::", "Ravlin::"})
        for (std::size_t at = 0; (at = text.find(space, at)) != std::string::npos;)
            if (startsWord(at))
                text.erase(at, space.size());
            else
                at += space.size();
    // A '<' right after a name opens its parameters, as in "PiecewiseYieldCurve<Traits, Interpolator>".
    for (std::size_t open = 0; (open = text.find('<', open)) != std::string::npos;) {
        if (startsWord(open)) {
            ++open;
            continue;
        }
        std::size_t close = open;
        for (int depth = 0; close < text.size(); ++close)
            if ((depth += text[close] == '<' ? 1 : text[close] == '>' ? -1 : 0) == 0)
                break;
        text.erase(open, close + 1 - open);
    }
    for (const std::string_view implementation = "RelinkableHandleImpl";;) {
        const std::size_t at = text.find(implementation);
        if (at == std::string::npos)
            return text;
        text.replace(at, implementation.size(), "RelinkableHandle");
    }
}

/// How the registered help texts give a default, which the pages say in a user's words instead.
constexpr std::string_view defaultSentence = "Default value = ";

std::string withoutDefault(std::string help) {
    if (const std::size_t start = help.rfind(defaultSentence); start != std::string::npos)
        help.erase(start == 0 ? 0 : help.find_last_not_of(' ', start - 1) + 1);
    return help;
}

bool readsAsCode(std::string_view words) {
    return std::ranges::any_of(std::initializer_list<std::string_view>{"::", "()", "<", "std", "Null<", "Zantor"},
                               [words](std::string_view code) { return words.find(code) != std::string_view::npos; });
}

/// The default that a registered help gives, where a user would type it so: "1.0" but not "Zantor::Date()".
std::string statedDefault(std::string_view help) {
    const std::size_t start = help.rfind(defaultSentence);
    if (start == std::string_view::npos)
        return "";
    std::string_view stated = help.substr(start + defaultSentence.size());
    stated = stated.substr(0, stated.find_last_not_of(". ") + 1);
    return readsAsCode(stated) ? "" : std::string(stated);
}

/// A number as users type it: 0.0001, 1e-08, 100.
std::string typed(double number) {
    std::ostringstream text;
    text << std::setprecision(10) << number;
    return text.str();
}

/// What an omitted argument stands for, in a user's words; empty for one that must be given. Where the declaration
/// holds no value that a user would type, the help's own default is taken, and else "none".
std::string omitted(const Argument& argument, std::string_view help) {
    using Default = Argument::Default;
    if (argument.omittedMeans)
        return escaped(argument.omittedMeans);
    const std::string stated = escaped(statedDefault(help));
    const std::string none = stated.empty() ? "none" : stated;
    switch (argument.fallback.form) {
    case Default::None:
        return argument.kind->rank > 0 && help.find(defaultSentence) != std::string_view::npos ? none : "";
    case Default::Empty: return none;
    case Default::Text:
        if (!*argument.fallback.text)
            return stated.empty() ? "empty" : stated;
        return (argument.kind->pass == Ravlin::Pass::Objects ? "the object " : "") + code(argument.fallback.text);
    case Default::Number: break;
    }
    const double number = argument.fallback.number;
    if (number == Zantor::nullReal || number == Zantor::nullInteger)
        return none;
    if (argument.kind->stored == Ravlin::Stored::Flag)
        return number != 0 ? "TRUE" : "FALSE";
    return typed(number);
}

/// A default that reads as the code that makes it, such as a constructor or a template, is for no user.
void requireUserWords(const std::string& words, const WorksheetFunction& function, const Argument& argument) {
    if (readsAsCode(words))
        throw std::runtime_error("the default of " + std::string(argument.name) + " of " + function.name() +
                                 " reads as code: " + words + "; say in its declaration what it stands for");
}

/// The key of `Guide::argumentHelps` for an argument of a function.
std::string argumentSubject(std::string_view function, std::string_view argument) {
    return std::string(function) + "(" + std::string(argument) + ")";
}

std::string describe(const WorksheetFunction& function, Lists& lists) {
    const Ravlin::Registration record = function.registration();
    const std::vector<std::string>& names = record.argumentNames;
    const bool isConstructor = Ravlin::concatenate(names, ",").ends_with("Permanent,Trigger,Overwrite");
    std::string signature, rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        signature += (i > 0 ? ", " : "") + names[i];
        const bool common = names[i] == "Trigger" || (isConstructor && (i == 0 || i + 3 >= names.size()));
        if (common)
            continue;
        const auto argument = std::ranges::find(
            function.arguments(), names[i], [](const Argument& declared) { return std::string_view(declared.name); });
        const auto ownHelp = Guide::argumentHelps.find(argumentSubject(function.name(), names[i]));
        std::string meaning = ownHelp == Guide::argumentHelps.end()
                                  ? escaped(shownClasses(withoutDefault(record.argumentHelps.at(i))))
                                  : ownHelp->second,
                    kind;
        if (argument != function.arguments().end()) {
            kind = takes(*argument);
            if (const std::string words = omitted(*argument, record.argumentHelps.at(i)); !words.empty()) {
                requireUserWords(words, function, *argument);
                if (!meaning.empty())
                    meaning += meaning.ends_with('.') ? " " : ". ";
                meaning += "Omitted: " + words + ".";
            }
            if (auto list = textsOf(*argument)) {
                // The page of the list holds all its texts; the argument's row, those that it accepts.
                lists.emplace(list->key, *list);
                std::erase_if(list->texts, [&](const std::string& text) {
                    const auto named = [&](const char* listed) { return text == listed; };
                    return std::ranges::any_of(list->refused, named) ||
                           (!list->only.empty() && std::ranges::none_of(list->only, named));
                });
                meaning += meaning.ends_with('.') ? "" : ".";
                meaning += accepted(*list);
            }
        }
        rows += "| `" + names[i] + "` | " + kind + " | " + meaning + " |\n";
    }
    const auto note = Guide::functionNotes.find(function.name());
    const auto help = Guide::functionHelps.find(function.name());
    return "\n## " + std::string(function.name()) + "\n\n`" + function.name() + "(" + signature + ")`\n\n" +
           (help == Guide::functionHelps.end() ? escaped(shownClasses(record.help)) : help->second) + "\n" +
           (note == Guide::functionNotes.end() ? "" : "\n" + note->second + "\n") +
           (rows.empty() ? "" : "\n| argument | takes | meaning |\n|---|---|---|\n" + rows);
}

std::string textsPage(const Lists& lists) {
    std::map<std::string, const TextList*> byTitle;
    for (const auto& [key, list] : lists)
        if (!byTitle.emplace(list.title(), &list).second)
            throw std::runtime_error("two lists are called " + list.title());
    std::string page = notice + textsIntroduction;
    for (const auto& [title, list] : byTitle) {
        page += "\n## " + title + "\n\n" + list->origin;
        if (const auto note = Guide::textNotes.find(list->key); note != Guide::textNotes.end())
            page += " " + note->second;
        // With their meanings they stand one to a line.
        page += "\n\n" + listed(*list, list->meaning) + (list->meaning ? "" : "\n");
    }
    return page;
}

using Categories = std::map<std::string, std::vector<const WorksheetFunction*>>;

std::set<std::string> namesOf(const Categories& functions) {
    std::set<std::string> names;
    for (const auto& [category, members] : functions)
        for (const WorksheetFunction* function : members)
            names.insert(function->name());
    return names;
}

/// Every function that the text names in backquotes must exist, so that the paths by task and the notes stay true.
void requireFunctions(const std::string& text, const std::set<std::string>& known) {
    for (std::size_t start = text.find('`'); start != std::string::npos; start = text.find('`', start + 1)) {
        const std::size_t end = text.find('`', start + 1);
        const std::string name = text.substr(start + 1, end - start - 1);
        if ((name.starts_with("zt") || name.starts_with("rv")) && !known.contains(name))
            throw std::runtime_error("the reference pages name a function that does not exist: " + name);
        start = end;
    }
}

/// Each note must be on one of `subjects`, and name only functions that exist.
void requireNotes(const std::map<std::string, std::string>& notes, const std::set<std::string>& subjects,
                  const std::set<std::string>& known) {
    for (const auto& [subject, note] : notes) {
        if (!subjects.contains(subject))
            throw std::runtime_error("docs/guide.cpp has a note on " + subject + ", which does not exist");
        requireFunctions(note, known);
    }
}

Pages generate() {
    // The process-wide objects that the add-in builds when Excel opens it, and the tables of the registries.
    Zantor::Settings::instance();
    Ravlin::EnumTypeRegistry types;
    Ravlin::EnumClassRegistry classes;
    Ravlin::EnumPairRegistry pairs;
    ZantorAddin::initializeAddin();

    Categories functions;
    for (const WorksheetFunction* function : WorksheetFunction::all())
        if (!function->registration().hidden)
            functions[function->category().name == std::string_view("rv") ? "framework" : function->category().name]
                .push_back(function);

    Pages pages{
        {"README.md", notice + Guide::introduction + "\n" + Guide::messagesSection() + Guide::categoriesHeading}};
    Lists lists;
    for (const auto& [category, members] : functions) {
        std::string& page = pages[category + ".md"] = notice + "# " + category + "\n";
        if (const auto note = Guide::categoryNotes.find(category); note != Guide::categoryNotes.end())
            page += "\n" + note->second + "\n";
        for (const WorksheetFunction* function : members)
            page += describe(*function, lists);
        const auto purpose = Guide::purposes.find(category);
        if (purpose == Guide::purposes.end())
            throw std::runtime_error("say in docs/reference.cpp what the category " + category + " is for");
        pages["README.md"] += "| [" + category + "](" + category + ".md) | " + purpose->second + " | " +
                              std::to_string(members.size()) + " | " + members.front()->category().excelCategory +
                              " |\n";
    }
    pages["texts.md"] = textsPage(lists);
    const std::set<std::string> known = namesOf(functions);
    requireFunctions(Guide::introduction, known);
    requireFunctions(Guide::messagesSection(), known);
    requireNotes(Guide::functionNotes, known, known);
    requireNotes(Guide::functionHelps, known, known);
    std::set<std::string> arguments;
    for (const auto& [category, members] : functions)
        for (const WorksheetFunction* function : members)
            for (const std::string& argument : function->registration().argumentNames)
                arguments.insert(argumentSubject(function->name(), argument));
    requireNotes(Guide::argumentHelps, arguments, known);
    std::set<std::string> categories;
    for (const auto& [category, members] : functions)
        categories.insert(category);
    requireNotes(Guide::categoryNotes, categories, known);
    return pages;
}

Pages existing() {
    Pages pages;
    if (exists(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            pages[entry.path().filename().string()] = contents(entry.path());
    return pages;
}

/// The pages as HTML, with the README and the page on books, which they link to. A link to any other file of the
/// sources becomes plain text.
Pages htmlPages(const Pages& pages) {
    std::map<fs::path, std::string> names{{"README.md", "readme.html"}, {"docs/books.md", "books.html"}};
    std::map<fs::path, std::string> sources{{"README.md", contents(root / "README.md")},
                                            {"docs/books.md", contents(root / "docs/books.md")}};
    for (const auto& [name, text] : pages) {
        const fs::path path = fs::path("docs/functions") / name;
        names[path] = name == "README.md" ? "contents.html" : fs::path(name).replace_extension(".html").string();
        sources[path] = text;
    }
    Pages html;
    for (const auto& [path, text] : sources) {
        const Html::Links links = [&, folder = path.parent_path()](const std::string& target) {
            if (target.starts_with("http://") || target.starts_with("https://"))
                return std::optional(target);
            const std::size_t hash = target.find('#');
            const std::string file = target.substr(0, hash), fragment = hash == target.npos ? "" : target.substr(hash);
            if (file.empty())
                return std::optional(fragment);
            const auto name = names.find((folder / file).lexically_normal());
            return name == names.end() ? std::nullopt : std::optional(name->second + fragment);
        };
        const std::string title =
            text.substr(text.find("# ") + 2, text.find('\n', text.find("# ")) - text.find("# ") - 2);
        html[names.at(path)] = Html::page(text, title, links);
    }
    return html;
}

void write(const fs::path& folder, const Pages& pages) {
    remove_all(folder);
    create_directories(folder);
    for (const auto& [name, text] : pages)
        if (!(std::ofstream(folder / name, std::ios::binary) << text << std::flush))
            throw std::runtime_error("cannot write " + (folder / name).string());
}

} // namespace

/// With no argument it writes docs/functions; with --check it writes nothing, and fails unless those pages are
/// current; with --html FOLDER it writes the pages as HTML into FOLDER.
int main(int count, char* arguments[]) try {
    const Pages pages = generate();
    const std::vector<std::string_view> words(arguments + 1, arguments + count);
    if (words.size() == 1 && words[0] == "--check") {
        if (pages != existing())
            throw std::runtime_error("docs/functions is out of date: run scripts/docs");
        return 0;
    }
    if (words.size() == 2 && words[0] == "--html") {
        write(words[1], htmlPages(pages));
        return 0;
    }
    if (!words.empty())
        throw std::runtime_error("usage: zantor-reference [--check | --html FOLDER]");
    write(folder, pages);
} catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
}
