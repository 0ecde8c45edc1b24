#include "rv/paths.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <sys/stat.h>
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

#ifdef _WIN32
int createExclusively(const std::filesystem::path& path, std::optional<std::filesystem::perms>) {
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
long long writeSome(int file, const char* data, std::size_t size) {
    return _write(file, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int closeFile(int file) {
    return _close(file);
}
#else
int createExclusively(const std::filesystem::path& path, std::optional<std::filesystem::perms> permissions) {
    const mode_t mode = permissions ? static_cast<mode_t>(*permissions & std::filesystem::perms::all) : 0666;
    // Created with no more than it is to have, which the umask may narrow, and then given exactly that.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (file >= 0 && permissions && ::fchmod(file, mode) != 0) {
        const int failure = errno;
        ::close(file);
        ::unlink(path.c_str());
        errno = failure;
        return -1;
    }
    return file;
}
long long writeSome(int file, const char* data, std::size_t size) {
    return ::write(file, data, size);
}
int closeFile(int file) {
    return ::close(file);
}
#endif

} // namespace

bool writeNewFile(const std::filesystem::path& path, std::string_view content,
                  std::optional<std::filesystem::perms> permissions) {
    const int file = createExclusively(path, permissions);
    if (file < 0) {
        if (errno == EEXIST)
            return false;
        throw std::system_error(errno, std::generic_category(), "cannot create " + textFromPath(path));
    }
    int failure = 0;
    while (!content.empty() && failure == 0) {
        const long long written = writeSome(file, content.data(), content.size());
        if (written > 0)
            content.remove_prefix(static_cast<std::size_t>(written));
        else if (written == 0 || errno != EINTR)
            failure = written == 0 ? ENOSPC : errno;
    }
    if (closeFile(file) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw std::system_error(failure, std::generic_category(), "cannot write " + textFromPath(path));
    }
    return true;
}

#ifdef _WIN32

bool moveFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
    if (MoveFileExW(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0))
        return true;
    const DWORD failure = GetLastError();
    if (!replace && (failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS))
        return false;
    throw std::system_error(static_cast<int>(failure), std::system_category(), "cannot move " + textFromPath(from));
}

#else

bool moveFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
    const auto failed = [&] {
        throw std::system_error(errno, std::generic_category(), "cannot move " + textFromPath(from));
    };
    if (replace) {
        if (::rename(from.c_str(), to.c_str()) != 0)
            failed();
        return true;
    }
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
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
    return true;
}

#endif

} // namespace Ravlin
