#include "rv/safesave/newfile.hpp"
#include "tests/support/expectations.hpp"
#include "tests/support/scratchfolder.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Ravlin;
using ::testing::HasSubstr;
using Testing::ScratchFolder;
namespace fs = std::filesystem;

namespace {

/// What the test watches of the file being written, and the names that it hands out.
std::vector<std::string> steps;
std::vector<fs::path> names;
std::size_t namesGiven = 0;
/// Done as the file takes a temporary name.
void (*whenNamed)(const fs::path& name) = nullptr;

/// The file whose flushes the test watches, as the system sees them, and the new file that was last flushed.
fs::path flushedFor;
ino_t flushedFile = 0;

} // namespace

// The test program's own `fsync`, which the code under test calls in place of the C library's: it says among the steps
// what each call flushes, judged by the handle itself and the names on disk at that moment, and then flushes it.
extern "C" int fsync(int handle) {
    static const auto flush = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    struct stat open {
    }, named{}, folder{};
    if (!flushedFor.empty() && ::fstat(handle, &open) == 0) {
        const bool isNamed = ::lstat(flushedFor.c_str(), &named) == 0;
        if (S_ISREG(open.st_mode)) {
            flushedFile = open.st_ino;
            steps.emplace_back(isNamed && named.st_ino == open.st_ino ? "fsync: the file, named" : "fsync: the file");
        } else if (S_ISDIR(open.st_mode)) {
            const bool itsFolder = ::stat(flushedFor.parent_path().c_str(), &folder) == 0 &&
                                   folder.st_ino == open.st_ino && folder.st_dev == open.st_dev;
            steps.emplace_back(!itsFolder                               ? "fsync: another folder"
                               : isNamed && named.st_ino == flushedFile ? "fsync: its folder, the file named"
                                                                        : "fsync: its folder");
        }
    }
    return flush(handle);
}

/// The mode bits of the last file given a group, as they were at that moment.
std::optional<mode_t> modeWhenGrouped;

// The test program's own `fchown`, which the code under test calls in place of the C library's: it notes the file's
// mode as its group is given, and then gives it.
extern "C" int fchown(int handle, uid_t owner, gid_t group) {
    static const auto give = reinterpret_cast<int (*)(int, uid_t, gid_t)>(dlsym(RTLD_NEXT, "fchown"));
    struct stat open {};
    if (::fstat(handle, &open) == 0)
        modeWhenGrouped = open.st_mode & 07777;
    return give(handle, owner, group);
}

namespace {

class NewFileTest : public ::testing::TestWithParam<bool> {
protected:
    NewFileTest() {
        steps.clear();
        names.clear();
        namesGiven = 0;
        whenNamed = nullptr;
        fileSteps() = {&watch, nullptr, GetParam()};
    }
    ~NewFileTest() override { fileSteps() = {}; }

    static void watch(std::string_view step, const fs::path& path) {
        steps.emplace_back(step);
        if (step == "named" && whenNamed)
            whenNamed(path);
    }
    static fs::path given() { return names.at(namesGiven++); }

    std::size_t filesInFolder() const { return std::distance(fs::directory_iterator(folder.path()), {}); }

    ScratchFolder folder;
};

// Without a name until it is whole where the file system allows, and with one from the start otherwise.
INSTANTIATE_TEST_SUITE_P(Roads, NewFileTest, ::testing::Bool(),
                         [](const auto& road) { return road.param ? "Unnamed" : "Named"; });

TEST_P(NewFileTest, IsFlushedBeforeItTakesItsNameAndItsFolderAfter) {
    const bool unnamed = GetParam();
    const fs::path target = folder.file("a");
    flushedFor = target;
    for (const bool over : {false, true}) {
        steps.clear();
        {
            NewFile file(folder.path(), "new", over ? &target : nullptr);
            EXPECT_TRUE(file.moveTo(target, over));
        }
        // Straight to its name where none stands there; else by a temporary name, which a rename replaces it with.
        std::vector<std::string> expected = {"flush file", "fsync: the file", "named",
                                             "moved",      "flush folder",    "fsync: its folder, the file named"};
        if (unnamed && !over)
            std::erase(expected, "named");
        EXPECT_EQ(steps, expected) << over;
        EXPECT_EQ(folder.contents("a"), "new");
        EXPECT_EQ(filesInFolder(), 1u);
    }
    flushedFor.clear();
}

TEST_P(NewFileTest, LetsNoOneButItsOwnerInUntilItHasTheOldFilesGroup) {
    // Until then its group is the folder's or the saver's, whose members the old file's mode would let read it.
    if (geteuid() != 0)
        SKIP_FOR_WANT_OF("only the superuser can give a file a group of which it is no member");
    constexpr gid_t desk = 4712;
    const fs::path target = folder.file("a");
    folder.write("a", "old");
    ASSERT_EQ(chown(target.c_str(), static_cast<uid_t>(-1), desk), 0);
    ASSERT_EQ(chmod(target.c_str(), 0664), 0);
    const mode_t before = umask(0);
    modeWhenGrouped.reset();
    {
        NewFile file(folder.path(), "new", &target);
        EXPECT_TRUE(file.moveTo(target, true));
    }
    umask(before);
    ASSERT_TRUE(modeWhenGrouped.has_value());
    EXPECT_EQ(*modeWhenGrouped & 077, 0u) << std::oct << *modeWhenGrouped;
    struct stat saved {};
    ASSERT_EQ(::stat(target.c_str(), &saved), 0);
    EXPECT_EQ(saved.st_gid, desk);
    EXPECT_EQ(saved.st_mode & 07777, 0664u);
    EXPECT_EQ(folder.contents("a"), "new");
}

TEST_P(NewFileTest, ThatCannotBeWrittenWholeOrMovedLeavesNoFile) {
    // The file may grow to 100 bytes, as on a disk that fills up in the middle of it.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit small{100, before.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    std::string failure;
    try {
        NewFile file(folder.path(), std::string(1000, 'x'));
    } catch (const std::system_error& e) {
        failure = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_THAT(failure, HasSubstr("File too large"));
    EXPECT_EQ(filesInFolder(), 0u);

    // Nor does one that cannot take the place of a folder.
    fs::create_directory(folder.file("folder"));
    {
        NewFile file(folder.path(), "new");
        EXPECT_THROW(file.moveTo(folder.file("folder"), true), std::system_error);
    }
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_P(NewFileTest, TakesATemporaryNameOnlyWhereNothingStands) {
    // Someone's file, and a link to another of theirs, stand under the first names that the file would take.
    folder.write("theirs", "precious");
    folder.write(".~1.tmp", "someone's");
    fs::create_symlink("theirs", folder.file(".~0.tmp"));
    folder.write("a", "old");
    names = {".~0.tmp", ".~1.tmp", ".~2.tmp"};
    fileSteps().name = &given;

    const fs::path target = folder.file("a");
    {
        NewFile file(folder.path(), "new", &target);
        EXPECT_TRUE(file.moveTo(target, true));
    }
    EXPECT_EQ(namesGiven, 3u);
    EXPECT_EQ(folder.contents("a"), "new");
    EXPECT_EQ(folder.contents("theirs"), "precious");
    EXPECT_EQ(folder.contents(".~1.tmp"), "someone's");
    EXPECT_TRUE(fs::is_symlink(folder.file(".~0.tmp")));
    EXPECT_EQ(filesInFolder(), 4u);
}

TEST_P(NewFileTest, WhoseTemporaryNameIsTakenMeanwhileStaysWhereItIs) {
    // Another program, or a save that was given that name, puts its own file there while this one is on its way.
    whenNamed = [](const fs::path& name) {
        const fs::path theirs = name.parent_path() / "theirs";
        std::ofstream(theirs) << "theirs";
        fs::rename(theirs, name);
    };
    for (const bool over : {false, true}) {
        const fs::path target = folder.file(over ? "old" : "new");
        if (over)
            folder.write("old", "old");
        steps.clear();
        names = {".~" + std::to_string(over) + ".tmp"};
        namesGiven = 0;
        fileSteps().name = &given;
        try {
            NewFile file(folder.path(), "new", &target);
            file.moveTo(target, over);
            // Without a name until it is moved, it meets no other.
            EXPECT_TRUE(GetParam() && !over);
        } catch (const std::system_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("another file took the name of the new one on its way")) << over;
            // Theirs stays under the name that they gave it, and what stood at the target stands there still.
            EXPECT_EQ(folder.contents(names[0].string()), "theirs") << over;
            EXPECT_EQ(folder.contents(target.filename().string()), over ? "old" : "") << over;
        }
    }
}

/// The ends of the pipes on which a save in a process of its own says that its file has a temporary name, and waits to
/// be let go.
int told = -1, letGo = -1;

TEST_P(NewFileTest, LeftByAKilledSaveIsRemovedLaterButNotWhileItsSaveRuns) {
    const fs::path target = folder.file("a");
    folder.write("a", "old");
    int toldPipe[2], letGoPipe[2];
    ASSERT_EQ(pipe(toldPipe), 0);
    ASSERT_EQ(pipe(letGoPipe), 0);
    told = toldPipe[1];
    letGo = letGoPipe[0];
    whenNamed = [](const fs::path&) {
        char byte = 0;
        if (write(told, &byte, 1) != 1 || read(letGo, &byte, 1) != 1)
            _exit(3);
    };
    // Each save stops as its file takes a temporary name.
    const auto saving = [&](const std::string& content) {
        std::fflush(nullptr);
        const pid_t saver = fork();
        if (saver == 0)
            _exit([&] {
                NewFile file(folder.path(), content, &target);
                return file.moveTo(target, true) ? 0 : 1;
            }());
        char byte;
        EXPECT_EQ(read(toldPipe[0], &byte, 1), 1);
        return saver;
    };
    const auto temporaries = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (isTemporaryName(entry.path()))
                found.push_back(entry.is_regular_file() ? folder.contents(entry.path().filename())
                                : entry.is_fifo()       ? "a pipe"
                                                        : "a folder");
        std::ranges::sort(found);
        return found;
    };
    const pid_t killed = saving("killed"), running = saving("running");
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    // Beside them, one that a save of an older build, which holds no lock, writes or left; a folder and a pipe of that
    // form, which are no save's; and a user's own file of a name like it.
    folder.write(".~0123456789abcdef.tmp", "older");
    fs::create_directory(folder.file(".~fedcba9876543210.tmp"));
    ASSERT_EQ(mkfifo(folder.file(".~00000000ffffffff.tmp").c_str(), 0600), 0);
    folder.write(".~ghijklmnopqrstuv.tmp", "the user's");
    const auto everything = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            found.push_back(entry.path().filename().string());
        std::ranges::sort(found);
        return found;
    };
    EXPECT_EQ(temporaries(), std::vector<std::string>({"a folder", "a pipe", "killed", "older", "running"}));

    // Each may still be written: none is removed until it has not changed for a while.
    const std::vector<std::string> all = everything();
    removeLeftTemporaries(folder.path());
    EXPECT_EQ(everything(), all);
    const auto aWhileAgo = fs::file_time_type::clock::now() - temporaryLifetime - std::chrono::minutes(1);
    std::error_code gone;
    for (const std::string& name : all)
        fs::last_write_time(folder.file(name), aWhileAgo, gone);
    removeLeftTemporaries(folder.path());
    EXPECT_EQ(temporaries(), std::vector<std::string>({"a folder", "a pipe", "running"}));
    EXPECT_EQ(folder.contents(".~ghijklmnopqrstuv.tmp"), "the user's");
    // The running save reaches its name.
    char byte = 0;
    ASSERT_EQ(write(letGoPipe[1], &byte, 1), 1);
    int status = -1;
    waitpid(running, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(folder.contents("a"), "running");
    EXPECT_EQ(temporaries(), std::vector<std::string>({"a folder", "a pipe"}));
    for (const int end : {toldPipe[0], toldPipe[1], letGoPipe[0], letGoPipe[1]})
        close(end);
}

// Excel makes every save in its one process: one that ends while another writes there passes over the other's file,
// whose lock belongs to the file that the other opened.
TEST_P(NewFileTest, IsNotRemovedByASaveThatEndsInTheSameProcess) {
    const fs::path target = folder.file("a");
    folder.write("a", "old");
    whenNamed = [](const fs::path& name) { removeLeftTemporaries(name.parent_path()); };
    {
        NewFile file(folder.path(), "new", &target);
        EXPECT_TRUE(file.moveTo(target, true));
    }
    EXPECT_EQ(folder.contents("a"), "new");
}

/// Gives the file at `path` the time of last change `now + offset`.
void changedAt(const fs::path& path, std::chrono::seconds offset) {
    fs::last_write_time(path, fs::file_time_type::clock::now() + offset);
}

// A killed save's file is told from a running one's by how long it has not changed, whatever the lifetime is taken to
// be; a time ahead of the clock, as another machine's on a share may set, says nothing of its age.
TEST(LeftTemporaries, AreRemovedOnlyOnceTheyHaveNotChangedForTenMinutes) {
    using namespace std::chrono_literals;
    const ScratchFolder folder;
    const struct {
        const char* name;
        std::chrono::seconds changed;
        bool removed;
    } cases[] = {
        {".~0000000000000001.tmp", -11min, true},     {".~0000000000000002.tmp", -5h, true},
        {".~0000000000000003.tmp", -9min, false},     {".~0000000000000004.tmp", -1min, false},
        {".~0000000000000005.tmp", 1h, false},        {".~0000000000000006.tmp", 11min, false},
        {".~0000000000000007.tmp", 24h * 365, false},
    };
    for (const auto& file : cases) {
        folder.write(file.name, "left");
        changedAt(folder.file(file.name), file.changed);
    }
    removeLeftTemporaries(folder.path());
    for (const auto& file : cases)
        EXPECT_EQ(!fs::exists(folder.file(file.name)), file.removed) << file.name;
}

/// A folder of `files` files that are no temporaries, in the test's scratch folder.
class SweptFolder {
public:
    SweptFolder(const ScratchFolder& scratch, const std::string& name, std::size_t files)
        : path_(fs::path(scratch.path()) / name) {
        fs::create_directories(path_);
        for (std::size_t i = 0; i < files; ++i)
            std::ofstream(path_ / ("book" + std::to_string(i) + ".xml"));
    }
    const fs::path& path() const { return path_; }

    /// Leaves a temporary as a killed save does, and answers whether `sweep` removed it.
    template <class Sweep>
    bool sweeps(const Sweep& sweep) const {
        const fs::path left = path_ / ".~00000000000000aa.tmp";
        std::ofstream(left) << "left";
        changedAt(left, -std::chrono::hours(1));
        sweep();
        return !fs::exists(left);
    }

private:
    fs::path path_;
};

TEST(LeftTemporaries, AreSweptAtEverySaveInASmallFolderButNowAndThenInALargeOne) {
    const ScratchFolder scratch;
    // A small folder costs little to read, and is swept each time.
    const SweptFolder small(scratch, "small", 100);
    for (int save = 0; save < 3; ++save)
        EXPECT_TRUE(small.sweeps([&] { removeLeftTemporariesNowAndThen(small.path()); })) << save;

    // A large one once, and then not again for a while, by whatever path the saves name it.
    const SweptFolder large(scratch, "large", 2500);
    EXPECT_TRUE(large.sweeps([&] { removeLeftTemporariesNowAndThen(large.path()); }));
    const fs::path relative = fs::relative(large.path());
    for (const fs::path& named :
         {relative, fs::absolute(relative), relative / ".." / relative.filename(), fs::path(".") / relative / "."})
        EXPECT_FALSE(large.sweeps([&] { removeLeftTemporariesNowAndThen(named); })) << named;
    // Nor does one large folder make another's sweep forgotten.
    const SweptFolder other(scratch, "other", 2500);
    EXPECT_TRUE(other.sweeps([&] { removeLeftTemporariesNowAndThen(other.path()); }));
    for (int save = 0; save < 3; ++save) {
        EXPECT_FALSE(large.sweeps([&] { removeLeftTemporariesNowAndThen(large.path()); })) << save;
        EXPECT_FALSE(other.sweeps([&] { removeLeftTemporariesNowAndThen(other.path()); })) << save;
    }
    // The small one is still swept each time.
    EXPECT_TRUE(small.sweeps([&] { removeLeftTemporariesNowAndThen(small.path()); }));
}

TEST(LeftTemporaries, ASweepCountsEveryEntryOfTheFolderThatItReads) {
    // The count is what tells a large folder, and most of a large folder's files are no temporaries.
    const ScratchFolder scratch;
    const SweptFolder folder(scratch, "folder", 300);
    fs::create_directory(folder.path() / "sub");
    std::ofstream(folder.path() / ".~0123456789abcdef.tmp");
    const std::size_t read = removeLeftTemporaries(folder.path());
    EXPECT_GE(read, 302u);
    // Beside its own entries, at most the folder itself and the one above it.
    EXPECT_LE(read, 304u);
}

// Refused before the memory is asked for: AddressSanitizer, which ends the process where an allocation of a terabyte is
// asked for instead of failing it, sees none.
TEST(WholeFile, ThatCannotBeHeldInMemoryIsRefusedAndClosed) {
    const ScratchFolder folder;
    // A terabyte that takes no room on the disk.
    const std::string huge = folder.file("huge.xml");
    {
        std::ofstream(huge).put('<');
        std::error_code failure;
        fs::resize_file(huge, std::uintmax_t{1} << 40, failure);
        if (failure)
            SKIP_FOR_WANT_OF("a file system that holds a sparse file of a terabyte: " + failure.message());
    }
    // Whatever the machine would let the process have, it may not have a terabyte; AddressSanitizer's own reservations
    // need more address space than that.
    const auto openFiles = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), {}); };
    const auto opened = openFiles();
    rlimit before{};
    getrlimit(RLIMIT_AS, &before);
#ifndef __SANITIZE_ADDRESS__
    const rlimit limited{rlim_t{64} << 30, before.rlim_max};
    setrlimit(RLIMIT_AS, &limited);
#endif
    int refused = 0;
    for (int load = 0; load < 50; ++load) {
        std::string content;
        try {
            readWholeFile(huge, content);
        } catch (const std::bad_alloc&) {
            ++refused;
        }
    }
    setrlimit(RLIMIT_AS, &before);
    EXPECT_EQ(refused, 50);
    EXPECT_EQ(openFiles(), opened);
}

TEST(TemporaryName, IsOnlyThatOfANewFileOnItsWay) {
    EXPECT_TRUE(isTemporaryName(".~4cdf6cbb01c1a845.tmp"));
    EXPECT_TRUE(isTemporaryName("folder/.~0000000000000000.tmp"));
    for (const char* name :
         {"~4cdf6cbb01c1a845.tmp", ".~4cdf6cbb01c1a845.xml", ".~4CDF6CBB01C1A845.tmp", ".~4cdf6cbb01c1a84.tmp",
          ".~4cdf6cbb01c1a845x.tmp", "a.xml~0.tmp", ".~4cdf6cbb01c1a845.tmp/a"})
        EXPECT_FALSE(isTemporaryName(name)) << name;
}

} // namespace
