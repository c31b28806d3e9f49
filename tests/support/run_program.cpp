/*
 * Starts a program with fork and execv, with its standard output and error on two pipes and its
 * standard input on /dev/null or a third pipe filled before the fork. The parent reads both pipes
 * through poll until each reaches end of file or the deadline passes. On a time-out it kills the
 * child, and in every case it reaps the child with waitpid. A failure to make a pipe returns the
 * default result, with status -1.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace varnel::test {

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         int timeoutSeconds, const std::optional<std::string>& input) {
    ProgramResult result;
    int out[2] = {-1, -1}, err[2] = {-1, -1}, in[2] = {-1, -1};
    if (pipe(out) != 0) return result;
    if (pipe(err) != 0 || (input && pipe(in) != 0)) {
        for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
        return result;
    }
    if (input) {
        // Small texts only: the whole input waits in the pipe before the program starts.
        if (write(in[1], input->data(), input->size()) != static_cast<ssize_t>(input->size()))
            return result;
        close(in[1]);
    }
    pid_t pid = fork();
    if (pid == 0) {
        // Without input the child reads /dev/null, so a program that reads standard input sees end
        // of file at once.
        int stdinFd = input ? in[0] : open("/dev/null", O_RDONLY);
        dup2(stdinFd, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails, and the parent then reports 127 as the exit status.
        _exit(127);
    }
    // The parent must close its copies of the write ends, or the reads below would never see end
    // of file after the child exits.
    close(out[1]);
    close(err[1]);
    if (input) close(in[0]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    // Counts the pipes not yet at end of file; pid > 0 keeps a failed fork (-1) out of the loop.
    int open = 2;
    while (open > 0 && pid > 0) {
        // The time left is recomputed each round, so timeoutSeconds bounds the whole run rather
        // than each poll.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left)) < 0) break;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP counts too, so a hung-up pipe is read once more and its zero-byte read
            // closes it.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
            } else {
                // A read of 0 or -1 closes that pipe and sets its fd to -1, which later rounds
                // skip.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    // A status is set only for a normal exit without a time-out; a killed or signalled child keeps
    // -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && !result.timedOut)
        result.status = WEXITSTATUS(status);
    return result;
}

}  // namespace varnel::test
