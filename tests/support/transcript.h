#pragma once
// Reads what a virtual UPS (varnel-vups --transcript) has received.

#include <string>
#include <vector>

namespace varnel::test {

// The commands in a transcript file, in order: each line's text after its tab (the line is
// "milliseconds<TAB>command"). Empty when the file does not exist (yet).
std::vector<std::string> TranscriptCommands(const std::string& path);

}  // namespace varnel::test
