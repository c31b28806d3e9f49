#pragma once
// What a virtual UPS is: its model name and firmware, its capability words, how its status
// words encode a few settings, and the initial value of every setting. Built-in profiles cover
// the model families the program treats specially; profile files describe any other UPS.

#include <map>
#include <string>
#include <vector>

namespace varnel::vups {

struct VupsProfile {
    std::string name;         // built-in name, or the file it came from
    std::string description;  // one line for --list-profiles
    std::string model;        // answer to "Si ?"; "NAK" refuses
    std::string firmware;     // answer to "FWV"; "NAK" refuses
    // "CF", "CF2" ... "CF6", "CFD": the answer, or "NAK". A word left out is refused.
    std::map<std::string, std::string> words;
    // Setting key -> initial value (protocol text). Keys left out take the engine's default.
    std::map<std::string, std::string> values;
    // Setting key -> regular expression of the values the UPS takes; replaces the default rule.
    std::map<std::string, std::string> allowed;
    // The output voltages that "V3" byte 2 bits 2..1 code as 00, 01, 10, 11.
    std::vector<std::string> v3Voltages{"100", "110", "115", "120"};
    bool pswsdInverted = false;  // "V4" byte 1 bit 7 is set when PSWSD is 0
    bool outputTenths = false;   // OUT holds tenths of a volt ("245" is 24.5 V)
    double inputVoltage = 100.0;
    double frequency = 60.0;
    long clockOffsetSeconds = 0;  // the UPS clock against the host's at start
    // "UAS", "UOS", "DIC" -> records present at start (at most 10 each).
    std::map<std::string, int> logRecords;
};

// The built-in profiles, in the order --list-profiles shows them.
const std::vector<VupsProfile>& BuiltInProfiles();
// A built-in profile by name; false when there is none.
bool FindBuiltInProfile(const std::string& name, VupsProfile& profile);

// Reads a profile file (format in ProfileFormatHelp()). False with a message naming the line.
bool LoadProfileFile(const std::string& path, VupsProfile& profile, std::string& error);
// Parses profile text; `origin` names it in messages.
bool ParseProfile(const std::string& text, const std::string& origin, VupsProfile& profile,
                  std::string& error);

// The description of the profile file format, for --help.
std::string ProfileFormatHelp();
// A readable summary of a profile: model, firmware, words, what it supports.
std::string DescribeProfile(const VupsProfile& profile);

}  // namespace varnel::vups
