#include "host/excel.hpp"
#include "tests/support/expectations.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <gmock/gmock.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <iostream>
#include <linux/capability.h>
#include <optional>
#include <random>
#include <string_view>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <tuple>
#include <unistd.h>

using namespace Testing;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// A test here that needs what the machine lacks (the superuser's rights, a mount, a file system that keeps attributes)
// is skipped by `SKIP_FOR_WANT_OF`; where the project's own checks run, whose machine's superuser can mount file
// systems and give a file any attribute, every one runs.

namespace {

class Saving : public WorksheetTest {
protected:
    Saving() {
        run(R"(A1 = ztSimpleQuote("q", 0.1, 0)
               A2 = ztRelinkableHandleQuote("h")
               A3 = ztCompositeQuote("sum", A2, 1, "+")
               A4 = ztRelinkableHandleLinkTo(A2, A1)
               A5 = rvGroup("book", "h,sum,q"))");
    }

    Value save(const Value& ids, const std::string& name = "a.xml") {
        return call("rvObjectSave", ids, folder.file(name), true);
    }
    Value reload(const Value& pattern = omitted) {
        call("rvRepositoryDeleteAllObjects", true);
        return call("rvObjectLoad", folder.path(), pattern);
    }

    /// A book of 3,000 quotes beside the fixture's, saved once into whole.xml: its identifiers, the time that the save
    /// took and what it wrote, so that a save of it lasts long enough for another to meet it on its way.
    struct LongBook {
        Value ids;
        std::chrono::steady_clock::duration took;
        std::string whole;
    };
    LongBook longBook() {
        for (int i = 0; i < 3000; ++i)
            call("ztSimpleQuote", "q" + std::to_string(i), i, 0);
        LongBook book{call("rvRepositoryListObjectIDs"), {}, {}};
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(save(book.ids, "whole.xml"), 3004);
        book.took = std::chrono::steady_clock::now() - start;
        book.whole = folder.contents("whole.xml");
        return book;
    }

    /// Runs each of `work` in a process of its own, all released at one moment, and returns what each exits with.
    static std::vector<int> atOnce(const std::vector<std::function<int()>>& work) {
        int start[2];
        EXPECT_EQ(pipe(start), 0);
        std::vector<pid_t> workers;
        std::fflush(nullptr);
        for (const auto& job : work) {
            workers.push_back(fork());
            if (workers.back() == 0) {
                close(start[1]);
                char none;
                // Until the write end is closed in all.
                while (read(start[0], &none, 1) < 0 && errno == EINTR)
                    ;
                _exit(job());
            }
        }
        close(start[0]);
        close(start[1]);
        std::vector<int> codes;
        for (const pid_t worker : workers) {
            int status = 0;
            EXPECT_EQ(waitpid(worker, &status, 0), worker);
            codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
        return codes;
    }

    /// Longer ago than a save takes to write its file, with a margin: ten minutes, and one more.
    static std::filesystem::file_time_type aWhileAgo() {
        return std::filesystem::file_time_type::clock::now() - std::chrono::minutes(11);
    }

    ScratchFolder folder;
};

TEST_F(Saving, OfTwoSavesToOneNewNameAtOnceOneSucceedsAndTheOtherFindsTheFile) {
    // What each save exits with: 0 saved, 1 refused for the file that stands there, 2 anything else.
    const auto saving = [this](const char* ids, const std::string& name) {
        return [this, ids, name] {
            const Value result = call("rvObjectSave", ids, folder.file(name), false);
            if (!result.failed())
                return 0;
            if (result.message().find("Overwrite=FALSE and the specified output file exists: ") != std::string::npos)
                return 1;
            std::cerr << result << '\n';
            return 2;
        };
    };
    for (int attempt = 0; attempt < 40; ++attempt) {
        const std::string name = "a" + std::to_string(attempt) + ".xml";
        const std::vector<int> codes = atOnce({saving("q", name), saving("book", name)});
        ASSERT_EQ(codes[0] + codes[1], 1) << "attempt " << attempt << ": " << codes[0] << ", " << codes[1];
        // The file is the book of the one that succeeded.
        EXPECT_EQ(folder.contents(name).find("<ObjectId>sum</ObjectId>") != std::string::npos, codes[1] == 0);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 40);
}

TEST_F(Saving, TwoSavesAtOnceToANameAndToANameBesideItBothKeepTheirBooks) {
    // A long save to one name, and meanwhile short ones, one after the other, to a name that the first might pick for
    // a file of its own on its way.
    const auto [ids, took, whole] = longBook();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(save("q", "small.xml"), 1);
    const std::string small = folder.contents("small.xml");

    // The short saves clear their file before the next, so that the name is free whenever the long one looks.
    const auto saving = [this](const Value& ids, const std::string& name, std::chrono::nanoseconds during) {
        return [this, ids, name, during] {
            const auto end = std::chrono::steady_clock::now() + during;
            for (;;) {
                if (const Value result = save(ids, name); result.failed()) {
                    std::cerr << result << '\n';
                    return 1;
                }
                if (std::chrono::steady_clock::now() >= end)
                    return 0;
                std::filesystem::remove(folder.file(name));
            }
        };
    };
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::string name = "x" + std::to_string(attempt) + ".xml", beside = name + "~0.tmp";
        ASSERT_EQ(atOnce({saving(ids, name, {}), saving("q", beside, 2 * took)}), std::vector<int>({0, 0})) << attempt;
        EXPECT_TRUE(folder.contents(name) == whole) << attempt;
        EXPECT_TRUE(folder.contents(beside) == small) << attempt;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 22);
}

TEST_F(Saving, ASaveToTheNameOfAnotherSavesFileOnItsWayTakesNothingFromIt) {
    namespace fs = std::filesystem;
    const auto [ids, took, whole] = longBook();
    ASSERT_FALSE(HasFailure());

    // The second save looks for a file of the first on its way, and saves over it by its name: it is refused, as
    // it would be where nothing stood under that name.
    std::string taken;
    const auto savingOverTheOther = [&] {
        const auto end = std::chrono::steady_clock::now() + 2 * took;
        while (std::chrono::steady_clock::now() < end) {
            std::error_code ignored;
            for (fs::directory_iterator entry(folder.path(), ignored), last; !ignored && entry != last;
                 entry.increment(ignored)) {
                const std::string name = entry->path().filename().string();
                if (name.starts_with(".~")) {
                    std::ofstream(folder.file("taken")) << name;
                    return save("q", name).failed() ? 3 : 2;
                }
            }
        }
        return 4;
    };
    for (int round = 0; round < 20; ++round) {
        folder.write("a.xml", "old");
        std::filesystem::remove(folder.file("taken"));
        const std::vector<int> codes = atOnce({[&] { return save(ids).failed() ? 1 : 0; }, savingOverTheOther});
        const std::string name = folder.contents("taken");
        EXPECT_EQ(codes[0], 0) << round;
        EXPECT_TRUE(folder.contents("a.xml") == whole) << round;
        EXPECT_NE(codes[1], 2) << round;
        if (!name.empty())
            std::filesystem::remove(folder.file(name));
    }
}

TEST_F(Saving, AFileSavedOverKeepsItsPermissionsAndANewOneTakesTheDefault) {
    namespace fs = std::filesystem;
    using enum fs::perms;
    const mode_t before = umask(027);
    for (const fs::perms mode :
         {owner_read | owner_write, owner_read | owner_write | others_read, owner_all | group_read | others_read,
          owner_read | owner_write | group_read | group_write | others_read | others_write}) {
        folder.write("a.xml", "old");
        fs::permissions(folder.file("a.xml"), mode);
        EXPECT_EQ(save("q"), 1);
        EXPECT_EQ(fs::status(folder.file("a.xml")).permissions(), mode) << static_cast<int>(mode);
        EXPECT_NE(folder.contents("a.xml"), "old");
        fs::remove(folder.file("a.xml"));
    }
    EXPECT_EQ(save("q", "new.xml"), 1);
    umask(before);
    EXPECT_EQ(fs::status(folder.file("new.xml")).permissions(), owner_read | owner_write | group_read);
}

TEST_F(Saving, AFileSavedOverKeepsItsGroupWhereTheSaverMayGiveItAndIsLeftWhereTheyMayNot) {
    // A book of a desk's group, which its members may read and write, saved over by its owner: a member of the group,
    // who may give it to the new file, and another time one who is not, who may not.
    if (geteuid() != 0)
        SKIP_FOR_WANT_OF("only the superuser can save as another user");
    namespace fs = std::filesystem;
    constexpr uid_t owner = 4711;
    constexpr gid_t desk = 4712, ownGroup = 4713;
    const group* const named = getgrgid(desk);
    const std::string deskName = "group " + (named ? std::string(named->gr_name) : std::to_string(desk));
    fs::permissions(folder.path(), fs::perms::all);
    for (const std::string name : {"member.xml", "other.xml"}) {
        folder.write(name, "old");
        ASSERT_EQ(chown(folder.file(name).c_str(), owner, desk), 0);
        ASSERT_EQ(chmod(folder.file(name).c_str(), 0660), 0);
    }
    const auto savingAs = [this](const std::vector<gid_t>& groups, const std::string& name,
                                 const std::string& refusal) {
        return [=, this] {
            if (setgroups(groups.size(), groups.data()) != 0 || setresgid(ownGroup, ownGroup, ownGroup) != 0 ||
                setresuid(owner, owner, owner) != 0)
                return 3;
            const Value result = save("q", name);
            if (refusal.empty() ? result == 1 : result.message().find(refusal) != std::string::npos)
                return 0;
            std::cerr << result << '\n';
            return 1;
        };
    };
    EXPECT_EQ(atOnce({savingAs({desk}, "member.xml", {}),
                      savingAs({}, "other.xml",
                               "Unable to write file: " + folder.file("other.xml") + ": its attribute '" + deskName +
                                   "' cannot be given to a new file (Operation not permitted), and the file is left as "
                                   "it was")}),
              std::vector<int>({0, 0}));
    fs::permissions(folder.path(), fs::perms::owner_all);
    struct stat member {
    }, other{};
    ASSERT_EQ(lstat(folder.file("member.xml").c_str(), &member), 0);
    EXPECT_NE(folder.contents("member.xml"), "old");
    EXPECT_EQ(std::tuple(member.st_uid, member.st_gid, member.st_mode & 07777), std::tuple(owner, desk, 0660u));
    ASSERT_EQ(lstat(folder.file("other.xml").c_str(), &other), 0);
    EXPECT_EQ(folder.contents("other.xml"), "old");
    EXPECT_EQ(std::tuple(other.st_uid, other.st_gid, other.st_mode & 07777), std::tuple(owner, desk, 0660u));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 2);
}

TEST_F(Saving, ABookThatTheSaverMayNotWriteIsNotReplaced) {
    // Written where it stands, each would be refused: replaced, the book would become the saver's.
    if (geteuid() != 0)
        SKIP_FOR_WANT_OF("only the superuser can save as other users");
    namespace fs = std::filesystem;
    constexpr uid_t owner = 4711, other = 4714;
    fs::permissions(folder.path(), fs::perms::all);
    fs::create_directory(folder.file("sticky"));
    ASSERT_EQ(chmod(folder.file("sticky").c_str(), 01777), 0);
    const std::string notWritten = "the user may not write it (Permission denied), and the file is left as it was",
                      notOwned = "in this folder only the file's owner may replace it";
    struct Case {
        std::string name;
        mode_t mode;
        uid_t saver;
        std::string refusal; ///< Empty where the save is made.
    };
    const std::vector<Case> cases = {
        {"theirs.xml", 0644, other, notWritten},
        {"read-only.xml", 0444, owner, notWritten},
        {"sticky/shared.xml", 0666, other, notOwned},
        {"sticky/own.xml", 0644, owner, ""},
        {"shared.xml", 0666, other, ""},
    };
    std::vector<std::function<int()>> saves;
    for (const Case& c : cases) {
        folder.write(c.name, "old");
        // Of the saver's group, which the new file can be given.
        ASSERT_EQ(chown(folder.file(c.name).c_str(), owner, c.saver), 0);
        ASSERT_EQ(chmod(folder.file(c.name).c_str(), c.mode), 0);
        saves.push_back([&c, this] {
            if (setresgid(c.saver, c.saver, c.saver) != 0 || setresuid(c.saver, c.saver, c.saver) != 0)
                return 3;
            const Value result = save("q", c.name);
            const std::string expected =
                "Overwrite=TRUE but overwrite failed for existing file: " + folder.file(c.name) + ": " + c.refusal;
            if (c.refusal.empty() ? result == 1 : result.message().find(expected) != std::string::npos)
                return 0;
            std::cerr << c.name << ": " << result << '\n';
            return 1;
        });
    }
    EXPECT_EQ(atOnce(saves), std::vector<int>(cases.size(), 0));
    for (const Case& c : cases) {
        struct stat after {};
        ASSERT_EQ(lstat(folder.file(c.name).c_str(), &after), 0);
        if (!c.refusal.empty())
            EXPECT_EQ(std::tuple(folder.contents(c.name), after.st_uid, after.st_mode & 07777),
                      std::tuple("old", owner, c.mode))
                << c.name;
        else
            EXPECT_NE(folder.contents(c.name), "old") << c.name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 4);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.file("sticky")), {}), 2);
}

/// An access list as the kernel keeps it in its extended attribute: a version, then (tag, rights, identifier) by tag.
std::string accessList(std::initializer_list<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>> entries) {
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>(value >> (8 * i) & 0xff);
    };
    put(2, 4);
    for (const auto& [tag, rights, id] : entries) {
        put(tag, 2);
        put(rights, 2);
        put(id, 4);
    }
    return bytes;
}

/// The value of an extended attribute, or nothing where the file has none of that name.
std::optional<std::string> attribute(const std::string& file, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = getxattr(file.c_str(), name, value.data(), value.size());
    if (size < 0)
        return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    return value;
}

TEST_F(Saving, AFileSavedOverKeepsItsAccessListAndExtendedAttributes) {
    constexpr std::uint32_t anyone = 0xffffffff, nobody = 65534;
    // Read and written by its owner, read by one other user and by no one else.
    const std::string privateList =
        accessList({{0x01, 6, anyone}, {0x02, 4, nobody}, {0x04, 0, anyone}, {0x10, 4, anyone}, {0x20, 0, anyone}});
    const char* const listName = "system.posix_acl_access";
    folder.write("a.xml", "old");
    const std::string file = folder.file("a.xml");
    // Only a file system that keeps neither lets the test pass over them; any other refusal is the test's own fault.
    for (const auto& [name, value] :
         {std::pair<const char*, std::string>{"user.desk", "rates"}, {listName, privateList}})
        if (setxattr(file.c_str(), name, value.data(), value.size(), 0) != 0) {
            if (errno == ENOTSUP)
                SKIP_FOR_WANT_OF("the file system keeps no " << name);
            FAIL() << "setting " << name << ": " << std::strerror(errno);
        }
    const std::filesystem::perms mode = std::filesystem::status(file).permissions();

    EXPECT_EQ(save("q"), 1);
    EXPECT_NE(folder.contents("a.xml"), "old");
    EXPECT_EQ(attribute(file, "user.desk"), "rates");
    EXPECT_EQ(attribute(file, listName), privateList);
    EXPECT_EQ(std::filesystem::status(file).permissions(), mode);

    // A folder's default list is for new files: one saved over that had none still has none.
    folder.write("b.xml", "old");
    std::filesystem::permissions(folder.file("b.xml"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string readable =
        accessList({{0x01, 7, anyone}, {0x02, 4, nobody}, {0x04, 5, anyone}, {0x10, 5, anyone}, {0x20, 5, anyone}});
    ASSERT_EQ(setxattr(folder.path().c_str(), "system.posix_acl_default", readable.data(), readable.size(), 0), 0);
    EXPECT_EQ(save("q", "b.xml"), 1);
    EXPECT_EQ(attribute(folder.file("b.xml"), listName), std::nullopt);
    EXPECT_EQ(std::filesystem::status(folder.file("b.xml")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST_F(Saving, AnyNameThatTheFileSystemTakesCanBeSavedAndAFailureShowsItsReason) {
    // The longest name that a folder takes, and a cell: the save is made in the folder.
    const std::string longest = std::string(251, 'n') + ".xml";
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const Value saved = call("rvObjectSave", "q,book", longest, true);
    // The cell shows the reason whatever the length of the name.
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    const rlimit small{100, unlimited.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const Value tooLarge = call("rvObjectSave", "book", longest, true);
    setrlimit(RLIMIT_FSIZE, &unlimited);
    std::filesystem::current_path(before);

    EXPECT_EQ(saved, 4);
    EXPECT_CELL_FAILS(tooLarge, "Unable to write file (File too large): nnnnn");
    EXPECT_EQ(reload(".*\\.xml"), column({"q", "h", "sum", "book"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(Saving, ASaveKilledMidwayLeavesTheOldOrTheNewBookAndSpoilsNoLaterSave) {
    // Enough for a save to take a while.
    for (int i = 0; i < 3000; ++i)
        call("ztSimpleQuote", "q" + std::to_string(i), i, 0);
    const Value ids = call("rvRepositoryListObjectIDs");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(save(ids, "whole.xml"), 3004);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const std::string whole = folder.contents("whole.xml");
    // Killed at any moment from before the save begins to a while after it would have ended.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> moment(0, 2 * took.count());
    for (int round = 0; round < 20; ++round) {
        folder.write("a.xml", "old");
        std::fflush(nullptr);
        const pid_t saver = fork();
        if (saver == 0)
            _exit(save(ids).failed() ? 1 : 0);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(saver, SIGKILL);
        waitpid(saver, nullptr, 0);
        const std::string saved = folder.contents("a.xml");
        ASSERT_TRUE(saved == "old" || saved == whole) << round << ": " << saved.size() << " bytes";
    }
    // What a killed save leaves behind takes no name that a later save wants, and goes with it once it has not
    // changed for a while.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        std::filesystem::last_write_time(entry.path(), aWhileAgo());
    EXPECT_EQ(save(ids), 3004);
    EXPECT_EQ(folder.contents("a.xml"), whole);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST_F(Saving, ALoadedBookAnswersAndSavesAsBefore) {
    call("ztSimpleQuoteSetValue", "q", 0.3);
    EXPECT_EQ(save("q,book"), 4);
    const std::string before = folder.contents("a.xml");

    EXPECT_EQ(reload(), column({"q", "h", "sum", "book"}));
    EXPECT_EQ(call("ztQuoteValue", "sum"), 1.3);
    EXPECT_EQ(call("rvObjectPrecedentIDs", "sum"), "h");
    save("q,book");
    EXPECT_EQ(folder.contents("a.xml"), before);

    excel().liftTextLimit();
    EXPECT_CELL_FAILS(call("rvObjectLoadString", before), "Error deserializing xml : Error processing item 0: Cannot");
    EXPECT_EQ(call("rvObjectLoadString", before, true).size(), 4u);
    EXPECT_THAT(before, StartsWith(call("rvObjectSaveString", "q,book").text().substr(0, 200)));
}

// A save writes each object as it is defined, whether or not it can be built today, as a book for another day or for
// a repository that holds what it lacks: a curve that its deposits' maturities refuse on the day, once it must be
// rebuilt, and one built on a deposit deleted since. Its load takes the book back where it can be built, and stops at
// the object that cannot be, as a load stops at any such object, on the day by its item and without the deposit
// before it stores anything. What cannot be written, an object that is not stored, is refused by name.
TEST_F(Saving, ASaveWritesEachObjectAsDefinedWhetherOrNotItCanBeBuiltToday) {
    const int march13 = serial(2014, 3, 13), january30 = serial(2014, 1, 30);
    const auto answers = [&](const std::vector<std::string>& questions) {
        std::vector<Value> found;
        for (const std::string& question : questions)
            found.push_back(eval(question));
        return found;
    };
    const auto reopenOn = [&](int date) {
        restart();
        ASSERT_FALSE(call("ztSettingsSetEvaluationDate", date).failed());
    };
    const auto load = [&](const std::string& pattern) { return call("rvObjectLoad", folder.path(), pattern); };

    // Both deposits mature on 3 March from 30 January, when no curve takes them together.
    const std::string dayBook = R"~(
q1 = ztSimpleQuote("q1", 0.002)
d1 = ztDepositRateHelper2("d1", q1, "1M", 2, "TARGET", "Modified Following", FALSE, "Actual/360")
d2 = ztDepositRateHelper2("d2", 0.0021, "4W", 2, "TARGET", "Modified Following", FALSE, "Actual/360")
index5y = ztEuriborSwapIsdaFixA("index5Y", "5Y")
sh = ztSwapRateHelper("sh", 0.03, index5y, 0)
pyc = ztPiecewiseYieldCurve("pyc", 0, "TARGET", {"d1"; "d2"; "sh"}, , , , , "Discount", "LogLinear")
c9 = ztFlatForward("c9", 0, "TARGET", 0.02, "Actual/365 (Fixed)")
)~";
    const std::vector<std::string> dayQuestions = {
        "ztYieldTSDiscount(\"pyc\", 43538)", "ztYieldTSDiscount(\"c9\", 43538)", "ztRateHelperImpliedQuote(\"d1\")"};
    const Value dayIds = column({"q1", "d1", "d2", "index5Y", "sh", "pyc", "c9"});
    const std::string together = "argument 'RateHelpers': more than one instrument with maturity March 3rd, 2014";
    reopenOn(march13);
    run(dayBook);
    const std::vector<Value> onMarch13 = answers(dayQuestions);
    EXPECT_CELLS_NEAR(onMarch13[2], {0.002}, 1e-12);
    ASSERT_FALSE(call("ztSettingsSetEvaluationDate", january30).failed());
    run(R"~(q1 = ztSimpleQuote("q1", 0.002))~");
    EXPECT_CELL_FAILS(eval(dayQuestions[0]), together);
    EXPECT_EQ(save(dayIds, "day.xml"), 7);
    EXPECT_FALSE(call("rvObjectSaveString", dayIds).failed());
    EXPECT_CELL_FAILS(eval(dayQuestions[0]), together);
    EXPECT_FALSE(eval(dayQuestions[1]).failed());

    reopenOn(march13);
    EXPECT_EQ(load("day\\.xml"), dayIds);
    EXPECT_EQ(answers(dayQuestions), onMarch13);
    reopenOn(january30);
    EXPECT_CELL_FAILS(load("day\\.xml"), "Error processing item 5: object 'pyc': " + together);
    EXPECT_EQ(call("rvObjectExists", dayIds), column({true, true, true, true, true, false, false}));

    const std::string deposit =
        R"~(dh = ztDepositRateHelper2("dh", 0.0022, "6M", 2, "TARGET", "Modified Following", TRUE, "Actual/360"))~";
    const std::string goneBook = R"~(
index5y = ztEuriborSwapIsdaFixA("index5Y", "5Y")
sh = ztSwapRateHelper("sh", 0.03, index5y, 0)
)~" + deposit + R"~(
pc = ztPiecewiseYieldCurve("pc", 0, "TARGET", {"dh"; "sh"}, , , , , "Discount", "LogLinear")
)~";
    const std::vector<std::string> goneQuestions = {"ztYieldTSDiscount(\"pc\", 43538)",
                                                    "ztRateHelperImpliedQuote(\"dh\")"};
    reopenOn(march13);
    run(goneBook);
    const std::vector<Value> withDeposit = answers(goneQuestions);
    EXPECT_CELLS_NEAR(withDeposit[1], {0.0022}, 1e-12);
    ASSERT_EQ(call("rvRepositoryDeleteObject", "dh"), true);
    EXPECT_CELL_FAILS(eval(goneQuestions[0]), "no object with ID 'dh' is stored");
    EXPECT_EQ(save(column({"index5Y", "sh", "pc"}), "gone.xml"), 3);
    EXPECT_CELL_FAILS(save(column({"index5Y", "sh", "pc", "dh"}), "dh.xml"),
                      "argument 'ObjectList': no object with ID 'dh' is stored");
    EXPECT_FALSE(std::filesystem::exists(folder.file("dh.xml")));

    reopenOn(march13);
    EXPECT_CELL_FAILS(load("gone\\.xml"),
                      "object 'pc' is built on 'dh', which is neither in the load nor in the repository");
    EXPECT_EQ(call("rvRepositoryObjectCount"), 0);
    run(deposit);
    EXPECT_EQ(load("gone\\.xml"), column({"index5Y", "sh", "pc"}));
    EXPECT_EQ(answers(goneQuestions), withDeposit);
}

TEST_F(Saving, AGeneratedIdentifierComesBackAndIsNotHandedOutAgain) {
    const std::string id = create("ztSimpleQuote", "", 7, 0).substr(0, 9);
    save(id);
    excel().close();
    excel().open();
    EXPECT_EQ(reload(), id);
    EXPECT_EQ(call("ztQuoteValue", id), 7);
}

TEST_F(Saving, FilesLoadInTheOrderOfTheirNames) {
    save("sum", "b.XML");
    save("h", "A.xml");
    save("q", "c.xml");
    save("book", "c.xml.bak");
    std::filesystem::create_directory(folder.file("sub"));
    call("rvRange", "r", 1);
    save("r", "sub/r.xml");

    EXPECT_EQ(reload(), column({"h", "sum", "q"}));
    EXPECT_EQ(call("ztQuoteValue", "sum"), 1.1);
    EXPECT_EQ(call("rvObjectLoad", folder.path(), "r.*", true), "r");
    EXPECT_CELL_FAILS(reload("r.*"), "Found no files matching pattern 'r.*' in directory");
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.file("none")),
                      "argument 'Directory': '" + folder.file("none") + "' names no folder");
}

TEST_F(Saving, OfAHandleInTwoFilesTheLaterLinkCounts) {
    save("q,h", "a.xml");
    call("ztSimpleQuote", "later", 0.2, 0);
    call("ztRelinkableHandleLinkTo", "h", "later");
    save("later,h", "b.xml");

    reload();
    EXPECT_EQ(call("ztQuoteValue", "h"), 0.2);
}

TEST_F(Saving, AnObjectRebuiltDuringTheLoadStillGetsItsEngine) {
    const Value npv = run(R"(B1 = ztFlatForward("forecast", 0, "TARGET", 0.02)
                             B2 = ztFlatForward("discount", 0, "TARGET", 0.1)
                             B3 = ztEuribor("index", "6M", B1)
                             B4 = ztMakeVanillaSwap("swap", "5Y", B3, 0.05, "1M", , , ztDiscountingSwapEngine("first", B1))
                             B5 = ztLegFromSwap("leg", B4, 0)
                             B6 = ztDiscountingSwapEngine("engine", B2)
                             B7 = ztInstrumentSetPricingEngine(B4, B6)
                             B8 = ztInstrumentNPV(B4))");
    save("forecast,index,first,swap", "a.xml");
    save("index,leg", "b.xml");
    save("discount,engine", "c.xml");

    reload();
    EXPECT_EQ(call("ztInstrumentNPV", "swap"), npv);
}

TEST_F(Saving, ABookLoadsWhateverTheOrderOfItsObjects) {
    run(R"(B1 = ztSimpleQuote("z", 2, 0)
           B2 = ztCompositeQuote("a", B1, A1, "+")
           B3 = ztCompositeQuote("m", B2, B1, "+"))");
    const Value ids = call("rvRepositoryListObjectIDs");
    ASSERT_EQ(ids, column({"a", "book", "h", "m", "q", "sum", "z"}));
    save(ids);
    const std::string before = folder.contents("a.xml");

    // In the order of the file, in which a group follows its members.
    EXPECT_EQ(reload(), column({"a", "h", "sum", "q", "book", "m", "z"}));
    EXPECT_EQ(call("ztQuoteValue", "m"), 4.1);
    EXPECT_EQ(call("ztQuoteValue", "sum"), 1.1);
    save(ids);
    EXPECT_EQ(folder.contents("a.xml"), before);

    // The files of a folder are one load.
    std::filesystem::remove(folder.file("a.xml"));
    save("m", "1.xml");
    save("a", "2.xml");
    save("z,q", "3.xml");
    EXPECT_EQ(reload(), column({"m", "a", "z", "q"}));
    EXPECT_EQ(call("ztQuoteValue", "m"), 4.1);
}

TEST_F(Saving, AHandleIsLinkedAtLastToATargetBuiltOnIt) {
    run(R"(B1 = ztRelinkableHandleQuote("loop")
           B2 = ztCompositeQuote("around", B1, A1, "+")
           B3 = ztRelinkableHandleLinkTo(B1, B2))");
    save("around,q,loop");
    EXPECT_EQ(reload(), column({"around", "q", "loop"}));
    EXPECT_EQ(call("ztHandleCurrentLink", "loop"), "around");
    EXPECT_EQ(call("rvObjectPrecedentIDs", "around"), column({"loop", "q"}));
}

TEST_F(Saving, WhatReadsThroughAHandleWhenBuiltWaitsForItsTarget) {
    // A curve fitted to deposits on an index that forecasts from it, and agreements, which read their index's curve
    // at once: one on that index, one on a flat curve behind another handle. In alphabetical order each agreement
    // comes before the curve that it reads.
    call("ztSettingsSetEvaluationDate", serial(2014, 3, 13));
    run(R"X(B1 = ztRelinkableHandleYieldTermStructure("forwarding")
            B2 = ztEuribor("euribor", "6M", B1)
            B3 = ztSimpleQuote("rate", 0.0041, 0)
            B4 = ztDepositRateHelper("deposit", B3, B2)
            B5 = ztFraRateHelper("later", 0.00425, "6M", B2)
            B6 = ztPiecewiseYieldCurve("fitted", 0, "TARGET", {"deposit"; "later"}, "Actual/365 (Fixed)")
            B7 = ztRelinkableHandleLinkTo(B1, B6)
            B8 = ztFRA("deal", 41899, 42080, "Long", 0.004, 5e7, B2, B1)
            C1 = ztFlatForward("zFlat", 0, "TARGET", 0.02, "Actual/365 (Fixed)")
            C2 = ztRelinkableHandleYieldTermStructure("other", C1)
            C3 = ztEuribor("aEuribor", "6M", C2)
            C4 = ztFRA("aDeal", 41899, 42080, "Long", 0.004, 5e7, C3, C2))X");
    const Value npvs = column({call("ztInstrumentNPV", "deal"), call("ztInstrumentNPV", "aDeal")});
    save(call("rvRepositoryListObjectIDs"));

    const Value loaded = reload();
    EXPECT_FALSE(loaded.isError()) << loaded;
    EXPECT_EQ(column({call("ztInstrumentNPV", "deal"), call("ztInstrumentNPV", "aDeal")}), npvs);
}

TEST_F(Saving, ALoadThatCannotBeOrderedStoresNothing) {
    // A loop cannot be stored: y is written on q, and its record then made to name x.
    create("ztCompositeQuote", "y", "q", 1, "+");
    create("ztCompositeQuote", "x", "y", 1, "+");
    save("q,x,y", "cycle.xml");
    std::string cycle = folder.contents("cycle.xml");
    const std::size_t onQ = cycle.find(">q<", cycle.find("<ObjectId>y</ObjectId>"));
    ASSERT_NE(onQ, std::string::npos) << cycle;
    folder.write("cycle.xml", cycle.replace(onQ, 3, ">x<"));
    save("sum", "sum.xml");
    save("sum,h", "trades.xml");

    EXPECT_CELL_FAILS(reload("cycle.xml"), "cycle.xml: Error processing item 1: object 'x' is built on 'y', which is "
                                           "built on 'x'");
    EXPECT_CELL_FAILS(reload("sum.xml"), "sum.xml: Error processing item 0: object 'sum' is built on 'h', which is "
                                         "neither in the load nor in the repository");
    // A handle is linked once the load has stored its target, which must be there as a precedent must.
    EXPECT_CELL_FAILS(reload("trades.xml"),
                      "trades.xml: Error processing item 1: object 'h' is linked by CurrentLink to "
                      "'q', which is neither in the load nor in the repository");
    EXPECT_EQ(call("rvRepositoryObjectCount"), 0);
    // Nor one that holds a damaged file among sound ones.
    save("q", "1.xml");
    folder.write("2.xml", "<object");
    save("h,sum", "3.xml");
    EXPECT_CELL_FAILS(reload("[123]\\.xml"), "2.xml: ");
    EXPECT_EQ(call("rvRepositoryObjectCount"), 0);
}

TEST_F(Saving, AnObjectWithoutIdentifierStoresNothing) {
    create("ztSimpleQuote", "z", 2, 0);
    save("q,z");
    const std::string xml = folder.contents("a.xml");
    const std::size_t id = xml.find("<ObjectId>z</ObjectId>");
    ASSERT_NE(id, std::string::npos);
    folder.write("a.xml", std::string(xml).replace(id, 22, "<ObjectId></ObjectId>"));

    EXPECT_CELL_FAILS(reload(), "a.xml: Error processing item 1: an object of class ztSimpleQuote has an empty "
                                "ObjectId");
    EXPECT_EQ(call("rvRepositoryObjectCount"), 0);
}

TEST_F(Saving, AFailedLoadKeepsWhatItStoredAndSpoilsNoLaterOne) {
    save("h", "link.xml");
    save("q", "quote.xml");

    // The target is there, but cannot be linked to: the handle is stored unlinked, and says so.
    call("rvRepositoryDeleteAllObjects", true);
    call("rvRange", "q", 1);
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "link.xml"), "Unable to link handle 'h' to 'q': ");
    EXPECT_EQ(call("rvRepositoryListObjectIDs"), column({"h", "q"}));
    EXPECT_EQ(call("ztHandleEmpty", "h"), true);
    EXPECT_EQ(call("ztHandleCurrentLink", "h"), "");
    EXPECT_EQ(reload("quote.xml"), "q");
}

// More objects than a column has rows: the load still succeeds, and its last row says how many it loaded.
TEST_F(Saving, ALoadOfMoreObjectsThanAColumnHoldsSaysHowManyItLoaded) {
    call("rvRepositoryDeleteAllObjects", true);
    call("ztSimpleQuote", "a", 1, 0);
    call("ztSimpleQuote", "b", 2, 0);
    save("a,b");
    const std::string xml = folder.contents("a.xml");
    // The second object, as every later one of its class is written.
    const std::size_t second = xml.find("\n\t<item", xml.find("\n\t</item>"));
    const std::size_t end = xml.find("\n\t</item>", second) + 9;
    const std::string item = xml.substr(second, end - second);
    ASSERT_NE(item.find("<ObjectId>b</ObjectId>"), std::string::npos) << item;
    ASSERT_NE(item.find("object_id=\"_2\""), std::string::npos) << item;

    constexpr int count = 65537;
    std::string file = xml.substr(0, end);
    for (int i = 3; i <= count; ++i) {
        std::string next = item;
        next.replace(next.find("<ObjectId>b<"), 12, "<ObjectId>q" + std::to_string(i) + "<");
        next.replace(next.find("_2\""), 2, "_" + std::to_string(i));
        file += next;
    }
    file += xml.substr(end);
    file.replace(file.find("<count>2</count>"), 16, "<count>" + std::to_string(count) + "</count>");
    folder.write("a.xml", file);

    const Value loaded = reload();
    ASSERT_FALSE(loaded.failed()) << loaded.message();
    ASSERT_EQ(loaded.rows(), 65535u);
    EXPECT_EQ(loaded.at(0), "a");
    EXPECT_EQ(loaded.at(65533), "q65534");
    EXPECT_EQ(loaded.at(65534), "and 3 more: 65537 objects loaded");
    EXPECT_EQ(call("rvRepositoryObjectCount"), count);
    EXPECT_EQ(call("ztQuoteValue", "q65537"), 2);
}

// Made in a cell, a group names what is stored; a saved one loads whatever its file holds besides.
TEST_F(Saving, AGroupNamesStoredObjectsButLoadsWithoutThem) {
    expectRefusals(
        {{"rvGroup", {"G", row({"q", "NoSuchThing"})}, "argument 'ObjectIdList': no object with ID 'NoSuchThing'"}});
    ASSERT_EQ(save("book"), 4);
    std::string xml = folder.contents("a.xml");
    const std::string member = "<item>sum</item>";
    ASSERT_NE(xml.find(member), std::string::npos);
    folder.write("a.xml", xml.replace(xml.find(member), member.size(), "<item>gone</item>"));
    EXPECT_FALSE(reload().failed());
    EXPECT_EQ(call("rvGroupList", "book"), column({"h", "gone", "q"}));
    EXPECT_EQ(call("rvObjectExists", "gone"), false);
    // Where the group stands for its members, the missing one is refused by the argument, as in a list of its own.
    const std::string gone = "no object with ID 'gone' is stored";
    EXPECT_CELL_FAILS(save("book"), "argument 'ObjectList': " + gone);
    EXPECT_CELL_FAILS(call("rvObjectSaveString", "book"), "argument 'ObjectList': " + gone);
    // A group made in a cell on what is then deleted is refused by the argument, as its cell would be in a book entered
    // afresh.
    create("ztLeg", "gone", 100, 42446, true);
    create("rvGroup", "legs", "gone");
    call("rvRepositoryDeleteObject", "gone");
    EXPECT_CELL_FAILS(call("ztSwap", "s", "legs", true), "argument 'LegIDs': object 'legs' cannot be rebuilt: " + gone);
}

// A whole number or a count that a file leaves blank stands for its default, as one left out of a cell does: the object
// answers as with it, and is saved again with it in its place.
TEST_F(Saving, ABlankWholeNumberOrCountInAFileTakesItsDefault) {
    call("ztSettingsSetEvaluationDate", serial(2014, 3, 13));
    create("ztLeg", "leg", 100, serial(2016, 3, 18), true);
    create("ztBond", "bond", omitted, omitted, 5, omitted, 50, omitted, omitted, "leg");
    create("ztMTBrownianGeneratorFactory", "mt", 7);
    ASSERT_EQ(save("leg,bond,mt"), 3);
    std::string xml = folder.contents("a.xml");
    for (const std::string given : {"<SettlementDays>5<", "<Seed>7<"}) {
        ASSERT_NE(xml.find(given), std::string::npos) << given;
        xml.replace(xml.find(given), given.size(), given.substr(0, given.find('>') + 1) + "<");
    }
    folder.write("a.xml", xml);
    EXPECT_EQ(reload(), column({"leg", "bond", "mt"}));
    // By its page, 3 days, which the null calendar counts all.
    EXPECT_EQ(call("ztBondSettlementDays", "bond"), 3);
    EXPECT_EQ(call("ztBondSettlementDate", "bond"), serial(2014, 3, 16));
    ASSERT_EQ(save("leg,bond,mt", "b.xml"), 3);
    EXPECT_THAT(folder.contents("b.xml"), HasSubstr("<SettlementDays>3</SettlementDays>"));
    EXPECT_THAT(folder.contents("b.xml"), HasSubstr("<Seed>0</Seed>"));
}

TEST_F(Saving, AFileWithANegativeCountLoadsWhenMendedAsTheBooksPageSays) {
    create("ztEndCriteria", "e", 1000, 100, 1e-8, 1e-8, 1e-8);
    save("q,e,h,sum");
    // As an older build saved a count typed as -1, which it took for no limit.
    std::string xml = folder.contents("a.xml");
    const std::string count = "<MaxIterations>1000<";
    xml.replace(xml.find(count), count.size(), "<MaxIterations>-1<");
    folder.write("a.xml", xml);
    EXPECT_CELL_FAILS(reload(),
                      "a.xml: Error processing item 1: object 'e': argument 'MaxIterations': negative value (-1) "
                      "not allowed");
    EXPECT_EQ(call("rvObjectExists", "sum"), false);

    xml.replace(xml.find("<MaxIterations>-1<"), 18, "<MaxIterations>2147483647<");
    folder.write("a.xml", xml);
    EXPECT_EQ(call("rvObjectLoad", folder.path(), omitted, omitted, true), column({"q", "e", "h", "sum"}));
    EXPECT_EQ(call("ztEndCriteriaMaxIterations", "e"), 2147483647);
    EXPECT_EQ(call("ztQuoteValue", "sum"), 1.1);
}

TEST_F(Saving, AFailedSaveLeavesTheOldFile) {
    folder.write("a.xml", "precious");
    EXPECT_CELL_FAILS(call("rvObjectSave", "q", folder.file("a.xml")), "Overwrite=FALSE and the specified output file");
    EXPECT_CELL_FAILS(save(omitted), "argument 'ObjectList': none given: it is omitted or empty");
    EXPECT_CELL_FAILS(save("q", "none/a.xml"), "Invalid parent path : ");
    // Each names the other once both are stored.
    call("rvGroup", "loop", "q");
    call("rvGroup", "other", "loop");
    call("rvGroup", "loop", "q,other", omitted, omitted, true);
    EXPECT_CELL_FAILS(save("loop"),
                      "argument 'ObjectList': the groups of 'loop' nest more than 10 deep, as a group that holds "
                      "itself does");

    // The disk fills up in the middle of the file.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit small{100, before.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const Value result = save("book");
    setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_CELL_FAILS(result, "Unable to write file: " + folder.file("a.xml") + ": File too large");
    EXPECT_EQ(folder.contents("a.xml"), "precious");
    // Written whole, it cannot take the place of a folder.
    std::filesystem::create_directory(folder.file("folder"));
    EXPECT_CELL_FAILS(save("q", "folder"), "Overwrite=TRUE but overwrite failed for existing file: " +
                                               folder.file("folder") + ": Is a directory");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST_F(Saving, ASaveIntoAFolderThatTheUserMayNotWriteSaysSo) {
    namespace fs = std::filesystem;
    folder.write("a.xml", "precious");
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The folder's bits do not hold for the superuser: the save is made by someone else.
    const auto saving = [this](const char* name, const std::string& message) {
        return [this, name, message] {
            if (geteuid() == 0 && setuid(65534) != 0)
                return 3;
            const Value result = call("rvObjectSave", "q", folder.file(name), true);
            if (result.message().find(message) != std::string::npos)
                return 0;
            std::cerr << result << '\n';
            return 1;
        };
    };
    EXPECT_EQ(atOnce({saving("a.xml", "Unable to write file: " + folder.file("a.xml") + ": Permission denied"),
                      saving("b.xml", "Unable to write file: " + folder.file("b.xml") + ": Permission denied")}),
              std::vector<int>({0, 0}));
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(folder.contents("a.xml"), "precious");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);
}

TEST_F(Saving, ASaveFollowsNoLinkPlantedBesideItsFile) {
    // Whoever may write into a shared folder can plant links beside a file, under names that a save might write
    // first: here a link to nowhere and one to a file of someone else's, both relative to the folder.
    namespace fs = std::filesystem;
    folder.write("theirs", "precious");
    fs::create_symlink("nowhere", folder.file("a.xml~0.tmp"));
    fs::create_symlink("theirs", folder.file("a.xml~1.tmp"));

    EXPECT_EQ(save("q,book"), 4);
    EXPECT_EQ(fs::symlink_status(folder.file("a.xml")).type(), fs::file_type::regular);
    EXPECT_EQ(folder.contents("theirs"), "precious");
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.file("nowhere"))));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 4);
    EXPECT_EQ(reload("a\\.xml"), column({"q", "h", "sum", "book"}));
    EXPECT_EQ(call("ztQuoteValue", "sum"), 1.1);
}

/// A file system of its own on a new folder, for as long as it lives. Only a superuser may mount one, and not in
/// every container: where the mount cannot be made, the test that needs it is skipped.
class Mount {
public:
    Mount(const std::string& folder, const char* type, const char* options = nullptr) : folder_(folder) {
        std::filesystem::create_directory(folder);
        mounted_ = ::mount("none", folder.c_str(), type, 0, options) == 0;
        if (!mounted_)
            reason_ = std::strerror(errno);
    }
    Mount(const Mount&) = delete;
    ~Mount() {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }

private:
    std::string folder_;
    bool mounted_ = false;
    std::string reason_;
};

TEST_F(Saving, ASaveOverALinkReplacesTheLinkAndNeverWritesIntoWhatItLeadsTo) {
    // Someone plants a link where a book is to be saved, to a file of theirs that anyone may write and that carries
    // an attribute: on the same file system, and on one that keeps no attributes, where the new file could not be
    // given it. The book is a new file, with neither.
    namespace fs = std::filesystem;
    folder.write("theirs", "precious");
    const std::string theirs = fs::absolute(folder.file("theirs"));
    fs::permissions(theirs, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    if (setxattr(theirs.c_str(), "user.desk", "rates", 5, 0) != 0)
        SKIP_FOR_WANT_OF("the file system keeps no user.desk: " << std::strerror(errno));
    const Mount bare(folder.file("bare"), "ramfs");
    const mode_t before = umask(022);
    for (const std::string name : {"a.xml", "bare/a.xml"}) {
        if (name == "bare/a.xml" && !bare.mounted())
            SKIP_FOR_WANT_OF("no file system without attributes could be mounted: " << bare.reason());
        fs::create_symlink(theirs, folder.file(name));
        EXPECT_EQ(save("q,book", name), 4) << name;
        EXPECT_EQ(fs::symlink_status(folder.file(name)).type(), fs::file_type::regular) << name;
        EXPECT_EQ(fs::status(folder.file(name)).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read)
            << name;
        EXPECT_EQ(folder.contents("theirs"), "precious") << name;
        EXPECT_EQ(attribute(theirs, "user.desk"), "rates") << name;
        EXPECT_EQ(
            call("rvObjectLoad", folder.file(name).substr(0, folder.file(name).rfind('/')), "a\\.xml", omitted, true),
            column({"q", "h", "sum", "book"}))
            << name;
    }
    umask(before);
}

TEST_F(Saving, AnAttributeThatCannotBeKeptRefusesTheSaveAndLeavesTheFile) {
    // A right to run with a capability, which only the superuser may give a file: a user saving over a file of theirs
    // that carries one cannot give it to the new file. Saved where it stood, a failure midway, here a limit on the
    // size of files, would lose the book.
    if (geteuid() != 0)
        SKIP_FOR_WANT_OF("only the superuser can give a file an attribute that its user cannot");
    namespace fs = std::filesystem;
    ASSERT_EQ(save("q"), 1);
    const std::string old = folder.contents("a.xml");
    const std::string file = folder.file("a.xml");
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    vfs_cap_data capability{};
    capability.magic_etc = VFS_CAP_REVISION_2 | VFS_CAP_FLAGS_EFFECTIVE;
    capability.data[0].permitted = 1u << CAP_NET_RAW;
    if (setxattr(file.c_str(), "security.capability", &capability, sizeof capability, 0) != 0)
        SKIP_FOR_WANT_OF("the file system keeps no capabilities: " << std::strerror(errno));
    fs::permissions(folder.path(), fs::perms::all);

    const std::vector<int> codes = atOnce({[&] {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            return 3;
        const rlimit small{100, 100};
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        const Value result = save("book");
        if (result.message().find("Unable to write file: " + file +
                                  ": its attribute 'security.capability' cannot be given to a new file (") !=
                std::string::npos &&
            result.message().find("), and the file is left as it was") != std::string::npos)
            return 0;
        std::cerr << result << '\n';
        return 1;
    }});
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(codes, std::vector<int>({0}));
    EXPECT_EQ(folder.contents("a.xml"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);
}

TEST_F(Saving, ASaveOnAFullDiskLeavesTheOldBookAndNoFile) {
    namespace fs = std::filesystem;
    const Mount small(folder.file("small"), "tmpfs", "size=64k");
    if (!small.mounted())
        SKIP_FOR_WANT_OF("no small file system could be mounted: " << small.reason());
    ASSERT_EQ(save("q", "small/a.xml"), 1);
    const std::string old = folder.contents("small/a.xml");
    {
        // Up to the last block.
        std::ofstream filler(folder.file("small/filler"), std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()) && filler.flush())
            ;
    }
    for (int i = 0; i < 300; ++i)
        call("ztSimpleQuote", "q" + std::to_string(i), i, 0);
    EXPECT_CELL_FAILS(save(call("rvRepositoryListObjectIDs"), "small/a.xml"),
                      "Unable to write file: " + folder.file("small/a.xml") + ": No space left on device");
    EXPECT_EQ(folder.contents("small/a.xml"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.file("small")), {}), 2);
    fs::remove(folder.file("small/filler"));
    EXPECT_EQ(save("q", "small/a.xml"), 1);
}

TEST_F(Saving, ALoadPassesOverTheFileOfASaveKilledMidwayAndASaveRemovesItOnceItHasNotChangedForAWhile) {
    ASSERT_EQ(save("q,book"), 4);
    const std::string left = ".~4cdf6cbb01c1a845.tmp";
    folder.write(left, folder.contents("a.xml").substr(0, 300));
    EXPECT_CELL_FAILS(reload("\\..*"), "Found no files matching pattern '\\..*'");
    EXPECT_EQ(reload(".*"), column({"q", "h", "sum", "book"}));
    // A save refused changes nothing.
    EXPECT_CELL_FAILS(save("q", left), "Unable to write file: " + folder.file(left) +
                                           ": the name is of the form that a save gives its file on the way");
    EXPECT_EQ(folder.contents(left).size(), 300u);
    // Until then it may be a save's that is still writing it, such as one of an older build, which holds no lock.
    EXPECT_EQ(save("q,book", "b.xml"), 4);
    EXPECT_EQ(folder.contents(left).size(), 300u);
    std::filesystem::last_write_time(folder.file(left), aWhileAgo());
    EXPECT_EQ(save("q,book", "b.xml"), 4);
    EXPECT_FALSE(std::filesystem::exists(folder.file(left)));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST_F(Saving, ARecursiveLoadThatCannotLookIntoAFolderOrFollowALinkNamesItAndStoresNothing) {
    namespace fs = std::filesystem;
    ASSERT_EQ(save("q,book"), 4);
    fs::create_directory(folder.file("sub"));
    fs::rename(folder.file("a.xml"), folder.file("sub/a.xml"));
    fs::create_symlink("loop.xml", folder.file("sub/loop.xml"));
    const auto loading = [this](const std::string& refusal) {
        return [this, refusal] {
            // The superuser may look into any folder: the load is made by someone else.
            if (geteuid() == 0 && setuid(65534) != 0)
                return 3;
            call("rvRepositoryDeleteAllObjects", true);
            const Value result = call("rvObjectLoad", folder.path(), omitted, true, true);
            if (result.message().find(refusal) != std::string::npos && call("rvRepositoryObjectCount") == 0)
                return 0;
            std::cerr << result << '\n';
            return 1;
        };
    };
    fs::permissions(folder.path(), fs::perms::all);
    EXPECT_EQ(atOnce({loading("Unable to look into " + folder.file("sub/loop.xml") +
                              ": Too many levels of symbolic links; nothing was loaded")}),
              std::vector<int>({0}));
    fs::remove(folder.file("sub/loop.xml"));
    fs::create_directory(folder.file("sub/private"));
    fs::permissions(folder.file("sub/private"), fs::perms::owner_all);
    EXPECT_EQ(atOnce({loading("Unable to look into " + folder.file("sub/private") +
                              ": Permission denied; nothing was loaded")}),
              std::vector<int>({0}));
    // Without it, the rest loads; a link that leads nowhere is no book, and is passed over.
    fs::remove(folder.file("sub/private"));
    fs::create_symlink("nowhere.xml", folder.file("sub/dangling.xml"));
    fs::permissions(folder.path(), fs::perms::owner_all);
    call("rvRepositoryDeleteAllObjects", true);
    EXPECT_EQ(call("rvObjectLoad", folder.path(), omitted, true, true), column({"q", "h", "sum", "book"}));
}

TEST_F(Saving, ARecursiveLoadEntersFoldersButFollowsNoLinkToOneAndSoGoesNotRoundALoop) {
    namespace fs = std::filesystem;
    fs::create_directories(folder.file("books/sub"));
    fs::create_directory(folder.file("outside"));
    ASSERT_EQ(save("q,book", "books/sub/a.xml"), 4);
    call("rvRepositoryDeleteAllObjects", true);
    call("ztSimpleQuote", "elsewhere", 2, 0);
    ASSERT_EQ(save("elsewhere", "outside/b.xml"), 1);
    // A link out of the folder to a book's folder, and one back up to the folder itself.
    fs::create_directory_symlink("../outside", folder.file("books/outside"));
    fs::create_directory_symlink("..", folder.file("books/sub/round"));
    call("rvRepositoryDeleteAllObjects", true);
    EXPECT_EQ(call("rvObjectLoad", folder.file("books"), omitted, true, true), column({"q", "h", "sum", "book"}));
    EXPECT_CELL_FAILS(call("ztQuoteValue", "elsewhere"), "no object with ID 'elsewhere' is stored");
}

// A named pipe is no book, nor is a link to one: a load passes over them and reads the books beside them. Were it to
// open one, the opening would wait for a writer for ever; a writer that opens the pipe whenever a reader waits, and
// closes it at once, ends that wait with an empty file, so that the fault is seen and nothing hangs.
TEST_F(Saving, ALoadPassesOverANamedPipeAndALinkToOne) {
    ASSERT_EQ(save("q,book"), 4);
    ASSERT_EQ(::mkfifo(folder.file("pipe.xml").c_str(), 0600), 0) << std::strerror(errno);
    std::filesystem::create_symlink("pipe.xml", folder.file("link.xml"));
    std::atomic<bool> loaded = false, opened = false;
    std::thread writer([&] {
        while (!loaded) {
            if (const int pipe = ::open(folder.file("pipe.xml").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                pipe >= 0) {
                opened = true;
                ::close(pipe);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const Value books = reload();
    loaded = true;
    writer.join();
    EXPECT_EQ(books, column({"q", "h", "sum", "book"}));
    EXPECT_FALSE(opened);
}

// An entry that matches the pattern but is no book is named with what it is, where the load finds no book: not
// reported as though nothing matched.
TEST_F(Saving, ALoadThatFindsNoBookSaysWhatTheEntryThatMatchesIs) {
    namespace fs = std::filesystem;
    ASSERT_EQ(::mkfifo(folder.file("pipe.xml").c_str(), 0600), 0) << std::strerror(errno);
    fs::create_symlink("pipe.xml", folder.file("toPipe.xml"));
    fs::create_directory(folder.file("folder.xml"));
    fs::create_directory_symlink("folder.xml", folder.file("toFolder.xml"));
    fs::create_symlink("/dev/null", folder.file("device.xml"));
    fs::create_symlink("nowhere", folder.file("dangling.xml"));
    const std::pair<const char*, const char*> entries[] = {
        {"pipe", "a named pipe"},         {"toPipe", "a link to a named pipe"},
        {"folder", "a folder"},           {"toFolder", "a link to a folder"},
        {"device", "a link to a device"}, {"dangling", "a link that leads nowhere"},
    };
    for (const auto& [name, what] : entries) {
        const std::string pattern = std::string(name) + "\\.xml";
        EXPECT_CELL_FAILS(reload(pattern), folder.file(std::string(name) + ".xml") + " matches pattern '" + pattern +
                                               "' but is " + what + ", not a book: a book is a file");
    }
    EXPECT_CELL_FAILS(reload("none\\.xml"), "Found no files matching pattern 'none\\.xml'");
}

// On the ordinary road as on a refusal, a load closes each file that it reads.
TEST_F(Saving, LoadsLeaveNoFileOpen) {
    ASSERT_EQ(save("q,book"), 4);
    const auto openFiles = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };
    ASSERT_EQ(reload(), column({"q", "h", "sum", "book"}));
    const auto opened = openFiles();
    for (int load = 0; load < 200; ++load)
        ASSERT_EQ(reload(), column({"q", "h", "sum", "book"}));
    EXPECT_EQ(openFiles(), opened);
}

TEST_F(Saving, ABookIsWrittenInUtf8AndOneInWindows1252LoadsAsWell) {
    const std::string id = "caf\xC3\xA9 \xE2\x82\xAC";
    call("ztSimpleQuote", id, 1, 0);
    ASSERT_EQ(save(id), 1);
    std::string book = folder.contents("a.xml");
    ASSERT_NE(book.find("<ObjectId>" + id + "</ObjectId>"), std::string::npos);
    EXPECT_EQ(reload(), id);
    // As the Windows add-in once wrote it.
    folder.write("a.xml", book.replace(book.find(id), id.size(), "caf\xE9 \x80"));
    EXPECT_EQ(reload(), id);
    EXPECT_EQ(call("ztQuoteValue", id), 1);
}

// A text of a cell may hold bytes that are no UTF-8, as a text in the Windows code page arrives; a book is written in
// UTF-8, so a save refuses it, whereas each UTF-8 text comes back byte for byte, even beside an older book's text.
TEST_F(Saving, EachTextOfABookComesBackAsSavedAndOneThatIsNoUtf8IsRefusedByItsObject) {
    const std::string uber = "\xC3\xBC"
                             "ber",
                      cafe = "caf\xE9";
    call("ztSimpleQuote", uber, 0.25, 0);
    call("ztSimpleQuote", cafe, 0.5, 0);
    call("ztIborIndex", "ibor", cafe, "3M", 2, "EUR", "TARGET", "Modified Following", false, "Actual/360");
    for (const auto& [ids, refusal] : std::initializer_list<std::pair<std::string, std::string>>{
             {uber + "," + cafe, "object '" + cafe + "': the text of its ObjectId is no UTF-8"},
             {"ibor", "object 'ibor': the text of its FamilyName is no UTF-8"}}) {
        EXPECT_CELL_FAILS(save(ids), "Unable to write file: " + folder.file("a.xml") + ": " + refusal);
        EXPECT_FALSE(std::filesystem::exists(folder.file("a.xml")));
    }
    ASSERT_EQ(save(uber + ",q"), 2);
    std::string book = folder.contents("a.xml");
    EXPECT_EQ(reload(), column({uber, "q"}));
    // As an earlier build wrote both: the text that is no UTF-8 is read as Windows-1252, and only it.
    folder.write("a.xml", book.replace(book.find("<ObjectId>q<"), 12, "<ObjectId>" + cafe + "<"));
    EXPECT_EQ(reload(), column({uber, "caf\xC3\xA9"}));
    EXPECT_EQ(call("ztQuoteValue", uber), 0.25);
}

TEST_F(Saving, ATextOrFileThatHoldsNoBookSaysWhatIsWrong) {
    ASSERT_EQ(save("q"), 1);
    const std::string book = folder.contents("a.xml");
    excel().liftTextLimit();
    EXPECT_CELL_FAILS(call("rvObjectLoadString", ""), "argument 'Xml': it is empty, and an empty text is no book");
    const std::string cut = "it ends before its book does, after 200 characters: it has been cut short";
    for (const auto& [text, message] : std::initializer_list<std::pair<std::string, std::string>>{
             {" \n\t ", "it holds only blanks, and no book"},
             {"q#0000", "it is no XML, and so no book: a book begins with \"<?xml\""},
             {"\xef\xbb\xbf" + book, "it begins with a byte order mark, which no book has: save it without one"},
             {book.substr(0, 200), cut}}) {
        EXPECT_CELL_FAILS(call("rvObjectLoadString", text), "Error deserializing xml : " + message);
        folder.write("b.xml", text);
        EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "b\\.xml"),
                          "Error deserializing file " + folder.file("b.xml") + ": " + message);
    }
    folder.write("b.xml", "");
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "b\\.xml"), ": it is empty, and so no book");
    EXPECT_EQ(call("rvObjectLoadString", book, true), "q");
}

} // namespace

namespace {

const int today = serial(2014, 3, 13), inFiveYears = serial(2019, 3, 17);

/// Of a flat curve on Actual/365 (Fixed), continuously compounded from today.
double discount(double rate, int date) {
    return std::exp(-rate * (date - today) / 365.0);
}

/// A load that fails puts back all that it replaced: a user told that it failed keeps the book that they had.
class FailedLoad : public WorksheetTest {
protected:
    FailedLoad() { call("ztSettingsSetEvaluationDate", today); }

    /// Saves the objects into `name`, with the day counter of `broken` spoilt, and deletes them all.
    void saveSpoilt(const Value& ids, const std::string& name, const std::string& broken = {}) {
        ASSERT_FALSE(call("rvObjectSave", ids, folder.file(name), true).failed());
        std::string xml = folder.contents(name);
        if (!broken.empty()) {
            const std::string field = "<DayCounter>30/360 (Bond Basis)</DayCounter>";
            ASSERT_NE(xml.find(field), std::string::npos);
            ASSERT_EQ(xml.find(field), xml.rfind(field)) << "only the curve " << broken << " has it";
            xml.replace(xml.find(field), field.size(), "<DayCounter>NoSuchDayCounter</DayCounter>");
        }
        folder.write(name, xml);
        call("rvRepositoryDeleteAllObjects", true);
    }

    ScratchFolder folder;
};

TEST_F(FailedLoad, PutsBackTheObjectsThatItReplaced) {
    run(R"X(B1 = ztSimpleQuote("q", 0.05)
           B2 = ztFlatForward("c", 0, "TARGET", B1, "Actual/365 (Fixed)")
           B3 = ztSimpleQuote("newq", 0.07)
           B4 = ztFlatForward("bad", 0, "TARGET", B1, "30/360 (Bond Basis)"))X");
    saveSpoilt(column({"q", "c", "newq", "bad"}), "partial.xml", "bad");
    // A curve built on `c`, which is not in the file: the load rebuilds `c` on the file's `q` to build it.
    run(R"X(B1 = ztSimpleQuote("q", 0.05)
            B2 = ztFlatForward("c", 0, "TARGET", B1, "Actual/365 (Fixed)")
            B3 = ztForwardSpreadedTermStructure("spread", B2, 0.001)
            B4 = ztForwardSpreadedTermStructure("spread2", B3, 0.001)
            B5 = ztFlatForward("bad", 0, "TARGET", B1, "30/360 (Bond Basis)"))X");
    saveSpoilt(column({"q", "spread", "spread2", "bad"}), "rebuilt.xml", "bad");

    run(R"X(A1 = ztSimpleQuote("q", 0.02)
           A2 = ztFlatForward("c", 0, "TARGET", A1, "Actual/365 (Fixed)"))X");
    ASSERT_DOUBLE_EQ(call("ztYieldTSDiscount", "c", inFiveYears).number(), discount(0.02, inFiveYears));

    const Value loaded = call("rvObjectLoad", folder.path(), "partial\\.xml", false, true);
    EXPECT_CELL_FAILS(loaded,
                      "partial.xml: Error processing item 3: object 'bad': argument 'DayCounter': 'NoSuchDayCounter' "
                      "is not among the texts of DayCounter");
    EXPECT_EQ(call("ztQuoteValue", "q"), 0.02);
    EXPECT_DOUBLE_EQ(call("ztYieldTSDiscount", "c", inFiveYears).number(), discount(0.02, inFiveYears));
    EXPECT_EQ(call("rvRepositoryListObjectIDs"), column({"c", "newq", "q"}));

    EXPECT_CELL_FAILS(
        call("rvObjectLoad", folder.path(), "rebuilt\\.xml", false, true),
        "rebuilt.xml: Error processing item 3: object 'bad': argument 'DayCounter': 'NoSuchDayCounter' is not among "
        "the texts of DayCounter");
    EXPECT_EQ(call("ztQuoteValue", "q"), 0.02);
    EXPECT_DOUBLE_EQ(call("ztYieldTSDiscount", "c", inFiveYears).number(), discount(0.02, inFiveYears));
    // Stored anew, they stay, built on what is there now, and so is what stands on them.
    EXPECT_DOUBLE_EQ(call("ztYieldTSDiscount", "spread", inFiveYears).number(), discount(0.021, inFiveYears));
    EXPECT_DOUBLE_EQ(call("ztYieldTSDiscount", "spread2", inFiveYears).number(), discount(0.022, inFiveYears));

    // The objects live in their own cells again, which store them again without Overwrite.
    EXPECT_EQ(enter("A1", R"X(ztSimpleQuote("q", 0.03))X").text().substr(0, 2), "q#");
    EXPECT_DOUBLE_EQ(call("ztYieldTSDiscount", "c", inFiveYears).number(), discount(0.03, inFiveYears));
    EXPECT_DOUBLE_EQ(call("ztYieldTSDiscount", "spread", inFiveYears).number(), discount(0.031, inFiveYears));
    EXPECT_DOUBLE_EQ(call("ztYieldTSDiscount", "spread2", inFiveYears).number(), discount(0.032, inFiveYears));
}

// The load relinks a handle and replaces the engine of a swap before it fails: both come back as they were.
TEST_F(FailedLoad, PutsBackTheHandlesAndEnginesThatItChanged) {
    const std::string book = R"X(A1 = ztSimpleQuote("q", 0.02)
                                A2 = ztFlatForward("c", 0, "TARGET", A1, "Actual/365 (Fixed)")
                                A3 = ztFlatForward("c2", 0, "TARGET", 0.04, "Actual/365 (Fixed)"))X";
    run(book);
    run(R"X(B1 = ztRelinkableHandleYieldTermStructure("h", "c2")
           B2 = ztDiscountingSwapEngine("eng", "c2")
           B3 = ztFlatForward("bad", 0, "TARGET", 0.01, "30/360 (Bond Basis)"))X");
    saveSpoilt(column({"h", "eng", "bad"}), "market.xml", "bad");

    run(book);
    const Value npv = run(R"X(A4 = ztRelinkableHandleYieldTermStructure("h", A2)
                             A5 = ztEuribor("index", "6M", A4)
                             B1 = ztSchedule("fix", 41715, 43542, "1Y", "TARGET", "Modified Following", "Following")
                             B2 = ztSchedule("float", 41715, 43542, "6M", "TARGET", "Modified Following", "Following")
                             A6 = ztVanillaSwap("swap", "Payer", 1e6, B1, 0.025, "30/360", B2, A5, 0, "Actual/360")
                             A7 = ztDiscountingSwapEngine("eng", A2)
                             A8 = ztInstrumentSetPricingEngine(A6, A7)
                             A9 = ztInstrumentNPV(A6))X");
    ASSERT_TRUE(npv.isNumber()) << npv;

    EXPECT_CELL_FAILS(
        call("rvObjectLoad", folder.path(), "market\\.xml", false, true),
        "market.xml: Error processing item 2: object 'bad': argument 'DayCounter': 'NoSuchDayCounter' is not among "
        "the texts of DayCounter");
    EXPECT_EQ(call("ztHandleCurrentLink", "h"), "c");
    EXPECT_DOUBLE_EQ(call("ztYieldTSDiscount", "h", inFiveYears).number(), discount(0.02, inFiveYears));
    EXPECT_EQ(call("ztInstrumentNPV", "swap"), npv);
    // And they follow the market still.
    call("ztSimpleQuoteSetValue", "q", 0.03);
    EXPECT_DOUBLE_EQ(call("ztYieldTSDiscount", "h", inFiveYears).number(), discount(0.03, inFiveYears));
}

// Fixings live outside the objects, under the index's name: those that the load brought go too.
TEST_F(FailedLoad, PutsBackTheFixingsThatItReplaced) {
    const int tenth = serial(2014, 3, 10), twelfth = serial(2014, 3, 12);
    run(R"X(A1 = ztFlatForward("c", 0, "TARGET", 0.02, "Actual/365 (Fixed)")
            A2 = ztEuribor("e", "6M", A1)
            A3 = ztIndexAddFixings(A2, {41708; 41710}, {0.08; 0.09})
            B1 = ztFlatForward("bad", 0, "TARGET", 0.01, "30/360 (Bond Basis)"))X");
    ASSERT_EQ(call("ztIndexFixing", "e", tenth), 0.08);
    saveSpoilt(column({"c", "e", "bad"}), "market.xml", "bad");

    run(R"X(A1 = ztFlatForward("c", 0, "TARGET", 0.02, "Actual/365 (Fixed)")
            A2 = ztEuribor("e", "6M", A1)
            A3 = ztIndexClearFixings(A2)
            A4 = ztIndexAddFixings(A2, 41710, 0.01))X");
    EXPECT_CELL_FAILS(
        call("rvObjectLoad", folder.path(), "market\\.xml", false, true),
        "market.xml: Error processing item 2: object 'bad': argument 'DayCounter': 'NoSuchDayCounter' is not among "
        "the texts of DayCounter");
    EXPECT_EQ(call("ztIndexFixing", "e", twelfth), 0.01);
    EXPECT_CELL_FAILS(call("ztIndexFixing", "e", tenth), "Missing Euribor6M Actual/360 fixing for March 10th, 2014");
}

// Trades loaded before the file of their engines: the message names the file, the item and every engine missing,
// and the trades take their engines as soon as these are loaded.
TEST_F(FailedLoad, NamesEveryMissingEngineAndWhatToLoadFirst) {
    run(R"X(A1 = ztFlatForward("c", 0, "TARGET", 0.02, "Actual/365 (Fixed)")
           A2 = ztEuribor("index", "6M", A1)
           B1 = ztSchedule("fix", 41715, 43542, "1Y", "TARGET", "Modified Following", "Modified Following")
           B2 = ztSchedule("float", 41715, 43542, "6M", "TARGET", "Modified Following", "Modified Following")
           A3 = ztVanillaSwap("swq", "Payer", 1e6, B1, 0.025, "30/360", B2, A2, 0, "Actual/360")
           A4 = ztVanillaSwap("swq2", "Receiver", 2e6, B1, 0.03, "30/360", B2, A2, 0, "Actual/360")
           A5 = ztDiscountingSwapEngine("deng", A1)
           A6 = ztDiscountingSwapEngine("deng2", A1)
           A7 = ztInstrumentSetPricingEngine(A3, A5)
           A8 = ztInstrumentSetPricingEngine(A4, A6))X");
    const Value npvs = column({call("ztInstrumentNPV", "swq"), call("ztInstrumentNPV", "swq2")});
    ASSERT_FALSE(npvs.failed()) << npvs;
    ASSERT_EQ(call("rvObjectSave", column({"deng", "deng2"}), folder.file("engines.xml")), 2);
    saveSpoilt(column({"c", "index", "fix", "float", "swq", "swq2"}), "trades.xml");

    // The cell shows the first 255 characters, the log all.
    call("rvLogSetFile", folder.file("log"));
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "trades\\.xml"), "trades.xml: Error processing item 4: ");
    EXPECT_THAT(folder.contents("log"),
                HasSubstr("trades.xml: Error processing item 4: object 'swq' is set with 'deng', which is neither in "
                          "the load nor in the repository; nor is 'deng2', for 'swq2': load them first, or in the "
                          "same load\r\n"));
    EXPECT_FALSE(call("rvObjectLoad", folder.path(), "engines\\.xml").failed());
    EXPECT_EQ(column({call("ztInstrumentNPV", "swq"), call("ztInstrumentNPV", "swq2")}), npvs);

    // Loaded again over them, the trades fail once all is stored, and the trades of before come back: the one whose
    // engine is gone says so, as in a book entered afresh without it.
    const Value first = call("ztInstrumentNPV", "swq");
    call("rvRepositoryDeleteObject", "deng2");
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "trades\\.xml", false, true),
                      "trades.xml: Error processing item 5: object 'swq2' is set with 'deng2', which is neither");
    EXPECT_EQ(call("ztInstrumentNPV", "swq"), first);
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "swq2"), "'swq2' is set with 'deng2', which is not in the repository");
}

} // namespace
