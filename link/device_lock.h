#pragma once
// One program at a time on a UPS: who holds a port or device, and the lock file that serial
// programs share.
//
// A serial port is taken with flock on its node and with the lock file /run/lock/LCK..<name>
// (the process id as ten ASCII digits and a line feed), which other serial programs write and
// honour instead of flock. A USB device is taken with flock on its hidraw node. When a port or
// device cannot be had, the holder is looked up: the process that holds a lock on the node
// (/proc/locks), else the process named in the lock file.

#include <string>

namespace varnel {

// Where the system keeps what the locks and the device checks read. Tests point these at
// temporary trees; the program uses the real ones.
struct SystemPaths {
    std::string lockDir = "/run/lock";
    std::string procRoot = "/proc";
    std::string sysRoot = "/sys";
};
SystemPaths& TheSystemPaths();

// Sets the paths for the life of a scope and restores the previous ones afterwards.
class ScopedSystemPaths {
public:
    explicit ScopedSystemPaths(SystemPaths paths) : previous_(TheSystemPaths()) {
        TheSystemPaths() = std::move(paths);
    }
    ~ScopedSystemPaths() { TheSystemPaths() = previous_; }
    ScopedSystemPaths(const ScopedSystemPaths&) = delete;
    ScopedSystemPaths& operator=(const ScopedSystemPaths&) = delete;

private:
    SystemPaths previous_;
};

// The first line of a small system file (of its first 256 bytes), without its line end and
// trailing spaces; "" when it cannot be read.
std::string FirstLine(const std::string& path);

// The program that holds a port or device.
struct DeviceHolder {
    std::string program;  // its command name; "" when the system does not tell
    int pid = 0;          // 0 when unknown
    bool ours = false;    // one of Varnel's programs: it lets go when its work is done
    bool Known() const { return pid != 0 || !program.empty(); }
};

// Whether a command name is one of Varnel's programs that take a UPS (the window, varnelctl).
bool IsVarnelProgram(const std::string& program);
// The holder for a process id: its command name from <proc>/<pid>/comm.
DeviceHolder HolderOfProcess(int pid);
// Whether a process exists (it may belong to another user).
bool ProcessAlive(int pid);

// The process that holds a lock on the node at `path` (flock or a record lock), from
// <proc>/locks; pid 0 when none is listed or the node cannot be looked at.
DeviceHolder LockHolderOfNode(const std::string& path);
// Who holds a port or device that could not be had: the holder of a lock on its node, else the
// live process named in its lock file.
DeviceHolder FindDeviceHolder(const std::string& path);

// "varnelctl (process 1234)", "a program with process id 1234", "another program".
std::string DescribeHolder(const DeviceHolder& holder);
// "busy - held by ...", with what to do: wait for a Varnel program, close any other.
std::string DescribeBusy(const DeviceHolder& holder);

// The lock file of a device: <lockDir>/LCK..<name>, the name being the device path after
// /dev/ with "/" written as "_" ("/dev/ttyS0" -> "LCK..ttyS0", "/dev/pts/3" -> "LCK..pts_3"),
// after symbolic links are followed.
std::string LockFileOf(const std::string& devicePath);
// The process id a lock file holds; 0 when it holds none that can be read.
int ReadLockFilePid(const std::string& file);

// The lock file of one serial port, held while the port is in use.
class CLockFile {
public:
    enum class Outcome {
        kTaken,      // the file now holds this process's id
        kHeld,       // a live process holds it; `holder` says which
        kNotWritten  // the lock directory cannot be written: the port is used without a file
    };

    CLockFile() = default;
    ~CLockFile() { Release(); }
    CLockFile(CLockFile&& other) noexcept : file_(std::move(other.file_)) { other.file_.clear(); }
    CLockFile& operator=(CLockFile&& other) noexcept;
    CLockFile(const CLockFile&) = delete;
    CLockFile& operator=(const CLockFile&) = delete;

    // Takes the lock file of the device. A file whose process is gone (or that names none) is
    // stale and taken over; a file naming this process is already ours.
    Outcome Take(const std::string& devicePath, DeviceHolder* holder = nullptr);
    // Removes the file if this object took it.
    void Release();
    bool Held() const { return !file_.empty(); }

private:
    std::string file_;
};

}  // namespace varnel
