/*
 * Simulates the UPS's command interpreter: every setting is held as a string in values_, filled
 * from the table of defaults below and overlaid with the profile's values, and Answer turns one
 * command line into its answer text. Whether a command is answered or refused with "NAK" depends
 * on capability bits taken from the profile's CF words, through tables that tie each read, write
 * and fixed-value command to the bits it needs. A write must also match the setting's pattern,
 * which the profile may replace. Dates and clock settings are also checked against the real
 * calendar. "D" calls Restore again, which resets the settings but keeps the log counts and the
 * clock offset.
 */
#include "tools/vups/virtual_ups.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "base/clock.h"

namespace varnel::vups {
namespace {

// One capability bit: (byte b, bit n) of a word is the character at 9b - n - 2.
struct Bit {
    const char* word;
    // Counted from 1: byte 1, bit 7 is character 0 and byte 4, bit 0 is character 34, the same
    // layout StatusBits builds.
    int byte;
    int bit;
};
using Terms = std::vector<Bit>;

constexpr const char* kOutletRule = "^[:][1-9]|[.][2-9]|[0-2][0-9]|[3][0]$";
// Only the shape of a date; Write also checks with IsCalendarDate that the day exists.
constexpr const char* kDateRule = "^([0-9]{4})(0[1-9]|1[012])(0[1-9]|[12][0-9]|3[01])$";

// Every setting the UPS keeps: its default initial value and the values it takes.
struct SettingRow {
    const char* key;
    const char* initial;
    // An ECMAScript pattern that the whole value must match, unless the profile's `allowed` map
    // gives one of its own for this key.
    const char* rule;
    // SetValue (the --set path) checks this instead of `rule`; commands from the line still need
    // `rule`.
    const char* initialRule;  // when the initial value may be more than a write can set
};

// Each key appears once; a key missing here is unknown to SetValue and Accepts, and Restore drops
// profile values under it.
const SettingRow kSettings[] = {
    // clang-format off
    {"BsBa",          "0",        "[0-1]", nullptr},
    {"BfBn",          "0",        "[0-1]", nullptr},
    {"SS",            "1",        "[1-3]", nullptr},
    {"CSfCSn",        "1",        "[0-1]", nullptr},
    {"BUT",           "0000",     ":[0-9]{3}|[0-9]{4}", nullptr},
    {"FfFn",          "1",        "[0-1]", nullptr},
    {"ACAR",          "1",        "[0-1]", nullptr},
    {"RBD",           "000",      "[0-9][0-9][0-9]", nullptr},
    {"RBV",           "000",      "0[0-9]{2}|100", nullptr},
    {"DCStart",       "0",        "[0-1]", nullptr},
    {"AfAn",          "1",        "[0-1]", nullptr},
    {"AMaAMb",        "0",        "[0-1]", nullptr},
    {"DBS",           "0030",     "[0-8][0-9]{3}|9000|9999", nullptr},
    {"DBU",           "005",      "0.[1-9]|0[0-9]{2}|1[0-7][0-9]|180", nullptr},
    {"BSM",           "0",        "[0-1]", nullptr},
    {"BST",           "00",       "00|01|05|10|15|20|25|30", nullptr},
    {"RMTS",          "00",       "00|10|11", nullptr},
    {"LDC",           "0000",     "[0-1]{4}", nullptr},
    {"OAD",           "00",       kOutletRule, nullptr},
    {"OBD",           "00",       kOutletRule, nullptr},
    {"OCD",           "00",       kOutletRule, nullptr},
    {"OFA",           "00",       kOutletRule, nullptr},
    {"OFB",           "00",       kOutletRule, nullptr},
    {"OFC",           "00",       kOutletRule, nullptr},
    {"OUT",           "100",      "024|100|110|115|120|200|208|220|230|240|"
                                  "24[1-9]|25[0-9]|26[0-4]", nullptr},
    {"FS",            "0",        "[0-3]", nullptr},
    {"ECO",           "0",        "[0-1]", nullptr},
    {"PLG",           "15",       "15|20|30|99", nullptr},
    {"TSS",           "1",        "[1-2]", nullptr},
    {"MLT",           "00",       "0[0-9]", nullptr},
    {"PSWSD",         "0",        "[0-1]", nullptr},
    {"BLC",           "0",        "[0-1]", nullptr},
    {"ULC",           "0",        "[0-1]", nullptr},
    {"BLD",           "030",      "0[0-9]{2}|100", nullptr},
    {"UIRUIW",        "20240115", kDateRule, nullptr},
    {"BRRBRW",        "20240115", kDateRule, nullptr},
    {"BATTERY_UNIT2", "00",       "[0-9][0-9]", nullptr},
    {"DRY_SIGNAL1",   "1",        "[1-4]", nullptr},
    {"DRY_SIGNAL2",   "2",        "[1-4]", nullptr},
    {"DRY_SIGNAL3",   "3",        "[1-4]", nullptr},
    {"LS",            "0",        "[0-1]", nullptr},
    {"LAO",           "0",        "[0-2]", nullptr},
    {"MemRMemW",      "",         "[\\x20-z]{0,20}", nullptr},
    // The battery life counter counts by itself; a write can only reset it.
    {"BLACRBLACW",    "000000",   "[0]{6}", "[0-9]{6}"},
    {"BMS",           "0",        "[0-1]", nullptr},
    // clang-format on
};

// Linear search; nullptr for a key the UPS does not keep.
const SettingRow* FindSetting(const std::string& key) {
    for (const auto& row : kSettings)
        if (key == row.key) return &row;
    return nullptr;
}

// How a read command shows its setting.
enum class Form { kPlain, kDcStart, kRmts, kMemo };

struct ReadRow {
    const char* command;
    const char* key;
    Form form;
    // Every listed bit must be set (HasAll) for the command to be answered; otherwise it gets
    // "NAK".
    Terms terms;
};

// Read commands that answer one setting, with the capability bits that must be set.
using enum Form;
// Matched by exact text before any write, so "Ss ?" reads while "SS2" falls through to the prefix
// writes.
const ReadRow kReads[] = {
    // clang-format off
    {"Ss ?",      "SS",            kPlain,   {{"CF3",4,0},{"CF4",1,4}}},
    {"But ?",     "BUT",           kPlain,   {{"CF2",4,2}}},
    {"Rbd ?",     "RBD",           kPlain,   {{"CF3",1,4}}},
    {"Rbv ?",     "RBV",           kPlain,   {{"CF3",4,0},{"CF4",1,6}}},
    {"Dcstart ?", "DCStart",       kDcStart, {{"CF3",4,0},{"CF4",4,4}}},
    {"Dbs ?",     "DBS",           kPlain,   {{"CF3",2,0}}},
    {"Dbu ?",     "DBU",           kPlain,   {{"CF3",3,6}}},
    {"Bst ?",     "BST",           kPlain,   {{"CF3",1,7}}},
    {"RMTS ?",    "RMTS",          kRmts,    {{"CF3",4,0},{"CF4",3,4}}},
    {"LDC ?",     "LDC",           kPlain,   {{"CF3",4,0},{"CF4",4,6}}},
    {"Out ?",     "OUT",           kPlain,   {{"CF3",4,0},{"CF4",4,0},{"CF5",1,4}}},
    {"Fs ?",      "FS",            kPlain,   {{"CF3",4,0},{"CF4",4,0},{"CF5",1,1}}},
    {"Plg ?",     "PLG",           kPlain,   {{"CF3",4,0},{"CF4",4,0},{"CF5",2,5}}},
    {"Tss ?",     "TSS",           kPlain,   {{"CF3",4,0},{"CF4",4,0},{"CF5",3,0}}},
    {"Mlt ?",     "MLT",           kPlain,   {{"CF3",4,0},{"CF4",1,1}}},
    {"Bld ?",     "BLD",           kPlain,   {{"CF3",4,0},{"CF4",4,0},{"CF5",2,3}}},
    {"UIR",       "UIRUIW",        kPlain,   {{"CF3",4,0},{"CF4",4,0},{"CF5",1,0}}},
    {"BRR",       "BRRBRW",        kPlain,   {{"CF",2,0}}},
    {"Sne ?",     "BATTERY_UNIT2", kPlain,   {{"CF3",4,0},{"CF4",4,0},{"CF5",4,0},{"CF6",1,3}}},
    {"BTUN",      "BATTERY_UNIT2", kPlain,   {{"CF2",3,6}}},
    {"Drs1 ?",    "DRY_SIGNAL1",   kPlain,   {{"CF3",4,0},{"CF4",4,0},{"CF5",4,0},{"CF6",1,0}}},
    {"Drs2 ?",    "DRY_SIGNAL2",   kPlain,   {{"CF3",4,0},{"CF4",4,0},{"CF5",4,0},{"CF6",1,0}}},
    {"Drs3 ?",    "DRY_SIGNAL3",   kPlain,   {{"CF3",4,0},{"CF4",4,0},{"CF5",4,0},{"CF6",1,0}}},
    {"LS ?",      "LS",            kPlain,   {{"CF3",4,0},{"CF4",4,0},{"CF5",3,4}}},
    {"LAO ?",     "LAO",           kPlain,   {{"CF3",4,0},{"CF4",4,0},{"CF5",3,2}}},
    {"MemR",      "MemRMemW",      kMemo,    {{"CF3",4,0},{"CF4",4,0},{"CF5",4,7}}},
    {"YBR",       "BLACRBLACW",    kPlain,   {{"CF3",4,0},{"CF4",4,2}}},
    {"Bms ?",     "BMS",           kPlain,   {{"CF3",4,0},{"CF4",4,0},{"CF5",4,0},{"CF6",2,6}}},
    // clang-format on
};

// Settings read from the status words rather than by their own command; the bits say when the
// program reads them that way (used only by CanRead).
struct StatusReadRow {
    const char* key;
    Terms terms;
};
// A key may appear in several rows (OUT does twice); CanRead accepts it when the bits of any one
// of its rows are all set.
const StatusReadRow kStatusReads[] = {
    {"BsBa", {{"CF2", 2, 2}}},
    {"BfBn", {{"CF", 1, 6}}},
    {"CSfCSn", {{"CF2", 2, 2}}},
    {"FfFn", {{"CF2", 2, 2}, {"CF3", 3, 4}}},
    {"ACAR", {{"CF", 1, 6}}},
    {"AfAn", {{"CF", 4, 2}}},
    {"AMaAMb", {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 4, 1}}},
    {"BSM", {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 4, 1}}},
    {"ECO", {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 4, 1}}},
    {"PSWSD", {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 4, 1}}},
    {"BLC", {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 4, 1}}},
    {"ULC", {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 4, 1}}},
    {"OUT", {{"CF2", 2, 2}}},
    // Models with the V switches (VA/VB, VL/VH) show sensitivity and output voltage in "V".
    {"SS", {{"CF", 1, 6}, {"CF", 4, 5}, {"CF", 4, 6}}},
    {"OUT", {{"CF", 1, 6}, {"CF", 4, 3}, {"CF", 4, 4}}},
    {"OAD", {{"CF3", 4, 6}}},
    {"OBD", {{"CF3", 4, 6}}},
    {"OCD", {{"CF3", 4, 6}}},
    {"OFA", {{"CF3", 4, 5}}},
    {"OFB", {{"CF3", 4, 5}}},
    {"OFC", {{"CF3", 4, 5}}},
};

// Writes "<prefix><value>".
struct WriteRow {
    const char* prefix;
    const char* key;
    Terms terms;
};
// Matched by prefix in Answer; the rest of the command is the value.
const WriteRow kWrites[] = {
    // clang-format off
    {"SS",      "SS",            {{"CF3", 4, 0}, {"CF4", 1, 5}}},
    {"BUT",     "BUT",           {{"CF2", 3, 3}}},
    {"RBD",     "RBD",           {{"CF3", 1, 5}}},
    {"RBV",     "RBV",           {{"CF3", 4, 0}, {"CF4", 1, 7}}},
    {"DCSTART", "DCStart",       {{"CF3", 4, 0}, {"CF4", 4, 5}}},
    {"DBS",     "DBS",           {{"CF3", 2, 1}}},
    {"DBU",     "DBU",           {{"CF3", 3, 7}}},
    {"BSM",     "BSM",           {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 4, 2}}},
    {"BST",     "BST",           {{"CF3", 1, 7}}},
    {"RMTS",    "RMTS",          {{"CF3", 4, 0}, {"CF4", 3, 5}}},
    {"LDC",     "LDC",           {{"CF3", 4, 0}, {"CF4", 4, 7}}},
    {"OAD",     "OAD",           {{"CF3", 4, 7}}},
    {"OBD",     "OBD",           {{"CF2", 1, 5}}},
    {"OCD",     "OCD",           {{"CF2", 1, 4}}},
    {"OFA",     "OFA",           {{"CF3", 4, 4}}},
    {"OFB",     "OFB",           {{"CF3", 4, 3}}},
    {"OFC",     "OFC",           {{"CF3", 4, 2}}},
    {"OUT",     "OUT",           {{"CF2", 4, 6}}},
    {"FS",      "FS",            {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 1, 2}}},
    {"ECO",     "ECO",           {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 1, 3}}},
    {"PLG",     "PLG",           {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 2, 6}}},
    {"TSS",     "TSS",           {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 3, 1}}},
    {"MLT",     "MLT",           {{"CF3", 4, 0}, {"CF4", 1, 2}}},
    {"PSWSD",   "PSWSD",         {{"CF3", 4, 0}, {"CF4", 4, 3}}},
    {"BLC",     "BLC",           {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 1, 7}}},
    {"ULC",     "ULC",           {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 3, 7}}},
    {"BLD",     "BLD",           {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 2, 4}}},
    {"UIW",     "UIRUIW",        {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 2, 7}}},
    {"BRW",     "BRRBRW",        {{"CF", 2, 1}}},
    {"SNE",     "BATTERY_UNIT2", {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 4, 0}, {"CF6", 1, 4}}},
    {"DRS1",    "DRY_SIGNAL1",   {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 4, 0}, {"CF6", 1, 1}}},
    {"DRS2",    "DRY_SIGNAL2",   {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 4, 0}, {"CF6", 1, 1}}},
    {"DRS3",    "DRY_SIGNAL3",   {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 4, 0}, {"CF6", 1, 1}}},
    {"LS",      "LS",            {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 3, 5}}},
    {"LAO",     "LAO",           {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 3, 3}}},
    {"YBW",     "BLACRBLACW",    {{"CF3", 4, 0}, {"CF4", 4, 1}}},
    {"BMS",     "BMS",           {{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 4, 0}, {"CF6", 2, 7}}},
    // clang-format on
};

// Writes whose whole command names the value.
struct FixedWriteRow {
    const char* command;
    const char* key;
    const char* value;
    Terms terms;
};
// Matched exactly; each pair sets one key to opposite values, and the value still goes through
// Write, so a profile pattern that excludes it gives "NAK".
const FixedWriteRow kFixedWrites[] = {
    // clang-format off
    {"Ba",  "BsBa",   "0",   {{"CF2", 3, 4}, {"CF2", 3, 5}}},
    {"Bs",  "BsBa",   "1",   {{"CF2", 3, 4}, {"CF2", 3, 5}}},
    {"Bf",  "BfBn",   "1",   {{"CF", 2, 3}, {"CF", 2, 4}}},
    {"Bn",  "BfBn",   "0",   {{"CF", 2, 3}, {"CF", 2, 4}}},
    {"CSf", "CSfCSn", "0",   {{"CF2", 3, 1}, {"CF2", 3, 2}}},
    {"CSn", "CSfCSn", "1",   {{"CF2", 3, 1}, {"CF2", 3, 2}}},
    {"Fn",  "FfFn",   "1",   {{"CF3", 3, 4}, {"CF3", 3, 5}}},
    {"Ff",  "FfFn",   "0",   {{"CF3", 3, 4}, {"CF3", 3, 5}}},
    {"AR",  "ACAR",   "1",   {{"CF", 2, 5}, {"CF", 2, 6}}},
    {"AC",  "ACAR",   "0",   {{"CF", 2, 5}, {"CF", 2, 6}}},
    {"An",  "AfAn",   "1",   {{"CF", 3, 1}, {"CF", 3, 2}}},
    {"Af",  "AfAn",   "0",   {{"CF", 3, 1}, {"CF", 3, 2}}},
    {"AMa", "AMaAMb", "0",   {{"CF3", 2, 5}, {"CF3", 2, 6}}},
    {"AMb", "AMaAMb", "1",   {{"CF3", 2, 5}, {"CF3", 2, 6}}},
    // The sensitivity and output voltage switches of the models that code them in "V".
    {"VA",  "SS",     "1",   {{"CF", 4, 5}, {"CF", 4, 6}}},
    {"VB",  "SS",     "2",   {{"CF", 4, 5}, {"CF", 4, 6}}},
    {"VL",  "OUT",    "100", {{"CF", 4, 3}, {"CF", 4, 4}}},
    {"VH",  "OUT",    "115", {{"CF", 4, 3}, {"CF", 4, 4}}},
    // clang-format on
};

constexpr Bit kRestoreBit{"CF3", 1, 1};
const Terms kOutletOnRead{{"CF3", 4, 6}};
const Terms kOutletOffRead{{"CF3", 4, 5}};
const Terms kClockRead{{"CF3", 3, 1}};
const Terms kClockWrite{{"CF3", 3, 2}};
const Terms kLogRead{{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 2, 2},
                     {"CF2", 3, 7}, {"CF4", 2, 5}, {"CF4", 2, 7}};
const Terms kLogDelete{{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 2, 2}};
const Terms kMemoWrite{{"CF3", 4, 0}, {"CF4", 4, 0}, {"CF5", 4, 6}, {"CF5", 4, 5}};
// Log kinds: a log read is one of these followed by one digit, and Restore seeds a record count
// for each.
constexpr const char* kLogPrefixes[] = {"UAS", "UOS", "DIC"};
// The memo is always kept at exactly 20 characters; MemW1 and MemW2 each replace one 10-character
// half.
constexpr size_t kMemoLength = 20;
constexpr size_t kMemoHalf = 10;
// Upper bound for the profile's record counts, matching the ten indexes one digit can name.
constexpr int kMaxLogRecords = 10;

// Byte 0 first, each byte from bit 7 down, bytes separated by spaces: 35 characters, so bits[b][n]
// lands where HasBit looks for byte b+1, bit n (bits[1][0] at index 16).
std::string StatusBits(const bool (&bits)[4][8]) {
    std::string word;
    for (int b = 0; b < 4; ++b) {
        if (b) word += ' ';
        for (int n = 7; n >= 0; --n) word += bits[b][n] ? '1' : '0';
    }
    return word;
}

// Calendar arithmetic on local wall-clock fields, without time-zone rules.
time_t Seconds(const LocalTime& t) {
    tm fields{};
    fields.tm_year = t.year - 1900;
    fields.tm_mon = t.month - 1;
    fields.tm_mday = t.day;
    fields.tm_hour = t.hour;
    fields.tm_min = t.minute;
    fields.tm_sec = t.second;
    // timegm reads the fields as UTC, so differences are plain calendar time with no
    // daylight-saving jumps, and out-of-range fields are normalised instead of refused.
    return timegm(&fields);
}

// A record of one of the UPS logs, in the UPS's own "<kind>:<time stamp>" form.
std::string LogRecordText(const std::string& prefix, int n) {
    char text[64];
    // The kind digit is 2 for DIC and 1 otherwise, and every stamp field grows with n: for UAS, n
    // = 0 gives "1:240101081000" and n = 3 gives "1:240404111300".
    std::snprintf(text, sizeof text, "%d:%02d%02d%02d%02d%02d00", prefix == "DIC" ? 2 : 1, 24,
                  1 + n % 12, 1 + n, 8 + n, 10 + n);
    return text;
}

int Digits(const std::string& text, size_t at) {
    // Two decimal digits at `at`; every caller has already checked that the text is long enough
    // and all digits.
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// "YYYYMMDD" naming a day that exists.
bool IsCalendarDate(const std::string& text) {
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    tm fields{};
    fields.tm_year = std::stoi(text.substr(0, 4)) - 1900;
    fields.tm_mon = Digits(text, 4) - 1;
    fields.tm_mday = Digits(text, 6);
    time_t t = timegm(&fields);
    tm check{};
    gmtime_r(&t, &check);
    // timegm rolls an impossible day over (20240230 becomes 1 March), so comparing day and month
    // with the text rejects it.
    return check.tm_mday == Digits(text, 6) && check.tm_mon == Digits(text, 4) - 1;
}

}  // namespace

// A pattern ending in '*' matches any command that starts with the text before it ("UAS*" matches
// "UAS3", a lone "*" matches everything); any other pattern must equal the command. An empty list
// matches nothing.
bool MatchesCommand(const std::vector<std::string>& patterns, const std::string& command) {
    for (const auto& p : patterns) {
        if (!p.empty() && p.back() == '*') {
            if (command.compare(0, p.size() - 1, p, 0, p.size() - 1) == 0) return true;
        } else if (p == command) {
            return true;
        }
    }
    return false;
}

// Running Restore here makes the values, log counts and clock offset exist before the first
// Answer.
VirtualUps::VirtualUps(VupsProfile profile) : profile_(std::move(profile)) { Restore(); }

std::vector<std::string> VirtualUps::SettingKeys() {
    std::vector<std::string> keys;
    for (const auto& row : kSettings) keys.push_back(row.key);
    return keys;
}

void VirtualUps::Restore() {
    values_.clear();
    for (const auto& row : kSettings) values_[row.key] = row.initial;
    for (const auto& [key, value] : profile_.values)
        if (FindSetting(key)) values_[key] = value;
    std::string& memo = values_["MemRMemW"];
    // An empty initial memo becomes 20 spaces and a longer one is cut, so the halves that MemW1
    // and MemW2 replace always exist.
    memo = (memo + std::string(kMemoLength, ' ')).substr(0, kMemoLength);
    // Only on the first call: logs_ is never empty afterwards, so "D" resets the settings but
    // keeps the log counts (including zeros from DLOG) and a clock set by WR.
    if (logs_.empty()) {
        for (const char* prefix : kLogPrefixes) {
            auto it = profile_.logRecords.find(prefix);
            logs_[prefix] =
                it == profile_.logRecords.end() ? 0 : std::clamp(it->second, 0, kMaxLogRecords);
        }
        clockOffset_ = profile_.clockOffsetSeconds;
    }
}

std::string VirtualUps::Value(const std::string& key) const {
    auto it = values_.find(key);
    // An unknown key reads as empty, which StatusWord treats as off.
    return it == values_.end() ? "" : it->second;
}

bool VirtualUps::HasBit(const std::string& word, int byte, int bit) const {
    auto it = profile_.words.find(word);
    // A word missing from the profile or given as "NAK" has no bits, so every command that needs
    // it is refused.
    if (it == profile_.words.end() || it->second == "NAK") return false;
    int index = 9 * byte - bit - 2;
    // An index outside the word (a short word, or byte 0) counts as unset.
    return index >= 0 && static_cast<size_t>(index) < it->second.size() &&
           it->second[static_cast<size_t>(index)] == '1';
}

namespace {
template <typename Ups>
bool HasAll(const Ups& ups, const Terms& terms) {
    for (const auto& t : terms)
        if (!ups.HasBit(t.word, t.byte, t.bit)) return false;
    return true;
}
}  // namespace

// True when a read command or a status word shows the key under the profile's bits; any one
// matching row is enough.
bool VirtualUps::CanRead(const std::string& key) const {
    for (const auto& row : kReads)
        if (key == row.key && HasAll(*this, row.terms)) return true;
    for (const auto& row : kStatusReads)
        if (key == row.key && HasAll(*this, row.terms)) return true;
    return false;
}

// A key with several write rows (SS by its own command and by VA/VB) is writable when any one
// row's bits are all set; the memo has no row and uses kMemoWrite.
bool VirtualUps::CanWrite(const std::string& key) const {
    for (const auto& row : kWrites)
        if (key == row.key && HasAll(*this, row.terms)) return true;
    for (const auto& row : kFixedWrites)
        if (key == row.key && HasAll(*this, row.terms)) return true;
    if (key == "MemRMemW") return HasAll(*this, kMemoWrite);
    return false;
}

// The compiled pattern is cached per key in rules_ on first use; unknown keys are refused.
// regex_match needs the whole value to match, so "4" fails the BsBa pattern "[0-1]".
bool VirtualUps::Accepts(const std::string& key, const std::string& value) const {
    auto it = rules_.find(key);
    if (it == rules_.end()) {
        const SettingRow* row = FindSetting(key);
        if (!row) return false;
        auto own = profile_.allowed.find(key);
        std::string rule = own != profile_.allowed.end() ? own->second : row->rule;
        it = rules_.emplace(key, std::regex(rule, std::regex::ECMAScript)).first;
    }
    return std::regex_match(value, it->second);
}

bool VirtualUps::SetValue(const std::string& key, const std::string& value) {
    const SettingRow* row = FindSetting(key);
    if (!row) return false;
    // A row with initialRule is checked only against it, so BLACRBLACW may start at any six digits
    // while a write can only set zeros; other keys face the write pattern but not the calendar
    // check.
    bool ok = row->initialRule ? std::regex_match(value, std::regex(row->initialRule))
                               : Accepts(key, value);
    if (!ok) return false;
    values_[key] =
        key == "MemRMemW" ? (value + std::string(kMemoLength, ' ')).substr(0, kMemoLength) : value;
    return true;
}

bool VirtualUps::Write(const std::string& key, const std::string& value) {
    if (!Accepts(key, value)) return false;
    // The pattern lets 30 February through; the UPS's calendar does not.
    if ((key == "UIRUIW" || key == "BRRBRW") && !IsCalendarDate(value)) return false;
    values_[key] = value;
    return true;
}

std::string VirtualUps::ClockText() const {
    // The UPS clock is the wall clock plus clockOffset_, so it keeps running between reads.
    time_t now = Seconds(Wall().Now()) + clockOffset_;
    tm t{};
    gmtime_r(&now, &t);
    char text[64];
    // Two-digit year, weekday 1 to 7 with Sunday as 7, then month, day, hour, minute and second:
    // Monday 15 January 2024 10:20:30 gives "2410115102030", the 13-digit form SetClock takes.
    std::snprintf(text, sizeof text, "%02d%d%02d%02d%02d%02d%02d", t.tm_year % 100,
                  t.tm_wday == 0 ? 7 : t.tm_wday, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                  t.tm_sec);
    return text;
}

bool VirtualUps::SetClock(const std::string& text) {
    if (text.size() != 13 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    LocalTime t;
    t.year = 2000 + Digits(text, 0);
    // The weekday digit is only range-checked; the date and time alone set the clock.
    int weekday = text[2] - '0';
    t.month = Digits(text, 3);
    t.day = Digits(text, 5);
    t.hour = Digits(text, 7);
    t.minute = Digits(text, 9);
    t.second = Digits(text, 11);
    if (weekday < 1 || weekday > 7 || t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return false;
    time_t when = Seconds(t);
    tm check{};
    gmtime_r(&when, &check);
    if (check.tm_mday != t.day) return false;  // 31 April and the like
    // Only the difference from the wall clock is kept, so ClockText runs on from the time that was
    // set.
    clockOffset_ = static_cast<long>(when - Seconds(Wall().Now()));
    return true;
}

std::string VirtualUps::StatusWord(const std::string& word) const {
    // Bits the branches below leave alone stay 0, and a word other than V to V4 comes out all
    // zeros.
    bool bits[4][8] = {};
    auto on = [&](const char* key) { return Value(key) == "1"; };
    if (word == "V") {
        bits[0][6] = on("BfBn");
        bits[0][5] = !on("ACAR");
        bits[0][4] = Value("OUT") == "115";  // the models that switch 100/115 V in "V"
        bits[0][3] = Value("SS") == "2";
    } else if (word == "V2") {
        bits[0][7] = !on("AfAn");
    } else if (word == "V3") {
        bits[1][4] = on("BsBa");
        bits[1][3] = on("CSfCSn");
        bits[1][0] = !on("FfFn");
        const auto& v = profile_.v3Voltages;
        // The voltage code is OUT's position in the profile's v3Voltages list, shown in two bits:
        // with {100, 110, 115, 120} an OUT of 115 gives code 2 (bit 2 set, bit 1 clear); an OUT
        // not in the list gives 0.
        auto it = std::find(v.begin(), v.end(), Value("OUT"));
        int code = it == v.end() ? 0 : static_cast<int>(it - v.begin());
        bits[1][2] = (code & 2) != 0;
        bits[1][1] = (code & 1) != 0;
    } else if (word == "V4") {
        // With pswsdInverted an off PSWSD shows as 1 and an on one as 0.
        bits[0][7] = on("PSWSD") != profile_.pswsdInverted;
        bits[0][6] = on("BLC");
        bits[0][5] = on("ULC");
        bits[0][4] = on("ECO");
        bits[0][3] = on("AMaAMb");
        bits[0][1] = on("BSM");
    }
    return StatusBits(bits);
}

std::string VirtualUps::StatusLine() const {
    double output = std::atof(Value("OUT").c_str());
    // With outputTenths OUT holds tenths of a volt, so 1000 shows as 100.0.
    if (profile_.outputTenths) output /= 10;
    auto volts = [](double v) { return std::clamp(v, 0.0, 999.9); };
    char line[96];
    // Clamping keeps each field at its fixed width: input 100.0, output 100.0 and 60.0 Hz give
    // "(100.0 100.0 100.0 012 60.0 2.27 25.0 00001001", 46 characters; resize keeps the length at
    // 46 in any case.
    std::snprintf(line, sizeof line, "(%05.1f %05.1f %05.1f %03d %04.1f %4.2f %04.1f %s",
                  volts(profile_.inputVoltage), volts(profile_.inputVoltage), volts(output), 12,
                  std::clamp(profile_.frequency, 0.0, 99.9), 2.27, 25.0, "00001001");
    std::string text = line;
    text.resize(46, ' ');
    return text;
}

std::string VirtualUps::Answer(const std::string& command) {
    // NAK patterns come before overrides, and overrides before every built-in answer, so --answer
    // can fake any reply except for a command also given to --nak.
    if (MatchesCommand(nak_, command)) return "NAK";
    if (auto it = overrides_.find(command); it != overrides_.end()) return it->second;
    if (command == "Si ?") return profile_.model;
    if (command == "FWV") return profile_.firmware;
    // The profile's text is returned as stored, even when it is "NAK"; a word missing from the
    // profile is refused.
    if (command == "CF" || command == "CF2" || command == "CF3" || command == "CF4" ||
        command == "CF5" || command == "CF6" || command == "CFD") {
        auto it = profile_.words.find(command);
        return it == profile_.words.end() ? "NAK" : it->second;
    }
    if (command == "V" || command == "V2" || command == "V3" || command == "V4")
        return StatusWord(command);
    if (command == "Q1") return StatusLine();
    if (command == "TRS") {
        char text[64];
        std::snprintf(text, sizeof text, "NORMAL IN:%.1fV OUT:%sV LOAD:12%% BATT:100%%",
                      profile_.inputVoltage, Value("OUT").c_str());
        return text;
    }

    // A read whose bits are not all set answers "NAK" here and never reaches the write tables.
    for (const auto& row : kReads) {
        if (command != row.command) continue;
        if (!HasAll(*this, row.terms)) return "NAK";
        std::string value = Value(row.key);
        switch (row.form) {
            case Form::kPlain:
            case Form::kMemo: return value;
            case Form::kDcStart: return value == "1" ? "DC START ENABLE" : "DC START DISABLE";
            case Form::kRmts: return "RMTS" + value;
        }
    }
    if (command == "OD ?" || command == "OF ?") {
        bool on = command == "OD ?";
        if (!HasAll(*this, on ? kOutletOnRead : kOutletOffRead)) return "NAK";
        const char* keys[3] = {on ? "OAD" : "OFA", on ? "OBD" : "OFB", on ? "OCD" : "OFC"};
        return "A:" + Value(keys[0]) + " B:" + Value(keys[1]) + " C:" + Value(keys[2]);
    }
    if (command == "RRTC") return HasAll(*this, kClockRead) ? ClockText() : "NAK";
    // A log read is the prefix plus exactly one digit; other lengths fall through. An index at or
    // beyond the kind's count answers "No Record", so with 3 records UAS2 has one and UAS3 does
    // not.
    for (const char* prefix : kLogPrefixes) {
        std::string p = prefix;
        if (command.size() != p.size() + 1 || command.compare(0, p.size(), p) != 0 ||
            command.back() < '0' || command.back() > '9')
            continue;
        if (!HasAll(*this, kLogRead)) return "NAK";
        int n = command.back() - '0';
        if (n >= logs_[p]) return "No Record";
        return LogRecordText(p, n);
    }
    if (command == "DLOG") {
        if (!HasAll(*this, kLogDelete)) return "NAK";
        // Zeroes the counts without emptying logs_, so a later "D" does not bring the profile's
        // records back.
        for (auto& [prefix, count] : logs_) count = 0;
        return "OK";
    }
    if (command == "D") {
        if (!HasBit(kRestoreBit.word, kRestoreBit.byte, kRestoreBit.bit)) return "NAK";
        Restore();
        return "OK";
    }
    for (const auto& row : kFixedWrites) {
        if (command != row.command) continue;
        if (!HasAll(*this, row.terms)) return "NAK";
        return Write(row.key, row.value) ? "OK" : "NAK";
    }
    // Every command starting with WR is a clock write; only 13 digits that form a real date and
    // time after it give "OK".
    if (command.compare(0, 2, "WR") == 0) {
        if (!HasAll(*this, kClockWrite)) return "NAK";
        return SetClock(command.substr(2)) ? "OK" : "NAK";
    }
    // Up to ten characters from space to 'z', padded with spaces: "MemW2ABC" sets characters 10 to
    // 19 to "ABC" and seven spaces and leaves the first half as it was.
    if (command.compare(0, 5, "MemW1") == 0 || command.compare(0, 5, "MemW2") == 0) {
        if (!HasAll(*this, kMemoWrite)) return "NAK";
        std::string half = command.substr(5);
        static const std::regex kHalf("[\\x20-z]{0,10}");
        if (!std::regex_match(half, kHalf)) return "NAK";
        half.resize(kMemoHalf, ' ');
        values_["MemRMemW"].replace(command[4] == '1' ? 0 : kMemoHalf, kMemoHalf, half);
        return "OK";
    }
    // The longest matching prefix wins whatever the table order, and the rest of the command is
    // the value: "DBS0120" writes "0120" to DBS when the bits and the pattern allow it.
    const WriteRow* best = nullptr;
    for (const auto& row : kWrites) {
        std::string p = row.prefix;
        if (command.compare(0, p.size(), p) == 0 &&
            (!best || p.size() > std::string(best->prefix).size()))
            best = &row;
    }
    if (best) {
        if (!HasAll(*this, best->terms)) return "NAK";
        return Write(best->key, command.substr(std::string(best->prefix).size())) ? "OK" : "NAK";
    }
    // Unknown commands answer "NAK", including ones that differ only in case from a known one,
    // since every comparison here is exact.
    return "NAK";
}

}  // namespace varnel::vups
