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

TEST(TemporaryName, IsOnlyThatOfANewFileOnItsWay) {
    EXPECT_TRUE(isTemporaryName(".~4cdf6cbb01c1a845.tmp"));
    EXPECT_TRUE(isTemporaryName("folder/.~0000000000000000.tmp"));
    for (const char* name :
         {"~4cdf6cbb01c1a845.tmp", ".~4cdf6cbb01c1a845.xml", ".~4CDF6CBB01C1A845.tmp", ".~4cdf6cbb01c1a84.tmp",
          ".~4cdf6cbb01c1a845x.tmp", "a.xml~0.tmp", ".~4cdf6cbb01c1a845.tmp/a"})
        EXPECT_FALSE(isTemporaryName(name)) << name;
}

} // namespace
