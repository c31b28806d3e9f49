#pragma once
// Runs a program to its end for end-to-end tests: arguments passed as they are (no shell),
// standard input empty, standard output and error collected apart, a time-out after which the
// program is killed.

#include <string>
#include <vector>

namespace varnel::test {

struct ProgramResult {
    int status = -1;  // exit status; -1 when killed or not started
    std::string out;
    std::string err;
    bool timedOut = false;
};

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         int timeoutSeconds = 120);

}  // namespace varnel::test
