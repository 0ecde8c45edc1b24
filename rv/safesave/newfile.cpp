#include "rv/safesave/newfile.hpp"

#include "rv/codepage.hpp"
#include "rv/safesave/shared.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <utility>

namespace Ravlin {

AttributeRefused::AttributeRefused(std::string attribute, std::error_code reason)
    : std::system_error(reason, "cannot give " + attribute), attribute_(std::move(attribute)) {}

namespace {

FileSteps steps;

constexpr std::string_view temporaryPrefix = ".~", temporarySuffix = ".tmp";
constexpr std::size_t temporaryDigits = 16;

/// The failures of a file's way to its name that the system has no words for.
class MoveCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "move"; }
    std::string message(int failure) const override {
        if (failure == 2)
            return "in this folder only the file's owner may replace it";
        return "another file took the name of the new one on its way, and the new one was not moved";
    }
};
const MoveCategory moveCategory;

} // namespace

namespace SafeSave {

void watch(std::string_view step, const std::filesystem::path& path) {
    if (steps.watch)
        steps.watch(step, path);
}

/// A name that no file of the folder is likely to have, nor a user to choose: 64 random bits, in a name short enough
/// for any folder whatever the length of its files' names.
std::filesystem::path temporaryName() {
    if (steps.name)
        return steps.name();
    std::random_device device;
    const std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    char name[32];
    std::snprintf(name, sizeof name, ".~%016llx.tmp", static_cast<unsigned long long>(bits));
    return name;
}

void failOn(std::error_code failure, const char* what, const std::filesystem::path& path) {
    throw std::system_error(failure, what + (" " + textFromPath(path)));
}

std::error_code nameTaken() {
    return {1, moveCategory};
}

std::error_code ownerOnly() {
    return {2, moveCategory};
}

} // namespace SafeSave

bool isTemporaryName(const std::filesystem::path& name) {
    const std::string text = SafeSave::comparedName(textFromPath(name.filename()));
    return text.size() == temporaryPrefix.size() + temporaryDigits + temporarySuffix.size() &&
           text.starts_with(temporaryPrefix) && text.ends_with(temporarySuffix) &&
           std::all_of(text.begin() + temporaryPrefix.size(), text.end() - temporarySuffix.size(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void removeLeftTemporariesNowAndThen(const std::filesystem::path& folder) noexcept {
    using Clock = std::chrono::steady_clock;
    // Below this many entries a sweep costs little beside a save.
    constexpr std::size_t large = 2000;
    static std::mutex guard;
    static std::map<std::filesystem::path, Clock::time_point> lastSwept; ///< The large folders, when last swept.
    try {
        // One folder by whatever path a save names it: "books", "./books/." and "/desk/books" alike.
        std::filesystem::path whole = std::filesystem::absolute(folder.empty() ? "." : folder).lexically_normal();
        if (!whole.has_filename() && whole.has_relative_path())
            whole = whole.parent_path();
        {
            const std::lock_guard lock(guard);
            const auto found = lastSwept.find(whole);
            if (found != lastSwept.end() && Clock::now() - found->second < temporaryLifetime)
                return;
        }
        const Clock::time_point start = Clock::now();
        if (removeLeftTemporaries(folder) < large)
            return;
        const std::lock_guard lock(guard);
        // Few, in a day in Excel; forgetting them only sweeps again.
        if (lastSwept.size() >= 1024)
            lastSwept.clear();
        lastSwept[whole] = start;
    } catch (...) {
        // What is not swept now, a later save sweeps.
    }
}

FileSteps& fileSteps() {
    return steps;
}

} // namespace Ravlin
