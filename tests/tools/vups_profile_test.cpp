/*
 * Checks the virtual UPS's profiles against the program's family table and checks the profile-file
 * reader. A local copy of the table's model patterns and of the fixed answers of some rows lets
 * each built-in profile be compared position by position with what the program would impose. The
 * generic profile must match none of the patterns. Further tests parse a profile text on top of a
 * base profile, expect each malformed line to give an error naming the file and line, expect
 * unreadable or oversized files to be refused, and require the format help to name every setting
 * key.
 */
#include "tools/vups/vups_profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "tests/support/log_capture.h"
#include "tools/vups/virtual_ups.h"

namespace varnel::vups {
namespace {

// The model patterns of the program's family table, and the fixed answers (no "?") and
// templates ("?" keeps the UPS's character) of the rows the built-in profiles stand for.
const char* const kModelPatterns[] = {
    "ZC3004PK",
    "HL[0-9]+G",
    "GD[0-9]+JP.*",
    "ZC[0-9]+4DK",
    "SX[0-9]+(U|UK)",
    "ZC[0-9]+[05]DK",
    "GD[0-9]+U",
    "FJ[0-9]+[UP]",
    "ZC[0-9]+4DKNY",
    "PW[0-9]+YU4",
    "ZC[0-9]+PM",
    "ZC[0-9]+[05]PK",
    "ZC[0-9]+4DKH",
    "T3QE-48K48K[0-9]+DQG.*",
    "KT70PM|KT70PMM",
    "ZC[0-9]+[05]DK",
    "T3QE-48K48K[0-9]+YG.*",
    "MR[0-9]+D",
    "ZC[0-9]+[UP]",
    "ZC[0-9]+4PKY",
    "MR[0-9]+[GD]K",
    "HL[0-9]+[GD]K",
    "GD[0-9]+P",
    "GD[0-9]+D",
    "NV[0-9]+[U]",
};

// One family row as a built-in profile stands for it: the model and firmware patterns the row
// matches, and for each configuration word the row's answer, where a '?' position is left to the
// UPS.
struct FamilyAnswers {
    const char* profile;
    const char* modelPattern;
    const char* firmwarePattern;
    std::vector<std::pair<const char*, const char*>> answers;
};

// Only rows that a built-in profile stands for are listed. zc-dk and zc-dk-old share a model
// pattern and differ only by firmware. The t3qe and kt-pm rows fix no word, so for them only the
// patterns are checked.
const FamilyAnswers kFamilies[] = {
    {"zc-dk",
     "ZC[0-9]+[05]DK",
     ".*",
     {{"CFD", "00000000 00001111 00000000 00011000 *06"},
      {"CF4", "???????? ???????? ???????? ??11???? *02"},
      {"CF5", "???0?11? ???????? ???????? ???????? *02"}}},
    // Row 16 matches the old firmware as well and replaces row 6's CF4 and CF5.
    {"zc-dk-old",
     "ZC[0-9]+[05]DK",
     "M:0.*|M:1\\.0[0-5].*",
     {{"CFD", "00000000 00001111 00000000 00011000 *06"},
      {"CF4", "00000000 00000000 00000000 00110000 *02"},
      {"CF5", "00000000 00000000 00000000 00000000 *00"}}},
    {"gd-jp", "GD[0-9]+JP.*", ".*", {{"CFD", "00000000 00001010 00000000 00000000 *01"}}},
    {"zc-4dk",
     "ZC[0-9]+4DK",
     ".*",
     {{"CFD", "00000000 00000000 10111000 00011000 *06"},
      {"CF3", "???????? ???????? ???????0 0??????1 *01"},
      {"CF4", "?????11? ???????? ???????? ???????? *02"}}},
    {"t3qe", "T3QE-48K48K[0-9]+YG.*", ".*", {}},
    {"kt-pm", "KT70PM|KT70PMM", ".*", {}},
};

// What the program takes from the family table overrides the UPS; a UPS that says the same
// is one whose settings the program will find as the UPS actually has them.
TEST(VupsProfileTest, BuiltInProfilesAgreeWithTheirFamilyRows) {
    for (const auto& f : kFamilies) {
        SCOPED_TRACE(f.profile);
        VupsProfile p;
        ASSERT_TRUE(FindBuiltInProfile(f.profile, p));
        EXPECT_TRUE(std::regex_match(p.model, std::regex(f.modelPattern)));
        EXPECT_TRUE(std::regex_match(p.firmware, std::regex(f.firmwarePattern)));
        for (const auto& [word, fixed] : f.answers) {
            std::string own = p.words[word];
            // A profile that answers NAK to a word is skipped, because the table's value replaces
            // the word and the UPS is never asked for it.
            if (own == "NAK") continue;  // never asked when the table fixes it
            // Only the first 35 characters are compared: four groups of 8 and the three spaces
            // between them (4 × 8 + 3). The trailing " *NN" part is not compared.
            for (size_t i = 0; i < 35; ++i) {
                if (fixed[i] != '?') {
                    EXPECT_EQ(own[i], fixed[i]) << word << " at " << i;
                }
            }
        }
    }
    // The new-firmware profile must not match the old-firmware row.
    VupsProfile zc;
    // zc-dk's firmware passes the row's ".*" above trivially, so this check is what keeps it out
    // of the old-firmware range; for example, M:1.10 does not match "M:1\.0[0-5].*".
    ASSERT_TRUE(FindBuiltInProfile("zc-dk", zc));
    EXPECT_FALSE(std::regex_match(zc.firmware, std::regex("M:0.*|M:1\\.0[0-5].*")));
}

TEST(VupsProfileTest, GenericModelMatchesNoFamilyRow) {
    VupsProfile p;
    // If the generic model matched any pattern, a family row would override its answers and it
    // would no longer be generic.
    ASSERT_TRUE(FindBuiltInProfile("generic", p));
    for (const char* pattern : kModelPatterns)
        EXPECT_FALSE(std::regex_match(p.model, std::regex(pattern))) << pattern;
}

TEST(VupsProfileTest, EveryBuiltInProfileIsWellFormedAndDocumented) {
    // A valid answer is NAK, or four 8-digit binary groups each followed by a space, then '*' and
    // two digits.
    const std::regex word("([01]{8} ){4}\\*[0-9]{2}|NAK");
    for (const auto& p : BuiltInProfiles()) {
        SCOPED_TRACE(p.name);
        EXPECT_FALSE(p.description.empty());
        for (const char* w : {"CF", "CF2", "CF3", "CF4", "CF5", "CF6", "CFD"}) {
            ASSERT_EQ(p.words.count(w), 1u) << w;
            EXPECT_TRUE(std::regex_match(p.words.at(w), word)) << w;
        }
        // Each initial value must come back from a UPS built from the profile. Only a prefix of
        // the value's length is compared, so the UPS may report a longer value that starts with
        // it.
        VirtualUps ups(p);
        for (const auto& [key, value] : p.values)
            EXPECT_EQ(ups.Value(key).substr(0, value.size()), value) << key;
        std::string text = DescribeProfile(p);
        EXPECT_NE(text.find(p.model), std::string::npos);
        EXPECT_NE(text.find("read/write:"), std::string::npos);
    }
}

TEST(VupsProfileTest, ProfileFileStartsFromABaseAndChangesIt) {
    const std::string text =
        "# a UPS for the tests\n"
        "base = zc-dk\n"
        "model = ZC2000DK\n"
        "CF6 = 00011011 00000000 00000000 00000000 *01\n"
        "allow.SS = [13]\n"
        "SS = 3\n"
        "MemRMemW = hello # memo\n"
        "log.UAS = 4\n"
        "clock-offset = -60\n"
        "pswsd-status = inverted\n"
        "v3-voltages = 200, 220, 230, 240\n";
    VupsProfile p;
    std::string error;
    ASSERT_TRUE(ParseProfile(text, "test.profile", p, error)) << error;
    // The name of a parsed profile is the name passed to ParseProfile, here the file name.
    EXPECT_EQ(p.name, "test.profile");
    EXPECT_EQ(p.model, "ZC2000DK");
    // A key the file does not set keeps the base profile's value.
    EXPECT_EQ(p.firmware, "M:1.10");  // from the base
    EXPECT_EQ(p.words["CF6"], "00011011 00000000 00000000 00000000 *01");
    EXPECT_EQ(p.values["SS"], "3");
    // The '#' inside this value stays part of it; only the opening line, which starts with '#', is
    // dropped as a comment.
    EXPECT_EQ(p.values["MemRMemW"], "hello # memo");
    EXPECT_EQ(p.logRecords["UAS"], 4);
    EXPECT_EQ(p.clockOffsetSeconds, -60);
    EXPECT_TRUE(p.pswsdInverted);
    EXPECT_EQ(p.v3Voltages, (std::vector<std::string>{"200", "220", "230", "240"}));
    VirtualUps ups(p);
    // allow.SS = [13] limits SS to 1 or 3, so SS2 is refused with NAK.
    EXPECT_EQ(ups.Answer("SS2"), "NAK");
    EXPECT_EQ(ups.Answer("UAS3"), "1:240404111300");
}

TEST(VupsProfileTest, ProfileFileMistakesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Errors about one line carry "name:line:". Errors about the profile as a whole, such as an
    // initial value the UPS does not take or a missing model, are matched without that prefix.
    const Case cases[] = {
        {"model = X\nCF3 0101\n", "p:2: expected KEY = VALUE"},
        {"model = X\nCF3 = 0101\n", "p:2: CF3 must be NAK or four groups"},
        {"model = X\nfrobnicate = 1\n", "p:2: unknown key 'frobnicate'"},
        {"model = X\nallow.XYZ = 1\n", "p:2: unknown setting 'XYZ'"},
        {"model = X\nallow.SS = [1-\n", "p:2: not a regular expression"},
        {"model = X\nlog.UAS = 11\n", "p:2: log.UAS needs a count from 0 to 10"},
        {"base = nothing\n", "p:1: no built-in profile 'nothing'"},
        {"model = X\n\n\nSS = 9\n", "the initial value '9' of SS is not one the UPS takes"},
        {"firmware = M:1.00\n", "the profile has no model"},
        // The file's own text is quoted visibly: no escape sequence reaches the terminal.
        {"model = X\nfrob\x1b[2J = 1\n", "p:2: unknown key 'frob\\x1b[2J'"},
    };
    for (const auto& c : cases) {
        VupsProfile p;
        std::string error;
        EXPECT_FALSE(ParseProfile(c.text, "p", p, error)) << c.text;
        // Each case is a substring match, so the actual message may add detail after the expected
        // text.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(VupsProfileTest, ProfileFileReaderRefusesHostileInputs) {
    test::TempDir dir;
    // 65 KiB of '#' would be a valid file made only of comments, so only its size can make the
    // reader refuse it.
    std::ofstream(dir.File("big.profile")) << std::string(65 * 1024, '#');
    struct Case {
        std::string path;
        const char* error;
    } cases[] = {
        {"/nonexistent/ups.profile", "cannot read the profile file: No such file"},
        {dir.Path(), "cannot read the profile file: is a directory"},
        {"/dev/zero", "cannot read the profile file: too large"},
        {dir.File("big.profile"), "cannot read the profile file: too large"},
    };
    for (const auto& c : cases) {
        VupsProfile p;
        std::string error;
        EXPECT_FALSE(LoadProfileFile(c.path, p, error)) << c.path;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.path << " gave: " << error;
    }
}

TEST(VupsProfileTest, FormatHelpNamesEverySettingKey) {
    std::string help = ProfileFormatHelp();
    // Each key must appear after a space, so a key found only inside a longer word does not count.
    for (const auto& key : VirtualUps::SettingKeys())
        EXPECT_NE(help.find(" " + key), std::string::npos) << key;
}

}  // namespace
}  // namespace varnel::vups
