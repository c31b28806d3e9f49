#include "base/logger.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/clock.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/log_capture.h"

namespace varnel {
namespace {

using test::ReadFile;
using test::TempDir;

TEST(LoggerTest, ThresholdDecidesWhichLinesAreWritten) {
    struct Case {
        int threshold;
        bool written;
    } cases[] = {{0, true}, {2, true}, {3, false}, {99, false}};
    for (const auto& c : cases) {
        TempDir dir;
        CLogger log;
        log.SetPath(dir.File("v.log"));
        log.SetThreshold(c.threshold);
        log.Write(2, "line %d\n", 1);
        log.Close();
        // At a threshold above every level the file is not even created.
        EXPECT_EQ(std::filesystem::exists(dir.File("v.log")), c.written) << c.threshold;
        if (c.written) {
            EXPECT_EQ(ReadFile(dir.File("v.log")), "line 1\n");
        }
    }
}

TEST(LoggerTest, TimeStampComesFromTheWallClockWithMilliseconds) {
    TempDir dir;
    FixedWallClock clock({2024, 3, 5, 9, 7, 2, 45, 2});
    ScopedWallClock scoped(&clock);
    CLogger log;
    log.SetPath(dir.File("v.log"));
    log.SetTimeStamps(true);
    log.Write(2, "SendUPS: %s, rsult: %s\n", "CF", "NAK");
    log.Close();
    EXPECT_EQ(ReadFile(dir.File("v.log")), "2024-03-05 09:07:02.045 SendUPS: CF, rsult: NAK\n");
}

TEST(LoggerTest, LongMessageIsCutTo259Characters) {
    TempDir dir;
    CLogger log;
    log.SetPath(dir.File("v.log"));
    std::string longText(300, 'x');
    log.Write(2, "%s", longText.c_str());
    // Characters, not bytes: a line of multi-byte text is cut at the same count.
    std::string wide;
    for (int i = 0; i < 300; ++i) wide += "日";
    log.Write(2, "%s", wide.c_str());
    log.Close();
    std::string expected(259, 'x');
    for (int i = 0; i < 259; ++i) expected += "日";
    EXPECT_EQ(ReadFile(dir.File("v.log")), expected);
}

TEST(LoggerTest, DataIsNeverTakenAsAFormat) {
    TempDir dir;
    CLogger log;
    log.SetPath(dir.File("v.log"));
    log.Write(2, "unkown token:%s\n", "%n%s%x");
    log.Close();
    EXPECT_EQ(ReadFile(dir.File("v.log")), "unkown token:%n%s%x\n");
}

TEST(LoggerTest, ControlCharactersInDataAreWrittenVisibly) {
    TempDir dir;
    CLogger log;
    log.SetPath(dir.File("v.log"));
    // An answer that would retitle the terminal and clear it when the log is shown there.
    log.Write(2, "SendUPS: %s, rsult: %s\n", "Si ?", "\x1b]0;x\x07\x1b[2J\r");
    log.Close();
    EXPECT_EQ(ReadFile(dir.File("v.log")), "SendUPS: Si ?, rsult: \\x1b]0;x\\x07\\x1b[2J\\x0d\n");
}

TEST(LoggerTest, AppendsToExistingContent) {
    TempDir dir;
    {
        std::FILE* f = std::fopen(dir.File("v.log").c_str(), "w");
        std::fputs("earlier\n", f);
        std::fclose(f);
    }
    CLogger log;
    log.SetPath(dir.File("v.log"));
    log.Write(2, "later\n");
    log.Close();
    EXPECT_EQ(ReadFile(dir.File("v.log")), "earlier\nlater\n");
}

TEST(LoggerTest, FileDeletedBetweenLinesIsCreatedAgain) {
    for (bool closeEachLine : {true, false}) {
        TempDir dir;
        CLogger log;
        log.SetPath(dir.File("v.log"));
        log.SetCloseEachLine(closeEachLine);
        log.Write(2, "first\n");
        // Another program removes the file; the next line must not vanish with it.
        std::filesystem::remove(dir.File("v.log"));
        log.Write(2, "second\n");
        EXPECT_EQ(ReadFile(dir.File("v.log")), "second\n") << closeEachLine;
    }
}

// A name planted where the log is written (often a folder others can write to) must not make
// the program write elsewhere or hang: the log is refused with one line that says why.
TEST(LoggerTest, ANameThatIsNoRegularFileIsRefusedOnceSayingWhy) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> plant;  // what stands at v.log
        const char* says;
    } cases[] = {
        {"symbolic link to a file",
         [](const TempDir& d) {
             std::ofstream(d.File("target")) << "precious\n";
             std::filesystem::create_symlink(d.File("target"), d.File("v.log"));
         },
         "it is a symbolic link"},
        {"dangling symbolic link",
         [](const TempDir& d) {
             std::filesystem::create_symlink(d.File("target"), d.File("v.log"));
         },
         "it is a symbolic link"},
        {"directory", [](const TempDir& d) { std::filesystem::create_directory(d.File("v.log")); },
         "it is a directory"},
        {"FIFO nobody reads",
         [](const TempDir& d) { ASSERT_EQ(mkfifo(d.File("v.log").c_str(), 0600), 0); },
         "it is not a regular file"},
        {"missing folder", [](const TempDir& d) { std::filesystem::remove(d.Path()); },
         "it cannot be opened: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.plant(dir);
        const bool hadTarget = std::filesystem::exists(dir.File("target"));
        CLogger log;
        log.SetPath(dir.File("v.log"));
        testing::internal::CaptureStderr();
        log.Write(2, "first\n");
        log.Write(2, "second\n");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.GetOpenError().find(std::string("is not written: ") + c.says),
                  std::string::npos)
            << log.GetOpenError();
        // Said once, naming the way out.
        EXPECT_EQ(said.find(log.GetOpenError()), said.rfind(log.GetOpenError())) << said;
        EXPECT_NE(said.find("--log-file"), std::string::npos) << said;
        // Nothing was written through the name.
        if (hadTarget) {
            EXPECT_EQ(ReadFile(dir.File("target")), "precious\n");
        } else {
            EXPECT_FALSE(std::filesystem::exists(dir.File("target")));
        }
    }
    // A regular file that takes the name's place later is written again.
    TempDir dir;
    std::filesystem::create_directory(dir.File("v.log"));
    CLogger log;
    log.SetPath(dir.File("v.log"));
    testing::internal::CaptureStderr();
    log.Write(2, "dropped\n");
    testing::internal::GetCapturedStderr();
    std::filesystem::remove(dir.File("v.log"));
    log.Write(2, "kept\n");
    log.Close();
    EXPECT_EQ(ReadFile(dir.File("v.log")), "kept\n");
    EXPECT_EQ(log.GetOpenError(), "");
}

}  // namespace
}  // namespace varnel
