#include "rv/paths.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace Ravlin {

#ifdef _WIN32

std::filesystem::path pathFromText(const std::string& text) {
    const auto convert = [&](wchar_t* buffer, std::size_t size) {
        return MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), buffer,
                                   static_cast<int>(size));
    };
    std::wstring wide(convert(nullptr, 0), L'\0');
    convert(wide.data(), wide.size());
    return wide;
}

std::string textFromPath(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    const auto convert = [&](char* buffer, std::size_t size) {
        return WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), buffer,
                                   static_cast<int>(size), nullptr, nullptr);
    };
    std::string text(convert(nullptr, 0), '\0');
    convert(text.data(), text.size());
    return text;
}

#else

std::filesystem::path pathFromText(const std::string& text) {
    return text;
}

std::string textFromPath(const std::filesystem::path& path) {
    return path.native();
}

#endif

namespace {

/// A name that no file of the folder is likely to have, nor a user to choose: 64 random bits, in a name short enough
/// for any folder whatever the length of its files' names.
std::filesystem::path randomName() {
    std::random_device device;
    const std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    char name[32];
    std::snprintf(name, sizeof name, ".~%016llx.tmp", static_cast<unsigned long long>(bits));
    return name;
}

[[noreturn]] void failOn(int failure, const char* what, const std::filesystem::path& path) {
    throw std::system_error(failure, std::generic_category(), what + (" " + textFromPath(path)));
}

#ifdef _WIN32

using Mode = int;
constexpr Mode defaultMode = _S_IREAD | _S_IWRITE;

std::optional<Mode> modeOf(const std::filesystem::path& path) {
    struct _stat64 status;
    if (_wstat64(path.c_str(), &status) != 0 || !(status.st_mode & _S_IFREG))
        return std::nullopt;
    return defaultMode;
}
int createExclusively(const std::filesystem::path& path, Mode mode) {
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, mode);
}
int openForWriting(const std::filesystem::path& path) {
    return _wopen(path.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY | _O_NOINHERIT);
}
long long writeSome(int file, const char* data, std::size_t size) {
    return _write(file, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int flushFile(int file) {
    return _commit(file);
}
int closeFile(int file) {
    return _close(file);
}
int removeFile(const std::filesystem::path& path) {
    return _wunlink(path.c_str());
}

/// Gives the file at `path` the explicit rights of the file at `like`; false where they cannot be read or given.
bool giveAttributes(int, const std::filesystem::path& path, const std::filesystem::path& like, Mode) {
    constexpr SECURITY_INFORMATION rights = DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    if (!GetFileSecurityW(like.c_str(), rights, nullptr, 0, &size)) {
        const DWORD failure = GetLastError();
        // A file system that keeps no rights has none to keep.
        if (failure == ERROR_NOT_SUPPORTED || failure == ERROR_INVALID_FUNCTION)
            return true;
        if (failure != ERROR_INSUFFICIENT_BUFFER)
            return false;
    }
    std::vector<char> descriptor(size);
    return GetFileSecurityW(like.c_str(), rights, descriptor.data(), size, &size) &&
           SetFileSecurityW(path.c_str(), rights, descriptor.data());
}

#else

using Mode = mode_t;
constexpr Mode defaultMode = 0666;

std::optional<Mode> modeOf(const std::filesystem::path& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return status.st_mode & 0777;
}
int createExclusively(const std::filesystem::path& path, Mode mode) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}
int openForWriting(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
}
long long writeSome(int file, const char* data, std::size_t size) {
    return ::write(file, data, size);
}
int flushFile(int file) {
    return ::fsync(file);
}
int closeFile(int file) {
    return ::close(file);
}
int removeFile(const std::filesystem::path& path) {
    return ::unlink(path.c_str());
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

/// Gives the open file the extended attributes of the file at `like`, its access list among them, and then exactly
/// the mode bits `mode`; false where an attribute cannot be read or given. An attribute that the system sets itself
/// (a security label) counts as given when it already has the same value.
bool giveAttributes(int file, const std::filesystem::path&, const std::filesystem::path& like, Mode mode) {
    constexpr const char* accessList = "system.posix_acl_access";
    std::string names;
    if (!readWhole(names, [&](char* buffer, std::size_t size) { return ::listxattr(like.c_str(), buffer, size); })) {
        // A file system without them has none to keep.
        if (errno != ENOTSUP)
            return false;
        names.clear();
    }
    bool hasAccessList = false;
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char* const name = names.c_str() + at;
        std::string value;
        if (!readWhole(value,
                       [&](char* buffer, std::size_t size) { return ::getxattr(like.c_str(), name, buffer, size); })) {
            if (errno == ENODATA)
                continue;
            return false;
        }
        hasAccessList = hasAccessList || std::string_view(name) == accessList;
        if (::fsetxattr(file, name, value.data(), value.size(), 0) == 0)
            continue;
        std::string given;
        if (!readWhole(given, [&](char* buffer, std::size_t size) { return ::fgetxattr(file, name, buffer, size); }) ||
            given != value)
            return false;
    }
    // The folder's default access list gives a new file one that the old may not have had.
    if (!hasAccessList && ::fremovexattr(file, accessList) != 0 && errno != ENODATA && errno != ENOTSUP)
        return false;
    return ::fchmod(file, mode) == 0;
}

#endif

/// A file that is being written, closed, and removed unless it is kept, whatever ends its writing.
class FileBeingWritten {
public:
    FileBeingWritten(int file, std::filesystem::path path, bool removed) noexcept
        : file_(file), path_(std::move(path)), removed_(removed) {}
    FileBeingWritten(const FileBeingWritten&) = delete;
    ~FileBeingWritten() {
        if (file_ >= 0)
            closeFile(file_);
        if (removed_)
            removeFile(path_);
    }

    /// Writes all of `content`, flushes it to disk and closes the file, which is then kept.
    void finish(std::string_view content) {
        int failure = 0;
        while (!content.empty() && failure == 0) {
            const long long written = writeSome(file_, content.data(), content.size());
            if (written > 0)
                content.remove_prefix(static_cast<std::size_t>(written));
            else if (written == 0 || errno != EINTR)
                failure = written == 0 ? ENOSPC : errno;
        }
        if (failure == 0 && flushFile(file_) != 0)
            failure = errno;
        if (closeFile(std::exchange(file_, -1)) != 0 && failure == 0)
            failure = errno;
        if (failure != 0)
            failOn(failure, "cannot write", path_);
        removed_ = false;
    }

private:
    int file_;
    const std::filesystem::path path_;
    bool removed_;
};

} // namespace

std::optional<std::filesystem::path> writeFileBeside(const std::filesystem::path& folder, std::string_view content,
                                                     const std::filesystem::path* like) {
    const std::optional<Mode> likeMode = like ? modeOf(*like) : std::nullopt;
    const Mode mode = likeMode.value_or(defaultMode);
    std::filesystem::path path;
    int file = -1;
    for (int attempt = 0; file < 0; ++attempt) {
        path = folder / randomName();
        // Created with no more than it is to have, which the umask may narrow, and then given exactly that.
        file = createExclusively(path, mode);
        if (file < 0 && (errno != EEXIST || attempt == 16))
            failOn(errno, "cannot create", path);
    }
    FileBeingWritten written(file, path, true);
    if (likeMode && !giveAttributes(file, path, *like, mode))
        return std::nullopt;
    written.finish(content);
    return path;
}

void writeInPlace(const std::filesystem::path& path, std::string_view content) {
    const int file = openForWriting(path);
    if (file < 0)
        failOn(errno, "cannot open", path);
    FileBeingWritten(file, path, false).finish(content);
}

#ifdef _WIN32

bool moveFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
    // Through to the disk before it returns.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0)))
        return true;
    const DWORD failure = GetLastError();
    if (!replace && (failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS))
        return false;
    throw std::system_error(static_cast<int>(failure), std::system_category(), "cannot move " + textFromPath(from));
}

#else

namespace {

/// Flushes the folder that holds `file`, so that the names it holds outlast a power loss. Nothing where the folder
/// cannot be opened, nor where its file system flushes folders of its own accord.
void flushFolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    const int failure = ::fsync(handle) == 0 ? 0 : errno;
    ::close(handle);
    if (failure != 0 && failure != EINVAL && failure != ENOTSUP)
        failOn(failure, "cannot flush the folder of", file);
}

} // namespace

bool moveFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
    const auto failed = [&] { failOn(errno, "cannot move", from); };
    if (replace) {
        if (::rename(from.c_str(), to.c_str()) != 0)
            failed();
        flushFolderOf(to);
        return true;
    }
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        flushFolderOf(to);
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        failed();
#endif
    // Where the file system cannot rename without replacing, a second link is made only where nothing stands.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST)
            return false;
        failed();
    }
    ::unlink(from.c_str());
    flushFolderOf(to);
    return true;
}

#endif

} // namespace Ravlin
