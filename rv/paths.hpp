#pragma once

// Excel's 8-bit texts are in the system's code page, whereas std::filesystem may take them for UTF-8.
// Every file name that comes from a cell or goes to one passes through here, as do the ways of writing a file that
// the platform must make safe and lasting.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Ravlin {

std::filesystem::path pathFromText(const std::string& text);

/// Characters that the code page lacks become '?'.
std::string textFromPath(const std::filesystem::path& path);

/// Writes `content` into a new file in `folder`, under a short name of its own with a random part, created
/// exclusively: no other file stands or is created under it meanwhile, and a link planted there is neither opened nor
/// followed. The file is flushed to disk before its name is returned. Where `like` names a regular file, the new file
/// has its mode bits, and never more meanwhile, its access list and its other extended attributes; when these cannot
/// all be given to it, nothing is created and the result is empty. Without, the process's default. Throws
/// `std::system_error` when the file cannot be created, wholly written or flushed, and then leaves no file behind.
/// Windows keeps no mode bits: there the file takes the explicit rights of `like`, or else what its folder grants.
std::optional<std::filesystem::path> writeFileBeside(const std::filesystem::path& folder, std::string_view content,
                                                     const std::filesystem::path* like = nullptr);

/// Writes `content` over the file at `path`, which stays the same file, with its owner, rights and attributes, and
/// flushes it to disk. Not in one step: a failure midway leaves a part. Throws `std::system_error`.
void writeInPlace(const std::filesystem::path& path, std::string_view content);

/// Gives the file `from` the name `to`, in one step, so that whoever opens `to` finds the old or the new file whole,
/// and flushes the folder, so that the new name outlasts a power loss. With `replace` what stands at `to` is replaced;
/// without, false when the name is taken, even by a file that appears at the last moment, and then nothing moves.
/// Throws `std::system_error` when the file cannot be moved, or the folder not flushed once it has moved.
bool moveFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace);

} // namespace Ravlin
