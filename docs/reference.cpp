// Writes docs/functions/, one page per category, from the records that the add-in registers with Excel.
// With --check it writes nothing, and fails unless the pages are current.

#include "host/excel.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

namespace fs = std::filesystem;

namespace {

using Pages = std::map<std::string, std::string>;

const fs::path root = ZANTOR_SOURCE_DIR;
const fs::path folder = root / "docs" / "functions";
const std::string notice = "<!-- Written by scripts/docs from the add-in's registration records. -->\n";

const std::string introduction = R"(# Worksheet functions

A constructor stores an object under its `ObjectId` (or a generated identifier, if that is empty) and returns the identifier
with a counter, as in `Curve#0003`; other functions take it with or without the counter. `Permanent` objects survive
`rvRepositoryDeleteAllObjects`, and `Overwrite` lets a cell take an identifier over from another. `Trigger` only makes the cell
depend on others, and fails the call if it holds an error value. These common arguments are not repeated in the tables.

A date is a serial number, an IMM code such as `Z4`, or a period from the evaluation date such as `6M`. A list is a range, or a
text cut at `,` and `;`. An omitted argument, a blank cell and #N/A take the default. `rvListEnumeratedTypes` and
`rvEnumeratedType` list the texts for calendars, day counters, conventions and the like. A call that fails shows #NUM!, and
`rvRangeRetrieveError` of that cell says why.

| category | functions | in Excel's function wizard under |
|---|---|---|
)";

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Excel is told only of a few broad categories; ours stand in the declarations.
std::map<std::string, std::string> categoriesByFunction() {
    std::map<std::string, std::string> categories;
    for (const auto& entry : fs::directory_iterator(root / "worksheet")) {
        std::ifstream in(entry.path());
        std::string category;
        for (std::string line; std::getline(in, line);) {
            const std::size_t start = line.find('(') + 1;
            const std::string name = line.substr(start, line.find_first_of(",)") - start);
            if (line.starts_with("ZT_CATEGORY("))
                category = name;
            else if (line.starts_with("ZT_FUNCTION("))
                categories[name] = category;
        }
    }
    return categories;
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

std::string describe(const Host::Registration& function) {
    const std::vector<std::string> names = function.argumentNames();
    const bool isConstructor = function.argumentText.ends_with("Permanent,Trigger,Overwrite");
    std::string signature, rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        signature += (i > 0 ? ", " : "") + names[i];
        const bool common = names[i] == "Trigger" || (isConstructor && (i == 0 || i + 3 >= names.size()));
        if (!common)
            rows += "| `" + names[i] + "` | " + escaped(function.argumentHelps.at(i)) + " |\n";
    }
    return "\n## " + function.name + "\n\n`" + function.name + "(" + signature + ")`\n\n" + escaped(function.help) +
           "\n" + (rows.empty() ? "" : "\n| argument | meaning |\n|---|---|\n" + rows);
}

Pages generate() {
    Host::Excel excel(ZANTOR_ADDIN_PATH);
    if (!excel.open())
        throw std::runtime_error("the add-in does not open");

    const auto categories = categoriesByFunction();
    std::map<std::string, std::vector<const Host::Registration*>> functions;
    for (const Host::Registration& function : excel.registrations())
        if (function.macroType != "0")
            functions[function.name.starts_with("rv") ? "framework" : categories.at(function.name)].push_back(
                &function);

    Pages pages{{"README.md", notice + introduction}};
    for (const auto& [category, members] : functions) {
        std::string& page = pages[category + ".md"] = notice + "# " + category + "\n";
        for (const Host::Registration* function : members)
            page += describe(*function);
        pages["README.md"] += "| [" + category + "](" + category + ".md) | " + std::to_string(members.size()) + " | " +
                              members.front()->category + " |\n";
    }
    return pages;
}

Pages existing() {
    Pages pages;
    if (exists(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            pages[entry.path().filename().string()] = contents(entry.path());
    return pages;
}

} // namespace

int main(int count, char* arguments[]) try {
    const Pages pages = generate();
    if (count > 1 && arguments[1] == std::string_view("--check")) {
        if (pages != existing())
            throw std::runtime_error("docs/functions is out of date: run scripts/docs");
        return 0;
    }
    remove_all(folder);
    create_directories(folder);
    for (const auto& [name, text] : pages)
        if (!(std::ofstream(folder / name, std::ios::binary) << text << std::flush))
            throw std::runtime_error("cannot write " + name);
} catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
}
