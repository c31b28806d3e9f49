#pragma once
// Runs the varnel-vups program as a child process and learns its pseudo-terminal, for tests,
// benchmarks and demos that need a UPS on a real serial line.

#include <sys/types.h>

#include <string>
#include <vector>

namespace varnel::vups {

class VupsProcess {
public:
    VupsProcess() = default;
    ~VupsProcess() { Stop(); }
    VupsProcess(const VupsProcess&) = delete;
    VupsProcess& operator=(const VupsProcess&) = delete;

    // Starts the program with the arguments and waits (at most 10 s) for the first line of its
    // standard output, the slave path. False with a message.
    bool Start(const std::string& program, const std::vector<std::string>& args,
               std::string& error);
    const std::string& SlavePath() const { return slavePath_; }
    pid_t Pid() const { return pid_; }
    // Ends the program (SIGTERM, then SIGKILL after 5 s) and reaps it; its exit status.
    int Stop();

private:
    pid_t pid_ = -1;
    std::string slavePath_;
};

}  // namespace varnel::vups
