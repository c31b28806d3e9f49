// Who holds a port or device, and the lock-file convention that serial programs share: real
// files in a temporary lock directory, real processes as holders, a fake /proc where a
// holder's name must be chosen, and the termios port on a pseudo-terminal.

#include "link/device_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include <gtest/gtest.h>

#include "base/text.h"
#include "link/serial_port.h"
#include "tests/support/log_capture.h"

namespace varnel {
namespace {

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// A process that lives until the test ends it, to stand for a program holding a port.
class LiveProcess {
public:
    LiveProcess() {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~LiveProcess() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    int pid() const { return pid_; }

private:
    pid_t pid_;
};

// The id of a process that has ended (and been reaped).
int GonePid() {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

class DeviceLockTest : public ::testing::Test {
protected:
    DeviceLockTest() {
        ::mkdir(lockDir.c_str(), 0755);
        ::mkdir(procRoot.c_str(), 0755);
    }
    // Gives a process of the fake /proc a command name.
    void Name(int pid, const std::string& program) {
        const std::string dir = procRoot + "/" + std::to_string(pid);
        ::mkdir(dir.c_str(), 0755);
        WriteFile(dir + "/comm", program + "\n");
    }

    test::TempDir dir;
    std::string lockDir = dir.File("lock");
    std::string procRoot = dir.File("proc");
    ScopedSystemPaths paths{{lockDir, procRoot, dir.File("sys")}};
};

TEST_F(DeviceLockTest, LockFileNamesFollowTheConvention) {
    EXPECT_EQ(LockFileOf("/dev/ttyS0"), lockDir + "/LCK..ttyS0");
    EXPECT_EQ(LockFileOf("/dev/ttyUSB1"), lockDir + "/LCK..ttyUSB1");
    EXPECT_EQ(LockFileOf("/dev/pts/3"), lockDir + "/LCK..pts_3");
    // A link (as under /dev/serial/by-id) names the device it leads to, so that every program
    // meets at one file whatever name it was given.
    const std::string alias = dir.File("usb-UPS-if00");
    ASSERT_EQ(::symlink("/dev/null", alias.c_str()), 0);
    EXPECT_EQ(LockFileOf(alias), lockDir + "/LCK..null");
}

TEST_F(DeviceLockTest, TakingALockFileDependsOnWhoseItIs) {
    LiveProcess minicom, otherVarnel;
    Name(minicom.pid(), "minicom");
    Name(otherVarnel.pid(), "varnelctl");
    const int self = static_cast<int>(::getpid());
    struct Case {
        const char* what;
        std::string content;  // of the lock file before; "-" for none
        CLockFile::Outcome outcome;
        DeviceHolder holder;  // for kHeld
    } cases[] = {
        {"no file", "-", CLockFile::Outcome::kTaken, {}},
        {"stale: its process is gone", StringPrintf("%10d\n", GonePid()),
         CLockFile::Outcome::kTaken, {}},
        {"names no process", "garbage\n", CLockFile::Outcome::kTaken, {}},
        {"empty", "", CLockFile::Outcome::kTaken, {}},
        {"this process's own", StringPrintf("%10d\n", self), CLockFile::Outcome::kTaken, {}},
        {"a live foreign program", StringPrintf("%10d\n", minicom.pid()),
         CLockFile::Outcome::kHeld, {"minicom", minicom.pid(), false}},
        {"written without padding", std::to_string(minicom.pid()), CLockFile::Outcome::kHeld,
         {"minicom", minicom.pid(), false}},
        {"another Varnel program", StringPrintf("%10d\n", otherVarnel.pid()),
         CLockFile::Outcome::kHeld, {"varnelctl", otherVarnel.pid(), true}},
    };
    const std::string file = lockDir + "/LCK..ttyS0";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(file.c_str());
        if (c.content != "-") WriteFile(file, c.content);
        CLockFile lock;
        DeviceHolder holder;
        ASSERT_EQ(lock.Take("/dev/ttyS0", &holder), c.outcome);
        if (c.outcome == CLockFile::Outcome::kTaken) {
            // Ten characters and a line feed, as every program of the convention writes it.
            EXPECT_EQ(test::ReadFile(file), StringPrintf("%10d\n", self));
            lock.Release();
            EXPECT_FALSE(Exists(file));
        } else {
            EXPECT_EQ(holder.program, c.holder.program);
            EXPECT_EQ(holder.pid, c.holder.pid);
            EXPECT_EQ(holder.ours, c.holder.ours);
            lock.Release();  // never removes a file it did not take
            EXPECT_EQ(test::ReadFile(file), c.content);
        }
        // No temporary file is left behind.
        EXPECT_FALSE(Exists(lockDir + "/LTMP." + std::to_string(self)));
    }
}

TEST_F(DeviceLockTest, ReleaseLeavesAFileThatAnotherProgramTookOver) {
    LiveProcess other;
    const std::string file = lockDir + "/LCK..ttyS1";
    CLockFile lock;
    ASSERT_EQ(lock.Take("/dev/ttyS1"), CLockFile::Outcome::kTaken);
    WriteFile(file, StringPrintf("%10d\n", other.pid()));
    lock.Release();
    EXPECT_TRUE(Exists(file));
}

TEST_F(DeviceLockTest, AnUnwritableLockDirectoryStillHonoursAForeignFile) {
    LiveProcess other;
    Name(other.pid(), "cu");
    ScopedSystemPaths missing{{dir.File("no-such-dir"), procRoot, ""}};
    CLockFile lock;
    EXPECT_EQ(lock.Take("/dev/ttyS0"), CLockFile::Outcome::kNotWritten);
    EXPECT_FALSE(lock.Held());
}

TEST_F(DeviceLockTest, TheHolderOfALockedNodeComesFromTheLockList) {
    const std::string node = dir.File("node");
    WriteFile(node, "");
    // The real list first: this process's flock on the node names this process.
    {
        ScopedSystemPaths real{{lockDir, "/proc", ""}};
        int fd = ::open(node.c_str(), O_RDONLY);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        DeviceHolder holder = LockHolderOfNode(node);
        ::close(fd);
        EXPECT_EQ(holder.pid, static_cast<int>(::getpid()));
        EXPECT_FALSE(holder.program.empty());
        EXPECT_FALSE(holder.ours);  // the test program is none of Varnel's
        EXPECT_FALSE(LockHolderOfNode(node).Known());
    }
    // A fake list with a waiter and locks of other files: only the holder of this node counts.
    struct stat st {};
    ASSERT_EQ(::stat(node.c_str(), &st), 0);
    const std::string id = StringPrintf("%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                                        static_cast<unsigned long long>(st.st_ino));
    WriteFile(procRoot + "/locks",
              "1: POSIX  ADVISORY  WRITE 700 00:05:1 0 EOF\n"
              "2: FLOCK  ADVISORY  WRITE 4321 " + id + " 0 EOF\n"
              "2: -> FLOCK  ADVISORY  WRITE 999 " + id + " 0 EOF\n");
    Name(4321, "varnel");
    DeviceHolder holder = LockHolderOfNode(node);
    EXPECT_EQ(holder.pid, 4321);
    EXPECT_EQ(holder.program, "varnel");
    EXPECT_TRUE(holder.ours);
    EXPECT_EQ(DescribeHolder(holder), "varnel (process 4321)");
}

// The termios port on a pseudo-terminal: flock and lock file together.
TEST_F(DeviceLockTest, TheSerialPortHonoursBothLocksAndLeavesNoFileBehind) {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    const std::string file = LockFileOf(slave);
    LiveProcess minicom;
    Name(minicom.pid(), "minicom");

    auto port = MakeTermiosSerialPort();
    // Under another program's lock file.
    WriteFile(file, StringPrintf("%10d\n", minicom.pid()));
    EXPECT_FALSE(port->Open(slave));
    EXPECT_EQ(port->LastError(), EWOULDBLOCK);
    EXPECT_EQ(port->Holder().program, "minicom");
    EXPECT_EQ(port->Holder().pid, minicom.pid());
    EXPECT_FALSE(port->IsOpen());

    // A stale file is taken over; the file is ours while the port is open and gone after.
    WriteFile(file, StringPrintf("%10d\n", GonePid()));
    ASSERT_TRUE(port->Open(slave));
    EXPECT_EQ(ReadLockFilePid(file), static_cast<int>(::getpid()));
    auto second = MakeTermiosSerialPort();
    EXPECT_FALSE(second->Open(slave));  // the flock keeps out a second handle
    EXPECT_EQ(second->LastError(), EWOULDBLOCK);
    port->Close();
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(second->Open(slave));
    second->Close();
    ::close(master);
}

}  // namespace
}  // namespace varnel
