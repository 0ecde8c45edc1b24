#pragma once

// Excel's 8-bit texts are in the system's code page, whereas std::filesystem may take them for UTF-8.
// Every file name that comes from a cell or goes to one passes through here, as does the one way of creating a file
// that the platform must make safe.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Ravlin {

std::filesystem::path pathFromText(const std::string& text);

/// Characters that the code page lacks become '?'.
std::string textFromPath(const std::filesystem::path& path);

/// Creates a file at `path` and writes `content` into it, but only where nothing stands yet: the creation is exclusive,
/// so a file or a link that is already at the name, dangling or not, is neither opened nor followed. False, creating
/// nothing, when the name is taken. Throws `std::system_error` when the file cannot be created or wholly written, and
/// then leaves no file behind. With `permissions` the file has those, and never more meanwhile; without, the process's
/// default. Windows keeps no such bits: there a file takes what its folder grants.
bool writeNewFile(const std::filesystem::path& path, std::string_view content,
                  std::optional<std::filesystem::perms> permissions = std::nullopt);

/// Gives the file `from` the name `to`, in one step, so that whoever opens `to` finds the old or the new file whole.
/// With `replace` what stands at `to` is replaced; without, false when the name is taken, even by a file that appears
/// at the last moment, and then nothing moves. Throws `std::system_error` when the file cannot be moved.
bool moveFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace);

} // namespace Ravlin
