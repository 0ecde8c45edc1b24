// The safe save on Windows: a file held open, so that no one else may rename, replace or remove it, and moved by its
// handle.

#include "rv/codepage.hpp"
#include "rv/safesave/newfile.hpp"
#include "rv/safesave/shared.hpp"

#include <boost/regex.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace Ravlin {

using namespace SafeSave;

namespace {

HANDLE handleOf(std::intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

/// An open file or folder, closed as it goes, however the code that opened it ends.
class Handle {
public:
    explicit Handle(HANDLE handle) noexcept : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }

    HANDLE get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

/// Opens the file or folder at `path` itself, not what a link there leads to, with `access`, letting others do
/// anything with it meanwhile.
Handle openItself(const std::filesystem::path& path, DWORD access) {
    return Handle(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

[[noreturn]] void failOnSystem(DWORD failure, const char* what, const std::filesystem::path& path) {
    failOn(std::error_code(static_cast<int>(failure), std::system_category()), what, path);
}

/// The file at `path` itself, not what a link or other reparse point there leads to, is a regular file.
bool isRegularFileItself(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

/// Gives the open file the explicit rights of the file at `like`.
void giveRights(HANDLE file, const std::filesystem::path& like) {
    constexpr SECURITY_INFORMATION rights = DACL_SECURITY_INFORMATION;
    static const std::string accessList = "access list";
    const auto refused = [](DWORD failure) {
        throw AttributeRefused(accessList, std::error_code(static_cast<int>(failure), std::system_category()));
    };
    DWORD size = 0;
    if (!GetFileSecurityW(like.c_str(), rights, nullptr, 0, &size)) {
        const DWORD failure = GetLastError();
        // A file system that keeps no rights has none to keep.
        if (failure == ERROR_NOT_SUPPORTED || failure == ERROR_INVALID_FUNCTION)
            return;
        if (failure != ERROR_INSUFFICIENT_BUFFER)
            refused(failure);
    }
    std::vector<char> descriptor(size);
    if (!GetFileSecurityW(like.c_str(), rights, descriptor.data(), size, &size) ||
        !SetKernelObjectSecurity(file, rights, descriptor.data()))
        refused(GetLastError());
}

/// Whether `failure` is another program's hold on a file, which it lets go of in a moment: a save's between giving its
/// file the name and closing it, or that of a program that scans new files.
bool isHeldElsewhere(DWORD failure) {
    return failure == ERROR_SHARING_VIOLATION || failure == ERROR_ACCESS_DENIED || failure == ERROR_LOCK_VIOLATION;
}

/// Does `attempt` until it succeeds or fails otherwise than by another's hold, waiting a little longer each time and a
/// second at most in all; answers the last failure, or 0.
template <class Attempt>
DWORD whileHeldElsewhere(const Attempt& attempt) {
    DWORD waited = 0;
    for (DWORD wait = 5;; wait = std::min<DWORD>(2 * wait, 100)) {
        const DWORD failure = attempt();
        if (failure == 0 || !isHeldElsewhere(failure) || waited >= 1000)
            return failure;
        Sleep(wait);
        waited += wait;
    }
}

/// Marks the open file to be removed, whatever its name, as it is closed: also where it is read-only, as one given the
/// rights of a read-only book is under wine, which no one could remove otherwise. The handle needs the rights to
/// remove the file and to change its attributes.
bool removeOnClose(HANDLE file) {
    FILE_DISPOSITION_INFO removed{TRUE};
    if (SetFileInformationByHandle(file, FileDispositionInfo, &removed, sizeof removed))
        return true;
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
        !(basic.FileAttributes & FILE_ATTRIBUTE_READONLY))
        return false;
    basic.FileAttributes &= ~FILE_ATTRIBUTE_READONLY;
    // Zeros leave its times as they are.
    basic.CreationTime.QuadPart = basic.LastAccessTime.QuadPart = basic.LastWriteTime.QuadPart =
        basic.ChangeTime.QuadPart = 0;
    return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) &&
           SetFileInformationByHandle(file, FileDispositionInfo, &removed, sizeof removed);
}

void closeRemoving(HANDLE file) {
    removeOnClose(file);
    CloseHandle(file);
}

/// The most memory that the process could be given now: what the system may still commit, within the address space
/// left to the process. A larger request fails, and may leave behind what the system reserved for it.
std::uint64_t mostMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return UINT64_MAX;
    return std::min<std::uint64_t>(status.ullAvailPageFile, status.ullAvailVirtual);
}

} // namespace

std::string SafeSave::comparedName(std::string name) {
    // Windows drops the dots and spaces that end a name, and does not tell case apart.
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

std::filesystem::path wholePath(const std::filesystem::path& path) {
    const std::wstring& given = path.native();
    if (given.starts_with(L"\\\\?\\"))
        return path;
    std::wstring whole(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetFullPathNameW(given.c_str(), static_cast<DWORD>(whole.size()), whole.data(), nullptr);
        // One that the system cannot make whole is left to fail where it is used, in the system's words.
        if (size == 0)
            return path;
        if (size < whole.size()) {
            whole.resize(size);
            return whole;
        }
        whole.resize(size);
    }
}

std::filesystem::path listingPath(const std::filesystem::path& folder) {
    const std::wstring whole = wholePath(folder).native();
    // Made whole, each form is taken literally once it begins with \\?\: \\.\C:\books as \\?\C:\books, and
    // \\server\share as \\?\UNC\server\share.
    if (whole.starts_with(L"\\\\?\\"))
        return whole;
    if (whole.starts_with(L"\\\\.\\"))
        return L"\\\\?\\" + whole.substr(4);
    if (whole.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + whole.substr(2);
    if (whole.size() >= 3 && whole[1] == L':' && whole[2] == L'\\')
        return L"\\\\?\\" + whole;
    // One that the system could not make whole is listed as given, and fails where it is read.
    return folder;
}

namespace {

/// Why a folder cannot be listed, in the words that the C library's listing used: "No such file or directory",
/// "Permission denied".
std::error_code listingFailure(DWORD failure) {
    switch (failure) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED: return std::make_error_code(std::errc::permission_denied);
    default: return {static_cast<int>(failure), std::system_category()};
    }
}

/// The attributes of the file or folder at `path`, links followed where `follow`, or nothing with `failure` set: a
/// link that leads nowhere, or an entry gone meanwhile, is none at all.
std::optional<DWORD> attributesAt(const std::filesystem::path& path, bool follow, std::error_code& failure) {
    failure.clear();
    const auto untold = [&] {
        const DWORD reason = GetLastError();
        failure = reason == ERROR_FILE_NOT_FOUND || reason == ERROR_PATH_NOT_FOUND
                      ? std::make_error_code(std::errc::no_such_file_or_directory)
                      : std::error_code(static_cast<int>(reason), std::system_category());
        return std::nullopt;
    };
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return untold();
    if (!follow || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return attributes;
    const Handle target(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!target || !GetFileInformationByHandle(target.get(), &information))
        return untold();
    return information.dwFileAttributes;
}

ListedEntry::Kind kindOf(DWORD attributes) {
    using Kind = ListedEntry::Kind;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return Kind::link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Kind::folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return Kind::other;
    return Kind::file;
}

} // namespace

struct FolderListing::State {
    HANDLE search = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW found{};
    bool pending = false; ///< `found` holds an entry not yet handed out.
    ~State() {
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
    }
};

FolderListing::FolderListing(const std::filesystem::path& folder, std::error_code& failure)
    : folder_(folder), state_(std::make_unique<State>()) {
    failure.clear();
    std::wstring pattern = folder.native();
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    state_->search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &state_->found, FindExSearchNameMatch, nullptr,
                                      FIND_FIRST_EX_LARGE_FETCH);
    if (state_->search != INVALID_HANDLE_VALUE)
        state_->pending = true;
    else if (const DWORD reason = GetLastError(); reason != ERROR_FILE_NOT_FOUND && reason != ERROR_NO_MORE_FILES)
        // A drive's root lists no "." and "..": empty, it lists nothing at all.
        failure = listingFailure(reason);
}

FolderListing::FolderListing(FolderListing&&) noexcept = default;
FolderListing& FolderListing::operator=(FolderListing&&) noexcept = default;
FolderListing::~FolderListing() = default;

bool FolderListing::next(ListedEntry& entry, std::error_code& failure) {
    failure.clear();
    if (!state_ || state_->search == INVALID_HANDLE_VALUE)
        return false;
    for (;;) {
        if (!state_->pending && !FindNextFileW(state_->search, &state_->found)) {
            if (const DWORD reason = GetLastError(); reason != ERROR_NO_MORE_FILES)
                failure = listingFailure(reason);
            return false;
        }
        state_->pending = false;
        const std::wstring_view name = state_->found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        entry.path = folder_ / name;
        entry.kind = kindOf(state_->found.dwFileAttributes);
        return true;
    }
}

bool isListedFile(const ListedEntry& entry, std::error_code& failure) {
    failure.clear();
    if (entry.kind != ListedEntry::Kind::link)
        return entry.kind == ListedEntry::Kind::file;
    const std::optional<DWORD> attributes = attributesAt(entry.path, true, failure);
    return attributes && !(*attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

std::string whatIsListed(const ListedEntry& entry) {
    std::error_code failure;
    const bool link = entry.kind == ListedEntry::Kind::link;
    const std::optional<DWORD> attributes = attributesAt(entry.path, true, failure);
    if (!attributes)
        return link ? "a link that leads nowhere" : "gone";
    const char* what = *attributes & FILE_ATTRIBUTE_DIRECTORY ? "a folder"
                       : *attributes & FILE_ATTRIBUTE_DEVICE  ? "a device"
                                                              : "a file";
    return link ? std::string("a link to ") + what : std::string(what);
}

bool isListedFolder(const ListedEntry& entry, std::error_code& failure) {
    failure.clear();
    return entry.kind == ListedEntry::Kind::folder;
}

namespace {

/// The UTF-16 unit `c` upper-cased as the system does where it compares file names, by its own routine, which it
/// takes from its upper-case table.
wchar_t upperCaseOfName(wchar_t c) {
    static const std::array<wchar_t, 1u << 16> upper = [] {
        using Upcase = WCHAR(NTAPI*)(WCHAR);
        const auto upcase = reinterpret_cast<Upcase>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlUpcaseUnicodeChar")));
        std::array<wchar_t, 1u << 16> table{};
        for (std::size_t unit = 0; unit < table.size(); ++unit) {
            const auto given = static_cast<wchar_t>(unit);
            table[unit] = upcase ? upcase(given) : given >= L'a' && given <= L'z' ? given - L'a' + L'A' : given;
        }
        return table;
    }();
    return upper[static_cast<std::uint16_t>(c)];
}

/// The regular expressions' own rules, but for case, which is ignored as the system ignores it in file names.
struct FileNameCase : boost::regex_traits<wchar_t> {
    wchar_t translate(wchar_t c) const { return c; }
    wchar_t translate(wchar_t c, bool icase) const { return icase ? upperCaseOfName(c) : c; }
    wchar_t translate_nocase(wchar_t c) const { return upperCaseOfName(c); }
};

} // namespace

struct FileNamePattern::Expression {
    boost::basic_regex<wchar_t, FileNameCase> expression;
};

FileNamePattern::FileNamePattern(const std::string& pattern)
    : expression_(new Expression{boost::basic_regex<wchar_t, FileNameCase>(pathFromText(pattern).native(),
                                                                           boost::regex::perl | boost::regex::icase)}) {
}

FileNamePattern::~FileNamePattern() = default;

bool FileNamePattern::matches(const std::filesystem::path& name) const {
    return boost::regex_match(name.native(), expression_->expression);
}

bool existsAt(const std::filesystem::path& path) {
    // The root of a share is found only with a separator after it.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES ||
           GetFileAttributesW((path.native() + L"\\").c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool reachesTemporary(const std::filesystem::path& path) {
    if (isTemporaryName(path))
        return true;
    // By the name that the file standing there has, which its short name and every other form lead to.
    const Handle standing = openItself(path, 0);
    if (!standing)
        return false;
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetFinalPathNameByHandleW(standing.get(), name.data(), static_cast<DWORD>(name.size()),
                                                     FILE_NAME_NORMALIZED);
        if (size == 0)
            return false;
        if (size < name.size()) {
            name.resize(size);
            return isTemporaryName(std::filesystem::path(name));
        }
        name.resize(size);
    }
}

bool isDeviceName(const std::filesystem::path& path) {
    // The system makes such a name whole as a device's, \\.\CON, where it is given as a file's.
    const std::wstring& given = path.native();
    return !given.starts_with(L"\\\\") && wholePath(path).native().starts_with(L"\\\\.\\");
}

std::error_code writeRefused(const std::filesystem::path& path) {
    if (!isRegularFileItself(path))
        return {};
    if (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY)
        return {static_cast<int>(ERROR_ACCESS_DENIED), std::system_category()};
    // Opened to write and closed at once, as where it stands; a hold of another program is no refusal.
    const Handle file(CreateFileW(path.c_str(), FILE_WRITE_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file)
        return {};
    const DWORD failure = GetLastError();
    if (failure == ERROR_ACCESS_DENIED)
        return {static_cast<int>(failure), std::system_category()};
    return {};
}

FileRead readWholeFile(const std::filesystem::path& path, std::string& content) {
    HANDLE opened = INVALID_HANDLE_VALUE;
    whileHeldElsewhere([&] {
        opened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return opened == INVALID_HANDLE_VALUE ? GetLastError() : DWORD{0};
    });
    const Handle file(opened);
    if (!file)
        return FileRead::notOpened;
    LARGE_INTEGER size{};
    bool whole = GetFileSizeEx(file.get(), &size) && size.QuadPart >= 0;
    if (whole) {
        if (static_cast<std::uint64_t>(size.QuadPart) >= mostMemory())
            throw std::bad_alloc();
        content.assign(static_cast<std::size_t>(size.QuadPart), '\0');
        for (std::size_t at = 0; whole && at < content.size();) {
            DWORD got = 0;
            whole = ReadFile(file.get(), content.data() + at,
                             static_cast<DWORD>(std::min<std::size_t>(content.size() - at, 1u << 30)), &got, nullptr);
            at += got;
            if (whole && got == 0)
                content.resize(at);
        }
    }
    return whole ? FileRead::whole : FileRead::notRead;
}

std::size_t removeLeftTemporaries(const std::filesystem::path& folder) noexcept {
    std::size_t read = 0;
    try {
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        const auto ticks = [](const FILETIME& time) {
            return static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
        };
        // In hundreds of nanoseconds, as the system counts file times.
        const std::int64_t lifetime =
            std::chrono::duration_cast<std::chrono::seconds>(temporaryLifetime).count() * 10'000'000;
        std::error_code failure;
        FolderListing listing(folder.empty() ? L"." : folder, failure);
        for (ListedEntry entry; listing.next(entry, failure);) {
            ++read;
            if (entry.kind != ListedEntry::Kind::file || !isTemporaryName(entry.path.filename()))
                continue;
            // One that changed lately, or whose time is ahead of ours, may be a save's that holds it in no way we see.
            WIN32_FILE_ATTRIBUTE_DATA status{};
            if (!GetFileAttributesExW(entry.path.c_str(), GetFileExInfoStandard, &status) ||
                ticks(now) - ticks(status.ftLastWriteTime) < lifetime)
                continue;
            // A running save's file is open without the right to remove it, which refuses this.
            if (const Handle left = openItself(entry.path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES))
                removeOnClose(left.get());
        }
    } catch (...) {
        // What cannot be removed now, a later save removes.
    }
    return read;
}

NewFile::NewFile(const std::filesystem::path& folder, std::string_view content, const std::filesystem::path* like)
    : file_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)), folder_(folder.empty() ? L"." : folder) {
    const bool keepRights = like && isRegularFileItself(*like);
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        name_ = folder_ / temporaryName();
        // Others may read it, but neither write, rename, replace nor remove it while it is open.
        file = CreateFileW(name_.c_str(), GENERIC_WRITE | DELETE | WRITE_DAC | READ_CONTROL | FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD failure = GetLastError();
            if ((failure != ERROR_FILE_EXISTS && failure != ERROR_ALREADY_EXISTS) || attempt == 16)
                failOnSystem(failure, "cannot create", name_);
        }
    }
    try {
        if (keepRights)
            giveRights(file, *like);
        while (!content.empty()) {
            DWORD written = 0;
            if (!WriteFile(file, content.data(), static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 30)),
                           &written, nullptr))
                failOnSystem(GetLastError(), "cannot write", name_);
            content.remove_prefix(written);
        }
        watch("flush file", name_);
        if (!FlushFileBuffers(file))
            failOnSystem(GetLastError(), "cannot write", name_);
    } catch (...) {
        closeRemoving(file);
        throw;
    }
    file_ = reinterpret_cast<std::intptr_t>(file);
    watch("named", name_);
}

NewFile::~NewFile() {
    discard();
}

void NewFile::discard() noexcept {
    if (moved_)
        CloseHandle(handleOf(file_));
    else
        closeRemoving(handleOf(file_));
}

bool NewFile::moveTo(const std::filesystem::path& to, bool replace) {
    const std::wstring target = wholePath(to).native();
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* const rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = replace;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::memcpy(rename->FileName, target.data(), rename->FileNameLength);
    // By its handle: the file moved is the one written, whatever has happened to names meanwhile. Where another
    // program holds it or the file that it replaces, once more after a moment.
    const DWORD failure = whileHeldElsewhere([&] {
        return SetFileInformationByHandle(handleOf(file_), FileRenameInfo, rename, static_cast<DWORD>(buffer.size()))
                   ? DWORD{0}
                   : GetLastError();
    });
    if (failure != 0) {
        if (!replace && (failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS))
            return false;
        failOnSystem(failure, "cannot move", name_);
    }
    moved_ = true;
    name_.clear();
    watch("moved", to);
    // The file's own records, its name among them, through to the disk.
    watch("flush folder", to);
    if (!FlushFileBuffers(handleOf(file_)))
        failOnSystem(GetLastError(), "cannot flush the folder of", to);
    return true;
}

} // namespace Ravlin
