#pragma once

// A file written whole and lasting before it takes its name, so that a save killed, refused or run at the same time
// as another never leaves a torn or foreign file under the name of a book. One interface, a half for each platform.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace Ravlin {

/// An attribute of a file that a new file cannot be given: its name ("user.desk", "mode", "access list",
/// "group users") and why.
class AttributeRefused : public std::system_error {
public:
    AttributeRefused(std::string attribute, std::error_code reason);
    const std::string& attribute() const noexcept { return attribute_; }

private:
    std::string attribute_;
};

/// A new file, written whole and flushed to disk before it is given the name that it is for, and removed unless it
/// is. Until then no other file or link can stand in for it: on Linux it has no name at all where the file system
/// allows, and otherwise a short one of its own with a random part, created exclusively, that the move checks by the
/// open file, and locked, so that `removeLeftTemporaries` passes over it; on Windows it is held open so that no one
/// else may rename, replace or remove it, and is moved by its handle.
class NewFile {
public:
    /// Writes `content` into a new file in `folder`. Where `like` is itself a regular file (a link counts as none,
    /// whatever it points to), the new file has its mode bits, and never more meanwhile, its group, its access list and
    /// its other extended attributes: when one of these cannot be read or given, throws `AttributeRefused` naming it
    /// ("group users" where the process is no member of it). Otherwise the process's default. Throws
    /// `std::system_error` when the file cannot be created, wholly written or flushed. Whatever fails, no file is left.
    /// Windows keeps no mode bits: there the file takes the explicit rights of `like`, or else what its folder grants.
    NewFile(const std::filesystem::path& folder, std::string_view content, const std::filesystem::path* like = nullptr);
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    /// Gives the file the name `to`, in one step, so that whoever opens `to` finds the old or the new file whole, and
    /// flushes the folder, so that the new name outlasts a power loss. With `replace` what stands at `to` is replaced,
    /// a link itself and not what it points to; without, false when the name is taken, even by a file that appears at
    /// the last moment, and then nothing moves. Throws `std::system_error` when the file cannot be moved, when another
    /// has taken its temporary name meanwhile (and then nothing moves: that one stays), or when the folder cannot be
    /// flushed once it has moved.
    bool moveTo(const std::filesystem::path& to, bool replace);

private:
    /// Closes the file, and removes it unless it has moved.
    void discard() noexcept;

    std::intptr_t file_;
    std::filesystem::path folder_;
    std::filesystem::path name_; ///< Its temporary name, or empty while it has none.
    bool moved_ = false;
};

/// Whether `name` is a name that `NewFile` gives its file on the way, which a save killed midway may leave: loads pass
/// over such files. On Windows also such a name in upper case or with dots or spaces after it, which there names the
/// same file.
bool isTemporaryName(const std::filesystem::path& name);

/// Whether `path` reaches a file under such a name, by whatever form the system takes: on Windows also by the short
/// name that it gives a long one (`_~4CDF~1.TMP`).
bool reachesTemporary(const std::filesystem::path& path);

/// How long a file under such a name is taken for one that a save still writes, after it last changed: only one that
/// has not changed for longer is taken for a killed save's. A save writes its file in one go and then moves it, in
/// seconds even on a slow share, and may run in a program that holds no lock on it, such as an older build.
inline constexpr std::chrono::minutes temporaryLifetime{10};

/// Removes the regular files of `folder` under such names that no `NewFile` holds and that have not changed for
/// `temporaryLifetime`, as a file with a time in the future has not either: a `NewFile` holds its file, by a lock or an
/// open handle that goes with its process however it ends, from before the file has a name until it is closed. What
/// cannot be removed is left, without a failure. Answers how many entries of the folder it read.
std::size_t removeLeftTemporaries(const std::filesystem::path& folder) noexcept;

/// As `removeLeftTemporaries`, but in a folder of thousands of files at most once in `temporaryLifetime` in this
/// process: reading 100,000 names takes longer than a save, and a sooner sweep could remove little that the last one
/// left.
void removeLeftTemporariesNowAndThen(const std::filesystem::path& folder) noexcept;

/// Why the process may not write the regular file at `path` where it stands, as opening it to write would fail
/// ("Permission denied" for a book that the user may only read), or nothing where it may, or where no regular file
/// stands there.
std::error_code writeRefused(const std::filesystem::path& path);

/// Whether `path` names a device and no file, as `CON` or `nul.xml` does on Windows.
bool isDeviceName(const std::filesystem::path& path);

/// How a read of a whole file ended.
enum class FileRead { whole, notOpened, notRead };

/// Reads the file at `path` whole into `content`, at its size in one piece. Others may read, write, rename and remove
/// it meanwhile, as a save that replaces it does; on Windows, where another program holds it so that it cannot be
/// opened, as a save does for a moment after it has given its file the name, or a program that scans new files, it
/// waits briefly and tries again, for a second at most. Throws `std::bad_alloc`, as where the memory cannot be had,
/// before it asks for any where the file is larger than the process could be given: on Linux than the system's memory
/// and swap together, within the process's limit of address space; on Windows than the system may still commit,
/// within the address space left to the process.
FileRead readWholeFile(const std::filesystem::path& path, std::string& content);

/// The path that `path` names, made whole by the system's own rules: on Windows those of `GetFullPathNameW`, by which
/// `C:book.xml` is in the current folder of drive C: and `\\server\share\book.xml` is whole already, except that a
/// `\\?\` path is taken as given, as is one that the system cannot make whole; on Linux `path` itself.
std::filesystem::path wholePath(const std::filesystem::path& path);

/// The path by which a load lists the folder `folder` and reads what it holds, so that each entry is reached under the
/// name that the listing gives: on Windows the folder's whole `\\?\` form, in which no name is taken for a device's
/// (`aux.xml`, a folder `con`) nor loses the dots and spaces that end it; on Linux `folder` itself.
std::filesystem::path listingPath(const std::filesystem::path& folder);

/// An entry of a folder as its listing gave it, with what the listing tells of it.
struct ListedEntry {
    /// What the entry itself is, as the listing says: `untold` where the file system gives no type in its listings.
    enum class Kind { file, folder, link, other, untold };
    std::filesystem::path path; ///< The folder as listed, and the name that the listing gave.
    Kind kind = Kind::untold;
};

/// The entries of a folder, one at a time, as the system lists them, without "." and "..": on Windows by its own calls,
/// which take a `\\?\` path as it is, so that a folder whose name ends in a dot is listed under that name.
class FolderListing {
public:
    /// Opens the listing of `folder`; `failure` says why it cannot be read, and then the listing is empty.
    FolderListing(const std::filesystem::path& folder, std::error_code& failure);
    FolderListing(FolderListing&&) noexcept;
    FolderListing& operator=(FolderListing&&) noexcept;
    ~FolderListing();

    /// The next entry, into `entry`; false at the end, or where the folder cannot be read further, and then `failure`
    /// says why.
    bool next(ListedEntry& entry, std::error_code& failure);
    const std::filesystem::path& folder() const noexcept { return folder_; }

private:
    struct State;
    std::filesystem::path folder_;
    std::unique_ptr<State> state_;
};

/// Whether a listed entry is a regular file, links followed; a link that leads nowhere is none. The file system is
/// asked only where the listing could not tell. Otherwise `failure` says why it cannot be told.
bool isListedFile(const ListedEntry& entry, std::error_code& failure);

/// What a listed entry that is no regular file is, links followed, as a refusal says it: "a folder", "a named pipe",
/// "a socket", "a device", "a link to a folder", "a link that leads nowhere".
std::string whatIsListed(const ListedEntry& entry);

/// Whether a listed entry is a folder itself, not a link to one, as a walk of the folder enters it. The file system is
/// asked only where the listing could not tell. Otherwise `failure` says why it cannot be told.
bool isListedFolder(const ListedEntry& entry, std::error_code& failure);

/// A regular expression in Perl's syntax that a whole file name matches, case ignored as the platform's own names
/// ignore it: on Windows each character upper-cased as the system compares file names, so that `CAFÉ\.XML` finds
/// café.xml; on Linux, whose names tell every case apart, ASCII letters alone.
class FileNamePattern {
public:
    /// `pattern` in the add-in's text. Throws `boost::regex_error` where it is no regular expression.
    explicit FileNamePattern(const std::string& pattern);
    FileNamePattern(const FileNamePattern&) = delete;
    FileNamePattern& operator=(const FileNamePattern&) = delete;
    ~FileNamePattern();

    /// Whether the whole of `name`, a bare file name, matches.
    bool matches(const std::filesystem::path& name) const;

private:
    struct Expression;
    std::unique_ptr<const Expression> expression_;
};

/// Whether something stands at `path`, a file or a folder, even the root of a share (`\\server\share`), or the
/// system cannot tell, as where the user may not look into a folder on the way.
bool existsAt(const std::filesystem::path& path);

/// Lets a test watch the steps that make a file safe and lasting, as they are made, and choose the temporary names.
/// Unset, as the add-in leaves it, nothing is watched and the names are random.
struct FileSteps {
    /// Called as each is made: "flush file", "named" (the file has a temporary name, `path`), "moved" (to `path`),
    /// "flush folder".
    void (*watch)(std::string_view step, const std::filesystem::path& path) = nullptr;
    /// The temporary names, each a bare file name, in place of random ones.
    std::filesystem::path (*name)() = nullptr;
    /// False makes the file take a temporary name from the start, as where the file system cannot create it
    /// without one.
    bool unnamed = true;
};
FileSteps& fileSteps();

} // namespace Ravlin
