/*
 * Builds the built-in UPS profiles and reads profile text into VupsProfile values, along with help
 * and description text for them. ParseProfile reads KEY = VALUE lines, may start from a built-in
 * through "base", and checks capability words, options and value rules as it goes. It then builds
 * a VirtualUps from the result and writes every initial value through SetValue, so a profile is
 * accepted only when its own UPS takes each starting value. DescribeProfile likewise builds a
 * VirtualUps and sorts the setting keys by its CanRead and CanWrite answers.
 */
#include "tools/vups/vups_profile.h"

#include <cstdlib>
#include <regex>
#include <sstream>

#include "base/file_io.h"
#include "base/text.h"
#include "tools/vups/virtual_ups.h"

namespace varnel::vups {
namespace {

using Words = std::map<std::string, std::string>;
using Values = std::map<std::string, std::string>;

// Fills only the fields that every built-in has; extras such as allowed or logRecords are set
// afterwards on list.back().
VupsProfile Make(const char* name, const char* description, const char* model, const char* firmware,
                 Words words, Values values) {
    VupsProfile p;
    p.name = name;
    p.description = description;
    p.model = model;
    p.firmware = firmware;
    p.words = std::move(words);
    p.values = std::move(values);
    return p;
}

// In each entry the words map holds the capability answers for CF ... CFD (a word "NAK" is
// answered as a refusal), and the values map holds initial settings in the form the protocol
// writes them.
std::vector<VupsProfile> MakeBuiltIns() {
    std::vector<VupsProfile> list;

    // clang-format off
    list.push_back(Make("generic",
        "a model no family row matches: alarm, self tests, auto reboot, cold start, backup time, "
        "reboot delay, BS signal, clock, 100-120 V output from V3; refuses CF4 and later",
        "VX1000", "V:1.00",
        {{"CF",  "01000000 01111011 00000110 00000100 *01"},
         {"CF2", "00000000 00000100 00111110 01000100 *01"},
         {"CF3", "10110010 00000011 00110110 00000000 *01"},
         {"CF4", "NAK"}, {"CF5", "NAK"}, {"CF6", "NAK"},
         {"CFD", "00000000 00001111 00000000 00010000 *01"}},
        {{"BUT", ":120"}, {"RBD", "030"}, {"DBS", "0060"}, {"BST", "05"}, {"OUT", "100"},
         {"BRRBRW", "20230401"}}));
    // allowed maps a setting key to a regular expression of the values the UPS takes; for OUT it
    // is the four alternatives 100, 110, 115 and 120.
    list.back().allowed = {{"OUT", "100|110|115|120"}};

    list.push_back(Make("zc-dk-old",
        "ZC-DK family with old firmware M:1.04: the program fixes CF4/CF5 for it, so besides "
        "the basic settings only DC start, the outlet delays and the BU delay remain",
        "ZC1500DK", "M:1.04",
        {{"CF",  "01000000 01111011 00000110 00000100 *01"},
         {"CF2", "00110000 00000100 00111110 01000100 *01"},
         {"CF3", "10110010 00000011 11110110 11111101 *01"},
         {"CF4", "00000000 00000000 00000000 00110000 *02"},
         {"CF5", "NAK"}, {"CF6", "NAK"},
         {"CFD", "00000000 00001111 00000000 00011000 *06"}},
        {{"BUT", "0010"}, {"RBD", "010"}, {"OUT", "100"}, {"DCStart", "1"}, {"OAD", "00"},
         {"OBD", ":5"}, {"OCD", ".2"}, {"OFA", "01"}, {"OFB", "00"}, {"OFC", "00"}}));
    list.back().allowed = {{"OUT", "100|110|115|120"}};

    list.push_back(Make("zc-dk",
        "ZC-DK family with new firmware M:1.10: adds sensitivity, reboot level, remote logic, "
        "contact logic, DC start, frequency range (normal/wide), counters, ECO, dates, battery "
        "warning, logs (UAS, DIC), battery life counter; output 100-120 V from V3",
        "ZC1500DK", "M:1.10",
        {{"CF",  "01000000 01111011 00000110 00000100 *01"},
         {"CF2", "00110000 00000100 10111110 01000100 *01"},
         {"CF3", "10110010 01100011 11110110 11111101 *01"},
         {"CF4", "11110000 10100000 00110000 11111111 *02"},
         {"CF5", "10001111 10011100 10000000 00000110 *02"},
         {"CF6", "NAK"},
         {"CFD", "00000000 00001111 00000000 00011000 *06"}},
        {{"BUT", ":300"}, {"SS", "2"}, {"RBD", "030"}, {"RBV", "050"}, {"DCStart", "1"},
         {"RMTS", "10"}, {"LDC", "0100"}, {"OUT", "100"}, {"FS", "1"}, {"BLD", "030"},
         {"UIRUIW", "20220301"}, {"BRRBRW", "20230401"}, {"OAD", "00"}, {"OBD", "05"},
         {"OCD", "10"}, {"OFA", ":5"}, {"OFB", ".3"}, {"OFC", "02"},
         {"BLACRBLACW", "000512"}}));
    list.back().allowed = {{"OUT", "100|110|115|120"}};
    list.back().logRecords = {{"UAS", 2}, {"UOS", 0}, {"DIC", 3}};

    list.push_back(Make("gd-jp",
        "GD-JP family: sensitivity (normal/low) and output (100/115 V) switched by VA/VB and "
        "VL/VH and read from V; cold start not readable (V3SupportInfo is fixed to 0)",
        "GD1000JP", "M:2.00",
        {{"CF",  "01000000 01111011 00000110 01111100 *01"},
         {"CF2", "00000000 00000100 00111000 00000100 *01"},
         {"CF3", "10110010 00000011 00110110 00000000 *01"},
         {"CF4", "NAK"}, {"CF5", "NAK"}, {"CF6", "NAK"},
         {"CFD", "00000000 00001010 00000000 00000000 *01"}},
        {{"SS", "1"}, {"OUT", "100"}, {"BUT", "0005"}, {"RBD", "000"}}));
    // This family takes SS only as 1 or 2 and OUT only as 100 or 115.
    list.back().allowed = {{"SS", "[1-2]"}, {"OUT", "100|115"}};

    list.push_back(Make("t3qe",
        "T3QE family (decimal output voltage 24.0-26.4 V read by \"Out ?\", backup time of at "
        "least 10 s, power switch mode read inverted from V4): every setting, CF6 included",
        "T3QE-48K48K1000YG", "M:2.10",
        {{"CF",  "01000000 01111011 00000110 00000100 *01"},
         {"CF2", "00110000 00000100 10111110 01000100 *01"},
         {"CF3", "10110010 01100011 11110110 11111101 *01"},
         {"CF4", "11110110 10100000 00110000 11111111 *02"},
         {"CF5", "10011111 11111100 10111111 11100111 *02"},
         {"CF6", "00011011 11000000 00000000 00000000 *01"},
         {"CFD", "00000000 00000000 00000010 00011000 *02"}},
        {{"OUT", "245"}, {"BUT", ":060"}, {"PSWSD", "1"}, {"MLT", "02"}, {"PLG", "30"},
         {"LS", "1"}, {"LAO", "1"}, {"TSS", "2"}, {"BATTERY_UNIT2", "02"},
         {"MemRMemW", "Rack 4, row B"}, {"BLACRBLACW", "001024"}}));
    // With outputTenths set, OUT "245" stands for 24.5 V, so 240 ... 264 covers 24.0 ... 26.4 V.
    // The BUT rule admits ":" followed by 010 ... 999, or any four digits.
    list.back().allowed = {{"OUT", "24[0-9]|25[0-9]|26[0-4]"},
                           {"BUT", ":0[1-9][0-9]|:[1-9][0-9][0-9]|[0-9]{4}"}};
    // The help text places PSWSD at V4 byte 1 bit 7, shown inverted when this flag is set.
    list.back().pswsdInverted = true;
    list.back().outputTenths = true;
    // Records present in each log at start; a profile file may set 0 to 10 of them.
    list.back().logRecords = {{"UAS", 1}, {"UOS", 4}, {"DIC", 10}};

    list.push_back(Make("kt-pm",
        "KT-PM/PMM family (KT70PM): sensitivity normal/high only, frequency range normal/wide, "
        "output 100-120 V read by \"Out ?\", momentary loss time, plug, transfer sensitivity, "
        "counters, ECO, status text for \"TRS\"",
        "KT70PM", "M:1.20",
        {{"CF",  "01000000 01111011 00000110 00000100 *01"},
         {"CF2", "00000000 00000100 00111110 01000100 *01"},
         {"CF3", "10110010 00000011 00110110 00000001 *01"},
         {"CF4", "11110110 00000000 00000000 00111001 *02"},
         {"CF5", "10011110 01111000 10000011 00000010 *02"},
         {"CF6", "NAK"},
         {"CFD", "00000000 00001111 00000000 00010000 *02"}},
        {{"SS", "3"}, {"OUT", "100"}, {"PLG", "15"}, {"MLT", "01"}, {"BLD", "040"}}));
    // "[13]" admits only 1 and 3 for SS.
    list.back().allowed = {{"SS", "[13]"}, {"OUT", "100|110|115|120"}};

    list.push_back(Make("zc-4dk",
        "ZC-4DK family: 200-240 V output from V3, outlet A on-delay not writable, momentary "
        "loss time; LCD, memo, logs, additional batteries, output signals and BMS (CF6)",
        "ZC3004DK", "M:1.30",
        {{"CF",  "01000000 01111011 00000110 00000100 *01"},
         {"CF2", "00110000 00000100 10111110 01000100 *01"},
         {"CF3", "10110010 01100011 11110110 01111101 *01"},
         {"CF4", "11110110 10100000 00110000 11111111 *02"},
         {"CF5", "10001111 11111100 10111111 11100111 *02"},
         {"CF6", "00011011 11000000 00000000 00000000 *01"},
         {"CFD", "00000000 00000000 10111000 00011000 *06"}},
        {{"OUT", "230"}, {"FS", "0"}, {"PLG", "20"}, {"BATTERY_UNIT2", "01"},
         {"DRY_SIGNAL1", "1"}, {"DRY_SIGNAL2", "2"}, {"DRY_SIGNAL3", "4"},
         {"MemRMemW", "Server room A"}, {"LS", "1"}, {"BLACRBLACW", "000200"}}));
    list.back().allowed = {{"OUT", "200|220|230|240"}};
    // The output voltages that V3 byte 2 bits 2..1 code as 00, 01, 10 and 11, in that order.
    list.back().v3Voltages = {"200", "220", "230", "240"};
    // Input voltage and frequency appear in the "Q1" status line.
    list.back().inputVoltage = 230.0;
    list.back().frequency = 50.0;
    list.back().logRecords = {{"UAS", 0}, {"UOS", 1}, {"DIC", 2}};
    // clang-format on
    return list;
}

// Strips blanks, tabs and carriage returns from both ends, so files with CRLF endings parse; an
// all-blank line gives "".
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A linear search over VirtualUps::SettingKeys, so only keys the engine keeps values for count.
bool IsSettingKey(const std::string& key) {
    for (const auto& k : VirtualUps::SettingKeys())
        if (k == key) return true;
    return false;
}

bool IsWordKey(const std::string& key) {
    return key == "CF" || key == "CF2" || key == "CF3" || key == "CF4" || key == "CF5" ||
           key == "CF6" || key == "CFD";
}

// A capability answer: four groups of eight 0/1, a blank, "*" and two digits; or "NAK".
bool IsWordAnswer(const std::string& text) {
    // Built once; regex_match must cover the whole text, so "01000000 01111011 00000110 00000100
    // *01" matches, but the same text followed by a blank does not.
    static const std::regex kWord("([01]{8} ){4}\\*[0-9]{2}");
    return text == "NAK" || std::regex_match(text, kWord);
}

// Succeeds only when strtod consumes all of the text, so "230V" fails. The empty check is needed
// because on "" the end pointer already sits at the terminator.
bool ReadNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

// Base 10 with the same whole-text rule: "30" passes, while "3.5" and "" fail.
bool ReadInt(const std::string& text, long& out) {
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0';
}

}  // namespace

// A function-local static: the list is built once, on the first call, and is shared by every later
// caller.
const std::vector<VupsProfile>& BuiltInProfiles() {
    static const std::vector<VupsProfile> list = MakeBuiltIns();
    return list;
}

// Copies the first profile with that name; on no match, profile is left unchanged.
bool FindBuiltInProfile(const std::string& name, VupsProfile& profile) {
    for (const auto& p : BuiltInProfiles()) {
        if (p.name == name) {
            profile = p;
            return true;
        }
    }
    return false;
}

// profile is written only on success; on failure, error reads "origin:line: message".
bool ParseProfile(const std::string& text, const std::string& origin, VupsProfile& profile,
                  std::string& error) {
    VupsProfile p;
    // The name is the origin, and it stays so even after "base".
    p.name = origin;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        // `what` may quote the file's own text: shown visibly, it cannot act on the terminal.
        error = origin + ":" + std::to_string(number) + ": " + VisibleText(what);
        return false;
    };
    // Lines are applied in file order. Because "base" replaces the whole profile, anything set
    // before it, such as a model, is lost.
    while (std::getline(in, line)) {
        ++number;
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        // The split is at the first '=', so a value may itself contain '='.
        if (eq == std::string::npos) return fail("expected KEY = VALUE");
        std::string key = Trim(t.substr(0, eq));
        std::string value = Trim(t.substr(eq + 1));
        if (key == "base") {
            if (!FindBuiltInProfile(value, p)) return fail("no built-in profile '" + value + "'");
            p.name = origin;
        } else if (key == "description") {
            p.description = value;
        } else if (key == "model") {
            p.model = value;
        } else if (key == "firmware") {
            p.firmware = value;
        } else if (IsWordKey(key)) {
            if (!IsWordAnswer(value))
                return fail(key + " must be NAK or four groups of 8 bits and *NN");
            p.words[key] = value;
        } else if (key == "v3-voltages") {
            std::vector<std::string> v;
            std::stringstream list(value);
            // Splits at commas and trims each item, so "100, 110,115,120" gives four voltages;
            // empty items count toward the four.
            for (std::string item; std::getline(list, item, ',');) v.push_back(Trim(item));
            if (v.size() != 4) return fail("v3-voltages needs four voltages");
            p.v3Voltages = v;
        } else if (key == "pswsd-status") {
            if (value != "direct" && value != "inverted")
                return fail("pswsd-status is direct or inverted");
            p.pswsdInverted = value == "inverted";
        } else if (key == "output-tenths") {
            if (value != "yes" && value != "no") return fail("output-tenths is yes or no");
            p.outputTenths = value == "yes";
        } else if (key == "input-voltage" || key == "frequency") {
            // This local shadows the line counter, but fail captured the outer one, so its message
            // still names the line.
            double number = 0;
            if (!ReadNumber(value, number)) return fail(key + " needs a number");
            (key == "input-voltage" ? p.inputVoltage : p.frequency) = number;
        } else if (key == "clock-offset") {
            long seconds = 0;
            if (!ReadInt(value, seconds)) return fail("clock-offset needs whole seconds");
            p.clockOffsetSeconds = seconds;
        } else if (key.compare(0, 4, "log.") == 0) {
            std::string prefix = key.substr(4);
            long count = 0;
            if (prefix != "UAS" && prefix != "UOS" && prefix != "DIC")
                return fail("logs are log.UAS, log.UOS and log.DIC");
            // Rejects text that is not a whole integer and any count outside 0 ... 10, so "11" and
            // "-1" both fail.
            if (!ReadInt(value, count) || count < 0 || count > 10)
                return fail(key + " needs a count from 0 to 10");
            p.logRecords[prefix] = static_cast<int>(count);
        } else if (key.compare(0, 6, "allow.") == 0) {
            std::string setting = key.substr(6);
            if (!IsSettingKey(setting)) return fail("unknown setting '" + setting + "'");
            // The pattern is compiled here only to reject a malformed one early; the stored text
            // is what the profile keeps.
            try {
                std::regex check(value, std::regex::ECMAScript);
            } catch (const std::regex_error&) {
                return fail("not a regular expression: " + value);
            }
            p.allowed[setting] = value;
        } else if (IsSettingKey(key)) {
            p.values[key] = value;
        } else {
            return fail("unknown key '" + key + "'");
        }
    }
    number = 0;
    if (p.model.empty()) return fail("the profile has no model");
    // The check runs once all allow rules are known, so a rule given after its value still
    // applies. Values are written in the map's key order, and any value SetValue refuses rejects
    // the whole profile.
    VirtualUps check(p);
    for (const auto& [key, value] : p.values) {
        if (!check.SetValue(key, value))
            return fail("the initial value '" + value + "' of " + key +
                        " is not one the UPS takes");
    }
    profile = p;
    return true;
}

// The path doubles as the origin, so parse errors name the file and its line.
bool LoadProfileFile(const std::string& path, VupsProfile& profile, std::string& error) {
    // A profile is a page of text; the bound ends an endless input such as /dev/zero.
    constexpr size_t kMaxProfileBytes = 64 * 1024;
    std::string text;
    FileResult read = ReadWholeFile(path, {kMaxProfileBytes, 30000}, text);
    if (!read.Ok()) {
        error = path + ": cannot read the profile file: " + DescribeFileProblem(read);
        return false;
    }
    return ParseProfile(text, path, profile, error);
}

std::string ProfileFormatHelp() {
    std::string help =
        R"(Profile files: one "KEY = VALUE" per line; lines starting with "#" are comments.
  base = NAME            start from a built-in profile (then change what follows)
  description = TEXT     one line for --list-profiles
  model = TEXT           answer to "Si ?" (required; NAK refuses)
  firmware = TEXT        answer to "FWV" (NAK refuses)
  CF = BITS | NAK        likewise CF2 ... CF6 and CFD; BITS is four groups of eight 0/1,
                         a blank, "*" and two digits: "01000000 01111011 00000110 00000100 *01".
                         A word not given is refused.
  v3-voltages = A,B,C,D  output voltages that V3 byte 2 bits 2..1 code as 00, 01, 10, 11
                         (default 100,110,115,120)
  pswsd-status = direct|inverted   how V4 byte 1 bit 7 shows PSWSD (default direct)
  output-tenths = yes|no OUT holds tenths of a volt, as the decimal models do (default no)
  input-voltage = V      frequency = HZ       shown in the "Q1" status line
  clock-offset = S       the UPS clock against the host's at start, in seconds
  log.UAS = N            records in a log at start (0-10); also log.UOS, log.DIC
  allow.KEY = REGEX      values the UPS takes for a setting (replaces the default rule)
  KEY = VALUE            initial value of a setting, as the protocol writes it; KEY is one of
                         the setting keys:
)";
    // Each key line starts with 24 blanks. A key goes on the current line only while the line
    // stays within 96 characters, counting the blank before the key; otherwise the line is flushed
    // first. The last line is always added.
    std::string line = "                        ";
    for (const auto& key : VirtualUps::SettingKeys()) {
        if (line.size() + key.size() + 1 > 96) {
            help += line + "\n";
            line = "                        ";
        }
        line += " " + key;
    }
    return help + line + "\n";
}

std::string DescribeProfile(const VupsProfile& profile) {
    VirtualUps ups(profile);
    std::ostringstream out;
    out << profile.name << ": " << profile.model << ", firmware " << profile.firmware << "\n";
    if (!profile.description.empty()) out << "  " << profile.description << "\n";
    for (const char* w : {"CF", "CF2", "CF3", "CF4", "CF5", "CF6", "CFD"}) {
        auto it = profile.words.find(w);
        // Pads each word name to four columns ("CF" gets two blanks, "CFD" one). A word missing
        // from the profile shows as NAK, as the UPS refuses it.
        out << "  " << w << std::string(4 - std::string(w).size(), ' ')
            << (it == profile.words.end() ? "NAK" : it->second) << "\n";
    }
    std::string rw, ro, wo;
    for (const auto& key : VirtualUps::SettingKeys()) {
        bool r = ups.CanRead(key), w = ups.CanWrite(key);
        // Read and write goes to rw, read only to ro, write only to wo. The neither case also
        // picks rw, but the next line skips it.
        std::string& list = r && w ? rw : r ? ro : w ? wo : rw;
        if (!r && !w) continue;
        list += (list.empty() ? "" : " ") + key;
    }
    out << "  read/write: " << (rw.empty() ? "-" : rw) << "\n";
    if (!ro.empty()) out << "  read only: " << ro << "\n";
    if (!wo.empty()) out << "  write only: " << wo << "\n";
    // The clock flag comes from CF3 byte 3 bit 1 and restore from CF3 byte 1 bit 1. Logs count as
    // present unless this UPS answers "UAS0" with NAK.
    out << "  clock: " << (ups.HasBit("CF3", 3, 1) ? "yes" : "no")
        << ", logs: " << (ups.Answer("UAS0") == "NAK" ? "no" : "yes")
        << ", restore (D): " << (ups.HasBit("CF3", 1, 1) ? "yes" : "no") << "\n";
    return out.str();
}

}  // namespace varnel::vups
