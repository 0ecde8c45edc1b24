// One call of a worksheet function, written as a formula, with literals or the book's cells as arguments; the cells
// also hold what only VBA or a file can pass. Whatever they are, the add-in answers with a value or an error, in good
// time, and gives every record back; and a call that fails changes no answer of the book. Texts may be paths, to
// files and folders inside the one where the target runs, and none outside it: what a call writes there is taken
// away again, so that each input finds the folder as the book left it.

#include "tests/fuzz/book.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using Host::Formula, Host::Value;

using Fuzzing::failed;

Fuzzing::Book* book;

/// The book must stay as it is: a constructor may not replace one of its objects.
bool replacesBookObject(const Formula& call) {
    const Host::Registration* function = book->excel().findFunction(call.name);
    if (!Fuzzing::isConstructor(*function) || call.arguments.empty())
        return false;
    const Value id = book->calculate(call.arguments.front());
    if (id.kind() == Value::Kind::Omitted || id.isBlank() || id.isError())
        return false;
    return std::ranges::any_of(id.elements(),
                               [](const Value& element) { return element.isText() && book->names(element.text()); });
}

/// Whether a text of the formula, read as a path, could name a file or folder outside the current one: a whole
/// path, or one that climbs out of it. Nothing here expands a '~', and a backslash is no separator.
bool leavesFolder(const Formula& formula) {
    const auto outside = [](const Value& value) {
        if (!value.isText() || value.text().empty())
            return false;
        const fs::path path = fs::path(value.text()).lexically_normal();
        return path.is_absolute() || path.has_root_path() || (!path.empty() && *path.begin() == "..");
    };
    if (formula.kind == Formula::Kind::Literal && formula.literal.kind() != Value::Kind::Omitted &&
        std::ranges::any_of(formula.literal.elements(), outside))
        return true;
    return std::ranges::any_of(formula.arguments, leavesFolder);
}

/// The folder where the target runs, with what the book left in it.
class Folder {
public:
    Folder() {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(".")) {
            if (entry.is_regular_file())
                files_[entry.path()] = {contents(entry.path()), entry.last_write_time()};
            else
                others_.insert(entry.path());
        }
    }

    /// Takes away what a call added, and puts back what it changed or removed.
    void restore() {
        std::error_code ignored;
        std::vector<fs::path> added;
        for (auto entry = fs::recursive_directory_iterator("."); entry != fs::recursive_directory_iterator();
             entry.increment(ignored)) {
            const auto found = files_.find(entry->path());
            if (found == files_.end() && !others_.contains(entry->path())) {
                added.push_back(entry->path());
                entry.disable_recursion_pending();
            } else if (found != files_.end() && entry->last_write_time(ignored) != found->second.written) {
                write(*found);
            }
        }
        for (const fs::path& path : added)
            fs::remove_all(path, ignored);
        for (const fs::path& path : others_)
            if (!fs::exists(fs::symlink_status(path, ignored)))
                fs::create_directories(path, ignored);
        for (auto& file : files_)
            if (!fs::exists(fs::symlink_status(file.first, ignored)))
                write(file);
    }

private:
    struct File {
        std::string contents;
        fs::file_time_type written;
    };

    static std::string contents(const fs::path& path) {
        std::ifstream stream(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), {}};
    }
    /// In place, so that a log that the add-in keeps open goes on in it.
    static void write(std::pair<const fs::path, File>& file) {
        std::error_code ignored;
        std::ofstream(file.first, std::ios::binary) << file.second.contents;
        file.second.written = fs::last_write_time(file.first, ignored);
    }

    std::map<fs::path, File> files_;
    /// Folders, and whatever else is neither a file nor in one that the book did not make.
    std::set<fs::path> others_;
};

Folder* folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    book = new Fuzzing::Book;
    folder = new Folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Value result;
    Formula formula;
    try {
        formula = Host::parseFormula({reinterpret_cast<const char*>(data), size}, "input");
        const bool oneCall = formula.kind == Formula::Kind::Call && book->excel().findFunction(formula.name) &&
                             std::ranges::none_of(formula.arguments, [](const Formula& argument) {
                                 return argument.kind == Formula::Kind::Call;
                             });
        if (!oneCall || leavesFolder(formula) || replacesBookObject(formula))
            return -1;
        result = book->calculate(formula);
    } catch (const Host::SheetError&) {
        // Excel would not accept the formula.
        return -1;
    }
    if (failed(result) && !book->answersUnchangedBy(formula)) {
        // What an earlier input left, which the book could not put back, may have moved them: the call is made again
        // on the book entered afresh.
        book->renew();
        result = book->calculate(formula);
        if (failed(result))
            book->expectAnswersUnchangedBy(formula, result);
    }
    book->tidy();
    folder->restore();
    // A setting or an action that is taken may rightly change the book, which the next input must find as it was.
    if (!failed(result) && book->changesBook(formula.name))
        book->restoreAfter(formula);
    return 0;
}
