#include "tests/support/scratchfolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The command's two streams, sent to one file, read in the order in which they were written.
TEST(HostCommand, KeepsTheOrderOfItsTwoStreamsInOneFile) {
    const Testing::ScratchFolder folder;
    folder.write("t.sheet", "## Two cells\n"
                            "A1 = nothing()\n"
                            "A2 = letters(\"a\", 1, 2, TRUE, 3)\n"
                            "A3 = nothing(A2)\n"
                            "check 1 = 1 within 0\n"
                            "check 1 = 2 within 0\n");
    const std::string command = std::string("\"") + ZANTOR_HOST_PATH + "\" --addin \"" + PROBE_PATH + "\" " +
                                folder.file("t.sheet") + " >" + folder.file("out") + " 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
    const std::string sheet = folder.file("t.sheet");
    EXPECT_EQ(folder.contents("out"), "Two cells\n"
                                      "A1 = #NAME?\n"
                                      "    ! no function is named nothing\n"
                                      "A2 = a 10 2 1 1 3\n"
                                      "A3 = #NAME?\n"
                                      "    ! no function is named nothing\n"
                                      "check = #VALUE!\n"
                                      "    ! " +
                                          sheet + ":6:1: 1 and 2 differ by more than 0\n" + sheet +
                                          ":2:6: A1 ends in error\n" + sheet + ":4:6: A3 ends in error\n" + sheet +
                                          ":6:1: check ends in error\n");
}

// A sheet's relative paths are taken from the folder that the command runs in, as Excel takes them from its current
// folder, and not from the sheet's: the swaps example writes its book where it is run.
TEST(HostCommand, ASheetWritesItsFilesInTheFolderThatItIsRunFrom) {
    const Testing::ScratchFolder folder;
    folder.write("t.sheet", "A1 = rvObjectSave(ztSimpleQuote(\"q\", 1), \"book.xml\", TRUE)\n");
    const std::filesystem::path work = std::filesystem::absolute(folder.file("work"));
    std::filesystem::create_directory(work);
    const std::string command = "cd \"" + work.string() + "\" && \"" +
                                std::filesystem::absolute(ZANTOR_HOST_PATH).string() + "\" \"" +
                                std::filesystem::absolute(folder.file("t.sheet")).string() + "\" >out 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << folder.contents("work/out");
    EXPECT_TRUE(std::filesystem::exists(work / "book.xml")) << folder.contents("work/out");
    EXPECT_FALSE(std::filesystem::exists(folder.file("book.xml")));
}

} // namespace
