#pragma once
// The virtual UPS engine: one value per setting, answers every command of the UPS protocol the
// way a UPS of the given profile does. No transport here: the pseudo-terminal server and the
// in-process connection both feed it command lines.

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tools/vups/vups_profile.h"

namespace varnel::vups {

// A command pattern of the fault options: an exact command, or a prefix ending in "*".
bool MatchesCommand(const std::vector<std::string>& patterns, const std::string& command);

class VirtualUps {
public:
    explicit VirtualUps(VupsProfile profile);

    // The answer to one command line (without its carriage return). "NAK" refuses; every
    // accepted write answers "OK".
    std::string Answer(const std::string& command);

    const VupsProfile& Profile() const { return profile_; }
    // A setting's current value ("" for a key the engine does not know).
    std::string Value(const std::string& key) const;
    // Sets a value as the profile would; false when the UPS would not take it.
    bool SetValue(const std::string& key, const std::string& value);
    // Commands (exact, or prefix with "*") answered "NAK" whatever they are.
    void SetNakCommands(std::vector<std::string> patterns) { nak_ = std::move(patterns); }
    // Fixed answers that replace the UPS's own.
    void SetAnswerOverride(const std::string& command, const std::string& answer) {
        overrides_[command] = answer;
    }
    // Whether the UPS answers the setting's read command / takes its write command, by its own
    // capability words.
    bool CanRead(const std::string& key) const;
    bool CanWrite(const std::string& key) const;
    // Every setting key the engine keeps a value for.
    static std::vector<std::string> SettingKeys();

    // The UPS clock as "%y%w%m%d%H%M%S" (weekday 1 = Monday ... 7 = Sunday).
    std::string ClockText() const;
    // The "Q1" status line: always 46 characters.
    std::string StatusLine() const;
    // Status words "V" ... "V4" composed from the settings.
    std::string StatusWord(const std::string& word) const;

    // Whether bit `bit` of byte `byte` of the UPS's own capability word is set ("NAK": no).
    bool HasBit(const std::string& word, int byte, int bit) const;

private:
    bool Accepts(const std::string& key, const std::string& value) const;
    bool Write(const std::string& key, const std::string& value);
    bool SetClock(const std::string& text);
    void Restore();

    VupsProfile profile_;
    std::map<std::string, std::string> values_;
    std::map<std::string, int> logs_;
    long clockOffset_ = 0;
    std::vector<std::string> nak_;
    std::map<std::string, std::string> overrides_;
    mutable std::map<std::string, std::regex> rules_;
};

}  // namespace varnel::vups
