// The change journal end to end: the real varnelctl against varnel-vups on a pseudo-terminal,
// writing to the real system journal, read back through sd-journal and `varnelctl history`.
// Each test picks its entries by its own pseudo-terminal and its start time. Without a
// journal that answers (and no root to start one) the tests skip, saying so; the ctest
// fixture `journald` starts the daemon where none runs.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "base/system_journal.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_program.h"
#include "tools/varnelctl/history.h"
#include "tools/vups/vups_process.h"

namespace varnel {
namespace {

using test::ProgramResult;
using test::RunProgram;

constexpr const char* kJournalSocket = "/run/systemd/journal/socket";

// Whether journald takes datagrams: a connect, nothing sent.
bool JournalAnswers() {
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", kJournalSocket);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!JournalAnswers()) {
            if (std::getenv("CI") && getuid() == 0)
                FAIL() << "no system journal answers, though the journald fixture runs as root";
            GTEST_SKIP() << "no system journal answers (" << kJournalSocket
                         << "), and the journald fixture could not start one (not root?)";
        }
        // history --since takes whole seconds: the test starts at the next one, so that the
        // entries of an earlier test on a pseudo-terminal of the same name are not taken
        // for this one's.
        const uint64_t now = ctl::NowUsec();
        start = (now / 1000000 + 1) * 1000000;
        std::this_thread::sleep_for(std::chrono::microseconds(start - now));
    }
    void TearDown() override { unsetenv("SUDO_USER"); }

    void StartUps(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--profile", "zc-4dk", "--set", "RBD=030"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        ups = std::make_unique<vups::VupsProcess>();
        ASSERT_TRUE(ups->Start(VARNEL_VUPS_PROGRAM, args, error)) << error;
    }
    ProgramResult Ctl(std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", ups->SlavePath()});
        return RunProgram(VARNELCTL_PROGRAM, args, 120);
    }
    // This test's entries, once at least `count` have reached the journal (at most 10 s).
    std::vector<JournalChange> Changes(size_t count) {
        ChangeQuery query;
        query.sinceUsec = start;
        query.ports = {ups->SlavePath()};
        std::vector<JournalChange> changes;
        for (int i = 0; i < 100; ++i) {
            changes.clear();
            const std::string failure = ReadChanges(query, changes);
            EXPECT_EQ(failure, "");
            if (changes.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return changes;
    }

    uint64_t start = 0;
    std::unique_ptr<vups::VupsProcess> ups;
};

TEST_F(JournalTest, EachWrittenSettingIsOneEntryWithBeforeAfterUserAndProgram) {
    StartUps();
    setenv("SUDO_USER", "alice", 1);
    ProgramResult r = Ctl({"set", "RBD=045", "SS=3"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto changes = Changes(2);
    ASSERT_EQ(changes.size(), 2u);
    struct Expect {
        const char* key;
        const char* label;
        const char* before;
        const char* value;
    } expect[] = {{"RBD", "Reboot Delay Time", "030", "045"},
                  {"SS", "Input voltage sensitivity", "1", "3"}};
    for (size_t i = 0; i < 2; ++i) {
        const ChangeRecord& c = changes[i].record;
        SCOPED_TRACE(expect[i].key);
        EXPECT_EQ(c.key, expect[i].key);
        EXPECT_EQ(c.label, expect[i].label);
        ASSERT_TRUE(c.before.has_value());
        EXPECT_EQ(*c.before, expect[i].before);
        EXPECT_EQ(c.value, expect[i].value);
        EXPECT_EQ(c.result, ChangeResult::kWritten);
        EXPECT_EQ(c.port, ups->SlavePath());
        EXPECT_EQ(c.model, "ZC3004DK");
        EXPECT_EQ(c.firmware, "M:1.30");
        EXPECT_EQ(c.program, "varnelctl");
        EXPECT_EQ(c.user, "alice");
    }
    EXPECT_EQ(changes[0].message,
              "UPS setting Reboot Delay Time (RBD) on " + ups->SlavePath() +
                  " (ZC3004DK) changed from 030 to 045 by alice with varnelctl");

    // The same, as varnelctl history tells it.
    const std::string since = ctl::LocalTimeText(start);
    ProgramResult json = Ctl({"--json", "history", "--since", since, "--key", "RBD"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"key\": \"RBD\", \"label\": \"Reboot Delay Time\", \"before\": "
                            "\"030\", \"before_known\": true, \"value\": \"045\", \"result\": "
                            "\"written\", \"port\": \"" +
                            ups->SlavePath() +
                            "\", \"model\": \"ZC3004DK\", \"firmware\": \"M:1.30\", "
                            "\"program\": \"varnelctl\", \"user\": \"alice\""),
              std::string::npos)
        << json.out;
    EXPECT_EQ(json.out.find("\"key\": \"SS\""), std::string::npos) << json.out;
    ProgramResult table = Ctl({"history", "--since", since});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out.rfind("TIME", 0), 0u) << table.out;
    EXPECT_LT(table.out.find(" RBD "), table.out.find(" SS ")) << "oldest first: " << table.out;
}

TEST_F(JournalTest, ARefusedWriteIsRecordedAsRefused) {
    StartUps({"--nak", "SS*"});
    ProgramResult r = Ctl({"set", "SS=3", "RBD=045"});
    ASSERT_EQ(r.status, 3) << r.err;
    const auto changes = Changes(2);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].record.key, "SS");
    EXPECT_EQ(changes[0].record.result, ChangeResult::kRefused);
    EXPECT_EQ(changes[1].record.key, "RBD");
    EXPECT_EQ(changes[1].record.result, ChangeResult::kWritten);
}

TEST_F(JournalTest, ReadsAndChecksRecordNothing) {
    StartUps();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"show"},
                                                 {"get", "RBD"},
                                                 {"set", "--check", "RBD=099"},
                                                 {"identify"}}) {
        ProgramResult r = Ctl(args);
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
    }
    // A write after them: once it is in the journal, everything sent before it is too.
    ASSERT_EQ(Ctl({"set", "RBD=046"}).status, 0);
    const auto changes = Changes(1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].record.value, "046");
}

// Where no journal answers, the write goes through and one line says that it was not recorded.
TEST(JournalAbsentTest, TheWriteGoesThroughAndOneLineSaysItWasNotRecorded) {
    std::string error;
    vups::VupsProcess ups;
    ASSERT_TRUE(ups.Start(VARNEL_VUPS_PROGRAM, {"--profile", "zc-4dk"}, error)) << error;
    // As text, and with --json as one of the JSON lines standard error then carries.
    struct Case {
        std::vector<std::string> set;
        const char* value;
        const char* line;  // how the notice's line begins
    } cases[] = {{{"set", "RBD=047", "SS=3"}, "047", "varnelctl: changes to the UPS"},
                 {{"--json", "set", "RBD=048", "SS=2"}, "048",
                  "{\"message\": {\"text\": \"changes to the UPS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<std::string> set = {"--port", ups.SlavePath()};
        set.insert(set.end(), c.set.begin(), c.set.end());
        ProgramResult r;
        if (access("/run/systemd/journal", F_OK) != 0) {
            r = RunProgram(VARNELCTL_PROGRAM, set, 120);
        } else {
            // Hide the journal's sockets from this one program behind an empty folder of its own.
            if (getuid() != 0) GTEST_SKIP() << "a journal exists here; hiding it needs root";
            std::vector<std::string> args = {
                "-m",
                "--",
                "sh",
                "-c",
                "mount -t tmpfs none /run/systemd/journal && exec \"$0\" \"$@\"",
                VARNELCTL_PROGRAM};
            args.insert(args.end(), set.begin(), set.end());
            r = RunProgram("/usr/bin/unshare", args, 120);
            if (r.err.find("unshare failed") != std::string::npos ||
                r.err.find("mount:") != std::string::npos)
                GTEST_SKIP() << "cannot hide the journal here: " << r.err;
        }
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string notice = "not recorded in the system journal";
        const size_t at = r.err.find(notice);
        ASSERT_NE(at, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(notice, at + 1), std::string::npos) << "once per run: " << r.err;
        EXPECT_EQ(r.err.rfind(c.line, at), r.err.rfind('\n', at) + 1) << r.err;
        ProgramResult get = RunProgram(VARNELCTL_PROGRAM, {"--port", ups.SlavePath(), "get", "RBD"});
        EXPECT_NE(get.out.find(c.value), std::string::npos) << get.out;
    }
}

}  // namespace
}  // namespace varnel
