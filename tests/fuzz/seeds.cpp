// Writes the fuzz targets' first inputs into FOLDER/call and FOLDER/objectfile: every call of the catalogue, with a
// few more, and the file of every object of its book, saved alone as the damaged-file tests save it, with two files
// that load over the small book. They replay in a few seconds, so that the target's time goes to mutating them: a NaN
// or another value that no cell holds comes from the dictionary. FOLDER/call.dict holds the words of formulas: the
// functions, the book's cells, values that no sensible user gives and pieces of paths; FOLDER/objectfile.dict the
// small book's identifiers.
//
// Usage: zantor-fuzz-seeds FOLDER

#include "tests/fuzz/book.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

namespace fs = std::filesystem;

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "Usage: zantor-fuzz-seeds FOLDER\n";
        return 2;
    }
    const fs::path calls = fs::path(argv[1]) / "call", files = fs::path(argv[1]) / "objectfile";
    fs::create_directories(calls);
    fs::create_directories(files);

    Fuzzing::Book book;
    std::set<std::string> words = {
        "1e308",  "-1e308",      "2147483647",       "-2147483649", "4294967296", "1e-300", "-0",    "TRUE",
        "#N/A",   "#VALUE!",     "#DIV/0!",          "\"\"",        "\"-1Y\"",    "\"0D\"", "{1;2}", "{1,2;3,4}",
        "vbaNaN", "vbaInfinity", "vbaMinusInfinity", "vbaHuge",     "vbaDenormal"};
    // Pieces of paths, which the target keeps inside its own folder.
    for (const char* piece : {"\"sub/\"", "\"../\"", "\".\"", "\"a.xml~0.tmp\""})
        words.insert(piece);
    for (const Host::Registration& function : book.excel().registrations())
        words.insert(function.name + "(");
    int count = 0;
    const auto writeCall = [&](const Host::Formula& call) {
        std::ofstream(calls / std::to_string(count++), std::ios::binary) << Fuzzing::textOf(call);
    };
    for (const Host::Formula& line : book.lines()) {
        for (const Host::Formula& argument : line.arguments)
            if (argument.kind == Host::Formula::Kind::Cells)
                words.insert(argument.name);
        if (!Fuzzing::isConstructor(*book.excel().findFunction(line.name))) {
            writeCall(line);
            continue;
        }

        // Under another identifier, so that the object is built or loaded beside the book's own.
        const std::string id = line.arguments.front().literal.text();
        Host::Formula copy = line;
        copy.arguments.front().literal = id + "_copy";
        writeCall(copy);
        const fs::path file = files / (id + ".xml");
        if (book.call("rvObjectSave", {id, file.string(), true}).failed()) {
            std::cerr << "cannot save " << id << '\n';
            return 1;
        }
        std::ifstream in(file, std::ios::binary);
        std::string xml{std::istreambuf_iterator<char>(in), {}};
        const std::string tag = "<ObjectId>" + id;
        if (const std::size_t at = xml.find(tag); at != std::string::npos)
            xml.insert(at + tag.size(), "_copy");
        std::ofstream(file, std::ios::binary) << xml;
    }
    // Calls that the target once took wrongly: a setting that an omitted value makes, and a path with a folder in it.
    for (const char* call : {"ztSimpleQuoteSetValue(volQuote)", R"(rvObjectSave(Group, "./saved.xml", TRUE))"})
        std::ofstream(calls / std::to_string(count++), std::ios::binary) << call;
    // Files that load over the small book: one that replaces it, and one that replaces its quote and then fails.
    Fuzzing::SmallBook small(book.excel());
    std::string replacing = small.file({"fuzzQuote", "fuzzCurve", "fuzzHandle"});
    const std::size_t value = replacing.find("<Value>"), end = replacing.find("</Value>", value);
    std::ofstream(files / "smallbook.xml", std::ios::binary) << replacing.replace(value, end - value, "<Value>0.05");
    std::ofstream(files / "smallbook-failing.xml", std::ios::binary) << small.failingFile();

    std::ofstream dictionary(fs::path(argv[1]) / "call.dict", std::ios::binary);
    for (const std::string& word : words) {
        dictionary << '"';
        for (const char c : word)
            dictionary << (c == '"' || c == '\\' ? "\\" : "") << c;
        dictionary << "\"\n";
    }
    // So that a file can name the small book's objects in place of others.
    std::ofstream(fs::path(argv[1]) / "objectfile.dict", std::ios::binary)
        << "\"fuzzQuote\"\n\"fuzzCurve\"\n\"fuzzHandle\"\n\"<ObjectId>\"\n\"<CurrentLink>\"\n";
    std::cout << count << " calls and " << std::distance(fs::directory_iterator(files), {}) << " files\n";
}
