#pragma once

// What the platform halves of the safe save share: the test hook, the temporary names and the failures.

#include "rv/safesave/newfile.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace Ravlin::SafeSave {

/// Tells the test hook of `step`, where one is set.
void watch(std::string_view step, const std::filesystem::path& path);

/// A bare file name of the form that `isTemporaryName` knows, random unless the test hook chooses it.
std::filesystem::path temporaryName();

[[noreturn]] void failOn(std::error_code failure, const char* what, const std::filesystem::path& path);

/// `name` as the file system tells names apart.
std::string comparedName(std::string name);

/// Another file took the temporary name of the new one on its way.
std::error_code nameTaken();

/// The folder lets only a file's owner replace or remove it, as a sticky one does, and the file is another's.
std::error_code ownerOnly();

} // namespace Ravlin::SafeSave
