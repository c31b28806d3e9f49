// Several front ends at one UPS: real varnelctl processes against varnel-vups on a
// pseudo-terminal. One of them talks to the UPS at a time; the others wait their turn or say
// who holds it, and nobody's answers cross.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "base/text.h"
#include "link/device_lock.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_program.h"
#include "tools/vups/vups_process.h"

namespace varnel {
namespace {

using test::ProgramResult;
using test::RunProgram;

class ContentionTest : public ::testing::Test {
protected:
    void StartUps(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--profile", "zc-4dk", "--transcript",
                                         dir.File("transcript.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        ASSERT_TRUE(ups.Start(VARNEL_VUPS_PROGRAM, args, error)) << error;
    }

    ProgramResult Ctl(std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", ups.SlavePath()});
        return RunProgram(VARNELCTL_PROGRAM, args, 120);
    }

    std::vector<std::string> Transcript() {
        std::vector<std::string> commands;
        std::istringstream in(test::ReadFile(dir.File("transcript.txt")));
        for (std::string line; std::getline(in, line);)
            commands.push_back(line.substr(line.find('\t') + 1));
        return commands;
    }

    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    test::TempDir dir;
    vups::VupsProcess ups;
};

TEST_F(ContentionTest, FiveProcessesAtOnceTakeTurnsAndEveryReportedWriteHolds) {
    StartUps();
    // Each process writes a setting of its own, so that each reported write can be checked at
    // the end and a crossed answer shows as a wrong value.
    struct Writer {
        std::string setting, command;  // KEY=VALUE, and the write the UPS receives
        ProgramResult result;
    };
    std::vector<Writer> writers = {{"SS=3", "SS3", {}},       {"RBD=045", "RBD045", {}},
                                   {"BUT=:120", "BUT:120", {}}, {"OUT=220", "OUT220", {}},
                                   {"MemRMemW=rack 7", "MemW1rack 7     ", {}}};
    std::vector<std::thread> threads;
    for (auto& w : writers)
        threads.emplace_back([&] { w.result = Ctl({"--yes", "--json", "set", w.setting}); });
    for (auto& t : threads) t.join();

    std::set<std::string> written;
    int waited = 0;
    for (const auto& w : writers) {
        SCOPED_TRACE(w.setting);
        const ProgramResult& r = w.result;
        ASSERT_FALSE(r.timedOut);
        // Completed (perhaps after waiting), or gave up naming who held the UPS.
        if (r.status == 4 && Has(r.out, "\"kind\": \"busy\"")) {
            EXPECT_TRUE(Has(r.out, "\"program\": \"varnelctl\"")) << r.out;
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        if (Has(r.err, "\"step\": \"wait\"")) ++waited;
        const std::string key = w.setting.substr(0, w.setting.find('='));
        EXPECT_TRUE(Has(r.out, "\"written\": [\"" + key + "\"]")) << r.out;
        written.insert(w.command);
    }
    EXPECT_GE(written.size(), 1u);
    EXPECT_GE(waited, 1);  // they did meet

    // No crossed exchange: between two searches ("Q1") the UPS received the write of one
    // process only.
    std::string sessionWrite;
    for (const auto& command : Transcript()) {
        if (command == "Q1") {
            sessionWrite.clear();
            continue;
        }
        for (const auto& w : writers) {
            if (command != w.command) continue;
            EXPECT_TRUE(sessionWrite.empty() || sessionWrite == command)
                << command << " in the session of " << sessionWrite;
            sessionWrite = command;
        }
    }

    // Every write a process reported is what the UPS holds now.
    ProgramResult now = Ctl({"--json", "get", "SS", "RBD", "BUT", "OUT", "MemRMemW"});
    ASSERT_EQ(now.status, 0) << now.err;
    const std::map<std::string, std::string> shown = {{"SS3", "\"3\""},
                                                      {"RBD045", "\"045\""},
                                                      {"BUT:120", "\":120\""},
                                                      {"OUT220", "\"220\""},
                                                      {"MemW1rack 7     ", "\"rack 7"}};
    for (const auto& command : written)
        EXPECT_TRUE(Has(now.out, shown.at(command))) << command << "\n" << now.out;
}

// Two real processes: the second finds the first at work. Without a wait it gives up at once
// and names it; with one it waits, says for whom, and then does its work.
TEST_F(ContentionTest, ASecondProcessWaitsForTheFirstOrNamesIt) {
    StartUps({"--baud", "2400", "--delay", "40"});  // slow enough to meet it at work
    for (bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "waits" : "does not wait");
        // The first holds the port once its lock file names it (any earlier file is stale).
        const std::string lockFile = LockFileOf(ups.SlavePath());
        ::unlink(lockFile.c_str());
        ProgramResult first;
        std::thread firstRun([&] { first = Ctl({"--json", "identify"}); });
        for (int i = 0; i < 500 && ReadLockFilePid(lockFile) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int firstPid = ReadLockFilePid(lockFile);
        ASSERT_NE(firstPid, 0);
        ProgramResult second =
            Ctl({"--json", "--wait", wait ? "60" : "0", "get", "SS"});
        firstRun.join();
        ASSERT_EQ(first.status, 0) << first.err;
        const std::string holder =
            StringPrintf("{\"program\": \"varnelctl\", \"pid\": %d, \"ours\": true}", firstPid);
        if (!wait) {
            EXPECT_EQ(second.status, 4) << second.out;
            EXPECT_TRUE(Has(second.out, "\"kind\": \"busy\"")) << second.out;
            EXPECT_TRUE(Has(second.out, "\"holder\": " + holder)) << second.out;
            EXPECT_TRUE(Has(second.out, StringPrintf("varnelctl (process %d)", firstPid)))
                << second.out;
            continue;
        }
        EXPECT_EQ(second.status, 0) << second.out << second.err;
        EXPECT_TRUE(Has(second.err, "\"step\": \"wait\"")) << second.err;
        EXPECT_TRUE(Has(second.err, "\"holder\": " + holder)) << second.err;
        EXPECT_TRUE(Has(second.out, "\"SS\"")) << second.out;
    }
}

// A holder that is none of Varnel's programs is named at once, however long the wait allowed:
// its flock on the port, or its lock file.
TEST_F(ContentionTest, AForeignHolderIsNamedAtOnce) {
    StartUps();
    const std::string self = std::to_string(::getpid());
    struct Case {
        const char* what;
        bool flock;  // else the lock file
    } cases[] = {{"flock on the port", true}, {"the shared lock file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int fd = -1;
        const std::string lockFile = LockFileOf(ups.SlavePath());
        if (c.flock) {
            fd = ::open(ups.SlavePath().c_str(), O_RDWR | O_NOCTTY);
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        } else {
            std::ofstream(lockFile) << StringPrintf("%10d\n", ::getpid());
        }
        auto start = std::chrono::steady_clock::now();
        ProgramResult r = Ctl({"--json", "--wait", "60", "get", "SS"});
        auto took = std::chrono::steady_clock::now() - start;
        if (fd >= 0) ::close(fd);
        if (!c.flock) ::unlink(lockFile.c_str());
        EXPECT_EQ(r.status, 4) << r.out << r.err;
        EXPECT_TRUE(Has(r.out, "\"kind\": \"busy\"")) << r.out;
        EXPECT_TRUE(Has(r.out, "\"pid\": " + self + ", \"ours\": false")) << r.out;
        EXPECT_TRUE(Has(r.out, "(process " + self + ")")) << r.out;
        EXPECT_LT(took, std::chrono::seconds(20));  // not the 60 s wait
    }
    // Free again: it works, and leaves no lock file behind.
    ProgramResult r = Ctl({"get", "SS"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(::access(LockFileOf(ups.SlavePath()).c_str(), F_OK), -1);
}

}  // namespace
}  // namespace varnel
