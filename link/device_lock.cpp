#include "link/device_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/logger.h"
#include "base/text.h"

namespace varnel {
namespace {

// /proc/locks lists every lock of the system; a few thousand lines at most on a busy server.
constexpr size_t kMaxLockLines = 100000;
// What FirstLine reads of a file at most.
constexpr size_t kFirstLineBytes = 256;

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string text(kFirstLineBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return Trimmed(text.substr(0, text.find('\n')));
}

SystemPaths& TheSystemPaths() {
    static SystemPaths paths;
    return paths;
}

bool IsVarnelProgram(const std::string& program) {
    return program == "varnel" || program == "varnelctl";
}

DeviceHolder HolderOfProcess(int pid) {
    DeviceHolder holder;
    if (pid <= 0) return holder;
    holder.pid = pid;
    holder.program = FirstLine(TheSystemPaths().procRoot + "/" + std::to_string(pid) + "/comm");
    holder.ours = IsVarnelProgram(holder.program);
    return holder;
}

bool ProcessAlive(int pid) {
    if (pid <= 0) return false;
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

DeviceHolder LockHolderOfNode(const std::string& path) {
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0) return {};
    // A line reads "1: FLOCK  ADVISORY  WRITE 1234 00:05:87 0 EOF": the holder's process id,
    // then the file system's device (hexadecimal major:minor) and the inode. Lines of waiters
    // carry "->" and are passed over; an open file description lock shows process id -1.
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(node.st_dev), minor(node.st_dev),
                  static_cast<unsigned long long>(node.st_ino));
    std::ifstream in(TheSystemPaths().procRoot + "/locks");
    std::string line;
    for (size_t n = 0; n < kMaxLockLines && std::getline(in, line); ++n) {
        if (line.find("->") != std::string::npos) continue;
        std::istringstream fields(line);
        std::string field, previous;
        while (fields >> field) {
            if (field == wanted) {
                int pid = std::atoi(previous.c_str());
                if (pid > 0) return HolderOfProcess(pid);
                break;
            }
            previous = field;
        }
    }
    return {};
}

DeviceHolder FindDeviceHolder(const std::string& path) {
    DeviceHolder holder = LockHolderOfNode(path);
    if (holder.Known()) return holder;
    int pid = ReadLockFilePid(LockFileOf(path));
    if (ProcessAlive(pid)) return HolderOfProcess(pid);
    return {};
}

std::string DescribeHolder(const DeviceHolder& holder) {
    if (!holder.program.empty() && holder.pid > 0)
        return StringPrintf("%s (process %d)", holder.program.c_str(), holder.pid);
    if (holder.pid > 0) return StringPrintf("a program with process id %d", holder.pid);
    if (!holder.program.empty()) return holder.program;
    return "another program";
}

std::string DescribeBusy(const DeviceHolder& holder) {
    if (!holder.Known()) return "busy - another program is using it: close it and try again";
    if (holder.ours)
        return "busy - held by " + DescribeHolder(holder) +
               ", another Varnel program: try again when it has finished";
    return "busy - held by " + DescribeHolder(holder) +
           ": close that program (or stop its service) while you configure the UPS, then try "
           "again";
}

std::string LockFileOf(const std::string& devicePath) {
    std::string path = devicePath;
    char resolved[PATH_MAX];
    if (::realpath(devicePath.c_str(), resolved)) path = resolved;
    if (path.rfind("/dev/", 0) == 0) path = path.substr(5);
    else if (!path.empty() && path[0] == '/') path = path.substr(1);
    for (char& c : path)
        if (c == '/') c = '_';
    return TheSystemPaths().lockDir + "/LCK.." + path;
}

int ReadLockFilePid(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;
    char text[32] = {};
    ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return 0;
    char* end = nullptr;
    long pid = std::strtol(text, &end, 10);  // leading blanks are skipped
    if (end == text || pid <= 0 || pid > INT_MAX) return 0;
    return static_cast<int>(pid);
}

CLockFile& CLockFile::operator=(CLockFile&& other) noexcept {
    if (this != &other) {
        Release();
        file_ = std::move(other.file_);
        other.file_.clear();
    }
    return *this;
}

CLockFile::Outcome CLockFile::Take(const std::string& devicePath, DeviceHolder* holder) {
    Release();
    const std::string file = LockFileOf(devicePath);
    const int self = static_cast<int>(::getpid());
    // The file is written under a name of its own and then linked to the lock's name, so that a
    // reader never sees a lock file without its process id.
    const std::string temporary =
        TheSystemPaths().lockDir + "/LTMP." + std::to_string(self);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                    0644);
    if (fd < 0) {
        VARNEL_LOG("Lock file %s not written: %s\n", file.c_str(), std::strerror(errno));
        // Without a writable lock directory a lock file of another program is still honoured.
        int pid = ReadLockFilePid(file);
        if (pid != self && ProcessAlive(pid)) {
            if (holder) *holder = HolderOfProcess(pid);
            return Outcome::kHeld;
        }
        return Outcome::kNotWritten;
    }
    const std::string content = StringPrintf("%10d\n", self);
    const bool written = ::write(fd, content.data(), content.size()) ==
                         static_cast<ssize_t>(content.size());
    ::close(fd);
    Outcome outcome = Outcome::kNotWritten;
    // Two rounds: the second after a stale file was removed.
    for (int round = 0; written && round < 2; ++round) {
        if (::link(temporary.c_str(), file.c_str()) == 0) {
            file_ = file;
            outcome = Outcome::kTaken;
            break;
        }
        if (errno != EEXIST) {
            VARNEL_LOG("Lock file %s not written: %s\n", file.c_str(), std::strerror(errno));
            break;
        }
        int pid = ReadLockFilePid(file);
        if (pid == self) {  // left by this process: it is ours already
            file_ = file;
            outcome = Outcome::kTaken;
            break;
        }
        if (ProcessAlive(pid)) {
            if (holder) *holder = HolderOfProcess(pid);
            outcome = Outcome::kHeld;
            break;
        }
        // The flock on the port is already ours, so no other Varnel program is here at the same
        // time; a program that only writes lock files could be, which the link() above decides.
        VARNEL_LOG("Lock file %s is stale (process %d is gone); taken over\n", file.c_str(), pid);
        ::unlink(file.c_str());
    }
    ::unlink(temporary.c_str());
    return outcome;
}

void CLockFile::Release() {
    if (file_.empty()) return;
    // Only a file that still names this process is removed: one that another program took over
    // meanwhile is theirs.
    if (ReadLockFilePid(file_) == static_cast<int>(::getpid())) ::unlink(file_.c_str());
    file_.clear();
}

}  // namespace varnel
