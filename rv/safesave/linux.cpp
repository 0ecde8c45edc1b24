// The safe save on Linux: a file without a name until it is whole, where the file system allows, and otherwise one with
// a name of its own, created exclusively and checked by the open file before it moves.

#include "rv/codepage.hpp"
#include "rv/safesave/newfile.hpp"
#include "rv/safesave/shared.hpp"

#include <boost/regex.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Ravlin {

using namespace SafeSave;

namespace {

using SafeSave::failOn;

[[noreturn]] void failOn(int failure, const char* what, const std::filesystem::path& path) {
    failOn(std::error_code(failure, std::generic_category()), what, path);
}

/// An open file or folder, closed as it goes, however the code that opened it ends.
class Descriptor {
public:
    explicit Descriptor(int handle) noexcept : handle_(handle) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (handle_ >= 0)
            ::close(handle_);
    }

    int get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ >= 0; }

private:
    int handle_;
};

using Mode = mode_t;
constexpr Mode defaultMode = 0666;

/// What a file saved over hands on to the new one.
struct Kept {
    Mode mode; ///< Its mode bits.
    gid_t group;
};

/// What the file at `path` itself hands on where it is a regular file: a link is none, whatever it points to.
std::optional<Kept> keptOf(const std::filesystem::path& path) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return Kept{static_cast<Mode>(status.st_mode & 0777), status.st_gid};
}

/// Reads an attribute or a list of their names whole, through `read(buffer, size)`, which answers as `getxattr` does:
/// the size needed when `size` is 0, and ERANGE when the value has grown meanwhile. False, with `errno`, on failure.
template <class Read>
bool readWhole(std::string& value, const Read& read) {
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = read(value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

[[noreturn]] void refuse(std::string attribute) {
    throw AttributeRefused(std::move(attribute), std::error_code(errno, std::generic_category()));
}

/// "group users", or "group 4712" for a group without a name.
std::string groupName(gid_t group) {
    std::vector<char> buffer(4096);
    struct group entry, *found = nullptr;
    while (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(2 * buffer.size());
    return "group " + (found ? std::string(found->gr_name) : std::to_string(group));
}

/// Gives the open file the group `group`, where it has another: its owner may give it a group of which they are a
/// member, and the superuser any. Throws `AttributeRefused` naming the group where it cannot be given.
void giveGroup(int file, gid_t group) {
    struct stat status;
    if (::fstat(file, &status) != 0)
        refuse("group");
    if (status.st_gid == group)
        return;
    if (::fchown(file, static_cast<uid_t>(-1), group) != 0) {
        const int failure = errno;
        const std::string name = groupName(group);
        errno = failure;
        refuse(name);
    }
}

/// Gives the open file the extended attributes of the file at `like` itself, its access list among them, and then
/// exactly the mode bits `mode`; throws `AttributeRefused` where one cannot be read or given. An attribute that the
/// system sets itself (a security label) counts as given when it already has the same value.
void giveAttributes(int file, const std::filesystem::path& like, Mode mode) {
    constexpr const char* accessList = "system.posix_acl_access";
    std::string names;
    if (!readWhole(names, [&](char* buffer, std::size_t size) { return ::llistxattr(like.c_str(), buffer, size); })) {
        // A file system without them has none to keep.
        if (errno != ENOTSUP)
            refuse("extended attributes");
        names.clear();
    }
    bool hasAccessList = false;
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char* const name = names.c_str() + at;
        std::string value;
        if (!readWhole(value,
                       [&](char* buffer, std::size_t size) { return ::lgetxattr(like.c_str(), name, buffer, size); })) {
            if (errno == ENODATA)
                continue;
            refuse(name);
        }
        hasAccessList = hasAccessList || std::string_view(name) == accessList;
        if (::fsetxattr(file, name, value.data(), value.size(), 0) == 0)
            continue;
        const int failure = errno;
        std::string given;
        if (!readWhole(given, [&](char* buffer, std::size_t size) { return ::fgetxattr(file, name, buffer, size); }) ||
            given != value) {
            errno = failure;
            refuse(name);
        }
    }
    // The folder's default access list gives a new file one that the old may not have had.
    if (!hasAccessList && ::fremovexattr(file, accessList) != 0 && errno != ENODATA && errno != ENOTSUP)
        refuse(accessList);
    if (::fchmod(file, mode) != 0)
        refuse("mode");
}

/// Gives the open file that has no name the name `to`; fails with EEXIST when `to` is taken.
int linkUnnamed(int file, const std::filesystem::path& to) {
    if (::linkat(file, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    // Without the right to name a file by its handle, through the process's list of open files.
    if (errno != ENOENT && errno != EPERM)
        return -1;
    const std::string byNumber = "/proc/self/fd/" + std::to_string(file);
    return ::linkat(AT_FDCWD, byNumber.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW);
}

/// Whether an open file without a name can be given one at all.
bool unnamedFilesCanBeNamed() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

/// Whether `name` still names the open file.
bool names(const std::filesystem::path& name, int file) {
    struct stat named, open;
    return ::lstat(name.c_str(), &named) == 0 && ::fstat(file, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

/// Locks the open file for as long as it is open, so that `removeLeftTemporaries` passes over it; the lock goes with
/// the process, however it ends. Nothing where the file system keeps no locks, where no sweep can take one either.
/// False where another holds a lock on it already, which is a sweep that took it for a left one: it never waits.
bool lock(int file) {
    int result;
    while ((result = ::flock(file, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR)
        ;
    return result == 0 || errno != EWOULDBLOCK;
}

/// Whether `path` is another user's file in a folder that lets only a file's owner replace it (a sticky one), unless
/// the folder is ours.
bool ownedByAnotherInStickyFolder(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    struct stat file, holder;
    return ::lstat(path.c_str(), &file) == 0 && ::stat(folder.c_str(), &holder) == 0 && (holder.st_mode & S_ISVTX) &&
           file.st_uid != ::geteuid() && holder.st_uid != ::geteuid();
}

/// Flushes the folder that holds `file`, so that the names it holds outlast a power loss. Nothing where the folder
/// cannot be opened, nor where its file system flushes folders of its own accord.
void flushFolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const Descriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle)
        return;
    watch("flush folder", folder);
    const int failure = ::fsync(handle.get()) == 0 ? 0 : errno;
    if (failure != 0 && failure != EINVAL && failure != ENOTSUP)
        failOn(failure, "cannot flush the folder of", file);
}

/// The most memory that the process could be given at all: the system's memory and swap together, within the
/// process's limit of address space. Linux may promise more than that, and fail only as the memory is touched.
std::uint64_t mostMemory() {
    std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    struct sysinfo system {};
    if (::sysinfo(&system) == 0)
        most = (std::uint64_t{system.totalram} + system.totalswap) * std::max<std::uint64_t>(system.mem_unit, 1);
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        most = std::min<std::uint64_t>(most, limit.rlim_cur);
    return most;
}

} // namespace

std::string SafeSave::comparedName(std::string name) {
    return name;
}

std::filesystem::path wholePath(const std::filesystem::path& path) {
    return path;
}

std::filesystem::path listingPath(const std::filesystem::path& folder) {
    return folder;
}

struct FolderListing::State {
    std::unique_ptr<DIR, int (*)(DIR*)> entries{nullptr, &::closedir};
};

FolderListing::FolderListing(const std::filesystem::path& folder, std::error_code& failure)
    : folder_(folder), state_(std::make_unique<State>()) {
    failure.clear();
    state_->entries.reset(::opendir(folder.c_str()));
    if (!state_->entries)
        failure.assign(errno, std::generic_category());
}

FolderListing::FolderListing(FolderListing&&) noexcept = default;
FolderListing& FolderListing::operator=(FolderListing&&) noexcept = default;
FolderListing::~FolderListing() = default;

bool FolderListing::next(ListedEntry& entry, std::error_code& failure) {
    failure.clear();
    if (!state_ || !state_->entries)
        return false;
    for (;;) {
        errno = 0;
        const dirent* const listed = ::readdir(state_->entries.get());
        if (!listed) {
            if (errno != 0)
                failure.assign(errno, std::generic_category());
            return false;
        }
        const std::string_view name = listed->d_name;
        if (name == "." || name == "..")
            continue;
        using Kind = ListedEntry::Kind;
        entry.path = folder_ / name;
        switch (listed->d_type) {
        case DT_REG: entry.kind = Kind::file; break;
        case DT_DIR: entry.kind = Kind::folder; break;
        case DT_LNK: entry.kind = Kind::link; break;
        case DT_UNKNOWN: entry.kind = Kind::untold; break;
        default: entry.kind = Kind::other; break;
        }
        return true;
    }
}

bool isListedFile(const ListedEntry& entry, std::error_code& failure) {
    failure.clear();
    using Kind = ListedEntry::Kind;
    if (entry.kind != Kind::link && entry.kind != Kind::untold)
        return entry.kind == Kind::file;
    struct stat status;
    if (::stat(entry.path.c_str(), &status) == 0)
        return S_ISREG(status.st_mode);
    failure.assign(errno, std::generic_category());
    return false;
}

std::string whatIsListed(const ListedEntry& entry) {
    struct stat status;
    const bool link =
        entry.kind == ListedEntry::Kind::link || (::lstat(entry.path.c_str(), &status) == 0 && S_ISLNK(status.st_mode));
    if (::stat(entry.path.c_str(), &status) != 0)
        return link ? "a link that leads nowhere" : "gone";
    const char* what = S_ISDIR(status.st_mode)                              ? "a folder"
                       : S_ISFIFO(status.st_mode)                           ? "a named pipe"
                       : S_ISSOCK(status.st_mode)                           ? "a socket"
                       : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? "a device"
                       : S_ISREG(status.st_mode)                            ? "a file"
                                                                            : "no file";
    return link ? std::string("a link to ") + what : std::string(what);
}

bool isListedFolder(const ListedEntry& entry, std::error_code& failure) {
    failure.clear();
    if (entry.kind != ListedEntry::Kind::untold)
        return entry.kind == ListedEntry::Kind::folder;
    struct stat status;
    if (::lstat(entry.path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode);
    failure.assign(errno, std::generic_category());
    return false;
}

struct FileNamePattern::Expression {
    boost::regex expression;
};

FileNamePattern::FileNamePattern(const std::string& pattern)
    : expression_(new Expression{boost::regex(pattern, boost::regex::perl | boost::regex::icase)}) {}

FileNamePattern::~FileNamePattern() = default;

bool FileNamePattern::matches(const std::filesystem::path& name) const {
    return boost::regex_match(textFromPath(name), expression_->expression);
}

bool existsAt(const std::filesystem::path& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

bool reachesTemporary(const std::filesystem::path& path) {
    return isTemporaryName(path);
}

bool isDeviceName(const std::filesystem::path&) {
    return false;
}

std::error_code writeRefused(const std::filesystem::path& path) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0)
        return {};
    return {errno, std::generic_category()};
}

FileRead readWholeFile(const std::filesystem::path& path, std::string& content) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file)
        return FileRead::notOpened;
    struct stat status;
    bool whole = ::fstat(file.get(), &status) == 0;
    if (whole) {
        if (static_cast<std::uint64_t>(status.st_size) >= mostMemory())
            throw std::bad_alloc();
        content.assign(static_cast<std::size_t>(status.st_size), '\0');
        for (std::size_t at = 0; whole && at < content.size();) {
            const ssize_t got = ::read(file.get(), content.data() + at, content.size() - at);
            if (got > 0)
                at += static_cast<std::size_t>(got);
            else if (got == 0)
                content.resize(at);
            else
                whole = errno == EINTR;
        }
    }
    return whole ? FileRead::whole : FileRead::notRead;
}

std::size_t removeLeftTemporaries(const std::filesystem::path& folder) noexcept {
    const std::filesystem::path listed = folder.empty() ? "." : folder;
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(listed.c_str()), &::closedir);
    if (!entries)
        return 0;
    std::size_t read = 0;
    const int at = ::dirfd(entries.get());
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto lifetime = std::chrono::seconds(temporaryLifetime).count();
    try {
        // By the bare names of the folder itself, which costs little for each of many files that are none.
        while (const dirent* const entry = ::readdir(entries.get())) {
            ++read;
            const std::string_view name = entry->d_name;
            if (name.size() < 2 || name[0] != '.' || name[1] != '~' || !isTemporaryName(std::filesystem::path(name)) ||
                (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN))
                continue;
            struct stat status;
            if (::fstatat(at, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
                continue;
            // One that changed lately, or whose time is ahead of ours, may be a save's that holds no lock.
            const auto age = now.tv_sec - status.st_mtim.tv_sec;
            if (age < lifetime)
                continue;
            // Either way: a lock wants the file open, and its owner may have kept only one of the two rights.
            constexpr int how = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
            const Descriptor file([&] {
                const int readable = ::openat(at, entry->d_name, O_RDONLY | how);
                return readable >= 0 ? readable : ::openat(at, entry->d_name, O_WRONLY | how);
            }());
            if (!file)
                continue;
            struct stat open, named;
            if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(file.get(), &open) == 0 &&
                S_ISREG(open.st_mode) && ::fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                named.st_dev == open.st_dev && named.st_ino == open.st_ino)
                ::unlinkat(at, entry->d_name, 0);
        }
    } catch (...) {
        // What cannot be removed now, a later save removes.
    }
    return read;
}

NewFile::NewFile(const std::filesystem::path& folder, std::string_view content, const std::filesystem::path* like)
    : file_(-1), folder_(folder.empty() ? "." : folder) {
    const std::optional<Kept> found = like ? keptOf(*like) : std::nullopt;
    const bool keeps = found.has_value();
    const Kept kept = found.value_or(Kept{defaultMode, 0});
    // A new file is created with the process's default. One that takes the place of another is created for its
    // owner alone, since until it has the group of the old one its group may be another, and is then given exactly
    // the old one's mode.
    const Mode createdMode = keeps ? kept.mode & S_IRWXU : defaultMode;
    int file = -1;
    if (fileSteps().unnamed && unnamedFilesCanBeNamed()) {
        file = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, createdMode);
        // Where the file system cannot make a file without a name, it takes one.
        if (file < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            failOn(errno, "cannot create a file in", folder_);
        // Locked from the start, since a name that it may take on its way is given to the same file; no sweep can
        // hold it before.
        if (file >= 0)
            lock(file);
    }
    for (int attempt = 0; file < 0; ++attempt) {
        name_ = folder_ / temporaryName();
        file = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createdMode);
        // A sweep may have taken it for a left one in the moment before it was locked: another name, then.
        if (file >= 0 && (!lock(file) || !names(name_, file))) {
            ::close(std::exchange(file, -1));
            errno = EEXIST;
        }
        if (file < 0 && (errno != EEXIST || attempt == 16)) {
            const int failure = errno;
            const std::filesystem::path name = std::exchange(name_, {});
            failOn(failure, "cannot create", name);
        }
    }
    file_ = file;
    const std::filesystem::path& shown = name_.empty() ? folder_ : name_;
    try {
        if (keeps) {
            giveGroup(file, kept.group);
            giveAttributes(file, *like, kept.mode);
        }
        while (!content.empty()) {
            const ssize_t written = ::write(file, content.data(), content.size());
            if (written > 0)
                content.remove_prefix(static_cast<std::size_t>(written));
            else if (written == 0)
                failOn(ENOSPC, "cannot write", shown);
            else if (errno != EINTR)
                failOn(errno, "cannot write", shown);
        }
        watch("flush file", shown);
        if (::fsync(file) != 0)
            failOn(errno, "cannot write", shown);
    } catch (...) {
        discard();
        throw;
    }
    if (!name_.empty())
        watch("named", name_);
}

NewFile::~NewFile() {
    discard();
}

void NewFile::discard() noexcept {
    // Only while it holds this file: another may have taken the name meanwhile.
    if (!moved_ && !name_.empty() && names(name_, static_cast<int>(file_)))
        ::unlink(name_.c_str());
    if (file_ >= 0)
        ::close(static_cast<int>(std::exchange(file_, -1)));
}

bool NewFile::moveTo(const std::filesystem::path& to, bool replace) {
    const int file = static_cast<int>(file_);
    const auto failed = [&](int failure) { failOn(failure, "cannot move", to); };
    const auto moved = [&] {
        moved_ = true;
        name_.clear();
        watch("moved", to);
        flushFolderOf(to);
        return true;
    };
    if (name_.empty()) {
        // Straight to its name where nothing stands there.
        if (linkUnnamed(file, to) == 0)
            return moved();
        if (errno != EEXIST)
            failed(errno);
        if (!replace)
            return false;
        // A name of its own first, which the rename then gives `to` in one step.
        for (int attempt = 0; name_.empty(); ++attempt) {
            const std::filesystem::path name = folder_ / temporaryName();
            if (linkUnnamed(file, name) == 0)
                name_ = name;
            else if (errno != EEXIST || attempt == 16)
                failed(errno);
        }
        watch("named", name_);
    }
    // Whoever may write into the folder may have put another file under that name meanwhile, such as a save of theirs
    // to it: that one stays where it is.
    if (!names(name_, file))
        failOn(nameTaken(), "cannot move", to);
    if (replace) {
        if (::rename(name_.c_str(), to.c_str()) != 0) {
            const int failure = errno;
            if (failure == EPERM && ownedByAnotherInStickyFolder(to))
                failOn(ownerOnly(), "cannot move", to);
            failed(failure);
        }
        return moved();
    }
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return moved();
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        failed(errno);
#endif
    // Where the file system cannot rename without replacing, a second link is made only where nothing stands.
    if (::link(name_.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST)
            return false;
        failed(errno);
    }
    if (names(name_, file))
        ::unlink(name_.c_str());
    return moved();
}

} // namespace Ravlin
