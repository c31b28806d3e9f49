/*
 * Takes a transcript's commands, then replays them on an in-process virtual UPS of the same
 * profile to price their answers in line time.
 */
#include "bench/line_limit.h"

#include <fstream>

#include "base/text.h"
#include "tools/vups/virtual_ups.h"

namespace varnel::bench {

namespace {
constexpr double kBitsPerByte = 10;
}

std::vector<std::string> CommandsSince(const std::string& transcript, size_t from) {
    std::ifstream in(transcript);
    std::vector<std::string> commands;
    size_t line = 0;
    for (std::string text; std::getline(in, text); ++line)
        if (line >= from) commands.push_back(text.substr(text.find('\t') + 1));
    return commands;
}

double LineSeconds(const vups::VupsProfile& profile, const std::vector<std::string>& commands) {
    vups::VirtualUps ups(profile);
    double bytes = 0;
    for (const auto& command : commands) bytes += Utf8ToCp932(ups.Answer(command)).size() + 1;
    // Example: a 9-byte answer plus its carriage return is 10 bytes, so 100 bits, and 100 / 2400 ≈
    // 0.042 s.
    return bytes * kBitsPerByte / kBaud;
}

}  // namespace varnel::bench
