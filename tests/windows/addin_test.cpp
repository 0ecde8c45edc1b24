// What can go wrong on Windows only.

#include "host/excel.hpp"
#include "host/system.hpp"
#include "host/window.hpp"
#include "tests/support/worksheet.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <windows.h>

namespace Testing {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

/// An empty folder whose name is not ASCII, and that name as Excel passes it, in wine's code page 1252.
const fs::path folder = L"donn\u00E9es \u20AC";
const std::string folderText = "donn\xE9"
                               "es \x80";

std::wstring wholePath(const fs::path& path) {
    std::wstring whole(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    whole.resize(GetFullPathNameW(path.c_str(), static_cast<DWORD>(whole.size()), whole.data(), nullptr));
    return whole;
}

/// The path in its whole `\\?\` form, by which no name in it is a device's.
fs::path literalPath(const fs::path& path) {
    return L"\\\\?\\" + wholePath(path);
}

/// A base of the fixture, so that the folder is there before the add-in and until it has let go of its files, even
/// those with a device's name.
struct ScratchFolder {
    ScratchFolder() {
        remove_all(literalPath(folder));
        create_directory(folder);
    }
    ~ScratchFolder() { remove_all(literalPath(folder)); }
};

class OnWindows : ScratchFolder, public WorksheetTest {};

/// The path as Excel passes it, in the code page.
std::string textOf(const std::wstring& path) {
    std::string text(WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, text.data(), static_cast<int>(text.size()), nullptr, nullptr);
    text.pop_back();
    return text;
}

/// Makes `folder` the current one for as long as it lives.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
    InFolder(const InFolder&) = delete;
    ~InFolder() { fs::current_path(before_); }

private:
    fs::path before_;
};

TEST(Loading, WithoutExcelsLibraryOpeningFails) {
    ASSERT_EQ(GetModuleHandleA("XLCall32.dll"), nullptr);
    const Host::SharedLibrary addIn(ZANTOR_ADDIN_PATH);
    EXPECT_EQ(addIn.find<int()>("xlAutoOpen")(), 0);
    EXPECT_EQ(addIn.find<int()>("xlAutoClose")(), 0);
}

TEST(Loading, TheAddInLeavesTheProcessAndLoadsAfresh) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_FALSE(Host::SharedLibrary::isLoaded(ZANTOR_ADDIN_PATH));
        Host::Excel excel(ZANTOR_ADDIN_PATH);
        ASSERT_TRUE(Host::SharedLibrary::isLoaded(ZANTOR_ADDIN_PATH));

        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(excel.open());
        const std::chrono::duration<double, std::milli> taken = std::chrono::steady_clock::now() - start;
        std::cout << "xlAutoOpen: " << excel.functionCount() << " functions in " << taken.count()
                  << " ms (target: 50 ms)\n";

        EXPECT_EQ(excel.call(Host::area("A1"), "rvRange", {"", 1}), "obj_00000#0000");
        EXPECT_CELL_FAILS(excel.call(Host::area("A2"), "rvGroupSize", {"nothing"}), "nothing");
        EXPECT_TRUE(excel.close());
        EXPECT_EQ(excel.faults(), std::vector<std::string>());
    }
}

TEST_F(OnWindows, OnlyThisExcelsWizardSilencesAFunction) {
    const std::string range = create("rvRange", "r", 1);
    const auto saves = [&] {
        call("rvObjectSave", range, folderText + "\\r.xml");
        return remove(folder / "r.xml");
    };

    const Host::Window otherExcel = Host::makeWindow("XLMAIN");
    const Host::Window otherWizard = Host::makeWindow("bosa_sdm_XL9", otherExcel.get());
    EXPECT_TRUE(saves());

    excel().setWizardOpen(true);
    EXPECT_FALSE(saves());
    excel().setWizardOpen(false);
    EXPECT_TRUE(saves());
}

TEST_F(OnWindows, SavingReplacesAFileUnlessItFails) {
    const std::string file = folderText + "\\r.xml";
    EXPECT_EQ(call("rvObjectSave", create("rvRange", "first", 1), file), 1);
    const std::string before = contents(folder / "r.xml");
    const std::string second = create("rvRange", "second", 2);
    {
        // Windows does not replace a file that someone is reading.
        const std::ifstream reader(folder / "r.xml");
        EXPECT_CELL_FAILS(call("rvObjectSave", second, file, true), "r.xml");
    }
    EXPECT_EQ(contents(folder / "r.xml"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);

    EXPECT_EQ(call("rvObjectSave", second, file, true), 1);
    call("rvRepositoryDeleteAllObjects");
    EXPECT_EQ(call("rvObjectLoad", folderText).text().substr(0, 6), "second");
}

TEST_F(OnWindows, SavingReachesAFileByEveryFormOfItsPath) {
    const std::string range = create("rvRange", "r", 1);
    const std::string whole = textOf(wholePath(folder));
    // Whole, as the system takes it; and on the current folder of a drive, which is here the folder itself.
    const std::string drive = whole.substr(0, 2);
    const std::vector<std::pair<std::string, std::string>> paths = {
        {"\\\\?\\" + whole + "\\long.xml", "long.xml"},
        {"\\\\.\\" + whole + "\\device.xml", "device.xml"},
        {drive + "drive.xml", "drive.xml"},
    };
    for (const auto& [path, name] : paths) {
        const InFolder in(folder);
        EXPECT_EQ(call("rvObjectSave", range, path), 1) << path;
    }
    for (const auto& [path, name] : paths)
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << path;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 3);
}

TEST_F(OnWindows, ASaveToAShareIsMadeThere) {
    // Wine keeps the share \\zantor-share\books in the folder dosdevices\unc\zantor-share\books of its prefix.
    const char* const prefix = std::getenv("WINEPREFIX");
    ASSERT_NE(prefix, nullptr) << "no share to save to: these tests run under wine, whose prefix holds it";
    const fs::path share = L"\\\\?\\unix" + fs::path(prefix).native() + L"\\dosdevices\\unc\\zantor-share";
    // And a folder by the same names on the current drive, where a path read as the drive's own would lead.
    const InFolder in("C:\\");
    const fs::path lookalike = L"C:\\zantor-share";
    for (const fs::path& made : {share, lookalike}) {
        fs::remove_all(made);
        fs::create_directories(made / "books");
    }
    const std::string range = create("rvRange", "r", 1);
    EXPECT_EQ(call("rvObjectSave", range, "\\\\zantor-share\\books\\r.xml"), 1);
    EXPECT_TRUE(fs::is_regular_file(share / "books" / "r.xml"));
    EXPECT_TRUE(fs::is_empty(lookalike / "books"));
    call("rvRepositoryDeleteAllObjects");
    EXPECT_EQ(call("rvObjectLoad", "\\\\zantor-share\\books"), "r");
    for (const fs::path& made : {share, lookalike})
        fs::remove_all(made);
}

TEST_F(OnWindows, ANameThatWindowsTakesForATemporaryOneIsRefused) {
    const std::string range = create("rvRange", "r", 1);
    // One that a killed save left, by the short name that Windows gives it.
    const fs::path left = folder / ".~4cdf6cbb01c1a845.tmp";
    std::ofstream(left) << "left";
    std::wstring shortName(MAX_PATH, L'\0');
    shortName.resize(GetShortPathNameW(left.c_str(), shortName.data(), MAX_PATH));
    const std::string shortText = textOf(fs::path(shortName).filename().native());
    ASSERT_FALSE(shortText.empty());
    ASSERT_NE(shortText, ".~4cdf6cbb01c1a845.tmp");
    // Each also in the whole \\?\ form, which Windows takes literally.
    const std::string whole = "\\\\?\\" + textOf(wholePath(folder));
    for (const std::string& in : {folderText, whole})
        for (const std::string name :
             {".~4cdf6cbb01c1a845.tmp.", ".~4cdf6cbb01c1a845.tmp ", ".~4CDF6CBB01C1A845.TMP", shortText.c_str()})
            for (const bool overwrite : {false, true})
                EXPECT_CELL_FAILS(call("rvObjectSave", range, in + "\\" + name, overwrite),
                                  "the name is of the form that a save gives its file on the way")
                    << in << "\\" << name;
    EXPECT_EQ(contents(left), "left");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
}

TEST_F(OnWindows, ADeviceNameIsRefusedAsOne) {
    const std::string range = create("rvRange", "r", 1);
    for (const std::string name : {"CON", "nul", "COM1"})
        EXPECT_CELL_FAILS(call("rvObjectSave", range, name, true),
                          "Unable to write file: " + name + ": the name is that of a device, not of a file");
}

TEST_F(OnWindows, ABookUnderTheNameOfADeviceLoadsByTheNameThatItsFolderLists) {
    // Windows takes such names for devices except in the whole \\?\ form, by which a save may still make them.
    const fs::path literal = literalPath(folder);
    const std::string whole = textOf(literal.native());
    EXPECT_EQ(call("rvObjectSave", create("rvRange", "a", 1), whole + "\\aux.xml"), 1);
    ASSERT_TRUE(fs::create_directory(literal / "con"));
    EXPECT_EQ(call("rvObjectSave", create("rvRange", "c", 2), whole + "\\con\\c.xml"), 1);
    EXPECT_EQ(call("rvObjectSave", create("rvRange", "d", 3), whole + "\\d.xml."), 1);
    const fs::path dotted = literal / "aux.";
    ASSERT_TRUE(fs::create_directory(dotted));
    // Removed by hand: the C library's listing, which the standard removal goes through, loses the dot.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> removed(&dotted, [](const fs::path* at) {
        DeleteFileW((*at / "e.xml").c_str());
        DeleteFileW((*at / ".~4cdf6cbb01c1a845.tmp").c_str());
        RemoveDirectoryW(at->c_str());
    });
    // What a save killed there left an hour ago, which a save there sweeps.
    const HANDLE left = CreateFileW((dotted / ".~4cdf6cbb01c1a845.tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(left, INVALID_HANDLE_VALUE);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER anHourAgo{{now.dwLowDateTime, now.dwHighDateTime}};
    anHourAgo.QuadPart -= 36'000'000'000ull;
    const FILETIME then{anHourAgo.LowPart, anHourAgo.HighPart};
    SetFileTime(left, nullptr, nullptr, &then);
    CloseHandle(left);
    EXPECT_EQ(call("rvObjectSave", create("rvRange", "e", 4), whole + "\\aux.\\e.xml"), 1);
    EXPECT_EQ(GetFileAttributesW((dotted / ".~4cdf6cbb01c1a845.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    call("rvRepositoryDeleteAllObjects");
    const InFolder in(folder);
    EXPECT_EQ(call("rvObjectLoad", ".", "aux\\.xml"), "a");
    EXPECT_EQ(call("rvObjectLoad", ".", "d\\.xml\\.", false, true), "d");
    EXPECT_EQ(call("rvObjectLoad", ".", "c\\.xml", true, true), "c");
    EXPECT_EQ(call("rvObjectLoad", ".", "e\\.xml", true, true), "e");
    EXPECT_EQ(call("rvObjectLoad", ".", ".*", true, true), column({"e", "a", "c", "d"}));
    // A failure names the file under the folder as it was given.
    const HANDLE bad = CreateFileW((literal / "con" / "bad.xml").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(bad, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(bad, "no book", 7, &written, nullptr);
    CloseHandle(bad);
    EXPECT_CELL_FAILS(call("rvObjectLoad", ".", "bad\\.xml", true, true), "Error deserializing file .\\con\\bad.xml: ");
}

TEST_F(OnWindows, APatternIgnoresCaseAsWindowsNamesDo) {
    // é and œ, in the code page, which Windows takes for É and Œ in a file's name.
    EXPECT_EQ(call("rvObjectSave", create("rvRange", "a", 1), folderText + "\\caf\xE9 \x9C.xml"), 1);
    call("rvRepositoryDeleteAllObjects");
    for (const std::string pattern : {"CAF\xC9 \x8C\\.XML", "caf\xE9 \x9C\\.xml", "Caf[\xC9] [\x8C]\\.xml"})
        EXPECT_EQ(call("rvObjectLoad", folderText, pattern, false, true), "a") << pattern;
    EXPECT_CELL_FAILS(call("rvObjectLoad", folderText, "cafe .\\.xml"), "Found no files matching pattern");
}

TEST_F(OnWindows, ASaveRefusedOverAReadOnlyBookLeavesNoFile) {
    const std::string file = folderText + "\\r.xml";
    ASSERT_EQ(call("rvObjectSave", create("rvRange", "r", 1), file), 1);
    const std::string book = contents(folder / "r.xml");
    ASSERT_TRUE(SetFileAttributesW((folder / "r.xml").c_str(), FILE_ATTRIBUTE_READONLY));
    for (int save = 0; save < 3; ++save)
        EXPECT_CELL_FAILS(call("rvObjectSave", "r", file, true), "the user may not write it");
    EXPECT_EQ(contents(folder / "r.xml"), book);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
    SetFileAttributesW((folder / "r.xml").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(OnWindows, ALoadRefusedForWantOfMemoryLetsGoOfTheFile) {
    // A terabyte that takes no room on the disk, and more than the process may have.
    const fs::path huge = folder / "huge.xml";
    const HANDLE made =
        CreateFileW(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    DWORD returned = 0;
    DeviceIoControl(made, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = std::int64_t{1} << 40;
    const bool sized = SetFileInformationByHandle(made, FileEndOfFileInfo, &end, sizeof end);
    CloseHandle(made);
    ASSERT_TRUE(sized);
    // Refused before the memory is asked for, so that no refusal keeps what the system reserved for it.
    const auto addressSpaceLeft = [] {
        MEMORYSTATUSEX status{};
        status.dwLength = sizeof status;
        GlobalMemoryStatusEx(&status);
        return status.ullAvailVirtual;
    };
    const std::uint64_t left = addressSpaceLeft();
    for (int load = 0; load < 20; ++load)
        EXPECT_CELL_FAILS(call("rvObjectLoad", folderText, "huge\\.xml", false, true), "huge.xml: std::bad_alloc");
    EXPECT_LT(left - addressSpaceLeft(), std::uint64_t{100} << 20);
    // No one holds it open any more: it opens for this program alone.
    const HANDLE alone =
        CreateFileW(huge.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(alone, INVALID_HANDLE_VALUE) << GetLastError();
    CloseHandle(alone);
}

TEST_F(OnWindows, ABookSavedInTheCurrentFolderOfADriveLoadsFromIt) {
    const InFolder in(folder);
    const std::string drive = textOf(wholePath(".")).substr(0, 2);
    EXPECT_EQ(call("rvObjectSave", create("rvRange", "r", 1), drive + "r.xml"), 1);
    call("rvRepositoryDeleteAllObjects");
    EXPECT_EQ(call("rvObjectLoad", drive), "r");
}

/// Runs `work` on a thread of its own, again and again until it ends, as another program would meanwhile.
class Meanwhile {
public:
    explicit Meanwhile(std::function<void()> work)
        : thread_([this, work = std::move(work)] {
              while (!done_)
                  work();
          }) {}
    Meanwhile(const Meanwhile&) = delete;
    ~Meanwhile() {
        done_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

TEST_F(OnWindows, ASaveWaitsAMomentForAProgramThatHoldsItsFile) {
    const std::string range = create("rvRange", "r", 1), file = folderText + "\\r.xml";
    int saved = 0;
    {
        // As a virus scanner does: it opens each new file, letting others do anything with it, and reads it a while.
        const Meanwhile scanner([] {
            std::error_code failure;
            for (fs::directory_iterator entry(folder, failure), end; !failure && entry != end;
                 entry.increment(failure)) {
                const HANDLE held = CreateFileW(entry->path().c_str(), GENERIC_READ,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                if (held != INVALID_HANDLE_VALUE) {
                    Sleep(20);
                    CloseHandle(held);
                }
            }
        });
        for (int i = 0; i < 40; ++i)
            saved += call("rvObjectSave", range, file, true) == 1;
    }
    EXPECT_EQ(saved, 40);
    call("rvRepositoryDeleteAllObjects");
    EXPECT_EQ(call("rvObjectLoad", folderText), "r");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
}

TEST_F(OnWindows, ALoadWhileAnotherProgramSavesTheBookReadsItWhole) {
    const std::string file = folderText + "\\r.xml";
    ASSERT_EQ(call("rvObjectSave", create("rvRange", "r", 1), file), 1);
    const std::string book = contents(folder / "r.xml");
    const std::wstring target = wholePath(folder / "r.xml");
    int loaded = 0;
    {
        // Another Excel saves the same book, as the add-in does: a new file, held open while it is moved by its handle
        // over the book and flushed.
        const Meanwhile saver([&] {
            const fs::path temporary = folder / ".~00000000000000aa.tmp";
            const HANDLE held = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (held == INVALID_HANDLE_VALUE)
                return;
            DWORD written = 0;
            WriteFile(held, book.data(), static_cast<DWORD>(book.size()), &written, nullptr);
            std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
            auto* const rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
            rename->ReplaceIfExists = TRUE;
            rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
            std::memcpy(rename->FileName, target.data(), rename->FileNameLength);
            const bool moved =
                SetFileInformationByHandle(held, FileRenameInfo, rename, static_cast<DWORD>(buffer.size()));
            FlushFileBuffers(held);
            Sleep(2);
            if (!moved) {
                FILE_DISPOSITION_INFO removed{TRUE};
                SetFileInformationByHandle(held, FileDispositionInfo, &removed, sizeof removed);
            }
            CloseHandle(held);
        });
        for (int i = 0; i < 100; ++i) {
            const Value result = call("rvObjectLoad", folderText, "r\\.xml", false, true);
            if (result == "r")
                ++loaded;
            else
                std::cerr << result << '\n';
        }
    }
    EXPECT_EQ(loaded, 100);
    EXPECT_EQ(contents(folder / "r.xml"), book);
}

TEST_F(OnWindows, ASaveRemovesTheFilesOfKilledSavesAndNotThoseOfRunningOnes) {
    // Left long enough ago; one that changed lately may be a save's that is still writing it.
    std::ofstream(folder / ".~4cdf6cbb01c1a845.tmp") << "left";
    std::ofstream(folder / ".~00000000ffffffff.tmp") << "lately";
    fs::last_write_time(folder / ".~4cdf6cbb01c1a845.tmp", fs::file_time_type::clock::now() - std::chrono::hours(1));
    // Also one that its save had made read-only, as the rights of a read-only book did.
    std::ofstream(folder / ".~00000000000000ee.tmp") << "read-only";
    fs::last_write_time(folder / ".~00000000000000ee.tmp", fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_TRUE(SetFileAttributesW((folder / ".~00000000000000ee.tmp").c_str(), FILE_ATTRIBUTE_READONLY));
    // A running save holds its file open, and lets no one remove it.
    const fs::path running = folder / ".~0123456789abcdef.tmp";
    const HANDLE held = CreateFileW(running.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(call("rvObjectSave", create("rvRange", "r", 1), folderText + "\\r.xml"), 1);
    EXPECT_FALSE(fs::exists(folder / ".~4cdf6cbb01c1a845.tmp"));
    EXPECT_FALSE(fs::exists(folder / ".~00000000000000ee.tmp"));
    EXPECT_EQ(contents(folder / ".~00000000ffffffff.tmp"), "lately");
    EXPECT_TRUE(fs::exists(running));
    CloseHandle(held);
    fs::last_write_time(running, fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(call("rvObjectSave", "r", folderText + "\\r.xml", true), 1);
    EXPECT_FALSE(fs::exists(running));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2);
}

TEST_F(OnWindows, ABookIsWrittenInUtf8AndReadBackInTheCodePage) {
    // "café €" in the code page, 1252 here, and in UTF-8.
    const std::string id = "caf\xE9 \x80", utf8 = "caf\xC3\xA9 \xE2\x82\xAC";
    EXPECT_EQ(call("rvObjectSave", create("rvRange", id, 1), folderText + "\\r.xml"), 1);
    const std::string book = contents(folder / "r.xml");
    EXPECT_NE(book.find("<ObjectId>" + utf8 + "</ObjectId>"), std::string::npos) << book;
    call("rvRepositoryDeleteAllObjects");
    EXPECT_EQ(call("rvObjectLoad", folderText), id);
    // As the add-in once wrote it.
    std::string old = book;
    old.replace(old.find(utf8), utf8.size(), id);
    std::ofstream(folder / "r.xml", std::ios::binary) << old;
    call("rvRepositoryDeleteAllObjects");
    EXPECT_EQ(call("rvObjectLoad", folderText), id);
    // A character that the code page lacks, such as the "ł" of "złoty" from another system, comes back as '?', never
    // as a letter like it, which could name another object.
    std::string other = book;
    other.replace(other.find(utf8), utf8.size(), "z\xC5\x82oty");
    std::ofstream(folder / "r.xml", std::ios::binary) << other;
    call("rvRepositoryDeleteAllObjects");
    EXPECT_EQ(call("rvObjectLoad", folderText), "z?oty");
}

// Identifiers that another system keeps apart but that differ only in characters that the code page lacks, or in one
// that it lacks and a '?' of its own, would be one object here: the load fails naming them, and stores nothing.
TEST_F(OnWindows, ABookWhoseIdentifiersTheCodePageHoldsAlikeIsRefusedNamingThem) {
    const std::string lacked = "the identifiers 'z<U+0142>oty' and 'z<U+017C>oty' are both 'z?oty' in the code page "
                               "of this system";
    const struct {
        std::string sheet, saved;
        std::vector<std::pair<std::string, std::string>> ids; ///< As the sheet makes them, and as the book holds them.
        std::string refusal;
    } books[] = {
        // "złoty", "zżoty", "ка", "лб" in UTF-8, as Linux saves them: objects, and a group's members.
        {R"(A1 = rvRange("zAoty", 1)
            A2 = rvRange("zBoty", 2)
            A3 = rvRange("kaXX", 3)
            A4 = rvRange("lbXX", 4)
            A5 = rvGroup("grp", "zAoty,zBoty,kaXX,lbXX"))",
         "grp",
         {{"zAoty", "z\xC5\x82oty"},
          {"zBoty", "z\xC5\xBCoty"},
          {"kaXX", "\xD0\xBA\xD0\xB0"},
          {"lbXX", "\xD0\xBB\xD0\xB1"}},
         "Error processing item 1: " + lacked},
        // An object, and a handle's link to another that the book does not hold.
        {R"(A1 = ztSimpleQuote("zAoty", 1, 0)
            A2 = ztSimpleQuote("zBoty", 2, 0)
            A3 = ztRelinkableHandleQuote("h", "zBoty"))",
         "zAoty,h",
         {{"zAoty", "z\xC5\x82oty"}, {"zBoty", "z\xC5\xBCoty"}},
         "Error processing item 1: " + lacked},
        // A '?' of the identifier's own.
        {R"(A1 = rvRange("zAoty", 1)
            A2 = rvRange("zBoty", 2))",
         "zAoty,zBoty",
         {{"zAoty", "z\xC5\x82oty"}, {"zBoty", "z?oty"}},
         "Error processing item 1: the identifiers 'z<U+0142>oty' and 'z?oty' are both 'z?oty'"},
    };
    for (const auto& [sheet, saved, ids, refusal] : books) {
        restart();
        run(sheet);
        ASSERT_FALSE(call("rvObjectSave", saved, folderText + "\\book.xml", true).failed()) << saved;
        std::string book = contents(folder / "book.xml");
        for (const auto& [made, written] : ids)
            for (std::size_t at = book.find(made); at != std::string::npos; at = book.find(made, at + written.size()))
                book.replace(at, made.size(), written);
        std::ofstream(folder / "book.xml", std::ios::binary) << book;
        for (const bool overwrite : {false, true}) {
            call("rvRepositoryDeleteAllObjects");
            EXPECT_CELL_FAILS(call("rvObjectLoad", folderText, ".*", false, overwrite), refusal) << saved;
            EXPECT_EQ(call("rvRepositoryObjectCount"), 0);
        }
    }
}

/// An empty folder with a name of ASCII, the same text in every code page.
const fs::path plainFolder = "zantor old books";
struct PlainFolder {
    PlainFolder() {
        remove_all(plainFolder);
        create_directory(plainFolder);
    }
    ~PlainFolder() { remove_all(plainFolder); }
};

/// For tests that CTest runs in Windows-1251 too, where the texts of wine's own code page are others.
class InAnyCodePage : PlainFolder, public WorksheetTest {};

/// The text, in the code page, as UTF-8.
std::string utf8Of(const std::string& text) {
    std::wstring wide(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        static_cast<int>(wide.size()));
    std::string utf8(
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr),
        '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                        static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

// The add-in once wrote a book's texts in the code page of the system that saved it, whichever that was: on that
// system the book loads as it was saved.
TEST_F(InAnyCodePage, ABookThatTheAddInOnceWroteLoadsAsItWasSaved) {
    // "кривая" in Windows-1251, and letters of Western Europe in Windows-1252.
    const std::string id = "\xEA\xF0\xE8\xE2\xE0\xFF", utf8 = utf8Of(id);
    EXPECT_EQ(call("rvObjectSave", create("rvRange", id, 1), "zantor old books\\r.xml"), 1);
    std::string book = contents(plainFolder / "r.xml");
    ASSERT_NE(book.find("<ObjectId>" + utf8 + "</ObjectId>"), std::string::npos) << book;
    for (std::size_t at = book.find(utf8); at != std::string::npos; at = book.find(utf8, at + id.size()))
        book.replace(at, utf8.size(), id);
    std::ofstream(plainFolder / "r.xml", std::ios::binary) << book;
    call("rvRepositoryDeleteAllObjects");
    EXPECT_EQ(call("rvObjectLoad", "zantor old books"), id);
}

TEST_F(OnWindows, WritesTheLog) {
    const std::string file = folderText + "\\zantor.log";
    EXPECT_EQ(call("rvLogSetFile", file), file);
    EXPECT_EQ(call("rvLogWriteMessage", "5 \x80", 3), true);
    EXPECT_EQ(contents(folder / "zantor.log"), "WARN - 5 \x80\r\n");
    EXPECT_CELL_FAILS(call("rvLogSetFile", folderText), "unable to set logfile");
}

} // namespace
} // namespace Testing
