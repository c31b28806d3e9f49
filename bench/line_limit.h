// What a read against varnel-vups costs on the line: the commands its transcript recorded and
// the time their answers need at 2400 baud (the bytes of every answer, carriage return
// included, at 10 bits a byte; on a pseudo-terminal the command itself costs no line time).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/vups/vups_profile.h"

namespace varnel::bench {

constexpr double kBaud = 2400;

// The commands of a varnel-vups transcript from line `from` on.
std::vector<std::string> CommandsSince(const std::string& transcript, size_t from);

// Seconds the answers to these commands take on the line, from a UPS of the same profile.
double LineSeconds(const vups::VupsProfile& profile, const std::vector<std::string>& commands);

}  // namespace varnel::bench
