/*
 * Spawns a child program with its standard output tied to a pipe, takes the first newline-ended
 * line from that pipe as the slave path, and later ends and reaps the child. Start calls Stop
 * first, so a running child is ended before another starts, and Stop resets pid_ and slavePath_ so
 * the object can be started again.
 */
#include "tools/vups/vups_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

extern char** environ;

namespace varnel::vups {
namespace {

// Monotonic clock, so neither deadline moves when the wall clock is changed.
int64_t NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 5000;

}  // namespace

bool VupsProcess::Start(const std::string& program, const std::vector<std::string>& args,
                        std::string& error) {
    Stop();
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end; dup2 leaves that copy open across
    // exec while the O_CLOEXEC originals close.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The parent's write end is already closed, so read returns 0 once the child exits or closes
    // its output, ending the wait before the deadline.
    if (rc != 0) {
        ::close(pipeFds[0]);
        pid_ = -1;
        error = program + ": " + std::strerror(rc);
        return false;
    }
    std::string line;
    int64_t deadline = NowMs() + kStartTimeoutMs;
    bool done = false;
    while (!done) {
        int64_t left = deadline - NowMs();
        pollfd p{pipeFds[0], POLLIN, 0};
        // A timeout, a poll error or an expired deadline all leave done false.
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char c;
        ssize_t n = ::read(pipeFds[0], &c, 1);
        if (n <= 0) break;
        if (c == '\n')
            done = true;
        else
            line.push_back(c);
    }
    ::close(pipeFds[0]);
    // A child that started but gave no path is ended here.
    if (!done || line.empty()) {
        error = program + ": no pseudo-terminal path on standard output";
        Stop();
        return false;
    }
    slavePath_ = line;
    return true;
}

int VupsProcess::Stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = -1;
    int64_t deadline = NowMs() + kStopTimeoutMs;
    for (;;) {
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        // Stops once the child is reaped; EINTR retries, any other failure gives up.
        if (r == pid_ || (r < 0 && errno != EINTR)) break;
        if (NowMs() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        // Polls every 10 ms until the deadline.
        timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    pid_ = -1;
    slavePath_.clear();
    return status;
}

}  // namespace varnel::vups
