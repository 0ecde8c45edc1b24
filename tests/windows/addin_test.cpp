// What can go wrong on Windows only.

#include "host/excel.hpp"
#include "host/system.hpp"
#include "host/window.hpp"
#include "tests/support/worksheet.hpp"

#include <chrono>
#include <fstream>
#include <iostream>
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

/// A base of the fixture, so that the folder is there before the add-in and until it has let go of its files.
struct ScratchFolder {
    ScratchFolder() {
        remove_all(folder);
        create_directory(folder);
    }
    ~ScratchFolder() { remove_all(folder); }
};

class OnWindows : ScratchFolder, public WorksheetTest {};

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

TEST_F(OnWindows, WritesTheLog) {
    const std::string file = folderText + "\\zantor.log";
    EXPECT_EQ(call("rvLogSetFile", file), file);
    EXPECT_EQ(call("rvLogWriteMessage", "5 \x80", 3), true);
    EXPECT_EQ(contents(folder / "zantor.log"), "WARN - 5 \x80\r\n");
    EXPECT_CELL_FAILS(call("rvLogSetFile", folderText), "unable to set logfile");
}

} // namespace
} // namespace Testing
