/*
 * Covers a logger whose file and level are shared by the whole process, by writing messages into a
 * scratch folder and comparing complete file contents. Each test sets its own file and level
 * first, since either may be left over from an earlier test.
 */
#include "rv/logger.hpp"
#include "tests/support/expectations.hpp"
#include "tests/support/scratchfolder.hpp"

namespace Ravlin {
namespace {

class LoggerTest : public ::testing::Test, protected Testing::ScratchFolder {
protected:
    // Level 0 is off, so what a later test logs does not go to this one's file.
    ~LoggerTest() override { logSetLevel(0); }
};

TEST_F(LoggerTest, AppendsMessagesWithinTheThresholdToTheLatestFile) {
    EXPECT_EQ(logSetFile(file("a.log"), 3), file("a.log"));
    // With threshold 3 only levels 1 to 3 write; -1, 0 and 4 to 6 leave no line. The % shows that
    // the message is not used as a format.
    for (int level = -1; level <= 6; ++level)
        logWriteMessage("100%m", level);
    logSetFile(file("b.log"), 5);
    logWriteMessage("two\nlines", 5);
    // Going back to a.log must keep its three lines and add to them.
    logSetFile(file("a.log"), 4);
    logWriteMessage("caf\xC3\xA9", 4);
    logSetLevel(0);
    logWriteMessage("silenced", 1);

    EXPECT_EQ(contents("a.log"), "FATAL - 100%m\r\nERROR - 100%m\r\nWARN - 100%m\r\nINFO - caf\xC3\xA9\r\n");
    EXPECT_EQ(contents("b.log"), "DEBUG - two\nlines\r\n");
}

TEST_F(LoggerTest, AFailureChangesNothing) {
    logSetFile(file("a.log"), 2);
    EXPECT_FAILS(logSetFile(file("none/b.log"), 4), "Invalid parent path : " + file("none/b.log"));
    EXPECT_FAILS(logSetFile(file("b.log"), 6), "6 is no log level: it must be from 0 (off) to 5 (debug)");
    EXPECT_FAILS(logSetFile(file("."), 4), "unable to set logfile: cannot open ");
    EXPECT_FAILS(logSetFile("", 4), "unable to set logfile: cannot open ");
    EXPECT_FAILS(logSetLevel(-1), "-1 is no log level");

    EXPECT_EQ(logFile(), file("a.log"));
    EXPECT_EQ(logLevel(), 2);
    logWriteMessage("still here", 2);
    EXPECT_EQ(contents("a.log"), "ERROR - still here\r\n");
    // The level 6 must be refused before b.log is opened, or an empty file would be left.
    EXPECT_FALSE(std::filesystem::exists(file("b.log")));
}

} // namespace
} // namespace Ravlin
