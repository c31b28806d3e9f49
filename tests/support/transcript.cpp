/*
 * Turns a transcript file into its commands, one per line.
 */
#include "tests/support/transcript.h"

#include <sstream>

#include "tests/support/log_capture.h"

namespace varnel::test {

std::vector<std::string> TranscriptCommands(const std::string& path) {
    std::vector<std::string> commands;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);)
        commands.push_back(line.substr(line.find('\t') + 1));
    return commands;
}

}  // namespace varnel::test
