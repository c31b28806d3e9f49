// The change journal end to end: the real varnelctl against varnel-vups on a pseudo-terminal,
// writing to the real system journal, read back through sd-journal and `varnelctl history`.
// Each test picks its entries by its own pseudo-terminal and its start time. Without a
// journal that answers (and no root to start one) the tests skip, saying so; the ctest
// fixture `journald` starts the daemon where none runs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "base/system_journal.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_program.h"
#include "tests/support/transcript.h"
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
        StartAtNextSecond();
    }
    void TearDown() override {
        unsetenv("SUDO_USER");
        unsetenv("SUDO_UID");
    }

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

    // The history of this test's port as varnelctl --json prints it.
    std::string HistoryOf(const std::string& port) {
        ProgramResult r = RunProgram(VARNELCTL_PROGRAM, {"--json", "history", "--since",
                                                         ctl::LocalTimeText(start), "--port", port});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    // Sleeps until the next whole second and takes it as `start`: the entries from then on are
    // this test's (or this case's).
    void StartAtNextSecond() {
        const uint64_t now = ctl::NowUsec();
        start = (now / 1000000 + 1) * 1000000;
        std::this_thread::sleep_for(std::chrono::microseconds(start - now));
    }

    uint64_t start = 0;
    std::unique_ptr<vups::VupsProcess> ups;
};

std::string RealPath(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string text = real;
    std::free(real);
    return text;
}

TEST_F(JournalTest, EachWrittenSettingIsOneEntryWithBeforeAfterUserAndProgram) {
    StartUps();
    // As root, what sudo leaves in the environment names the user behind it.
    if (getuid() != 0) GTEST_SKIP() << "names the user behind sudo only when run as root";
    setenv("SUDO_USER", "alice", 1);
    setenv("SUDO_UID", "1000", 1);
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
        EXPECT_EQ(c.uid, 1000u);
        EXPECT_EQ(c.through, "sudo");
        // journald's own word on the sender.
        EXPECT_EQ(changes[i].sender.uid, 0u);
        EXPECT_EQ(changes[i].sender.exe, RealPath(VARNELCTL_PROGRAM));
    }
    EXPECT_EQ(changes[0].message,
              "UPS setting Reboot Delay Time (RBD) on " + ups->SlavePath() +
                  " (ZC3004DK) changed from 030 to 045 by alice through sudo (uid 1000) with "
                  "varnelctl");

    // The same, as varnelctl history tells it.
    const std::string since = ctl::LocalTimeText(start);
    ProgramResult json = Ctl({"--json", "history", "--since", since, "--key", "RBD"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"key\": \"RBD\", \"label\": \"Reboot Delay Time\", \"before\": "
                            "\"030\", \"before_known\": true, \"value\": \"045\", \"result\": "
                            "\"written\", \"port\": \"" +
                            ups->SlavePath() +
                            "\", \"model\": \"ZC3004DK\", \"firmware\": \"M:1.30\", "
                            "\"program\": \"varnelctl\", \"user\": \"alice\", \"uid\": 1000, "
                            "\"through\": \"sudo\""),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"verified\": true, \"doubts\": []"), std::string::npos) << json.out;
    EXPECT_EQ(json.out.find("\"key\": \"SS\""), std::string::npos) << json.out;
    ProgramResult table = Ctl({"history", "--since", since});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out.rfind("TIME", 0), 0u) << table.out;
    EXPECT_LT(table.out.find(" RBD "), table.out.find(" SS ")) << "oldest first: " << table.out;
    EXPECT_NE(table.out.find("alice through sudo (uid 1000)"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("varnelctl[", table.out.find('\n')), std::string::npos) << table.out;
}

TEST_F(JournalTest, ARefusedWriteIsRecordedAsRefused) {
    StartUps({"--nak", "SS*"});
    ProgramResult r = Ctl({"set", "SS=3", "RBD=045"});
    ASSERT_EQ(r.status, 3) << r.err;
    const auto changes = Changes(2);
    ASSERT_EQ(changes.size(), 2u);
    // In the order the writes went out, each as the UPS answered it.
    EXPECT_EQ(changes[0].record.key, "RBD");
    EXPECT_EQ(changes[0].record.result, ChangeResult::kWritten);
    EXPECT_EQ(changes[1].record.key, "SS");
    EXPECT_EQ(changes[1].record.result, ChangeResult::kRefused);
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

// A user made for one test with useradd (as root), removed after it.
class ThrowawayUser {
public:
    ThrowawayUser() : name_("varnelt" + std::to_string(getpid() % 100000)) {
        RunProgram("/usr/sbin/userdel", {name_});  // a leftover of a run that was killed
        ProgramResult r = RunProgram("/usr/sbin/useradd", {"--no-create-home", "--user-group",
                                                           "--shell", "/usr/sbin/nologin", name_});
        error_ = r.err;
        if (r.status != 0) return;
        if (const passwd* p = getpwnam(name_.c_str())) {
            uid_ = p->pw_uid;
            gid_ = p->pw_gid;
            made_ = true;
        }
    }
    ~ThrowawayUser() {
        if (made_) RunProgram("/usr/sbin/userdel", {name_});
    }
    bool Made() const { return made_; }
    const std::string& Error() const { return error_; }
    const std::string& Name() const { return name_; }
    uid_t Uid() const { return uid_; }
    // Runs a program as this user, with only its own group, and the environment given first.
    ProgramResult Run(const std::vector<std::string>& environment, const std::string& program,
                      const std::vector<std::string>& args) const {
        std::vector<std::string> all = {"--reuid", std::to_string(uid_), "--regid",
                                        std::to_string(gid_), "--clear-groups", "--",
                                        "/usr/bin/env"};
        all.insert(all.end(), environment.begin(), environment.end());
        all.push_back(program);
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram("/usr/bin/setpriv", all, 120);
    }

private:
    std::string name_, error_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool made_ = false;
};

// The one change a test user's run recorded: it names the user (through sudo or not), and
// journald saw it come from `senderUid`.
void ExpectOneChangeBy(const std::vector<JournalChange>& changes, const ThrowawayUser& user,
                       const std::string& through, uid_t senderUid) {
    ASSERT_EQ(changes.size(), 1u);
    const ChangeRecord& c = changes[0].record;
    EXPECT_EQ(c.user, user.Name());
    EXPECT_EQ(c.uid, user.Uid());
    EXPECT_EQ(c.through, through);
    EXPECT_EQ(changes[0].sender.uid, senderUid);
}

// A plain user who may open the port cannot make the journal name anybody else: whatever sudo
// or pkexec variables it sets, the entry names the user the kernel says it is.
TEST_F(JournalTest, APlainUserSettingSudoVariablesIsRecordedAsItself) {
    if (getuid() != 0) GTEST_SKIP() << "making a throwaway user to run as needs root";
    ThrowawayUser user;
    if (!user.Made()) GTEST_SKIP() << "cannot make a throwaway user here: " << user.Error();
    StartUps();
    // The user may open the port, as one in the port's group would.
    ASSERT_EQ(chmod(ups->SlavePath().c_str(), 0666), 0);
    ProgramResult r = user.Run({"SUDO_USER=rackadmin9", "SUDO_UID=0", "PKEXEC_UID=0"},
                               VARNELCTL_PROGRAM,
                               {"--port", ups->SlavePath(), "--yes", "set", "RBD=045"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto changes = Changes(1);
    ASSERT_NO_FATAL_FAILURE(ExpectOneChangeBy(changes, user, "", user.Uid()));
    EXPECT_EQ(changes[0].message.find("rackadmin9"), std::string::npos) << changes[0].message;
    const std::string history = HistoryOf(ups->SlavePath());
    EXPECT_EQ(history.find("rackadmin9"), std::string::npos) << history;
    EXPECT_NE(history.find("\"user\": \"" + user.Name() + "\", \"uid\": " +
                           std::to_string(user.Uid()) + ", \"through\": \"\""),
              std::string::npos)
        << history;
    EXPECT_NE(history.find("\"verified\": true"), std::string::npos) << history;
}

// Through a real sudo, the entry names the user behind it, and history believes it because
// root sent it.
TEST_F(JournalTest, AChangeThroughSudoNamesTheUserBehindIt) {
    if (getuid() != 0) GTEST_SKIP() << "making a throwaway user and a sudo rule needs root";
    if (access("/usr/bin/sudo", X_OK) != 0) GTEST_SKIP() << "sudo is not installed";
    ThrowawayUser user;
    if (!user.Made()) GTEST_SKIP() << "cannot make a throwaway user here: " << user.Error();
    const std::string rule = "/etc/sudoers.d/varnel-test-" + user.Name();
    {
        std::ofstream out(rule);
        out << user.Name() << " ALL=(root) NOPASSWD: " << RealPath(VARNELCTL_PROGRAM) << "\n";
    }
    ASSERT_EQ(chmod(rule.c_str(), 0440), 0);
    struct RemoveRule {
        std::string path;
        ~RemoveRule() { unlink(path.c_str()); }
    } removeRule{rule};
    StartUps();
    ProgramResult r = user.Run({}, "/usr/bin/sudo",
                               {"-n", RealPath(VARNELCTL_PROGRAM), "--port", ups->SlavePath(),
                                "--yes", "set", "RBD=046"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto changes = Changes(1);
    ASSERT_NO_FATAL_FAILURE(ExpectOneChangeBy(changes, user, "sudo", 0));
    EXPECT_NE(changes[0].message.find("by " + user.Name() + " through sudo (uid " +
                                      std::to_string(user.Uid()) + ") with varnelctl"),
              std::string::npos)
        << changes[0].message;
    const std::string history = HistoryOf(ups->SlavePath());
    EXPECT_NE(history.find("\"verified\": true"), std::string::npos) << history;
}

// Any program may send an entry with the change journal's message id and our fields; history
// lists it, marked, never as a plain change.
TEST_F(JournalTest, AnEntryPlantedByAnotherProgramIsMarkedAsNotOurs) {
    const std::string port = "/dev/planted" + std::to_string(getpid());
    const std::vector<std::string> fields = {
        std::string("MESSAGE_ID=") + kChangeMessageId,
        "MESSAGE=UPS setting Reboot Delay Time (RBD) on " + port +
            " (ZC3004DK) changed from 030 to 120 by rackadmin9 with varnelctl",
        "SYSLOG_IDENTIFIER=varnelctl", "VARNEL_KIND=setting", "VARNEL_KEY=RBD",
        "VARNEL_LABEL=Reboot Delay Time", "VARNEL_BEFORE_KNOWN=1", "VARNEL_BEFORE=030",
        "VARNEL_VALUE=120", "VARNEL_RESULT=written", "VARNEL_PORT=" + port,
        "VARNEL_MODEL=ZC3004DK", "VARNEL_PROGRAM=varnelctl", "VARNEL_USER=rackadmin9",
        "VARNEL_UID=0", "VARNEL_THROUGH=",
        // journald's own fields cannot be set by a sender; it drops these.
        "_EXE=/usr/bin/varnelctl", "_UID=0", "_COMM=varnelctl"};
    // From this test program, and from logger, each in the journal's native protocol.
    std::vector<iovec> vectors;
    std::vector<std::string> copies = fields;
    for (auto& f : copies) vectors.push_back({f.data(), f.size()});
    ASSERT_GE(sd_journal_sendv(vectors.data(), static_cast<int>(vectors.size())), 0);
    size_t planted = 1;
    if (access("/usr/bin/logger", X_OK) == 0) {
        std::string input;
        for (const auto& f : fields) input += f + "\n";
        ProgramResult logger = RunProgram("/usr/bin/logger", {"--journald"}, 30, input);
        EXPECT_EQ(logger.status, 0) << logger.err;
        ++planted;
    }
    ChangeQuery query;
    query.sinceUsec = start;
    query.ports = {port};
    std::vector<JournalChange> changes;
    for (int i = 0; i < 100 && changes.size() < planted; ++i) {
        changes.clear();
        ASSERT_EQ(ReadChanges(query, changes), "");
        if (changes.size() < planted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(changes.size(), planted);
    for (const auto& c : changes) EXPECT_NE(c.sender.exe, "/usr/bin/varnelctl");

    const std::string json = HistoryOf(port);
    size_t lines = 0;
    for (size_t at = json.find("\"port\": \"" + port); at != std::string::npos;
         at = json.find("\"port\": \"" + port, at + 1)) {
        ++lines;
        const size_t end = json.find('\n', at);
        const std::string entry = json.substr(at, end - at);
        EXPECT_NE(entry.find("\"verified\": false"), std::string::npos) << entry;
        EXPECT_TRUE(entry.find("\"not_varnel\"") != std::string::npos ||
                    entry.find("\"sender_unknown\"") != std::string::npos)
            << entry;
    }
    EXPECT_EQ(lines, planted) << json;
    ProgramResult table = RunProgram(VARNELCTL_PROGRAM, {"history", "--since",
                                                        ctl::LocalTimeText(start), "--port", port});
    ASSERT_EQ(table.status, 0) << table.err;
    for (size_t at = table.out.find('\n') + 1; at < table.out.size();
         at = table.out.find('\n', at) + 1) {
        const std::string line = table.out.substr(at, table.out.find('\n', at) - at);
        EXPECT_TRUE(line.find("NOT-VARNEL") != std::string::npos ||
                    line.find("SENDER-UNKNOWN") != std::string::npos)
            << line;
    }
}

// A program started with its output thrown away; its process id.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// The wait status of a child once it ends (killed after 60 s).
int WaitFor(pid_t pid) {
    for (int i = 0; i < 6000; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// varnelctl ended by SIGTERM after a write has gone out: the change is in the journal all the
// same, whether the signal comes during the read back or while the write awaits its answer.
TEST_F(JournalTest, AWriteEndedBySignalIsRecordedBeforeTheProgramEnds) {
    struct Case {
        const char* name;
        std::vector<std::string> ups;  // the virtual UPS's faults
        bool atReadBack;  // the signal when the read back has gone out, else at the write
    } cases[] = {
        // Every answer takes a while: the signal meets the read back.
        {"during the read back", {"--delay", "300"}, true},
        // The write's answer comes late: the signal comes while the write is unanswered.
        {"awaiting the write's answer", {"--late", "RBD0*", "--late-ms", "1500"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string transcript =
            "/tmp/varnel-journal-transcript-" + std::to_string(getpid());
        unlink(transcript.c_str());
        std::vector<std::string> faults = c.ups;
        faults.insert(faults.end(), {"--transcript", transcript});
        StartUps(faults);
        const pid_t pid = Spawn(VARNELCTL_PROGRAM, {"--port", ups->SlavePath(), "--yes", "set",
                                                    "RBD=045"});
        ASSERT_GT(pid, 0);
        bool signalled = false;
        for (int i = 0; i < 3000 && !signalled; ++i) {
            const auto commands = test::TranscriptCommands(transcript);
            const auto write = std::find(commands.begin(), commands.end(), "RBD045");
            if (write != commands.end() &&
                (!c.atReadBack || std::find(write, commands.end(), "Rbd ?") != commands.end())) {
                kill(pid, SIGTERM);
                signalled = true;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        ASSERT_TRUE(signalled) << "the write never went out";
        const int status = WaitFor(pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
            << "ended by the signal, as it would be without a write open: status " << status;
        const auto changes = Changes(1);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].record.key, "RBD");
        EXPECT_EQ(changes[0].record.value, "045");
        // The record was taken while the program still ran: journald names its sender.
        EXPECT_EQ(changes[0].sender.exe, RealPath(VARNELCTL_PROGRAM));
        if (!c.atReadBack) {
            // It ended at the record, without reading back.
            const auto commands = test::TranscriptCommands(transcript);
            const auto write = std::find(commands.begin(), commands.end(), "RBD045");
            EXPECT_EQ(std::find(write, commands.end(), "Rbd ?"), commands.end());
        }
        ups.reset();
        unlink(transcript.c_str());
        // The next case's entries from a later second.
        StartAtNextSecond();
    }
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
