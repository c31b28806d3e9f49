#pragma once
// Runs a program to its end for end-to-end tests: arguments passed as they are (no shell),
// standard input empty (or a pipe carrying the given text), standard output and error collected
// apart, a time-out after which the program is killed.

#include <optional>
#include <string>
#include <vector>

namespace varnel::test {

struct ProgramResult {
    int status = -1;  // exit status; -1 when killed or not started
    std::string out;
    std::string err;
    bool timedOut = false;
};

// `input` (at most a pipe's buffer, 64 KiB) becomes standard input through a pipe; without it
// standard input is /dev/null.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         int timeoutSeconds = 120,
                         const std::optional<std::string>& input = std::nullopt);

}  // namespace varnel::test
